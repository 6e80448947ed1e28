#pragma once

#include "WCMKMboxImporterDelegateProtocol.h"
#include "WCMKMessageDeletionDelegateProtocol.h"

#include "WFKNode.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

namespace platform {
class Mailbox;
}

class WCMKEmailManager;
class WEMKMailAppWrapper;

inline const QString kWCMKEmailPreferenceDidSaveNotification
    = QStringLiteral("WCMKEmailPreferenceDidSaveNotification");
inline const QString kWCMKMassRecordsWillBeImportedNotification
    = QStringLiteral("kWCMKMassRecordsWillBeImportedNotification");

// The user's choice of observed mailboxes: the e-mails of an observed mailbox
// are imported and kept current. Holds the accounts and their mailboxes as a
// two-level tree of nodes (account data {"AccountName", "isObserved": 1, 0 or
// -1}; mailbox data {"MailboxName", "MailboxFullPath", "DIRECTION",
// "isObserved"}), stored as a keyed archive in "WCMKEmailPreferences.plist".
// Changes are recorded and applied when the preferences are saved: newly
// observed mailboxes are imported, no longer observed ones lose their e-mails.
// Follows those imports and deletions and reports their progress.
class WCMKEmailPrefController : public QObject,
                                public WCMKMboxImporterDelegateProtocol,
                                public WCMKMessageDeletionDelegateProtocol
{
    Q_OBJECT
public:
    static QString defaultPreferencesPath();

    // Reads the file at path (the default file when empty); without a file the
    // tree is built from the mail store with nothing observed. The file is
    // not written here.
    explicit WCMKEmailPrefController(
        const QString &path = {}, WEMKMailAppWrapper *wrapper = nullptr, QObject *parent = nullptr);
    ~WCMKEmailPrefController() override;

    QString preferencesPath() const { return m_prefPath; }
    // The manager that applies saved changes (not owned).
    void setEmailManager(WCMKEmailManager *manager) { m_manager = manager; }
    WEMKMailAppWrapper *mailWrapper();

    const WFKNodeList &tree() const { return m_ovDataSource; }
    bool isMailboxObserved(const platform::Mailbox &mailbox) const;
    bool isMailboxPathObserved(const QString &fullPath) const
    {
        return m_observedMailboxes.contains(fullPath);
    }
    QSet<QString> observedMailboxes() const { return m_observedMailboxes; }
    // The mailboxes of paths become the observed ones, their marks in the
    // tree with them, so that a save keeps the choice for the next start. No
    // change is recorded: the caller imports them itself (the first run).
    void setObservedMailboxes(const QSet<QString> &paths);
    // Full path -> true (now observed) or false (no longer observed), since the last save.
    QHash<QString, bool> observingModificationMailboxes() const { return m_observingModificationMailboxes; }

    // Turns observing of an account (all its mailboxes) or a mailbox over.
    void switchObserving(const WFKNodePtr &item);
    void unobserveMailboxForPath(const QString &fullPath);
    // Renames mailboxes whose folders moved (the layout migration): marks and
    // full paths follow, and no change is recorded for them.
    void replaceMailboxPaths(const QHash<QString, QString> &oldToNew);

    bool saveArchiveFile();
    void savePreferences();
    // Forgets unsaved changes and reads the file again.
    void defaultsActivated();
    // Rebuilds the tree from the mail store, without marks.
    void refreshMailAppStructure();
    void clearMessagesCache();
    QString helpURL() const { return {}; }

    // 1 all, 0 none, -1 some of the account's mailboxes observed.
    static int accountObservedState(const WFKNode &account);

    // WCMKMboxImporterDelegateProtocol
    void mboxImporterDidImportMboxFileAtIndex(
        WCMKMboxImporter *importer, quint64 index, quint64 count) override;
    void mboxImporterWillImportMboxFolder(
        WCMKMboxImporter *importer, const QString &name, quint64 count) override;
    void mboxImporterDidCancel(WCMKMboxImporter *importer) override;
    void mboxImporterWillSave(WCMKMboxImporter *importer) override;
    void mboxImporterDidSave(WCMKMboxImporter *importer) override;
    void mboxImporterWillDie(WCMKMboxImporter *importer, bool wasCancelled) override;
    // WCMKMessageDeletionDelegateProtocol
    void managerWillDeleteMessagesForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName, quint64 count) override;
    void managerDidDeleteMessageAtIndex(
        WCMKEmailManager *manager, quint64 index, const QString &mailboxName) override;
    void managerWillSaveDeletionForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName) override;
    void managerDidSaveDeletionForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName) override;

    // True while a save or a clearing imports or deletes e-mails. Changes
    // asked for meanwhile (switches, a refresh, a re-read, another save or
    // clearing) wait and are applied, in order, once it is done, so that they
    // neither reach the changes the save is applying nor are wiped by it.
    bool isApplying() const { return m_applying; }
    // True when the preference file existed but could not be read: it is
    // kept aside (see unreadableFileBackupPath) and never written over.
    bool fileWasUnreadable() const { return !m_unreadableBackupPath.isEmpty() || m_keepUnreadableFile; }
    QString unreadableFileBackupPath() const { return m_unreadableBackupPath; }

    // The importer whose progress is followed; stop() cancels it.
    WCMKMboxImporter *mboxImporter() const { return m_mboxImporter; }
    void stopImport();

Q_SIGNALS:
    // The whole tree was replaced.
    void treeReset();
    // Marks changed somewhere in the tree.
    void marksChanged();
    // The user switched an account or a mailbox (after marksChanged): a view
    // shows a switched mailbox's row and leaves no row selected.
    void observingSwitched(const WFKNodePtr &item);
    // Progress of an import or a deletion: a maximum of 0 means busy without a count.
    void progressChanged(const QString &text, qint64 value, qint64 maximum);
    // The progress is over: at once after imports, 1 s after a deletion was
    // saved (unless an import starts meanwhile).
    void progressFinished();
    // A save or a clearing started or ended applying its changes.
    void applyingChanged(bool applying);

private:
    void readFile();
    void setAsideUnreadableFile(const QString &problem);
    void rebuildTreeFromMailStore();
    // Queues the call when a save is applying its changes; true when queued.
    bool deferWhileApplying(std::function<void()> call);
    void beginApplying();
    void endApplying();
    void rebuildObservedMailboxes(bool includeHidden);
    QString mailboxName(const QString &fullPath);
    QSet<QString> markedMailboxes() const;
    void recordChange(const QVariantMap &data, bool observed);

    QString m_prefPath;
    WEMKMailAppWrapper *m_mailwrapper = nullptr;
    std::unique_ptr<WEMKMailAppWrapper> m_ownWrapper;
    WCMKEmailManager *m_manager = nullptr;
    WFKNodeList m_ovDataSource;
    QSet<QString> m_observedMailboxes;
    QHash<QString, bool> m_observingModificationMailboxes;
    WCMKMboxImporter *m_mboxImporter = nullptr;
    quint64 m_messagesToDeleteCount = 0;
    quint64 m_importCount = 0;
    quint64 m_listenerToken = 0;
    bool m_applying = false;
    QList<std::function<void()>> m_deferred;
    QTimer m_endProgress; // single shot: the delayed end after a deletion
    QString m_unreadableBackupPath;
    bool m_keepUnreadableFile = false; // could not be set aside either
};
