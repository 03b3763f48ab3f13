#include "exchangerun.h"

#include "editortables.h"
#include "exchangeapplier.h"
#include "sqlmgr.h"
#include "tarselschema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

namespace {

// A line or field as quoted in a message: long ones are cut, so that a file
// of huge lines still gives a readable box.
QString elided(const QString &text)
{
    return Exchange::quoted(text);
}

// "DB.TABLE" as the line names it.
QString tableKey(const Exchange::Line &line)
{
    if (line.table)
        return line.dbCode + QLatin1Char('.') + line.table->table;
    return Exchange::quoted(line.fields.value(0)) + QLatin1Char('.') +
           Exchange::quoted(line.fields.value(1));
}

// True when `name` is a plain file name that stays inside `dir`: no path
// separator, no "..", no drive, and (for an existing file reached through a
// link) a real location inside the directory too.
bool isFileNameInside(const QString &name, const QDir &dir)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    const QFileInfo info(dir, name);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(dir.absolutePath()))
        return false;
    if (info.exists()) {
        const QString real = QFileInfo(info.canonicalFilePath()).absolutePath();
        if (real != dir.canonicalPath())
            return false;
    }
    return true;
}

// An OSM database name the run may open: a file of the directory, and, when
// a connection of that name exists already, one on that very file.
bool isUsableOsmName(const QString &name, const QDir &dir)
{
    if (!isFileNameInside(name, dir))
        return false;
    if (!QSqlDatabase::contains(name))
        return true;
    // addDB reuses a connection of that name as it is: it must be this file.
    const QString registered = QSqlDatabase::database(name, false).databaseName();
    return QFileInfo(registered).absoluteFilePath() == QFileInfo(dir, name).absoluteFilePath();
}

ExchangeLineProblem makeProblem(ExchangeLineProblem::Kind kind, int lineNumber,
                                const QString &reason, const QString &table)
{
    ExchangeLineProblem p;
    p.kind = kind;
    p.lineNumber = lineNumber;
    p.reason = reason;
    p.table = table;
    p.message = Exchange::lineMessage(lineNumber, reason);
    return p;
}

// Rows of a table listed in a summary's changes at most.
constexpr int maxListedChanges = 100000;

// One run: the applier, the counts and what has been reported.
class Runner
{
public:
    Runner(const QHash<QString, QString> &connections, const ExchangeRunPolicy &policy,
           ExchangeRunObserver &observer, const QStringList &lines, int firstLine)
        : connections(connections), policy(policy), observer(observer), lines(lines),
          firstLine(firstLine), applier(policy.batchSize), tableOfLine(lines.size())
    {
    }

    enum Outcome
    {
        Next,
        End // stopped, cancelled, or the rest of the lines was an OSM list
    };

    void runPass(const QList<int> &indexes, bool firstPass);
    void commitGroup();

    const QHash<QString, QString> &connections;
    const ExchangeRunPolicy &policy;
    ExchangeRunObserver &observer;
    const QStringList &lines;
    const int firstLine;
    ExchangeApplier applier;
    ExchangeRunSummary summary;
    int done = 0;
    int total = 0;

private:
    Outcome runLine(int index, bool firstPass);
    Outcome runOsmList(int nameIndex);
    bool cancelHere(int index);
    void applied(int index, const QString &table);
    void noteChange(const Exchange::Line &line);
    void reject(const ExchangeLineProblem &p);
    void decline(const ExchangeLineProblem &p);
    void failed(const ExchangeLineProblem &p, QSqlQuery *query);
    bool reportOnce(const ExchangeLineProblem &p);
    void stop(const ExchangeLineProblem &p);

    // tableKey(line), kept for the table of the line before: lines come in
    // runs of one table.
    QString keyOf(const Exchange::Line &line);

    QVector<QString> tableOfLine; // table key of each applied line
    const TarselSchema::ExchangeTable *m_keyTable = nullptr;
    QString m_key;
    QSet<int> reported;
    QHash<QString, bool> tableDeleteAnswers; // "GEN;NAV" -> answer
};

QString Runner::keyOf(const Exchange::Line &line)
{
    if (line.table == nullptr)
        return tableKey(line);
    if (line.table != m_keyTable) {
        m_keyTable = line.table;
        m_key = tableKey(line);
    }
    return m_key;
}

void Runner::runPass(const QList<int> &indexes, bool firstPass)
{
    for (int index : indexes) {
        if (cancelHere(index) || runLine(index, firstPass) == End)
            return;
        observer.progress(++done, total);
    }
}

bool Runner::cancelHere(int index)
{
    if (!observer.cancelRequested())
        return false;
    commitGroup();
    summary.cancelled = true;
    summary.lastLineHandled = firstLine + index;
    summary.appliedBeforeStop = summary.total.applied;
    return true;
}

Runner::Outcome Runner::runLine(int index, bool firstPass)
{
    using Exchange::Line;
    const int number = firstLine + index;
    const QString &text = lines.at(index);
    const Line line = Exchange::parseLine(text);
    if (firstPass)
        summary.lastLineHandled = number;

    if (line.kind == Line::OsmStart && policy.osmLists)
        return firstPass ? runOsmList(index + 1) : Next;

    const ExchangeLineProblem problem = ExchangeRun::check(line, number, policy, connections);
    if (!problem.reason.isEmpty()) {
        const bool stops = policy.stopAtUnusableLine &&
                           (problem.kind == ExchangeLineProblem::UnknownDatabase ||
                            problem.kind == ExchangeLineProblem::UnknownTable);
        if (stops) {
            stop(problem);
            return End;
        }
        reject(problem);
        return Next;
    }
    if (line.kind == Line::TableDelete) {
        commitGroup(); // the question waits for the user: what came before is saved
        const QString key = line.dbCode + QLatin1Char(';') + line.table->table;
        bool allowed;
        if (!policy.stopWhenTableDeleteRefused && tableDeleteAnswers.contains(key)) {
            allowed = tableDeleteAnswers.value(key);
        } else {
            allowed = observer.confirmTableDelete(line.dbCode, line.table->table);
            tableDeleteAnswers.insert(key, allowed);
        }
        if (!allowed) {
            const ExchangeLineProblem refused = makeProblem(
                ExchangeLineProblem::TableDeleteRefused, number,
                ExchangeRun::tr("suppression de la table %1 annulée.\n%2")
                    .arg(line.table->table, elided(text)),
                tableKey(line));
            if (policy.stopWhenTableDeleteRefused) {
                stop(refused);
                return End;
            }
            decline(refused);
            return Next;
        }
    }

    switch (applier.apply(line, connections.value(line.dbCode), number)) {
    case ExchangeApplier::Applied:
        // A line the first pass applied has had its change noted.
        if (firstPass || tableOfLine.at(index).isNull())
            noteChange(line);
        if (firstPass)
            applied(index, keyOf(line));
        break;
    case ExchangeApplier::Failed: {
        // Kept before the commit, which may run other statements.
        QSqlQuery query = *applier.failedQuery();
        const QString reason = applier.lastReason();
        commitGroup();
        failed(makeProblem(ExchangeLineProblem::Failed, number, reason, tableKey(line)), &query);
        break;
    }
    case ExchangeApplier::Rejected: {
        reject(makeProblem(ExchangeLineProblem::Refused, number, applier.lastReason(),
                           tableKey(line)));
        break;
    }
    }
    return Next;
}

Runner::Outcome Runner::runOsmList(int nameIndex)
{
    const int number = firstLine + nameIndex;
    const QString name = nameIndex < lines.size() ? lines.at(nameIndex) : QString();
    summary.lastLineHandled = number;
    if (!isUsableOsmName(name, policy.osmDirectory)) {
        stop(makeProblem(ExchangeLineProblem::OsmNameRefused, number,
                         ExchangeRun::tr("le nom de base OSM \"%1\" est refusé, ce doit être le "
                                         "nom d'un fichier du répertoire %2.")
                             .arg(name, policy.osmDirectory.path()),
                         QStringLiteral("OSM.OSM_OBJ")));
        return End;
    }
    commitGroup(); // opening the database may show a box
    summary.osmConnection = name;
    // The "OSM" line and the database's name are the list's own lines.
    applied(nameIndex - 1, QStringLiteral("OSM.OSM_OBJ"));
    applied(nameIndex, QStringLiteral("OSM.OSM_OBJ"));
    const bool known = QSqlDatabase::contains(name);
    SqlMgr().addDB(name, policy.osmDirectory.path());
    if (!known && !QSqlDatabase::database(name, false).isOpen())
        observer.databaseNotOpened(name); // said once, when it is first registered
    observer.progress(++done, total);

    // Every further line is one identifier, whatever it looks like.
    for (int index = nameIndex + 1; index < lines.size(); ++index) {
        if (cancelHere(index))
            return End;
        const int n = firstLine + index;
        summary.lastLineHandled = n;
        if (applier.applyOsmIdent(name, lines.at(index), n) == ExchangeApplier::Applied) {
            applied(index, QStringLiteral("OSM.OSM_OBJ"));
        } else {
            failed(makeProblem(ExchangeLineProblem::Failed, n, applier.lastReason(),
                               QStringLiteral("OSM.OSM_OBJ")),
                   nullptr);
        }
        observer.progress(++done, total);
    }
    return End;
}

void Runner::applied(int index, const QString &table)
{
    tableOfLine[index] = table;
    ++summary.total.applied;
    ++summary.perTable[table].applied;
}

void Runner::noteChange(const Exchange::Line &line)
{
    if (line.table == nullptr)
        return;
    ExchangeRunSummary::TableChanges &changes = summary.changes[keyOf(line)];
    switch (line.kind) {
    case Exchange::Line::Replace: {
        if (changes.whole)
            break; // the table is read whole: no key to list
        const TarselSchema::ExchangeTable &table = *line.table;
        QStringList key;
        for (const QString &column : table.key) {
            const int at = table.columns.indexOf(column);
            key << (at >= 0 ? line.fields.value(3 + at) : QString());
        }
        // Without a key to find the row by, or beyond what is worth listing:
        // the whole table.
        if (key.isEmpty() || changes.replaced.size() >= maxListedChanges) {
            changes.whole = true;
            changes.replaced.clear();
        } else {
            changes.replaced.insert(key);
        }
        break;
    }
    case Exchange::Line::KeyedDelete:
        changes.keyedDeletes = true;
        break;
    case Exchange::Line::TableDelete:
        changes.whole = true;
        changes.replaced.clear();
        break;
    default:
        break;
    }
}

void Runner::commitGroup()
{
    const bool ok = applier.commitAll();
    const QList<ExchangeApplier::Failure> lost = applier.takeFailures();
    QSqlQuery *query = ok ? nullptr : applier.failedQuery();
    for (const ExchangeApplier::Failure &f : lost) {
        const int index = f.lineNumber - firstLine;
        const QString table = index >= 0 && index < tableOfLine.size() ? tableOfLine.at(index)
                                                                       : QString();
        if (!table.isNull()) {
            // Counted as applied when it ran; the commit lost it.
            --summary.total.applied;
            --summary.perTable[table].applied;
        }
        failed(makeProblem(ExchangeLineProblem::Failed, f.lineNumber, f.reason, table), query);
        query = nullptr; // the commit's box once
    }
}

bool Runner::reportOnce(const ExchangeLineProblem &p)
{
    if (reported.contains(p.lineNumber))
        return false;
    reported.insert(p.lineNumber);
    summary.problems.append(p);
    return true;
}

void Runner::reject(const ExchangeLineProblem &p)
{
    if (!reportOnce(p))
        return;
    ++summary.total.rejected;
    ++summary.perTable[p.table].rejected;
    observer.lineRejected(p);
}

void Runner::decline(const ExchangeLineProblem &p)
{
    if (!reportOnce(p))
        return;
    ++summary.declined;
    ++summary.total.notApplied;
    ++summary.perTable[p.table].notApplied;
    observer.lineRejected(p);
}

void Runner::failed(const ExchangeLineProblem &p, QSqlQuery *query)
{
    if (!reportOnce(p))
        return;
    ++summary.total.failed;
    ++summary.perTable[p.table].failed;
    observer.statementFailed(p, query);
}

void Runner::stop(const ExchangeLineProblem &p)
{
    commitGroup(); // everything the user is told about is on disk
    summary.stopped = true;
    summary.stopProblem = p;
    summary.appliedBeforeStop = summary.total.applied;
    if (p.kind == ExchangeLineProblem::TableDeleteRefused)
        decline(p);
    else
        reject(p);
}

// While a run writes, its connections sync the file at each commit
// (synchronous = NORMAL): a power cut or a system crash then cannot corrupt
// the database. The lines are committed in groups, so this costs about 1 %
// of an import; reads keep the faster setting the connection was opened with.
// The page cache grows for the run (ExchangeRun::writeCacheSize): with the
// default 2 MB, a group of lines spread over a large table spills changed
// pages to the file before its commit, each spill syncing the journal first,
// and a page changed again is written again. Both settings are put back
// afterwards.
class DurableWrites
{
public:
    explicit DurableWrites(const QHash<QString, QString> &targets)
    {
        for (const QString &name : targets) {
            if (!QSqlDatabase::contains(name))
                continue;
            QSqlQuery q(QSqlDatabase::database(name, false));
            // Only ever raised: a connection already at NORMAL or FULL keeps it.
            if (q.exec(QStringLiteral("PRAGMA synchronous")) && q.next() && q.value(0).toInt() < 1 &&
                q.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
                m_synced.append(name);
            if (q.exec(QStringLiteral("PRAGMA cache_size")) && q.next()) {
                const int before = q.value(0).toInt();
                if (q.exec(
                        QStringLiteral("PRAGMA cache_size = %1").arg(ExchangeRun::writeCacheSize)))
                    m_cacheSizes.insert(name, before);
            }
        }
    }
    ~DurableWrites()
    {
        for (const QString &name : qAsConst(m_synced)) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        }
        for (auto it = m_cacheSizes.cbegin(); it != m_cacheSizes.cend(); ++it) {
            QSqlDatabase db = QSqlDatabase::database(it.key(), false);
            if (db.isOpen())
                QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(it.value()));
        }
    }
    DurableWrites(const DurableWrites &) = delete;
    DurableWrites &operator=(const DurableWrites &) = delete;

private:
    QStringList m_synced;
    QHash<QString, int> m_cacheSizes; // connection -> its own cache_size
};

} // namespace

ExchangeRunPolicy ExchangeRunPolicy::exchangeFile(const QDir &osmDirectory)
{
    ExchangeRunPolicy policy;
    policy.osmLists = true;
    policy.osmDirectory = osmDirectory;
    return policy;
}

ExchangeRunPolicy ExchangeRunPolicy::exportList()
{
    ExchangeRunPolicy policy;
    policy.stopAtUnusableLine = false;
    // The databases of the editor's own tables.
    for (const TarselSchema::EditorTable &table : TarselSchema::editorTables()) {
        if (!policy.allowedCodes.contains(table.dbCode))
            policy.allowedCodes << table.dbCode;
    }
    policy.stopWhenTableDeleteRefused = false;
    policy.secondPassMarker = TarselSchema::editorTable(TarselSchema::WPT)->code;
    return policy;
}

ExchangeRunObserver::~ExchangeRunObserver() = default;
bool ExchangeRunObserver::aboutToWrite(const QHash<QString, QString> &)
{
    return true;
}
bool ExchangeRunObserver::confirmTableDelete(const QString &, const QString &)
{
    return false;
}
void ExchangeRunObserver::lineRejected(const ExchangeLineProblem &) {}
void ExchangeRunObserver::statementFailed(const ExchangeLineProblem &, QSqlQuery *) {}
void ExchangeRunObserver::databaseNotOpened(const QString &) {}
void ExchangeRunObserver::progress(int, int) {}
bool ExchangeRunObserver::cancelRequested()
{
    return false;
}
void ExchangeRunObserver::finished(const ExchangeRunSummary &) {}

ExchangeRun::ExchangeRun(const QHash<QString, QString> &connections,
                         const ExchangeRunPolicy &policy, ExchangeRunObserver &observer)
    : m_connections(connections), m_policy(policy), m_observer(observer)
{
}

ExchangeLineProblem ExchangeRun::check(const Exchange::Line &line, int lineNumber,
                                       const ExchangeRunPolicy &policy,
                                       const QHash<QString, QString> &connections)
{
    using Exchange::Line;
    // Named only in a problem: most lines have none.
    const auto table = [&line] { return tableKey(line); };
    switch (line.kind) {
    case Line::UnknownDatabase:
    case Line::OsmStart:
        return makeProblem(ExchangeLineProblem::UnknownDatabase, lineNumber,
                           tr("La base de données %1 est inconnue.\n%2")
                               .arg(elided(line.fields.value(0)), elided(line.text)),
                           table());
    case Line::UnknownTable:
        return makeProblem(ExchangeLineProblem::UnknownTable, lineNumber,
                           tr("La table %1 est inconnue dans la base de données %2.\n%3")
                               .arg(elided(line.fields.value(1)), line.dbCode, elided(line.text)),
                           table());
    case Line::Malformed:
        return makeProblem(ExchangeLineProblem::Malformed, lineNumber,
                           tr("%1 champs au lieu d'au moins %2, ligne ignorée : %3")
                               .arg(line.fields.size())
                               .arg(line.fieldsNeeded)
                               .arg(elided(line.text)),
                           table());
    case Line::NoOp:
        return makeProblem(ExchangeLineProblem::UnknownOperation, lineNumber,
                           tr("l'opération « %1 » est inconnue (+ remplace, - efface), ligne "
                              "ignorée : %2")
                               .arg(elided(line.fields.value(2)), elided(line.text)),
                           table());
    default:
        break;
    }
    // Text read from bytes that were not UTF-8 is never written.
    if (line.text.contains(QChar(QChar::ReplacementCharacter)))
        return makeProblem(ExchangeLineProblem::NotUtf8, lineNumber,
                           tr("le texte n'est pas en UTF-8 (caractère « %1 » en colonne %2), "
                              "ligne ignorée : enregistrez le fichier en UTF-8, ou lisez-le en "
                              "Windows-1252.\n%3")
                               .arg(QChar(QChar::ReplacementCharacter))
                               .arg(line.text.indexOf(QChar(QChar::ReplacementCharacter)) + 1)
                               .arg(elided(line.text)),
                           table());
    if (!policy.allowedCodes.isEmpty() && !policy.allowedCodes.contains(line.dbCode))
        return makeProblem(
            ExchangeLineProblem::NotAllowed, lineNumber,
            tr("seules les bases de données %1 sont modifiées ici.\n%2")
                .arg(policy.allowedCodes.join(QLatin1String(", ")), elided(line.text)),
            table());
    const QString connection = connections.value(line.dbCode);
    if (connection.isEmpty() || !QSqlDatabase::database(connection, false).isOpen())
        return makeProblem(
            ExchangeLineProblem::NotOpen, lineNumber,
            tr("la base de données %1 n'est pas ouverte.\n%2").arg(line.dbCode, elided(line.text)),
            table());
    return {};
}

QString ExchangeRun::stopSentence(const ExchangeRunSummary &summary)
{
    if (!summary.stopped && !summary.cancelled)
        return QString();
    const int stopLine = summary.stopped ? summary.stopProblem.lineNumber : summary.lastLineHandled;
    const int lastLine = summary.lineCount; // lines are numbered from 1 in a file
    QString text = tr("L'import s'est arrêté à la ligne %1 ; %n ligne(s) avaient été appliquées "
                      "avant elle.",
                      nullptr, summary.appliedBeforeStop)
                       .arg(stopLine);
    if (stopLine + 1 == lastLine)
        text += QLatin1Char(' ') + tr("La ligne %1 n'a pas été appliquée.").arg(lastLine);
    else if (stopLine < lastLine)
        text += QLatin1Char(' ') + tr("Les lignes %1 à %2 n'ont pas été appliquées.")
                                       .arg(stopLine + 1)
                                       .arg(lastLine);
    return text;
}

QString ExchangeRun::countsText(const ExchangeRunSummary::Counts &counts, const QLocale &locale)
{
    QStringList parts{
        tr("%1 appliquée(s)", nullptr, counts.applied).arg(locale.toString(counts.applied)),
        tr("%1 rejetée(s)", nullptr, counts.rejected).arg(locale.toString(counts.rejected)),
        tr("%1 en échec", nullptr, counts.failed).arg(locale.toString(counts.failed)),
        tr("%1 non appliquée(s)", nullptr, counts.notApplied)
            .arg(locale.toString(counts.notApplied))};
    return parts.join(QStringLiteral(", "));
}

QString ExchangeRun::summaryText(const ExchangeRunSummary &summary, const QLocale &locale)
{
    QStringList text;
    text << tr("%1 ligne(s) : %2", nullptr, summary.lineCount)
                .arg(locale.toString(summary.lineCount), countsText(summary.total, locale));
    for (auto it = summary.perTable.cbegin(); it != summary.perTable.cend(); ++it) {
        if (!it.key().isEmpty() && it.value().sum() > 0)
            text << tr("  %1 : %2").arg(it.key(), countsText(it.value(), locale));
    }
    if (summary.declined > 0)
        text << tr("%1 suppression(s) de table entière refusée(s) à la question, donc non "
                   "appliquée(s).",
                   nullptr, summary.declined)
                    .arg(locale.toString(summary.declined));
    text << tr("Durée : %1 s").arg(locale.toString(summary.elapsedMs / 1000.0, 'f', 1));
    return text.join(QLatin1Char('\n'));
}

ExchangeRunSummary ExchangeRun::run(const QStringList &lines, int firstLine)
{
    QElapsedTimer timer;
    timer.start();
    Runner runner(m_connections, m_policy, m_observer, lines, firstLine);
    runner.summary.lineCount = lines.size();

    // What the run may write, for the observer to save or refuse.
    QHash<QString, QString> targets;
    QList<int> all;
    QList<int> again;
    all.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        all.append(i);
        const QString &text = lines.at(i);
        const QString code = text.left(text.indexOf(QLatin1Char(';')));
        if (m_policy.osmLists && code == QLatin1String("OSM")) {
            targets.insert(code, lines.value(i + 1));
            break; // the rest is an identifier list
        }
        if (m_connections.contains(code) &&
            (m_policy.allowedCodes.isEmpty() || m_policy.allowedCodes.contains(code)))
            targets.insert(code, m_connections.value(code));
    }
    for (int i = all.size(); i < lines.size(); ++i)
        all.append(i);
    if (!m_policy.secondPassMarker.isEmpty()) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(m_policy.secondPassMarker))
                again.append(i);
        }
    }
    runner.total = lines.size() + again.size();

    if (!m_observer.aboutToWrite(targets)) {
        runner.summary.vetoed = true;
    } else {
        const DurableWrites durable(targets);
        QHash<QString, QString> tables = targets;
        tables.remove(QStringLiteral("OSM")); // opened when its list begins
        QStringList names = tables.values();
        names.sort(); // the same connection runs the transaction every time
        runner.applier.addConnections(names);
        runner.runPass(all, true);
        // The lines holding the marker (the waypoint code) run a second time, in list order; their
        // problems are reported once, their counts are those of the first pass.
        if (runner.summary.reachedEnd())
            runner.runPass(again, false);
        runner.commitGroup();
    }
    // The lines the run did not get to (after a stop or a cancel, or all of
    // them when nothing ran).
    ExchangeRunSummary &s = runner.summary;
    s.total.notApplied += qMax(0, s.lineCount - s.total.sum());
    s.elapsedMs = timer.elapsed();
    m_observer.finished(runner.summary);
    return runner.summary;
}
