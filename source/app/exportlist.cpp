/*
 * Composes exchange lines from field values, result rows and delete keys, saves and loads lists of
 * lines, and turns a line back into values for the field table. On the way out, a table index or
 * code selects an Exchange::Writer, which builds the line or gives the reason it cannot. On the
 * way in, loadLines opens a file, readLines cuts its bytes into lines, and formLine sorts one line
 * into an exchange record, a converter line or a refusal. The functions share no state, so they
 * can be called in any order.
 */
#include "exportlist.h"

#include "editortables.h"
#include "exchangeline.h"
#include "exchangewriter.h"
#include "tarselschema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSqlQueryModel>

#include <cstring>

namespace ExportList {

namespace {

// The writer of an editor table's lines, without a table for any other index.
Exchange::Writer writerOf(int tableIndex, Exchange::Ending ending)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    // Without a table the writer gets empty codes; callers must test table() before composing a
    // line with it.
    return table != nullptr ? Exchange::Writer(table->dbCode, table->code, ending)
                            : Exchange::Writer(QString(), QString(), ending);
}

// Returns an empty line that callers pass straight on as their own result; problem may be null, as
// it is by default in the public functions.
QString noTable(QString *problem, const QString &code)
{
    if (problem)
        *problem =
            QCoreApplication::translate("ExportList", "la table « %1 » est inconnue").arg(code);
    return QString();
}

} // namespace

QString tableCode(int tableIndex)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    return table != nullptr ? table->code : QString();
}

QString databaseCode(int tableIndex)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    return table != nullptr ? table->dbCode : QString();
}

int tableIndexOfCode(const QString &code)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(code);
    // The -1 is itself an index without a table, so the result can go to writerOf unchecked.
    return table != nullptr ? table->index : -1;
}

QString keyCode(int tableIndex)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    return table != nullptr ? table->keyed.deleteKey : QString();
}

int keyColumn(int tableIndex)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    // A negative key column is raised to 0, so 0 alone does not show that the table exists.
    return table != nullptr ? qMax(0, table->deleteKeyColumn()) : 0;
}

QString fieldTableLine(const QString &code, const QStringList &values, QString *problem)
{
    const Exchange::Writer writer = writerOf(tableIndexOfCode(code), Exchange::Ending::Bare);
    if (!writer.table())
        return noTable(problem, code);
    return writer.replaceLine(values, problem);
}

QString resultRowLine(int tableIndex, QSqlQueryModel *model, int row, QString *problem)
{
    const Exchange::Writer writer = writerOf(tableIndex, Exchange::Ending::Separator);
    if (!writer.table() || !model)
        return noTable(problem, tableCode(tableIndex));
    // The table's columns, whatever an installation's table adds after them.
    QVariantList values;
    // With a table of 16 values, a model of 18 columns gives 16 values and one of 15 gives 15,
    // which the writer then refuses for their count.
    const int columns = qMin(model->columnCount(), writer.table()->valueCount());
    for (int c = 0; c < columns; ++c)
        values << model->data(model->index(row, c));
    return writer.replaceLine(values, problem);
}

QString deleteLine(int tableIndex, const QString &keyValue, QString *problem)
{
    const Exchange::Writer writer = writerOf(tableIndex, Exchange::Ending::Bare);
    if (!writer.table())
        return noTable(problem, tableCode(tableIndex));
    return writer.deleteLine(keyValue, problem);
}

QString proposedSaveName(const QString &workDirPath, const QDate &date)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside the directory path
    // stays as it is. 5 March 2024 gives "Export_240305.CSV".
    return QStringLiteral("%1/%2_%3.CSV")
        .arg(workDirPath, QStringLiteral("Export"), date.toString(QStringLiteral("yyMMdd")));
}

QString joinLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

bool saveLines(const QString &fileName, const QStringList &lines)
{
    if (fileName.isEmpty())
        return false;
    // QSaveFile writes beside the target and renames on commit: a failure or
    // a crash half way leaves the previous file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = joinLines(lines).toUtf8();
    // The size compared is that of the encoded bytes, not of the characters; a short write counts
    // as a failure.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // Errors that show only on flushing or renaming come out here, so success is known only from
    // this result.
    return file.commit();
}

QStringList readLines(QIODevice &device, char keepSeparator)
{
    const QByteArray data = device.readAll();
    QStringList lines;
    if (data.isEmpty())
        return lines;
    lines.reserve(data.count('\n') + 1);
    int start = 0;
    // Each turn starts just behind the previous line feed. For the five bytes "a\n\nb\n" start is
    // 0, 2, 3 and then 5, which ends the loop with three lines, the second empty.
    while (start < data.size()) {
        int end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        // A NUL ends the line's text before anything else, so blanks in front
        // of it are trimmed and nothing behind it survives; the rest goes
        // through the exchange-line decoding (trimmed, then UTF-8).
        const char *begin = data.constData() + start;
        // The search stops at this line's end, so a NUL in a later line does not shorten this one.
        const void *nul = std::memchr(begin, '\0', size_t(end - start));
        const int length = nul ? int(static_cast<const char *>(nul) - begin) : end - start;
        // fromRawData copies nothing: the bytes still belong to data, which must outlive the
        // decoding.
        lines.append(Exchange::decodeLine(QByteArray::fromRawData(begin, length), keepSeparator));
        start = end + 1;
    }
    return lines;
}

bool loadLines(const QString &fileName, QStringList *lines, char keepSeparator)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    // Opened without the Text flag, so a carriage return before the line feed reaches the
    // decoding, where it is trimmed as white space.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *lines = readLines(file, keepSeparator);
    return true;
}

int tableIndexOfLine(const QString &line)
{
    // Only the leading characters count, and an exchange line such as "WPT;WPT;+;..." matches too,
    // so formLine must rule out exchange lines before asking here.
    for (const TarselSchema::EditorTable &table : TarselSchema::editorTables()) {
        if (line.startsWith(table.code))
            return table.index;
    }
    return -1;
}

QStringList fieldTableValues(const QString &line)
{
    QString text = line;
    // Quotes go before the split, so they do not protect a ";" between them. "NAV;0;\"ABC\"" gives
    // "0" and "ABC".
    text.remove(QLatin1Char('"'));
    QStringList fields = Exchange::splitFields(text);
    fields.removeFirst();
    return fields;
}

namespace {

// Looks up at run time the texts marked with QT_TRANSLATE_NOOP; the context must be the same in
// both places or the French source text is shown.
QString formText(const char *text)
{
    return QCoreApplication::translate("ExportList", text);
}

// Kind and table keep their defaults, Refused and -1, so only the reason is set.
FormLine refused(const QString &reason)
{
    FormLine form;
    form.reason = reason;
    return form;
}

} // namespace

FormLine formLine(const QString &line)
{
    const Exchange::Line exchange = Exchange::parseLine(line);
    // A database code then a known table is an exchange line; so is a known
    // database code with an unknown table when the operation follows, while
    // converter lines such as "WPT;0;ABBEY" begin with a table code only.
    const QString operation = exchange.fields.value(2);
    const bool hasOperation = operation == QLatin1String("+") || operation == QLatin1String("-");
    // "WPT;0;ABBEY" has an unknown table "0" and no operation, so it goes on to the converter
    // branch; "GEN;XYZ;+;1" has one and is refused below with its table named.
    const bool exchangeLine = exchange.kind != Exchange::Line::UnknownDatabase &&
                              exchange.kind != Exchange::Line::OsmStart &&
                              (exchange.kind != Exchange::Line::UnknownTable || hasOperation);
    if (exchangeLine) {
        const QString table = exchange.fields.value(1);
        // A table outside the six has no index, and one of the six named under the other database
        // fails the comparison of database codes.
        const int index = tableIndexOfCode(table);
        if (index < 0 || databaseCode(index) != exchange.dbCode)
            return refused(formText(QT_TRANSLATE_NOOP(
                                        "ExportList",
                                        "La table %1 ne peut pas être modifiée dans le formulaire "
                                        "(seules APT, COM, RWY, ILS, NAV et WPT le peuvent)."))
                               .arg(table));
        if (operation == QLatin1String("-"))
            return refused(formText(QT_TRANSLATE_NOOP(
                "ExportList", "Une ligne de suppression ne contient aucun enregistrement "
                              "à afficher.")));
        if (operation != QLatin1String("+"))
            return refused(
                formText(QT_TRANSLATE_NOOP("ExportList",
                                           "L'opération \"%1\" n'est ni \"+\" (remplacer) ni \"-\" "
                                           "(supprimer)."))
                    .arg(operation));
        // The index was found above, so the table pointer is not null here.
        const int rows = TarselSchema::editorTable(index)->descriptors->count;
        QStringList values = exchange.fields.mid(3);
        // Lines made from result rows end with ";": their last field is empty.
        if (values.size() == rows + 1 && values.last().isEmpty())
            values.removeLast();
        // With 16 rows, 16 fields ending in an empty one are kept whole, 17 ending in an empty one
        // become 16, and 17 ending in text are refused.
        if (values.size() != rows)
            return refused(
                formText(
                    QT_TRANSLATE_NOOP("ExportList",
                                      "Un enregistrement de la table %1 a %2 champs ; cette ligne "
                                      "en donne %3 après \"%4;%1;+\"."))
                    .arg(table)
                    .arg(rows)
                    .arg(values.size())
                    .arg(exchange.dbCode));
        FormLine form;
        form.kind = FormLine::Record;
        form.table = index;
        form.values = values;
        return form;
    }

    const int index = tableIndexOfLine(line);
    if (index < 0)
        return refused(formText(QT_TRANSLATE_NOOP(
            "ExportList", "La ligne ne commence ni par une base et une table "
                          "(\"GEN;APT;+;...\"), ni par un code de table (APT, COM, RWY, "
                          "ILS, NAV, WPT).")));
    FormLine form;
    // The number of values is not checked for a converter line; the caller gets as many as the
    // line holds.
    form.kind = FormLine::TableCode;
    form.table = index;
    form.values = fieldTableValues(line);
    return form;
}

} // namespace ExportList
