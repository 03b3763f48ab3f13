/*
 * Prepares a directory to start the main window in, creates the window there and waits for its
 * apply flow. The constructor changes the current directory before it writes "editor.ini", because
 * that name is relative, and start() must come after both.
 */
#include "windowfixture.h"

#include "applyflow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

WindowFixture::WindowFixture(const Setup &setup) : m_install(setup.demo)
{
    m_previousDir = QDir::currentPath();
    m_startDir = setup.besideSimulator ? m_install.startDir() : m_elsewhere.path();
    QDir::setCurrent(m_startDir);
    if (setup.savedWorkDir) {
        QSettings ini(QStringLiteral("editor.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("dir/dirWork"), m_install.workDir());
    }
}

WindowFixture::~WindowFixture()
{
    window.reset();
    QDir::setCurrent(m_previousDir);
}

MainWindow *WindowFixture::start()
{
    window = std::make_unique<MainWindow>();
    return window.get();
}

MainWindow *sharedWindow(std::unique_ptr<WindowFixture> &fixture)
{
    if (!fixture) {
        fixture = std::make_unique<WindowFixture>();
        if (!fixture->valid())
            qFatal("demo installation: %s", qPrintable(fixture->install().error()));
        fixture->start();
    }
    return fixture->window.get();
}

bool WindowFixture::waitForApply(int timeoutMs) const
{
    const ApplyFlow *flow = window->findChild<ApplyFlow *>();
    if (!flow)
        return false;
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop, so the flow and the timer that answers its boxes go on between
    // two looks at isBusy().
    while (flow->isBusy() && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return !flow->isBusy();
}
