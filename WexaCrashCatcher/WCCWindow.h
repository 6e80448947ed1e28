#pragma once

#include <QIcon>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The reporter's window: the crashed program's icon and headline, the
// comments field, the report field, the console-log check box and the two
// buttons. Holds no logic: WCCController fills it.
class WCCWindow : public QWidget
{
    Q_OBJECT

public:
    explicit WCCWindow(QWidget *parent = nullptr);

    void setApplicationName(const QString &name);
    // The crashed program's icon; none for an unknown program.
    void setApplicationIcon(const QIcon &icon);
    QIcon applicationIcon() const { return m_applicationIcon; }
    void setAddress(const QString &address);

    // Waiting: spinner, send disabled.
    void showWaiting();
    // The report: send enabled, the comments invitation when empty.
    void showReport(const QString &report);
    // No report: send disabled, Return quits.
    void showNoReport();

    QString comments() const;
    QString reportText() const;
    QString headline() const;

    QCheckBox *includeConsoleLog() const { return m_includeConsoleLog; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *quitButton() const { return m_quit; }

protected:
    // Return (or Enter) outside the comments presses the window's default
    // button: Send with a report, Quit Without Sending without one.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The end states come centred on the screen and to the front.
    void bringForward();

    QIcon m_applicationIcon;
    QLabel *m_icon = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_note = nullptr;
    QPlainTextEdit *m_comments = nullptr;
    QPlainTextEdit *m_report = nullptr;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_waiting = nullptr;
    QCheckBox *m_includeConsoleLog = nullptr;
    QPushButton *m_quit = nullptr;
    QPushButton *m_send = nullptr;
    QString m_applicationName;
};
