#ifndef NAVDATAINTERNAL_H
#define NAVDATAINTERNAL_H

// What the readers of the navdata conversion share: geometry on the sphere
// the files were built on, the exchange lines' values, the area filter and
// the output file.

#include "editortables.h"
#include "exchangewriter.h"
#include "navdata.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QVector>

#include <functional>
#include <memory>

namespace NavData {

namespace T = TarselSchema;

// The row of one of the editor's tables in the catalogue.
const T::EditorTable &table(T::TableIndex index);

constexpr double feetPerMetre = 3.280839895;
constexpr double degree = 0.017453292519943295;
// The files were built on the sphere where a nautical mile is a minute of
// arc: lengths, distances and courses are worked out on it.
constexpr double earthRadiusNm = 10800.0 / 3.14159265358979323846;
constexpr int progressEvery = 4096; // lines between progress reports

QString fixed(double value, int decimals);
QString arcsec(double degrees);
QString eastArcsec(double degrees);
// Tile key of a position, from the coordinates as they are written, so that
// a reader of the line finds the same key.
int tileOf(double lat, double lon);
bool validPosition(double lat, double lon);
// Great-circle distance in nautical miles and initial true course in degrees.
double distanceNm(double lat1, double lon1, double lat2, double lon2);
double course(double lat1, double lon1, double lat2, double lon2);
// Why a text cannot go into an exchange line; empty when it can (the
// format's one rule).
QString unwritable(const QString &value);
// The row code at the start of a line, without splitting the line.
bool rowCode(const QByteArray &line, int *code);
// Region of an airport from its ICAO identifier: the first two letters of a
// four-letter one ("LFPG" -> "LF"); "K" alone for the United States.
QString regionOfIdent(const QString &ident);
// The digits of a runway designator ("08L" -> 8), 0 when there are none.
int designatorNumber(const QString &id);

// The area as the conversion applies it, and what a full refresh deletes.
class AreaFilter
{
public:
    // countryOf gives the installation's country code of a region.
    void setUp(const Area &area, bool replace,
               const std::function<QString(const QString &)> &countryOf);

    bool isWorld() const { return m_world; }
    bool byTiles() const { return m_tiles; }
    const QStringList &countries() const { return m_area.countries; }
    bool contains(const QString &region, const QString &country, double lat, double lon) const;
    bool containsTile(int key) const { return tileInside(key); }
    // The tiles of a full refresh by box, in key order.
    QVector<int> tiles() const;

    QStringList notes;

private:
    bool tileInside(int key) const;

    Area m_area;
    bool m_world = true;
    bool m_tiles = false;
    int m_colW = 0, m_colE = 0, m_rowS = 0, m_rowN = 0;
};

// The exchange file being written, whole or not at all; its lines composed
// by the format's own writer.
class Writer
{
public:
    enum Result
    {
        Written,
        Unwritable,  // a value cannot go into a line: *why says which
        MissingTable // the installation has no such table: counted, not written
    };

    bool open(const QString &fileName, QString *error);
    // Tables ("RTE ATSROUTE") the installation does not have.
    void setMissingTables(const QSet<QString> &tables) { m_missing = tables; }

    Result replace(const T::EditorTable &t, const QStringList &values, QString *why);
    Result replace(const QString &db, const QString &table, const QStringList &values,
                   QString *why);
    // A delete line: the rows whose `column` holds `value` (empty: every row).
    void remove(const T::EditorTable &t, const QString &column, const QString &value);
    void remove(const QString &db, const QString &table, const QString &column,
                const QString &value);
    bool commit(QString *error);

    QMap<QString, qint64> written;
    QMap<QString, qint64> missing;
    qint64 deletes = 0;

private:
    void flushIfFull();
    void flush();
    const Exchange::Writer &lines(const QString &db, const QString &table);

    QHash<QString, std::shared_ptr<Exchange::Writer>> m_lines; // "GEN APT" -> its writer
    QSaveFile m_file;
    QByteArray m_buffer;
    QSet<QString> m_missing;
    bool m_failed = false;
};

// Places by 1-degree cell, for "the nearest".
class NearestPlace
{
public:
    void add(double lat, double lon, int index);
    // Index of the nearest place, or -1.
    int find(double lat, double lon) const;
    bool isEmpty() const { return m_cells.isEmpty(); }

private:
    struct Place
    {
        double lat;
        double lon;
        int index;
    };
    static int latCell(double lat);
    static int lonCell(double lon);
    static int cell(int i, int j) { return i * 360 + j; }

    QHash<int, QVector<Place>> m_cells;
    int m_minRow = 180, m_maxRow = -1;
};

// Keys given so far in one table, the installation's among them: a new key
// never takes one.
class KeyBook
{
public:
    void take(const QString &key) { m_keys.insert(key); }
    bool isTaken(const QString &key) const { return m_keys.contains(key); }
    // base, else base + 1, base + 2...; firstNumbered: the first try carries
    // a number, `first` ("FR1CGN0", "LFPGL1").
    QString give(const QString &base, bool firstNumbered, int first = 0);

private:
    QSet<QString> m_keys;
    QHash<QString, int> m_next;
};

} // namespace NavData

#endif // NAVDATAINTERNAL_H
