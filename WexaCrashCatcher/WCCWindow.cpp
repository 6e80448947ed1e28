#include "WCCWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

WCCWindow::WCCWindow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_icon = new QLabel;
    m_icon->setFixedSize(64, 64);
    m_icon->setAlignment(Qt::AlignTop);
    top->addWidget(m_icon);
    auto *texts = new QVBoxLayout;
    m_headline = new QLabel;
    m_headline->setWordWrap(true);
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    m_note = new QLabel;
    m_note->setWordWrap(true);
    texts->addWidget(m_headline);
    texts->addWidget(m_note);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    m_comments = new QPlainTextEdit;
    m_comments->setMaximumHeight(110);
    layout->addWidget(m_comments);
    m_report = new QPlainTextEdit;
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The report reads on the window's own background.
    m_report->setFrameShape(QFrame::NoFrame);
    m_report->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_report, 1);

    auto *waiting = new QHBoxLayout;
    m_spinner = new QProgressBar;
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(120);
    m_waiting = new QLabel(tr("Looking for the crash report..."));
    waiting->addWidget(m_spinner);
    waiting->addWidget(m_waiting);
    waiting->addStretch();
    layout->addLayout(waiting);

    auto *buttons = new QHBoxLayout;
    m_includeConsoleLog = new QCheckBox(tr("Include console log"));
    m_quit = new QPushButton(tr("Quit Without Sending"));
    m_send = new QPushButton(tr("Send Report"));
    buttons->addWidget(m_includeConsoleLog);
    buttons->addStretch();
    buttons->addWidget(m_quit);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);
    resize(560, 480);
    setApplicationName({});
}

void WCCWindow::setApplicationName(const QString &name)
{
    m_applicationName = name;
    setWindowTitle(tr("%1 Crash Report").arg(name));
    m_headline->setText(tr("%1 quit unexpectedly. Please help make %2 better by sending this report.")
                            .arg(name, name));
}

void WCCWindow::setApplicationIcon(const QIcon &icon)
{
    m_applicationIcon = icon;
    m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(64, 64));
}

void WCCWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton *button : {m_send, m_quit}) {
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void WCCWindow::bringForward()
{
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
    activateWindow();
}

void WCCWindow::setAddress(const QString &address)
{
    m_note->setText(tr("Your mail program opens a new message to the address below; nothing is sent until you "
                       "send it there.")
                    + QLatin1Char('\n') + address);
}

void WCCWindow::showWaiting()
{
    m_includeConsoleLog->setEnabled(false);
    m_send->setEnabled(false);
    m_spinner->show();
    m_waiting->show();
    m_report->setPlainText(tr("Gathering Informations to create a crash report...\n"));
    // Over whatever the crashed program left on the screen.
    bringForward();
    m_comments->setFocus();
}

void WCCWindow::showReport(const QString &report)
{
    m_includeConsoleLog->setEnabled(true);
    m_send->setEnabled(true);
    m_send->setDefault(true);
    m_spinner->hide();
    m_waiting->hide();
    if (m_comments->toPlainText().isEmpty())
        m_comments->setPlainText(tr("Put your comments here:\nYou should for example detail if this bug is "
                                    "reproducible, if yes, the steps to reproduce it etc...\n\n"));
    m_report->setPlainText(report);
    m_report->moveCursor(QTextCursor::Start);
    bringForward();
}

void WCCWindow::showNoReport()
{
    m_includeConsoleLog->setEnabled(true);
    m_spinner->hide();
    m_waiting->hide();
    m_note->hide();
    m_report->setPlainText(tr("NO INFORMATIONS CAN BE GATHERED, NO REPORT CAN BE SENT :( \n"));
    m_send->setEnabled(false);
    m_send->setDefault(false);
    m_quit->setDefault(true);
    bringForward();
}

QString WCCWindow::comments() const
{
    return m_comments->toPlainText();
}

QString WCCWindow::reportText() const
{
    return m_report->toPlainText();
}

QString WCCWindow::headline() const
{
    return m_headline->text();
}
