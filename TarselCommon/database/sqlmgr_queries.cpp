// Keyed searches and deletes on the simulator tables.
//
// Every search tries the columns of its table one after the other with the
// same text and stops at the first column that matches anything; every delete
// removes the rows whose key column equals a text. Both work over a table's
// row: the editor's six tables have theirs in the catalogue (editortables.h),
// the others below. The named members only choose the row. The user's text
// always travels as a bound parameter, and the table and column names are
// quoted as SQL identifiers.

#include "sqlmgr.h"
#include "editortables.h"
#include "sqlnames.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

using TarselSchema::KeyedTable;
using TarselSchema::Match;

namespace {

// Prepares and runs one statement with one bound value. A failure (at
// prepare or at exec) is added once to `errors` (when given).
bool runBound(QSqlQuery &query, const QString &statement, const QString &value,
              QList<DatabaseError> *errors)
{
    // Only a statement that prepares gets its value bound. A wrong table or column name already
    // fails at prepare, while a lock held by another program can show up at exec; both end in the
    // one append below.
    if (query.prepare(statement)) {
        query.addBindValue(value);
        if (query.exec())
            return true;
    }
    // The error is taken from the query at once, because the caller may run its next statement on
    // the same query and that would replace it.
    if (errors)
        errors->append(DatabaseError::of(query));
    return false;
}

// Gives a reference to the search columns and delete key held in the catalogue row, not a copy.
// The row is dereferenced directly, so index must be one the catalogue has, such as the six
// constants used below.
const KeyedTable &editor(TarselSchema::TableIndex index)
{
    return TarselSchema::editorTable(index)->keyed;
}

// Short name for the match mode, to keep the rows below on one line each. The mode counts only in
// searches that are not exact; with it the text must stand at the start of the column.
constexpr Match S = Match::StartsWith;

// The tables outside the editor's six, as the searches and deletes see them.
const KeyedTable arcs{"Arcs", {{"akey", S}}, {}};
// The empty last field means there is no delete key. Such a row may be given to search but not to
// deleteRows, which would build its WHERE clause from an empty column name.
const KeyedTable node{"Node", {{"akey", S}}, {}};
const KeyedTable pave{"PAVE", {{"akey", S}}, "akey"};
const KeyedTable light{"LIGHT", {{"akey", S}}, "akey"};
const KeyedTable model{"MOD", {{"name", S}}, "name"};
const KeyedTable texture{"TEXTURE", {{"xname", S}}, "xname"};
// This row and the next share the table OBJ but differ in the column, both for searching and for
// deleting. Swapping them would make a delete remove other rows than the matching search found.
const KeyedTable objectByDay{"OBJ", {{"mday", S}}, "mday"};
const KeyedTable objectByScene{"OBJ", {{"scn", S}}, "scn"};
const KeyedTable sceneFile{"FNM", {{"scene", S}}, "scene"};
const KeyedTable atsRoute{"ATSROUTE", {{"aaid", S}}, "aaid"};
// Searched by two columns but deleted by one: a text is tried on sapt first, and on strm only if
// no sapt matches. A delete with this row compares strm alone, even when the search matched on
// sapt.
const KeyedTable sidStar{"SIDSTAR", {{"sapt", S}, {"strm", S}}, "strm"};
// Exists for deletes by sapt. It has no search columns, so search would run no statement on it and
// return false.
const KeyedTable sidStarOfAirport{"SIDSTAR", {}, "sapt"};
const KeyedTable boundary{"BDRY", {{"bkey", S}}, "bkey"};

} // namespace

// Runs one statement per column instead of a single OR, so the order of table.search sets the
// priority: a match in an earlier column hides matches in later ones. On true the query already
// stands on the first row, so a caller reads that row before calling next(), or it would be
// skipped.
bool SqlMgr::search(const KeyedTable &table, const QString &text, bool exact, QSqlQuery &query,
                    QList<DatabaseError> *errors)
{
    // Each arg() call fills the lowest marker left. The table name takes %1 here, and %2 stays
    // open for the loop, which fills it afresh for each column.
    const QString from =
        QStringLiteral("SELECT * FROM %1 WHERE %2 ").arg(quoteIdentifier(table.table));
    for (const TarselSchema::SearchColumn &column : table.search) {
        QString statement = from.arg(quoteIdentifier(column.column));
        QString value;
        if (exact) {
            statement += QLatin1String("= ?");
            value = text;
        } else {
            statement += QLatin1String("LIKE ?");
            // The wildcards go into the bound value, not the statement. For the text LF, a
            // StartsWith column gets LF% and a Contains column gets %LF%. An empty text leaves
            // only wildcards, which match every value that is not NULL.
            value = column.match == Match::Contains ? QLatin1Char('%') + text + QLatin1Char('%')
                                                    : text + QLatin1Char('%');
        }
        // A failed statement and one without rows both move on to the next column, so one bad
        // column does not stop the search.
        if (runBound(query, statement, value, errors) && query.first())
            return true;
    }
    return false;
}

// The key is compared with =, so % and _ have no special meaning here, unlike in a search that is
// not exact. A key that matches nothing still counts as success: the result tells that the
// statement ran, not that a row went.
bool SqlMgr::deleteRows(const KeyedTable &table, const QString &key, QSqlQuery &query,
                        QList<DatabaseError> *errors)
{
    const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(quoteIdentifier(table.table), quoteIdentifier(table.deleteKey));
    return runBound(query, statement, key, errors);
}

// Collects the failures first and shows them after the search has ended, one box per failed
// column. The result is independent of the boxes: if the first column fails and the second
// matches, the user sees one box and the caller still gets true.
bool SqlMgr::searchAndReport(const KeyedTable &table, const QString &text, bool exact,
                             QSqlQuery &query)
{
    QList<DatabaseError> errors;
    const bool found = search(table, text, exact, query, &errors);
    for (const DatabaseError &error : qAsConst(errors))
        showSqlError(error);
    return found;
}

// One statement runs, so at most one box appears, and it appears exactly when the result is false.
bool SqlMgr::deleteAndReport(const KeyedTable &table, const QString &key, QSqlQuery &query)
{
    QList<DatabaseError> errors;
    const bool ran = deleteRows(table, key, query, &errors);
    for (const DatabaseError &error : qAsConst(errors))
        showSqlError(error);
    return ran;
}

// ---- Searches of the main window's six tables ------------------------------

bool SqlMgr::searchAPT(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(editor(TarselSchema::APT), text, exact, query);
}

bool SqlMgr::searchNAV(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(editor(TarselSchema::NAV), text, exact, query);
}

bool SqlMgr::searchWPT(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(editor(TarselSchema::WPT), text, exact, query);
}

bool SqlMgr::searchILS(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(editor(TarselSchema::ILS), text, exact, query);
}

bool SqlMgr::searchCOM(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(editor(TarselSchema::COM), text, exact, query);
}

bool SqlMgr::searchRWY(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(editor(TarselSchema::RWY), text, exact, query);
}

// ---- Searches of the other tables ----------------------------------------------

bool SqlMgr::searchArcs(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(arcs, text, exact, query);
}

bool SqlMgr::searchNode(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(node, text, exact, query);
}

bool SqlMgr::searchPAVE(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(pave, text, exact, query);
}

bool SqlMgr::searchLIGHT(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(light, text, exact, query);
}

bool SqlMgr::searchMOD(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(model, text, exact, query);
}

bool SqlMgr::searchTEXTURE(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(texture, text, exact, query);
}

bool SqlMgr::searchOBJ(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(objectByDay, text, exact, query);
}

// Reads the same table as searchOBJ but compares scn instead of mday.
bool SqlMgr::searchOBJScn(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(objectByScene, text, exact, query);
}

bool SqlMgr::searchFNM(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(sceneFile, text, exact, query);
}

bool SqlMgr::searchATSROUTE(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(atsRoute, text, exact, query);
}

// With the text LFPG and exact false, this tries sapt LIKE LFPG% and, if that finds no row, strm
// LIKE LFPG%. The caller is not told which of the two matched.
bool SqlMgr::searchSIDSTAR(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(sidStar, text, exact, query);
}

bool SqlMgr::searchBDRY(QString text, bool exact, QSqlQuery &query)
{
    return searchAndReport(boundary, text, exact, query);
}

// ---- Deletes ---------------------------------------------------------------

bool SqlMgr::deleteAPT(QString key, QSqlQuery &query)
{
    return deleteAndReport(editor(TarselSchema::APT), key, query);
}

bool SqlMgr::deleteNAV(QString key, QSqlQuery &query)
{
    return deleteAndReport(editor(TarselSchema::NAV), key, query);
}

bool SqlMgr::deleteWPT(QString key, QSqlQuery &query)
{
    return deleteAndReport(editor(TarselSchema::WPT), key, query);
}

bool SqlMgr::deleteILS(QString key, QSqlQuery &query)
{
    return deleteAndReport(editor(TarselSchema::ILS), key, query);
}

bool SqlMgr::deleteCOM(QString key, QSqlQuery &query)
{
    return deleteAndReport(editor(TarselSchema::COM), key, query);
}

bool SqlMgr::deleteRWY(QString key, QSqlQuery &query)
{
    return deleteAndReport(editor(TarselSchema::RWY), key, query);
}

bool SqlMgr::deletePAVE(QString key, QSqlQuery &query)
{
    return deleteAndReport(pave, key, query);
}

bool SqlMgr::deleteLIGHT(QString key, QSqlQuery &query)
{
    return deleteAndReport(light, key, query);
}

bool SqlMgr::deleteMOD(QString key, QSqlQuery &query)
{
    return deleteAndReport(model, key, query);
}

bool SqlMgr::deleteTEXTURE(QString key, QSqlQuery &query)
{
    return deleteAndReport(texture, key, query);
}

bool SqlMgr::deleteOBJ(QString key, QSqlQuery &query)
{
    return deleteAndReport(objectByDay, key, query);
}

bool SqlMgr::deleteOBJScn(QString key, QSqlQuery &query)
{
    return deleteAndReport(objectByScene, key, query);
}

bool SqlMgr::deleteFNM(QString key, QSqlQuery &query)
{
    return deleteAndReport(sceneFile, key, query);
}

bool SqlMgr::deleteATSROUTE(QString key, QSqlQuery &query)
{
    return deleteAndReport(atsRoute, key, query);
}

// Removes the rows whose strm equals key; deleteSIDSTARApt is the one that goes by sapt.
bool SqlMgr::deleteSIDSTAR(QString key, QSqlQuery &query)
{
    return deleteAndReport(sidStar, key, query);
}

// Can remove many rows at once: every row with this sapt, whatever its strm.
bool SqlMgr::deleteSIDSTARApt(QString key, QSqlQuery &query)
{
    return deleteAndReport(sidStarOfAirport, key, query);
}

bool SqlMgr::deleteBDRY(QString key, QSqlQuery &query)
{
    return deleteAndReport(boundary, key, query);
}

// ---- Whole table -------------------------------------------------------------

bool SqlMgr::selectAll(QString table, QSqlQuery &query)
{
    // The name is quoted, so whatever the caller passes can only name a table.
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table)))) {
        // There is just one statement, so its error is shown straight from the query, without the
        // list the searches use.
        showSqlError(query);
        return false;
    }
    // True for an empty table too. Unlike after a search, the query stands before the first row,
    // so the caller starts with next().
    return true;
}
