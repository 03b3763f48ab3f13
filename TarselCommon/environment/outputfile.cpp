/*
 * Decides whether a path may be written by running tests in a fixed order and returning at the
 * first one that settles the verdict. The file system is only queried, with nothing opened or
 * created, so the answer describes the moment of the check. Inputs and target are reduced to the
 * same form of path before being compared.
 */
#include "outputfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A file's identity for comparing paths: its canonical path when it exists
// (links and ".." resolved), else the clean absolute path.
QString identity(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace

OutputFile::Check OutputFile::check(const QString &path, const QStringList &inputs)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    auto refused = [](const QString &reason) { return Check{Refused, reason}; };
    if (path.isEmpty())
        return refused(tr("Aucun fichier à écrire n'est indiqué."));
    if (info.isDir())
        return refused(tr("%1 est un répertoire : indiquez le nom du fichier à écrire.").arg(shown));
    // A link is judged by what it leads to; one that leads nowhere would be
    // replaced by a file of its own name, not followed.
    if (info.exists() && !info.isFile())
        return refused(tr("%1 n'est pas un fichier ordinaire (périphérique, tube ou socket) : il "
                          "ne sera pas remplacé.")
                           .arg(shown));
    // exists() follows links, so a dangling link looks absent and passes the test above;
    // isSymLink() looks at the link itself.
    if (info.isSymLink() && !info.exists())
        return refused(tr("%1 est un lien symbolique qui ne mène à aucun fichier : il ne sera pas "
                          "remplacé.")
                           .arg(shown));
    const QString target = identity(path);
    for (const QString &input : inputs) {
        if (!input.isEmpty() && samePath(identity(input), target))
            return refused(tr("%1 est un fichier que la commande lit : il ne sera pas remplacé par "
                              "ce qu'elle écrit.")
                               .arg(shown));
    }
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir())
        return refused(tr("Le répertoire %1 n'existe pas : le fichier %2 ne peut pas y être écrit.")
                           .arg(QDir::toNativeSeparators(parent.filePath()), info.fileName()));
    // An existing file needs its own write permission, a new one that of its directory.
    if (info.exists() ? !info.isWritable() : !parent.isWritable())
        return refused(tr("Le fichier %1 ne peut pas être écrit : accès refusé.").arg(shown));
    // Tested last, so consent is asked only for a regular, writable file that is no input.
    if (info.exists())
        return Check{ExistsNeedsConsent,
                     tr("Le fichier %1 existe déjà.").arg(shown)};
    return Check{Writable, QString()};
}
