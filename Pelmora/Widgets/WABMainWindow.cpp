#include "WABMainWindow.h"

#include <QCloseEvent>

WABMainWindow::WABMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Pelmora"));
    resize(1000, 680);
    setCentralWidget(new QWidget(this));
}

void WABMainWindow::closeEvent(QCloseEvent *event)
{
    // The quit sequence hides the window itself when it goes through.
    event->ignore();
    Q_EMIT closeRequested();
}
