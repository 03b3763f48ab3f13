/*
 * Turns up to four navigation text files (airports, navaids, fixes, airways) into table records
 * for one output file, using keys, countries and table names read from an existing installation.
 * The run method drives everything in a fixed order: read the installation, open the output, scan
 * airports and navaids, write the deletes of a replacement, convert each source, then commit. A
 * pass is framed by openFile and endPass, with the row readers between them handling progress,
 * cancellation, faulty lines and the "99" end mark. Failures travel as a false return, with either
 * m_error or m_cancelled telling why, and each later step is then skipped.
 */
#include "navdataconversion.h"

#include "installation.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

namespace NavData {

// Maps a database code to the file behind its open connection. A code with no connection, an
// unregistered one or one without a file name is left out, so callers must expect fewer than three
// entries.
QMap<QString, QString> installationFiles(const OpenDatabases &databases)
{
    QMap<QString, QString> files;
    for (const char *code : {"GEN", "WPT", "RTE"}) {
        const QString connection = databases.connection(QLatin1String(code));
        if (connection.isEmpty() || !QSqlDatabase::contains(connection))
            continue;
        // Passing false keeps Qt from opening a closed connection, since only the file name is
        // wanted.
        const QString file = QSqlDatabase::database(connection, false).databaseName();
        if (!file.isEmpty())
            files.insert(QLatin1String(code), file);
    }
    return files;
}

Conversion::Conversion(const Options &options, Observer *observer)
    : m_options(options), m_observer(observer)
{
}

// Leaves the reader just past the version, ready for rows, or returns false with m_error set. The
// label is set first because this method's errors and every later refusal of the pass name the
// file through it.
bool Conversion::openFile(Kind kind, LineReader *reader, int *version)
{
    const QString &file = m_options.sources[kind];
    m_fileLabel = QDir::toNativeSeparators(file);
    // A file read twice must be the same file both times.
    const QFileInfo info(file);
    const QPair<qint64, QDateTime> stamp{info.size(), info.lastModified()};
    // A negative size means this kind has not been opened yet, so the comparison only counts from
    // the second pass on. Size and modification time must both match.
    if (m_stamps[int(kind)].first >= 0 && m_stamps[int(kind)] != stamp) {
        m_error = Texts::tr("%1 : le fichier a changé pendant la conversion").arg(m_fileLabel);
        return false;
    }
    m_stamps[int(kind)] = stamp;
    QString error;
    if (!reader->open(file, &error) || !reader->readVersion(version, &error)) {
        m_error = Texts::tr("%1 : %2").arg(m_fileLabel, error);
        return false;
    }
    // Indexed by the kind's number, so the order here must follow the Kind enumeration. The match
    // is exact: for the first kind 1100 is accepted and 1050 is refused, though it lies between
    // two listed versions.
    static const QVector<int> versions[kindCount] = {
        {850, 1000, 1100, 1130, 1200}, {810, 1100, 1150, 1200}, {600, 1101, 1200}, {640, 1100}};
    if (!versions[int(kind)].contains(*version)) {
        m_error = Texts::tr("%1 : version %2 non prise en charge").arg(m_fileLabel).arg(*version);
        return false;
    }
    return true;
}

// Called for each line read, but it acts only on multiples of progressEvery, so a cancellation is
// noticed at the next such line and not at once. Without an observer a run cannot be cancelled.
bool Conversion::tick(const LineReader &reader)
{
    if (reader.lineNumber() % progressEvery != 0)
        return true;
    if (m_observer) {
        // Lines read, and the lines all the passes will read as the bytes
        // read so far let foresee.
        const qint64 lines = m_linesDone + reader.lineNumber();
        const qint64 bytes = m_done + reader.position();
        // Scales the lines read by total bytes over bytes read: 100 lines in 250 of 1000 bytes
        // foresee 400 lines. The maximum keeps the forecast from falling below what is already
        // read, and the test on bytes avoids a division by zero.
        const qint64 expected =
            bytes > 0 ? std::max(lines, qint64(double(lines) * double(m_total) / double(bytes)))
                      : lines;
        m_observer->progress(lines, expected);
        if (m_observer->isCancelled()) {
            m_cancelled = true;
            return false;
        }
    }
    return true;
}

// The end of a reading: false when it was cancelled, or, with the error,
// when the file could not be read to its end.
bool Conversion::endPass(const LineReader &reader)
{
    // The row readers return false alike for the end of the file, a cancellation and a read error,
    // so this check after the loop is what tells them apart.
    if (m_cancelled)
        return false;
    if (!reader.error().isEmpty()) {
        m_error = Texts::tr("%1 : %2").arg(m_fileLabel, reader.error());
        return false;
    }
    // The whole size is added, matching the way run sums file sizes into m_total, so the forecast
    // of the next pass starts from a consistent base.
    m_done += reader.size();
    m_linesDone += reader.lineNumber();
    return true;
}

// Returns true only when the current line itself is faulty. A good line after a "99" still returns
// false and is read normally, while the "99" is counted and reported at its own line number. A
// null counted leaves out both counting and reporting.
bool Conversion::badLine(const LineReader &reader, const QByteArray &line, Counts *counted)
{
    QString why = reader.fault();
    if (why.isEmpty() && m_endSeen > 0 && !line.isEmpty()) {
        // A "99" was not the end: the rows after it are read, the "99" refused.
        if (counted) {
            ++counted->rows;
            ++counted->refused;
            refuseAt(m_endSeen, Texts::tr("« 99 » avant la fin du fichier"));
        }
        // Cleared even when nothing is counted, so one misplaced "99" is handled once, not again
        // for each row that follows.
        m_endSeen = 0;
    }
    if (why.isEmpty())
        return false;
    if (counted) {
        ++counted->rows;
        ++counted->refused;
        refuse(reader, why);
    }
    return true;
}

// Gives the next usable row in line, passing over faulty and empty ones. Counting good rows is
// left to the caller.
bool Conversion::nextFieldRow(LineReader &reader, QByteArray *line, Counts *counted)
{
    m_endSeen = 0;
    while (reader.next(line)) {
        if (!tick(reader))
            return false;
        if (badLine(reader, *line, counted))
            continue;
        const Row row(*line);
        if (row.count() == 0)
            continue;
        if (row.count() == 1 && row.field(0) == "99") {
            // The mark is only remembered here. If nothing but empty lines follow, it was the true
            // end and no refusal is made.
            m_endSeen = reader.lineNumber();
            continue;
        }
        return true;
    }
    return false;
}

// Unlike nextFieldRow, a faulty line is handed back, as badRowCode, so the caller sees where a row
// was lost. The caller must test for that code before using the line, which badLine has already
// counted and reported.
bool Conversion::nextCodedRow(LineReader &reader, QByteArray *line, int *code, Counts *counted)
{
    m_endSeen = 0;
    while (reader.next(line)) {
        if (!tick(reader))
            return false;
        if (badLine(reader, *line, counted)) {
            *code = badRowCode;
            return true;
        }
        if (line->isEmpty())
            continue;
        if (rowCode(*line, code)) {
            if (*code != 99)
                return true;
            m_endSeen = reader.lineNumber();
            continue;
        }
        // A line that does not begin with a readable code counts as skipped, not refused, and is
        // not reported to the observer.
        if (counted) {
            ++counted->rows;
            ++counted->skipped;
        }
    }
    return false;
}

void Conversion::refuse(const LineReader &reader, const QString &why)
{
    refuseAt(reader.lineNumber(), why);
}

void Conversion::refuseAt(qint64 line, const QString &why)
{
    if (m_observer)
        m_observer->refused(m_fileLabel, line, why);
}

bool Conversion::write(Kind kind, const T::EditorTable &t, const QStringList &values, qint64 line)
{
    return write(kind, t.dbCode, t.code, values, line);
}

// Counts the record under its kind as written or refused. Unwritable values are also reported with
// their line, whereas a missing table only adds to the refused count, which avoids one message per
// row for the same cause.
bool Conversion::write(Kind kind, const QString &db, const QString &t, const QStringList &values,
                       qint64 line)
{
    QString why;
    switch (m_writer.replace(db, t, values, &why)) {
    case Writer::Written:
        ++counts(kind).records;
        return true;
    case Writer::Unwritable:
        refuseAt(line, why);
        break;
    case Writer::MissingTable:
        break;
    }
    ++counts(kind).refused;
    return false;
}

// Points are gathered only when an airways file is given, as run decides. Several points may share
// an identifier, so each is appended instead of replacing the last.
void Conversion::keepPoint(const QString &ident, const Point &p)
{
    if (m_keepPoints)
        m_points[ident] << p;
}

// Both outputs stay untouched when no airport is found, so the caller must initialise them. The
// installation's airports serve only when the converted ones gave no positions at all, not when a
// single search fails.
void Conversion::nearest(double lat, double lon, QString *region, QString *country) const
{
    if (m_nearest.isEmpty()) {
        const int i = m_installedNearest.find(lat, lon);
        if (i >= 0) {
            const InstalledRecord &a = m_installed.records(Installed::Airports).at(i);
            *region = regionOfIdent(a.ident);
            *country = a.country;
        }
        return;
    }
    // The index holds positions in m_airports, so that list must not be reordered once the index
    // is filled.
    const int i = m_nearest.find(lat, lon);
    if (i < 0)
        return;
    *region = m_airports.at(i).region;
    *country = m_airports.at(i).country;
}

// Prefers the key of the converted airport, then the installation's, and falls back to the
// identifier itself when neither knows the airport.
QString Conversion::airportKey(const QString &ident) const
{
    const int a = m_airportIndex.value(ident, -1);
    if (a >= 0)
        return m_airports.at(a).key;
    const InstalledRecord *installed = m_installed.findAirport(ident);
    return installed ? installed->key : ident;
}

bool Conversion::readInstallation()
{
    QString error;
    if (!m_installed.read(m_options.installation, &error)) {
        m_error = error;
        return false;
    }
    m_conventions.learnCountries(m_installed);
    m_installed.takeKeys(Installed::Frequencies, &m_comKeys);
    m_installed.takeKeys(Installed::Ils, &m_ilsKeys);
    m_installed.takeKeys(Installed::Navaids, &m_navKeys);
    m_installed.takeKeys(Installed::Fixes, &m_fixKeys);
    const QVector<InstalledRecord> &airports = m_installed.records(Installed::Airports);
    // The stored number is the place in the installation's airport list, which nearest uses to
    // look the record up again. Airports without a country are left out, as they could not supply
    // one.
    for (int i = 0; i < airports.size(); ++i) {
        if (!airports.at(i).country.isEmpty())
            m_installedNearest.add(airports.at(i).lat, airports.at(i).lon, i);
    }
    m_conventions.settle();
    QStringList tables;
    for (const T::EditorTable &t : T::editorTables())
        tables << t.dbCode + QLatin1Char(' ') + t.code;
    tables << QStringLiteral("RTE ATSROUTE");
    // Must come before any record is written, since the writer needs the missing tables to answer
    // MissingTable.
    m_writer.setMissingTables(m_installed.missingTables(tables));
    return true;
}

// Only tables fed by a given source are emptied: with just a fixes file, airports, navaids and
// airways keep their rows. It runs after the scans, whose airports are needed for the per-airport
// deletes, and before any conversion, so that new records are not deleted.
void Conversion::writeDeletes()
{
    const Sources &s = m_options.sources;
    const bool apt = !s[Kind::Airports].isEmpty();
    const bool nav = !s[Kind::Navaids].isEmpty();
    const bool fix = !s[Kind::Fixes].isEmpty();
    const bool awy = !s[Kind::Airways].isEmpty();
    const QString rte = QStringLiteral("RTE"), ats = QStringLiteral("ATSROUTE");
    if (m_filter.isWorld()) {
        if (apt) {
            m_writer.remove(table(T::APT), table(T::APT).keyed.deleteKey, QString());
            m_writer.remove(table(T::RWY), table(T::RWY).keyed.deleteKey, QString());
            m_writer.remove(table(T::COM), table(T::COM).keyed.deleteKey, QString());
        }
        if (nav) {
            m_writer.remove(table(T::NAV), table(T::NAV).keyed.deleteKey, QString());
            m_writer.remove(table(T::ILS), table(T::ILS).keyed.deleteKey, QString());
        }
        if (fix)
            m_writer.remove(table(T::WPT), table(T::WPT).keyed.deleteKey, QString());
        if (awy)
            m_writer.remove(rte, ats, QStringLiteral("akey"), QString());
        return;
    }
    // The tables keyed by country or by tile, then the airports' own rows.
    if (m_filter.byTiles()) {
        for (int tile : m_filter.tiles()) {
            const QString key = QString::number(tile);
            if (apt) {
                m_writer.remove(table(T::APT), table(T::APT).tileKey, key);
                m_writer.remove(table(T::COM), table(T::COM).tileKey, key);
            }
            if (nav) {
                m_writer.remove(table(T::NAV), table(T::NAV).tileKey, key);
                m_writer.remove(table(T::ILS), table(T::ILS).tileKey, key);
            }
            if (fix)
                m_writer.remove(table(T::WPT), table(T::WPT).tileKey, key);
            if (awy)
                m_writer.remove(rte, ats, QStringLiteral("tile"), key);
        }
    } else {
        for (const QString &country : m_filter.countries()) {
            if (apt)
                m_writer.remove(table(T::APT), table(T::APT).country, country);
            if (nav)
                m_writer.remove(table(T::NAV), table(T::NAV).country, country);
            if (fix)
                m_writer.remove(table(T::WPT), table(T::WPT).country, country);
            if (awy)
                m_writer.remove(rte, ats, QStringLiteral("nvc1"), country);
        }
    }
    // Runways have no delete by tile or country above, and by country neither do frequencies and
    // ILS, so these go airport by airport.
    writeInstalledAirportDeletes(apt, nav);
}

// The runways, frequencies and ILS of the airports a full refresh of an area
// deletes: the converted ones and the installation's own, by its codes.
void Conversion::writeInstalledAirportDeletes(bool apt, bool nav)
{
    QStringList keys;
    QSet<QString> seen;
    for (const AirportInfo &a : qAsConst(m_airports)) {
        // An airport known to both sources under the same key gives one delete, through the seen
        // set. Keys the writer could not write are left out.
        if (a.placed && !a.key.isEmpty() && m_filter.contains(a.region, a.country, a.lat, a.lon) &&
            unwritable(a.key).isEmpty() && !seen.contains(a.key)) {
            keys << a.key;
            seen.insert(a.key);
        }
    }
    for (const InstalledRecord &a : m_installed.records(Installed::Airports)) {
        // The installation's own tile or country decides here, so an airport that the new file
        // moved or dropped still loses its old rows.
        const bool inside = m_filter.byTiles() ? m_filter.containsTile(tileOf(a.lat, a.lon))
                                               : m_filter.countries().contains(a.country);
        if (inside && !a.key.isEmpty() && unwritable(a.key).isEmpty() && !seen.contains(a.key)) {
            keys << a.key;
            seen.insert(a.key);
        }
    }
    for (const QString &key : qAsConst(keys)) {
        if (apt) {
            m_writer.remove(table(T::RWY), table(T::RWY).keyed.deleteKey, key);
            if (!m_filter.byTiles())
                m_writer.remove(table(T::COM), table(T::COM).keyed.deleteKey, key);
        }
        if (nav && !m_filter.byTiles())
            m_writer.remove(table(T::ILS), table(T::ILS).keyed.deleteKey, key);
    }
}

// Totals are added to members that are not reset here, so an object serves for one run.
Summary Conversion::run(const QString &outFile)
{
    const Sources &s = m_options.sources;
    if (s.isEmpty()) {
        m_summary.error = Texts::tr("aucun fichier à convertir");
        return m_summary;
    }
    // Deletes go either by tile or by country, so an area mixing both could not be emptied
    // consistently.
    if (m_options.replace && m_options.area.box &&
        (!m_options.area.regions.isEmpty() || !m_options.area.countries.isEmpty())) {
        m_summary.error = Texts::tr("un remplacement se fait par régions ou pays, ou par zone "
                                    "géographique, pas les deux à la fois");
        return m_summary;
    }
    m_keepPoints = !s[Kind::Airways].isEmpty();
    // Airports and navaids are read twice, once to scan and once to convert; fixes and airways
    // once. With sizes of 100, 50, 30 and 20 bytes the total is 350.
    const int passes[kindCount] = {2, 2, 1, 1};
    for (int k = 0; k < kindCount; ++k) {
        if (!s.files[k].isEmpty())
            m_total += passes[k] * QFileInfo(s.files[k]).size();
    }
    qDebug() << "navdata conversion" << s.files[0] << s.files[1] << s.files[2] << s.files[3] << "->"
             << outFile << "installation" << m_options.installation;
    QString error;
    bool ok = readInstallation();
    // The callback captures this object, so the filter must not outlive it.
    m_filter.setUp(m_options.area, m_options.replace,
                   [this](const QString &region) { return m_conventions.countryOf(region); });
    ok = ok && m_writer.open(outFile, &m_error);
    ok = ok && (s[Kind::Airports].isEmpty() || scanAirports());
    ok = ok && (s[Kind::Navaids].isEmpty() || scanNavaids());
    if (ok && m_options.replace)
        writeDeletes();
    ok = ok && (s[Kind::Airports].isEmpty() || convertAirports());
    ok = ok && (s[Kind::Navaids].isEmpty() || convertNavaids());
    ok = ok && (s[Kind::Fixes].isEmpty() || convertFixes());
    ok = ok && (s[Kind::Airways].isEmpty() || convertAirways());
    // The commit is reached only when every step succeeded; a failure or cancellation leaves the
    // output uncommitted.
    if (ok && !m_writer.commit(&error)) {
        ok = false;
        m_error = error;
    }
    m_summary.written = m_writer.written;
    m_summary.missingTables = m_writer.missing;
    m_summary.deleteLines = m_writer.deletes;
    m_summary.notes = m_filter.notes;
    m_summary.learned = m_conventions.learned;
    for (const Counts &c : m_summary.counts) {
        m_summary.refused += c.refused;
        m_summary.skipped += c.skipped;
        m_summary.merged += c.joined;
        m_summary.outside += c.outside;
    }
    if (m_noCountry > 0)
        m_summary.notes << Texts::tr("%n enregistrement(s) sans pays : leur fichier ne donne pas "
                                     "de région et aucun aéroport (apt.dat ou installation) n'en "
                                     "donne une à proximité",
                                     nullptr, int(m_noCountry));
    m_summary.cancelled = m_cancelled;
    m_summary.ok = ok;
    // A cancelled run ends with ok false and no error text, so callers should look at cancelled
    // first.
    if (!ok && !m_cancelled)
        m_summary.error = m_error;
    // Equal figures bring the progress to its end, whatever the last forecast was.
    if (m_observer && ok)
        m_observer->progress(m_linesDone, m_linesDone);
    qDebug() << "navdata conversion"
             << (ok            ? "done"
                 : m_cancelled ? "cancelled"
                               : "failed")
             << m_summary.written << "refused" << m_summary.refused << m_summary.error;
    return m_summary;
}

} // namespace NavData
