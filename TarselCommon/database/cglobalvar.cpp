/*
 * Ties the simulator's directories, its open databases and the tile grid together behind one
 * object. init() follows a fixed order: the directories are read first because initDB() searches
 * them, and the latitude tables are set only once the databases have passed. The connection and
 * directory fields are references into `databases` and `installation`, so what initDB() records
 * there is at once visible through them. The tile row helpers read the latitude tables and give
 * useful rows only after these are set; the formatting helpers need no preparation.
 */
#include "cglobalvar.h"

#include "databases.h"
#include "geo.h"
#include "sqlmgr.h"
#include "userprompts.h"

#include <QCoreApplication>

#include <QDebug>
#include <QFileInfo>
#include <QStringList>

namespace {

// The latitude tables before init(): every boundary 0.
const double noBoundaries[Geo::halfBandCount + 1] = {};

// For codes known to be in the table only, since the result of find() is dereferenced directly.
const Databases::Info &row(const char *code)
{
    return *Databases::find(QLatin1String(code));
}

} // namespace

// The references are bound here for the object's whole life, so `installation` and `databases`
// must stay declared before them in the class. The latitude pointers start on a table of zeros
// long enough for the half bands, hence for the bands too, and are never null.
CGlobalVar::CGlobalVar()
    : sqlMgr(new SqlMgr), connGEN(databases.connection(row("GEN"))),
      connM3D(databases.connection(row("M3D"))), connOBJ(databases.connection(row("OBJ"))),
      connTXY(databases.connection(row("TXY"))), connWPT(databases.connection(row("WPT"))),
      connRTE(databases.connection(row("RTE"))), connOSM(databases.connection(row("OSM"))),
      dirTarsel(installation.root), GENDB(installation.directory(row("GEN"))),
      M3DDB(installation.directory(row("M3D"))), OBJDB(installation.directory(row("OBJ"))),
      TXYDB(installation.directory(row("TXY"))), WPTDB(installation.directory(row("WPT"))),
      RTEDB(installation.directory(row("RTE"))), OSMDB(installation.directory(row("OSM"))),
      latBand(noBoundaries), latBandSec(noBoundaries), latHalfBand(noBoundaries),
      latHalfBandSec(noBoundaries)
{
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
    installation.readDirectories();
}

bool CGlobalVar::initDB()
{
    return initDB(UserPrompts::silent());
}

bool CGlobalVar::initDB(UserPrompts &prompts)
{
    // Cleared so that a second call reports only what it met itself.
    versionError = VersionError();
    lockedFiles.clear();
    const QStringList filters{QStringLiteral("*.db")};
    // Filters go on the installation's own QDir objects, so GENDB and the others carry them too.
    // Doing this in a loop of its own means every directory is filtered even if a wrong version
    // ends the next loop early.
    for (const Databases::Info &info : Databases::all()) {
        if (info.hasTables)
            installation.directory(info).setNameFilters(filters);
    }

    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue; // the OSM database is named by the files that use it
        const QDir &dir = installation.directory(info);
        // Sorting by name makes the choice among several valid files predictable: the last in name
        // order is kept. filter() accepts the prefix anywhere in the name; the test in the loop
        // below requires it at the start.
        const QStringList names =
            dir.entryList(QDir::Files, QDir::Name).filter(info.filePrefix, Qt::CaseInsensitive);

        // A reference to the stored name: clearing it also empties the matching conn field, which
        // stays empty unless a file passes.
        QString &conn = databases.connection(info);
        conn.clear();
        for (const QString &name : names) {
            const QFileInfo fileInfo(name);
            if (!fileInfo.baseName().startsWith(info.filePrefix, Qt::CaseInsensitive) ||
                fileInfo.suffix() != QLatin1String("db"))
                continue;
            // Every accepted file is opened; the last one that passes wins.
            const int wait = skipLockedFiles ? 0 : SqlMgr::busyTimeoutMs;
            SqlMgr::DatabaseCheck check = sqlMgr->openDatabase(dir, name, info.userVersion, wait);
            // openDatabase() removes a connection it found locked, so each retry registers it
            // afresh, with the usual wait. Giving up leaves the state at Locked, and the switch
            // below then records no name.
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
                    break;
                }
                check = sqlMgr->openDatabase(dir, name, info.userVersion);
            }
            switch (check.state) {
            case SqlMgr::DatabaseCheck::Ok:
                conn = name;
                break;
            case SqlMgr::DatabaseCheck::OpenFailed:
                // A connection whose open failed stays registered, so a later initDB() finds
                // registered false and does not repeat the box.
                if (check.registered) // said once per file
                    SqlMgr::reportOpenFailure(prompts, name);
                break;
            case SqlMgr::DatabaseCheck::WrongVersion:
                // The caller tells the user and ends the program.
                versionError = {name, info.userVersion, check.found};
                return false;
            default:
                break;
            }
        }
    }
    return true;
}

// One grid for the whole program: the fields point at its tables.
void CGlobalVar::initLatitudeBands()
{
    latBand = Geo::TileGrid::standard().bandDegrees();
    latBandSec = Geo::TileGrid::standard().bandArcsec();
}

void CGlobalVar::initLatitudeHalfBands()
{
    latHalfBand = Geo::TileGrid::standard().halfBandDegrees();
    latHalfBandSec = Geo::TileGrid::standard().halfBandArcsec();
}

int CGlobalVar::GetVerticalTileNumber(double latitude) const
{
    // The table is in arcseconds, so the latitude must be too: 48 degrees is passed as 172800.
    return Geo::tileRow(latBandSec, latitude);
}

int CGlobalVar::GetTileKey(double latitude, double longitude) const
{
    return Geo::tileKey(Geo::tileColumn(longitude), GetVerticalTileNumber(latitude));
}

int CGlobalVar::GetVerticalQgtNumber(double latitude) const
{
    const int row = Geo::fineRow(latHalfBandSec, latitude);
    if (row < 0) {
        qDebug() << "QNAN detected";
        // 256, the middle of rows 0..511, so callers get a usable row instead of a negative one.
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
    // Undoes GetTileKey(): "131077" is 2 * 65536 + 5 and gives "2 5".
    return QStringLiteral("%1 %2").arg(key >> 16).arg(key & 0xFFFFu);
}
