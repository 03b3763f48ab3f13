#include "exchangeline.h"

#include "tarselschema.h"

namespace Exchange {

QString decodeLine(const QByteArray &raw)
{
    // QByteArray::trimmed removes blanks, tabs, CR, LF, VT and FF at both ends.
    const QByteArray trimmed = raw.trimmed();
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
