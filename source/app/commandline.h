#ifndef COMMANDLINE_H
#define COMMANDLINE_H

// The editor without its window: preview, apply, backups, restore and the
// table exports from a terminal or a script.
//
//   TarselEditor [--sim DIR] [--work DIR] --preview FILE [--json] [--encoding cp1252]
//   TarselEditor [--sim DIR] [--work DIR] --apply FILE [--yes] [--encoding cp1252]
//   TarselEditor [--sim DIR] [--work DIR] --list-backups
//   TarselEditor [--sim DIR] [--work DIR] --restore [ID] --yes
//   TarselEditor [--sim DIR] --export NAV|WPT FILE [--yes]
//   TarselEditor [--sim DIR] --export M3D|OBJ NAME FILE [--yes]
//   TarselEditor [--sim DIR] [--work DIR] --diff OLD [NEW] [--out FILE] [--json] [--yes]
//   TarselEditor --help | --version
//
// The simulator directory is found as the window finds it (two levels above
// the current directory) unless --sim names it; the work directory (where
// the backups go) is the window's, from "editor.ini", unless --work names it.
// Applies go through the window's importer (the same run loop, boxes printed
// on standard error, the same debug-log records) after a backup of every
// database the file writes. Questions are answered "yes" by --yes and "no"
// otherwise.
//
// Results go to standard output, messages and errors to standard error, in
// the interface's language. The commands that write (apply, restore, export)
// keep the debug log as the window does; the others write no file at all.

#include <QCoreApplication>
#include <QStringList>

class EditorSettings;

class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    enum ExitCode
    {
        Success = 0,
        SetupError = 1,      // usage, discovery, lock, backup or restore failure: nothing written
        LinesNotApplied = 2, // some lines were (--preview: would be) rejected, failed, or not
                             // applied after a stop; all reported
        Refused = 3          // a question needed --yes
    };

    // True when the program was given arguments: the command line runs
    // instead of the window.
    static bool wanted(int argc, char *argv[]);

    // Runs the command line (a QCoreApplication exists, translations are
    // installed) with the editor's settings (the work directory, the
    // simulator the window was given, the backups kept); returns the exit
    // code.
    static int run(const QStringList &arguments, const EditorSettings &settings);

    static QString helpText();
};

#endif // COMMANDLINE_H
