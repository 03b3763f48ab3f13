#ifndef EDITORSETTINGS_H
#define EDITORSETTINGS_H

// The editor's own settings file, "editor.ini", every key it holds, and where
// the editor keeps its files.
//
// Started from inside a simulator installation (WendTarsel.exe two levels
// above the current directory), the editor keeps "editor.ini" and
// "editor_debug.log" in the current directory, beside the program. Started
// anywhere else (from a desktop menu, in the home directory), it keeps them
// per user: the settings in the configuration directory
// (QStandardPaths::AppConfigLocation of the program, ~/.config/TarselEditor
// on Linux), the log in the state directory ($XDG_STATE_HOME/TarselEditor,
// ~/.local/state/TarselEditor by default; the local data directory on other
// systems).
//
// The program chooses the place once at start-up (setFileName); until then
// "editor.ini" in the current directory is used. The keys of the file and
// their defaults are written in editorsettings.cpp alone.

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A plain value: the settings file it reads and writes. Every getter reads
// the file as it is now and every setter writes it at once, so that two
// objects of the same file, the window's and the command line's, never
// disagree. A missing or unreadable file gives every default; a file that
// cannot be written is not reported.
class EditorSettings
{
public:
    // The file in use by the program (defaultFile()) unless another is named.
    explicit EditorSettings(const QString &file = defaultFile());
    QString settingsFile() const { return m_file; }

    // The work directory: empty until chosen. An empty path is not saved, so
    // the next start asks again.
    QString workDirectory() const;
    void setWorkDirectory(const QString &path);

    // The simulator directory to use without asking, in this order: two
    // levels above the current directory ("../../"), the directory
    // remembered in the file; empty when neither holds the simulator.
    QString knownSimulatorDirectory() const;
    // Remembers the simulator directory the user chose (absolute).
    void rememberSimulatorDirectory(const QString &dir);

    // The country code last used by the raw import (trimmed); empty until
    // one is used, and an empty one is not saved.
    QString lastCountry() const;
    void setLastCountry(const QString &country);

    // The choices of the last X-Plane / FlightGear conversion: its files or
    // directories, its area ("world", "regions", "countries" or "box") with
    // the text of each, and whether it replaced what the area held.
    struct NavDataChoices
    {
        QStringList paths;
        QString area = QStringLiteral("world");
        QString regions;
        QString countries;
        QList<double> box; // south, west, north, east; empty until one is used
        bool replace = false;
    };
    NavDataChoices navDataChoices() const;
    void setNavDataChoices(const NavDataChoices &choices);

    // The main window's position, none until it was once shown.
    std::optional<QPoint> windowPosition() const;
    void setWindowPosition(const QPoint &pos);
    // The size of each of the window's tabs; invalid until the tab was
    // shown (and an invalid or empty size is not saved).
    static constexpr int TabCount = 3;
    QSize tabSize(int tab) const;
    void setTabSize(int tab, const QSize &size);

    // Show what an update would change before applying it (on by default).
    bool previewEnabled() const;
    void setPreviewEnabled(bool enabled);
    // How many backups of applies are kept (BackupStore::DefaultKeepCount
    // unless a positive count is set).
    int backupKeepCount() const;

    // The map dock: whether it is shown (hidden the first time), the side it
    // is docked on (one of the four sides; the right by default), whether it
    // floats and its geometry then.
    struct MapDock
    {
        bool visible = true; // beside the tabs from the first start
        Qt::DockWidgetArea area = Qt::RightDockWidgetArea;
        bool floating = false;
        QByteArray geometry;
    };
    MapDock mapDock() const;
    void setMapDock(const MapDock &dock);

    // The program's own folder name in the per-user directories.
    static constexpr char FolderName[] = "TarselEditor";

    // The settings file in use by the program: "editor.ini" until
    // setFileName, which the program calls once at start-up.
    static QString defaultFile();
    static void setFileName(const QString &path);

    // Whether dir holds the simulator's program.
    static bool isSimulatorDirectory(const QString &dir);
    // Whether startDir lies two levels below a simulator installation.
    static bool startedInsideSimulator(const QString &startDir);

    // Where the files go for a program started in startDir (see above).
    struct Locations
    {
        bool insideSimulator = false;
        QString settings; // "editor.ini", or an absolute path
        QString debugLog; // "editor_debug.log", or an absolute path
    };
    static Locations locationsFor(const QString &startDir);

private:
    QString m_file;
};

#endif // EDITORSETTINGS_H
