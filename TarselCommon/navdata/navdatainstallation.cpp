/*
 * Loads the installation's SQLite tables into memory and learns from them how new records should
 * look. Installed::read() fills one record list per table with an index beside it, and the claim
 * methods then pair a converted facility with an existing record, marking it so that a later claim
 * cannot take it again. Conventions counts votes over existing data to choose country codes, type
 * codes and the form of airport keys. learnCountries() comes first, then the votes, then settle(),
 * which turns them into the answers the lookups give; what was not learned falls back to a
 * default.
 */
#include "navdatainstallation.h"

#include "sqlitehandle.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace NavData {

namespace {

// A file opened read only, closed with its reader.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            // SQLite usually hands back a handle even when opening fails: it carries the message,
            // so it is read first, and it must still be closed.
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    // Closing a null handle does nothing, so a failed opening needs no test here.
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    sqlite3 *handle() const { return m_db; }
    QString error() const { return m_error; }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

double degreesOfLatitude(double arcsec)
{
    return arcsec / 3600.0;
}

// Longitudes are stored 0..1296000 arcseconds, a western one as 1296000 - x.
double degreesOfLongitude(double arcsec)
{
    // 1287000 gives 357.5, hence -2.5; 648000 stays at 180.
    const double d = arcsec / 3600.0;
    return d > 180.0 ? d - 360.0 : d;
}

// What each table is read by: its columns in the order InstalledRecord
// takes them (key, ident, country, airport, runway, lat, lon, type,
// frequencies).
struct TableQuery
{
    const char *db;
    const char *table;
    Installed::Table kind;
    const char *sql;
};

// An empty literal holds the place of a column the table does not supply, so that readTable() can
// read by position. Frequencies come last, from column 8, because their number differs: none for
// APT, one for NAV, five for COM.
const TableQuery queries[] = {
    {"GEN", "APT", Installed::Airports,
     "SELECT ukey, iden, ctry, '', '', alat, alon, atyp FROM APT"},
    {"GEN", "NAV", Installed::Navaids,
     "SELECT ukey, iden, ctry, '', '', nlat, nlon, ntyp, nfrq FROM NAV"},
    {"WPT", "WPT", Installed::Fixes,
     "SELECT ukey, iden, ctry, '', '', wlat, wlon, wtyp FROM WPT"},
    {"GEN", "COM", Installed::Frequencies,
     "SELECT ckey, cnam, '', capt, '', clat, clon, ctyp, frq1, frq2, frq3, frq4, frq5 FROM COM"},
    {"GEN", "ILS", Installed::Ils,
     "SELECT ikey, iils, '', iapt, irwy, ilat, ilon, ntyp, freq FROM ILS"},
};

QString text(sqlite3_stmt *s, int i)
{
    // A NULL column gives a null pointer, read as an empty string. Trimming lets padded values
    // match in the index and in comparisons.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return bytes ? QString::fromUtf8(bytes).trimmed() : QString();
}

} // namespace

// Lists the tables of every file first, then reads those in `queries`. A file that cannot be
// opened or a query that cannot be prepared fails the whole reading; a file or table that is
// absent only leaves its list empty, so claims on it return null.
bool Installed::read(const QMap<QString, QString> &files, QString *error)
{
    m_files = files;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        ReadOnlyFile file(it.value());
        if (!file.handle()) {
            *error = Texts::tr("la base %1 ne peut pas être lue : %2")
                         .arg(QDir::toNativeSeparators(it.value()), file.error());
            return false;
        }
        SqliteHandle::Statement names(file.handle(),
                                      QStringLiteral("SELECT name FROM sqlite_master WHERE type "
                                                     "= 'table'"));
        // Names take the form "GEN APT", the one missingTables() is asked with.
        while (names.next())
            m_tables.insert(it.key() + QLatin1Char(' ') + names.value(0).toString());
    }
    for (const TableQuery &q : queries) {
        const QString file = files.value(QLatin1String(q.db));
        if (file.isEmpty() || !m_tables.contains(QStringLiteral("%1 %2").arg(
                                  QLatin1String(q.db), QLatin1String(q.table))))
            continue;
        if (!readTable(file, QLatin1String(q.sql), q.kind, error))
            return false;
    }
    return true;
}

bool Installed::readTable(const QString &path, const QString &sql, Table t, QString *error)
{
    ReadOnlyFile file(path);
    // Declared after the file and so destroyed before it: SQLite refuses to close a database that
    // still has a statement open.
    SqliteHandle::Statement s(file.handle(), sql);
    if (!s.isValid()) {
        *error = Texts::tr("la base %1 ne peut pas être lue : %2")
                     .arg(QDir::toNativeSeparators(path), s.error());
        return false;
    }
    QVector<InstalledRecord> &records = m_records[t];
    sqlite3_stmt *h = s.handle();
    const int columns = sqlite3_column_count(h);
    while (s.next()) {
        InstalledRecord r;
        r.key = text(h, 0);
        r.ident = text(h, 1);
        r.country = text(h, 2);
        r.airport = text(h, 3);
        r.runway = text(h, 4);
        r.lat = degreesOfLatitude(sqlite3_column_double(h, 5));
        r.lon = degreesOfLongitude(sqlite3_column_double(h, 6));
        r.type = sqlite3_column_int(h, 7);
        // Stops at the columns the query has and at the five places of the array. A NULL frequency
        // reads as 0.
        for (int f = 8; f < columns && f < 13; ++f)
            r.frequencies[f - 8] = sqlite3_column_double(h, f);
        // Frequencies and ILS are looked up by their airport's key, the other tables by
        // identifier.
        const QString index = t == Frequencies || t == Ils ? r.airport : r.ident;
        // The size before the append is the position the record is about to take, so this line
        // must come first.
        m_byIdent[t][index].append(records.size());
        records.append(r);
    }
    // One flag per record, at the same position; claimNearest() reads them without checking the
    // size.
    m_claimed[t].fill(false, records.size());
    return true;
}

QSet<QString> Installed::missingTables(const QStringList &tables) const
{
    // When isEmpty() holds there is nothing to compare with, and no table is called missing.
    QSet<QString> missing;
    if (isEmpty())
        return missing;
    for (const QString &t : tables) {
        if (!m_tables.contains(t))
            missing.insert(t);
    }
    return missing;
}

// Takes the nearest unclaimed candidate within maxNm, the limit included, or returns null. Claims
// are greedy: the order of calls decides who gets a record two facilities could match. The pointer
// goes into m_records, so it holds only while that table's list is not changed.
const InstalledRecord *
Installed::claimNearest(Table t, const QVector<int> &candidates, double lat, double lon,
                        double maxNm, const std::function<bool(const InstalledRecord &)> &fits)
{
    int best = -1;
    double bestDistance = maxNm;
    for (int i : candidates) {
        if (m_claimed[t].at(i))
            continue;
        const InstalledRecord &r = m_records[t].at(i);
        if (fits && !fits(r))
            continue;
        const double d = distanceNm(lat, lon, r.lat, r.lon);
        // The first candidate may lie exactly at maxNm, later ones must be strictly closer. With a
        // limit of 2 and distances 2.0, 1.5 and 1.5, the second is kept.
        if (d <= bestDistance && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    if (best < 0)
        return nullptr;
    m_claimed[t][best] = true;
    return &m_records[t].at(best);
}

const InstalledRecord *Installed::claimAirport(const QString &ident, double lat, double lon)
{
    return claimNearest(Airports, m_byIdent[Airports].value(ident), lat, lon, airportMatchNm, {});
}

const InstalledRecord *Installed::claimNavaid(const QString &ident, bool ndb, double lat,
                                              double lon)
{
    // An NDB's frequency is in kHz (190 to 1750), a VHF navaid's in MHz:
    // the kind is told apart without the installation's type codes.
    return claimNearest(Navaids, m_byIdent[Navaids].value(ident), lat, lon, navaidMatchNm,
                        [ndb](const InstalledRecord &r) { return (r.frequencies[0] >= 150) == ndb; });
}

// Looks without claiming and without a distance test: the first record read with that identifier
// is returned, even one already claimed.
const InstalledRecord *Installed::findAirport(const QString &ident) const
{
    const QVector<int> indexes = m_byIdent[Airports].value(ident);
    return indexes.isEmpty() ? nullptr : &m_records[Airports].at(indexes.first());
}

const InstalledRecord *Installed::claimFix(const QString &ident, double lat, double lon)
{
    return claimNearest(Fixes, m_byIdent[Fixes].value(ident), lat, lon, fixMatchNm, {});
}

// Returns the first unclaimed record of the airport that shares at least one frequency with `mhz`.
// With claim false the record stays free for a later call.
const InstalledRecord *Installed::claimFrequency(const QString &airportKey,
                                                 const QVector<double> &mhz, bool claim)
{
    for (int i : m_byIdent[Frequencies].value(airportKey)) {
        if (m_claimed[Frequencies].at(i))
            continue;
        const InstalledRecord &r = m_records[Frequencies].at(i);
        for (double f : r.frequencies) {
            for (double m : mhz) {
                // A stored 0 is an unused place. The margin of 0.0005 MHz absorbs rounding and
                // still keeps 118.100 apart from 118.105.
                if (f > 0 && std::fabs(f - m) < 0.0005) {
                    m_claimed[Frequencies][i] = claim;
                    return &r;
                }
            }
        }
    }
    return nullptr;
}

// The runway must be the same text, so "09L" does not match "9L"; distance only chooses among
// those that agree.
const InstalledRecord *Installed::claimIls(const QString &airportKey, const QString &runway,
                                           double lat, double lon)
{
    return claimNearest(Ils, m_byIdent[Ils].value(airportKey), lat, lon, ilsMatchNm,
                        [&runway](const InstalledRecord &r) { return r.runway == runway; });
}

// Takes claimed and unclaimed keys alike. Call it before the book gives a key, or a new record
// could receive the key of an existing one.
void Installed::takeKeys(Table t, KeyBook *book) const
{
    for (const InstalledRecord &r : m_records[t])
        book->take(r.key);
}

// ---- Conventions -----------------------------------------------------------------

int defaultFrequencyType(int sourceType)
{
    // Indexed by the code less 50, in the order of the names in settle(): the tower, 54, gives 2.
    // Codes outside 50 to 56 give 0.
    static const int types[] = {1, 4, 5, 3, 2, 6, 7};
    return sourceType >= 50 && sourceType <= 56 ? types[sourceType - 50] : 0;
}

namespace {

template <typename Value>
Value majority(const QHash<Value, int> &votes, int *count)
{
    Value best{};
    *count = 0;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it) {
        // A tie goes to the smaller value, because a QHash has no fixed order and the result could
        // otherwise change between runs. With no votes the count is 0 and the value a default one.
        if (it.value() > *count || (it.value() == *count && it.key() < best)) {
            best = it.key();
            *count = it.value();
        }
    }
    return best;
}

} // namespace

void Conventions::learnCountries(const Installed &installed)
{
    QHash<QString, QHash<QString, int>> votes;
    static const QRegularExpression numbered(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    for (const InstalledRecord &a : installed.records(Installed::Airports)) {
        const QString region = regionOfIdent(a.ident);
        if (!region.isEmpty() && !a.country.isEmpty())
            ++votes[region][a.country];
        const QRegularExpressionMatch m = numbered.match(a.key);
        if (m.hasMatch()) {
            // Keeps the highest number seen after each letter prefix, where newAirportKey()
            // carries on. A number too large for an int reads as 0 and changes nothing.
            int &last = m_lastNumber[m.captured(1)];
            last = std::max(last, m.captured(2).toInt());
        }
    }
    // Counts the regions whose winning country code is the region's own. The rule below needs
    // three regions and nine in ten of them: 9 of 10 is enough, 8 of 10 is not.
    int same = 0;
    QStringList regions = votes.keys();
    std::sort(regions.begin(), regions.end());
    for (const QString &region : regions) {
        int count = 0;
        const QString country = majority<QString>(votes.value(region), &count);
        m_countries.insert(region, country);
        if (country == region)
            ++same;
        m_countryLines << Texts::tr("région %1 → pays %2, d'après %n aéroport(s)", nullptr, count)
                       .arg(region, country);
    }
    // An installation whose country codes are the regions' own: a region it
    // has no airport of keeps that rule.
    m_regionIsCountry = regions.size() >= 3 && same * 10 >= regions.size() * 9;
    if (m_regionIsCountry)
        m_countryLines << Texts::tr("les autres régions : le code de région comme code de pays");
    learned = m_countryLines;
}

// A key equal to the identifier votes for that form; country plus digits votes for a width, so
// "XX00042" in country "XX" votes for 5. Other keys cast no vote.
void Conventions::voteAirportKey(const QString &key, const QString &ident, const QString &country)
{
    if (key == ident) {
        ++m_identKeys;
        return;
    }
    if (!country.isEmpty() && key.startsWith(country)) {
        const QString digits = key.mid(country.size());
        bool ok = false;
        digits.toInt(&ok);
        if (ok && !digits.isEmpty())
            ++m_numberedKeys[digits.size()];
    }
}

void Conventions::settle()
{
    // Starts again from the country lines, so calling it again does not repeat the lines added
    // below.
    learned = m_countryLines;
    const QString names[] = {Texts::tr("ATIS"),      Texts::tr("unicom"),   Texts::tr("délivrance"),
                             Texts::tr("sol"),       Texts::tr("tour"),     Texts::tr("approche"),
                             Texts::tr("départ")};
    // Sorted so that the report keeps the same order from run to run.
    QList<int> comKeys = m_comVotes.keys();
    std::sort(comKeys.begin(), comKeys.end());
    for (int source : comKeys) {
        int count = 0;
        const int code = majority<int>(m_comVotes.value(source), &count);
        m_comTypes.insert(source, code);
        learned << Texts::tr("fréquences %1 → type %2, d'après %n fréquence(s)", nullptr, count)
                       .arg(names[source - 50])
                       .arg(code);
    }
    QList<int> navKeys = m_navVotes.keys();
    std::sort(navKeys.begin(), navKeys.end());
    static const char *const kinds[] = {"",    "VOR",     "VORTAC", "TACAN", "VOR-DME",
                                        "NDB", "",        "NDB-DME", "",     "DME"};
    for (int dafif : navKeys) {
        int count = 0;
        const int code = majority<int>(m_navVotes.value(dafif), &count);
        m_navTypes.insert(dafif, code);
        learned << Texts::tr("balises %1 → type %2, d'après %n balise(s)", nullptr, count)
                       .arg(QLatin1String(dafif >= 0 && dafif <= 9 ? kinds[dafif] : ""))
                       .arg(code);
    }
    int numbered = 0;
    const int width = majority<int>(m_numberedKeys, &numbered);
    // The commonest width alone must outnumber the identifier keys. With 40 keys of width 5, 30 of
    // width 4 and 35 identifiers, width 5 wins; on a tie new airports keep their identifier as
    // key.
    if (numbered > m_identKeys) {
        m_keyWidth = width;
        learned << Texts::tr("clés des nouveaux aéroports : pays et numéro à %1 chiffres, d'après "
                             "%n aéroport(s)",
                             nullptr, numbered)
                       .arg(width);
    }
}

// A learned region comes first, then the "K" group, then the region itself if the installation
// codes countries that way, and last the general table. The empty test must precede region.at(0).
QString Conventions::countryOf(const QString &region) const
{
    if (region.isEmpty())
        return QString();
    const auto it = m_countries.constFind(region);
    if (it != m_countries.constEnd())
        return it.value();
    // "K1".."K7": the United States' airports all count as region "K".
    const auto first = m_countries.constFind(region.left(1));
    if (region.at(0) == QLatin1Char('K') && first != m_countries.constEnd())
        return first.value();
    return m_regionIsCountry ? region : countryOfRegion(region);
}

int Conventions::frequencyType(int sourceType) const
{
    return m_comTypes.value(sourceType, defaultFrequencyType(sourceType));
}

int Conventions::navaidType(int dafif, int defaultType) const
{
    return m_navTypes.value(dafif, defaultType);
}

QString Conventions::newAirportKey(const QString &ident, const QString &country, KeyBook *book)
{
    // Without a learned width or a country, the identifier is the key, numbered by the book if
    // already taken.
    if (m_keyWidth == 0 || country.isEmpty())
        return book->give(ident, false);
    int &last = m_lastNumber[country];
    QString key;
    do {
        // With 41 as the last number and a width of 5, the key ends in 00042. The width is a
        // minimum, so longer numbers are not cut. The reference keeps the count for the next
        // airport of the country.
        key = country + QStringLiteral("%1").arg(++last, m_keyWidth, 10, QLatin1Char('0'));
    } while (book->isTaken(key));
    book->take(key);
    return key;
}

} // namespace NavData
