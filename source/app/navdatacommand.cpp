/*
 * Carries out the navdata conversion of the command line in two steps: parse fills an Arguments
 * from the words after the command, then run turns it into NavData options, converts and returns
 * an exit code. parse leaves installation and installationDir untouched, so they have to be set
 * apart from it before run. Errors, notices and refused rows go to err, while the name of the
 * written file and its counts go to out, so the two can be redirected separately.
 */
#include "navdatacommand.h"

#include "navdata.h"

#include <QDir>
#include <QTextStream>

namespace {

// Refused rows printed as they come.
class TerminalObserver : public NavData::Observer
{
public:
    // Holds only a reference: the stream must outlive the observer.
    explicit TerminalObserver(QTextStream &err) : m_err(err) {}
    void refused(const QString &file, qint64 line, const QString &reason) override
    {
        // Qt::endl also flushes, so a refusal shows while the conversion is still running.
        m_err << NavDataCommand::tr("%1, ligne %2 : %3").arg(file).arg(line).arg(reason)
              << Qt::endl;
    }

private:
    QTextStream &m_err;
};

} // namespace

bool NavDataCommand::parse(const QStringList &args, int *i, Arguments *a, QString *error)
{
    for (; *i < args.size(); ++*i) {
        const QString &arg = args.at(*i);
        // An empty value is refused: "--bbox ''" is no area, not the world.
        auto value = [&](QString &target) {
            if (*i + 1 >= args.size() || args.at(*i + 1).trimmed().isEmpty()) {
                *error = tr("%1 attend une valeur.").arg(arg);
                return false;
            }
            // Moves *i onto the value: with --out at index 4, the value is read at 5 and the loop
            // goes on at 6.
            target = args.at(++*i);
            return true;
        };
        bool ok = true;
        // An option given twice keeps its last value; only the paths add up.
        if (arg == QLatin1String("--out"))
            ok = value(a->out);
        else if (arg == QLatin1String("--regions"))
            ok = value(a->regions);
        else if (arg == QLatin1String("--countries"))
            ok = value(a->countries);
        else if (arg == QLatin1String("--bbox"))
            ok = value(a->box);
        else if (arg == QLatin1String("--replace"))
            a->replace = true;
        else if (arg.startsWith(QLatin1String("--"))) {
            // Not an error here: *i steps back to the last word consumed. With the foreign option
            // at index 7 it is left at 6, so a caller that increments it meets the option at 7.
            --*i; // an option of the command line itself
            break;
        } else
            a->paths << arg;
        if (!ok)
            return false;
    }
    if (a->paths.isEmpty()) {
        *error = tr("--convert navdata attend des fichiers ou un répertoire.");
        return false;
    }
    if (a->out.isEmpty()) {
        *error = tr("--convert navdata attend --out FICHIER.");
        return false;
    }
    return true;
}

int NavDataCommand::run(const Arguments &a, QTextStream &out, QTextStream &err,
                        const OutputCheck &checkOutput)
{
    NavData::Options options;
    QString error;
    // Each step runs only while ok holds, so error keeps the text of the first failure. An empty
    // filter is not parsed and leaves its part of options.area as constructed.
    bool ok = NavData::findSources(a.paths, &options.sources, &error);
    if (ok && !a.regions.isEmpty())
        ok = NavData::parseCodes(a.regions, &options.area.regions, &error);
    if (ok && !a.countries.isEmpty())
        ok = NavData::parseCodes(a.countries, &options.area.countries, &error);
    if (ok && !a.box.isEmpty())
        ok = NavData::parseBox(a.box, &options.area, &error);
    if (!ok) {
        err << error << Qt::endl;
        return 1;
    }
    // Both the paths as typed and the files found from them are checked, and this has to come
    // before convert, which is given a.out to write.
    QStringList inputs = a.paths;
    for (const QString &file : options.sources.files)
        inputs << file;
    if (const int refused = checkOutput(a.out, inputs))
        return refused;
    options.replace = a.replace;
    options.installation = a.installation;
    if (a.installation.isEmpty())
        err << tr("Aucune installation de Wend Tarsel trouvée (--sim DIR) : clés et codes par "
                  "défaut, sans rapprochement avec des enregistrements existants.")
            << Qt::endl;
    else
        err << tr("Installation : %1").arg(QDir::toNativeSeparators(a.installationDir))
            << Qt::endl;
    for (const QString &file : options.sources.files) {
        // The list of sources can hold empty entries, which have nothing to show.
        if (!file.isEmpty())
            err << tr("Lu : %1").arg(QDir::toNativeSeparators(file)) << Qt::endl;
    }
    TerminalObserver observer(err);
    const NavData::Summary s = NavData::convert(options, a.out, &observer);
    if (!s.ok) {
        err << s.error << Qt::endl;
        return 1;
    }
    out << tr("Écrit : %1").arg(QDir::toNativeSeparators(a.out)) << Qt::endl;
    for (const QString &line : NavData::summaryLines(s))
        out << line << Qt::endl;
    // Refused rows do not undo the conversion: the file has been announced as written, and 2 tells
    // a calling script that rows are missing from it.
    return s.refused ? 2 : 0;
}

QString NavDataCommand::helpText()
{
    return tr("\n"
              "Conversion des données X-Plane / FlightGear :\n"
              "  TarselEditor [--sim DIR] --convert navdata CHEMIN... --out FICHIER\n"
              "               [--regions LF,EB] [--countries FR] [--bbox S,O,N,E] [--replace]\n"
              "      CHEMIN : apt.dat, nav.dat (earth_nav.dat), fix.dat (earth_fix.dat),\n"
              "      awy.dat (earth_awy.dat), .gz ou non, ou un répertoire qui les contient.\n"
              "      --regions : codes de région OACI ; --countries : codes de pays ;\n"
              "      --bbox : zone en degrés décimaux ; --replace : supprime d'abord ce que\n"
              "      la zone contenait (les tables entières pour le monde).\n"
              "      L'installation de Wend Tarsel (--sim) : chaque aéroport, balise ou\n"
              "      point qu'elle contient déjà garde sa clé et son pays ; ses codes de pays,\n"
              "      de types et de clés servent aux nouveaux.\n"
              "      Le fichier écrit s'applique avec --preview puis --apply.\n");
}
