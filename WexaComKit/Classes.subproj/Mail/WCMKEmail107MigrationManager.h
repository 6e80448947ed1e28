#pragma once

#include "WCMKMessageDeletionDelegateProtocol.h"

#include <QWidget>

#include <chrono>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress panel of the layout migration: the mailbox being moved, a
// progress bar and a button that cancels the migration before it is saved.
class WCMKEmail107MigrationManager : public QWidget, public WCMKMessageDeletionDelegateProtocol
{
    Q_OBJECT
public:
    explicit WCMKEmail107MigrationManager(QWidget *parent = nullptr);
    ~WCMKEmail107MigrationManager() override;

    bool isCancelled() const { return m_cancelled; }
    QString text() const;
    // The panel hides this long after the save (1 s by default); a new
    // mailbox announced meanwhile keeps it up.
    void setHideDelay(std::chrono::milliseconds delay);

    void managerWillDeleteMessagesForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName, quint64 count) override;
    void managerDidDeleteMessageAtIndex(
        WCMKEmailManager *manager, quint64 index, const QString &mailboxName) override;
    void managerWillSaveDeletionForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName) override;
    void managerDidSaveDeletionForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName) override;
    bool managerShouldStop(WCMKEmailManager *manager) override;

private:
    QLabel *m_text;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QTimer *m_hideTimer;
    quint64 m_messagesToDeleteCount = 0;
    bool m_cancelled = false;
};
