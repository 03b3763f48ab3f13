/*
 * Builds the text lines of the export list and moves whole lists to and from files. A line starts
 * with a database code, a table code and a "+" or "-", all derived from a table index through the
 * TarselSchema tables. The functions keep no state between calls. Saving writes the lines
 * unchanged as UTF-8, while loading passes each one through Exchange::decodeLine.
 */
#include "exportlist.h"

#include "ciodatabase.h"
#include "exchangeline.h"
#include "tarselschema.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQueryModel>

namespace ExportList {

namespace {

// tableCode relies on this test before it uses the index on tableList.
bool hasTable(int tableIndex)
{
    return TarselSchema::descriptorsForIndex(tableIndex) != nullptr;
}

// "GEN;APT" for a table index, empty without a table.
QString databaseAndTable(int tableIndex)
{
    if (!hasTable(tableIndex))
        return QString();
    return databaseCode(tableIndex) + QLatin1Char(';') + tableCode(tableIndex);
}

} // namespace

QString tableCode(int tableIndex)
{
    if (!hasTable(tableIndex))
        return QString();
    return QString::fromLatin1(TarselSchema::tableList[tableIndex]);
}

QString databaseCode(int tableIndex)
{
    if (!hasTable(tableIndex))
        return QString();
    return tableIndex == TarselSchema::WPT ? QStringLiteral("WPT") : QStringLiteral("GEN");
}

// An exact, case-sensitive match; -1 when no table has the code.
int tableIndexOfCode(const QString &code)
{
    for (int i = TarselSchema::APT; i <= TarselSchema::WPT; ++i) {
        if (code == tableCode(i))
            return i;
    }
    return -1;
}

QString fieldTablePrefix(int tableIndex)
{
    if (!hasTable(tableIndex))
        return QString();
    // No closing ";" here, because fieldTableLine puts one before each value. resultRowPrefix has
    // it, since the formatted row follows directly.
    return databaseAndTable(tableIndex) + QStringLiteral(";+");
}

QString resultRowPrefix(int tableIndex)
{
    if (!hasTable(tableIndex))
        return QString();
    return databaseAndTable(tableIndex) + QStringLiteral(";+;");
}

QString deletePrefix(int tableIndex)
{
    if (!hasTable(tableIndex))
        return QString();
    return databaseAndTable(tableIndex) + QStringLiteral(";-");
}

QString keyCode(int tableIndex)
{
    const DescriptorList *list = TarselSchema::descriptorsForIndex(tableIndex);
    const int pos = TarselSchema::keyFieldPosition(tableIndex);
    // The position is checked against the list before it is used as an index.
    if (!list || pos < 0 || pos >= list->count)
        return QString();
    return QString::fromLatin1((*list)[pos].code);
}

int keyColumn(int tableIndex)
{
    // 0 can mean the first column, a table without a key position, or no table at all.
    return hasTable(tableIndex) ? qMax(0, TarselSchema::keyFieldPosition(tableIndex)) : 0;
}

QString fieldTableLine(const QString &code, const QStringList &values)
{
    // For "APT" with values A and B the line is "GEN;APT;+;A;B". An empty value still adds its
    // ";", so later values keep their places.
    QString line = fieldTablePrefix(tableIndexOfCode(code));
    for (const QString &value : values) {
        line += QLatin1Char(';');
        line += value;
    }
    return line;
}

QString resultRowLine(int tableIndex, QSqlQueryModel *model, int row)
{
    return resultRowPrefix(tableIndex) + CIODataBase::formatModelRow(model, row);
}

QString deleteLine(int tableIndex, const QString &keyValue)
{
    if (!hasTable(tableIndex))
        return QString();
    // One arg() call fills the three places at once, so a "%1" inside the key
    // value is kept as it is.
    return QStringLiteral("%1;%2;%3").arg(deletePrefix(tableIndex), keyCode(tableIndex), keyValue);
}

QString proposedSaveName(const QString &workDirPath, const QDate &date)
{
    // The name changes only with the day, so a second export on the same day is offered the same
    // name.
    return QStringLiteral("%1/%2_%3.CSV")
        .arg(workDirPath, QStringLiteral("Export"), date.toString(QStringLiteral("yyMMdd")));
}

QString joinLines(const QStringList &lines)
{
    // No newline follows the last line.
    return lines.join(QLatin1Char('\n'));
}

bool saveLines(const QString &fileName, const QStringList &lines)
{
    // An empty name is what a cancelled file dialog yields.
    if (fileName.isEmpty())
        return false;
    // QSaveFile writes beside the target and renames on commit: a failure or
    // a crash half way leaves the previous file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = joinLines(lines).toUtf8();
    // A partial write is abandoned, so the target is not replaced.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // The target changes only here, and true means the replacement succeeded.
    return file.commit();
}

QStringList readLines(QIODevice &device, char keepSeparator)
{
    // Must live through the loop: the pieces handed to decodeLine point into this buffer without a
    // copy.
    const QByteArray data = device.readAll();
    QStringList lines;
    if (data.isEmpty())
        return lines;
    lines.reserve(data.count('\n') + 1);
    int start = 0;
    while (start < data.size()) {
        int end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        // Each physical line goes through the exchange-line decoding: trimmed,
        // then UTF-8 up to the first NUL.
        lines.append(Exchange::decodeLine(
            QByteArray::fromRawData(data.constData() + start, end - start), keepSeparator));
        // Steps over the newline. "A\nB\n" gives two lines, as the final newline opens no third
        // one, while an empty line in the middle is kept.
        start = end + 1;
    }
    return lines;
}

bool loadLines(const QString &fileName, QStringList *lines, char keepSeparator)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    // On failure the caller's list is left untouched; on success it is replaced, not extended.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *lines = readLines(file, keepSeparator);
    return true;
}

int tableIndexOfLine(const QString &line)
{
    for (int i = TarselSchema::APT; i <= TarselSchema::WPT; ++i) {
        // Only the start of the line is compared, whatever follows the code, and the lowest
        // matching index wins.
        if (line.startsWith(tableCode(i)))
            return i;
    }
    return -1;
}

QStringList fieldTableValues(const QString &line)
{
    QString text = line;
    // Removes every double quote, including those inside a value.
    text.remove(QLatin1Char('"'));
    QStringList fields = Exchange::splitFields(text);
    // Drops the leading field so that only values remain; removeFirst needs a list that is not
    // empty.
    fields.removeFirst();
    return fields;
}

} // namespace ExportList
