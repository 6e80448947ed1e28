#pragma once

#include <QMainWindow>

// The main window. Closing it asks for the quit sequence instead of closing
// by itself: the sequence may be cancelled by an edited record window.
class WABMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit WABMainWindow(QWidget *parent = nullptr);

Q_SIGNALS:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
};
