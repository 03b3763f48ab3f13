/*
 * Builds a bar with a message and two buttons, whose content follows entirely from a CGlobalVar.
 * textFor chooses the message, and update shows the bar or hides it when that message is empty.
 * The buttons only emit signals, and nothing here refreshes the bar by itself, so update must be
 * called again after the settings or the open databases change.
 */
#include "databasenotice.h"

#include "cglobalvar.h"
#include "databases.h"

#include <QDir>
#include <QFileInfo>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

DatabaseNotice::DatabaseNotice(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("databaseNotice"));
    setFrameShape(QFrame::StyledPanel);
    // The selector must match the object name set above; it keeps the background off the label and
    // the buttons.
    setStyleSheet(QStringLiteral("#databaseNotice { background: #fff4d6; }"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // no taller than its text
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblDatabaseNotice"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_choose = new QPushButton(tr("Choisir le répertoire de Wend Tarsel…"), this);
    m_choose->setObjectName(QStringLiteral("btnChooseSimulator"));
    m_retry = new QPushButton(tr("Réessayer"), this);
    m_retry->setObjectName(QStringLiteral("btnRetryDatabases"));
    // The text above, the buttons below on the right: the window's first
    // tab is narrow.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_choose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    connect(m_choose, &QPushButton::clicked, this, &DatabaseNotice::chooseRequested);
    connect(m_retry, &QPushButton::clicked, this, &DatabaseNotice::retryRequested);
    // Stays hidden until update finds something to say.
    hide();
}

QString DatabaseNotice::textFor(const CGlobalVar &globalVar)
{
    // Locked files come first: they are reported even when other databases are open.
    if (!globalVar.lockedFiles.isEmpty()) {
        QStringList names;
        for (const QString &path : globalVar.lockedFiles)
            names << QFileInfo(path).fileName();
        // The count only selects the plural form; the names fill %1.
        return tr("Base de données verrouillée par un autre programme, non ouverte : %1. Fermez "
                  "le programme qui l'utilise (le simulateur), puis cliquez « Réessayer ».",
                  nullptr, names.size())
            .arg(names.join(QLatin1String(", ")));
    }
    // One open database with tables is enough for silence.
    for (const Databases::Info &info : Databases::all()) {
        if (info.hasTables && !globalVar.databases.connection(info).isEmpty())
            return QString();
    }
    const QString dir = globalVar.dirTarsel.path();
    if (dir.isEmpty())
        return tr("Aucune base de données n'est ouverte : le répertoire de Wend Tarsel n'a pas "
                  "été choisi. Choisissez le dossier qui contient %1.")
            .arg(QLatin1String(Installation::Marker));
    // Both places are filled by one arg() call, so a "%2" inside the path is left alone.
    return tr("Aucune base de données n'est ouverte : aucune n'a été trouvée pour le répertoire "
              "de Wend Tarsel %1. Choisissez le dossier qui contient %2.")
        .arg(QDir::toNativeSeparators(QDir(dir).absolutePath()),
             QLatin1String(Installation::Marker));
}

// Hides QWidget::update() by name: a repaint request on this class must be written
// QWidget::update().
void DatabaseNotice::update(const CGlobalVar &globalVar)
{
    const QString text = textFor(globalVar);
    m_text->setText(text);
    m_retry->setVisible(!globalVar.lockedFiles.isEmpty());
    setVisible(!text.isEmpty());
}
