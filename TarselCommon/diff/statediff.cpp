/*
 * Finds the exchange lines that turn one set of databases into another and hands them to a sink
 * one at a time. Comparison::run() checks both states, plans the tables of each shared code, and
 * then walks them in catalogue order. For a planned table compareTable() merges two sorted
 * readers, handleGroups() decides what a group of rows needs, and writeReplace() and writeDelete()
 * compose lines that pass through put(). A refused line, a cancel or a failed read sets m_stop,
 * which unwinds the run. The public functions supply a list or a file as the sink.
 */
#include "statediff.h"

#include "exchangewriter.h"
#include "statediff_read.h"
#include "tableschema.h"
#include "tarselschema.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QVariant>
#include <QVector>

#include <algorithm>

using namespace StateDiffRead;

namespace {

using TarselSchema::ExchangeTable;

// Compares with TableSchema::sameName() rather than plain string equality, and gives -1 when the
// column is absent.
int positionIn(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (TableSchema::sameName(columns.at(i), name))
            return i;
    }
    return -1;
}

// An empty list stands for a table without a key; the text goes into the key warning of
// prepareTable().
QString keyText(const QStringList &key)
{
    return key.isEmpty() ? StateDiff::tr("aucune clé") : key.join(QLatin1String(", "));
}

// How one table is walked and written.
struct Plan
{
    // Borrowed from the schema catalogue, not owned: plans are kept until the run ends, so the
    // entry must live as long.
    const ExchangeTable *table = nullptr;
    Exchange::Writer replaces; // each value followed by ";", as the exports write
    Exchange::Writer deletes;  // as the export list writes them: no ";" after the key
    QString name;          // "GEN.APT"
    // This and the lists below hold positions in table->columns. Rows are read with the same
    // column list, so the positions also index the cells of a row.
    QVector<int> key;      // the key records are matched by (may be empty)
    int deleteColumn = -1; // -1: the table has no delete line
    bool grouped = false;  // the delete line removes a group of rows
    QVector<int> order;    // the reading order
    QVector<int> group;    // the leading columns of `order` that make a group
    QVector<int> match;    // the columns that tell two rows of a group apart

    // Settles three cases. For columns A, B, C with key A, B and delete column A, the plan is
    // grouped: order is A, B, group is A and match is A, B. With key A alone and delete column A,
    // all three lists are A. Without a delete column, all three are the key, or every column when
    // there is no key.
    Plan(const ExchangeTable &t, const QStringList &keyColumns)
        : table(&t), replaces(t, Exchange::Ending::Separator), deletes(t, Exchange::Ending::Bare)
    {
        name = t.dbCode + QLatin1Char('.') + t.table;
        for (const QString &k : keyColumns)
            key << positionIn(t.columns, k);
        // The column a delete line names; when it is not the table's whole
        // key, the delete removes a group of rows.
        deleteColumn = t.deleteKey.isEmpty() ? -1 : positionIn(t.columns, t.deleteKey);
        QVector<int> all;
        for (int i = 0; i < t.columns.size(); ++i)
            all << i;
        // Without a key, two rows are the same record only when all columns agree, so a changed
        // row shows up as one deletion and one addition.
        match = key.isEmpty() ? all : key;
        if (deleteColumn < 0) {
            order = match;
            group = match;
        } else if (key.size() == 1 && key.first() == deleteColumn) {
            order = key;
            group = key;
        } else {
            grouped = true;
            // The delete column goes first so that rows sharing its value arrive together. The
            // group columns must stay the leading part of order, or one delete group would be met
            // in several pieces. The rest of match sorts the rows inside the group for the merge
            // in handleGroups().
            order << deleteColumn;
            for (int c : qAsConst(match)) {
                if (c != deleteColumn)
                    order << c;
            }
            group << deleteColumn;
        }
    }
};

// One run of the comparison. It keeps references to the caller's states, sink and observer, so
// they must outlive it. One object serves one call of run(), because the result, the row counts
// and m_stop are not reset.
class Comparison
{
public:
    Comparison(const StateDiff::State &from, const StateDiff::State &to,
               const StateDiff::LineSink &sink, const StateDiff::Observer &observer)
        : m_from(from), m_to(to), m_old(from, "old"), m_new(to, "new"), m_sink(sink),
          m_observer(observer)
    {
    }

    StateDiff::Result run();

private:
    // Problems are counted over a whole table and reported together by warnProblems(). Each
    // example text comes from the first record counted for its problem, so 5000 bad values still
    // give one warning.
    struct TableProblems
    {
        int noDelete = 0;
        int badDelete = 0;
        QString badDeleteExample;
        int badValue = 0;
        QString badValueExample;
        int nullValue = 0;
        QString nullValueExample;
        int blobAsText = 0;
        QString blobAsTextExample;
    };
    // The tables of one database code, in the order they are written.
    struct Step
    {
        QString code;
        QList<Plan> plans;
        QStringList others; // tables the lines do not carry
    };

    bool put(const QString &line);
    bool cancelled();
    bool readFailed(const QString &code, bool oldSide, const QString &reason);
    bool planCode(const QString &code, Step *step);
    bool readSchemas(const QString &code, const QString &table, TableSchema *oldSchema,
                     TableSchema *newSchema);
    bool prepareTable(const QString &code, const ExchangeTable &t, QList<Plan> *plans);
    bool hasColumns(const Plan &plan, const TableSchema &schema, bool oldSide);
    void compareTable(QSqlDatabase oldDb, QSqlDatabase newDb, const Plan &plan);
    void compareOther(QSqlDatabase oldDb, QSqlDatabase newDb, const QString &code,
                      const QString &table);
    bool writeReplace(const Plan &plan, const Row &row, TableProblems &p);
    bool writeDelete(const Plan &plan, const Row &row, TableProblems &p);
    void handleGroups(const Plan &plan, const QVector<Row> *oldRows, const QVector<Row> *newRows,
                      StateDiff::Counts &counts, TableProblems &p);
    void warnProblems(const Plan &plan, const TableProblems &p);
    void warnBadDelete(const Plan &plan, const TableProblems &p);
    void addWarning(const QString &text) { m_result.warnings << text; }

    const StateDiff::State &m_from;
    const StateDiff::State &m_to;
    StateConnections m_old;
    StateConnections m_new;
    const StateDiff::LineSink &m_sink;
    const StateDiff::Observer &m_observer;
    StateDiff::Result m_result;
    // Points at a local variable of compareTable() and is null outside its merge loop, hence the
    // test in put().
    StateDiff::Counts *m_counts = nullptr; // the table being written
    qint64 m_rowsRead = 0;
    qint64 m_rowsTotal = 0;
    // Never cleared once set: after it, put() hands nothing more to the sink.
    bool m_stop = false;
};

// The one way to the sink. After the first refusal it returns false without calling the sink
// again, so a caller still inside a loop sends no stray lines. A line is counted only once the
// sink has accepted it, which keeps lineCount equal to the sum over the tables.
bool Comparison::put(const QString &line)
{
    if (m_stop)
        return false;
    if (!m_sink(line)) {
        m_stop = true;
        m_result.outputFailed = true;
        if (m_result.error.isEmpty())
            m_result.error = StateDiff::tr("Les lignes n'ont pas pu être écrites.");
        return false;
    }
    ++m_result.lineCount;
    if (m_counts)
        ++m_counts->lines;
    return true;
}

// Reports progress as well as polling for a cancel, so a call may run both observer callbacks;
// either may be unset. Once the run has stopped, neither is called.
bool Comparison::cancelled()
{
    if (m_stop)
        return true;
    // The total comes from row counts taken while planning. qMax keeps it from falling below the
    // rows already read: with 100 planned and 103 read, the observer gets 103 of 103.
    if (m_observer.progress)
        m_observer.progress(m_rowsRead, qMax(m_rowsTotal, m_rowsRead));
    if (m_observer.cancelRequested && m_observer.cancelRequested()) {
        m_result.cancelled = true;
        m_stop = true;
    }
    return m_stop;
}

// A state's file could not be read: the comparison ends, naming the file.
bool Comparison::readFailed(const QString &code, bool oldSide, const QString &reason)
{
    // The first error is kept and later ones are dropped. The result is false in every case, so
    // that a caller can stop and pass the failure on in one return statement.
    if (m_result.error.isEmpty())
        m_result.error = unreadable((oldSide ? m_old : m_new).file(code), reason);
    m_stop = true;
    return false;
}

// Returns true only when the sink took the line. False means either that a value could not be
// expressed, which is counted in badValue, or that the output has stopped.
bool Comparison::writeReplace(const Plan &plan, const Row &row, TableProblems &p)
{
    const ExchangeTable &t = *plan.table;
    QStringList values;
    values.reserve(row.size());
    bool hasNull = false;
    bool blobAsText = false;
    for (int i = 0; i < row.size(); ++i) {
        const QVariant value = variantOf(row, i);
        // One count per record however many of its columns are NULL, and the example names the
        // first of them. The example may be overwritten until a record has been counted, because a
        // record whose line fails below does not count.
        if (value.isNull() && !hasNull) {
            hasNull = true;
            if (p.nullValue == 0)
                p.nullValueExample = t.columns.at(i);
        }
        // SQLite can hold a blob in a column that is not declared as one, so the stored type of
        // the cell is checked against what the catalogue says of the column.
        if (!t.isBlob.at(i) && row.cells[size_t(i)].type == Cell::Blob && !blobAsText) {
            blobAsText = true;
            if (p.blobAsText == 0)
                p.blobAsTextExample = t.columns.at(i);
        }
        values << plan.replaces.valueText(i, value);
    }
    int column = -1;
    QString problem;
    const QString line = plan.replaces.replaceLine(values, &problem, &column);
    if (line.isEmpty()) {
        // When column is still -1 there is no column to name, and the problem text stands alone as
        // the example.
        if (p.badValue++ == 0)
            p.badValueExample =
                column >= 0 ? QStringLiteral("%1 : %2").arg(t.columns.at(column), problem) : problem;
        return false;
    }
    // Counted after the line has been composed, so a record already reported under badValue is not
    // reported again for its NULL or blob values.
    p.nullValue += hasNull ? 1 : 0;
    p.blobAsText += blobAsText ? 1 : 0;
    return put(line);
}

// Needs plan.deleteColumn to be 0 or more. One row is enough to write the line for its group,
// since the rows of such a group share the value of the delete column and no other cell is used.
bool Comparison::writeDelete(const Plan &plan, const Row &row, TableProblems &p)
{
    const QString value =
        plan.deletes.valueText(plan.deleteColumn, variantOf(row, plan.deleteColumn));
    QString problem;
    const QString line = plan.deletes.deleteLine(value, &problem);
    if (line.isEmpty()) {
        if (p.badDelete++ == 0)
            p.badDeleteExample = problem;
        return false;
    }
    return put(line);
}

// One group of rows (one key, or the rows one delete line removes), from
// either state or both.
void Comparison::handleGroups(const Plan &plan, const QVector<Row> *oldRows,
                              const QVector<Row> *newRows, StateDiff::Counts &counts,
                              TableProblems &p)
{
    // A null pointer means that this state has no row for the group; compareTable() never passes
    // null for both sides.
    if (!newRows) { // gone
        // One delete line covers the whole group, but each row in it is counted: a group of 12
        // rows gives one line and 12 deletions. Without a delete column the rows are counted for a
        // warning and nothing is written.
        if (plan.deleteColumn < 0)
            p.noDelete += oldRows->size();
        else if (writeDelete(plan, oldRows->first(), p))
            counts.deleted += oldRows->size();
        return;
    }
    if (!oldRows) { // new
        for (const Row &r : *newRows)
            counts.added += writeReplace(plan, r, p) ? 1 : 0;
        return;
    }

    // In both: match the rows of the group.
    StateDiff::Counts c;
    // Points into *newRows, which must not change until the lines are written.
    QVector<QPair<const Row *, bool>> written; // rows a replace line must write; added
    int i = 0;
    int j = 0;
    // Merges the two sides by plan.match, in which both are already sorted within the group. With
    // old rows 1, 2, 3 and new rows 1, 2, 4, where row 2 has other values, it finds 1 unchanged, 2
    // changed, 3 deleted and 4 added. Rows with equal match columns are paired one to one: three
    // identical old rows against one new row give one unchanged and two deleted.
    while (i < oldRows->size() || j < newRows->size()) {
        const int cmp = i == oldRows->size()   ? 1
                        : j == newRows->size() ? -1
                                               : compareColumns(oldRows->at(i), newRows->at(j),
                                                                plan.match);
        if (cmp < 0) {
            ++c.deleted;
            ++i;
        } else if (cmp > 0) {
            ++c.added;
            written << qMakePair(&newRows->at(j++), true);
        } else {
            // In a table with a key the two rows agree on it here, so a difference lies in the
            // remaining columns.
            if (sameRow(oldRows->at(i), newRows->at(j))) {
                ++c.unchanged;
            } else {
                ++c.changed;
                written << qMakePair(&newRows->at(j), false);
            }
            ++i;
            ++j;
        }
    }
    // Unchanged rows are tallied at once; the other tallies wait for the outcome of the writes
    // below.
    counts.unchanged += c.unchanged;
    if (!c.added && !c.changed && !c.deleted)
        return;

    // The delete line also removes the unchanged rows, so all the new rows must be written, and
    // after it. The example above gives one delete line and three replace lines for one added, one
    // changed and one deleted record, so the line count can exceed the record counts. When the
    // delete line is not written, control falls through to the loop below.
    if (plan.grouped && writeDelete(plan, oldRows->first(), p)) {
        // The group's delete line, then every record of the group again.
        counts.added += c.added;
        counts.changed += c.changed;
        counts.deleted += c.deleted;
        for (const Row &r : *newRows)
            writeReplace(plan, r, p);
        return;
    }
    // One key (or, without a key, identical rows), or a group its delete
    // line cannot name (said once for the group): replace what changed or
    // came; what left can only go with a delete line.
    for (const auto &w : qAsConst(written)) {
        // On this path a record enters the counts only if its own line went out.
        if (writeReplace(plan, *w.first, p))
            ++(w.second ? counts.added : counts.changed);
    }
    if (c.deleted && !plan.grouped) {
        if (plan.deleteColumn < 0)
            p.noDelete += c.deleted;
        else if (writeDelete(plan, oldRows->first(), p))
            counts.deleted += c.deleted;
    }
}

// A group delete that cannot be written, said as what the user loses: for
// the airport's frequencies, runways and ILS, in the records' own words.
void Comparison::warnBadDelete(const Plan &plan, const TableProblems &p)
{
    // The index is valid because only writeDelete() raises badDelete, and it runs only for plans
    // with a delete column.
    const QString column = plan.table->columns.at(plan.deleteColumn);
    const QString why =
        StateDiff::tr("une ligne de suppression ne peut pas nommer leur %1 (par exemple : %2)")
            .arg(column, p.badDeleteExample);
    QString text;
    // badDelete counts failed delete lines, so for a grouped plan %n is a number of groups, not of
    // rows. tr() fills in %n, and arg() fills the numbered markers afterwards.
    if (plan.grouped && plan.name == QLatin1String("GEN.COM"))
        text = StateDiff::tr("les fréquences de %n aéroport(s) ont changé mais ne peuvent pas "
                             "être exportées : %1.", nullptr, p.badDelete).arg(why);
    else if (plan.grouped && plan.name == QLatin1String("GEN.RWY"))
        text = StateDiff::tr("les pistes de %n aéroport(s) ont changé mais ne peuvent pas être "
                             "exportées : %1.", nullptr, p.badDelete).arg(why);
    else if (plan.grouped && plan.name == QLatin1String("GEN.ILS"))
        text = StateDiff::tr("les ILS de %n aéroport(s) ont changé mais ne peuvent pas être "
                             "exportés : %1.", nullptr, p.badDelete).arg(why);
    else if (plan.grouped)
        text = StateDiff::tr("%n groupe(s) d'enregistrements de même %1 ont changé mais ne "
                             "peuvent pas être exportés en entier : %2.", nullptr, p.badDelete)
                   .arg(column, why);
    else
        text = StateDiff::tr("%n suppression(s) ne peuvent pas être exportées : %1.", nullptr,
                             p.badDelete).arg(why);
    addWarning(plan.name + QStringLiteral(" : ") + text);
}

// Gives at most one warning per kind of problem. noDelete and badDelete exclude each other: the
// first arises in tables without a delete column, the second in tables with one.
void Comparison::warnProblems(const Plan &plan, const TableProblems &p)
{
    if (p.noDelete)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) de l'ancien état à supprimer ou modifier, "
                          "mais la table n'a pas de ligne de suppression : non écrit(s).",
                          nullptr, p.noDelete)
                .arg(plan.name));
    if (p.badDelete)
        warnBadDelete(plan, p);
    if (p.badValue)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) non écrit(s) : une valeur ne peut pas être "
                          "écrite dans une ligne d'échange (par exemple %2).",
                          nullptr, p.badValue)
                .arg(plan.name, p.badValueExample));
    if (p.nullValue)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) écrit(s) avec une valeur vide à la place "
                          "de NULL (par exemple dans %2) : les lignes d'échange ne portent pas "
                          "NULL.",
                          nullptr, p.nullValue)
                .arg(plan.name, p.nullValueExample));
    if (p.blobAsText)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) écrit(s) avec une valeur binaire en texte "
                          "hexadécimal (par exemple dans %2, une colonne qui n'est pas binaire) : "
                          "appliquée, elle devient du texte.",
                          nullptr, p.blobAsText)
                .arg(plan.name, p.blobAsTextExample));
}

// False means that the run has been stopped with an error. A table that does not exist is left to
// the callers, which look at exists() or at the column lists.
bool Comparison::readSchemas(const QString &code, const QString &table, TableSchema *oldSchema,
                             TableSchema *newSchema)
{
    QString error;
    const QSqlDatabase oldDb = m_old.database(code, &error);
    const QSqlDatabase newDb = m_new.database(code, &error);
    if (!error.isEmpty()) {
        m_result.error = error;
        m_stop = true;
        return false;
    }
    *oldSchema = TableSchema::read(oldDb, table);
    *newSchema = TableSchema::read(newDb, table);
    if (!oldSchema->error.isEmpty())
        return readFailed(code, true, oldSchema->error);
    if (!newSchema->error.isEmpty())
        return readFailed(code, false, newSchema->error);
    return true;
}

// The state's table has every column the lines carry.
bool Comparison::hasColumns(const Plan &plan, const TableSchema &schema, bool oldSide)
{
    // A missing column does not end the run: the table is left out, with one warning that lists
    // all the columns it lacks.
    QStringList missing;
    for (const QString &c : plan.table->columns) {
        if (schema.columnIndex(c) < 0)
            missing << c;
    }
    if (missing.isEmpty())
        return true;
    addWarning(StateDiff::tr("%1 : colonne(s) %2 absente(s) de %3 ; table non comparée, ses "
                             "modifications ne sont pas exportées.")
                   .arg(plan.name, missing.join(QLatin1String(", ")),
                        oldSide ? StateDiff::tr("l'ancien état") : StateDiff::tr("le nouvel état")));
    return false;
}

// Both tables exist with the columns the lines need: the table's plan, with
// the key the new state declares.
bool Comparison::prepareTable(const QString &code, const ExchangeTable &t, QList<Plan> *plans)
{
    TableSchema oldSchema;
    TableSchema newSchema;
    // False ends the run. True also covers a table that is skipped below, so it does not prove
    // that a plan was added.
    if (!readSchemas(code, t.table, &oldSchema, &newSchema))
        return false;
    const QString name = code + QLatin1Char('.') + t.table;
    // A table missing from both states is passed over in silence; one missing from a single state
    // gets a warning.
    if (!oldSchema.exists() || !newSchema.exists()) {
        if (oldSchema.exists() || newSchema.exists())
            addWarning((oldSchema.exists()
                            ? StateDiff::tr("%1 : la table manque dans le nouvel état ; non "
                                            "comparée.")
                            : StateDiff::tr("%1 : la table manque dans l'ancien état ; non "
                                            "comparée, ses enregistrements ne sont pas exportés."))
                           .arg(name));
        return true;
    }
    // The old key serves only for the warning below; the plan is built on the new one.
    const QStringList oldKey = oldSchema.keyWithin(t.columns);
    const QStringList newKey = newSchema.keyWithin(t.columns);
    const Plan plan(t, newKey);
    if (!hasColumns(plan, oldSchema, true) || !hasColumns(plan, newSchema, false))
        return true;
    if (!TableSchema::sameColumns(oldKey, newKey))
        addWarning(StateDiff::tr("%1 : l'ancien état identifie les enregistrements par %2, le "
                                 "nouvel état par %3 ; comparés par la clé du nouvel état.")
                       .arg(name, keyText(oldKey), keyText(newKey)));
    // Extra columns do not keep the table from being compared. The readers fetch only t.columns,
    // so a record that differs in an extra column alone counts as unchanged.
    QStringList extra;
    for (const QString &c : newSchema.columnNames()) {
        if (positionIn(t.columns, c) < 0)
            extra << c;
    }
    if (!extra.isEmpty())
        addWarning(
            StateDiff::tr("%1 : colonne(s) %2 non portée(s) par les lignes d'échange : leurs "
                          "différences ne sont pas écrites.")
                .arg(name, extra.join(QLatin1String(", "))));
    *plans << plan;
    return true;
}

void Comparison::compareTable(QSqlDatabase oldDb, QSqlDatabase newDb, const Plan &plan)
{
    const ExchangeTable &t = *plan.table;
    QVector<int> blobs;
    for (int i = 0; i < t.isBlob.size(); ++i) {
        if (t.isBlob.at(i))
            blobs << i;
    }
    // Both readers sort by plan.order, and the merge depends on it: only with the same order on
    // both sides does comparing the current rows tell which side lacks a group. They share
    // m_rowsRead, so progress covers both states.
    SortedReader oldRows(oldDb, t.columns, t.table, plan.order, &m_rowsRead, blobs);
    SortedReader newRows(newDb, t.columns, t.table, plan.order, &m_rowsRead, blobs);
    StateDiff::Counts counts;
    // From here put() adds each accepted line to counts. The pointer is cleared after the loop,
    // before this local variable goes away.
    m_counts = &counts;
    TableProblems problems;
    QVector<Row> oldGroup;
    QVector<Row> newGroup;
    int sinceCheck = 0;
    // handleGroups() returns nothing, so a refused line is noticed here, through m_stop.
    while (!m_stop && (!oldRows.atEnd() || !newRows.atEnd())) {
        // The observer is polled once per 512 groups, not per row, and first on the 512th pass.
        if (++sinceCheck == 512) {
            sinceCheck = 0;
            if (cancelled())
                break;
        }
        // The side with the smaller key holds a group the other lacks. With old keys A, C and new
        // keys B, C, A is gone, B is new and C is in both. A side that has ended is treated as
        // being ahead, so the other one drains.
        const int cmp = oldRows.atEnd()   ? 1
                        : newRows.atEnd() ? -1
                                          : compareColumns(oldRows.current(), newRows.current(),
                                                           plan.group);
        if (cmp < 0) {
            oldRows.takeGroup(plan.group, &oldGroup);
            handleGroups(plan, &oldGroup, nullptr, counts, problems);
        } else if (cmp > 0) {
            newRows.takeGroup(plan.group, &newGroup);
            handleGroups(plan, nullptr, &newGroup, counts, problems);
        } else {
            oldRows.takeGroup(plan.group, &oldGroup);
            newRows.takeGroup(plan.group, &newGroup);
            handleGroups(plan, &oldGroup, &newGroup, counts, problems);
        }
    }
    m_counts = nullptr;
    // A failed read is not the end of the table: what was written from it
    // is worthless.
    if (oldRows.failed() || newRows.failed()) {
        readFailed(t.dbCode, oldRows.failed(), oldRows.failed() ? oldRows.error() : newRows.error());
        return;
    }
    // A table whose differences could not be written at all has zero counts and stays out of the
    // list; its warnings still tell of them.
    if (counts.added || counts.changed || counts.deleted || counts.lines)
        m_result.tables.insert(plan.name, counts);
    warnProblems(plan, problems);
}

// A table exchange lines do not carry: said when its rows differ.
void Comparison::compareOther(QSqlDatabase oldDb, QSqlDatabase newDb, const QString &code,
                              const QString &table)
{
    TableSchema oldSchema;
    TableSchema newSchema;
    if (!readSchemas(code, table, &oldSchema, &newSchema))
        return;
    const QStringList oldColumns = oldSchema.columnNames();
    const QStringList newColumns = newSchema.columnNames();
    qint64 differences = 0;
    // With different column lists, as when one state lacks the table, rows cannot be matched. The
    // size of the whole table is reported instead, the old one's if it exists, else the new one's.
    // An empty table gives 0, which qMax raises to 1 so that the warning still appears.
    if (oldColumns != newColumns) {
        QString error;
        differences = rowCount(oldSchema.exists() ? oldDb : newDb, table, &error);
        if (differences < 0) {
            readFailed(code, oldSchema.exists(), error);
            return;
        }
        differences = qMax<qint64>(differences, 1); // the table itself differs
    } else {
        QVector<int> all;
        for (int i = 0; i < oldColumns.size(); ++i)
            all << i;
        // Rows of these tables are not part of m_rowsTotal, so they are counted in a throwaway
        // variable and leave the progress figures alone.
        qint64 ignored = 0;
        SortedReader a(oldDb, oldColumns, table, all, &ignored);
        SortedReader b(newDb, newColumns, table, all, &ignored);
        QVector<Row> skipped;
        while (!a.atEnd() || !b.atEnd()) {
            const int cmp = a.atEnd()   ? 1
                            : b.atEnd() ? -1
                                        : compareColumns(a.current(), b.current(), all);
            // The side that is behind moves on, and on equality both do. A row whose values
            // changed counts twice, in its old and its new form: old rows X, Y against new rows X,
            // Z give 2.
            if (cmp <= 0)
                a.takeGroup(all, &skipped);
            if (cmp >= 0)
                b.takeGroup(all, &skipped);
            differences += cmp != 0 ? 1 : 0;
        }
        if (a.failed() || b.failed()) {
            readFailed(code, a.failed(), a.failed() ? a.error() : b.error());
            return;
        }
    }
    if (differences)
        addWarning(StateDiff::tr("%1 : la table diffère (%n enregistrement(s)), mais les lignes "
                                 "d'échange ne peuvent pas l'écrire.",
                                 nullptr, int(differences))
                       .arg(code + QLatin1Char('.') + table));
}

// What to compare in the databases of one code, and the rows to read.
bool Comparison::planCode(const QString &code, Step *step)
{
    QString error;
    QSqlDatabase oldDb = m_old.database(code, &error);
    QSqlDatabase newDb = m_new.database(code, &error);
    if (!error.isEmpty()) {
        m_result.error = error;
        return false;
    }
    step->code = code;
    QSet<QString> carried;
    // Names are lowercased because SQLite ignores case in table names. The insert comes before
    // prepareTable(), so a table skipped there with its own warning is not reported again among
    // the others.
    for (const ExchangeTable *t : TarselSchema::exchangeTables(code)) {
        carried.insert(t->table.toLower());
        if (!prepareTable(code, *t, &step->plans))
            return false;
    }
    for (const Plan &plan : qAsConst(step->plans)) {
        // Counted for the progress total; a negative count signals a failed read.
        const qint64 oldRows = rowCount(oldDb, plan.table->table, &error);
        if (oldRows < 0)
            return readFailed(code, true, error);
        const qint64 newRows = rowCount(newDb, plan.table->table, &error);
        if (newRows < 0)
            return readFailed(code, false, error);
        m_rowsTotal += oldRows + newRows;
    }
    // The tables of both states are joined so that compareOther() also sees one that a single
    // state has. Sorting gives their warnings a fixed order.
    QStringList all = tableNames(oldDb, &error);
    if (!error.isEmpty())
        return readFailed(code, true, error);
    all += tableNames(newDb, &error);
    if (!error.isEmpty())
        return readFailed(code, false, error);
    all.removeDuplicates();
    std::sort(all.begin(), all.end());
    for (const QString &table : qAsConst(all)) {
        if (!carried.contains(table.toLower()))
            step->others << table;
    }
    return true;
}

StateDiff::Result Comparison::run()
{
    // A state that could not be found brings its own error text; otherwise verify() gives an empty
    // text or the reason it fails. Both must pass before anything is planned.
    for (const StateDiff::State *state : {&m_from, &m_to}) {
        m_result.error = state->isValid() ? state->verify() : state->error;
        if (!m_result.error.isEmpty())
            return m_result;
    }
    // What to compare: the codes both states hold.
    QList<Step> steps;
    // Every code is planned before the first line goes out, so an unreadable schema ends the run
    // without output and the progress total is complete from the start. A code that neither state
    // holds is passed over in silence.
    for (const QString &code : TarselSchema::databaseCodes()) {
        const bool inOld = m_old.has(code);
        const bool inNew = m_new.has(code);
        if (inOld && inNew) {
            steps << Step();
            // planCode() fills the list element in place; the pointer holds because the list does
            // not grow during the call.
            if (!planCode(code, &steps.last()))
                return m_result;
        } else if (inOld || inNew) {
            addWarning((inOld
                            ? StateDiff::tr("%1 : la base de données manque dans le nouvel état ; "
                                            "non comparée.")
                            : StateDiff::tr("%1 : la base de données manque dans l'ancien état ; "
                                            "non comparée."))
                           .arg(code));
        }
    }

    // Exchange files apply in line order: tables in the catalogue's order
    // (airports before their runways, frequencies and ILS).
    for (const Step &step : qAsConst(steps)) {
        QString error;
        QSqlDatabase oldDb = m_old.database(step.code, &error);
        QSqlDatabase newDb = m_new.database(step.code, &error);
        for (const Plan &plan : step.plans) {
            // compareTable() polls only after 512 groups, so for smaller tables this is the check
            // that notices a cancel.
            if (cancelled())
                return m_result;
            compareTable(oldDb, newDb, plan);
            if (m_stop)
                return m_result;
        }
        for (const QString &table : step.others) {
            compareOther(oldDb, newDb, step.code, table);
            if (m_stop)
                return m_result;
        }
    }
    // A cancel requested during the last table is still honoured here and marks the result as
    // cancelled.
    cancelled(); // the last progress
    return m_result;
}

} // namespace

// The map is sorted by name, so the tables appear in that order and not in the order they were
// written. A result without listed tables gives a single sentence and no total, even if it carries
// warnings.
QString StateDiff::Result::summary() const
{
    QString text;
    Counts total;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const Counts &c = it.value();
        text += tr("%1 : %2 ajouté(s), %3 modifié(s), %4 supprimé(s) ; %n ligne(s)", nullptr,
                   c.lines)
                    .arg(it.key())
                    .arg(c.added)
                    .arg(c.changed)
                    .arg(c.deleted) +
                QLatin1Char('\n');
        total.added += c.added;
        total.changed += c.changed;
        total.deleted += c.deleted;
        total.lines += c.lines;
    }
    if (tables.isEmpty())
        return tr("Aucune modification.") + QLatin1Char('\n');
    text += tr("Total : %1 ajouté(s), %2 modifié(s), %3 supprimé(s) ; %n ligne(s)", nullptr,
               total.lines)
                .arg(total.added)
                .arg(total.changed)
                .arg(total.deleted) +
            QLatin1Char('\n');
    return text;
}

// The temporary object refers to the arguments and ends with this statement, while the result is
// returned by value and outlives it.
StateDiff::Result StateDiff::compare(const State &from, const State &to, const LineSink &sink,
                                     const Observer &observer)
{
    return Comparison(from, to, sink, observer).run();
}

// The sink accepts every line, so outputFailed stays false. After an error or a cancel the list
// may be partial, and only the result tells, so a caller that needs to know must pass one.
QStringList StateDiff::lines(const State &from, const State &to, Result *result)
{
    QStringList list;
    const Result r = compare(from, to, [&list](const QString &line) {
        list << line;
        return true;
    });
    if (result)
        *result = r;
    return list;
}

StateDiff::Result StateDiff::writeFile(const State &from, const State &to, const QString &path,
                                       const Observer &observer)
{
    // QSaveFile writes to a temporary file and puts it in place of path on commit(), so a run that
    // fails leaves an earlier file as it was.
    QSaveFile file(path);
    // The message is built when the lambda is called, so it carries the error text of the failure
    // at hand.
    const auto unwritable = [&path, &file] {
        return tr("Le fichier %1 ne peut pas être écrit : %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly)) {
        Result r;
        r.error = unwritable();
        r.outputFailed = true;
        return r;
    }
    Result r = compare(
        from, to,
        [&file](const QString &line) {
            // Lines arrive without an ending, so the line feed is added here; the file is not
            // opened in text mode, so it stays a single byte. A short write counts as a refusal,
            // which makes put() stop the comparison.
            const QByteArray bytes = line.toUtf8() + '\n';
            return file.write(bytes) == bytes.size();
        },
        observer);
    if (!r.ok()) {
        // The output's own failure is said as such; a state's is left as
        // the comparison said it.
        if (r.outputFailed)
            r.error = unwritable();
        // Must come after the error text has been taken, because cancelWriting() sets a text of
        // its own on the file.
        file.cancelWriting();
        return r;
    }
    // Buffered data may fail to reach the disk only now, for example when it is full, so even a
    // complete comparison is not a success until this returns true.
    if (!file.commit()) {
        r.error = unwritable();
        r.outputFailed = true;
    }
    return r;
}
