#include "demoinstall.h"
