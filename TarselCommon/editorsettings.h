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
// "editor.ini" in the current directory is used.

#include <QString>

namespace EditorSettings {

// Keys of "editor.ini".
constexpr char WorkDirKey[] = "dir/dirWork";        // the work directory
constexpr char SimulatorDirKey[] = "dir/dirTarsel"; // the simulator directory chosen by the user
constexpr char CountryKey[] = "import/country";     // last country of the raw import
constexpr char WindowPosKey[] = "window/pos";       // the main window's position
QString tabSizeKey(int tab);                        // "window/tab0" ... "window/tab2"
constexpr char PreviewKey[] = "options/preview";    // preview before each update
constexpr char BackupKeepKey[] = "backup/keep";     // backups kept
// The map dock: a group and its keys.
constexpr char MapDockGroup[] = "mapDock";
constexpr char MapDockVisibleKey[] = "visible";
constexpr char MapDockAreaKey[] = "area";
constexpr char MapDockFloatingKey[] = "floating";
constexpr char MapDockGeometryKey[] = "geometry";

// The file the marker of an installation is, and the program's own folder
// name in the per-user directories.
constexpr char SimulatorMarker[] = "WendTarsel.exe";
constexpr char FolderName[] = "TarselEditor";

// The settings file in use: "editor.ini" until setFileName.
QString fileName();
void setFileName(const QString &path);

// Whether dir holds the simulator's program.
bool isSimulatorDirectory(const QString &dir);
// Whether startDir lies two levels below a simulator installation.
bool startedInsideSimulator(const QString &startDir);

// Where the files go for a program started in startDir (see above).
struct Locations
{
    bool insideSimulator = false;
    QString settings; // "editor.ini", or an absolute path
    QString debugLog; // "editor_debug.log", or an absolute path
};
Locations locationsFor(const QString &startDir);

// The simulator directory to use without asking, in this order: two levels
// above the current directory ("../../"), the directory remembered in the
// settings file; empty when neither holds the simulator.
QString knownSimulatorDirectory();
// Remembers the simulator directory the user chose.
void rememberSimulatorDirectory(const QString &dir);
// The work directory kept in the settings file (empty when none).
QString savedWorkDirectory();

} // namespace EditorSettings

#endif // EDITORSETTINGS_H
