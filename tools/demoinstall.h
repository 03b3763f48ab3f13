#ifndef DEMOINSTALL_H
#define DEMOINSTALL_H
#endif
