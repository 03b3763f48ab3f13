/*
 * Composes replace and delete lines that parseLine reads back as the same operation. Database
 * values first become text through valueText; each text is then checked by fieldProblem, or
 * keyValueProblem for a key, and only then joined behind the prefix made by start. A refused value
 * gives an empty line, with the reason in *problem when the caller asks for it. Writer keeps only
 * a pointer to the table description, which must outlive it.
 */
#include "exchangewriter.h"

#include "tarselschema.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace Exchange {

namespace {

// The translation context of the writer's texts.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Exchange)
};

// A value as a message quotes it: cut short, its control characters shown
// as a replacement character so that the message stays on one line.
QString shown(const QString &value)
{
    QString q = value.left(40);
    for (QChar &c : q) {
        if (c.category() == QChar::Other_Control)
            c = QChar(QChar::ReplacementCharacter);
    }
    return q;
}

// QChar::isSpace covers more than the blanks the reader trims, such as the no-break space, so
// joinFields may add a ";" that was not strictly needed.
bool endsWithBlank(const QString &text)
{
    return !text.isEmpty() && text.back().isSpace();
}

} // namespace

QString realText(double value)
{
    // Negative zero compares equal to zero, so only the sign bit tells the two apart.
    if (value == 0.0 && std::signbit(value))
        return QStringLiteral("-0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString blobText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString valueText(const QVariant &value)
{
    // Tested before the type, so that a NULL number gives an empty field and not "0".
    if (value.isNull())
        return QString();
    switch (value.userType()) {
    case QMetaType::QByteArray:
        return blobText(value.toByteArray());
    case QMetaType::Double:
    // A float is widened to double first, so its text is the shortest one for that double: 0.1f
    // gives 0.10000000149011612.
    case QMetaType::Float:
        return realText(value.toDouble());
    default:
        return value.toString();
    }
}

QString fieldProblem(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(';'))
            return Texts::tr("la valeur « %1 » contient un « ; »").arg(shown(value));
        if (c.category() == QChar::Other_Control)
            return Texts::tr("la valeur « %1 » contient un caractère de contrôle")
                .arg(shown(value));
    }
    return QString();
}

QString keyValueProblem(const QString &value)
{
    const QString problem = fieldProblem(value);
    if (!problem.isEmpty())
        return problem;
    // Comes before the edge test, which a value made only of blanks would also fail, with a less
    // fitting message.
    if (value.trimmed().isEmpty())
        return Texts::tr("la valeur de clé est vide");
    if (value.trimmed() != value)
        return Texts::tr("la valeur de clé « %1 » commence ou finit par un blanc").arg(value);
    return QString();
}

QString joinFields(const QStringList &fields, Ending ending)
{
    QString text = fields.join(QLatin1Char(';'));
    // With Bare, a last value "b " is written as "a;b ;", which shields its blank from the line's
    // trimming. The extra empty field is harmless in a replace line, since values() stops at the
    // table's count.
    if (ending == Ending::Separator || (!fields.isEmpty() && endsWithBlank(fields.last())))
        text += QLatin1Char(';');
    return text;
}

// ---- Writer ------------------------------------------------------------------

Writer::Writer(const TarselSchema::ExchangeTable &table, Ending ending)
    : m_table(&table), m_ending(ending)
{
}

Writer::Writer(const QString &dbCode, const QString &table, Ending ending)
    : m_table(TarselSchema::findExchangeTable(dbCode, table)), m_ending(ending)
{
}

// Needs a table: the callers test m_table first. The prefix ends with ";", as in "GEN;NAV;+;", so
// the joined data follows directly.
QString Writer::start(const char *operation) const
{
    return m_table->dbCode + QLatin1Char(';') + m_table->table + QLatin1Char(';') +
           QLatin1String(operation) + QLatin1Char(';');
}

QString Writer::fail(QString *problem, const QString &reason) const
{
    if (problem)
        *problem = reason;
    return QString();
}

QString Writer::replaceLine(const QStringList &values, QString *problem, int *column) const
{
    // Reset first, so that a wrong count, which returns before any value is looked at, leaves -1.
    // *problem, by contrast, is written only through fail and otherwise keeps its old content.
    if (column)
        *column = -1;
    if (!m_table)
        return QString();
    // Stricter than the reader, which accepts surplus fields.
    if (values.size() != m_table->valueCount())
        return fail(
            problem,
            Texts::tr("%1 valeurs au lieu de %2").arg(values.size()).arg(m_table->valueCount()));
    for (int i = 0; i < values.size(); ++i) {
        const QString why = fieldProblem(values.at(i));
        if (!why.isEmpty()) {
            if (column)
                *column = i;
            return fail(problem, why);
        }
    }
    return start("+") + joinFields(values, m_ending);
}

QString Writer::replaceLine(const QVariantList &values, QString *problem, int *column) const
{
    QStringList texts;
    texts.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        texts << valueText(i, values.at(i));
    return replaceLine(texts, problem, column);
}

QString Writer::valueText(int column, const QVariant &value) const
{
    // The column decides here, not the value's type: text held in a blob column is written as the
    // hex of its bytes. Columns outside isBlob fall through to the conversion by type.
    if (m_table && column >= 0 && column < m_table->isBlob.size() && m_table->isBlob.at(column))
        return blobText(value.toByteArray());
    // The qualified name is needed because the member function hides the free one.
    return Exchange::valueText(value);
}

QString Writer::deleteLine(const QString &keyValue, QString *problem) const
{
    if (!m_table)
        return QString();
    // An empty deleteKey is passed on as it is; the other overload turns it into the "no delete
    // line" message.
    return deleteLine(m_table->deleteKey, keyValue, problem);
}

QString Writer::deleteLine(const QString &keyColumn, const QString &keyValue,
                           QString *problem) const
{
    if (!m_table)
        return QString();
    if (keyColumn.isEmpty())
        return fail(problem, Texts::tr("la table %1 %2 n'a pas de ligne de suppression")
                                 .arg(m_table->dbCode, m_table->table));
    // Letter case is ignored in this check, but the line carries the column name as the caller
    // spelled it.
    if (!m_table->columns.contains(keyColumn, Qt::CaseInsensitive))
        return fail(problem, Texts::tr("la table %1 %2 n'a pas de colonne « %3 »")
                                 .arg(m_table->dbCode, m_table->table, shown(keyColumn)));
    const QString why = keyValueProblem(keyValue);
    if (!why.isEmpty())
        return fail(problem, why);
    return start("-") + joinFields({keyColumn, keyValue}, m_ending);
}

QString Writer::tableDeleteLine() const
{
    if (!m_table || m_table->deleteKey.isEmpty())
        return QString();
    // With Bare the line is "GEN;NAV;-;ukey;", which still splits into the five fields parseLine
    // asks for.
    return start("-") + joinFields({m_table->deleteKey, QString()}, m_ending);
}

} // namespace Exchange
