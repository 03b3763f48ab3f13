#ifndef DATABASES_H
#define DATABASES_H

// The simulator's databases, one row each: the facts that discovery, the
// importer, the export-list executor and the demo installation share.

#include <QList>
#include <QString>

namespace Databases {

struct Info
{
    QString code;        // database code of the exchange lines: "GEN", "RTE", "OSM"...
    QString settingsKey; // key under [SQL] in WendTarsel.ini: "GENDB"...
    QString filePrefix;  // how its file names begin: "ROUTE" for RTE
    QString demoFile;    // file name the demo installation gives it
    int userVersion;     // SQLite user_version the editor expects
    bool hasTables;      // exchange lines may name its tables (not OSM)
    int index;           // its place in all(): 0 for GEN .. 6 for OSM
};

// How many databases there are (the size of all()).
constexpr int count = 7;

// Every database, in discovery order: GEN, M3D, OBJ, TXY, WPT, RTE, then OSM.
const QList<Info> &all();
// The row of a code, or nullptr.
const Info *find(const QString &code);
// The row whose prefix begins the file name (letter case ignored), or nullptr.
const Info *forFileName(const QString &fileName);

} // namespace Databases

#endif // DATABASES_H
