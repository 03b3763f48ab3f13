#ifndef SQLMGR_H
#define SQLMGR_H

// The connection manager: registers each simulator database file as a named
// SQLite connection in Qt's registry, checks its schema version, and shows
// (through the user prompts it is given, userprompts.h; silent ones when
// none) the box every caller uses to report a failed statement. The static
// members show nothing: a failure comes back as a value (databaseerror.h).
//
// There is no registry of our own: a connection is reached anywhere with
// QSqlDatabase::database(name), the name being the database file's own name.

#include "databaseerror.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSqlQuery;
class UserPrompts;
namespace TarselSchema {
struct KeyedTable;
}

class SqlMgr : public QObject
{
    Q_OBJECT
public:
    // Speaks through the silent prompts (the log).
    SqlMgr();
    // Speaks through `prompts`, which must outlive it.
    explicit SqlMgr(UserPrompts &prompts);

    // What opening a database file found.
    struct DatabaseCheck
    {
        enum State
        {
            Ok,           // open, and the user version is the expected one
            OpenFailed,   // SQLite could not open the file
            Locked,       // another program holds a lock on it (after the busy timeout)
            Unreadable,   // the user version could not be read
            WrongVersion  // the user version differs: see found
        };
        State state = Ok;
        int found = 0;  // the user version read
        QString error;  // the driver's message, when there is one
        bool registered = false; // the connection was registered by this check
    };

    // How long a statement waits for a lock held by another program.
    static constexpr int busyTimeoutMs = 3000;

    // Registers and opens the connection `name` for the file `path`/`name`,
    // unless a connection of that name already exists. A file that cannot be
    // opened gets the "Ouverture de la base de données impossible." box.
    void addDB(const QString &name, const QString &path);

    // Registers and opens `dir`/`name` and reads its user version, showing
    // nothing, waiting at most waitMs for a lock held by another program. A
    // connection whose version differs or that is locked is removed again;
    // one that failed to open stays registered (closed). An open connection
    // keeps the usual busy timeout, whatever waitMs was.
    DatabaseCheck openDatabase(const QDir &dir, const QString &name, int version,
                               int waitMs = busyTimeoutMs);

    // Registers `dir`/`name` and compares its SQLite user version with
    // `version`: true when equal, false when it cannot be read or differs.
    // A different version leaves lastCheck() at WrongVersion: the caller
    // shows the version box and ends the program (versionErrorRecord).
    bool checkDBVersion(QDir dir, const QString &name, int version);
    // What the last checkDBVersion found.
    const DatabaseCheck &lastCheck() const { return m_lastCheck; }

    // The version box and the fatal record for a database file whose user
    // version differs (the code is read from the file name).
    static QString versionErrorTitle();
    static QString versionErrorText(const QString &name, int expected, int found);
    static QString versionErrorRecord(const QString &name);
    // Shows the version box through `prompts` and returns the fatal record
    // the caller ends the program with.
    static QString reportVersionError(UserPrompts &prompts, const QString &name, int expected,
                                      int found);

    // A second connection `name` on the file `filePath`, opened like the
    // first (busy timeout, pragmas) by the thread that will use it: a Qt SQL
    // connection belongs to the thread that made it. Shows nothing; false
    // when the file cannot be opened (the connection is then removed).
    static bool openFileConnection(const QString &name, const QString &filePath);

    // Closes every open connection of this process (their queries become
    // invalid) and returns their names, so that the files can be replaced.
    static QStringList closeAllConnections();
    // Opens the named connections again, with their pragmas.
    static void reopenConnections(const QStringList &names);
    // Closes and unregisters every connection of this thread, so that the
    // same names can be opened on other files (another simulator).
    static void removeAllConnections();

    // The "Ouverture de la base de données impossible." box for `name`.
    static void reportOpenFailure(UserPrompts &prompts, const QString &name);

    // Shows the last statement of `query` and its error in the "SQL Error" box.
    void showSqlError(QSqlQuery &query) const;
    void showSqlError(const DatabaseError &error) const;
    static void showSqlError(UserPrompts &prompts, const DatabaseError &error);
    // The text of that box: the statement as it reads on its database's own
    // connection (an attached file's schema left out), and the error.
    static QString sqlErrorText(const QSqlQuery &query);

    // Keyed table searches and deletes (sqlmgr_queries.cpp)
    // -- declarations below this line belong to the table queries --

    // Tries the table's search columns in turn with the same text (exact:
    // equal; otherwise LIKE text% or %text% per column) and returns true,
    // with the query on the first row found, at the first column that
    // matches; otherwise the query is left on the last statement tried.
    // Each statement that fails is added to `errors` (when given).
    static bool search(const TarselSchema::KeyedTable &table, const QString &text, bool exact,
                       QSqlQuery &query, QList<DatabaseError> *errors = nullptr);
    // Deletes the rows whose delete key equals key; true when the statement
    // ran, otherwise its failure is added to `errors` (when given).
    static bool deleteRows(const TarselSchema::KeyedTable &table, const QString &key,
                           QSqlQuery &query, QList<DatabaseError> *errors = nullptr);

    // The members below choose the table for the two above, and show each
    // failed statement in the "SQL Error" box.

    bool searchAPT(QString text, bool exact, QSqlQuery &query);
    bool searchNAV(QString text, bool exact, QSqlQuery &query);
    bool searchWPT(QString text, bool exact, QSqlQuery &query);
    bool searchILS(QString text, bool exact, QSqlQuery &query);
    bool searchCOM(QString text, bool exact, QSqlQuery &query);
    bool searchRWY(QString text, bool exact, QSqlQuery &query);
    bool searchArcs(QString text, bool exact, QSqlQuery &query);
    bool searchNode(QString text, bool exact, QSqlQuery &query);
    bool searchPAVE(QString text, bool exact, QSqlQuery &query);
    bool searchLIGHT(QString text, bool exact, QSqlQuery &query);
    bool searchMOD(QString text, bool exact, QSqlQuery &query);
    bool searchTEXTURE(QString text, bool exact, QSqlQuery &query);
    bool searchOBJ(QString text, bool exact, QSqlQuery &query);
    bool searchOBJScn(QString text, bool exact, QSqlQuery &query);
    bool searchFNM(QString text, bool exact, QSqlQuery &query);
    bool searchATSROUTE(QString text, bool exact, QSqlQuery &query);
    bool searchSIDSTAR(QString text, bool exact, QSqlQuery &query);
    bool searchBDRY(QString text, bool exact, QSqlQuery &query);

    bool deleteAPT(QString key, QSqlQuery &query);
    bool deleteNAV(QString key, QSqlQuery &query);
    bool deleteWPT(QString key, QSqlQuery &query);
    bool deleteILS(QString key, QSqlQuery &query);
    bool deleteCOM(QString key, QSqlQuery &query);
    bool deleteRWY(QString key, QSqlQuery &query);
    bool deletePAVE(QString key, QSqlQuery &query);
    bool deleteLIGHT(QString key, QSqlQuery &query);
    bool deleteMOD(QString key, QSqlQuery &query);
    bool deleteTEXTURE(QString key, QSqlQuery &query);
    bool deleteOBJ(QString key, QSqlQuery &query);
    bool deleteOBJScn(QString key, QSqlQuery &query);
    bool deleteFNM(QString key, QSqlQuery &query);
    bool deleteATSROUTE(QString key, QSqlQuery &query);
    bool deleteSIDSTAR(QString key, QSqlQuery &query);
    bool deleteSIDSTARApt(QString key, QSqlQuery &query);
    bool deleteBDRY(QString key, QSqlQuery &query);

    // Every column of every row of the table (quoted as an identifier).
    bool selectAll(QString table, QSqlQuery &query);

    // -- end of the table queries --

private:
    bool searchAndReport(const TarselSchema::KeyedTable &table, const QString &text, bool exact,
                         QSqlQuery &query);
    bool deleteAndReport(const TarselSchema::KeyedTable &table, const QString &key,
                         QSqlQuery &query);

    UserPrompts *m_prompts;
    DatabaseCheck m_lastCheck;
};

#endif // SQLMGR_H
