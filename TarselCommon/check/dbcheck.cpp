/*
 * Runs the consistency checks over a set of SQLite files and gathers findings and repair lines in
 * one result. The run opens a Context, which holds a read-only connection per file with the others
 * attached, then hands it to the check steps in turn. The steps share its column cache, its row
 * counter, the result they append to and its Fixes, which collects delete lines and edited rows
 * until lines() puts them in applying order. Opening must succeed before a step runs, and
 * cancelling leaves the fix lines empty. The remaining functions turn a result into text, JSON or
 * a fix file.
 */
#include "dbcheck.h"

#include "dbcheck_p.h"
#include "editortables.h"
#include "exchangewriter.h"
#include "sqlnames.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <cmath>
#include <functional>

namespace DbCheckDetail {

// ---- Helpers ------------------------------------------------------------------

bool numberAt(const Statement &st, int column, double *value)
{
    // The stored type decides, because sqlite3_column_double would turn a text such as "abc" into
    // 0.0. On false (NULL, text or bytes) *value is left as it was.
    const int type = sqlite3_column_type(st.handle(), column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return false;
    *value = sqlite3_column_double(st.handle(), column);
    return true;
}

// Takes the leading columns of the row, so a statement passed here must select its key columns
// first, in key order.
QStringList keyValuesAt(const Statement &st, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << Exchange::valueText(st.value(i));
    return values;
}

// A negative latColumn means the statement selects no position. Both numbers are read before
// either is stored, so a finding gets a whole position or keeps the pair it had.
void placeAt(DbCheck::Finding &f, const Statement &st, int latColumn, int lonColumn)
{
    double lat = 0.0, lon = 0.0;
    if (latColumn >= 0 && numberAt(st, latColumn, &lat) && numberAt(st, lonColumn, &lon)) {
        f.latitude = lat;
        f.longitude = lon;
    }
}

QString columnList(const QStringList &columns)
{
    QStringList quoted;
    // rowid is SQLite's own row number rather than a declared column; it arrives here when
    // keyColumns falls back to it, and goes through bare.
    for (const QString &c : columns)
        quoted << (c == QLatin1String("rowid") ? c : quoteIdentifier(c));
    return quoted.join(QLatin1String(", "));
}

// Haversine distance on a sphere of mean Earth radius, with all four angles in arcseconds. One
// arcsecond of latitude gives about 30.9 m, which is why nearPairs may divide a distance by 30 to
// get a latitude span that is wide enough.
double distanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double radians = M_PI / 648000.0; // per arcsecond
    const double p1 = lat1 * radians, p2 = lat2 * radians;
    const double dp = p2 - p1, dl = (lon2 - lon1) * radians;
    const double a = std::sin(dp / 2) * std::sin(dp / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can push a slightly past 1 for opposite points, and asin would then return NaN; the
    // bound keeps it in range.
    return 2.0 * 6371008.8 * std::asin(std::sqrt(qBound(0.0, a, 1.0)));
}

// ---- Fixes --------------------------------------------------------------------

QString Fixes::deleteLine(const QString &dbCode, const QString &table, const QString &column,
                          const QString &value)
{
    // Empty when the value cannot name the rows on a delete line (the
    // reader trims it, and an empty one would empty the table).
    return Exchange::Writer(dbCode, table).deleteLine(column, value);
}

// The return value tells whether the value can be deleted by a line, not whether a line was added.
// Three orphans holding the same value give one line and three times true, so each of them can be
// marked fixable. Both delete lists share m_deleteSet, so a line already in one is not repeated in
// the other.
bool Fixes::addDelete(QStringList &to, const QString &dbCode, const QString &table,
                      const QString &column, const QString &value)
{
    const QString line = deleteLine(dbCode, table, column, value);
    if (line.isEmpty())
        return false;
    if (!m_deleteSet.contains(line)) {
        m_deleteSet.insert(line);
        to << line;
    }
    return true;
}

bool Fixes::deleteFirst(const QString &dbCode, const QString &table, const QString &column,
                        const QString &value)
{
    return addDelete(m_firstDeletes, dbCode, table, column, value);
}

bool Fixes::deleteLast(const QString &dbCode, const QString &table, const QString &column,
                       const QString &value)
{
    return addDelete(m_lastDeletes, dbCode, table, column, value);
}

// Fills `values` in the order of table.columns, which callers rely on when they index the list. A
// key of the wrong size, a missing column or no matching row gives false. The last test can also
// fail after the list has been filled, so use it only on true.
bool readRow(Context &ctx, const TarselSchema::ExchangeTable &table, const QStringList &keyValues,
             QVariantList *values)
{
    if (table.key.isEmpty() || table.key.size() != keyValues.size() ||
        !ctx.hasColumns(table.dbCode, table.table, table.columns + table.key))
        return false;
    QStringList where;
    for (const QString &k : table.key)
        where << quoteIdentifier(k) + QStringLiteral(" = ?");
    Statement st(ctx.db(table.dbCode), QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                           .arg(columnList(table.columns),
                                                quoteIdentifier(table.table),
                                                where.join(QLatin1String(" AND "))));
    for (int i = 0; i < keyValues.size(); ++i)
        st.bind(i, keyValues.at(i));
    if (!st.isValid() || !st.next())
        return false;
    values->clear();
    for (int i = 0; i < table.columns.size(); ++i)
        values->append(st.value(i));
    // A record whose values a line cannot carry is never part of a fix.
    return !Exchange::Writer(table).replaceLine(*values).isEmpty();
}

// Returns the pending copy of a record for the caller to edit in place, or null when it cannot be
// read or written as a line. A second call for the same key returns the copy with its earlier
// edits, so a route whose two ends are both re-pointed comes out as one replace line. Treat the
// pointer as good only until the next call, which may append to m_rows.
QVariantList *Fixes::row(Context &ctx, const TarselSchema::ExchangeTable &table,
                         const QStringList &keyValues)
{
    // Control characters separate the parts, so the keys ("A B", "C") and ("A", "B C") get
    // different ids, which a space would not ensure.
    const QString id = QStringList{table.dbCode, table.table, keyValues.join(QChar(0x1f))}.join(
        QChar(0x1e));
    const auto found = m_rowIndex.constFind(id);
    if (found != m_rowIndex.constEnd())
        return found.value() < 0 ? nullptr : &m_rows[found.value()].values;
    // Only the table's address is kept and lines() follows it later, so the table description must
    // outlive this object.
    Pending p{&table, {}};
    if (!readRow(ctx, table, keyValues, &p.values)) {
        // A failed read is remembered as -1, and later requests for the row return null without
        // querying again.
        m_rowIndex.insert(id, -1);
        return nullptr;
    }
    m_rowIndex.insert(id, m_rows.size());
    m_rows << p;
    return &m_rows.last().values;
}

// Replace lines are built from the rows as they stand now, so call this after the last edit made
// through a pointer from row().
QStringList Fixes::lines() const
{
    QStringList lines = m_firstDeletes;
    for (const Pending &p : m_rows)
        lines << Exchange::Writer(*p.table).replaceLine(p.values);
    return lines + m_lastDeletes;
}

// ---- Context ------------------------------------------------------------------

namespace {
// Qt connection names are shared by the whole process; the serial keeps two checks running at
// once, perhaps on different threads, from taking each other's connections.
QAtomicInt connectionSerial;
}

Context::Context(const QMap<QString, QString> &files, DbCheck::Observer *observer,
                 DbCheck::Result *result)
    : m_files(files), m_observer(observer), m_result(result)
{
}

Context::~Context()
{
    // The raw handles belong to the Qt connections closed below, so they are dropped first.
    m_handles.clear();
    for (const QString &name : qAsConst(m_connectionNames)) {
        {
            // The inner block ends the life of this copy before removeDatabase, which requires
            // that no QSqlDatabase object still uses the connection. Passing false avoids opening
            // a connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen()) {
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
}

namespace {

// Full encoding matters because the path becomes part of a URI: a file named a#b.db must appear as
// a%23b.db, or SQLite would take the rest as a fragment and lose the mode parameter.
QString readOnlyUri(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=ro");
}

} // namespace

bool Context::open()
{
    const int serial = connectionSerial.fetchAndAddRelaxed(1);
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString name = QStringLiteral("dbcheck-%1-%2").arg(serial).arg(it.key());
        // Recorded before the connection is opened, so that the destructor also removes one whose
        // opening failed.
        m_connectionNames.insert(it.key(), name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(readOnlyUri(it.value()));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        // SQLite opens a file without reading it, so a file that is not a database shows up only
        // at the first query; counting sqlite_master forces that read here.
        if (!QFileInfo(it.value()).isFile() || !db.open() ||
            !QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            m_result->error = DbCheck::tr("Le fichier %1 ne peut pas être lu : %2")
                                  .arg(QDir::toNativeSeparators(it.value()),
                                       db.lastError().text());
            return false;
        }
        // A negative cache_size is in KiB: 64 MiB for each connection.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -65536"));
        m_handles.insert(it.key(), SqliteHandle::handleOf(db));
    }
    // Every connection sees the other databases too (read-only, by
    // attachedName), so that a link between two databases is one statement;
    // then one read transaction each: every table read as of one moment.
    for (auto it = m_handles.cbegin(); it != m_handles.cend(); ++it) {
        for (auto other = m_files.cbegin(); other != m_files.cend(); ++other) {
            if (other.key() == it.key())
                continue;
            Statement attach(it.value(), QStringLiteral("ATTACH DATABASE ? AS %1")
                                             .arg(quoteIdentifier(attachedName(other.key()))));
            attach.bind(0, readOnlyUri(other.value()));
            attach.next();
        }
        // The transaction stays open until the destructor rolls it back.
        Statement begin(it.value(), QStringLiteral("BEGIN"));
        begin.next();
    }
    return true;
}

QString Context::attachedName(const QString &dbCode)
{
    return QStringLiteral("check_") + dbCode;
}

// Names a table for a statement run on the connection of fromCode: the bare table when it lives in
// that file, else prefixed by its schema, such as check_GEN for GEN.
QString Context::tableIn(const QString &fromCode, const QString &dbCode, const QString &table)
{
    return fromCode == dbCode
               ? quoteIdentifier(table)
               : quoteIdentifier(attachedName(dbCode)) + QLatin1Char('.') + quoteIdentifier(table);
}

// An empty list means that the database or the table is absent, since table_info returns no rows
// for an unknown table. That answer is cached like the others.
const QStringList &Context::columns(const QString &dbCode, const QString &table)
{
    const QString id = dbCode + QLatin1Char('.') + table;
    auto it = m_columns.find(id);
    if (it != m_columns.end())
        return it.value();
    QStringList names;
    if (sqlite3 *h = db(dbCode)) {
        Statement st(h, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
        while (st.next())
            names << st.value(1).toString();
    }
    return m_columns.insert(id, names).value();
}

// Names are compared with case, so "Lat" and "lat" differ here although SQLite would accept
// either. rowid passes unlisted because table_info does not report it. An empty `wanted` asks only
// whether the table exists.
bool Context::hasColumns(const QString &dbCode, const QString &table, const QStringList &wanted)
{
    const QStringList &have = columns(dbCode, table);
    if (have.isEmpty())
        return false;
    for (const QString &c : wanted) {
        if (c != QLatin1String("rowid") && !have.contains(c))
            return false;
    }
    return true;
}

QStringList Context::keyColumns(const QString &dbCode, const QString &table)
{
    const QStringList key = TarselSchema::primaryKey(dbCode, table);
    if (!key.isEmpty() && hasColumns(dbCode, table, key))
        return key;
    // Without a catalogued key that the file really has, rows are still told apart by their rowid.
    return QStringList{QStringLiteral("rowid")};
}

// Gives latitude then longitude, or an empty list, never one column alone; checkLink counts on
// this when it reads the two columns right after the key.
QStringList Context::positionColumns(const QString &dbCode, const QString &table)
{
    QStringList pair;
    if (const TarselSchema::EditorTable *e = TarselSchema::editorTable(dbCode, table)) {
        if (!e->positions.isEmpty())
            pair = QStringList{e->positions.first().lat, e->positions.first().lon};
    } else {
        // The other tables that place their rows by one pair of columns.
        static const QHash<QString, QStringList> others = {
            {"RTE.ATSROUTE", {"lat1", "lon1"}}, {"RTE.SIDSTAR", {"slat", "slon"}},
            {"RTE.BDRY", {"blt1", "bln1"}},     {"OBJ.OBJ", {"lat", "lon"}},
            {"TXY.Node", {"Lat", "Lon"}}};
        pair = others.value(dbCode + QLatin1Char('.') + table);
    }
    return !pair.isEmpty() && hasColumns(dbCode, table, pair) ? pair : QStringList();
}

// Meant to be called once per row read, as it also counts the rows. Once cancelled it stays so,
// which ends the loops of the current step and the steps after it.
bool Context::stopped()
{
    if (m_result->cancelled)
        return true;
    // The mask is zero at each multiple of 4096 (4096, 8192...), so the observer is called rarely
    // enough not to slow the reading.
    if ((++m_rows & 4095) == 0 && m_observer != nullptr) {
        m_observer->progress(m_rows, expectedRows());
        m_result->cancelled = m_observer->isCancelled();
    }
    return m_result->cancelled;
}

void Context::estimateRows()
{
    // The steps read a row two to three times on average (its numbers, and
    // then its position, its links or its identifier), as measured on the
    // demo installation and on a large one.
    constexpr double readsPerRow = 2.5;
    qint64 rows = 0;
    for (const QString &code : codes()) {
        for (const TarselSchema::ExchangeTable *t : TarselSchema::exchangeTables(code)) {
            if (columns(code, t->table).isEmpty())
                continue;
            Statement st(db(code), QStringLiteral("SELECT count(*) FROM %1")
                                       .arg(quoteIdentifier(t->table)));
            if (st.next())
                rows += st.integer(0);
        }
    }
    // 1000 rows give an expected total of 2500. This serves progress alone, and the real count may
    // end below or above it.
    m_expected = qint64(rows * readsPerRow);
}

// The reference points into the findings vector, and the next add may move its elements: set the
// position and the fixable flag before adding another finding.
DbCheck::Finding &Context::add(DbCheck::Kind kind, const QString &dbCode, const QString &table,
                               const QStringList &key, const QString &reason)
{
    DbCheck::Finding f;
    f.kind = kind;
    f.dbCode = dbCode;
    f.table = table;
    f.keyValues = key;
    f.key = key.join(QLatin1Char(' '));
    f.reason = reason;
    m_result->findings.append(f);
    return m_result->findings.last();
}

// Loops call this on every turn, but a refused statement ends them on the first, so it leaves a
// single note.
bool Context::prepared(const Statement &st)
{
    if (!st.isValid())
        note(DbCheck::tr("Requête refusée par SQLite : %1").arg(st.error()));
    return st.isValid();
}

} // namespace DbCheckDetail

// ---- DbCheck --------------------------------------------------------------------

using namespace DbCheckDetail;

QString DbCheck::kindName(Kind kind)
{
    switch (kind) {
    case Orphan:
        return tr("Orphelins");
    case Duplicate:
        return tr("Doublons");
    case Position:
        return tr("Positions hors limites");
    case TileKey:
        return tr("Clés de tuile");
    case RunwayLength:
        return tr("Longueurs de piste");
    case NotNumber:
        return tr("Valeurs non numériques");
    case Frequency:
        return tr("Fréquences hors bande");
    case Country:
        return tr("Pays inconnus");
    }
    return QString();
}

QString DbCheck::kindCode(Kind kind)
{
    // Indexed by the enum's value, so the order must follow Kind: TileKey is 3 and gives "tile". A
    // new kind needs its entry here and its case in kindName.
    static const char *const codes[kindCount] = {"orphan",        "duplicate",  "position",
                                                 "tile",          "runway-length", "not-a-number",
                                                 "frequency",     "country"};
    return QLatin1String(codes[kind]);
}

int DbCheck::Result::fixableCount() const
{
    int n = 0;
    for (const Finding &f : findings)
        n += f.fixable ? 1 : 0;
    return n;
}

// The kind comes first in the key as a number, so the map sorts by kind and then by text such as
// "GEN COM".
QMap<QPair<int, QString>, int> DbCheck::Result::counts() const
{
    QMap<QPair<int, QString>, int> counts;
    for (const Finding &f : findings)
        ++counts[qMakePair(int(f.kind), f.dbCode + QLatin1Char(' ') + f.table)];
    return counts;
}

DbCheck::Result DbCheck::run(const QMap<QString, QString> &files, Observer *observer)
{
    Result result;
    // Writes into `result` through the pointer for the whole run; open() puts the reason of a
    // failure there, so the early return below carries it.
    Context ctx(files, observer, &result);
    if (!ctx.open())
        return result;
    const std::function<void(Context &)> steps[] = {checkNumbers,     checkPositions,
                                                    checkRunways,     checkFrequencies,
                                                    checkCountries,   checkOrphans,
                                                    checkDuplicates};
    if (observer != nullptr) {
        // Counting reads every known table, a cost worth paying only when someone watches the
        // progress.
        ctx.estimateRows();
        observer->progress(0, ctx.expectedRows());
    }
    for (const auto &step : steps) {
        // Asked here as well because a step that reads fewer than 4096 rows may end without
        // stopped() having asked.
        if (observer != nullptr && observer->isCancelled())
            result.cancelled = true;
        if (result.cancelled)
            break;
        step(ctx);
    }
    // The total was an estimate; this last call brings the progress to its end whatever was really
    // read.
    if (observer != nullptr && !result.cancelled)
        observer->progress(ctx.expectedRows(), ctx.expectedRows());
    // After a cancel the findings made so far remain, but a partial set of fixes is not handed
    // out.
    if (!result.cancelled)
        result.fixLines = ctx.fixes.lines();
    return result;
}

// `error` is written without a test on failure, so it must not be null. With no fix lines the
// result is an empty file.
bool DbCheck::writeFixFile(const Result &result, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves an
    // existing file at `path` as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("Le fichier %1 ne peut pas être écrit : %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    for (const QString &line : result.fixLines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    // A failed write is remembered by QSaveFile and makes commit fail, which is why the writes
    // above are not tested one by one.
    if (!file.commit()) {
        *error = tr("Le fichier %1 ne peut pas être écrit : %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

QStringList DbCheck::countLines(const Result &result)
{
    QStringList lines;
    const auto counts = result.counts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << tr("%1 — %2 : %3")
                     .arg(kindName(Kind(it.key().first)), it.key().second)
                     .arg(it.value());
    return lines;
}

// fixLines holds the number of lines, not their text. The error and the cancelled flag are not
// included, so a caller has to look at ok() itself.
QByteArray DbCheck::toJson(const Result &result)
{
    QJsonArray counts;
    const auto c = result.counts();
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        counts.append(QJsonObject{{"kind", kindCode(Kind(it.key().first))},
                                  {"table", it.key().second},
                                  {"count", it.value()}});
    QJsonArray findings;
    for (const Finding &f : result.findings) {
        QJsonObject o{{"database", f.dbCode}, {"table", f.table},  {"key", f.key},
                      {"kind", kindCode(f.kind)}, {"reason", f.reason}, {"fixable", f.fixable}};
        findings.append(o);
    }
    const QJsonObject o{{"counts", counts},
                        {"findings", findings},
                        {"fixLines", result.fixLines.size()},
                        {"notes", QJsonArray::fromStringList(result.notes)}};
    // Compact output contains no line breaks, so the result is exactly one line with its newline.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}
