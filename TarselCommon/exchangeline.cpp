#include "exchangeline.h"

#include "tarselschema.h"

namespace Exchange {

// Like QByteArray::trimmed (blanks, tabs, CR, LF, VT and FF at both ends),
// except the separator byte.
static QByteArray trimmedKeeping(const QByteArray &raw, char separator)
{
    const auto trimmable = [separator](char c) {
        return c != separator && (c == ' ' || (c >= '\t' && c <= '\r'));
    };
    int begin = 0;
    int end = raw.size();
    while (begin < end && trimmable(raw.at(begin)))
        ++begin;
    while (end > begin && trimmable(raw.at(end - 1)))
        --end;
    return raw.mid(begin, end - begin);
}

QString decodeLine(const QByteArray &raw, char keepSeparator)
{
    const QByteArray trimmed = keepSeparator ? trimmedKeeping(raw, keepSeparator) : raw.trimmed();
    const int nul = trimmed.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? trimmed : trimmed.left(nul));
}

QStringList splitFields(const QString &line)
{
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

QByteArray decodeHex(const QString &text)
{
    // Characters outside Latin-1 become '?', which fromHex skips like any
    // other non-hex character.
    QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    if (bytes.isNull())
        bytes = QByteArray("", 0);
    return bytes;
}

QStringList Line::values() const
{
    if (kind != Replace || !table)
        return {};
    return fields.mid(3, table->valueCount());
}

Line parseLine(const QString &text)
{
    Line line;
    line.text = text;
    line.fields = splitFields(text);

    const QString &code = line.fields.at(0); // split always gives one field
    if (code == QLatin1String("OSM")) {
        line.kind = Line::OsmStart;
        return line;
    }
    if (!TarselSchema::databaseCodes().contains(code)) {
        line.kind = Line::UnknownDatabase;
        return line;
    }
    line.dbCode = code;

    // A table name that is there is checked before the field count, so that
    // "GEN;nav" reports the unknown table rather than a short line.
    if (line.fields.size() >= 2) {
        line.table = TarselSchema::findExchangeTable(code, line.fields.at(1));
        if (!line.table) {
            line.kind = Line::UnknownTable;
            return line;
        }
    }
    if (line.fields.size() < 3) {
        line.kind = Line::Malformed;
        line.fieldsNeeded = 3;
        return line;
    }

    const QString &operation = line.fields.at(2);
    if (operation == QLatin1String("+")) {
        const int needed = 3 + line.table->valueCount();
        if (line.fields.size() < needed) {
            line.kind = Line::Malformed;
            line.fieldsNeeded = needed;
            return line;
        }
        line.kind = Line::Replace;
    } else if (operation == QLatin1String("-")) {
        if (line.fields.size() < 5) {
            line.kind = Line::Malformed;
            line.fieldsNeeded = 5;
            return line;
        }
        line.keyColumn = line.fields.at(3).trimmed();
        line.keyValue = line.fields.at(4).trimmed();
        line.kind = line.keyValue.isEmpty() ? Line::TableDelete : Line::KeyedDelete;
    } else {
        line.kind = Line::NoOp;
    }
    return line;
}

} // namespace Exchange
