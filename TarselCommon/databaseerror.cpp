/*
 * Captures a query's SQL and last error text, then joins both into one string for display.
 */
#include "databaseerror.h"

#include <QSqlError>
#include <QSqlQuery>

DatabaseError DatabaseError::of(const QSqlQuery &query)
{
    return {query.lastQuery(), query.lastError().text()};
}

QString DatabaseError::boxText() const
{
    return QStringLiteral("One of the queries failed to execute.Error detail: %1 %2")
        .arg(statement, error);
}
