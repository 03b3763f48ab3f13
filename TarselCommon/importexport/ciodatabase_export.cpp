// The writing side of the exchange files: record formatters, whole-table
// exports of NAV and WPT, and the exports of one 3D model and one 3D scene.
//
// Rows are read through forward-only queries and written one by one, so an
// export holds one row in memory whatever the size of the table. Files are
// written in UTF-8, the encoding the importer reads, with a single line feed
// at the end of every line.

#include "ciodatabase.h"

#include "editortables.h"
#include "exchangewriter.h"
#include "userprompts.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace {

// The values of the record's first n fields, each followed by ";".
QString recordText(const QSqlRecord &record, int n)
{
    QStringList values;
    const int count = qMin(n, record.count());
    for (int i = 0; i < count; ++i)
        values << Exchange::valueText(record.value(i));
    return Exchange::joinFields(values, Exchange::Ending::Separator);
}

} // namespace

QString CIODataBase::formatValue(const QVariant &value)
{
    return Exchange::valueText(value);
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
// integer, R real, H hex. `integers` names text columns written as numbers
// all the same.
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

// The values of the row the query stands on after a layout. Reals are
// written in their shortest exact form: six digits would change a model's
// heights on their way out (1234567.5 would come back as 1234570).
QStringList layoutValues(const QSqlQuery &query, const QByteArray &layout)
{
    QStringList values;
    for (int i = 0; i < layout.size(); ++i) {
        const QVariant value = query.value(i);
        switch (layout[i]) {
        case 'I':
            values << QString::number(value.toInt());
            break;
        case 'R':
            values << Exchange::realText(value.toDouble());
            break;
        case 'H':
            values << Exchange::blobText(value.toByteArray());
            break;
        default:
            values << Exchange::valueText(value);
            break;
        }
    }
    return values;
}

// The same values separated by ";". They are joined rather than substituted
// into a "%1;%2..." template one after the other, so a value that itself
// contains "%2" is written as it stands.
QString formatLayout(const QSqlQuery &query, const QByteArray &layout)
{
    return Exchange::joinFields(layoutValues(query, layout));
}

// The first n values of the row the query stands on: those of the table's
// columns, whatever an installation's table adds after them.
QVariantList rowValues(const QSqlQuery &query, int n)
{
    QVariantList values;
    const int count = qMin(n, query.record().count());
    for (int i = 0; i < count; ++i)
        values << query.value(i);
    return values;
}

// The lines an export leaves out because a value cannot go into an exchange
// line (a ";" or a line break in a name), and why the first one could not.
struct Skipped
{
    explicit Skipped(const char *tag) : logTag(tag) {}

    const char *logTag;
    int count = 0;
    QString first;

    void add(const QString &why)
    {
        if (count++ == 0)
            first = why;
        qWarning().noquote() << logTag << why;
    }
    // What the export's closing message adds, or nothing.
    QString note() const
    {
        if (count == 0)
            return QString();
        return QLatin1Char('\n') +
               CIODataBase::tr("%1 lignes n'ont pas été écrites : %2").arg(count).arg(first);
    }
};

// Writes the line, or counts it as skipped when it could not be composed.
void writeLine(QTextStream &out, const QString &line, const QString &why, Skipped &skipped)
{
    if (line.isEmpty())
        skipped.add(why);
    else
        out << line << '\n';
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

void reportFileError(UserPrompts &prompts, const char *logTag, const QString &text)
{
    prompts.message(UserPrompts::Warning, CIODataBase::tr("Erreur CSV"), text);
    qWarning() << logTag << text;
}

// How an export replaces a file it was allowed to: by emptying it (the table
// exports), or by deleting it first (the model and scene exports).
enum class Replace
{
    Empty,
    Delete
};

// Asks before replacing an existing file, then opens it empty for writing,
// with `out` writing UTF-8 into it. False when the user keeps the file or
// when it does not open (that failure is reported).
bool beginFile(UserPrompts &prompts, QFile &file, QTextStream &out, const char *logTag,
               Replace replace)
{
    const QString fileName = file.fileName();
    if (QFile::exists(fileName) &&
        !prompts.ask(CIODataBase::tr("Attention"), CIODataBase::overwriteQuestion(fileName)))
        return false;
    if (replace == Replace::Delete)
        QFile::remove(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportFileError(prompts, logTag,
                        CIODataBase::tr("Impossible d'ouvrir le fichier %1").arg(fileName));
        return false;
    }
    out.setDevice(&file);
    out.setCodec("UTF-8");
    return true;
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
    const char *logTag;
};

// Writes the whole table: the delete line that empties it, then a replace
// line per row; the count is that of the rows with a key.
bool writeWholeTable(UserPrompts &prompts, const QString &connection, const QString &fileName,
                     const TarselSchema::EditorTable &table, const TableExport &spec)
{
    const Exchange::Writer writer(table.dbCode, table.code, Exchange::Ending::Separator);
    QSqlQuery rows = streamingQuery(connection);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1;").arg(table.code)) || !rows.first())
        return false;
    QFile file(fileName);
    QTextStream out;
    if (!beginFile(prompts, file, out, spec.logTag, Replace::Empty))
        return false;
    out << writer.tableDeleteLine() << '\n';
    Skipped skipped(spec.logTag);
    const int columns = writer.table()->valueCount();
    do {
        QString why;
        writeLine(out, writer.replaceLine(rowValues(rows, columns), &why), why, skipped);
    } while (rows.next());
    rows.finish();
    if (!finishWriting(prompts, out, file, spec.logTag))
        return false;

    QSqlQuery count(QSqlDatabase::database(connection));
    int exported = 0;
    if (count.exec(
            QStringLiteral("SELECT COUNT(%1) FROM %2").arg(table.primaryKey.first(), table.code)) &&
        count.first())
        exported = count.value(0).toInt();
    prompts.message(UserPrompts::Information, CIODataBase::tr("Exportation"),
                    CIODataBase::tr(spec.successText, nullptr, int(exported)).arg(fileName) +
                        skipped.note());
    return true;
}

// Writes the delete line and the rows of one model, then its texture block
// when the texture has rows. The query stands on the model's first row. A
// model or texture whose name no delete line can carry is left out.
void writeModel(QTextStream &out, QSqlQuery &modelRows, const QString &connection,
                const QString &model, Skipped &skipped)
{
    using Exchange::Ending;
    const QString texture = modelRows.value(3).toString();
    QString why;
    const QString deleteModel =
        Exchange::Writer("M3D", "MOD", Ending::Separator).deleteLine(model, &why);
    if (deleteModel.isEmpty())
        return skipped.add(why);
    const Exchange::Writer models("M3D", "MOD", Ending::Bare);
    out << deleteModel << '\n';
    do {
        writeLine(out, models.replaceLine(layoutValues(modelRows, modLayout()), &why), why,
                  skipped);
    } while (modelRows.next());

    QSqlQuery textures = streamingQuery(connection);
    if (execBound(textures, QStringLiteral("SELECT * FROM TEXTURE WHERE xname = ?"), texture) &&
        textures.first()) {
        const QString deleteTexture =
            Exchange::Writer("M3D", "TEXTURE", Ending::Separator).deleteLine(texture, &why);
        if (deleteTexture.isEmpty())
            return skipped.add(why);
        const Exchange::Writer texturesWriter("M3D", "TEXTURE", Ending::Bare);
        out << deleteTexture << '\n';
        do {
            writeLine(out,
                      texturesWriter.replaceLine(layoutValues(textures, textureLayout()), &why),
                      why, skipped);
        } while (textures.next());
    }
}

} // namespace

QString CIODataBase::overwriteQuestion(const QString &fileName)
{
    return tr("Le fichier %1 existe déjà.\nVoulez vous l'écraser ?").arg(fileName);
}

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
    if (!model)
        return QString();
    QStringList values;
    const int columns = model->columnCount();
    for (int c = 0; c < columns; ++c)
        values << Exchange::valueText(model->data(model->index(row, c)));
    return Exchange::joinFields(values, Exchange::Ending::Separator);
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
        {QT_TR_N_NOOP("%n NAVAID ont été exportés dans %1"), "CIODataBase::exportAllNAV"});
}

bool CIODataBase::exportAllWPT(QString connection, QString fileName)
{
    return writeWholeTable(
        m_prompts, connection, fileName, *TarselSchema::editorTable(TarselSchema::WPT),
        {QT_TR_N_NOOP("%n WAYPOINT ont été exportés dans %1"), "CIODataBase::exportAllWPT"});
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
        qWarning().noquote() << QStringLiteral("CIODataBase::exportM3D Object %1 %2 not found")
                                    .arg(model, connection);
        return false;
    }
    QFile file(fileName);
    QTextStream out;
    if (!beginFile(m_prompts, file, out, logTag, Replace::Delete))
        return false;
    Skipped skipped(logTag);
    writeModel(out, rows, connection, model, skipped);
    rows.finish();

    QSqlQuery companionRows = streamingQuery(connection);
    if (execBound(companionRows, selectModel, companion) && companionRows.first())
        writeModel(out, companionRows, connection, companion, skipped);
    companionRows.finish();

    if (!finishWriting(m_prompts, out, file, logTag))
        return false;
    m_prompts.message(UserPrompts::Information, QString(),
                      tr("L'objet 3D %1 a été enregistré dans %2").arg(model, fileName) +
                          skipped.note());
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

    QFile file(fileName);
    QTextStream out;
    if (!beginFile(m_prompts, file, out, logTag, Replace::Delete))
        return false;

    using Exchange::Ending;
    const Exchange::Writer files("OBJ", "FNM", Ending::Separator);
    const Exchange::Writer objectsWriter("OBJ", "OBJ", Ending::Separator);
    Skipped skipped(logTag);
    QString why;
    // The scene was found by its name, so its delete line can be written
    // unless the name holds what no field may.
    const QString deleteFiles = files.deleteLine(scene, &why);
    if (deleteFiles.isEmpty())
        skipped.add(why);
    QList<int> sceneNumbers;
    if (!deleteFiles.isEmpty()) {
        out << deleteFiles << '\n';
        do {
            writeLine(out, files.replaceLine(rowValues(scenes, files.table()->valueCount()), &why),
                      why, skipped);
            sceneNumbers << scenes.value(3).toInt();
        } while (scenes.next());
    }
    scenes.finish();

    // Every scene row brings its objects, in scene row order.
    QSqlQuery objects = streamingQuery(connection);
    const int objectColumns = objectsWriter.table()->valueCount();
    for (int number : qAsConst(sceneNumbers)) {
        if (!execBound(objects, QStringLiteral("SELECT * FROM OBJ WHERE scn = ?"), number) ||
            !objects.first())
            continue;
        out << objectsWriter.deleteLine(QString::number(number)) << '\n';
        do {
            writeLine(out, objectsWriter.replaceLine(rowValues(objects, objectColumns), &why), why,
                      skipped);
        } while (objects.next());
    }
    objects.finish();

    if (!finishWriting(m_prompts, out, file, logTag))
        return false;
    m_prompts.message(UserPrompts::Information, QString(),
                      tr("Le projet 3D %1 a été enregistré dans %2").arg(scene, fileName) +
                          skipped.note());
    return true;
}
