#ifndef SQLNAMES_H
#define SQLNAMES_H

#include <QString>
#include <QStringList>

// A name as an SQL identifier: in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString &name);

// "<verb> INTO "table" ("c1","c2") VALUES (?,?)": one bound value per
// column, in the order of columns. verb is "INSERT" or "REPLACE".
QString insertStatement(const QString &verb, const QString &table, const QStringList &columns);

#endif // SQLNAMES_H
