#ifndef DEMOINSTALL_H
#define DEMOINSTALL_H

// A demo simulator installation: the directory layout, configuration file and
// SQLite databases that the editor expects beside an installed simulator.
// The tables and their columns come from the schema catalogue (tarselschema.h).
//
// Layout written by create(simDir):
//   simDir/WendTarsel.exe            marker file (never run)
//   simDir/system/WendTarsel.ini     [SQL] GENDB=SQL ... RTEDB=SQL, OSMDB=SQL/OSM
//   simDir/SQL/GEN.db  (user_version 0)   APT, COM, RWY, ILS, NAV, CTY
//   simDir/SQL/WPT.db  (0)                WPT
//   simDir/SQL/ROUTE.db (0)               ATSROUTE, SIDSTAR, BDRY
//   simDir/SQL/M3D.db  (3)                MOD, SCN, TEXTURE
//   simDir/SQL/OBJ.db  (4)                FNM, OBJ, Light
//   simDir/SQL/TXY.db  (1)                Arcs, Light, Node, Pave
//   simDir/SQL/OSM/osm1.db (0)            OSM_OBJ
//
// The small sample (fillSample):
//   GEN  airports LFPG, LFPO, EGLL, KJFK, EDDF (ukey = iden = ICAO code) with
//        their runways (RWY, keyed by rapt + rhid), frequencies (COM, ckey
//        "<ICAO>C<n>") and ILS (ILS, ikey "<ICAO>I<n>"); navaids keyed
//        "<country><type><ident>0" (e.g. "FR1CGN0" for the VOR CGN); countries
//        BE, CH, DE, ES, FR, GB, IT, NL, US in CTY.
//   WPT  waypoints around those airports, ukey = ident + country ("OKIPAFR").
//   RTE  one ATS route (UN869, two segments), one SID of LFPG (two legs), one
//        boundary (LFFF, two segments).
//   M3D  models "house.smf" (lod 0 and 1, texture "house.tga") and its
//        companion "houseN.smf" (texture "houseN.tga"), both textures with
//        RGBA bytes, one SCN row.
//   OBJ  scene "PARIS": FNM rows with scene numbers 1 and 2, OBJ rows of
//        scene number 1 only, one Light row.
//   TXY  LFPG: one Arcs, two Light, three Node and one Pave row.
//   OSM  OSM_OBJ rows with Ident N123, N124 and W200.
//
// Coordinates are arcseconds, north positive, longitudes 0..1296000 (a
// western longitude x stored as 1296000 - x).

#include <QString>

namespace DemoInstall {

struct Options
{
    int waypoints = 0; // extra generated WPT rows (0 = the small sample only)
    int navaids = 0;   // extra generated NAV rows
};

// Schema version (SQLite user_version) the editor expects for a code:
// GEN 0, M3D 3, OBJ 4, TXY 1, WPT 0, RTE 0 (OSM 0); -1 for an unknown code.
int expectedUserVersion(const QString &dbCode);

// File name of a code's database: "GEN.db", "WPT.db", "ROUTE.db", "M3D.db",
// "OBJ.db", "TXY.db", "osm1.db"; empty for an unknown code.
QString databaseFileName(const QString &dbCode);

// Creates filePath (replacing any existing file) with every table of the code,
// empty, and the code's user version. "OSM" makes a file with the table OSM_OBJ.
bool createDatabase(const QString &filePath, const QString &dbCode, QString *error = nullptr);

// Adds the small realistic sample of the code to a file made by createDatabase.
bool fillSample(const QString &filePath, const QString &dbCode, QString *error = nullptr);

// Adds `count` generated waypoints to a WPT database, respectively `count`
// generated navaids to a GEN database: deterministic (fixed seed), with unique
// keys that never clash with the sample's, inserted in one transaction.
bool addGeneratedWaypoints(const QString &filePath, int count, QString *error = nullptr);
bool addGeneratedNavaids(const QString &filePath, int count, QString *error = nullptr);

// Writes the whole installation into simDir (created if needed).
bool create(const QString &simDir, const Options &opt = {}, QString *error = nullptr);

// Tile key of a position in arcseconds (latitude north positive, longitude
// 0..1296000), by the simulator's grid: 256 columns of 1.40625 degrees and
// 256 latitude bands whose height shrinks with the cosine of the latitude.
int tileKey(double latitudeSec, double longitudeSec);

} // namespace DemoInstall

#endif // DEMOINSTALL_H
