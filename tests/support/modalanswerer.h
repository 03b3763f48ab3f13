#ifndef MODALANSWERER_H
#define MODALANSWERER_H

// Answers the modal boxes and dialogs that the code under test opens.
//
// Queue one answer per expected modal widget before calling the code; a timer
// polls QApplication::activeModalWidget() and hands each new modal widget to
// the next answer in the queue. What every box said is recorded, so tests can
// check titles and texts afterwards.

#include "boxprompts.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

struct SeenModal
{
    QString className; // "QMessageBox", "QFileDialog", "CDialogLatLon", ...
    QString title;     // window title
    QString text;      // message box text (empty for other dialogs)
    QString details;   // message box detailed text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalAnswerer(QObject *parent = nullptr);
    ~ModalAnswerer() override;

    // Queues a custom answer for the next modal widget.
    void answer(Answer a);
    // Queues "press this standard button" for the next message box.
    void press(QMessageBox::StandardButton button);
    // Queues an answer for a QFileDialog: selects these files (or one file
    // name to save) and accepts; an empty list rejects the dialog.
    void chooseFiles(const QStringList &files);
    // Queues "reject" (Escape) for the next modal widget.
    void reject();

    // The editor's boxes, for the code under test to speak through.
    UserPrompts &prompts() { return m_prompts; }

    // When the queue is empty, further message boxes are answered by their
    // default (escape) button and recorded as unexpected.
    const QList<SeenModal> &seen() const { return m_seen; }
    int unexpected() const { return m_unexpected; }
    int pending() const { return m_queue.size(); }
    void clearSeen()
    {
        m_seen.clear();
        m_unexpected = 0;
    }

private:
    void poll();

    BoxPrompts m_prompts;
    QTimer m_timer;
    QList<Answer> m_queue;
    QList<SeenModal> m_seen;
    QPointer<QWidget> m_lastHandled;
    int m_unexpected = 0;
};

#endif // MODALANSWERER_H
