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

const KeyedTable &editor(TarselSchema::TableIndex index)
{
    return TarselSchema::editorTable(index)->keyed;
}

constexpr Match S = Match::StartsWith;

// The tables outside the editor's six, as the searches and deletes see them.
const KeyedTable arcs{"Arcs", {{"akey", S}}, {}};
const KeyedTable node{"Node", {{"akey", S}}, {}};
const KeyedTable pave{"PAVE", {{"akey", S}}, "akey"};
const KeyedTable light{"LIGHT", {{"akey", S}}, "akey"};
const KeyedTable model{"MOD", {{"name", S}}, "name"};
const KeyedTable texture{"TEXTURE", {{"xname", S}}, "xname"};
const KeyedTable objectByDay{"OBJ", {{"mday", S}}, "mday"};
const KeyedTable objectByScene{"OBJ", {{"scn", S}}, "scn"};
const KeyedTable sceneFile{"FNM", {{"scene", S}}, "scene"};
const KeyedTable atsRoute{"ATSROUTE", {{"aaid", S}}, "aaid"};
const KeyedTable sidStar{"SIDSTAR", {{"sapt", S}, {"strm", S}}, "strm"};
const KeyedTable sidStarOfAirport{"SIDSTAR", {}, "sapt"};
const KeyedTable boundary{"BDRY", {{"bkey", S}}, "bkey"};

} // namespace

bool SqlMgr::search(const KeyedTable &table, const QString &text, bool exact, QSqlQuery &query)
{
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
            value = column.match == Match::Contains ? QLatin1Char('%') + text + QLatin1Char('%')
                                                    : text + QLatin1Char('%');
        }
        if (runBound(query, statement, value) && query.first())
            return true;
    }
    return false;
}

bool SqlMgr::deleteRows(const KeyedTable &table, const QString &key, QSqlQuery &query)
{
    const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(quoteIdentifier(table.table), quoteIdentifier(table.deleteKey));
    return runBound(query, statement, key);
}

// ---- Searches of the main window's six tables ------------------------------

bool SqlMgr::searchAPT(QString text, bool exact, QSqlQuery &query)
{
    return search(editor(TarselSchema::APT), text, exact, query);
}

bool SqlMgr::searchNAV(QString text, bool exact, QSqlQuery &query)
{
    return search(editor(TarselSchema::NAV), text, exact, query);
}

bool SqlMgr::searchWPT(QString text, bool exact, QSqlQuery &query)
{
    return search(editor(TarselSchema::WPT), text, exact, query);
}

bool SqlMgr::searchILS(QString text, bool exact, QSqlQuery &query)
{
    return search(editor(TarselSchema::ILS), text, exact, query);
}

bool SqlMgr::searchCOM(QString text, bool exact, QSqlQuery &query)
{
    return search(editor(TarselSchema::COM), text, exact, query);
}

bool SqlMgr::searchRWY(QString text, bool exact, QSqlQuery &query)
{
    return search(editor(TarselSchema::RWY), text, exact, query);
}

// ---- Searches of the other tables ----------------------------------------------

bool SqlMgr::searchArcs(QString text, bool exact, QSqlQuery &query)
{
    return search(arcs, text, exact, query);
}

bool SqlMgr::searchNode(QString text, bool exact, QSqlQuery &query)
{
    return search(node, text, exact, query);
}

bool SqlMgr::searchPAVE(QString text, bool exact, QSqlQuery &query)
{
    return search(pave, text, exact, query);
}

bool SqlMgr::searchLIGHT(QString text, bool exact, QSqlQuery &query)
{
    return search(light, text, exact, query);
}

bool SqlMgr::searchMOD(QString text, bool exact, QSqlQuery &query)
{
    return search(model, text, exact, query);
}

bool SqlMgr::searchTEXTURE(QString text, bool exact, QSqlQuery &query)
{
    return search(texture, text, exact, query);
}

bool SqlMgr::searchOBJ(QString text, bool exact, QSqlQuery &query)
{
    return search(objectByDay, text, exact, query);
}

bool SqlMgr::searchOBJScn(QString text, bool exact, QSqlQuery &query)
{
    return search(objectByScene, text, exact, query);
}

bool SqlMgr::searchFNM(QString text, bool exact, QSqlQuery &query)
{
    return search(sceneFile, text, exact, query);
}

bool SqlMgr::searchATSROUTE(QString text, bool exact, QSqlQuery &query)
{
    return search(atsRoute, text, exact, query);
}

bool SqlMgr::searchSIDSTAR(QString text, bool exact, QSqlQuery &query)
{
    return search(sidStar, text, exact, query);
}

bool SqlMgr::searchBDRY(QString text, bool exact, QSqlQuery &query)
{
    return search(boundary, text, exact, query);
}

// ---- Deletes ---------------------------------------------------------------

bool SqlMgr::deleteAPT(QString key, QSqlQuery &query)
{
    return deleteRows(editor(TarselSchema::APT), key, query);
}

bool SqlMgr::deleteNAV(QString key, QSqlQuery &query)
{
    return deleteRows(editor(TarselSchema::NAV), key, query);
}

bool SqlMgr::deleteWPT(QString key, QSqlQuery &query)
{
    return deleteRows(editor(TarselSchema::WPT), key, query);
}

bool SqlMgr::deleteILS(QString key, QSqlQuery &query)
{
    return deleteRows(editor(TarselSchema::ILS), key, query);
}

bool SqlMgr::deleteCOM(QString key, QSqlQuery &query)
{
    return deleteRows(editor(TarselSchema::COM), key, query);
}

bool SqlMgr::deleteRWY(QString key, QSqlQuery &query)
{
    return deleteRows(editor(TarselSchema::RWY), key, query);
}

bool SqlMgr::deletePAVE(QString key, QSqlQuery &query)
{
    return deleteRows(pave, key, query);
}

bool SqlMgr::deleteLIGHT(QString key, QSqlQuery &query)
{
    return deleteRows(light, key, query);
}

bool SqlMgr::deleteMOD(QString key, QSqlQuery &query)
{
    return deleteRows(model, key, query);
}

bool SqlMgr::deleteTEXTURE(QString key, QSqlQuery &query)
{
    return deleteRows(texture, key, query);
}

bool SqlMgr::deleteOBJ(QString key, QSqlQuery &query)
{
    return deleteRows(objectByDay, key, query);
}

bool SqlMgr::deleteOBJScn(QString key, QSqlQuery &query)
{
    return deleteRows(objectByScene, key, query);
}

bool SqlMgr::deleteFNM(QString key, QSqlQuery &query)
{
    return deleteRows(sceneFile, key, query);
}

bool SqlMgr::deleteATSROUTE(QString key, QSqlQuery &query)
{
    return deleteRows(atsRoute, key, query);
}

bool SqlMgr::deleteSIDSTAR(QString key, QSqlQuery &query)
{
    return deleteRows(sidStar, key, query);
}

bool SqlMgr::deleteSIDSTARApt(QString key, QSqlQuery &query)
{
    return deleteRows(sidStarOfAirport, key, query);
}

bool SqlMgr::deleteBDRY(QString key, QSqlQuery &query)
{
    return deleteRows(boundary, key, query);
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
