#ifndef CONVERTERFRAME_H
#define CONVERTERFRAME_H

// The one frame shared by the file converters (DAFIF files, Wend2 waypoint
// files): ask whether to empty the export list, ask for the file, read its
// lines, drop the header lines, split each line into fields and hand them to
// the converter's own per-line function, then append what it produced.
//
// The window side is ConvertersController::runConverter(params, convert); everything
// else here is free of widgets so that tests and benchmarks run it directly.
//
// A converter slot looks like this (the state of one run lives in the lambda
// and so starts fresh at every click):
//
//     ConverterFrame::Params p;
//     p.name = QStringLiteral("DAFIF NAV");
//     p.questionTitle = tr("Import de données DAFIF : NAV");
//     p.dialogTitle = tr("Charger un fichier DAFIF : NAV");
//     p.filter = tr("Fichier TXT - (*.txt);;Tous (*.*)");
//     p.headerLines = 1;
//     p.separator = QLatin1Char('\t');
//     Dafif::NavState state;
//     runConverter(p, [&](const QStringList &fields) {
//         return ConverterFrame::LineResult::from(Dafif::convertNav(fields, state, *globalVar));
//     });

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

namespace ConverterFrame {

// What the per-line function made of one line.
struct LineResult
{
    enum Status
    {
        Line,    // text is the output line, appended to the export list
        Skipped, // the converter's filter drops the line; nothing is said
        Rejected // the line cannot be converted (too few fields, a value that
                 // cannot be read or written); text says why
    };
    Status status = Skipped;
    QString text;

    static LineResult line(const QString &text) { return {Line, text}; }
    static LineResult skipped() { return {Skipped, QString()}; }
    static LineResult rejected(const QString &why) { return {Rejected, why}; }

    // Adopts any result type with the same three statuses (Line, Skipped,
    // Rejected, in this order) and a `text` member, such as Dafif::Result.
    template <typename R> static LineResult from(const R &r)
    {
        return {Status(int(r.status)), r.text};
    }
};

// Turns the fields of one line into a result. Called once per data line, in
// file order.
using LineFunction = std::function<LineResult(const QStringList &fields)>;

// Everything that differs between the converters apart from the per-line
// function. The texts are shown as given, so pass them through tr().
struct Params
{
    QString name;          // short name for the debug log, e.g. "DAFIF NAV"
    QString questionTitle; // title of the "empty the export list?" box
    QString dialogTitle;   // title of the open-file dialog
    QString filter;        // filter of the open-file dialog
    int headerLines = 1;   // lines dropped at the top of the file
    QChar separator = QLatin1Char('\t');
};

// Lines a conversion produced, and the lines it could not read.
struct Outcome
{
    QStringList lines;    // output lines, in file order
    QStringList problems; // "ligne N : why" (translated), one per rejected line
};

// Converts data lines (header lines already dropped). firstLineNumber is the
// file line number of lines[0], used in the problem texts.
Outcome convertLines(const QStringList &lines, QChar separator, const LineFunction &convert,
                     int firstLineNumber = 1);

// Reads fileName (each line trimmed and decoded as UTF-8 up to a NUL),
// drops params.headerLines lines and converts the rest. False, with nothing
// converted, when the file cannot be opened.
bool convertFile(const QString &fileName, const Params &params, const LineFunction &convert,
                 Outcome *outcome);

// Writes one warning per problem to the debug log, naming the converter.
void logProblems(const Params &params, const QStringList &problems);

// The text that tells the user which lines were not converted: their count,
// then the first `shown` problems, "…" when there are more. Empty when there
// is no problem.
QString problemSummary(const QStringList &problems, int shown = 20);

} // namespace ConverterFrame

#endif // CONVERTERFRAME_H
