#ifndef MAINWINDOW_H
#define MAINWINDOW_H

// Placeholder until the main window lands.
#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
};

#endif // MAINWINDOW_H
