#ifndef NAVDATA_H
#define NAVDATA_H

// Conversion of the X-Plane / FlightGear navdata text files into one exchange
// file for the simulator's tables:
//   apt.dat                    -> GEN APT (airports, seaplane bases, heliports),
//                                 GEN RWY (land runways), GEN COM (frequencies)
//   nav.dat, earth_nav.dat     -> GEN NAV (VOR, VORTAC, VOR-DME, NDB, NDB-DME,
//                                 DME, TACAN), GEN ILS (localizer, glide slope,
//                                 markers, DME)
//   fix.dat, earth_fix.dat     -> WPT WPT (fixes)
//   awy.dat, earth_awy.dat     -> RTE ATSROUTE (airway segments)
// Each file may be gzip-compressed (".gz") or plain; the version on its
// second line chooses the row layout (apt 1000/1100/1130/1200, nav
// 810/1100/1150/1200, fix 600/1101/1200, awy 640/1100). Files are read line
// by line, never whole: what is kept between lines is one airport's rows and
// small indexes (airport positions and countries, navaid and fix positions
// for the airways).
//
// The lines go into the user's own records: the conversion reads the
// installation it is made for (Options::installation), matches each facility
// to the record the installation already holds (same key, same country) and
// learns the installation's conventions (the country of each ICAO region,
// frequency and navaid type codes, the key pattern of new airports). Keys are
// worked out over every row of the files whatever the area chosen, so that the
// same files and installation give the same keys for every area and every run
// (see README, "Données X-Plane / FlightGear").
//
// Core only (Qt Core, zlib): the caller sees progress, cancellation and the
// refused rows through an Observer.

#include "navdatatexts.h"

class OpenDatabases;

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace NavData {

enum class Kind
{
    Airports,
    Navaids,
    Fixes,
    Airways
};
constexpr int kindCount = 4;

// The files of one conversion, one per kind; an empty name: not converted.
struct Sources
{
    QString files[kindCount];

    QString &operator[](Kind k) { return files[int(k)]; }
    const QString &operator[](Kind k) const { return files[int(k)]; }
    bool isEmpty() const;
};

// The kind a file name stands for ("apt.dat", "earth_nav.dat.gz", any letter
// case); false for any other name.
bool kindOfName(const QString &fileName, Kind *kind);

// Files given by name, or directories searched (with their subdirectories)
// for the four names; in a directory the file nearest its top wins, then the
// first in alphabetical order. False, with the reason, when a path does not
// exist, a file has none of the names, a kind is given twice, or nothing is
// found.
bool findSources(const QStringList &paths, Sources *sources, QString *error);

// Which records a conversion writes. Empty lists and no box: the world.
struct Area
{
    QStringList regions;   // ICAO region codes, upper case ("LF", "K1")
    QStringList countries; // simulator country codes ("FR")
    bool box = false;      // south, west, north, east in degrees; a west
    double south = 0.0;    // greater than the east crosses the antimeridian
    double west = 0.0;
    double north = 0.0;
    double east = 0.0;

    bool isWorld() const { return regions.isEmpty() && countries.isEmpty() && !box; }
};

// "LF,EB" -> {"LF", "EB"} (blanks and case ignored); false for an empty list
// or a code that is not one or two letters or digits.
bool parseCodes(const QString &text, QStringList *codes, QString *error);
// "S,W,N,E" in decimal degrees; false for anything else or a south above
// the north.
bool parseBox(const QString &text, Area *area, QString *error);

// The simulator's country code of an ICAO region code ("LF" -> "FR",
// "K1" -> "US", "EG" -> "GB"); the region code itself when it is not known.
QString countryOfRegion(const QString &region);

class Observer
{
public:
    virtual ~Observer();
    // Lines read, over all the readings of the files, and the lines they
    // will read in all, foreseen from the bytes read so far (exact at the end).
    virtual void progress(qint64 done, qint64 total);
    virtual bool isCancelled() const;
    // A row that cannot be converted: its file, its line number, why.
    virtual void refused(const QString &file, qint64 line, const QString &reason);
};

struct Options
{
    Sources sources;
    // The installation the lines are for: database code ("GEN", "WPT",
    // "RTE") -> its SQLite file, read only. Empty: no installation, the
    // documented defaults.
    QMap<QString, QString> installation;
    Area area;
    // Full refresh: delete lines first, for what the area held (whole tables
    // for the world). With an area, a region list is widened to the
    // countries of its regions and a box to the tiles it touches, the units
    // the tables can be keyed by; the summary's notes say so.
    bool replace = false;
};

// What became of the rows of one file kind: every row read counts once, so
// that rows = records + merged + joined + refused + skipped + outside (an
// awy.dat row counts once per airway it names).
struct Counts
{
    qint64 rows = 0;
    qint64 records = 0; // replace lines written
    qint64 merged = 0;  // rows merged into another row's record (a frequency, an airport's metadata)
    qint64 joined = 0;  // DME rows joined to their VOR or NDB
    qint64 refused = 0;
    qint64 skipped = 0; // unknown row codes, rows the tables have no place for
    qint64 outside = 0; // rows of records outside the area
    bool adds() const { return rows == records + merged + joined + refused + skipped + outside; }
};

struct Summary
{
    bool ok = false;
    bool cancelled = false;
    QString error; // why the conversion stopped (translated); empty when ok or cancelled

    // Replace lines written per table, "GEN APT", "WPT WPT", "RTE ATSROUTE"...
    QMap<QString, qint64> written;
    qint64 deleteLines = 0;
    qint64 refused = 0;
    qint64 skipped = 0; // unknown row codes and rows of kinds the tables have no place for
    qint64 merged = 0;  // DME rows that belong to a VOR or NDB at the same place
    qint64 outside = 0; // records outside the area
    Counts counts[kindCount];
    // Records that are the installation's own (kept key and country), per
    // table ("GEN APT"...).
    QMap<QString, qint64> matched;
    // Lines for a table the installation does not have, per table: refused
    // before any apply.
    QMap<QString, qint64> missingTables;
    qint64 unlinkedEnds = 0; // airway ends kept at awy.dat's position
    QStringList learned;     // the installation's conventions, as learned
    QStringList notes;       // how the area was widened for a full refresh, what is missing
};

// The name of a conversion's file, with its area and date, so that a
// France import and a world import can be told apart:
// "navdata_LF-EB_2026-12-18_0930.CSV", "navdata_monde_…", "navdata_zone_…".
QString outputFileName(const Area &area, const QDateTime &when);

// The installation's files a conversion reads (GEN, WPT, RTE), from the
// databases open on this thread.
QMap<QString, QString> installationFiles(const OpenDatabases &databases);

// Converts the sources into the exchange file outFile (written whole or not
// at all: a failed or cancelled conversion leaves no file).
Summary convert(const Options &options, const QString &outFile, Observer *observer = nullptr);

// The summary as lines of text: replace lines per table, delete lines, rows
// refused, skipped, merged and outside the area, the counts per file kind,
// what was learned from the installation, the notes.
QStringList summaryLines(const Summary &summary);

} // namespace NavData

#endif // NAVDATA_H
