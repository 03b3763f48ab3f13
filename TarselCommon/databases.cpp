/*
 * Keeps one fixed table describing the databases and answers lookups by code, by file-name prefix,
 * or as a map from code to connection name. The rows hold pointers to CGlobalVar members, so they
 * belong to no particular object until connections() applies them to the one it is given.
 */
#include "databases.h"

#include "cglobalvar.h"

namespace Databases {

const QList<Info> &all()
{
    // Built once, on the first call, so the pointers that find() and forFileName() hand out stay
    // valid afterwards.
    static const QList<Info> rows = {
        {QStringLiteral("GEN"), QStringLiteral("GENDB"), QStringLiteral("GEN"),
         QStringLiteral("GEN.db"), 0, true, &CGlobalVar::GENDB, &CGlobalVar::connGEN},
        {QStringLiteral("M3D"), QStringLiteral("M3DDB"), QStringLiteral("M3D"),
         QStringLiteral("M3D.db"), 3, true, &CGlobalVar::M3DDB, &CGlobalVar::connM3D},
        {QStringLiteral("OBJ"), QStringLiteral("OBJDB"), QStringLiteral("OBJ"),
         QStringLiteral("OBJ.db"), 4, true, &CGlobalVar::OBJDB, &CGlobalVar::connOBJ},
        {QStringLiteral("TXY"), QStringLiteral("TXYDB"), QStringLiteral("TXY"),
         QStringLiteral("TXY.db"), 1, true, &CGlobalVar::TXYDB, &CGlobalVar::connTXY},
        {QStringLiteral("WPT"), QStringLiteral("WPTDB"), QStringLiteral("WPT"),
         QStringLiteral("WPT.db"), 0, true, &CGlobalVar::WPTDB, &CGlobalVar::connWPT},
        {QStringLiteral("RTE"), QStringLiteral("RTEDB"), QStringLiteral("ROUTE"),
         QStringLiteral("ROUTE.db"), 0, true, &CGlobalVar::RTEDB, &CGlobalVar::connRTE},
        {QStringLiteral("OSM"), QStringLiteral("OSMDB"), QStringLiteral("osm"),
         QStringLiteral("osm1.db"), 0, false, &CGlobalVar::OSMDB, &CGlobalVar::connOSM},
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
        // The name need only begin with the prefix; the first matching row in table order wins.
        if (fileName.startsWith(info.filePrefix, Qt::CaseInsensitive))
            return &info;
    }
    return nullptr;
}

QHash<QString, QString> connections(const CGlobalVar &globalVar)
{
    QHash<QString, QString> map;
    for (const Info &info : all()) {
        // A row without tables gets no entry, so looking its code up with value() yields an empty
        // string.
        if (info.hasTables)
            map.insert(info.code, globalVar.*info.conn);
    }
    return map;
}

} // namespace Databases
