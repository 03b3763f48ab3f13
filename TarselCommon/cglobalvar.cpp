#include "cglobalvar.h"

#include "geo.h"
#include "sqlmgr.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <iterator>

CGlobalVar::CGlobalVar() : sqlMgr(new SqlMgr)
{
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
    initDBPath();
    const bool ok = initDB();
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

    const struct
    {
        const char *key;
        QDir CGlobalVar::*dir;
    } entries[] = {
        {"GENDB", &CGlobalVar::GENDB}, {"M3DDB", &CGlobalVar::M3DDB}, {"OBJDB", &CGlobalVar::OBJDB},
        {"TXYDB", &CGlobalVar::TXYDB}, {"WPTDB", &CGlobalVar::WPTDB}, {"RTEDB", &CGlobalVar::RTEDB},
        {"OSMDB", &CGlobalVar::OSMDB},
    };

    for (const auto &e : entries) {
        const QString value =
            ini.value(QStringLiteral("SQL/") + QLatin1String(e.key), defaultDir).toString();
        if (QDir(value).isRelative())
            (this->*e.dir)
                .setPath(QStringLiteral("%1/%2").arg(dirTarsel.path(), QDir::cleanPath(value)));
        else
            (this->*e.dir).setPath(value);
    }

    qDebug() << "WendTarsel.ini settings";
    for (const auto &e : entries)
        qDebug() << e.key << (this->*e.dir).path();
}

bool CGlobalVar::initDB()
{
    // Database code -> file-name prefix, directory, connection name, version.
    // The route database is the one whose files do not start with its code.
    const struct
    {
        const char *prefix;
        QDir CGlobalVar::*dir;
        QString CGlobalVar::*conn;
        int version;
    } codes[] = {
        {"GEN", &CGlobalVar::GENDB, &CGlobalVar::connGEN, 0},
        {"M3D", &CGlobalVar::M3DDB, &CGlobalVar::connM3D, 3},
        {"OBJ", &CGlobalVar::OBJDB, &CGlobalVar::connOBJ, 4},
        {"TXY", &CGlobalVar::TXYDB, &CGlobalVar::connTXY, 1},
        {"WPT", &CGlobalVar::WPTDB, &CGlobalVar::connWPT, 0},
        {"ROUTE", &CGlobalVar::RTEDB, &CGlobalVar::connRTE, 0},
    };

    const QStringList filters{QStringLiteral("*.db")};
    for (const auto &c : codes)
        (this->*c.dir).setNameFilters(filters);

    for (const auto &c : codes) {
        const QDir &dir = this->*c.dir;
        const QString prefix = QLatin1String(c.prefix);
        const QStringList names =
            dir.entryList(QDir::Files, QDir::Name).filter(prefix, Qt::CaseInsensitive);

        QString &conn = this->*c.conn;
        conn.clear();
        for (const QString &name : names) {
            const QFileInfo info(name);
            if (!info.baseName().startsWith(prefix, Qt::CaseInsensitive) ||
                info.suffix() != QLatin1String("db"))
                continue;
            // Every accepted file is opened; the last one that passes wins.
            if (sqlMgr->checkDBVersion(dir, name, c.version))
                conn = name;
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
    return QStringLiteral("%1 %2").arg(key >> 16).arg(key & 0xFFFFu);
}
