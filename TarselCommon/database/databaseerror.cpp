#include "databaseerror.h"

#include "sqlnames.h"

#include <QSqlError>
#include <QSqlQuery>

DatabaseError DatabaseError::of(const QSqlQuery &query)
{
    // A statement of a transaction across databases names its table with
    // the attached file's schema: shown as it reads on the file's own.
    return {withoutAttachedSchemas(query.lastQuery()),
            withoutAttachedSchemas(query.lastError().text())};
}

QString DatabaseError::boxText() const
{
    return QStringLiteral("One of the queries failed to execute.Error detail: %1 %2")
        .arg(statement, error);
}
