#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

// The one rule for a file a command is about to write (an export, the
// lines of a comparison, a conversion, a repair): checked before anything
// is read, by every command that writes a file.
//  - Refused: a directory; a device, a FIFO, a socket or anything else that
//    is not a regular file (replacing it would replace the device node, or
//    block on a pipe); one of the command's own inputs (a file it reads, a
//    database of a state it compares), however the path names it; a file
//    in a directory that does not exist or cannot be written.
//  - An existing regular file: replaced only with the user's consent (the
//    command line's --yes, a dialog's question).
//  - Anything else: writable.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class OutputFile
{
    Q_DECLARE_TR_FUNCTIONS(OutputFile)
public:
    enum Verdict
    {
        Writable,
        ExistsNeedsConsent, // an existing regular file: replace only if the user agrees
        Refused             // never written: `reason` says why
    };
    struct Check
    {
        Verdict verdict = Refused;
        QString reason; // Refused, ExistsNeedsConsent: a message for the user
    };

    // The verdict on writing `path` for a command whose inputs are `inputs`
    // (files, compared after resolving links, "..", and letter case where
    // the file system ignores it).
    static Check check(const QString &path, const QStringList &inputs = QStringList());
};

#endif // OUTPUTFILE_H
