/*
 * Turns a text file into export lines through a per-line function given by the caller. convertFile
 * loads the file, drops the header and hands the rest to convertLines, which sorts results into
 * output lines and problem texts. logProblems and problemSummary then report those problems to the
 * log and the user.
 */
#include "converterframe.h"

#include "exportlist.h"

#include <QCoreApplication>
#include <QDebug>

namespace ConverterFrame {

namespace {

// Gives the free functions below a tr() in the ConverterFrame context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ConverterFrame)
};

} // namespace

Outcome convertLines(const QStringList &lines, QChar separator, const LineFunction &convert,
                     int firstLineNumber)
{
    Outcome outcome;
    outcome.lines.reserve(lines.size());
    int number = firstLineNumber;
    for (const QString &line : lines) {
        const LineResult r = convert(line.split(separator));
        switch (r.status) {
        case LineResult::Line:
            outcome.lines.append(r.text);
            break;
        case LineResult::Rejected:
            // The reason goes in last, so a "%1" inside it is left alone.
            outcome.problems.append(Texts::tr("ligne %1 : %2").arg(number).arg(r.text));
            break;
        case LineResult::Skipped:
            break;
        }
        // Skipped and rejected lines count too, keeping file numbering: after one header line,
        // data starts at 2.
        ++number;
    }
    return outcome;
}

bool convertFile(const QString &fileName, const Params &params, const LineFunction &convert,
                 Outcome *outcome)
{
    QStringList lines;
    // In tab-separated files a line whose last columns are empty ends in
    // tabs; they are kept so that those columns still count.
    const char keep = params.separator == QLatin1Char('\t') ? '\t' : 0;
    if (!ExportList::loadLines(fileName, &lines, keep))
        return false;
    // A file shorter than its header yields no data lines, yet still succeeds.
    const int header = qBound(0, params.headerLines, lines.size());
    lines.erase(lines.begin(), lines.begin() + header);
    *outcome = convertLines(lines, params.separator, convert, header + 1);
    return true;
}

void logProblems(const Params &params, const QStringList &problems)
{
    for (const QString &problem : problems)
        qWarning().noquote() << params.name << problem;
}

QString problemSummary(const QStringList &problems, int shown)
{
    if (problems.isEmpty())
        return QString();
    QString text = Texts::tr("%1 ligne(s) du fichier n'ont pas été converties :")
                       .arg(problems.size());
    for (int i = 0; i < problems.size() && i < shown; ++i)
        text += QLatin1Char('\n') + problems.at(i);
    // With 25 problems and shown at 20, the heading says 25 and the ellipsis follows the
    // twentieth.
    if (problems.size() > shown)
        text += QStringLiteral("\n\u2026");
    return text;
}

} // namespace ConverterFrame
