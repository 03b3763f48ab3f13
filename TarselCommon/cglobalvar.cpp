#include "cglobalvar.h"

#include "databases.h"
#include "sqlmgr.h"
#include "userprompts.h"

#include <QCoreApplication>

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double ColumnWidthDeg = 1.40625; // 360 / 256
constexpr double ColumnWidthSec = 5062.5;  // 1296000 / 256
constexpr double FullTurnSec = 1296000.0;  // 360 degrees
constexpr double HalfTurnSec = 648000.0;   // 180 degrees

// Largest k in 0..(top) with table[k] <= a, by the fixed-length bisection of
// the tile rows: start in the middle, halve the step, and only move up when
// the boundary above is not past a, so that once table[k] <= a holds it
// stays true. `a` must not be NaN.
int bisectGuarded(const double *table, int start, double a)
{
    int k = start;
    for (int step = start / 2; step >= 1; step /= 2) {
        const double b = table[k];
        if (a < b) {
            k -= step;
        } else if (a > b) {
            if (!(table[k + step] > a))
                k += step;
        } else {
            return k;
        }
    }
    if (table[k] > a)
        --k;
    return k;
}

// Same result by the plain bisection of the fine rows: move up or down by the
// step, then step back once if the search ended just above a. Returns -1 when
// a comparison is undecidable (a is NaN).
int bisectPlain(const double *table, int start, double a)
{
    int k = start;
    for (int step = start / 2; step >= 1; step /= 2) {
        const double b = table[k];
        if (a > b)
            k += step;
        else if (a < b)
            k -= step;
        else if (a == b)
            return k;
        else
            return -1;
    }
    if (table[k] > a)
        --k;
    return k;
}

// Degrees, minutes and seconds of a non-negative angle in arcseconds, with
// seconds that would print as 60.00 carried into the minutes (and minutes
// of 60 into the degrees), so 48 51' 00.00 is never shown as 48 50' 60.00.
QString formatDms(double seconds, int degreeWidth, bool secondsMark, const QString &letter)
{
    const double d = seconds / 3600.0;
    double degrees = std::trunc(d);
    const double m = (d - degrees) * 60.0;
    double minutes = std::trunc(m);
    double secs = (m - minutes) * 60.0;
    if (secs >= 59.995) {
        secs = 0.0;
        minutes += 1.0;
        if (minutes >= 60.0) {
            minutes = 0.0;
            degrees += 1.0;
        }
    }
    const QString tmpl =
        secondsMark ? QStringLiteral("%2 %3' %4\" %1") : QStringLiteral("%2 %3' %4 %1");
    const QChar zero = QLatin1Char('0');
    return tmpl.arg(letter, QStringLiteral("%1").arg(degrees, degreeWidth, 'f', 0, zero),
                    QStringLiteral("%1").arg(minutes, 2, 'f', 0, zero),
                    QStringLiteral("%1").arg(secs, 5, 'f', 2, zero));
}

} // namespace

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

    for (const Databases::Info &info : Databases::all()) {
        const QString value = ini.value(QStringLiteral("SQL/") + info.settingsKey, defaultDir)
                                  .toString();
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
    versionError = VersionError();
    const QStringList filters{QStringLiteral("*.db")};
    for (const Databases::Info &info : Databases::all()) {
        if (info.hasTables)
            (this->*info.dir).setNameFilters(filters);
    }

    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue; // the OSM database is named by the files that use it
        const QDir &dir = this->*info.dir;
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
            SqlMgr::DatabaseCheck check = sqlMgr->openDatabase(dir, name, info.userVersion);
            while (check.state == SqlMgr::DatabaseCheck::Locked) {
                const QString path = dir.absoluteFilePath(name);
                qWarning().noquote() << "CGlobalVar::initDB" << path
                                     << "is locked by another program:" << check.error;
                if (!UserPrompts::instance().retry(
                        tr("Base de données verrouillée"),
                        tr("Le fichier %1 est verrouillé par un autre programme (le simulateur "
                           "est peut-être en train de l'écrire).\nRéessayer, ou continuer sans "
                           "cette base de données ?")
                            .arg(QDir::toNativeSeparators(path))))
                    break;
                check = sqlMgr->openDatabase(dir, name, info.userVersion);
            }
            switch (check.state) {
            case SqlMgr::DatabaseCheck::Ok:
                conn = name;
                break;
            case SqlMgr::DatabaseCheck::OpenFailed:
                if (check.registered) // said once per file
                    SqlMgr::reportOpenFailure(name);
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

void CGlobalVar::initLatitudeBands()
{
    latBand[0] = 0.0;
    latBandSec[0] = 0.0;
    for (int k = 0; k < BandCount; ++k) {
        latBand[k + 1] = latBand[k] + ColumnWidthDeg * std::cos(latBand[k] * DegToRad);
        latBandSec[k + 1] = latBand[k + 1] * 3600.0;
    }
}

void CGlobalVar::initLatitudeHalfBands()
{
    for (int j = 0; j <= BandCount; ++j) {
        latHalfBand[2 * j] = latBand[j];
        latHalfBandSec[2 * j] = latBandSec[j];
    }
    for (int j = 0; j < BandCount; ++j) {
        latHalfBand[2 * j + 1] =
            latBand[j] + (ColumnWidthDeg / 2.0) * std::cos(latBand[j] * DegToRad);
        latHalfBandSec[2 * j + 1] = latHalfBand[2 * j + 1] * 3600.0;
    }
}

int CGlobalVar::GetVerticalTileNumber(double latitude) const
{
    // A latitude that is not a number is placed on the equator, like 0.
    if (std::isnan(latitude))
        return BandCount - 1;
    // Compared in arcseconds against the stored arcsecond boundaries, so a
    // latitude given exactly as a boundary lands in the band that starts there.
    const int k = bisectGuarded(latBandSec, BandCount / 2, std::fabs(latitude));
    return latitude > 0 ? BandCount + k : BandCount - 1 - k;
}

int CGlobalVar::GetTileKey(double latitude, double longitude) const
{
    const int row = GetVerticalTileNumber(latitude);
    // Only the lowest 8 bits of the truncated quotient count, so a full turn
    // wraps to column 0 and a small negative longitude to column 255. Worked
    // out in doubles: no out-of-range conversion for any input.
    double column = std::fmod(std::trunc(longitude / ColumnWidthSec), 256.0);
    if (std::isnan(column))
        column = 0.0;
    else if (column < 0)
        column += 256.0;
    return row + static_cast<int>(column) * 65536;
}

int CGlobalVar::GetVerticalQgtNumber(double latitude) const
{
    const int k = bisectPlain(latHalfBandSec, HalfBandCount / 2, std::fabs(latitude));
    if (k < 0) {
        qDebug() << "QNAN detected";
        return HalfBandCount; // treated as the equator
    }
    return latitude >= 0 ? HalfBandCount + k : HalfBandCount - 1 - k;
}

int CGlobalVar::GetHorizontalQgtNumber(double longitude) const
{
    const double q = std::trunc(longitude / (ColumnWidthSec / 2.0));
    if (std::isnan(q))
        return 0;
    if (q >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (q <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

QString CGlobalVar::FormatLatitude(double latitude, bool secondsMark) const
{
    const QString letter = latitude < 0 ? QStringLiteral("S") : QStringLiteral("N");
    return formatDms(std::fabs(latitude), 2, secondsMark, letter);
}

QString CGlobalVar::FormatLongitude(double longitude, bool secondsMark) const
{
    double g = longitude;
    if (std::isfinite(g)) {
        // One fmod does what repeated subtraction of full turns would, also
        // for values too large for a subtraction to change.
        g = std::fmod(g, FullTurnSec);
        if (g < 0)
            g += FullTurnSec;
        if (g > HalfTurnSec)
            g -= FullTurnSec;
    }
    const QString letter = g < 0 ? QStringLiteral("W") : QStringLiteral("E");
    return formatDms(std::fabs(g), 3, secondsMark, letter);
}

QString CGlobalVar::FormatTileKey(const QString &tileKey) const
{
    const uint key = tileKey.toUInt(); // 0 when not an unsigned decimal number
    return QStringLiteral("%1 %2").arg(key >> 16).arg(key & 0xFFFFu);
}
