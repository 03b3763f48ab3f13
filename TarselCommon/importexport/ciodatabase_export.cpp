// The writing side of the exchange files: record formatters, whole-table
// exports of NAV and WPT, and the exports of one 3D model and one 3D scene.
//
// Rows are read through forward-only queries and written one by one, so an
// export holds one row in memory whatever the size of the table. Files are
// written in UTF-8, the encoding the importer reads, with a single line feed
// at the end of every line.

#include "ciodatabase.h"

#include "userprompts.h"
#include "editortables.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace {

// Text of one value for the all-column formatters. A blob comes back from
// SQLite as a byte array: it is written as hex text, the form the importer
// decodes, instead of its raw bytes (which may hold ";" or line breaks). A
// real is written in the shortest form that reads back to the same value.
QString valueText(const QVariant &value)
{
    if (value.type() == QVariant::ByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    if (value.type() == QVariant::Double || value.userType() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

// The values of the record's first n fields, each followed by ";".
QString recordText(const QSqlRecord &record, int n)
{
    QString line;
    const int count = qMin(n, record.count());
    for (int i = 0; i < count; ++i) {
        line += valueText(record.value(i));
        line += QLatin1Char(';');
    }
    return line;
}

} // namespace

QString CIODataBase::formatValue(const QVariant &value)
{
    return valueText(value);
}

namespace {

// Every column of the row the query stands on, each followed by ";".
QString rowText(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    return recordText(record, record.count());
}

// The layout of a per-table formatter: one letter per column of the
// table's exchange description, in table order. T text as is, I 32-bit
// integer, R real in 'g' form (six digits), H hex. `integers` names text
// columns written as numbers all the same.
QByteArray layoutOf(const char *dbCode, const char *table, const QStringList &integers = {})
{
    const TarselSchema::ExchangeTable *t =
        TarselSchema::findExchangeTable(QLatin1String(dbCode), QLatin1String(table));
    QByteArray layout;
    for (int i = 0; t != nullptr && i < t->valueCount(); ++i) {
        const QString &type = t->sqlTypes.at(i);
        if (t->isBlob.at(i))
            layout += 'H';
        else if (type == QLatin1String("INTEGER") || integers.contains(t->columns.at(i)))
            layout += 'I';
        else if (type == QLatin1String("REAL"))
            layout += 'R';
        else
            layout += 'T';
    }
    return layout;
}

// A model's transparency indicator is a one-letter text in the catalogue,
// written as a number (a letter gives 0).
const QByteArray &modLayout()
{
    static const QByteArray layout = layoutOf("M3D", "MOD", {QStringLiteral("tsp")});
    return layout;
}

const QByteArray &textureLayout()
{
    static const QByteArray layout = layoutOf("M3D", "TEXTURE");
    return layout;
}

// Formats the row the query stands on after a layout, values separated by
// ";". The values are joined rather than substituted into a "%1;%2..."
// template one after the other, so a value that itself contains "%2" is
// written as it stands.
QString formatLayout(const QSqlQuery &query, const QByteArray &layout)
{
    QStringList values;
    for (int i = 0; i < layout.size(); ++i) {
        const QVariant value = query.value(i);
        switch (layout[i]) {
        case 'I':
            values << QString::number(value.toInt());
            break;
        case 'R':
            values << QString::number(value.toDouble(), 'g', 6);
            break;
        case 'H':
            values << QString::fromLatin1(value.toByteArray().toHex());
            break;
        default:
            values << value.toString();
            break;
        }
    }
    return values.join(QLatin1Char(';'));
}

// A forward-only query on the connection: rows are not cached as they are read.
QSqlQuery streamingQuery(const QString &connection)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    return query;
}

bool execBound(QSqlQuery &query, const QString &statement, const QVariant &value)
{
    if (!query.prepare(statement)) {
        qWarning() << "CIODataBase export" << statement << query.lastError().text();
        return false;
    }
    query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "CIODataBase export" << query.lastQuery() << query.lastError().text();
        return false;
    }
    return true;
}

// Asks before replacing an existing file; true when the export may go on.
bool mayWrite(UserPrompts &prompts, const QString &fileName)
{
    if (!QFile::exists(fileName))
        return true;
    return prompts.ask(
        CIODataBase::tr("Attention"),
        CIODataBase::tr("Le fichier %1 existe déja.\nVoulez-vous l'écraser ?").arg(fileName));
}

void reportFileError(UserPrompts &prompts, const char *logTag, const QString &text)
{
    prompts.message(UserPrompts::Warning, CIODataBase::tr("Erreur CSV"), text);
    qWarning() << logTag << text;
}

// Opens the file for writing (emptying it), or reports the failure with the
// given text (%1 = file name) and returns false.
bool openForWriting(UserPrompts &prompts, QFile &file, const char *logTag,
                    const QString &failureText)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    reportFileError(prompts, logTag, failureText.arg(file.fileName()));
    return false;
}

// Flushes and closes the file; a write that failed on the way (full disk,
// device error) is reported instead of the export's success.
bool finishWriting(UserPrompts &prompts, QTextStream &out, QFile &file, const char *logTag)
{
    out.flush();
    const bool written = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    reportFileError(prompts, logTag,
                    CIODataBase::tr("Erreur d'écriture dans le fichier %1").arg(file.fileName()));
    return false;
}

struct TableExport
{
    const char *successText; // untranslated, %1 file name, %n row count
    QString openFailureText; // %1 file name
    const char *logTag;
};

// Writes the whole table: the delete line that empties it, then a replace
// line per row; the count is that of the rows with a key.
bool writeWholeTable(UserPrompts &prompts, const QString &connection, const QString &fileName,
                     const TarselSchema::EditorTable &table, const TableExport &spec)
{
    const QString lineStart = table.dbCode + QLatin1Char(';') + table.code + QLatin1Char(';');
    const QString deleteLine = lineStart + QStringLiteral("-;%1;;").arg(table.keyed.deleteKey);
    const QString recordPrefix = lineStart + QStringLiteral("+;");
    QSqlQuery rows = streamingQuery(connection);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1;").arg(table.code)) || !rows.first())
        return false;
    if (!mayWrite(prompts, fileName))
        return false;

    QFile file(fileName);
    if (!openForWriting(prompts, file, spec.logTag, spec.openFailureText))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << deleteLine << '\n';
    // The same text as formatRow, written value by value: the column count
    // is read once instead of building a record for every row.
    const int columns = rows.record().count();
    do {
        out << recordPrefix;
        for (int i = 0; i < columns; ++i)
            out << valueText(rows.value(i)) << ';';
        out << '\n';
    } while (rows.next());
    rows.finish();
    if (!finishWriting(prompts, out, file, spec.logTag))
        return false;

    QSqlQuery count(QSqlDatabase::database(connection));
    int exported = 0;
    if (count.exec(QStringLiteral("SELECT COUNT(%1) FROM %2")
                       .arg(table.primaryKey.first(), table.code)) &&
        count.first())
        exported = count.value(0).toInt();
    prompts.message(UserPrompts::Information, CIODataBase::tr("Exportation"),
                    CIODataBase::tr(spec.successText, nullptr, int(exported)).arg(fileName));
    return true;
}

// Writes the delete line and the rows of one model, then its texture block
// when the texture has rows. The query stands on the model's first row.
void writeModel(QTextStream &out, QSqlQuery &modelRows, const QString &connection,
                const QString &model)
{
    const QString texture = modelRows.value(3).toString();
    out << "M3D;MOD;-;name;" << model << ";\n";
    do {
        out << "M3D;MOD;+;" << formatLayout(modelRows, modLayout()) << '\n';
    } while (modelRows.next());

    QSqlQuery textures = streamingQuery(connection);
    if (execBound(textures, QStringLiteral("SELECT * FROM TEXTURE WHERE xname = ?"), texture) &&
        textures.first()) {
        out << "M3D;TEXTURE;-;xname;" << texture << ";\n";
        do {
            out << "M3D;TEXTURE;+;" << formatLayout(textures, textureLayout()) << '\n';
        } while (textures.next());
    }
}

} // namespace

// ---- Formatters --------------------------------------------------------------

QString CIODataBase::formatRecord(QSqlRecord record, int n)
{
    return recordText(record, n);
}

QString CIODataBase::formatRow(QSqlQuery &query)
{
    return rowText(query);
}

QString CIODataBase::formatModelRow(QSqlQueryModel *model, int row)
{
    QString line;
    if (!model)
        return line;
    const int columns = model->columnCount();
    for (int c = 0; c < columns; ++c) {
        line += valueText(model->data(model->index(row, c)));
        line += QLatin1Char(';');
    }
    return line;
}

QString CIODataBase::formatMOD(QSqlQuery &query)
{
    return formatLayout(query, modLayout());
}

QString CIODataBase::formatTEXTURE(QSqlQuery &query)
{
    return formatLayout(query, textureLayout());
}

QString CIODataBase::formatLight(QSqlQuery &query)
{
    static const QByteArray layout = layoutOf("TXY", "Light");
    return formatLayout(query, layout);
}

QString CIODataBase::formatPave(QSqlQuery &query)
{
    static const QByteArray layout = layoutOf("TXY", "Pave");
    return formatLayout(query, layout);
}

QString CIODataBase::formatArcs(QSqlQuery &query)
{
    static const QByteArray layout = layoutOf("TXY", "Arcs");
    return formatLayout(query, layout);
}

// ---- Whole-table exports -----------------------------------------------------

bool CIODataBase::exportAllNAV(QString connection, QString fileName)
{
    return writeWholeTable(
        m_prompts, connection, fileName, *TarselSchema::editorTable(TarselSchema::NAV),
        {QT_TR_N_NOOP("%n NAVAID ont été exportés dans %1"),
         tr("exportNAV: Impossible d'ouvrir le fichier %1"), "CIODataBase::exportNAV"});
}

bool CIODataBase::exportAllWPT(QString connection, QString fileName)
{
    return writeWholeTable(
        m_prompts, connection, fileName, *TarselSchema::editorTable(TarselSchema::WPT),
        {QT_TR_N_NOOP("%n WAYPOINT ont été exportés dans %1"),
         tr("exportWPT: Impossible d'ouvrir le fichier %1"), "CIODataBase::exportWPT"});
}

// The face that writes the whole-table export of an editor table (NAV, WPT);
// null for a table that has none.
using WholeTableExport = bool (CIODataBase::*)(QString, QString);
static WholeTableExport wholeTableExport(const QString &tableCode)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableCode);
    switch (table != nullptr ? table->index : -1) {
    case TarselSchema::NAV:
        return &CIODataBase::exportAllNAV;
    case TarselSchema::WPT:
        return &CIODataBase::exportAllWPT;
    default:
        return nullptr;
    }
}

bool CIODataBase::hasWholeTableExport(const QString &tableCode)
{
    return wholeTableExport(tableCode) != nullptr;
}

bool CIODataBase::exportWholeTable(const QString &tableCode, QString connection, QString fileName)
{
    const auto write = wholeTableExport(tableCode);
    return write != nullptr && (this->*write)(connection, fileName);
}

// ---- 3D model and scene exports ----------------------------------------------

bool CIODataBase::exportM3D(QString connection, QString model, QString fileName)
{
    const char *logTag = "CIODataBase::exportM3D";
    // The companion model (for example the night version houseN.smf of
    // house.smf) is exported with the model.
    QString companion = model;
    companion.replace(QLatin1String("."), QLatin1String("N."));

    QSqlQuery rows = streamingQuery(connection);
    const QString selectModel = QStringLiteral("SELECT * FROM MOD WHERE name = ?");
    if (!execBound(rows, selectModel, model) || !rows.first()) {
        m_prompts.message(UserPrompts::Warning, tr("Erreur SQL"),
                          tr("Impossible de trouver l'objet %1 dans la base de donnée %2")
                              .arg(model, connection));
        qWarning().noquote()
            << QStringLiteral("MainWindow::on_btn3DObjectExport_clicked Object %1 %2 not found")
                   .arg(model, connection);
        return false;
    }
    if (!mayWrite(m_prompts, fileName))
        return false;
    QFile::remove(fileName);

    QFile file(fileName);
    if (!openForWriting(m_prompts, file, logTag,
                        tr("exportM3D: Impossible d'ouvrir le fichier %1")))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    writeModel(out, rows, connection, model);
    rows.finish();

    QSqlQuery companionRows = streamingQuery(connection);
    if (execBound(companionRows, selectModel, companion) && companionRows.first())
        writeModel(out, companionRows, connection, companion);
    companionRows.finish();

    if (!finishWriting(m_prompts, out, file, logTag))
        return false;
    m_prompts.message(UserPrompts::Information, QString(),
                      tr("L'objet 3D %1 a été enregistré dans %2").arg(model, fileName));
    return true;
}

bool CIODataBase::exportOBJ(QString connection, QDir dir, QString scene, QString fileName)
{
    const char *logTag = "CIODataBase::exportOBJ";
    QSqlQuery scenes = streamingQuery(connection);
    if (!execBound(scenes, QStringLiteral("SELECT * FROM FNM WHERE scene = ?"), scene) ||
        !scenes.first()) {
        m_prompts.message(UserPrompts::Warning, tr("Erreur SQL"),
                          tr("Impossible de trouver le projet %1 dans la base de donnée %2")
                              .arg(scene, connection));
        qWarning().noquote() << QStringLiteral("CIODataBase::exportOBJ Project %1 %2 not found")
                                    .arg(scene, connection);
        return false;
    }

    // The scene gets its own folder beside the export. Only a plain name is
    // used as a folder name: one with separators or ".." would point elsewhere.
    const bool plainName = !scene.isEmpty() && QFileInfo(scene).fileName() == scene &&
                           scene != QLatin1String(".") && scene != QLatin1String("..") &&
                           !scene.contains(QLatin1Char('\\'));
    if (plainName && !QDir(QStringLiteral("%1/%2/").arg(dir.path(), scene)).exists())
        dir.mkdir(scene);

    if (!mayWrite(m_prompts, fileName))
        return false;
    QFile::remove(fileName);

    QFile file(fileName);
    if (!openForWriting(m_prompts, file, logTag,
                        tr("exportOBJ: Impossible d'ouvrir le fichier %1")))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");

    out << "OBJ;FNM;-;scene;" << scene << ";\n";
    QList<int> sceneNumbers;
    do {
        out << "OBJ;FNM;+;" << formatRow(scenes) << '\n';
        sceneNumbers << scenes.value(3).toInt();
    } while (scenes.next());
    scenes.finish();

    // Every scene row brings its objects, in scene row order.
    QSqlQuery objects = streamingQuery(connection);
    for (int number : qAsConst(sceneNumbers)) {
        if (!execBound(objects, QStringLiteral("SELECT * FROM OBJ WHERE scn = ?"), number) ||
            !objects.first())
            continue;
        out << "OBJ;OBJ;-;scn;" << number << ";\n";
        do {
            out << "OBJ;OBJ;+;" << formatRow(objects) << '\n';
        } while (objects.next());
    }
    objects.finish();

    if (!finishWriting(m_prompts, out, file, logTag))
        return false;
    m_prompts.message(UserPrompts::Information, QString(),
                      tr("Le projet 3D %1 a été enregistré dans %2").arg(scene, fileName));
    return true;
}
