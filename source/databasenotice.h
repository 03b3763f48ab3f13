#ifndef DATABASENOTICE_H
#define DATABASENOTICE_H

// The line above the main window's tabs that says when databases are not
// open: none at all (no simulator directory, or one without databases), or
// some passed over because another program held them locked. It offers to
// choose the simulator directory and, for locked files, to try again.

#include <QFrame>
#include <QString>

class CGlobalVar;
class QLabel;
class QPushButton;

class DatabaseNotice : public QFrame
{
    Q_OBJECT
public:
    explicit DatabaseNotice(QWidget *parent = nullptr);

    // What the notice says about these settings; empty when every database
    // that was found is open.
    static QString textFor(const CGlobalVar &globalVar);
    // Shows the notice for these settings, or hides it.
    void update(const CGlobalVar &globalVar);

signals:
    void chooseRequested();
    void retryRequested();

private:
    QLabel *m_text;
    QPushButton *m_choose;
    QPushButton *m_retry;
};

#endif // DATABASENOTICE_H
