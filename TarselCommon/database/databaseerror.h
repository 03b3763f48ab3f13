#ifndef DATABASEERROR_H
#define DATABASEERROR_H

// A statement SQLite refused, as a value: what the core hands back instead
// of showing a box. The window and the command line decide how to show it
// (SqlMgr::showSqlError shows it in the "SQL Error" box).

#include <QString>

class QSqlQuery;

struct DatabaseError
{
    QString statement; // the statement as it was prepared
    QString error;     // SQLite's words (QSqlError::text)

    bool isNull() const { return statement.isEmpty() && error.isEmpty(); }

    // The last statement of `query` and its error.
    static DatabaseError of(const QSqlQuery &query);

    // "One of the queries failed to execute.Error detail: STATEMENT ERROR"
    QString boxText() const;
};

#endif // DATABASEERROR_H
