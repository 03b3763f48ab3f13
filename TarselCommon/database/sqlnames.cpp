/*
 * Builds the parts of SQL text that cannot be bound parameters, and takes the names made by
 * attachedSchemaName out of text meant for reading.
 */
#include "sqlnames.h"

#include <QRegularExpression>

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString insertStatement(const QString &verb, const QString &table, const QStringList &columns)
{
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names << quoteIdentifier(column);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
        .arg(verb, quoteIdentifier(table), names.join(QLatin1Char(',')),
             marks.join(QLatin1Char(',')));
}

QString attachedSchemaName(int n)
{
    // withoutAttachedSchemas looks for this same prefix followed by digits, so the two must change
    // together.
    return QStringLiteral("tarsel_db%1").arg(n);
}

QString withoutAttachedSchemas(const QString &text)
{
    if (!text.contains(QLatin1String("tarsel_db")))
        return text;
    // Matches the name quoted or bare, but only with its dot: "tarsel_db2"."APT" becomes "APT".
    static const QRegularExpression qualifier(QStringLiteral("\"?\\btarsel_db\\d+\"?\\."));
    QString plain = text;
    plain.remove(qualifier);
    return plain;
}
