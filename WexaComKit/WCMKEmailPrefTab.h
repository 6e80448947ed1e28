#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;
class WCMKEmailPrefController;
class WCMKEmailPrefModel;

// The "Email" tab of the mail preferences: the outline of accounts and
// mailboxes with their check boxes, a button that reads the mail store
// again, one that clears the stored e-mails, and the progress of the imports
// and deletions a save starts, with a button that stops an import.
class WCMKEmailPrefTab : public QWidget
{
    Q_OBJECT
public:
    explicit WCMKEmailPrefTab(WCMKEmailPrefController *controller, QWidget *parent = nullptr);

    QTreeView *outline() const { return m_outline; }
    WCMKEmailPrefModel *model() const { return m_model; }
    QLabel *progressText() const { return m_progressText; }
    QProgressBar *progressBar() const { return m_progress; }

private:
    WCMKEmailPrefController *m_controller;
    WCMKEmailPrefModel *m_model;
    QTreeView *m_outline;
    QPushButton *m_refresh;
    QPushButton *m_clear;
    QLabel *m_progressText;
    QProgressBar *m_progress;
    QPushButton *m_stop;
};
