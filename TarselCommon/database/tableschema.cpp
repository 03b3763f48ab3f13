#include "tableschema.h"

#include "sqlnames.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// "PRAGMA main.table_info("APT")" and the like.
QString pragma(const QString &schema, const char *name, const QString &argument)
{
    return QStringLiteral("PRAGMA %1.%2(%3)")
        .arg(quoteIdentifier(schema.isEmpty() ? QStringLiteral("main") : schema),
             QLatin1String(name), quoteIdentifier(argument));
}

} // namespace

TableSchema::Affinity TableSchema::affinityOf(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    // The order of the tests decides when a type holds several of these words, and INT comes
    // first: FLOATING POINT gives Integer because of POINT. A type with none of them, such as
    // DECIMAL(10,5), ends as Numeric.
    if (t.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

QStringList TableSchema::columnNames() const
{
    QStringList names;
    for (const Column &c : columns)
        names << c.name;
    return names;
}

bool TableSchema::sameName(const QString &a, const QString &b)
{
    // Equal but for letter case, as SQLite compares names.
    return a.size() == b.size() && a.startsWith(b, Qt::CaseInsensitive);
}

bool TableSchema::sameColumns(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    // With equal sizes, looking up a's names in b is enough as long as a repeats no name.
    for (const QString &name : a) {
        if (std::none_of(b.cbegin(), b.cend(), [&name](const QString &o) { return sameName(name, o); }))
            return false;
    }
    return true;
}

int TableSchema::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (sameName(columns.at(i).name, name))
            return i;
    }
    return -1;
}

QStringList TableSchema::keyWithin(const QStringList &available) const
{
    // With the keys (id) and (apt, num) and the available columns apt, num and name, the first key
    // is passed over and (apt, num) is returned.
    for (const QStringList &key : keys) {
        const bool carried = std::all_of(key.cbegin(), key.cend(), [&available](const QString &c) {
            return std::any_of(available.cbegin(), available.cend(),
                               [&c](const QString &a) { return sameName(a, c); });
        });
        if (carried)
            return key;
    }
    return QStringList();
}

TableSchema TableSchema::read(const QSqlDatabase &db, const QString &table, const QString &schema)
{
    TableSchema s;
    s.table = table;
    QSqlQuery q(db);
    // Drops whatever was read so far, so a failed read never passes for a table with fewer columns
    // or keys: exists() is false and error holds the reason.
    auto failed = [&s, &q] {
        s.error = q.lastError().text();
        s.columns.clear();
        s.keys.clear();
        return s;
    };
    // Reading the pragmas fails on a damaged schema: that is an error, not a
    // missing table.
    if (!q.exec(pragma(schema, "table_info", table)))
        return failed();
    // The map sorts by position, so PRIMARY KEY (b, a) gives b, a even when the table lists a
    // first. Position 0 marks a column outside the key.
    QMap<int, QString> primary; // position in the key -> column
    while (q.next()) {
        s.columns << Column{q.value(1).toString(), q.value(2).toString()};
        if (q.value(5).toInt() > 0)
            primary.insert(q.value(5).toInt(), q.value(1).toString());
    }
    // next() returns false at the end of the rows and on an error alike; only lastError tells them
    // apart.
    if (q.lastError().isValid())
        return failed();
    // SQLite returns no rows and no error for an unknown table, so error stays empty here.
    if (s.columns.isEmpty())
        return s;
    if (!primary.isEmpty()) {
        s.keys << primary.values();
        s.hasPrimaryKey = true;
    }
    if (!q.exec(pragma(schema, "index_list", table)))
        return failed();
    QStringList unique; // index names, as declared (SQLite lists the newest first)
    while (q.next()) {
        const bool isUnique = q.value(2).toInt() == 1;
        // The primary key's own index is skipped, as its columns were already taken from
        // table_info.
        const bool fromPrimaryKey = q.value(3).toString() == QLatin1String("pk");
        const bool partial = q.value(4).toInt() != 0;
        if (isUnique && !fromPrimaryKey && !partial)
            unique.prepend(q.value(1).toString());
    }
    if (q.lastError().isValid())
        return failed();
    // The names were gathered beforehand because each exec here reuses q and ends the index_list
    // result.
    for (const QString &index : qAsConst(unique)) {
        if (!q.exec(pragma(schema, "index_info", index)))
            return failed();
        QStringList key;
        bool onColumns = true;
        while (q.next()) {
            // An index on an expression has no column name: no record key.
            const QString column = q.value(2).toString();
            onColumns = onColumns && !column.isEmpty();
            key << column;
        }
        // A second index on the same columns in the same order adds nothing.
        if (onColumns && !key.isEmpty() && !s.keys.contains(key))
            s.keys << key;
    }
    return s;
}
