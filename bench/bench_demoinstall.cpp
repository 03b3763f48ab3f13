// Writing the large demo data set: generated waypoints and navaids.
//
// Times DemoInstall::create with many generated rows, then, in the same
// process, the floor that any generator pays: the same number of rows of
// fixed values inserted into the same tables through one prepared statement
// in one transaction. The ratio shows what generating keys, names, positions
// and tile keys adds to plain storage.
//
// Usage: bench_demoinstall [waypoints] [navaids]   (default 200000 20000)

#include "demoinstall.h"
#include "tarselschema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>

namespace {

// Inserts `count` rows of fixed values (only the key changes) into `table`.
bool insertFixedRows(const QString &path, const QString &dbCode, const QString &table, int count)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(dbCode, table);
    const DescriptorList &fields = *t->descriptors;
    const int keyColumn = fields.indexOf(QStringLiteral("ukey"));
    const QString name = QStringLiteral("bench_demoinstall");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            q.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            q.exec(QStringLiteral("PRAGMA cache_size = -131072"));
            QStringList cols, marks;
            for (const QString &c : t->columns) {
                cols << QLatin1Char('"') + c + QLatin1Char('"');
                marks << QStringLiteral("?");
            }
            db.transaction();
            ok = q.prepare(
                QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                    .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            for (int i = 0; ok && i < count; ++i) {
                for (int c = 0; c < fields.count; ++c) {
                    if (c == keyColumn)
                        q.bindValue(c, QStringLiteral("K%1").arg(i));
                    else if (fields[c].type == 'C')
                        q.bindValue(c, QStringLiteral("ABCDE"));
                    else
                        q.bindValue(c, fields[c].type == 'I' ? QVariant(1) : QVariant(1.5));
                }
                ok = q.exec();
                if (!ok)
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            }
            ok = db.commit() && ok;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DemoInstall::Options opt;
    opt.waypoints = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    opt.navaids = argc > 2 ? QByteArray(argv[2]).toInt() : 20000;

    QTemporaryDir tmp;
    QString error;
    QElapsedTimer clock;

    // The sample alone, so that the generated part can be told apart.
    clock.start();
    if (!DemoInstall::create(tmp.filePath(QStringLiteral("small")), {}, &error)) {
        std::fprintf(stderr, "demo installation failed: %s\n", qPrintable(error));
        return 1;
    }
    const double sampleMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    if (!DemoInstall::create(tmp.filePath(QStringLiteral("large")), opt, &error)) {
        std::fprintf(stderr, "demo installation failed: %s\n", qPrintable(error));
        return 1;
    }
    const double largeMs = clock.nsecsElapsed() / 1e6;
    const double generatedMs = largeMs - sampleMs;

    // Reference: fixed rows into fresh empty databases of the same schema.
    const QString wpt = tmp.filePath(QStringLiteral("ref-WPT.db"));
    const QString gen = tmp.filePath(QStringLiteral("ref-GEN.db"));
    if (!DemoInstall::createDatabase(wpt, QStringLiteral("WPT"), &error) ||
        !DemoInstall::createDatabase(gen, QStringLiteral("GEN"), &error)) {
        std::fprintf(stderr, "reference databases failed: %s\n", qPrintable(error));
        return 1;
    }
    clock.restart();
    if (!insertFixedRows(wpt, QStringLiteral("WPT"), QStringLiteral("WPT"), opt.waypoints) ||
        !insertFixedRows(gen, QStringLiteral("GEN"), QStringLiteral("NAV"), opt.navaids)) {
        std::fprintf(stderr, "reference insert failed\n");
        return 1;
    }
    const double referenceMs = clock.nsecsElapsed() / 1e6;

    std::printf("rows: %d waypoints + %d navaids\n", opt.waypoints, opt.navaids);
    std::printf("whole installation (sample + generated): %9.1f ms\n", largeMs);
    std::printf("  sample alone:                          %9.1f ms\n", sampleMs);
    std::printf("generated rows:                          %9.1f ms\n", generatedMs);
    std::printf("reference, fixed rows:                   %9.1f ms\n", referenceMs);
    std::printf("ratio generated / reference:             %9.2f\n",
                referenceMs > 0 ? generatedMs / referenceMs : 0.0);
    return 0;
}
