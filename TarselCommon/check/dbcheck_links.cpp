// The checks between records: orphans (a link naming no record) and
// duplicates (one identifier at one place under two keys), with their fixes.

#include "dbcheck_p.h"

#include "editortables.h"
#include "exchangewriter.h"
#include "sqlnames.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace DbCheckDetail {

namespace {

struct Column
{
    QString dbCode, table, column;
};

// A column whose value names a record of one of the targets.
struct Link
{
    Column from;
    QVector<Column> targets;
    bool removable; // its orphans go by a delete line on the column
};

const QVector<Link> &links()
{
    static const QVector<Link> all = [] {
        using namespace TarselSchema;
        const EditorTable &apt = *editorTable(APT);
        const Column airport{apt.dbCode, apt.code, apt.primaryKey.first()};
        const EditorTable &nav = *editorTable(NAV);
        const Column navaid{nav.dbCode, nav.code, nav.primaryKey.first()};
        const EditorTable &wpt = *editorTable(WPT);
        const Column waypoint{wpt.dbCode, wpt.code, wpt.primaryKey.first()};
        const Column model{"M3D", "MOD", "name"};
        QVector<Link> l;
        // An airport's frequencies, runways and ILS, its procedures and taxiways.
        for (const EditorTable &e : editorTables()) {
            if (!e.airportLink.isEmpty())
                l.append({{e.dbCode, e.code, e.airportLink}, {airport}, true});
        }
        l.append({{"RTE", "SIDSTAR", "sapt"}, {airport}, true});
        for (const char *table : {"Arcs", "Light", "Node", "Pave"})
            l.append({{"TXY", table, "aKey"}, {airport}, true});
        // Airway ends: a navaid or a waypoint. A route without one of its
        // ends has no repair to choose from: listed only.
        l.append({{"RTE", "ATSROUTE", "nvk1"}, {navaid, waypoint}, false});
        l.append({{"RTE", "ATSROUTE", "nvk2"}, {navaid, waypoint}, false});
        l.append({{wpt.dbCode, wpt.code, "wnav"}, {navaid}, false});
        // Scenes, objects and lights naming a 3D model; models naming a texture.
        l.append({{"M3D", "SCN", "key"}, {model}, true});
        l.append({{"OBJ", "OBJ", "fobj"}, {model}, true});
        l.append({{"OBJ", "Light", "mod"}, {model}, true});
        l.append({{"M3D", "MOD", "ntex"}, {{"M3D", "TEXTURE", "xname"}}, false});
        return l;
    }();
    return all;
}

QString targetNames(const Link &link)
{
    QStringList names;
    for (const Column &t : link.targets)
        names << t.table;
    return names.join(DbCheck::tr(" ou "));
}

// Whether the link can be checked: its column and every target are there.
bool checkable(Context &ctx, const Link &link)
{
    if (ctx.db(link.from.dbCode) == nullptr ||
        !ctx.hasColumns(link.from.dbCode, link.from.table, {link.from.column}))
        return false;
    for (const Column &t : link.targets) {
        if (ctx.db(t.dbCode) == nullptr || !ctx.hasColumns(t.dbCode, t.table, {t.column})) {
            ctx.note(DbCheck::tr("%1.%2 n'est pas vérifié : la table %3 de %4 manque.")
                         .arg(link.from.table, link.from.column, t.table, t.dbCode));
            return false;
        }
    }
    return true;
}

// Calls `row` for every row of the link's table whose column holds one of
// `values`; the statement's first columns are the row's key, then the
// column.
void forRowsNaming(Context &ctx, const Link &link, const QSet<QString> &values,
                   const QStringList &key,
                   const std::function<void(const Statement &, const QString &)> &row)
{
    Statement st(ctx.db(link.from.dbCode),
                 QStringLiteral("SELECT %1 FROM %2")
                     .arg(columnList(key + QStringList{link.from.column}),
                          quoteIdentifier(link.from.table)));
    const int at = key.size();
    while (ctx.prepared(st) && st.next() && !ctx.stopped()) {
        if (sqlite3_column_type(st.handle(), at) == SQLITE_NULL)
            continue;
        const QString value = st.value(at).toString();
        if (values.contains(value))
            row(st, value);
    }
}

void checkLink(Context &ctx, const Link &link)
{
    if (!checkable(ctx, link))
        return;
    const Column &f = link.from;
    // The rows whose value is in none of the targets, the targets' keys
    // looked up by SQLite through their index (or one it builds). A NULL
    // key in a target would hide the link's orphans, never invent one.
    const QString column = quoteIdentifier(f.column);
    QStringList where{QStringLiteral("%1 IS NOT NULL AND %1 <> ''").arg(column)};
    for (const Column &t : link.targets)
        where << QStringLiteral("%1 NOT IN (SELECT %2 FROM %3)")
                     .arg(column, quoteIdentifier(t.column),
                          Context::tableIn(f.dbCode, t.dbCode, t.table));
    const QStringList key = ctx.keyColumns(f.dbCode, f.table);
    const QStringList place = ctx.positionColumns(f.dbCode, f.table);
    Statement st(ctx.db(f.dbCode), QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                       .arg(columnList(key + place + QStringList{f.column}),
                                            quoteIdentifier(f.table),
                                            where.join(QLatin1String(" AND "))));
    const QString reason = DbCheck::tr("%1 = « %2 » ne nomme aucun enregistrement de %3");
    const QString targets = targetNames(link);
    const int at = key.size() + place.size();
    while (ctx.prepared(st) && st.next() && !ctx.stopped()) {
        const QString value = st.value(at).toString();
        DbCheck::Finding &finding = ctx.add(DbCheck::Orphan, f.dbCode, f.table,
                                            keyValuesAt(st, key.size()),
                                            reason.arg(f.column, value, targets));
        if (!place.isEmpty())
            placeAt(finding, st, key.size(), key.size() + 1);
        // Every row holding the value is an orphan: one delete line takes them.
        finding.fixable =
            link.removable && ctx.fixes.deleteLast(f.dbCode, f.table, f.column, value);
    }
}

} // namespace

void checkOrphans(Context &ctx)
{
    for (const Link &link : links()) {
        if (!ctx.cancelled())
            checkLink(ctx, link);
    }
}

// ---- Duplicates ------------------------------------------------------------------------

namespace {

// A table whose records are told apart by an identifier and a place.
struct DuplicateRule
{
    int table;          // TarselSchema::TableIndex
    QString identifier; // the identifier column
    QString kind;       // a column that must be equal too (the navaid's type), or empty
    double metres;      // closer than this is the same place
};

struct Place
{
    QString key;
    double lat, lon;
};

struct Pair
{
    QString a, b;
    double metres;
};

// Pairs of records of one identifier (and kind) closer than the rule's
// distance. Rows are read sorted by identifier, kind and latitude, and
// compared with the rows of their group within the distance's latitude
// span only: one group's near rows are held at a time.
QVector<Pair> nearPairs(Context &ctx, const TarselSchema::EditorTable &e,
                        const DuplicateRule &rule)
{
    const TarselSchema::PositionColumns &p = e.positions.first();
    QStringList group{rule.identifier};
    if (!rule.kind.isEmpty())
        group << rule.kind;
    const QString lat = quoteIdentifier(p.lat), lon = quoteIdentifier(p.lon);
    Statement st(ctx.db(e.dbCode),
                 QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 <> '' AND typeof(%3) IN "
                                "('integer', 'real') AND typeof(%4) IN ('integer', 'real') "
                                "ORDER BY %2, %3")
                     .arg(quoteIdentifier(e.primaryKey.first()), columnList(group), lat, lon,
                          quoteIdentifier(e.code), quoteIdentifier(rule.identifier)));
    QVector<Pair> pairs;
    if (!ctx.prepared(st))
        return pairs;
    // An arcsecond of latitude is more than 30 m everywhere.
    const double span = rule.metres / 30.0;
    const int latAt = 1 + group.size();
    std::deque<Place> near;
    QStringList current;
    while (st.next() && !ctx.stopped()) {
        QStringList g;
        for (int i = 0; i < group.size(); ++i)
            g << st.value(1 + i).toString();
        if (g != current) {
            near.clear();
            current = g;
        }
        Place here{st.value(0).toString(), 0.0, 0.0};
        numberAt(st, latAt, &here.lat);
        numberAt(st, latAt + 1, &here.lon);
        while (!near.empty() && near.front().lat < here.lat - span)
            near.pop_front();
        for (const Place &other : near) {
            const double d = distanceMetres(other.lat, other.lon, here.lat, here.lon);
            if (d <= rule.metres && other.key != here.key)
                pairs.append({other.key, here.key, d});
        }
        near.push_back(here);
    }
    return pairs;
}

// Records named by other rows: for each key, the rows naming it (link and
// key values).
struct Referrer
{
    const Link *link;
    QStringList key;
};
QHash<QString, QVector<Referrer>> referrers(Context &ctx, const TarselSchema::EditorTable &e,
                                            const QSet<QString> &keys)
{
    QHash<QString, QVector<Referrer>> found;
    for (const Link &link : links()) {
        bool toThis = false;
        for (const Column &t : link.targets)
            toThis = toThis || (t.dbCode == e.dbCode && t.table == e.code &&
                                t.column == e.primaryKey.first());
        if (!toThis || ctx.db(link.from.dbCode) == nullptr ||
            !ctx.hasColumns(link.from.dbCode, link.from.table, {link.from.column}))
            continue;
        const QStringList key = ctx.keyColumns(link.from.dbCode, link.from.table);
        forRowsNaming(ctx, link, keys, key, [&](const Statement &st, const QString &value) {
            found[value].append({&link, keyValuesAt(st, key.size())});
        });
    }
    return found;
}

// Whether a record's other rows (all but its key) equal the keeper's.
bool sameRecord(Context &ctx, const TarselSchema::ExchangeTable &t, const QString &a,
                const QString &b)
{
    QVariantList va, vb;
    if (!readRow(ctx, t, {a}, &va) || !readRow(ctx, t, {b}, &vb))
        return false;
    for (int i = 0; i < t.columns.size(); ++i) {
        if (!t.key.contains(t.columns.at(i)) &&
            Exchange::valueText(va.at(i)) != Exchange::valueText(vb.at(i)))
            return false;
    }
    return true;
}

bool rowExists(Context &ctx, const TarselSchema::ExchangeTable &t, const QStringList &keyValues)
{
    QStringList where;
    for (const QString &k : t.key)
        where << quoteIdentifier(k) + QStringLiteral(" = ?");
    Statement st(ctx.db(t.dbCode), QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                       .arg(quoteIdentifier(t.table),
                                            where.join(QLatin1String(" AND "))));
    for (int i = 0; i < keyValues.size(); ++i)
        st.bind(i, keyValues.at(i));
    return !st.isValid() || st.next(); // a key that cannot be looked up counts as taken
}

// Folds `gone` into `keeper`: the rows naming it re-pointed, its delete
// line. False, with nothing changed, when a re-pointed row would replace
// another record or a row cannot be written.
bool fold(Context &ctx, const TarselSchema::EditorTable &e, const QString &gone,
          const QString &keeper, const QVector<Referrer> &named)
{
    // First make sure every step can be done.
    for (const Referrer &r : named) {
        const TarselSchema::ExchangeTable *t =
            TarselSchema::findExchangeTable(r.link->from.dbCode, r.link->from.table);
        QVariantList values;
        if (t == nullptr || !readRow(ctx, *t, r.key, &values))
            return false;
        const int inKey = t->key.indexOf(r.link->from.column);
        if (inKey >= 0) {
            QStringList moved = r.key;
            moved[inKey] = keeper;
            if (rowExists(ctx, *t, moved))
                return false; // the keeper has a row of that key already
        }
    }
    if (!ctx.fixes.deleteLast(e.dbCode, e.code, e.primaryKey.first(), gone))
        return false;
    for (const Referrer &r : named) {
        const TarselSchema::ExchangeTable *t =
            TarselSchema::findExchangeTable(r.link->from.dbCode, r.link->from.table);
        // A row keyed by the link is added under the keeper's key: its old
        // group goes first.
        if (t->key.contains(r.link->from.column))
            ctx.fixes.deleteFirst(t->dbCode, t->table, r.link->from.column, gone);
        if (QVariantList *row = ctx.fixes.row(ctx, *t, r.key))
            (*row)[t->columns.indexOf(r.link->from.column)] = keeper;
    }
    return true;
}

// Groups the pairs into sets of records that are all one record.
QVector<QStringList> clusters(const QVector<Pair> &pairs)
{
    QHash<QString, QString> parent;
    std::function<QString(const QString &)> root = [&](const QString &k) {
        QString r = parent.value(k, k);
        return r == k ? k : (parent[k] = root(r));
    };
    for (const Pair &p : pairs) {
        const QString a = root(p.a), b = root(p.b);
        if (a != b)
            parent[qMax(a, b)] = qMin(a, b);
    }
    QMap<QString, QStringList> groups;
    for (const Pair &p : pairs) {
        for (const QString &k : {p.a, p.b}) {
            QStringList &g = groups[root(k)];
            if (!g.contains(k))
                g << k;
        }
    }
    return groups.values().toVector();
}

void checkDuplicatesOf(Context &ctx, const DuplicateRule &rule)
{
    const TarselSchema::EditorTable &e = *TarselSchema::editorTable(rule.table);
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(e.dbCode, e.code);
    QStringList columns = e.primaryKey + QStringList{rule.identifier, e.positions.first().lat,
                                                     e.positions.first().lon};
    if (!rule.kind.isEmpty())
        columns << rule.kind;
    if (t == nullptr || ctx.db(e.dbCode) == nullptr || !ctx.hasColumns(e.dbCode, e.code, columns))
        return;
    const QVector<Pair> pairs = nearPairs(ctx, e, rule);
    if (pairs.isEmpty() || ctx.cancelled())
        return;
    QHash<QString, double> distance; // from the member to the pair's first
    QSet<QString> members;
    for (const Pair &p : pairs) {
        members << p.a << p.b;
        distance.insert(p.a + QChar(0x1f) + p.b, p.metres);
        distance.insert(p.b + QChar(0x1f) + p.a, p.metres);
    }
    const QHash<QString, QVector<Referrer>> named = referrers(ctx, e, members);
    for (QStringList group : clusters(pairs)) {
        // The record the others refer to most stays; then the smallest key.
        std::sort(group.begin(), group.end(), [&](const QString &a, const QString &b) {
            const int na = named.value(a).size(), nb = named.value(b).size();
            return na != nb ? na > nb : a < b;
        });
        const QString &keeper = group.first();
        for (int i = 1; i < group.size(); ++i) {
            const QString &gone = group.at(i);
            const bool exact = sameRecord(ctx, *t, gone, keeper);
            const double d = distance.value(gone + QChar(0x1f) + keeper, -1.0);
            QString reason = d >= 0.0 ? DbCheck::tr("même %1 que %2, à %3 m")
                                            .arg(rule.identifier, keeper)
                                            .arg(qRound(d))
                                      : DbCheck::tr("même %1 que %2, à moins de %3 m")
                                            .arg(rule.identifier, keeper)
                                            .arg(qRound(rule.metres));
            if (exact)
                reason += DbCheck::tr(" ; copie exacte");
            DbCheck::Finding &f = ctx.add(DbCheck::Duplicate, e.dbCode, e.code, {gone}, reason);
            f.fixable = exact && fold(ctx, e, gone, keeper, named.value(gone));
            QVariantList values;
            if (readRow(ctx, *t, {gone}, &values)) {
                f.latitude = values.at(t->columns.indexOf(e.positions.first().lat)).toDouble();
                f.longitude = values.at(t->columns.indexOf(e.positions.first().lon)).toDouble();
            }
        }
    }
}

} // namespace

void checkDuplicates(Context &ctx)
{
    using namespace TarselSchema;
    const DuplicateRule rules[] = {
        {APT, QStringLiteral("iden"), QString(), DbCheck::duplicateAirportMetres},
        {NAV, QStringLiteral("iden"), QStringLiteral("ntyp"), DbCheck::duplicateNavaidMetres},
        {WPT, QStringLiteral("iden"), QString(), DbCheck::duplicateWaypointMetres}};
    for (const DuplicateRule &rule : rules) {
        if (!ctx.cancelled())
            checkDuplicatesOf(ctx, rule);
    }
}

} // namespace DbCheckDetail
