/*
 * Sets up the program's shared state: database folders, open connections and latitude tables.
 * init() reads the folders from the settings file, opens the databases found there and, if no
 * version mismatch stops it, builds the latitude bands. The tile and grid methods then pass those
 * bands to the Geo functions, so they need a successful init() first. The database steps loop over
 * Databases::all() and reach the matching members through member pointers.
 */
#include "cglobalvar.h"

#include "databases.h"
#include "geo.h"
#include "sqlmgr.h"
#include "userprompts.h"

#include <QCoreApplication>

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <iterator>

CGlobalVar::CGlobalVar() : sqlMgr(new SqlMgr)
{
    // Zeroed so the tables hold defined values until init() fills them.
    std::fill(std::begin(latBand), std::end(latBand), 0.0);
    std::fill(std::begin(latBandSec), std::end(latBandSec), 0.0);
    std::fill(std::begin(latHalfBand), std::end(latHalfBand), 0.0);
    std::fill(std::begin(latHalfBandSec), std::end(latHalfBandSec), 0.0);
}

// The connections stay registered in Qt's registry: they are reached by name
// and end with the process, so the manager going away closes nothing.
CGlobalVar::~CGlobalVar()
{
    delete sqlMgr;
}

bool CGlobalVar::init()
{
    return init(UserPrompts::silent());
}

// The folders must be known before the files are searched for. The half bands come last because
// they are computed from latBand.
bool CGlobalVar::init(UserPrompts &prompts)
{
    initDBPath();
    const bool ok = initDB(prompts);
    if (ok) {
        initLatitudeBands();
        initLatitudeHalfBands();
    }
    return ok;
}

void CGlobalVar::initDBPath()
{
    const QSettings ini(QStringLiteral("%1/system/WendTarsel.ini").arg(dirTarsel.path()),
                        QSettings::IniFormat);
    const QString defaultDir = QStringLiteral("../../SQL");

    for (const Databases::Info &info : Databases::all()) {
        const QString value = ini.value(QStringLiteral("SQL/") + info.settingsKey, defaultDir)
                                  .toString();
        // Relative settings are taken from dirTarsel, not from the working directory; with
        // dirTarsel at /a/b the default becomes /a/b/../../SQL.
        if (QDir(value).isRelative())
            (this->*info.dir)
                .setPath(QStringLiteral("%1/%2").arg(dirTarsel.path(), QDir::cleanPath(value)));
        else
            (this->*info.dir).setPath(value);
    }

    qDebug() << "WendTarsel.ini settings";
    for (const Databases::Info &info : Databases::all())
        qDebug() << qPrintable(info.settingsKey) << (this->*info.dir).path();
}

bool CGlobalVar::initDB()
{
    return initDB(UserPrompts::silent());
}

// Returns false only for a wrong schema version. A missing, locked or unreadable file still gives
// true and may leave a connection name empty, so callers should check the name.
bool CGlobalVar::initDB(UserPrompts &prompts)
{
    // Results of an earlier run are dropped so that a repeated call reports only its own.
    versionError = VersionError();
    lockedFiles.clear();
    const QStringList filters{QStringLiteral("*.db")};
    for (const Databases::Info &info : Databases::all()) {
        if (info.hasTables)
            (this->*info.dir).setNameFilters(filters);
    }

    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue; // the OSM database is named by the files that use it
        const QDir &dir = this->*info.dir;
        // filter() also accepts the prefix in the middle of a name, hence the stricter
        // startsWith() test below.
        const QStringList names =
            dir.entryList(QDir::Files, QDir::Name).filter(info.filePrefix, Qt::CaseInsensitive);

        QString &conn = this->*info.conn;
        conn.clear();
        for (const QString &name : names) {
            const QFileInfo fileInfo(name);
            if (!fileInfo.baseName().startsWith(info.filePrefix, Qt::CaseInsensitive) ||
                fileInfo.suffix() != QLatin1String("db"))
                continue;
            // Every accepted file is opened; the last one that passes wins.
            const int wait = skipLockedFiles ? 0 : SqlMgr::busyTimeoutMs;
            // With skipLockedFiles set there is no waiting for a lock, and the user is not asked
            // either.
            SqlMgr::DatabaseCheck check = sqlMgr->openDatabase(dir, name, info.userVersion, wait);
            while (check.state == SqlMgr::DatabaseCheck::Locked) {
                const QString path = dir.absoluteFilePath(name);
                qWarning().noquote() << "CGlobalVar::initDB" << path
                                     << "is locked by another program:" << check.error;
                if (skipLockedFiles ||
                    !prompts.retry(
                        tr("Base de données verrouillée"),
                        tr("Le fichier %1 est verrouillé par un autre programme (le simulateur "
                           "est peut-être en train de l'écrire).\nRéessayer, ou continuer sans "
                           "cette base de données ?")
                            .arg(QDir::toNativeSeparators(path)))) {
                    lockedFiles << path;
                    // The state is still Locked here, so the switch below takes its default branch
                    // and conn keeps any earlier match.
                    break;
                }
                check = sqlMgr->openDatabase(dir, name, info.userVersion);
            }
            switch (check.state) {
            case SqlMgr::DatabaseCheck::Ok:
                conn = name;
                break;
            case SqlMgr::DatabaseCheck::OpenFailed:
                if (check.registered) // said once per file
                    SqlMgr::reportOpenFailure(prompts, name);
                break;
            case SqlMgr::DatabaseCheck::WrongVersion:
                // The caller tells the user and ends the program.
                versionError = {name, info.userVersion, check.found};
                // Stops at once; the remaining files and databases are not opened.
                return false;
            default:
                break;
            }
        }
    }
    return true;
}

void CGlobalVar::initLatitudeBands()
{
    Geo::buildBands(latBand, latBandSec);
}

void CGlobalVar::initLatitudeHalfBands()
{
    Geo::buildHalfBands(latBand, latHalfBand, latHalfBandSec);
}

int CGlobalVar::GetVerticalTileNumber(double latitude) const
{
    return Geo::tileRow(latBandSec, latitude);
}

int CGlobalVar::GetTileKey(double latitude, double longitude) const
{
    return Geo::tileKey(Geo::tileColumn(longitude), GetVerticalTileNumber(latitude));
}

int CGlobalVar::GetVerticalQgtNumber(double latitude) const
{
    const int row = Geo::fineRow(latHalfBandSec, latitude);
    // A negative row means the latitude could not be placed, for instance when it is not a number.
    if (row < 0) {
        qDebug() << "QNAN detected";
        return HalfBandCount; // treated as the equator
    }
    return row;
}

int CGlobalVar::GetHorizontalQgtNumber(double longitude) const
{
    return Geo::fineColumn(longitude);
}

QString CGlobalVar::FormatLatitude(double latitude, bool secondsMark) const
{
    return Geo::formatLatitude(latitude, secondsMark);
}

QString CGlobalVar::FormatLongitude(double longitude, bool secondsMark) const
{
    return Geo::formatLongitude(longitude, secondsMark);
}

QString CGlobalVar::FormatTileKey(const QString &tileKey) const
{
    const uint key = tileKey.toUInt(); // 0 when not an unsigned decimal number
    // The high 16 bits come first, then the low 16: "1310750" is 20 * 65536 + 30 and gives "20
    // 30". Text that is not a number gives "0 0".
    return QStringLiteral("%1 %2").arg(key >> 16).arg(key & 0xFFFFu);
}
