/*
 * Keeps the fixed table of databases and two linear lookups over it. Both lookups return pointers
 * into the one static list, so callers never own or free a result.
 */
#include "databases.h"

namespace Databases {

const QList<Info> &all()
{
    // The last field of each row repeats its position, so inserting or moving a row means
    // renumbering here and adjusting count in the header.
    static const QList<Info> rows = {
        {QStringLiteral("GEN"), QStringLiteral("GENDB"), QStringLiteral("GEN"),
         QStringLiteral("GEN.db"), 0, true, 0},
        {QStringLiteral("M3D"), QStringLiteral("M3DDB"), QStringLiteral("M3D"),
         QStringLiteral("M3D.db"), 3, true, 1},
        {QStringLiteral("OBJ"), QStringLiteral("OBJDB"), QStringLiteral("OBJ"),
         QStringLiteral("OBJ.db"), 4, true, 2},
        {QStringLiteral("TXY"), QStringLiteral("TXYDB"), QStringLiteral("TXY"),
         QStringLiteral("TXY.db"), 1, true, 3},
        {QStringLiteral("WPT"), QStringLiteral("WPTDB"), QStringLiteral("WPT"),
         QStringLiteral("WPT.db"), 0, true, 4},
        {QStringLiteral("RTE"), QStringLiteral("RTEDB"), QStringLiteral("ROUTE"),
         QStringLiteral("ROUTE.db"), 0, true, 5},
        {QStringLiteral("OSM"), QStringLiteral("OSMDB"), QStringLiteral("osm"),
         QStringLiteral("osm1.db"), 0, false, 6},
    };
    return rows;
}

const Info *find(const QString &code)
{
    for (const Info &info : all()) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

const Info *forFileName(const QString &fileName)
{
    for (const Info &info : all()) {
        // The first matching prefix wins: "route2.db" gives the RTE row, while "RTE.db" matches no
        // prefix and gives nullptr.
        if (fileName.startsWith(info.filePrefix, Qt::CaseInsensitive))
            return &info;
    }
    return nullptr;
}

} // namespace Databases
