#ifndef NAVDATATEXTS_H
#define NAVDATATEXTS_H

// The translation context of the navdata conversion's texts, shared by the
// conversion and its file reader.

#include <QCoreApplication>

namespace NavData {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(NavData)
};

} // namespace NavData

#endif // NAVDATATEXTS_H
