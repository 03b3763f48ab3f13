#ifndef DBCHECK_H
#define DBCHECK_H

// The check of the whole databases: what is inconsistent across records and
// tables, and the exchange lines that repair what can be repaired without a
// choice to make.
//
// The check reads the database files of a state (an installation's files,
// code -> path) through read-only connections of its own, so it may run on
// any thread and never changes a byte of them. It looks at every table the
// catalogue knows that the files hold, with the columns the files really
// have, and finds:
//  - orphans: rows whose link names no record (an airport's frequencies,
//    runways, ILS, procedures and taxiways; an airway end; a waypoint's
//    navaid; a scene, object or light naming a 3D model; a model naming a
//    texture);
//  - duplicates: two records of one table with the same identifier at the
//    same place under two keys (airports: same ICAO identifier within
//    duplicateAirportMetres; navaids: same identifier and type within
//    duplicateNavaidMetres; waypoints: same identifier within
//    duplicateWaypointMetres);
//  - positions: a latitude beyond 90 degrees, a longitude outside the stored
//    range; a tile key that is not the tile of the position; runway ends
//    whose distance disagrees with the runway's length by more than
//    runwayMarginShare of it and runwayMarginFeet;
//  - non-numbers in numeric columns (text or bytes; empty values are left);
//  - frequencies outside the band of their kind, country codes the country
//    table does not list.
//
// Fixes, only where no choice is left: a tile key recomputed (the record's
// replace line), orphans removed (delete lines on their link: every row
// holding that value is an orphan), an exact duplicate (every column equal
// but its key) folded into the record the others refer to most (its delete
// line, and the rows that named it re-pointed by replace lines). The lines
// are ordered so that applying them in order gives that result: the deletes
// of groups about to be re-pointed, then the replace lines, then the other
// deletes.

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <limits>

class DbCheck
{
    Q_DECLARE_TR_FUNCTIONS(DbCheck)
public:
    enum Kind
    {
        Orphan,
        Duplicate,
        Position,     // latitude or longitude out of range
        TileKey,      // tile key not the tile of the position
        RunwayLength, // runway ends and length disagree
        NotNumber,    // text or bytes in a numeric column
        Frequency,    // frequency outside the band of its kind
        Country       // country code the country table does not list
    };
    static constexpr int kindCount = Country + 1;

    // The name of a kind in the interface's language ("Orphelins").
    static QString kindName(Kind kind);
    // The kind's code in JSON output ("orphan", "tile"...).
    static QString kindCode(Kind kind);

    static constexpr double duplicateAirportMetres = 5000.0;
    static constexpr double duplicateNavaidMetres = 1000.0;
    static constexpr double duplicateWaypointMetres = 100.0;
    static constexpr double runwayMarginShare = 0.10;
    static constexpr double runwayMarginFeet = 330.0;

    struct Finding
    {
        Kind kind = Orphan;
        QString dbCode;        // "GEN"
        QString table;         // "COM"
        QStringList keyValues; // the row's key, column by column (empty: no key)
        QString key;           // the key as shown: its values joined by " ", or "rowid N"
        QString reason;        // one line in the interface's language
        // Where the record lies, in arcseconds; not a number when unknown.
        double latitude = std::numeric_limits<double>::quiet_NaN();
        double longitude = std::numeric_limits<double>::quiet_NaN();
        bool fixable = false; // the fix file repairs it
        bool hasPosition() const { return latitude == latitude && longitude == longitude; }
    };

    struct Result
    {
        QVector<Finding> findings;
        QStringList fixLines; // the exchange lines of the fixes, in applying order
        QStringList notes;    // what could not be checked, and why
        QString error;        // a file that could not be read: nothing checked
        bool cancelled = false;
        bool ok() const { return error.isEmpty() && !cancelled; }
        int fixableCount() const;
        // Findings per kind and table, in kind order.
        QMap<QPair<int, QString>, int> counts() const;
    };

    // Progress and cancel, asked between steps and every few thousand rows.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void progress(qint64 done, qint64 total) = 0;
        virtual bool isCancelled() const = 0;
    };

    // Checks the database files (code -> path) of one state.
    static Result run(const QMap<QString, QString> &files, Observer *observer = nullptr);

    // Writes the fix lines to `path` (UTF-8, one line each); false with the
    // reason when the file cannot be written.
    static bool writeFixFile(const Result &result, const QString &path, QString *error);

    // The counts as text lines, "Orphelins — GEN COM : 3", one per kind and table.
    static QStringList countLines(const Result &result);
    // The result as one JSON object: counts, findings, notes.
    static QByteArray toJson(const Result &result);
};

#endif // DBCHECK_H
