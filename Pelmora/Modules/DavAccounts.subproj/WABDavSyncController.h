#pragma once

#include "WABDavAccount.h"
#include "WABDavSyncError.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class QProgressDialog;
class QTimer;
class WABDavSyncEngine;
class WDVKSession;
struct WABDavSyncSummary;

// Keeps the ticked collections of every account in step with their servers:
// a while after a local change, on a timer, when an account or a tick
// changes, and on demand (File > Sync Now). One collection syncs at a time.
// A first sync that takes a while shows its progress; a failure is shown in
// an alert (once until that collection syncs again, unless the user asked
// for the sync) and in the Accounts pane. A refused password, or a server
// that cannot be trusted, is the account's failure: its other collections
// wait for the next pass, and the account gets one alert.
class WABDavSyncController : public QObject
{
    Q_OBJECT
public:
    // Minutes between syncs on the timer (0: none); 15 unless set.
    static constexpr const char *intervalKey = "DavSyncIntervalMinutes";
    // Milliseconds after a local change before its sync; 5 seconds unless set.
    static constexpr const char *changeDelayKey = "DavSyncChangeDelayMs";

    static WABDavSyncController *sharedInstance();
    static void resetSharedInstance();
    ~WABDavSyncController() override;

    // Syncs every ticked collection now; with no account, opens the Accounts
    // pane where one is added.
    Q_INVOKABLE void syncNow();
    // The program started: the timers run, and the collections are synced
    // soon (a sync a quit interrupted carries on).
    Q_INVOKABLE void applicationIsStarting();
    // The program quits: a sync under way stops after its current step.
    Q_INVOKABLE void applicationIsTerminating();
    bool isSyncing() const;
    // For the Accounts pane: how the account's last sync went, for people.
    QString statusText(const QString &accountIdentifier) const;

Q_SIGNALS:
    void statusChanged(const QString &accountIdentifier);
    // A pass over every account ended.
    void syncFinished();

private:
    WABDavSyncController();
    struct Job;
    void schedule(int delayMs, bool userAsked);
    void startPass();
    void runNext();
    void runJob(const Job &job, const QString &password);
    // The job's engine, made (or made again for a new name or colour) on
    // that session.
    WABDavSyncEngine *engineFor(const Job &job, const std::shared_ptr<WDVKSession> &session);
    void jobFinished(const Job &job, const WABDavSyncSummary &summary, const WABDavSyncError &error);
    // wholeAccount: the failure is the account's (its password, its
    // server's certificate), not the collection's.
    void report(const Job &job, const QString &message, bool wholeAccount = false);
    static bool isAccountFailure(WABDavSyncError::Kind kind);
    // Tells that a conflict's losing versions were kept here, under these titles.
    void tellKeptCopies(const Job &job, const QStringList &copies);
    void showProgress(int done, int total);
    void accountsChanged();
    static QString engineKey(const QString &accountIdentifier, const WABDavCollection &collection);

    struct Private;
    std::unique_ptr<Private> d;
};
