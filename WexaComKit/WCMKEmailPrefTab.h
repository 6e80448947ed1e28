#pragma once

#include <QWidget>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;
class WCMKEmailPrefController;
class WCMKEmailPrefModel;

// The "Email" tab of the mail preferences: the outline of accounts and
// mailboxes with their check boxes, a button that reads the mail store
// again, one that clears the stored e-mails. The progress of the imports and
// deletions a save starts shows in a sheet over the tab's window: the mailbox
// at work, a bar, and a button that stops an import.
class WCMKEmailPrefTab : public QWidget
{
    Q_OBJECT
public:
    explicit WCMKEmailPrefTab(WCMKEmailPrefController *controller, QWidget *parent = nullptr);

    QTreeView *outline() const { return m_outline; }
    WCMKEmailPrefModel *model() const { return m_model; }
    // The progress sheet and its contents.
    QDialog *progressSheet() const { return m_sheet; }
    QLabel *progressText() const { return m_progressText; }
    QProgressBar *progressBar() const { return m_progress; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The sheet goes with its window (the preferences closed by a save).
    void hideEvent(QHideEvent *event) override;

private:
    WCMKEmailPrefController *m_controller;
    WCMKEmailPrefModel *m_model;
    QTreeView *m_outline;
    QPushButton *m_refresh;
    QPushButton *m_clear;
    QDialog *m_sheet;
    QLabel *m_progressText;
    QProgressBar *m_progress;
    QPushButton *m_stop;
};
