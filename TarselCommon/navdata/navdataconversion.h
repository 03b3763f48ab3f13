#ifndef NAVDATACONVERSION_H
#define NAVDATACONVERSION_H

// One conversion of navdata files: the passes over the files (a first
// reading of apt.dat and nav.dat that places airports, joins DMEs to their
// beacons and matches facilities to the installation's records, then one
// reading of each file that writes its lines), with one reader per file
// kind: navdataairports.cpp, navdatanavaids.cpp, navdatawaypoints.cpp
// (fixes and airways).

#include "navdatainstallation.h"
#include "navdatainternal.h"
#include "navdatareader.h"

#include <QDateTime>

namespace NavData {

// What the conversion keeps of an airport between its two readings of
// apt.dat.
struct AirportInfo
{
    QString ident;
    QString key;
    QString region;
    QString country;
    double lat = 0.0;
    double lon = 0.0;
    bool placed = false;
    bool matched = false; // the installation's own record
};

// A navaid or fix an airway may name.
struct Point
{
    double lat = 0.0;
    double lon = 0.0;
    QString region;
    QString country;
    QString key;
    int ntyp = 0;
    int dafif = 0;
    char kind = 'F'; // 'F' fix, 'N' NDB, 'V' VOR or DME
};

// A navaid kind: its DAFIF type (in keys), its default simulator type.
struct NavType
{
    int dafif;
    int ntyp;
    char kind;
};
extern const NavType vorType, vortacType, tacanType, vorDmeType, ndbType, ndbDmeType, dmeType;

// What the first reading of nav.dat decided for a VOR, NDB or DME row.
struct NavDecision
{
    NavType type = dmeType;
    QString key;
    QString region;
    QString country;
    bool joined = false;  // a DME joined to its beacon: no record of its own
    bool matched = false; // the installation's own record
};

constexpr int badRowCode = -1;

class Conversion
{
public:
    Conversion(const Options &options, Observer *observer);
    Summary run(const QString &outFile);

private:
    friend class AirportReader;

    // Reading.
    bool openFile(Kind kind, LineReader *reader, int *version);
    bool tick(const LineReader &reader);
    bool endPass(const LineReader &reader);
    // The next row that starts with a row code; rows without one are
    // skipped. False at the end of the file and on a cancel (m_cancelled).
    // A "99" ends the rows only when nothing but blank lines follows it.
    // With `counted` (the writing pass), the rows passed over are counted
    // there and the bad ones (a NUL byte, too long, a "99" before the end)
    // refused and reported. A bad line comes back with the code badRowCode
    // (already counted), so that a reader knows a row was there.
    bool nextCodedRow(LineReader &reader, QByteArray *line, int *code, Counts *counted);
    // The next row with fields, blank rows passed over, likewise.
    bool nextFieldRow(LineReader &reader, QByteArray *line, Counts *counted);
    bool badLine(const LineReader &reader, const QByteArray &line, Counts *counted);
    void refuse(const LineReader &reader, const QString &why);
    void refuseAt(qint64 line, const QString &why);
    Counts &counts(Kind k) { return m_summary.counts[int(k)]; }
    // Writes a replace line; false (counted refused, reported) when it
    // cannot be, or (counted refused, not reported) when the table is
    // missing.
    bool write(Kind kind, const T::EditorTable &t, const QStringList &values, qint64 line);
    bool write(Kind kind, const QString &db, const QString &t, const QStringList &values,
               qint64 line);
    void keepPoint(const QString &ident, const Point &p);

    // Region and country of a place without its own: the nearest airport's.
    void nearest(double lat, double lon, QString *region, QString *country) const;
    // The key of an airport of that identifier (the installation's or the
    // converted one's), for the ILS.
    QString airportKey(const QString &ident) const;

    bool readInstallation();
    bool scanAirports();
    bool scanNavaids();
    void writeDeletes();
    void writeInstalledAirportDeletes(bool apt, bool nav);
    bool convertAirports();
    bool convertNavaids();
    bool convertFixes();
    bool convertAirways();

    const Options &m_options;
    AreaFilter m_filter;
    Observer *m_observer;
    Summary m_summary;
    Writer m_writer;
    QString m_fileLabel;
    qint64 m_done = 0;      // bytes of the passes done
    qint64 m_total = 0;     // bytes of all the passes
    qint64 m_linesDone = 0; // lines of the passes done
    bool m_cancelled = false;
    QString m_error;
    qint64 m_noCountry = 0; // records written without a country
    qint64 m_endSeen = 0;   // the line of a "99" not yet known to be the end
    QPair<qint64, QDateTime> m_stamps[kindCount] = {{-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}};

    Installed m_installed;
    Conventions m_conventions;

    QVector<AirportInfo> m_airports;
    QHash<QString, int> m_airportIndex; // ident -> first airport of that identifier
    NearestPlace m_nearest;          // converted airports with a country
    NearestPlace m_installedNearest; // the installation's, when apt.dat is not converted

    KeyBook m_comKeys, m_ilsKeys, m_navKeys, m_fixKeys; // the installation's keys among them

    QSet<QString> m_ilsAirports;
    QHash<qint64, NavDecision> m_navDecisions; // nav.dat line -> decision
    QHash<QString, QVector<Point>> m_points;   // ident -> navaids and fixes, for the airways
    bool m_keepPoints = false;
};

} // namespace NavData

#endif // NAVDATACONVERSION_H
