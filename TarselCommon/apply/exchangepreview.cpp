#include "exchangepreview.h"

#include "editortables.h"
#include "exchangeapplier.h"
#include "exchangerun.h"

#include "geo.h"
#include "sqlitehandle.h"
#include "exchangepreview_values.h"
#include "sqlnames.h"
#include "tableschema.h"
#include "tarselschema.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace PreviewValues;
using Affinity = TableSchema::Affinity;

// The editor's tables carry a position (and, but for runways, a tile key of
// it); their rows in the catalogue give the columns.
bool hasPosition(const QString &db, const QString &table)
{
    const TarselSchema::EditorTable *editor = TarselSchema::editorTable(db, table);
    return editor != nullptr && !editor->positions.isEmpty();
}

using SqliteHandle::handleOf;
using SqliteHandle::Statement;

constexpr double maxLatitude = 90 * 3600.0;
constexpr double fullTurn = 360 * 3600.0;

} // namespace

// ---------------------------------------------------------------------------

// The values of a replace line, read in place (in the line's fields, or in
// its text), each read as a number once at most however many checks and keys
// ask for it.
struct ExchangePreview::LineValues
{
    // Fields `first` to `first + count - 1` of a split line.
    LineValues(const QStringList &fields, int first, int count)
    {
        for (int i = 0; i < count && first + i < fields.size(); ++i)
            refs.append(QStringRef(&fields.at(first + i)));
        init();
    }
    // The same in a line's text, split at ";" as the line is.
    LineValues(const QString &text, int first, int count)
    {
        int start = 0;
        for (int field = 0; refs.size() < count; ++field) {
            int end = text.indexOf(QLatin1Char(';'), start);
            if (end < 0)
                end = text.size();
            if (field >= first)
                refs.append(QStringRef(&text, start, end - start));
            if (end == text.size())
                break;
            start = end + 1;
        }
        init();
    }

    QStringRef at(int i) const { return refs.at(i); }
    QString text(int i) const { return refs.at(i).toString(); }
    int size() const { return refs.size(); }
    // The value as a number (as toNumber reads it), or nullptr.
    const double *number(int i) const
    {
        if (state[i] == Unread)
            state[i] = toNumber(refs.at(i), &numbers[i]) ? Number : NotNumber;
        return state[i] == Number ? &numbers[i] : nullptr;
    }
    // As canonical() gives it.
    QString canonical(int i, Affinity affinity) const
    {
        const double *d = isNumberAffinity(affinity) ? number(i) : nullptr;
        return d ? QString::number(*d, 'g', 17) : text(i);
    }

private:
    void init()
    {
        numbers.resize(refs.size());
        state.resize(refs.size());
        std::fill(state.begin(), state.end(), Unread);
    }

    enum State : char { Unread, Number, NotNumber };
    QVarLengthArray<QStringRef, 32> refs;
    mutable QVarLengthArray<double, 32> numbers;
    mutable QVarLengthArray<State, 32> state;
};

struct ExchangePreview::Table
{
    struct Constraint
    {
        QVector<int> columns; // positions in the exchange columns
        std::shared_ptr<Statement> select;
        QHash<QString, int> fileRows; // key -> index in rows
    };
    // A record written by a line of the file. A record the result lists
    // (added, or replaced with changes) keeps its values, which the result
    // takes as they are, and so does a record not compared yet; any other
    // keeps only the line's text (a preview may hold hundreds of thousands
    // of them). The fields that differ from the database's record of the
    // same key are worked out when the line is read, or, for a pending row,
    // at the end.
    struct Row
    {
        QString text;      // when the values are not kept
        QStringList kept;  // the values, for a record the result lists
        int lineNumber = 0;
        bool alive = true;
        bool hasOriginal = false;
        // The database's record of the same key not read yet: it is at the
        // end (see matchPending), or when a delete or an emptying needs it.
        bool pending = false;
        qint64 originalRowid = -1; // the database row of the same key
        QVector<PreviewResult::FieldChange> changes;

        QStringList values() const
        {
            return text.isNull() ? kept : Exchange::parseLine(text).values();
        }
    };

    QString name; // "DB.TABLE"
    const TarselSchema::ExchangeTable *table = nullptr;
    QSqlDatabase db;
    QString error; // set when the table cannot be read: every line fails
    QStringList realColumns;
    QVector<Affinity> affinity; // per exchange column
    QVector<Constraint> constraints; // the first identifies records
    std::vector<Row> rows; // moved, not copied, as it grows
    QSet<qint64> removed;     // rowids of database rows gone
    QHash<QString, int> firstReplace; // identity key -> line
    QHash<QString, std::shared_ptr<Statement>> deletes; // column -> query
    // The rows of the file by the value of a column that keyed deletes name
    // (killed rows included), built when a delete first names the column.
    QHash<int, QHash<QString, QVector<int>>> byValue;
    bool emptied = false;
    bool placed = false; // added and deleted records are listed (for the map)
    // The first constraint is one column of text compared as is (BINARY).
    // Where a line can only replace the record of its own key (the table has
    // one constraint, or is emptied), that record is read at the end, for
    // all such rows together.
    bool matchAtEnd = false;
    int pending = 0; // rows pending
    qint64 rowCount = 0;
    PreviewResult::Counts counts;

    // The identifying values of a record as the preview shows them.
    QString keyText(const QStringList &values) const
    {
        QStringList key;
        for (int pos : constraints.first().columns)
            key << values.at(pos);
        return key.join(QStringLiteral(" / "));
    }
    QString keyOf(const Constraint &c, const LineValues &values) const
    {
        QString key;
        for (int i = 0; i < c.columns.size(); ++i) {
            if (i)
                key += QLatin1Char('\x1f');
            key += values.canonical(c.columns.at(i), affinity.at(c.columns.at(i)));
        }
        return key;
    }
    // sameRecord: the row is replaced by a line of the same identity, which
    // replaces the same record of the database.
    void kill(int index, bool sameRecord = false)
    {
        Row &row = rows[index];
        if (!row.alive)
            return;
        if (row.pending && !emptied && !sameRecord)
            resolve(row);
        row.alive = false;
        const LineValues values = row.text.isNull()
                                      ? LineValues(row.kept, 0, row.kept.size())
                                      : LineValues(row.text, 3, table->valueCount());
        for (Constraint &c : constraints) {
            const QString key = keyOf(c, values);
            auto it = c.fileRows.find(key);
            if (it != c.fileRows.end() && it.value() == index)
                c.fileRows.erase(it);
        }
        if (row.pending) {
            row.pending = false;
            --pending;
        }
        // Nothing of a row replaced later is read again.
        row.text.clear();
        row.kept.clear();
        row.changes.clear();
    }
    // The fields of the database's record (the statement's row: rowid, then
    // the exchange columns) that the values change.
    QVector<PreviewResult::FieldChange> fieldChanges(const Statement &q,
                                                     const LineValues &values) const
    {
        QVector<PreviewResult::FieldChange> fields;
        for (int i = 0; i < values.size(); ++i) {
            const Affinity a = affinity.at(i);
            if (!sameStored(q, i + 1, values.at(i), a, table->isBlob.at(i),
                            isNumberAffinity(a) ? values.number(i) : nullptr))
                fields.append({table->columns.at(i), storedText(q.value(i + 1)), values.text(i)});
        }
        return fields;
    }
    // Reads the database's record of a pending row's key (the first
    // constraint's statement: rowid, then the exchange columns) and hands it,
    // if there is one, to `found`; the row is pending no more.
    template <typename Found> void lookUp(Row &row, Found found)
    {
        Constraint &c = constraints.first();
        c.select->bind(0, row.kept.at(c.columns.first()));
        if (c.select->next())
            found(*c.select);
        c.select->finish();
        row.pending = false;
        --pending;
    }
    // The database's record that a pending row replaces, gone before the
    // table is emptied or the row deleted.
    void resolve(Row &row)
    {
        lookUp(row, [this](const Statement &q) { removed.insert(q.integer(0)); });
    }
    void resolvePending()
    {
        for (Row &row : rows) {
            if (row.pending)
                resolve(row);
        }
    }
    // The database's record of a pending row, if any, and what the row
    // changes in it.
    void match(Row &row, const Statement &q)
    {
        row.pending = false;
        row.hasOriginal = true;
        row.originalRowid = q.integer(0);
        if (!emptied)
            removed.insert(row.originalRowid);
        row.changes = fieldChanges(q, LineValues(row.kept, 0, row.kept.size()));
        if (row.changes.isEmpty())
            row.kept = QStringList(); // counted, not listed
    }
    // Matches the pending rows to the database's records of the same key: in
    // one read of the table, or, for a few rows in a large table, one query
    // each. Those without one add a record.
    void matchPending()
    {
        qint64 tableRows = rowCount;
        if (!emptied) {
            Statement count(
                handleOf(db),
                QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table->table)));
            tableRows = count.next() ? count.integer(0) : 0;
        }
        if (qint64(pending) * 4 < tableRows) {
            for (Row &row : rows) {
                if (row.pending)
                    lookUp(row, [this, &row](const Statement &q) { match(row, q); });
            }
            return;
        }
        QStringList selected{QStringLiteral("rowid")};
        for (const QString &column : table->columns)
            selected << quoteIdentifier(column);
        Statement q(handleOf(db), QStringLiteral("SELECT %1 FROM %2")
                                      .arg(selected.join(QLatin1Char(',')),
                                           quoteIdentifier(table->table)));
        const Constraint &c = constraints.first();
        const int keyColumn = c.columns.first() + 1;
        while (pending > 0 && q.next()) {
            sqlite3_stmt *s = q.handle();
            if (sqlite3_column_type(s, keyColumn) != SQLITE_TEXT)
                continue; // equal to no text
            const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(s, keyColumn));
            const int size = sqlite3_column_bytes(s, keyColumn);
            const QString key = QString::fromUtf8(bytes, size);
            const int index = c.fileRows.value(key, -1);
            if (index < 0 || !rows.at(index).pending)
                continue;
            // Bytes that are not UTF-8 read as replacement characters, which
            // a line's text means as such.
            if (key.contains(QChar::ReplacementCharacter) &&
                key.toUtf8() != QByteArray::fromRawData(bytes, size))
                continue;
            match(rows[index], q);
            --pending;
        }
        for (Row &row : rows)
            row.pending = false;
        pending = 0;
    }
    int columnIndex(const QString &column) const
    {
        for (int i = 0; i < table->columns.size(); ++i) {
            if (TableSchema::sameName(table->columns.at(i), column))
                return i;
        }
        return -1;
    }
    // Rows of the file whose value in column pos is `key` (canonical).
    QVector<int> rowsWithValue(int pos, const QString &key)
    {
        auto it = byValue.find(pos);
        if (it == byValue.end()) {
            it = byValue.insert(pos, {});
            for (int i = 0; i < int(rows.size()); ++i) {
                if (rows.at(i).alive)
                    (*it)[canonical(rows.at(i).values().at(pos), affinity.at(pos))].append(i);
            }
        }
        return it->value(key);
    }
    // keys: the row's key of each constraint.
    template <typename Keys>
    void addRow(Row &&row, const LineValues &values, const Keys &keys)
    {
        const int index = int(rows.size());
        for (int ci = 0; ci < constraints.size(); ++ci)
            constraints[ci].fileRows.insert(keys.at(ci), index);
        for (auto it = byValue.begin(); it != byValue.end(); ++it)
            (*it)[values.canonical(it.key(), affinity.at(it.key()))].append(index);
        rows.push_back(std::move(row));
    }
};

// ---------------------------------------------------------------------------

ExchangePreview::ExchangePreview(const QHash<QString, QString> &connections, Source source)
    : m_connections(connections), m_source(source),
      m_policy(source == ExportList ? ExchangeRunPolicy::exportList()
                                    : ExchangeRunPolicy::exchangeFile(QDir()))
{
}

ExchangePreview::~ExchangePreview()
{
    if (!m_openConnections.isEmpty())
        takeResult();
}

QString ExchangePreview::unknownColumnReason(const Exchange::Line &line)
{
    return ExchangeApplier::unknownColumnReason(line.keyColumn,
                                                line.table ? line.table->table : QString());
}

QString ExchangePreview::countsText(const PreviewResult &result, const QLocale &locale)
{
    const int rejected = result.rejected.size();
    return tr("%1 ligne(s) : ", nullptr, result.lineCount).arg(locale.toString(result.lineCount)) +
           QStringList{tr("%1 applicable(s)", nullptr, result.applicable)
                           .arg(locale.toString(result.applicable)),
                       tr("%1 rejetée(s)", nullptr, rejected).arg(locale.toString(rejected)),
                       tr("%1 non appliquée(s)", nullptr, result.notApplied)
                           .arg(locale.toString(result.notApplied))}
               .join(QStringLiteral(", "));
}

QString ExchangePreview::stopText(const PreviewResult &result)
{
    if (result.stoppedAt <= 0)
        return QString();
    QString text = tr("L'import s'arrêterait à la ligne %1 : %2")
                       .arg(QString::number(result.stoppedAt), result.stopReason);
    if (result.notApplied > 0)
        text += QLatin1Char('\n') +
                (result.stoppedAt + 1 == result.lineCount
                     ? tr("La ligne %1 ne serait pas appliquée.").arg(result.lineCount)
                     : tr("Les lignes %1 à %2 ne seraient pas appliquées.")
                           .arg(result.stoppedAt + 1)
                           .arg(result.lineCount));
    return text;
}

void ExchangePreview::warn(int lineNumber, const QString &text)
{
    m_result.warnings.append({lineNumber, text});
}

void ExchangePreview::reject(int lineNumber, const QString &text)
{
    m_result.rejected.append({lineNumber, text});
}

bool ExchangePreview::addRawLine(const QByteArray &raw)
{
    if (m_osm || m_stopped)
        return addLine(QString());
    if (m_encoding == Exchange::Encoding::Utf8) {
        const QString bytes = Exchange::invalidUtf8Text(raw);
        if (!bytes.isEmpty())
            warn(m_lineNumber + 1, tr("octets qui ne sont pas de l'UTF-8 : %1.").arg(bytes));
    }
    return addLine(Exchange::decodeLine(raw, 0, m_encoding));
}

bool ExchangePreview::addLine(const QString &text)
{
    using Exchange::Line;
    const int n = ++m_lineNumber;
    if (m_stopped) {
        ++m_result.notApplied; // the run stops before it
        return false;
    }
    if (m_osm) {
        ++m_osmIdents;
        return true;
    }
    const Line line = Exchange::parseLine(text);

    if (line.kind == Line::OsmStart && m_source == ExchangeFile) {
        m_osm = true; // every further line is an identifier
        m_reachedOpen = true; // the import opens the OSM database it names
        return true;
    }
    // The run's own check, so a refused line reads as the run reports it: the
    // line the import stops at as its box gives it, any other line with its
    // number, as listed at the end of the run.
    const ExchangeLineProblem problem = ExchangeRun::check(line, n, m_policy, m_connections);
    if (problem.kind == ExchangeLineProblem::NotOpen)
        m_reachedClosed = true;
    if (!problem.reason.isEmpty()) {
        const bool stops = m_policy.stopAtUnusableLine &&
                           (problem.kind == ExchangeLineProblem::UnknownDatabase ||
                            problem.kind == ExchangeLineProblem::UnknownTable);
        reject(n, problem.reason);
        if (stops) {
            m_stopped = true;
            m_result.stoppedAt = n;
            m_result.stopReason = problem.reason;
            return false;
        }
        return true;
    }

    Table *t = tableFor(line, n);
    if (!t)
        return true;
    switch (line.kind) {
    case Line::Replace:
        previewReplace(*t, line, n);
        break;
    case Line::KeyedDelete:
        keyedDelete(*t, line, n);
        break;
    case Line::TableDelete:
        tableDelete(*t);
        break;
    default:
        break;
    }
    return true;
}

// The table's columns, their affinities and the keys a replace line is
// matched by, as the database declares them.
void ExchangePreview::readSchema(Table &t)
{
    const TableSchema schema = TableSchema::read(t.db, t.table->table);
    if (!schema.error.isEmpty()) {
        t.error = tr("la table %1 n'a pas pu être lue : %2").arg(t.table->table, schema.error);
        return;
    }
    if (!schema.exists()) {
        t.error = tr("la table %1 n'existe pas").arg(t.table->table);
        return;
    }
    t.realColumns = schema.columnNames();
    for (const QString &column : t.table->columns) {
        const int i = schema.columnIndex(column);
        if (i < 0) {
            t.error = tr("la colonne %1 manque dans la table %2").arg(column, t.table->table);
            return;
        }
        t.affinity << TableSchema::affinityOf(schema.columns.at(i).declaredType);
    }
    // Primary key first, then the unique constraints, as declared. A key
    // with a column the line does not set (left NULL) is no record's key.
    for (const QStringList &key : schema.keys) {
        Table::Constraint c;
        for (const QString &column : key)
            c.columns << t.columnIndex(column);
        if (!c.columns.contains(-1))
            t.constraints << c;
    }
}

ExchangePreview::Table *ExchangePreview::tableFor(const Exchange::Line &line, int lineNumber)
{
    const QString name = line.dbCode + QLatin1Char('.') + line.table->table;
    auto it = m_tables.find(name);
    if (it == m_tables.end()) {
        auto t = std::make_shared<Table>();
        t->name = name;
        t->table = line.table;
        const QString connection = m_connections.value(line.dbCode);
        if (connection.isEmpty() || !QSqlDatabase::contains(connection)) {
            t->error = tr("la base de données %1 n'est pas ouverte").arg(line.dbCode);
        } else {
            t->db = QSqlDatabase::database(connection);
            m_reachedOpen = true;
            if (!m_openConnections.contains(connection) && t->db.transaction())
                m_openConnections << connection; // one snapshot, read faster
            readSchema(*t);
            if (t->error.isEmpty()) {
                QStringList selected{QStringLiteral("rowid")};
                for (const QString &column : t->table->columns)
                    selected << quoteIdentifier(column);
                for (Table::Constraint &c : t->constraints) {
                    QStringList where;
                    for (int pos : c.columns)
                        where << quoteIdentifier(t->table->columns.at(pos)) + QStringLiteral(" = ?");
                    c.select = std::make_shared<Statement>(
                        handleOf(t->db), QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                             .arg(selected.join(QLatin1Char(',')),
                                                  quoteIdentifier(t->table->table),
                                                  where.join(QStringLiteral(" AND "))));
                    if (!c.select->isValid()) {
                        t->error = c.select->error();
                        break;
                    }
                }
            }
        }
        t->placed = t->error.isEmpty() && hasPosition(t->table->dbCode, t->table->table) &&
                    !t->constraints.isEmpty();
        // A key of one column of text, compared as stored (the column's
        // collation is BINARY), is found by its bytes.
        if (t->error.isEmpty() && !t->constraints.isEmpty() &&
            t->constraints.first().columns.size() == 1) {
            const int pos = t->constraints.first().columns.first();
            const char *collation = nullptr;
            t->matchAtEnd =
                t->affinity.at(pos) == Affinity::Text &&
                sqlite3_table_column_metadata(handleOf(t->db), nullptr,
                                              t->table->table.toUtf8().constData(),
                                              t->table->columns.at(pos).toUtf8().constData(),
                                              nullptr, &collation, nullptr, nullptr,
                                              nullptr) == SQLITE_OK &&
                collation && qstricmp(collation, "BINARY") == 0;
        }
        it = m_tables.insert(name, t);
    }
    Table *t = it.value().get();
    if (!t->error.isEmpty()) {
        reject(lineNumber, t->error);
        return nullptr;
    }
    return t;
}

void ExchangePreview::previewReplace(Table &t, const Exchange::Line &line, int lineNumber)
{
    const LineValues values(line.fields, 3, t.table->valueCount());
    checkValues(t, line, values, lineNumber);
    Table::Row row;
    row.lineNumber = lineNumber;
    // The record of the same identity is read at the end where that is all
    // the line can replace: in an emptied table (the other constraints' rows
    // are gone already), or in a table with one constraint.
    if (t.matchAtEnd && (t.emptied || t.constraints.size() == 1)) {
        const QStringRef key = values.at(t.constraints.first().columns.first());
        row.pending = QStringView(key.unicode(), key.size()).isValidUtf16();
    }

    QVarLengthArray<QString, 4> keys(t.constraints.size());
    QSet<int> fileConflicts;
    for (int ci = 0; ci < t.constraints.size(); ++ci) {
        Table::Constraint &c = t.constraints[ci];
        keys[ci] = t.keyOf(c, values);
        const auto file = c.fileRows.constFind(keys.at(ci));
        if (file != c.fileRows.constEnd())
            fileConflicts.insert(file.value());
        if (row.pending || (t.emptied && ci > 0))
            continue;
        for (int i = 0; i < c.columns.size(); ++i)
            c.select->bind(i, values.text(c.columns.at(i)));
        while (c.select->next()) {
            const qint64 rowid = c.select->integer(0);
            if (ci == 0 && !row.hasOriginal) {
                row.hasOriginal = true;
                row.originalRowid = rowid;
                row.changes = t.fieldChanges(*c.select, values);
            }
            if (!t.emptied)
                t.removed.insert(rowid);
        }
        c.select->finish();
    }
    // A pending row has one constraint, or an emptied table: what it
    // replaces is the same record of the database as the row it replaces.
    for (int index : fileConflicts)
        t.kill(index, row.pending);

    if (!t.constraints.isEmpty()) {
        const QString &identity = keys.at(0);
        const auto first = t.firstReplace.constFind(identity);
        if (first != t.firstReplace.constEnd())
            warn(lineNumber, tr("l'enregistrement %1 de %2 est déjà remplacé à la ligne %3.")
                                 .arg(Exchange::quoted(identity.split(QLatin1Char('\x1f'))
                                                           .join(QStringLiteral(" / "))),
                                      t.name)
                                 .arg(first.value()));
        else
            t.firstReplace.insert(identity, lineNumber);
    }

    if (row.pending)
        ++t.pending;
    if (row.pending || !row.changes.isEmpty() || (!row.hasOriginal && t.placed))
        row.kept = line.values();
    else
        row.text = line.text;
    t.addRow(std::move(row), values, keys);
}

void ExchangePreview::keyedDelete(Table &t, const Exchange::Line &line, int lineNumber)
{
    QString column;
    for (const QString &real : t.realColumns) {
        if (real.compare(line.keyColumn, Qt::CaseInsensitive) == 0) {
            column = real;
            break;
        }
    }
    if (column.isEmpty()) {
        reject(lineNumber, unknownColumnReason(line));
        return;
    }
    std::shared_ptr<Statement> &q = t.deletes[column];
    if (!q)
        q = std::make_shared<Statement>(handleOf(t.db),
                                        QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?")
                                            .arg(quoteIdentifier(t.table->table),
                                                 quoteIdentifier(column)));
    if (!t.emptied) {
        q->bind(0, line.keyValue);
        while (q->next())
            t.removed.insert(q->integer(0));
        q->finish();
    }
    // Records added earlier in the file.
    const int pos = t.columnIndex(column);
    if (pos < 0)
        return;
    const QString key = canonical(line.keyValue, t.affinity.at(pos));
    for (const Table::Constraint &c : t.constraints) {
        if (c.columns.size() == 1 && c.columns.first() == pos) {
            const int index = c.fileRows.value(key, -1);
            if (index >= 0)
                t.kill(index);
            return;
        }
    }
    // Any other column: the rows of the file holding the value, found
    // without reading every row again for each delete.
    for (int index : t.rowsWithValue(pos, key))
        t.kill(index);
}

void ExchangePreview::tableDelete(Table &t)
{
    // The rows the table holds at that point: the database's that are left,
    // and those the lines before have written.
    if (!t.emptied) {
        t.resolvePending();
        QSqlQuery q(t.db);
        if (q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(t.table->table))) &&
            q.next())
            t.rowCount = q.value(0).toLongLong();
        t.counts.emptied += int(qMax<qint64>(0, t.rowCount - t.removed.size()));
        t.emptied = true;
    }
    t.counts.tableDeleted = true;
    for (int i = 0; i < int(t.rows.size()); ++i) {
        if (t.rows.at(i).alive)
            ++t.counts.emptied;
        t.kill(i);
    }
}

bool ExchangePreview::airportKnown(const QString &key)
{
    const TarselSchema::EditorTable *airports = TarselSchema::editorTable(TarselSchema::APT);
    const QString keyColumn = airports->primaryKey.first();
    Exchange::Line apt = Exchange::parseLine(
        QStringList{airports->dbCode, airports->code, QStringLiteral("-"), keyColumn, "x"}.join(
            QLatin1Char(';')));
    Table *t = tableFor(apt, 0);
    if (!t) {
        m_result.rejected.removeLast(); // the airport table is only consulted
        return true;
    }
    const int pos = t->columnIndex(keyColumn);
    if (pos < 0)
        return true;
    for (const Table::Constraint &c : t->constraints) {
        if (c.columns.size() == 1 && c.columns.first() == pos) {
            if (c.fileRows.contains(canonical(key, t->affinity.at(pos))))
                return true;
            if (t->emptied)
                return false;
            c.select->bind(0, key);
            bool found = false;
            while (!found && c.select->next())
                found = !t->removed.contains(c.select->integer(0));
            c.select->finish();
            return found;
        }
    }
    return true;
}

void ExchangePreview::checkValues(Table &t, const Exchange::Line &line, const LineValues &values,
                                  int lineNumber)
{
    const QString &tableName = t.table->table;

    // Numbers that are not numbers.
    for (int i = 0; i < values.size(); ++i) {
        const QStringRef v = values.at(i);
        if (!t.table->isBlob.at(i) && isNumberAffinity(t.affinity.at(i)) && !v.trimmed().isEmpty() &&
            !values.number(i))
            warn(lineNumber, tr("la colonne numérique %1 de %2 contient le texte « %3 ».")
                                 .arg(t.table->columns.at(i), t.name, Exchange::quoted(v.toString())));
    }

    // Positions and tile keys.
    const TarselSchema::EditorTable *editor = TarselSchema::editorTable(line.dbCode, tableName);
    if (editor == nullptr)
        return;
    bool firstPair = true;
    for (const TarselSchema::PositionColumns &p : editor->positions) {
        const int latPos = t.columnIndex(p.lat);
        const int lonPos = t.columnIndex(p.lon);
        const bool checkTile = firstPair;
        firstPair = false;
        if (latPos < 0 || lonPos < 0)
            continue;
        const double *latNumber = values.number(latPos);
        const double *lonNumber = values.number(lonPos);
        const bool latOk = latNumber != nullptr;
        const bool lonOk = lonNumber != nullptr;
        const double lat = latOk ? *latNumber : 0;
        const double lon = lonOk ? *lonNumber : 0;
        bool inRange = latOk && lonOk;
        if (latOk && std::fabs(lat) > maxLatitude) {
            inRange = false;
            warn(lineNumber, tr("la latitude %1 (%2) est hors de ±90°.")
                                 .arg(Exchange::quoted(values.text(latPos)), p.lat));
        }
        if (lonOk && (lon < 0 || lon > fullTurn)) {
            inRange = false;
            warn(lineNumber, tr("la longitude %1 (%2) est hors de 0 à 1296000 secondes.")
                                 .arg(Exchange::quoted(values.text(lonPos)), p.lon));
        }
        const int tilePos = editor->tileKey.isEmpty() ? -1 : t.columnIndex(editor->tileKey);
        if (checkTile && inRange && tilePos >= 0) {
            const int expected = Geo::TileGrid::standard().key(lat, lon);
            const double *tile = values.number(tilePos);
            if (tile && *tile != expected)
                warn(lineNumber, tr("la clé de tuile %1 ne correspond pas aux coordonnées, elle "
                                    "devrait être %2.")
                                     .arg(Exchange::quoted(values.text(tilePos)))
                                     .arg(expected));
        }
    }

    // Records of an airport that exists nowhere.
    if (!editor->searchesByAirport())
        return;
    const int pos = t.columnIndex(editor->airportLink);
    if (pos >= 0 && !airportKnown(values.text(pos)))
        warn(lineNumber, tr("l'aéroport %1 n'existe ni dans la base de données ni plus haut "
                            "dans le fichier.")
                             .arg(Exchange::quoted(values.text(pos))));
}

PreviewResult ExchangePreview::takeResult()
{
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
        Table &t = *it.value();
        if (!t.error.isEmpty())
            continue;
        PreviewResult::Counts counts = t.counts;
        // Added and deleted records are listed where the map can show them.
        const bool placed = t.placed;
        if (t.pending > 0)
            t.matchPending();
        int replacing = 0, changing = 0;
        for (const Table::Row &row : t.rows) {
            if (row.alive && row.hasOriginal) {
                ++replacing;
                changing += row.changes.isEmpty() ? 0 : 1;
            }
        }
        m_result.changed.reserve(m_result.changed.size() + changing);
        QVector<qint64> replaced; // database rows that surviving lines replace
        replaced.reserve(replacing);
        for (Table::Row &row : t.rows) {
            if (!row.alive)
                continue;
            if (!row.hasOriginal) {
                ++counts.added;
                if (placed) {
                    PreviewResult::Record record;
                    record.table = t.name;
                    record.lineNumber = row.lineNumber;
                    record.values = std::move(row.kept);
                    record.key = t.keyText(record.values);
                    m_result.added.append(std::move(record));
                }
                continue;
            }
            replaced.append(row.originalRowid);
            if (row.changes.isEmpty()) {
                ++counts.unchanged;
                continue;
            }
            ++counts.changed;
            PreviewResult::ChangedRecord record;
            record.fields = std::move(row.changes);
            record.table = t.name;
            record.lineNumber = row.lineNumber;
            record.values = std::move(row.kept);
            record.key = t.keyText(record.values);
            m_result.changed.append(std::move(record));
        }
        // The rows are read no more; the lists above hold what they kept.
        t.rows = std::vector<Table::Row>();
        const qint64 removed = t.emptied ? t.rowCount : t.removed.size();
        counts.deleted = int(qMax<qint64>(0, removed - counts.changed - counts.unchanged));
        if (placed && counts.deleted > 0) {
            std::sort(replaced.begin(), replaced.end());
            listDeleted(t, replaced);
        }
        if (counts.added || counts.changed || counts.unchanged || counts.deleted || counts.tableDeleted)
            m_result.tables.insert(t.name, counts);
    }
    // In line order: the tables' lists one after the other are already in it
    // when the file holds one table.
    const auto byLine = [](const auto &a, const auto &b) { return a.lineNumber < b.lineNumber; };
    if (!std::is_sorted(m_result.changed.cbegin(), m_result.changed.cend(), byLine))
        std::stable_sort(m_result.changed.begin(), m_result.changed.end(), byLine);
    if (!std::is_sorted(m_result.added.cbegin(), m_result.added.cend(), byLine))
        std::stable_sort(m_result.added.begin(), m_result.added.end(), byLine);
    // After "OSM": the database's name, then one identifier a line.
    const int idents = m_osmIdents - 1;
    if (idents > 0)
        warn(m_lineNumber - m_osmIdents,
             tr("Identifiants OSM à effacer de la table OSM_OBJ (non prévisualisés) : %1.")
                 .arg(idents));
    m_result.lineCount = m_lineNumber;
    m_result.noDatabaseOpen = m_reachedClosed && !m_reachedOpen;
    m_result.applicable = m_lineNumber - m_result.rejected.size() - m_result.notApplied;

    // The read transactions end; nothing was written in them.
    m_tables.clear();
    for (const QString &connection : qAsConst(m_openConnections))
        QSqlDatabase::database(connection, false).rollback();
    m_openConnections.clear();
    PreviewResult result;
    std::swap(result, m_result);
    return result;
}

void ExchangePreview::listDeleted(Table &t, const QVector<qint64> &replaced)
{
    const auto isReplaced = [&replaced](qint64 rowid) {
        return std::binary_search(replaced.cbegin(), replaced.cend(), rowid);
    };
    QStringList selected{QStringLiteral("rowid")};
    for (const QString &column : t.table->columns)
        selected << quoteIdentifier(column);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(selected.join(QLatin1Char(',')), quoteIdentifier(t.table->table));
    // An emptied table loses every row it held; otherwise the rows the
    // lines removed, read one by one.
    QVector<qint64> rowids;
    if (!t.emptied) {
        for (qint64 rowid : qAsConst(t.removed)) {
            if (!isReplaced(rowid))
                rowids.append(rowid);
        }
        std::sort(rowids.begin(), rowids.end());
        sql += QStringLiteral(" WHERE rowid = ?");
    }
    Statement q(handleOf(t.db), sql);
    if (!q.isValid())
        return;
    auto take = [&] {
        PreviewResult::Record record;
        record.table = t.name;
        for (int i = 0; i < t.table->columns.size(); ++i)
            record.values << storedText(q.value(i + 1));
        record.key = t.keyText(record.values);
        m_result.deleted.append(record);
    };
    if (t.emptied) {
        while (q.next()) {
            if (!isReplaced(q.integer(0)))
                take();
        }
        return;
    }
    for (qint64 rowid : qAsConst(rowids)) {
        q.bindInteger(0, rowid);
        if (q.next())
            take();
    }
    q.finish();
}

PreviewResult ExchangePreview::previewFile(const QString &path,
                                           const QHash<QString, QString> &connections,
                                           QString *error, Exchange::Encoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    ExchangePreview preview(connections, ExchangeFile);
    preview.setEncoding(encoding);
    // After a stop, lines are only counted.
    Exchange::forEachRawLine(file, [&preview](const QByteArray &raw) { preview.addRawLine(raw); });
    return preview.takeResult();
}

PreviewResult ExchangePreview::previewLines(const QStringList &lines,
                                            const QHash<QString, QString> &connections,
                                            Source source)
{
    ExchangePreview preview(connections, source);
    for (const QString &line : lines)
        preview.addLine(line); // after a stop, only counted
    return preview.takeResult();
}
