// Work on a worker thread: progress, cancel between steps, questions asked on
// the GUI thread in order, the progress panel and the widgets it disables,
// and an event loop that keeps running meanwhile.

#include "backgroundjob.h"
#include "jobprogresspanel.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QSemaphore>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>

namespace {

// A window with a panel and two buttons that touch the databases, one of
// them already disabled.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(update);
        layout->addWidget(execute);
        layout->addWidget(panel);
        execute->setEnabled(false);
        widget.show();
    }
    QWidget widget;
    QPushButton *update = new QPushButton("update");
    QPushButton *execute = new QPushButton("execute");
    JobProgressPanel *panel = new JobProgressPanel;
    QPushButton *cancel() const { return panel->findChild<QPushButton *>("btnJobCancel"); }
    QProgressBar *bar() const { return panel->findChild<QProgressBar *>("progressJob"); }
};

} // namespace

class TstBackgroundJob : public QObject
{
    Q_OBJECT

private slots:
    void statusText_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("not started") << 0ll << 200000ll << 0ll << "0 / 200000 lignes";
        QTest::newRow("nothing counted yet") << 0ll << 0ll << 0ll << "Préparation…";
        QTest::newRow("no time yet") << 10ll << 200000ll << 0ll << "10 / 200000 lignes";
        QTest::newRow("running") << 40000ll << 200000ll << 2000ll
                                 << "40000 / 200000 lignes - 20000 lignes/s - reste 0:08";
        QTest::newRow("rounded up")
            << 1ll << 3ll << 1000ll << "1 / 3 lignes - 1 lignes/s - reste 0:02";
        QTest::newRow("over an hour") << 1000ll << 4000000ll << 1000ll
                                      << "1000 / 4000000 lignes - 1000 lignes/s - reste 1:06:39";
        QTest::newRow("done") << 200000ll << 200000ll << 8000ll
                              << "200000 / 200000 lignes - 25000 lignes/s";
    }
    void statusText()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(JobProgressPanel::statusText(done, total, elapsedMs, QLocale::c()), text);
    }

    // The bar reaches the total, the busy widgets are disabled for the run
    // only, and the event loop keeps ticking while the job works.
    void progressReachesTotal()
    {
        Window w;
        BackgroundRunner runner;
        QSignalSpy finished(&runner, &BackgroundRunner::finished);
        const qint64 total = 3000;
        std::atomic<bool> onWorker{false};
        std::atomic<bool> guiRanMeanwhile{false};
        const QThread *gui = QThread::currentThread();

        QVERIFY(runner.launch([&](JobContext &job) {
            onWorker = QThread::currentThread() != gui;
            for (qint64 i = 0; i < total && !job.isCancelled(); ++i) {
                if (i == total / 2) {
                    // Half-way, the job waits for an event handled by the GUI
                    // thread's loop: it only comes back if that loop runs
                    // while the job is under way.
                    QSemaphore handled;
                    QMetaObject::invokeMethod(
                        qApp,
                        [&] {
                            guiRanMeanwhile = true;
                            handled.release();
                        },
                        Qt::QueuedConnection);
                    handled.acquire();
                }
                job.progress(i + 1, total);
            }
        }));
        w.panel->follow(&runner, {w.update, w.execute});
        QVERIFY(!runner.launch([](JobContext &) {})); // one job at a time
        QVERIFY(w.panel->isVisible());
        QVERIFY(!w.update->isEnabled());
        QVERIFY(finished.wait(60000));

        QVERIFY(onWorker);
        QVERIFY(guiRanMeanwhile);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(w.bar()->maximum(), int(total));
        QCOMPARE(w.bar()->value(), int(total));
        QVERIFY(!runner.isRunning());
        QVERIFY(!w.panel->isVisible());
        QVERIFY(w.update->isEnabled());
        QVERIFY(!w.execute->isEnabled()); // was disabled before the job
    }

    // Cancel is seen at the next step boundary: the step under way finishes,
    // no further one starts. The click happens during step 50 (from a
    // question, so the moment is exact).
    void cancelStopsAtNextStep()
    {
        Window w;
        BackgroundRunner runner;
        QSignalSpy finished(&runner, &BackgroundRunner::finished);
        std::atomic<int> steps{0};
        QVERIFY(runner.launch([&](JobContext &job) {
            for (int i = 0; i < 1000 && !job.isCancelled(); ++i) {
                if (i == 50)
                    job.ask(
                        [&w] {
                            w.cancel()->click();
                            return 0;
                        },
                        -1);
                steps = i + 1;
                job.progress(i + 1, 1000);
            }
        }));
        w.panel->follow(&runner, {w.update});
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(steps.load(), 51);
        QCOMPARE(w.bar()->value(), 51);
        QVERIFY(w.update->isEnabled());
        QVERIFY(!w.panel->isVisible());
    }

    // Questions run on the GUI thread one after the other, in the order the
    // job asks them, each answer back to the question that got it; a real
    // modal box works as a question.
    void questionsInOrder()
    {
        BackgroundRunner runner;
        QSignalSpy finished(&runner, &BackgroundRunner::finished);
        QStringList asked;
        QList<int> answers;
        const QThread *gui = QThread::currentThread();
        QVERIFY(runner.launch([&](JobContext &job) {
            for (int i = 0; i < 20; ++i) {
                answers << job.ask(
                    [&asked, gui, i] {
                        asked << QStringLiteral("%1%2").arg(i).arg(
                            QThread::currentThread() == gui ? "" : " off the GUI thread");
                        return i * 10;
                    },
                    -1);
            }
            answers << job.ask(
                [] {
                    QTimer::singleShot(50, [] {
                        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        if (box)
                            box->button(QMessageBox::No)->click();
                    });
                    return int(QMessageBox::question(nullptr, "Tarsel Editor", "Supprimer ?"));
                },
                -1);
        }));
        QVERIFY(finished.wait(60000));
        QStringList expected;
        QList<int> expectedAnswers;
        for (int i = 0; i < 20; ++i) {
            expected << QString::number(i);
            expectedAnswers << i * 10;
        }
        expectedAnswers << int(QMessageBox::No);
        QCOMPARE(asked, expected);
        QCOMPARE(answers, expectedAnswers);
    }

    // A runner destroyed while its job waits for an answer does not hang:
    // the job gets the fallback, the question is never shown.
    void destroyedWhileAsking()
    {
        std::atomic<bool> asking{false};
        std::atomic<int> answer{0};
        bool shown = false;
        {
            BackgroundRunner runner;
            QVERIFY(runner.launch([&](JobContext &job) {
                asking = true;
                answer = job.ask(
                    [&shown] {
                        shown = true;
                        return 1;
                    },
                    7);
                job.ask(
                    [&shown] {
                        shown = true;
                        return 1;
                    },
                    8);
            }));
            // No event is processed here, so the question stays queued.
            while (!asking)
                QThread::msleep(1);
            QThread::msleep(20);
        }
        QCoreApplication::processEvents();
        QCOMPARE(answer.load(), 7);
        QVERIFY(!shown);
    }
};

QTEST_MAIN(TstBackgroundJob)
#include "tst_backgroundjob.moc"
