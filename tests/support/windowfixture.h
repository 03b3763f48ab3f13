#ifndef WINDOWFIXTURE_H
#define WINDOWFIXTURE_H

// The main window on a throw-away demo installation, started as a user starts
// the editor: from a directory two levels below the simulator, with the work
// directory saved in "editor.ini" so that no directory chooser opens.
//
// The settings singleton and the database connections are process-wide, so
// keep at most one fixture alive at a time. The destructor deletes the window
// first (releasing the singleton), restores the current directory, then
// removes the installation (closing every connection).

#include "mainwindow.h"
#include "testinstall.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class WindowFixture
{
public:
    struct Setup
    {
        bool besideSimulator = true; // start two levels below the simulator
        bool savedWorkDir = true;    // "editor.ini" names the work directory
        DemoInstall::Options demo;
    };

    WindowFixture() : WindowFixture(Setup()) {}
    // Writes the installation and makes the start directory current; the
    // window is created by start().
    explicit WindowFixture(const Setup &setup);
    ~WindowFixture();

    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // Creates the window, not shown yet.
    MainWindow *start();

    bool valid() const { return m_install.isValid(); }
    const TestInstall &install() const { return m_install; }
    QString startDir() const { return m_startDir; }

    // A child widget of the window by object name, or nullptr.
    template <typename T> T *find(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // Runs the event loop until the window's apply flow ("Mise à jour",
    // "CSV Exécute") has ended, its boxes answered meanwhile; false on
    // timeout.
    bool waitForApply(int timeoutMs = 120000) const;

    std::unique_ptr<MainWindow> window;

private:
    TestInstall m_install;
    QTemporaryDir m_elsewhere; // the start directory when not beside the simulator
    QString m_previousDir;
    QString m_startDir;
};

// The window a whole test program shares: the fixture and its window are made
// on the first call (an installation that cannot be written ends the
// program), later calls return the same window. Reset `fixture` in
// cleanupTestCase().
MainWindow *sharedWindow(std::unique_ptr<WindowFixture> &fixture);

#endif // WINDOWFIXTURE_H
