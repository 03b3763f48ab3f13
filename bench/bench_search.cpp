// Typing into the search field of the record tab on a large waypoint table.
//
// Builds a demo installation with many generated waypoints, starts the main
// window two levels below it and types prefixes into edSearch with the
// waypoint table chosen, timing each keystroke until the result table has
// painted. The reference, run in the same process on the same data, is the
// eager way of showing a result: every matching row fetched into the model
// and every row sized to its contents.
//
// Usage: bench_search [waypoints]   (default 200000; run offscreen)

#include "benchinstall.h"
#include "ceditglobalvar.h"
#include "mainwindow.h"
#include "sqlmgr.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextStream>

#include <cstdio>

namespace {

struct Figures
{
    double totalMs = 0;
    double worstMs = 0;
    int keystrokes = 0;
    int rowsShown = 0;
};

void account(Figures &f, qint64 ns, int rows)
{
    const double ms = ns / 1e6;
    f.totalMs += ms;
    f.worstMs = qMax(f.worstMs, ms);
    ++f.keystrokes;
    f.rowsShown = rows;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;

    const std::unique_ptr<WindowFixture> install = benchInstallation(count);
    if (!install)
        return 1;
    WindowFixture &fixture = *install;

    // Prefixes typed one after the other, as a user would.
    const QStringList words = {QStringLiteral("BA"), QStringLiteral("LO"), QStringLiteral("TU"),
                               QStringLiteral("OKIPA")};

    Figures window, eager;
    {
        MainWindow &w = *fixture.start();
        w.resize(1200, 600);
        w.show();
        app.processEvents();
        auto *tables = w.findChild<QComboBox *>(QStringLiteral("cbTable"));
        auto *edit = w.findChild<QLineEdit *>(QStringLiteral("edSearch"));
        auto *view = w.findChild<QTableView *>(QStringLiteral("tableList"));
        tables->setCurrentIndex(5);
        app.processEvents();

        // The reference view: the same kind of table, shown beside the window.
        QTableView reference;
        reference.resize(800, 500);
        reference.show();
        QSqlQueryModel *referenceModel = nullptr;
        SqlMgr *sql = w.globalVar->sqlMgr;

        for (const QString &word : words) {
            edit->clear();
            app.processEvents();
            for (int n = 1; n <= word.size(); ++n) {
                const QString text = word.left(n);

                QElapsedTimer t;
                t.start();
                edit->setText(text.toLower());
                view->viewport()->repaint();
                app.processEvents();
                account(window, t.nsecsElapsed(), w.resultModel->rowCount());

                t.restart();
                auto *model = new QSqlQueryModel;
                QSqlQuery query(QSqlDatabase::database(w.globalVar->connWPT));
                sql->searchWPT(text, false, query);
                model->setQuery(query);
                while (model->canFetchMore())
                    model->fetchMore();
                reference.setModel(model);
                reference.resizeRowsToContents();
                reference.viewport()->repaint();
                app.processEvents();
                delete referenceModel;
                referenceModel = model;
                account(eager, t.nsecsElapsed(), model->rowCount());
            }
        }
        reference.setModel(nullptr);
        delete referenceModel;
        fixture.window.reset();
    }

    QTextStream out(stdout);
    out << QStringLiteral("keystrokes: %1 on %2 waypoints\n").arg(window.keystrokes).arg(count);
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("per keystroke (ms)"), -22)
               .arg(QStringLiteral("window"), 12)
               .arg(QStringLiteral("eager ref."), 12);
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("mean"), -22)
               .arg(window.totalMs / window.keystrokes, 12, 'f', 2)
               .arg(eager.totalMs / eager.keystrokes, 12, 'f', 2);
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("worst"), -22)
               .arg(window.worstMs, 12, 'f', 2)
               .arg(eager.worstMs, 12, 'f', 2);
    out << QStringLiteral("mean ratio window/eager: %1\n")
               .arg(window.totalMs / eager.totalMs, 0, 'f', 3);
    return 0;
}
