/*
 * Turns positions, codes and output lines into the forms the conversion compares and writes.
 * Angles in degrees become arcsecond text, and that same text decides a place's tile, which
 * AreaFilter tests when a replacement is keyed by tile. Writer gathers replace and delete lines in
 * one buffer, in the order they are asked for, and its output is not final before commit().
 * NearestPlace searches a grid of one-degree cells, and KeyBook hands out keys it has not given
 * before. AreaFilter needs setUp() before it answers, and Writer needs open() before its buffer is
 * flushed.
 */
#include "navdatainternal.h"

#include "exchangewriter.h"
#include "geo.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace NavData {

const T::EditorTable &table(T::TableIndex index)
{
    return *T::editorTable(index);
}

QString fixed(double value, int decimals)
{
    // Adding 0.0 turns a negative zero into a positive one, so that a zero cannot bring a minus
    // sign into the text.
    return QString::number(value + 0.0, 'f', decimals);
}

QString arcsec(double degrees)
{
    return Geo::formatArcsec(degrees * Geo::secondsPerDegree);
}

QString eastArcsec(double degrees)
{
    return Geo::formatArcsec(Geo::wrappedLongitude(degrees * Geo::secondsPerDegree));
}

int tileOf(double lat, double lon)
{
    // Goes through the written text and back, so that the tile is that of the coordinates as the
    // record holds them: any rounding near a tile's edge then falls the same way in both.
    return Geo::TileGrid::standard().key(arcsec(lat).toDouble(), eastArcsec(lon).toDouble());
}

bool validPosition(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 &&
           std::fabs(lon) <= 180.0;
}

double distanceNm(double lat1, double lon1, double lat2, double lon2)
{
    // The haversine formula, which stays precise for places close together, as most matches are.
    const double a = std::pow(std::sin((lat2 - lat1) * degree / 2), 2) +
                     std::cos(lat1 * degree) * std::cos(lat2 * degree) *
                         std::pow(std::sin((lon2 - lon1) * degree / 2), 2);
    // Rounding can carry the root just above 1 for opposite points, where asin would give NaN.
    return 2 * earthRadiusNm * std::asin(std::min(1.0, std::sqrt(a)));
}

// The initial great-circle course from the first point to the second, from 0 up to but not
// including 360.
double course(double lat1, double lon1, double lat2, double lon2)
{
    const double dLon = (lon2 - lon1) * degree;
    const double y = std::sin(dLon) * std::cos(lat2 * degree);
    const double x = std::cos(lat1 * degree) * std::sin(lat2 * degree) -
                     std::sin(lat1 * degree) * std::cos(lat2 * degree) * std::cos(dLon);
    double c = std::atan2(y, x) / degree;
    if (c < 0)
        c += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which has to come out as 0.
    if (c >= 360.0)
        c -= 360.0;
    return c;
}

QString unwritable(const QString &value)
{
    return Exchange::fieldProblem(value);
}

// Reads a code of one to six digits that a blank or the end of the line must follow: "100 x" gives
// 100, "100x" and a seven-digit number fail. The digit limit also keeps the value from
// overflowing. On failure *code is left as it was.
bool rowCode(const QByteArray &line, int *code)
{
    int i = 0;
    const int n = line.size();
    while (i < n && (line.at(i) == ' ' || line.at(i) == '\t'))
        ++i;
    int value = 0;
    int digits = 0;
    while (i < n && line.at(i) >= '0' && line.at(i) <= '9' && digits < 6) {
        value = value * 10 + (line.at(i) - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || (i < n && line.at(i) != ' ' && line.at(i) != '\t'))
        return false;
    *code = value;
    return true;
}

// Only four capital letters tell a region: "LFPG" gives "LF", "KSEA" gives "K", and "LF12" an
// empty string.
QString regionOfIdent(const QString &ident)
{
    if (ident.size() != 4 || !std::all_of(ident.cbegin(), ident.cend(), [](QChar c) {
            return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        }))
        return QString();
    if (ident.at(0) == QLatin1Char('K'))
        return QStringLiteral("K");
    return ident.left(2);
}

// At most two leading digits count: "09L" gives 9, and a designator that starts with a letter
// gives 0.
int designatorNumber(const QString &id)
{
    int n = 0;
    int i = 0;
    while (i < id.size() && id.at(i).isDigit() && i < 2)
        n = n * 10 + id.at(i++).digitValue();
    return n;
}

// ---- Area ---------------------------------------------------------------------

void AreaFilter::setUp(const Area &area, bool replace,
                       const std::function<QString(const QString &)> &countryOf)
{
    m_area = area;
    m_world = area.isWorld();
    if (replace && !area.regions.isEmpty()) {
        // Tables are keyed by country: a region stands for its country, as
        // the installation codes it.
        QStringList widened = area.countries;
        for (const QString &r : area.regions) {
            const QString c = countryOf(r);
            if (!c.isEmpty() && !widened.contains(c))
                widened << c;
        }
        // With the regions cleared, contains() tests the countries alone; otherwise a record would
        // have to pass both tests.
        m_area.regions.clear();
        m_area.countries = widened;
        notes << Texts::tr("Remplacement : les régions deviennent les pays entiers %1.")
                     .arg(widened.join(QLatin1String(", ")));
    }
    if (replace && area.box) {
        // Tables are keyed by tile: the box grows to the tiles it touches.
        m_tiles = true;
        // Columns are taken from wrapped longitudes, so a box across the 180° meridian has its
        // west column above its east one; tiles() and tileInside() both allow for that.
        m_colW = Geo::tileColumn(Geo::wrappedLongitude(area.west * Geo::secondsPerDegree));
        m_colE = Geo::tileColumn(Geo::wrappedLongitude(area.east * Geo::secondsPerDegree));
        m_rowS = Geo::TileGrid::standard().row(area.south * Geo::secondsPerDegree);
        m_rowN = Geo::TileGrid::standard().row(area.north * Geo::secondsPerDegree);
        notes << Texts::tr("Remplacement : la zone s'étend aux tuiles qu'elle touche.");
    }
}

// The tests for regions, countries and box must all pass, and one that is not set lets everything
// through.
bool AreaFilter::contains(const QString &region, const QString &country, double lat,
                          double lon) const
{
    // A one-letter code stands for every region that starts with it ("K"
    // for K1 to K7).
    if (!m_area.regions.isEmpty() &&
        std::none_of(m_area.regions.cbegin(), m_area.regions.cend(),
                     [&](const QString &code) { return region.startsWith(code); }))
        return false;
    if (!m_area.countries.isEmpty() && !m_area.countries.contains(country))
        return false;
    if (!m_area.box)
        return true;
    if (m_tiles)
        return tileInside(tileOf(lat, lon));
    if (lat < m_area.south || lat > m_area.north)
        return false;
    // A west limit greater than the east one means a box across the 180° meridian: from 170 to
    // -170, longitude 175 is inside and 0 is not.
    return m_area.west <= m_area.east ? lon >= m_area.west && lon <= m_area.east
                                      : lon >= m_area.west || lon <= m_area.east;
}

QVector<int> AreaFilter::tiles() const
{
    QVector<int> keys;
    // Columns wrap after 255: from 254 to 1 the loop takes 254, 255, 0, 1. It ends only on
    // reaching m_colE, which must therefore lie in 0 to 255.
    for (int col = m_colW;; col = (col + 1) % 256) {
        for (int row = m_rowS; row <= m_rowN; ++row)
            keys << Geo::tileKey(col, row);
        if (col == m_colE)
            break;
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool AreaFilter::tileInside(int key) const
{
    // Undoes the packing of a tile key, column times 65536 plus row.
    const int col = key / 65536;
    const int row = key % 65536;
    if (row < m_rowS || row > m_rowN)
        return false;
    return m_colW <= m_colE ? col >= m_colW && col <= m_colE : col >= m_colW || col <= m_colE;
}

// ---- Output ------------------------------------------------------------------

bool Writer::open(const QString &fileName, QString *error)
{
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly)) {
        *error = Texts::tr("le fichier %1 ne peut pas être écrit : %2")
                     .arg(QDir::toNativeSeparators(fileName), m_file.errorString());
        return false;
    }
    return true;
}

Writer::Result Writer::replace(const T::EditorTable &t, const QStringList &values, QString *why)
{
    return replace(t.dbCode, t.code, values, why);
}

const Exchange::Writer &Writer::lines(const QString &db, const QString &table)
{
    const QString name = db + QLatin1Char(' ') + table;
    auto it = m_lines.find(name);
    // One line writer per table, made on first use. The hash holds shared pointers, so the
    // reference returned stays good when later tables are added.
    if (it == m_lines.end())
        it = m_lines.insert(name, std::make_shared<Exchange::Writer>(db, table, Exchange::Ending::Bare));
    return *it.value();
}

Writer::Result Writer::replace(const QString &db, const QString &table, const QStringList &values,
                               QString *why)
{
    // The line is built before the table is looked up, so bad values give Unwritable even for a
    // missing table.
    const QString line = lines(db, table).replaceLine(values, why);
    if (line.isEmpty())
        return Unwritable;
    const QString name = db + QLatin1Char(' ') + table;
    if (m_missing.contains(name)) {
        ++missing[name];
        return MissingTable;
    }
    m_buffer += line.toUtf8();
    m_buffer += '\n';
    ++written[name];
    flushIfFull();
    return Written;
}

void Writer::remove(const T::EditorTable &t, const QString &column, const QString &value)
{
    remove(t.dbCode, t.code, column, value);
}

// Deletes share the buffer with the replace lines, so a delete must be asked for before the
// replacements it makes room for.
void Writer::remove(const QString &db, const QString &table, const QString &column,
                    const QString &value)
{
    if (m_missing.contains(db + QLatin1Char(' ') + table))
        return;
    const Exchange::Writer &w = lines(db, table);
    // An empty value: the whole table (on its delete key); a key the line
    // cannot hold deletes nothing.
    const QString line = value.isEmpty() ? w.tableDeleteLine() : w.deleteLine(column, value);
    if (line.isEmpty())
        return;
    m_buffer += line.toUtf8();
    m_buffer += '\n';
    ++deletes;
    flushIfFull();
}

bool Writer::commit(QString *error)
{
    flush();
    // After a failed write the file's own commit is not even tried, so an incomplete output is not
    // put in place.
    if (m_failed || !m_file.commit()) {
        *error = Texts::tr("le fichier %1 ne peut pas être écrit : %2")
                     .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        return false;
    }
    return true;
}

void Writer::flushIfFull()
{
    // 1 << 20 is 1048576 bytes; gathering that much first spares a write for each line.
    if (m_buffer.size() >= 1 << 20)
        flush();
}

void Writer::flush()
{
    // A short write is only remembered here; commit() reports it. The buffer is cleared either
    // way.
    if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

// ---- Nearest place -------------------------------------------------------------

int NearestPlace::latCell(double lat)
{
    // Latitude 48.7 falls in row 138; the pole, 90, would give 180 and is held to the last row,
    // 179.
    return qBound(0, int(std::floor(lat)) + 90, 179);
}

int NearestPlace::lonCell(double lon)
{
    // Cells run from 0 at -180°, and 180° falls in cell 0 too; the double modulo keeps the result
    // positive for any whole degree.
    return ((int(std::floor(lon)) + 180) % 360 + 360) % 360;
}

void NearestPlace::add(double lat, double lon, int index)
{
    const int row = latCell(lat);
    m_cells[cell(row, lonCell(lon))].append({lat, lon, index});
    // find() relies on these bounds to skip rows that hold nothing.
    m_minRow = std::min(m_minRow, row);
    m_maxRow = std::max(m_maxRow, row);
}

int NearestPlace::find(double lat, double lon) const
{
    if (m_cells.isEmpty())
        return -1;
    const int ci = latCell(lat);
    const int cj = lonCell(lon);
    int best = -1;
    double bestDistance = 0.0;
    // Squared distance on a plane tangent at the place: enough to rank
    // places a few degrees away, and cheap.
    const double shrink = std::cos(lat * degree);
    auto visit = [&](int i, int j) {
        if (i < 0 || i >= 180)
            return;
        const auto it = m_cells.constFind(cell(i, (j % 360 + 360) % 360));
        if (it == m_cells.constEnd())
            return;
        for (const Place &p : it.value()) {
            double dLon = std::fabs(p.lon - lon);
            if (dLon > 180.0)
                dLon = 360.0 - dLon;
            dLon *= shrink;
            const double dLat = p.lat - lat;
            const double d = dLat * dLat + dLon * dLon;
            // On equal distances the lower index wins, whatever order the cells are visited in.
            if (best < 0 || d < bestDistance || (d == bestDistance && p.index < best)) {
                best = p.index;
                bestDistance = d;
            }
        }
    };
    // Rings of cells around the place's own, up to the one after the first
    // that holds a place; rings wholly outside the rows that hold places
    // are passed over whole.
    int foundRing = -1;
    visit(ci, cj);
    if (best >= 0)
        foundRing = 0;
    for (int r = 1; r <= 180; ++r) {
        // One more ring is needed, since a place in the next cell can be closer than one in the
        // same cell: from latitude 0.95, a place at 0.05 in its own cell is 0.9° away, one at 1.05
        // in ring 1 only 0.1°.
        if (foundRing >= 0 && r > foundRing + 1)
            break;
        // The sides of the ring leave out its top and bottom rows, which the loop over d covers
        // with the corners.
        const int lowRow = std::max(ci - r + 1, m_minRow);
        const int highRow = std::min(ci + r - 1, m_maxRow);
        const int span = std::min(r, 180);
        for (int d = -span; d <= span; ++d) {
            if (ci - r >= m_minRow)
                visit(ci - r, cj + d);
            if (ci + r <= m_maxRow)
                visit(ci + r, cj + d);
        }
        for (int i = lowRow; i <= highRow; ++i) {
            visit(i, cj - r);
            // At 180 columns away, east and west are the same column.
            if (r < 180)
                visit(i, cj + r);
        }
        if (best >= 0 && foundRing < 0)
            foundRing = r;
    }
    return best;
}

// ---- Keys ---------------------------------------------------------------------

QString KeyBook::give(const QString &base, bool firstNumbered, int first)
{
    // The number to try next for this base, 0 while the base has not been asked for. Without
    // firstNumbered, "AB" is given as "AB", then "AB1", then "AB2"; numbers already taken are
    // passed over. With firstNumbered and first = 1, the series starts at "AB1".
    int &n = m_next[base];
    if (firstNumbered && n < first)
        n = first;
    QString key = firstNumbered || n > 0 ? base + QString::number(n) : base;
    while (m_keys.contains(key))
        key = base + QString::number(++n);
    ++n;
    m_keys.insert(key);
    return key;
}

} // namespace NavData
