#ifndef SQLNAMES_H
#define SQLNAMES_H

#include <QString>
#include <QStringList>

// A name as an SQL identifier: in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString &name);

// "<verb> INTO "table" ("c1","c2") VALUES (?,?)": one bound value per
// column, in the order of columns. verb is "INSERT" or "REPLACE".
QString insertStatement(const QString &verb, const QString &table, const QStringList &columns);

// The schema name under which a transaction shares its connection with the
// n-th database file attached to it (n from 1).
QString attachedSchemaName(int n);
// A statement or an error message of such a connection as it reads on the
// database's own: without the attached schemas' qualifiers.
QString withoutAttachedSchemas(const QString &text);

#endif // SQLNAMES_H
