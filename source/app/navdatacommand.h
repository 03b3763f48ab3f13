#ifndef NAVDATACOMMAND_H
#define NAVDATACOMMAND_H

// The command line's conversion of the X-Plane / FlightGear navdata files:
//   TarselEditor [--sim DIR] --convert navdata PATH... --out FILE.CSV
//                [--regions LF,EB] [--countries FR] [--bbox S,W,N,E] [--replace]

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <functional>

class QTextStream;

class NavDataCommand
{
    Q_DECLARE_TR_FUNCTIONS(NavDataCommand)
public:
    struct Arguments
    {
        QStringList paths;
        QString out;
        QString regions;
        QString countries;
        QString box;
        bool replace = false;
        // The installation the lines are for (database code -> file);
        // empty: none found, the documented defaults.
        QMap<QString, QString> installation;
        QString installationDir; // shown
    };

    // Reads the arguments that follow "--convert navdata" from position *i
    // on; *i is left on the last one read. False, with the reason, for an
    // argument this command does not know.
    static bool parse(const QStringList &args, int *i, Arguments *a, QString *error);

    // Checks the output file against the command's inputs (the files the
    // conversion would read) once the arguments are understood, before
    // anything is read: the command line's one rule for a file it writes
    // (OutputFile). Returns 0 to go on, else the exit code to end with.
    using OutputCheck = std::function<int(const QString &out, const QStringList &inputs)>;

    // Converts; the counts go to out, the refused rows and errors to err.
    // Returns the command line's exit code (0, 1 usage or setup, 2 rows
    // refused, or checkOutput's refusal).
    static int run(const Arguments &a, QTextStream &out, QTextStream &err,
                   const OutputCheck &checkOutput);

    // The command's part of TarselEditor --help.
    static QString helpText();
};

#endif // NAVDATACOMMAND_H
