/*
 * A 20 ms timer looks for the active modal widget, records what it shows and runs the oldest
 * queued answer on it. The convenience methods only wrap answer(), so what they ask for happens
 * later, from poll(), while the code that opened the widget waits in its event loop. The queue
 * must therefore be filled before that code runs: with an empty queue, poll() counts the widget as
 * unexpected, warns and rejects it.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::answer(Answer a)
{
    m_queue.append(std::move(a));
}

void ModalAnswerer::press(QMessageBox::StandardButton button)
{
    answer([button](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            if (QAbstractButton *b = box->button(button)) {
                b->click();
                return;
            }
        }
        // A box without that button, or another kind of dialog, is rejected, so that the code
        // waiting on it goes on.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    });
}

void ModalAnswerer::chooseFiles(const QStringList &files)
{
    answer([files](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        if (files.isEmpty()) {
            dialog->reject();
            return;
        }
        if (files.size() == 1) {
            dialog->selectFile(files.first());
            // The whole path in the name box too: selectFile() fills the box
            // only once the dialog has read the directory, and accepting
            // before that would take the name the dialog proposed.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(files.first());
        } else {
            QStringList quoted;
            for (const QString &f : files)
                quoted << QLatin1Char('"') + f + QLatin1Char('"');
            // The file name box of the dialog takes several quoted names.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(quoted.join(QLatin1Char(' ')));
        }
        // QFileDialog declares accept() protected, so the call goes through the public one of
        // QDialog.
        static_cast<QDialog *>(dialog)->accept(); // runs QFileDialog::accept
    });
}

void ModalAnswerer::reject()
{
    answer([](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    });
}

void ModalAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || w == m_lastHandled || !w->isVisible())
        return;
    // Noted before the answer runs, so that a widget still open at a later tick is not given a
    // second answer. The QPointer turns null when the widget is deleted, so a new widget at the
    // same address counts as new.
    m_lastHandled = w;

    SeenModal s;
    s.className = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        s.text = box->text();
        s.details = box->detailedText();
        s.icon = box->icon();
    }
    m_seen.append(s);

    if (!m_queue.isEmpty()) {
        Answer a = m_queue.takeFirst();
        a(w);
        return;
    }
    ++m_unexpected;
    qWarning("ModalAnswerer: unexpected modal %s \"%s\": %s", qPrintable(s.className),
             qPrintable(s.title), qPrintable(s.text));
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
}
