#ifndef CHECKCOMMAND_H
#define CHECKCOMMAND_H

// The command line's check of the whole databases:
//   TarselEditor [--sim DIR] --check [--json] [--fix FILE [--yes]]
// Counts per kind and table, then the findings (JSON: one object per
// finding); --fix writes the exchange lines that repair what can be
// repaired. The databases are only read.

#include <QCoreApplication>
#include <QString>

class QTextStream;

class CheckCommand
{
    Q_DECLARE_TR_FUNCTIONS(CheckCommand)
public:
    struct Arguments
    {
        QString simDir; // the simulator installation
        QString fixFile;
        bool json = false;
        bool yes = false;
    };

    // Checks; returns 0 when nothing was found, 2 when something was, 1 on
    // an error (nothing read, or the fix file not written), 3 when the fix
    // file exists and --yes was not given.
    static int run(const Arguments &a, QTextStream &out, QTextStream &err);

    // The command's part of TarselEditor --help.
    static QString helpText();
};

#endif // CHECKCOMMAND_H
