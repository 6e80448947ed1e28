#pragma once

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

private:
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
