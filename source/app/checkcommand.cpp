/*
 * Checks the database files of an installation, prints the findings as text or JSON and, on
 * request, writes exchange lines that repair some of them. run() goes through the installation's
 * state, the fix file's permission, the check, the report and the fix file in that order, and
 * leaves with an exit code at the first step that fails. The report goes to the output stream;
 * notes, errors and the fix file's confirmation go to the error stream.
 */
#include "checkcommand.h"

#include "dbcheck.h"
#include "outputfile.h"
#include "statediff.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// NothingFound must stay 0: checkFixTarget() also returns it for "go on", and run() tests that
// result as a condition.
enum ExitCode
{
    NothingFound = 0,
    Error = 1,
    Found = 2,
    Refused = 3
};

// The fix file, under the rule of every file a command writes: never a
// directory, a device or one of the databases checked; an existing file only
// with --yes.
int checkFixTarget(const QString &path, const QStringList &inputs, bool yes, QTextStream &err)
{
    const OutputFile::Check check = OutputFile::check(path, inputs);
    if (check.verdict == OutputFile::Refused) {
        err << check.reason << Qt::endl;
        return Error;
    }
    if (check.verdict == OutputFile::ExistsNeedsConsent && !yes) {
        err << check.reason << Qt::endl;
        return Refused;
    }
    return NothingFound;
}

void printText(const DbCheck::Result &r, QTextStream &out)
{
    if (r.findings.isEmpty()) {
        out << CheckCommand::tr("Aucune incohérence trouvée.") << Qt::endl;
        return;
    }
    // %n takes the number of findings and %1 the fixable ones among them: 5 findings of which 2
    // can be repaired give 5 and 2.
    out << CheckCommand::tr("%n incohérence(s) trouvée(s), dont %1 corrigeable(s) :", nullptr,
                            r.findings.size())
               .arg(r.fixableCount())
        << Qt::endl;
    for (const QString &line : DbCheck::countLines(r))
        out << QStringLiteral("  ") << line << Qt::endl;
    // The findings are walked once per kind, which groups them without sorting and keeps their
    // order within a kind. The heading is held back until a first match, so a kind without
    // findings prints nothing.
    for (int kind = 0; kind < DbCheck::kindCount; ++kind) {
        // One flush at the end: a line each would be a write each.
        bool header = false;
        for (const DbCheck::Finding &f : r.findings) {
            if (f.kind != kind)
                continue;
            if (!header) {
                out << '\n' << DbCheck::kindName(DbCheck::Kind(kind)) << '\n';
                header = true;
            }
            out << QStringLiteral("  ")
                << CheckCommand::tr("%1 %2 %3 : %4").arg(f.dbCode, f.table, f.key, f.reason)
                << (f.fixable ? CheckCommand::tr(" (corrigeable)") : QString()) << '\n';
        }
    }
}

} // namespace

int CheckCommand::run(const Arguments &a, QTextStream &out, QTextStream &err)
{
    const StateDiff::State state = StateDiff::fromInstallation(a.simDir);
    if (!state.isValid()) {
        err << state.error << Qt::endl;
        return Error;
    }
    // Asked before the check runs, so a refused target costs no reading of the tables and prints
    // no report.
    if (!a.fixFile.isEmpty()) {
        if (const int refused = checkFixTarget(a.fixFile, state.files.values(), a.yes, err))
            return refused;
    }
    const DbCheck::Result r = DbCheck::run(state.files);
    if (!r.error.isEmpty()) {
        err << r.error << Qt::endl;
        return Error;
    }
    if (a.json)
        out << QString::fromUtf8(DbCheck::toJson(r));
    else
        printText(r, out);
    // Kept off the output stream so that JSON there stays one parseable text.
    for (const QString &note : r.notes)
        err << note << Qt::endl;
    if (!a.fixFile.isEmpty()) {
        QString error;
        if (!DbCheck::writeFixFile(r, a.fixFile, &error)) {
            err << error << Qt::endl;
            return Error;
        }
        err << tr("%n ligne(s) de correction écrite(s) dans %1", nullptr, r.fixLines.size())
                   .arg(QDir::toNativeSeparators(QFileInfo(a.fixFile).absoluteFilePath()))
            << Qt::endl;
    }
    // Writing the fix file does not change the code: with 3 findings, all repaired by its lines,
    // the result is still Found, because the databases themselves have not been touched.
    return r.findings.isEmpty() ? NothingFound : Found;
}

QString CheckCommand::helpText()
{
    return tr("\n"
              "Vérifier les bases de données :\n"
              "  TarselEditor [--sim DIR] --check [--json] [--fix FICHIER [--yes]]\n"
              "      cherche les incohérences de toutes les tables (orphelins, doublons,\n"
              "      positions, clés de tuile, longueurs de piste, valeurs non numériques,\n"
              "      fréquences, pays) sans rien écrire dans les bases ; --fix écrit les\n"
              "      lignes d'échange qui corrigent ce qui peut l'être, à prévisualiser puis\n"
              "      appliquer. Codes : 0 rien trouvé, 2 des incohérences, 1 erreur.\n");
}
