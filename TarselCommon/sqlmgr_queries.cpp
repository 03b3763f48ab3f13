// Keyed searches and deletes on the simulator tables.
//
// Every search tries the columns of its table one after the other with the
// same text and stops at the first column that matches anything; every delete
// removes the rows whose key column equals a text. The named members below
// only describe their table; the two functions of the anonymous namespace do
// the work. The user's text always travels as a bound parameter, and the
// fixed table and column names are quoted as SQL identifiers.

#include "sqlmgr.h"
#include "sqlnames.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace {

// How a column is matched in prefix (non-exact) mode.
enum class Prefix
{
    StartsWith, // column LIKE 'text%'
    Contains    // column LIKE '%text%'
};

struct SearchColumn
{
    const char *name;
    Prefix prefix;
};

// Prepares and runs one statement with one bound value. A failure (at
// prepare or at exec) is shown once in the SQL error box.
bool runBound(QSqlQuery &query, const QString &statement, const QString &value)
{
    if (!query.prepare(statement)) {
        SqlMgr::showSqlError(query);
        return false;
    }
    query.addBindValue(value);
    if (!query.exec()) {
        SqlMgr::showSqlError(query);
        return false;
    }
    return true;
}

// Tries each column in turn; returns true, with the query on the first row,
// as soon as one column matches. Otherwise the query is left on the last
// statement tried, without a current row.
bool searchColumns(const char *table, std::initializer_list<SearchColumn> columns,
                   const QString &text, bool exact, QSqlQuery &query)
{
    const QString from = QStringLiteral("SELECT * FROM %1 WHERE %2 ").arg(quoteIdentifier(table));
    for (const SearchColumn &column : columns) {
        QString statement = from.arg(quoteIdentifier(column.name));
        QString value;
        if (exact) {
            statement += QLatin1String("= ?");
            value = text;
        } else {
            statement += QLatin1String("LIKE ?");
            value = column.prefix == Prefix::Contains ? QLatin1Char('%') + text + QLatin1Char('%')
                                                      : text + QLatin1Char('%');
        }
        if (runBound(query, statement, value) && query.first())
            return true;
    }
    return false;
}

// Deletes every row of the table whose key column equals key.
bool deleteByKey(const char *table, const char *keyColumn, const QString &key, QSqlQuery &query)
{
    const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(quoteIdentifier(table), quoteIdentifier(keyColumn));
    return runBound(query, statement, key);
}

constexpr Prefix S = Prefix::StartsWith;
constexpr Prefix C = Prefix::Contains;

} // namespace

// ---- Searches of the main window's six tables ------------------------------

bool SqlMgr::searchAPT(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("APT", {{"ukey", S}, {"iden", S}, {"name", C}}, text, exact, query);
}

bool SqlMgr::searchNAV(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("NAV", {{"ukey", S}, {"iden", S}, {"name", C}}, text, exact, query);
}

bool SqlMgr::searchWPT(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("WPT", {{"ukey", S}, {"iden", S}, {"name", C}}, text, exact, query);
}

bool SqlMgr::searchILS(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("ILS", {{"iapt", S}, {"iils", S}, {"name", C}, {"ikey", C}}, text, exact,
                         query);
}

bool SqlMgr::searchCOM(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("COM", {{"capt", S}, {"cnam", S}, {"ckey", C}}, text, exact, query);
}

bool SqlMgr::searchRWY(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("RWY", {{"rapt", S}}, text, exact, query);
}

// ---- Searches of the other tables ----------------------------------------------

bool SqlMgr::searchArcs(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("Arcs", {{"akey", S}}, text, exact, query);
}

bool SqlMgr::searchNode(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("Node", {{"akey", S}}, text, exact, query);
}

bool SqlMgr::searchPAVE(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("PAVE", {{"akey", S}}, text, exact, query);
}

bool SqlMgr::searchLIGHT(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("LIGHT", {{"akey", S}}, text, exact, query);
}

bool SqlMgr::searchMOD(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("MOD", {{"name", S}}, text, exact, query);
}

bool SqlMgr::searchTEXTURE(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("TEXTURE", {{"xname", S}}, text, exact, query);
}

bool SqlMgr::searchOBJ(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("OBJ", {{"mday", S}}, text, exact, query);
}

bool SqlMgr::searchOBJScn(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("OBJ", {{"scn", S}}, text, exact, query);
}

bool SqlMgr::searchFNM(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("FNM", {{"scene", S}}, text, exact, query);
}

bool SqlMgr::searchATSROUTE(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("ATSROUTE", {{"aaid", S}}, text, exact, query);
}

bool SqlMgr::searchSIDSTAR(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("SIDSTAR", {{"sapt", S}, {"strm", S}}, text, exact, query);
}

bool SqlMgr::searchBDRY(QString text, bool exact, QSqlQuery &query)
{
    return searchColumns("BDRY", {{"bkey", S}}, text, exact, query);
}

// ---- Deletes ---------------------------------------------------------------

bool SqlMgr::deleteAPT(QString key, QSqlQuery &query)
{
    return deleteByKey("APT", "ukey", key, query);
}

bool SqlMgr::deleteNAV(QString key, QSqlQuery &query)
{
    return deleteByKey("NAV", "ukey", key, query);
}

bool SqlMgr::deleteWPT(QString key, QSqlQuery &query)
{
    return deleteByKey("WPT", "ukey", key, query);
}

bool SqlMgr::deleteILS(QString key, QSqlQuery &query)
{
    return deleteByKey("ILS", "iapt", key, query);
}

bool SqlMgr::deleteCOM(QString key, QSqlQuery &query)
{
    return deleteByKey("COM", "capt", key, query);
}

bool SqlMgr::deleteRWY(QString key, QSqlQuery &query)
{
    return deleteByKey("RWY", "rapt", key, query);
}

bool SqlMgr::deletePAVE(QString key, QSqlQuery &query)
{
    return deleteByKey("PAVE", "akey", key, query);
}

bool SqlMgr::deleteLIGHT(QString key, QSqlQuery &query)
{
    return deleteByKey("LIGHT", "akey", key, query);
}

bool SqlMgr::deleteMOD(QString key, QSqlQuery &query)
{
    return deleteByKey("MOD", "name", key, query);
}

bool SqlMgr::deleteTEXTURE(QString key, QSqlQuery &query)
{
    return deleteByKey("TEXTURE", "xname", key, query);
}

bool SqlMgr::deleteOBJ(QString key, QSqlQuery &query)
{
    return deleteByKey("OBJ", "mday", key, query);
}

bool SqlMgr::deleteOBJScn(QString key, QSqlQuery &query)
{
    return deleteByKey("OBJ", "scn", key, query);
}

bool SqlMgr::deleteFNM(QString key, QSqlQuery &query)
{
    return deleteByKey("FNM", "scene", key, query);
}

bool SqlMgr::deleteATSROUTE(QString key, QSqlQuery &query)
{
    return deleteByKey("ATSROUTE", "aaid", key, query);
}

bool SqlMgr::deleteSIDSTAR(QString key, QSqlQuery &query)
{
    return deleteByKey("SIDSTAR", "strm", key, query);
}

bool SqlMgr::deleteSIDSTARApt(QString key, QSqlQuery &query)
{
    return deleteByKey("SIDSTAR", "sapt", key, query);
}

bool SqlMgr::deleteBDRY(QString key, QSqlQuery &query)
{
    return deleteByKey("BDRY", "bkey", key, query);
}

// ---- Whole table -------------------------------------------------------------

bool SqlMgr::selectAll(QString table, QSqlQuery &query)
{
    // The name is quoted, so whatever the caller passes can only name a table.
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table)))) {
        showSqlError(query);
        return false;
    }
    return true;
}
