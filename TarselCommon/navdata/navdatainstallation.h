#ifndef NAVDATAINSTALLATION_H
#define NAVDATAINSTALLATION_H

// The installation a navdata conversion writes for: the records it already
// holds (airports, navaids, fixes, frequencies, ILS), found again by
// identifier and place so that a converted facility replaces the user's own
// record instead of standing beside it, and the conventions the
// installation keeps (the country code of each ICAO region, frequency and
// navaid type codes, the key pattern of airports), learned from its records.
// Read once, read only, with SQLite's own calls (the conversion runs on a
// worker thread).

#include "navdatainternal.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QVector>

namespace NavData {

// How far a converted facility may lie from the installation's record of
// the same identifier to be that record, in nautical miles.
constexpr double airportMatchNm = 5.0;
constexpr double navaidMatchNm = 1.0;
constexpr double fixMatchNm = 1.0;
constexpr double ilsMatchNm = 0.1;

struct InstalledRecord
{
    QString key;
    QString ident;
    QString country;
    QString airport; // COM and ILS: the airport key; ILS: also `runway`
    QString runway;
    double lat = 0.0; // degrees
    double lon = 0.0;
    int type = 0;
    double frequencies[5] = {0, 0, 0, 0, 0};
};

class Installed
{
public:
    enum Table
    {
        Airports,
        Navaids,
        Fixes,
        Frequencies,
        Ils,
        tableCount
    };

    // Reads the files (database code -> file); false, with the reason, when
    // one cannot be read. No files: an empty installation.
    bool read(const QMap<QString, QString> &files, QString *error);
    bool isEmpty() const { return m_files.isEmpty(); }

    // Of the tables given ("GEN APT", "RTE ATSROUTE"...), those the
    // installation does not have (none without an installation).
    QSet<QString> missingTables(const QStringList &tables) const;

    // The nearest record of that identifier not yet claimed, within the
    // distance; claimed by the call. ndb: an NDB (frequency in kHz), else
    // a VHF navaid.
    const InstalledRecord *claimAirport(const QString &ident, double lat, double lon);
    const InstalledRecord *claimNavaid(const QString &ident, bool ndb, double lat, double lon);
    const InstalledRecord *claimFix(const QString &ident, double lat, double lon);
    // An airport's frequency record holding one of the frequencies (MHz);
    // claim: claimed by the call, else only looked up.
    const InstalledRecord *claimFrequency(const QString &airportKey, const QVector<double> &mhz,
                                          bool claim);
    // The first airport of an identifier, claimed or not.
    const InstalledRecord *findAirport(const QString &ident) const;
    // An airport's ILS component on that runway end at that place.
    const InstalledRecord *claimIls(const QString &airportKey, const QString &runway, double lat,
                                    double lon);

    const QVector<InstalledRecord> &records(Table t) const { return m_records[t]; }
    // Every key of a table, so that new keys keep clear of them.
    void takeKeys(Table t, KeyBook *book) const;

private:
    const InstalledRecord *claimNearest(Table t, const QVector<int> &candidates, double lat,
                                        double lon, double maxNm,
                                        const std::function<bool(const InstalledRecord &)> &fits);
    bool readTable(const QString &file, const QString &sql, Table t, QString *error);

    QMap<QString, QString> m_files;
    QSet<QString> m_tables; // "GEN APT"...
    QVector<InstalledRecord> m_records[tableCount];
    QVector<bool> m_claimed[tableCount];
    QHash<QString, QVector<int>> m_byIdent[tableCount]; // COM and ILS: by airport key
};

// The installation's conventions, learned from its records and from the
// records converted facilities matched; the documented defaults where there
// is nothing to learn from.
class Conventions
{
public:
    // The country of each region, from the installation's airports.
    void learnCountries(const Installed &installed);
    // Votes of matched records: a source code and the installation's code.
    void voteFrequencyType(int sourceType, int installed) { ++m_comVotes[sourceType][installed]; }
    void voteNavaidType(int dafif, int installed) { ++m_navVotes[dafif][installed]; }
    void voteAirportKey(const QString &key, const QString &ident, const QString &country);
    // Settles the votes into codes; the texts of learned() say what.
    void settle();

    // The installation's country of an ICAO region ("LF").
    QString countryOf(const QString &region) const;
    // The installation's code of a frequency row type (50 ATIS .. 56
    // departure), of a navaid's DAFIF type given its default simulator type.
    int frequencyType(int sourceType) const;
    int navaidType(int dafif, int defaultType) const;
    // The key of a new airport: its ICAO identifier (then with a number
    // when taken), or the installation's pattern (country + the next number
    // of its fixed width) when it keeps one.
    QString newAirportKey(const QString &ident, const QString &country, KeyBook *book);

    QStringList learned;

private:
    QStringList m_countryLines;
    QHash<QString, QString> m_countries; // region -> country
    bool m_regionIsCountry = false;
    QHash<int, QHash<int, int>> m_comVotes, m_navVotes;
    QHash<int, int> m_comTypes, m_navTypes;
    int m_identKeys = 0;
    QHash<int, int> m_numberedKeys; // width -> airports
    int m_keyWidth = 0;             // 0: keys are ICAO identifiers
    QHash<QString, int> m_lastNumber; // key prefix -> highest number the installation uses
};

// The default type code of a frequency row (50..56): ATIS 1, tower 2,
// ground 3, unicom 4, clearance delivery 5, approach 6, departure 7.
int defaultFrequencyType(int sourceType);

} // namespace NavData

#endif // NAVDATAINSTALLATION_H
