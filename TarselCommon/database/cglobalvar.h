#ifndef CGLOBALVAR_H
#define CGLOBALVAR_H

// The environment of one editor or command: the simulator installation and
// the databases opened from it (installation.h), the work directory, the
// connection manager, and the tile grid (geo.h).
//
// The public fields other code reads by name (connGEN.., dirTarsel, GENDB..,
// the latitude tables) are views of those objects: connGEN is
// databases.connection(GEN), GENDB installation.directory(GEN), latBand the
// grid's band table once init() has run. New code takes the objects.
//
// Angles handed to the tile and formatting helpers are arcseconds (3600 per
// degree), north and east positive.

#include "geo.h"
#include "installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

class SqlMgr;
class UserPrompts;

class CGlobalVar
{
    Q_DECLARE_TR_FUNCTIONS(CGlobalVar)
public:
    CGlobalVar();
    virtual ~CGlobalVar();

    CGlobalVar(const CGlobalVar &) = delete;
    CGlobalVar &operator=(const CGlobalVar &) = delete;

    // Persistent settings; nothing to keep at this level.
    virtual void saveSettings() {}
    virtual void loadSettings() {}

    // Reads the database directories, opens the databases and, when that
    // succeeds, builds the latitude tables. dirTarsel must be set first.
    // Its messages and questions go to `prompts`.
    bool init(UserPrompts &prompts);
    bool init();
    // Fills the seven database directories from "system/WendTarsel.ini".
    void initDBPath();
    // Finds, opens and version-checks the database files of each code and
    // records their connection names. A locked file is waited for, then the
    // user may retry or go on without it (or, with skipLockedFiles, it is
    // passed over at once, neither waited for nor asked about); either way
    // it is listed in lockedFiles. A file that does not open is said so and
    // skipped. Connections already open are kept, so running it again opens
    // the files skipped before. Returns false at the first file whose user
    // version differs, with versionError set: the caller ends the program.
    // Messages and the retry question go to `prompts` (the silent ones,
    // which never retry, when none are given).
    bool initDB(UserPrompts &prompts);
    bool initDB();
    bool skipLockedFiles = false;
    QStringList lockedFiles; // absolute paths of the files passed over as locked

    // The file that stopped initDB, with the version expected and found.
    struct VersionError
    {
        QString file; // empty when none
        int expected = 0;
        int found = 0;
    };
    VersionError versionError;

    // Latitude tables; init() builds them, tests may build them directly.
    void initLatitudeBands();     // band boundaries (needs nothing)
    void initLatitudeHalfBands(); // half-band boundaries (needs the bands)

    // Tile row 0..255 of a latitude; needs the band table.
    int GetVerticalTileNumber(double latitude) const;
    // column * 65536 + row; the longitude is expected in 0..1296000.
    int GetTileKey(double latitude, double longitude) const;
    // Fine row 0..511 (two per band, the equator counting as north); needs
    // the half-band table.
    int GetVerticalQgtNumber(double latitude) const;
    // Longitude divided by half a column, truncated toward zero.
    int GetHorizontalQgtNumber(double longitude) const;

    // "48 51' 24.12 N", with a '"' after the seconds when secondsMark is set.
    QString FormatLatitude(double latitude, bool secondsMark) const;
    // "002 21' 07.99 E", the longitude first brought into -180..180 degrees.
    QString FormatLongitude(double longitude, bool secondsMark) const;
    // "column row" of a tile key given as decimal text ("0 0" when not a number).
    QString FormatTileKey(const QString &tileKey) const;

    // The objects behind the fields below.
    Installation installation;
    OpenDatabases databases;

    SqlMgr *sqlMgr;

    // Connection names (database file names); empty when none was opened.
    QString &connGEN;
    QString &connM3D;
    QString &connOBJ;
    QString &connTXY;
    QString &connWPT;
    QString &connRTE;
    QString &connOSM;

    QDir &dirTarsel;
    QDir dirWork;

    QDir &GENDB;
    QDir &M3DDB;
    QDir &OBJDB;
    QDir &TXYDB;
    QDir &WPTDB;
    QDir &RTEDB;
    QDir &OSMDB;

    // Band boundaries lat(0)..lat(128): degrees and arcseconds; zeros until
    // initLatitudeBands(), then the grid's tables.
    static constexpr int BandCount = Geo::bandCount;
    const double *latBand;
    const double *latBandSec;
    // Half-band boundaries half(0)..half(256): degrees and arcseconds; zeros
    // until initLatitudeHalfBands().
    static constexpr int HalfBandCount = Geo::halfBandCount;
    const double *latHalfBand;
    const double *latHalfBandSec;
};

#endif // CGLOBALVAR_H
