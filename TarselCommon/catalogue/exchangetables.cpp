// The exchange files' view of the catalogue: the layout of every table the
// lines may name (the editor tables' rows first), their keys, and the
// editor-table lookups declared in tarselschema.h.

#include "editortables.h"
#include "tarselschema.h"

#include "databases.h"

#include <QHash>
#include <QSet>

namespace TarselSchema {

const DescriptorList *descriptorsForIndex(int tableIndex)
{
    const EditorTable *table = editorTable(tableIndex);
    return table != nullptr ? table->descriptors : nullptr;
}

int keyFieldPosition(int tableIndex)
{
    const EditorTable *table = editorTable(tableIndex);
    return table != nullptr ? table->deleteKeyColumn() : -1;
}

// ---- Exchange-file layout ------------------------------------------------

QString sqlTypeOf(char typeLetter)
{
    switch (typeLetter) {
    case 'C':
        return QStringLiteral("TEXT");
    case 'I':
        return QStringLiteral("INTEGER");
    case 'D':
    case 'F':
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("BLOB");
    }
}

// Primary keys, chosen so that a replace line of the exchange files replaces
// the row it names. Tables missing here have no key: their rows are only
// ever added or deleted in groups.
QStringList primaryKey(const QString &dbCode, const QString &table)
{
    if (const EditorTable *editor = editorTable(dbCode, table))
        return editor->primaryKey;
    static const QHash<QString, QStringList> keys = {
        {"GEN.CTY", {"cuid"}},           {"RTE.ATSROUTE", {"akey", "seqn"}},
        {"RTE.SIDSTAR", {"skey"}},       {"RTE.BDRY", {"bkey", "bseg"}},
        {"M3D.MOD", {"name", "lod"}},    {"M3D.SCN", {"key"}},
        {"M3D.TEXTURE", {"xname"}},      {"OBJ.FNM", {"key"}},
        {"TXY.Arcs", {"aKey"}},          {"TXY.Light", {"aKey", "Type"}},
        {"TXY.Node", {"aKey", "Ident"}}, {"TXY.Pave", {"aKey", "Type", "aUse"}},
    };
    return keys.value(dbCode + QLatin1Char('.') + table);
}

// The column of a table's delete lines: the editor's tables from their
// catalogue rows, the others here. The 3D exports delete a scene's file
// rows by scene, its objects by scene number, a model by name and a texture
// by texture name; a route, a procedure or a boundary goes by the key its
// rows share, which tells apart routes and procedures that share a name.
static QString deleteKeyOf(const QString &dbCode, const QString &table)
{
    if (const EditorTable *editor = editorTable(dbCode, table))
        return editor->keyed.deleteKey;
    static const QHash<QString, QString> columns = {
        {"RTE.ATSROUTE", "akey"}, {"RTE.SIDSTAR", "skey"}, {"RTE.BDRY", "bkey"},
        {"M3D.MOD", "name"},      {"M3D.SCN", "key"},      {"M3D.TEXTURE", "xname"},
        {"OBJ.FNM", "scene"},     {"OBJ.OBJ", "scn"},      {"TXY.Arcs", "aKey"},
        {"TXY.Light", "aKey"},    {"TXY.Node", "aKey"},    {"TXY.Pave", "aKey"},
    };
    return columns.value(dbCode + QLatin1Char('.') + table);
}

namespace {

// Declared types of the columns of tables the catalogue does not describe:
// "table.column" pairs of text and real columns; the rest are integers.
const QSet<QString> &textColumns()
{
    static const QSet<QString> s = {
        "SCN.key",  "FNM.key",  "FNM.file",  "FNM.scene", "OBJ.mday",  "OBJ.nday",   "OBJ.fobj",
        "OBJ.name", "OBJ.desc", "Light.mod", "Arcs.aKey", "Node.aKey", "Node.Ident", "Node.rwid"};
    return s;
}

const QSet<QString> &realColumns()
{
    static const QSet<QString> s = {"OBJ.lon",    "OBJ.lat",      "OBJ.xori", "OBJ.yori",
                                    "OBJ.zori",   "OBJ.pm1",      "OBJ.pm2",  "Light.radius",
                                    "Light.freq", "Light.ontime", "Light.dx", "Light.dy",
                                    "Light.dz",   "Node.Lat",     "Node.Lon", "Node.Alt"};
    return s;
}


ExchangeTable fromDescriptors(const QString &dbCode, const QString &table,
                              const DescriptorList &list)
{
    ExchangeTable t;
    t.dbCode = dbCode;
    t.table = table;
    t.descriptors = &list;
    for (int i = 0; i < list.count; ++i) {
        t.columns << QLatin1String(list[i].code);
        t.isBlob << (list[i].type == 'B');
        t.sqlTypes << sqlTypeOf(list[i].type);
    }
    t.key = primaryKey(t.dbCode, t.table);
    t.deleteKey = deleteKeyOf(t.dbCode, t.table);
    return t;
}

// A table outside the catalogue: its columns, a leading '*' marking a blob.
ExchangeTable fromColumns(const char *dbCode, const char *table,
                          std::initializer_list<const char *> columns)
{
    ExchangeTable t;
    t.dbCode = QLatin1String(dbCode);
    t.table = QLatin1String(table);
    for (const char *c : columns) {
        const bool blob = c[0] == '*';
        t.columns << QLatin1String(blob ? c + 1 : c);
        t.isBlob << blob;
        const QString qualified = t.table + QLatin1Char('.') + t.columns.last();
        if (blob)
            t.sqlTypes << QStringLiteral("BLOB");
        else if (textColumns().contains(qualified))
            t.sqlTypes << QStringLiteral("TEXT");
        else if (realColumns().contains(qualified))
            t.sqlTypes << QStringLiteral("REAL");
        else
            t.sqlTypes << QStringLiteral("INTEGER");
    }
    t.key = primaryKey(t.dbCode, t.table);
    t.deleteKey = deleteKeyOf(t.dbCode, t.table);
    return t;
}

const QList<ExchangeTable> &allExchangeTables()
{
    // Built on first use, so that no other translation unit's static
    // initialisation can see it half-built.
    static const QList<ExchangeTable> tables = [] {
        QList<ExchangeTable> list;
        for (const EditorTable &e : editorTables())
            list << fromDescriptors(e.dbCode, e.code, *e.descriptors);
        return list;
    }() + QList<ExchangeTable>{
        // Route lines carry the catalogue's full lists: ATS routes with their
        // tile key, SID/STAR legs with their waypoint ID.
        fromDescriptors("RTE", "ATSROUTE", atsRouteList),
        fromDescriptors("RTE", "SIDSTAR", sidstarList),
        fromDescriptors("RTE", "BDRY", boundaryList),
        fromDescriptors("M3D", "MOD", modelList),
        fromColumns("M3D", "SCN", {"key", "Type", "sType"}),
        fromDescriptors("M3D", "TEXTURE", textureList),
        fromColumns("OBJ", "FNM", {"key", "file", "scene", "scnno"}),
        fromColumns("OBJ", "OBJ", {"qgt",  "type", "xk",  "yk",   "kind", "flag", "mday",
                                   "nday", "lon",  "lat", "xori", "yori", "zori", "fobj",
                                   "nozb", "nozu", "pm1", "pm2",  "name", "desc", "scn"}),
        fromColumns("OBJ", "Light",
                    {"xk", "yk", "mod", "mode", "color", "texture", "radius", "freq", "ontime",
                     "dx", "dy", "dz"}),
        fromColumns("TXY", "Arcs",
                    {"aKey", "dim1", "*tkoEdge", "dim2", "*tkoPath", "dim3", "*lndEdge", "dim4",
                     "*lndPath"}),
        fromDescriptors("TXY", "Light", lightList),
        fromColumns("TXY", "Node",
                    {"aKey", "Ident", "Lat", "Lon", "Alt", "rwid", "type", "Sector", "*rfu"}),
        fromDescriptors("TXY", "Pave", pavementList),
    };
    return tables;
}

} // namespace

const QStringList &databaseCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const Databases::Info &info : Databases::all()) {
            if (info.hasTables)
                list << info.code;
        }
        return list;
    }();
    return codes;
}

QList<const ExchangeTable *> exchangeTables(const QString &dbCode)
{
    QList<const ExchangeTable *> result;
    for (const ExchangeTable &t : allExchangeTables()) {
        if (t.dbCode == dbCode)
            result << &t;
    }
    return result;
}

const ExchangeTable *findExchangeTable(const QString &dbCode, const QString &table)
{
    for (const ExchangeTable &t : allExchangeTables()) {
        if (t.dbCode == dbCode && t.table == table)
            return &t;
    }
    return nullptr;
}

} // namespace TarselSchema
