/*
 * Keeps the editor's choices in an INI file and works out where that file and the debug log
 * belong. Each getter and setter opens its own QSettings on m_file, so no value is cached between
 * calls. Getters replace missing or unusable values with a default or an empty result, and several
 * setters ignore input that would erase a useful value. The static functions deal with location:
 * locationsFor proposes the paths, and setFileName changes the name that defaultFile returns.
 */
#include "editorsettings.h"

#include "backupstore.h"
#include "installation.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The file's name beside the program, and its keys.
constexpr char SettingsFile[] = "editor.ini";
// QSettings takes the part before the slash as a group, so this is dirWork under [dir]. These
// names are in users' existing files: renaming one loses the value saved under it.
constexpr char WorkDirKey[] = "dir/dirWork";        // the work directory
constexpr char SimulatorDirKey[] = "dir/dirTarsel"; // the simulator directory chosen by the user
constexpr char CountryKey[] = "import/country";     // last country of the raw import
constexpr char WindowPosKey[] = "window/pos";       // the main window's position
// A pattern, not a key: it goes through arg first, and tab 1 gives "window/tab1".
constexpr char TabSizeKey[] = "window/tab%1";       // the size of tab %1 (0 ... 2)
constexpr char PreviewKey[] = "options/preview";    // preview before each update
constexpr char BackupKeepKey[] = "backup/keep";     // backups kept
constexpr char NavDataGroup[] = "navdata";          // the last navdata conversion's choices
// The map dock: a group and its keys.
constexpr char MapDockGroup[] = "mapDock";
// This key and the next three are relative to MapDockGroup and need beginGroup first; the full
// name is "mapDock/visible".
constexpr char MapDockVisibleKey[] = "visible";
constexpr char MapDockAreaKey[] = "area";
constexpr char MapDockFloatingKey[] = "floating";
constexpr char MapDockGeometryKey[] = "geometry";

QString settingsKey(const char *name)
{
    return QLatin1String(name);
}

QString &currentFileName()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation. The reference returned is what lets setFileName replace it.
    static QString name = QLatin1String(SettingsFile);
    return name;
}

// The program's per-user folder under a generic location. For a program
// named TarselEditor with no organisation this is the location Qt gives the
// application itself (AppConfigLocation, AppLocalDataLocation), whatever
// name the running process has (tests have their own).
QString perUserFolder(QStandardPaths::StandardLocation generic)
{
    return QStandardPaths::writableLocation(generic) + QLatin1Char('/') +
           QLatin1String(EditorSettings::FolderName);
}

// Logs are state: $XDG_STATE_HOME where the XDG directories are used (an
// absolute path, else ~/.local/state), the local data directory elsewhere.
QString stateFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as empty. A relative path is ignored too, since it would make the
    // log's place depend on the current directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QLatin1Char('/') + QLatin1String(EditorSettings::FolderName);
#else
    return perUserFolder(QStandardPaths::GenericDataLocation);
#endif
}

} // namespace

EditorSettings::EditorSettings(const QString &file) : m_file(file) {}

QString EditorSettings::workDirectory() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(settingsKey(WorkDirKey), QString()).toString();
}

void EditorSettings::setWorkDirectory(const QString &path)
{
    // An empty path leaves the saved directory as it was, so this setter cannot clear it.
    if (path.isEmpty())
        return;
    // The change is written to the file at the latest when this object is destroyed at the end of
    // the method.
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(settingsKey(WorkDirKey), path);
}

QString EditorSettings::knownSimulatorDirectory() const
{
    // Relative to the current directory and returned as it stands, so it keeps its meaning only
    // while that directory does not change. It is tried first: an installation around the editor
    // wins over a remembered one.
    const QString beside = QStringLiteral("../../");
    if (isSimulatorDirectory(beside))
        return beside;
    const QSettings settings(m_file, QSettings::IniFormat);
    const QString remembered = settings.value(settingsKey(SimulatorDirKey)).toString();
    // Tested again on each call, because the remembered installation may have been moved or
    // deleted since.
    return isSimulatorDirectory(remembered) ? remembered : QString();
}

void EditorSettings::rememberSimulatorDirectory(const QString &dir)
{
    QSettings settings(m_file, QSettings::IniFormat);
    // Stored as an absolute path, so that it still holds when the editor is next started
    // elsewhere: "../sim" chosen from /home/u/ed is kept as /home/u/sim. Whether it holds the
    // simulator is tested on reading, not here.
    settings.setValue(settingsKey(SimulatorDirKey), QDir(dir).absolutePath());
}

QString EditorSettings::lastCountry() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(settingsKey(CountryKey)).toString().trimmed();
}

void EditorSettings::setLastCountry(const QString &country)
{
    // A blank name keeps the last real country.
    if (country.trimmed().isEmpty())
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(settingsKey(CountryKey), country.trimmed());
}

EditorSettings::NavDataChoices EditorSettings::navDataChoices() const
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(settingsKey(NavDataGroup));
    NavDataChoices c;
    // The INI format writes a list of one element like a plain string; toStringList makes it a
    // list again.
    c.paths = settings.value(QStringLiteral("paths")).toStringList();
    // The default is the value a new NavDataChoices starts with.
    c.area = settings.value(QStringLiteral("area"), c.area).toString();
    c.regions = settings.value(QStringLiteral("regions")).toString();
    c.countries = settings.value(QStringLiteral("countries")).toString();
    for (const QVariant &v : settings.value(QStringLiteral("box")).toList())
        c.box << v.toDouble();
    // The box has four numbers or none: a stored "1, 2, 3" gives an empty box rather than a
    // partial one.
    if (c.box.size() != 4)
        c.box.clear();
    c.replace = settings.value(QStringLiteral("replace"), false).toBool();
    return c;
}

// Empty choices are written as well, so a field the user cleared stays cleared. Group and keys
// must match those of navDataChoices.
void EditorSettings::setNavDataChoices(const NavDataChoices &c)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(settingsKey(NavDataGroup));
    settings.setValue(QStringLiteral("paths"), c.paths);
    settings.setValue(QStringLiteral("area"), c.area);
    settings.setValue(QStringLiteral("regions"), c.regions);
    settings.setValue(QStringLiteral("countries"), c.countries);
    // The numbers are wrapped one by one, since a QVariantList is what the getter's toList
    // expects.
    QVariantList box;
    for (double v : c.box)
        box << v;
    settings.setValue(QStringLiteral("box"), box);
    settings.setValue(QStringLiteral("replace"), c.replace);
}

std::optional<QPoint> EditorSettings::windowPosition() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    const QVariant pos = settings.value(settingsKey(WindowPosKey));
    // toPoint would turn a missing or unreadable value into (0, 0), which is a real position.
    // nullopt tells the caller that nothing usable was saved.
    if (!pos.isValid() || !pos.canConvert<QPoint>())
        return std::nullopt;
    return pos.toPoint();
}

void EditorSettings::setWindowPosition(const QPoint &pos)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(settingsKey(WindowPosKey), pos);
}

QSize EditorSettings::tabSize(int tab) const
{
    if (tab < 0 || tab >= TabCount)
        return QSize();
    const QSettings settings(m_file, QSettings::IniFormat);
    const QSize size = settings.value(QString::fromLatin1(TabSizeKey).arg(tab)).toSize();
    // A size such as 800 x 0 is valid for Qt but empty, so both tests are made. The QSize()
    // returned instead is invalid, which the caller can test with isValid().
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

void EditorSettings::setTabSize(int tab, const QSize &size)
{
    // The same limits as in tabSize: a collapsed tab does not overwrite its last usable size.
    if (tab < 0 || tab >= TabCount || !size.isValid() || size.isEmpty())
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(TabSizeKey).arg(tab), size);
}

bool EditorSettings::previewEnabled() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    // The preview is on until the user has turned it off.
    return settings.value(settingsKey(PreviewKey), true).toBool();
}

void EditorSettings::setPreviewEnabled(bool enabled)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(settingsKey(PreviewKey), enabled);
}

int EditorSettings::backupKeepCount() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    bool ok = false;
    const int count = settings.value(settingsKey(BackupKeepKey)).toInt(&ok);
    // A missing key or text such as "abc" leaves ok false, and 0 or -3 fails the second test: all
    // give the default. A stored 5 gives 5.
    return ok && count > 0 ? count : BackupStore::DefaultKeepCount;
}

EditorSettings::MapDock EditorSettings::mapDock() const
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(settingsKey(MapDockGroup));
    MapDock dock;
    const int area = settings.value(settingsKey(MapDockAreaKey), static_cast<int>(dock.area)).toInt();
    // Only the four single areas are accepted before the cast. Their values are 1, 2, 4 and 8, so
    // a stored 3, which combines two of them, or unreadable text, which gives 0, keeps the default
    // area.
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ||
        area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
        dock.area = static_cast<Qt::DockWidgetArea>(area);
    dock.visible = settings.value(settingsKey(MapDockVisibleKey), dock.visible).toBool();
    dock.floating = settings.value(settingsKey(MapDockFloatingKey), dock.floating).toBool();
    dock.geometry = settings.value(settingsKey(MapDockGeometryKey)).toByteArray();
    return dock;
}

void EditorSettings::setMapDock(const MapDock &dock)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(settingsKey(MapDockGroup));
    settings.setValue(settingsKey(MapDockVisibleKey), dock.visible);
    // Written as a plain number, the form in which mapDock reads and checks it.
    settings.setValue(settingsKey(MapDockAreaKey), static_cast<int>(dock.area));
    settings.setValue(settingsKey(MapDockFloatingKey), dock.floating);
    settings.setValue(settingsKey(MapDockGeometryKey), dock.geometry);
}

QString EditorSettings::defaultFile()
{
    return currentFileName();
}

void EditorSettings::setFileName(const QString &path)
{
    currentFileName() = path;
}

bool EditorSettings::isSimulatorDirectory(const QString &dir)
{
    return Installation::isSimulatorDirectory(dir);
}

bool EditorSettings::startedInsideSimulator(const QString &startDir)
{
    // Two levels up from /sim/tools/editor is /sim, which is the directory tested.
    return isSimulatorDirectory(startDir + QStringLiteral("/../.."));
}

EditorSettings::Locations EditorSettings::locationsFor(const QString &startDir)
{
    Locations where;
    where.insideSimulator = startedInsideSimulator(startDir);
    // Inside an installation the names are relative and lead to startDir only while it is the
    // current directory. Otherwise they are full paths in the per-user folders, which are not
    // created here.
    if (where.insideSimulator) {
        where.settings = QLatin1String(SettingsFile);
        where.debugLog = QStringLiteral("editor_debug.log");
    } else {
        where.settings = perUserFolder(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + QLatin1String(SettingsFile);
        where.debugLog = stateFolder() + QStringLiteral("/editor_debug.log");
    }
    return where;
}
