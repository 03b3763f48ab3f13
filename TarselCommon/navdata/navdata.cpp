/*
 * Turns a request for a navdata conversion into its inputs, and the outcome into text.
 * findSources() settles one file per kind, parseCodes() and parseBox() supply the parts of an
 * Area, convert() hands the finished Options to a Conversion, which does the work, and
 * summaryLines() words the Summary that comes back. The functions that take an error string return
 * false with a translated reason and write their result only on success, so a caller's earlier
 * value survives a failure. They share no mutable state; the static tables are constant.
 */
#include "navdata.h"

#include "geo.h"
#include "navdataconversion.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace NavData {

Observer::~Observer() = default;
// The defaults do nothing and never ask to stop, so a subclass overrides just the notifications it
// needs.
void Observer::progress(qint64, qint64) {}
bool Observer::isCancelled() const
{
    return false;
}
void Observer::refused(const QString &, qint64, const QString &) {}

bool Sources::isEmpty() const
{
    return std::all_of(std::begin(files), std::end(files),
                       [](const QString &f) { return f.isEmpty(); });
}

// ---- Files ------------------------------------------------------------------

bool kindOfName(const QString &fileName, Kind *kind)
{
    // Lower-casing and dropping one ".gz" reduce the variants to the table's spelling:
    // "EARTH_NAV.DAT.GZ" becomes "earth_nav.dat", a Navaids file. The whole name must then be
    // equal, so "myapt.dat" is no match. *kind is left unset when the result is false.
    QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".gz")))
        name.chop(3);
    static const struct
    {
        const char *name;
        Kind kind;
    } names[] = {{"apt.dat", Kind::Airports},      {"nav.dat", Kind::Navaids},
                 {"earth_nav.dat", Kind::Navaids}, {"fix.dat", Kind::Fixes},
                 {"earth_fix.dat", Kind::Fixes},   {"awy.dat", Kind::Airways},
                 {"earth_awy.dat", Kind::Airways}};
    for (const auto &n : names) {
        if (name == QLatin1String(n.name)) {
            *kind = n.kind;
            return true;
        }
    }
    return false;
}

bool findSources(const QStringList &paths, Sources *sources, QString *error)
{
    Sources found;
    // Records a file for its kind and refuses a second one, even the same path given twice. The
    // rule holds across all the paths; rivals inside one directory are settled before they get
    // here.
    auto give = [&](Kind kind, const QString &file) {
        if (!found[kind].isEmpty()) {
            *error =
                Texts::tr("deux fichiers du même genre : %1 et %2")
                    .arg(QDir::toNativeSeparators(found[kind]), QDir::toNativeSeparators(file));
            return false;
        }
        found[kind] = file;
        return true;
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        Kind kind;
        // A file named outright must have a known name, otherwise the search stops with an error;
        // files of other names met in a directory are just passed over.
        if (info.isFile()) {
            if (!kindOfName(info.fileName(), &kind)) {
                *error = Texts::tr("%1 n'est ni apt.dat, ni nav.dat, ni fix.dat, ni awy.dat "
                                   "(ni earth_nav.dat, earth_fix.dat, earth_awy.dat, .gz ou non)")
                             .arg(QDir::toNativeSeparators(path));
                return false;
            }
            if (!give(kind, info.absoluteFilePath()))
                return false;
            continue;
        }
        if (!info.isDir()) {
            *error = info.exists() ? Texts::tr("%1 n'est ni un fichier ordinaire ni un répertoire")
                                         .arg(QDir::toNativeSeparators(path))
                                   : Texts::tr("%1 n'existe pas").arg(QDir::toNativeSeparators(path));
            return false;
        }
        // Listing a directory takes read permission and entering it takes execute permission.
        // Without this test an unreadable directory would look like one that holds no navdata.
        if (!info.isReadable() || !info.isExecutable()) {
            *error = Texts::tr("le répertoire %1 ne peut pas être lu").arg(QDir::toNativeSeparators(path));
            return false;
        }
        // The shallowest file of each kind, then the first by name.
        QString best[kindCount];
        QDirIterator it(info.absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!kindOfName(it.fileName(), &kind))
                continue;
            // A reference into best, so the assignment below replaces the candidate of this kind.
            QString &b = best[int(kind)];
            // Every path starts with the same directory, so counting slashes compares depths:
            // /d/apt.dat (2) beats /d/old/apt.dat (3). At equal depth the smaller path wins, so
            // apt.dat is preferred to apt.dat.gz, and earth_nav.dat to nav.dat.
            const int depth = file.count(QLatin1Char('/'));
            const int bestDepth = b.count(QLatin1Char('/'));
            if (b.isEmpty() || depth < bestDepth || (depth == bestDepth && file < b))
                b = file;
        }
        for (int k = 0; k < kindCount; ++k) {
            if (!best[k].isEmpty() && !give(Kind(k), best[k]))
                return false;
        }
    }
    if (found.isEmpty()) {
        *error = Texts::tr("aucun fichier apt.dat, nav.dat, fix.dat ni awy.dat trouvé");
        return false;
    }
    *sources = found;
    return true;
}

// ---- Area ---------------------------------------------------------------------

bool parseCodes(const QString &text, QStringList *codes, QString *error)
{
    QStringList list;
    // Splitting an empty text still yields one empty part, so "" is refused by the test below, as
    // is a trailing comma in "LF,".
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString code = part.trimmed().toUpper();
        const bool valid = !code.isEmpty() && code.size() <= 2 &&
                           std::all_of(code.cbegin(), code.cend(), [](QChar c) {
                               // Explicit ASCII ranges, since QChar's own letter tests would also
                               // accept accented and non-Latin letters.
                               return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                      (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
                           });
        if (!valid) {
            *error = Texts::tr("code « %1 » : une ou deux lettres ou chiffres attendus").arg(part);
            return false;
        }
        // Repeats are dropped and the first order kept: "lf, EB,LF" gives LF, EB.
        if (!list.contains(code))
            list << code;
    }
    *codes = list;
    return true;
}

bool parseBox(const QString &text, Area *area, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(','));
    double v[4] = {0, 0, 0, 0};
    // ok also guards the loop: with other than four parts it never runs, so parts.at(i) stays in
    // range, and it stops at the first unreadable number.
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i)
        ok = Geo::readDecimal(parts.at(i), &v[i]);
    // South may equal north but not exceed it. West and east are not compared, because 170 to -170
    // is a valid box across the antimeridian. A NaN fails these comparisons and is refused too.
    ok = ok && std::fabs(v[0]) <= 90 && std::fabs(v[2]) <= 90 && v[0] <= v[2] &&
         std::fabs(v[1]) <= 180 && std::fabs(v[3]) <= 180;
    if (!ok) {
        *error = Texts::tr("zone « %1 » : sud,ouest,nord,est en degrés décimaux attendus "
                           "(par exemple 42,-5,51.5,8.5)")
                     .arg(text);
        return false;
    }
    // Only the box fields change; region and country lists already in the area stay.
    area->box = true;
    area->south = v[0];
    area->west = v[1];
    area->north = v[2];
    area->east = v[3];
    return true;
}

QString outputFileName(const Area &area, const QDateTime &when)
{
    // A box takes precedence over the code lists in the name; 42,-5,51.5,8.5 gives
    // "zone_42_-5_51.5_8.5". Without a box, regions come before countries.
    QString what;
    if (area.isWorld())
        what = QStringLiteral("monde");
    else if (area.box)
        what = QStringLiteral("zone_%1_%2_%3_%4")
                   .arg(area.south)
                   .arg(area.west)
                   .arg(area.north)
                   .arg(area.east);
    else
        what = (area.regions + area.countries).join(QLatin1Char('-'));
    // The time has no colon, which Windows forbids in file names. It stops at the minute, so two
    // conversions of one area within the same minute get the same name.
    return QStringLiteral("navdata_%1_%2.CSV")
        .arg(what, when.toString(QStringLiteral("yyyy-MM-dd_HHmm")));
}

QStringList summaryLines(const Summary &s)
{
    // %n takes an int and selects the plural form, hence the casts from qint64. Single totals of
    // zero get no line.
    QStringList lines;
    for (auto it = s.written.cbegin(); it != s.written.cend(); ++it)
        lines << Texts::tr("%1 : %n enregistrement(s)", nullptr, int(it.value())).arg(it.key());
    if (s.deleteLines)
        lines << Texts::tr("%n ligne(s) de suppression", nullptr, int(s.deleteLines));
    if (s.refused)
        lines << Texts::tr("%n ligne(s) refusée(s)", nullptr, int(s.refused));
    if (s.skipped)
        lines << Texts::tr("%n ligne(s) ignorée(s) (codes inconnus ou non convertis)", nullptr,
                           int(s.skipped));
    // This total is about DME rows, which the per-file lines below show as %5; their
    // "fusionnée(s)" figure is c.merged, a different count.
    if (s.merged)
        lines << Texts::tr("%n DME réuni(s) à leur VOR ou NDB", nullptr, int(s.merged));
    if (s.outside)
        lines << Texts::tr("%n enregistrement(s) hors de la zone", nullptr, int(s.outside));
    for (auto it = s.matched.cbegin(); it != s.matched.cend(); ++it)
        lines << Texts::tr("%1 : %n enregistrement(s) de l'installation remplacé(s) (même clé, "
                           "même pays)",
                           nullptr, int(it.value()))
                     .arg(it.key());
    for (auto it = s.missingTables.cbegin(); it != s.missingTables.cend(); ++it)
        lines << Texts::tr("%1 : %n ligne(s) refusée(s), la table n'existe pas dans "
                           "l'installation",
                           nullptr, int(it.value()))
                     .arg(it.key());
    if (s.unlinkedEnds)
        lines << Texts::tr("%n extrémité(s) de voie aérienne sans balise ni point à moins de "
                           "0,5 NM : la position d'awy.dat est gardée",
                           nullptr, int(s.unlinkedEnds));
    // Indexed by Kind, so the names must keep the order of that enum.
    static const char *const files[kindCount] = {"apt.dat", "nav.dat", "fix.dat", "awy.dat"};
    for (int k = 0; k < kindCount; ++k) {
        const Counts &c = s.counts[k];
        if (c.rows == 0)
            continue;
        // The terms follow the order of Counts::adds(). The figures are printed as counted; the
        // equality is not checked here.
        lines << Texts::tr("%1 : %2 ligne(s) = %3 enregistrement(s) + %4 fusionnée(s) + %5 "
                           "DME réuni(s) + %6 refusée(s) + %7 ignorée(s) + %8 hors zone")
                     .arg(QLatin1String(files[k]))
                     .arg(c.rows)
                     .arg(c.records)
                     .arg(c.merged)
                     .arg(c.joined)
                     .arg(c.refused)
                     .arg(c.skipped)
                     .arg(c.outside);
    }
    if (!s.learned.isEmpty())
        lines << Texts::tr("Appris de l'installation : %1").arg(s.learned.join(QLatin1String(" ; ")));
    lines << s.notes;
    return lines;
}

// The Conversion object lives for this one call. A null observer is passed on as it is.
Summary convert(const Options &options, const QString &outFile, Observer *observer)
{
    Conversion conversion(options, observer);
    return conversion.run(outFile);
}

} // namespace NavData
