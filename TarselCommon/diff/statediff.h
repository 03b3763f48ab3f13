#ifndef STATEDIFF_H
#define STATEDIFF_H

// The exchange lines that turn one state of the databases into another.
//
// A state is a set of database files, one per database code: the copies of
// a backup (read in place, never written), the databases of a simulator
// installation, or the database files found in one directory. Files are
// opened read-only (a backup's copies as immutable, so that SQLite creates
// no journal and takes no lock beside them), each through a connection of
// its own that the comparison removes again, so it may run on any thread.
//
// Every table exchange lines can write is compared, table by table, in the
// order an exchange file applies them (airports before their runways,
// frequencies and ILS). Records are the same record when they agree on the
// key the new state's database declares for the table (TableSchema: its
// primary key, else its first UNIQUE constraint the lines carry; every
// column for a table without one), never on a key the editor assumes. Both
// sides are read sorted by it and walked together (a merge join): only the
// rows of one key, or of one group of rows that a delete line removes
// together, are held at a time. For each difference:
//  - a record only in the new state, or changed: a replace line;
//  - a record only in the old state: a delete line on its key;
//  - where the delete line removes a group of rows (the frequencies,
//    runways and ILS of an airport; the legs of a route, the segments of a
//    boundary, the levels of detail of a model, the objects of a scene
//    number, the taxiway rows of an airport), or the table's key is not the
//    delete line's column, a group with any difference is written as the
//    group's delete line followed by the group's replace lines, as the
//    extract of an airport writes it.
// A state that cannot be read whole (a damaged page, a lock, a backup copy
// that is no longer what was saved) is an error: no line is kept.
// Unchanged records write nothing. What exchange lines cannot express (a
// table they do not carry, a deletion in a table without delete line, a
// value a field cannot hold, a key that a delete line cannot name, a blob in
// a column that is not a blob column, which comes back as text)
// is reported as a warning and never dropped silently.
//
// Lines are composed by the format's writer (exchangewriter.h): replace
// lines as the table exports write them (each value followed by ";"),
// delete lines as the export list writes them.

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class StateDiff
{
    Q_DECLARE_TR_FUNCTIONS(StateDiff)
public:
    // One state of the databases.
    struct State
    {
        enum Kind
        {
            Backup,       // the copies of a backup
            Installation, // a simulator installation (its WendTarsel.ini)
            Directory     // the database files of one directory
        };
        Kind kind = Directory;
        QString name;                // what the user named: a backup ID or a directory
        QString workDirectory;       // a backup's: the work directory of its store
        QMap<QString, QString> files; // database code -> absolute file path
        QString error;               // why the state could not be found
        bool isValid() const { return error.isEmpty(); }
        // Every file the state is made of: its databases with the journal
        // and log files SQLite keeps beside them. No output may be one.
        QStringList paths() const;
        // A backup's copies are those its manifest records: empty, or why not.
        QString verify() const;
    };

    // A backup ID of the store in workDirectory (as the list of backups shows
    // it), a simulator installation directory, or a directory of database
    // files. A backup's copies are verified against their manifest when the
    // comparison starts (as a restore verifies them), not here: a command
    // checks its output file before it reads anything.
    static State resolve(const QString &what, const QString &workDirectory);
    static State fromBackup(const QString &workDirectory, const QString &id);
    static State fromInstallation(const QString &simDirectory);
    static State fromDirectory(const QString &directory);

    // The records of one table: those of the new state only (added), in
    // both but different (changed), of the old state only (deleted), and the
    // lines written for them. A record a line cannot carry is counted in
    // none of the first three.
    struct Counts
    {
        int added = 0;
        int changed = 0;
        int deleted = 0;
        int unchanged = 0;
        int lines = 0;
    };

    struct Result
    {
        QMap<QString, Counts> tables; // "GEN.APT" -> counts, for tables with a difference
        QStringList warnings;         // what the lines do not express
        int lineCount = 0;            // lines written: the sum of the tables' lines
        bool cancelled = false;
        // A state could not be read (nothing should be kept of the lines),
        // or the output refused a line (outputFailed).
        QString error;
        bool outputFailed = false;

        bool ok() const { return error.isEmpty() && !cancelled; }
        // The counts, a line per table with a difference and a total line,
        // in the comparison's words.
        QString summary() const;
    };

    struct Observer
    {
        // Rows read so far of all the rows of both states.
        std::function<void(qint64 done, qint64 total)> progress;
        // Polled between groups of rows: true ends the comparison there.
        std::function<bool()> cancelRequested;
    };

    // Receives each line in file order; false stops the comparison (the
    // output failed) with Result::error set to `refusal`.
    using LineSink = std::function<bool(const QString &line)>;

    // Compares the two states and hands the lines that turn `from` into `to`
    // to `sink`.
    static Result compare(const State &from, const State &to, const LineSink &sink,
                          const Observer &observer = Observer());

    // Convenience: the lines in a list.
    static QStringList lines(const State &from, const State &to, Result *result = nullptr);
    // Convenience: the lines into a file (UTF-8, one line feed after each),
    // replaced only once complete.
    static Result writeFile(const State &from, const State &to, const QString &path,
                            const Observer &observer = Observer());
};

#endif // STATEDIFF_H
