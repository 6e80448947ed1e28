#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {
class MailMessage;
class ManagedObject;
class ManagedObjectContext;
class PersistentStoreCoordinator;
}

class WCMKCoreEmail;
class WCMKMboxImporterDelegateProtocol;
class WEMKMailAppWrapper;

inline const QString kWCMKMboxImporterDidInitializeNotification
    = QStringLiteral("WCMKMboxImporterDidInitializeNotification");
inline const QString kWCMKCoreMessageIsInvitationNotification
    = QStringLiteral("WCMKCoreMessageIsInvitationNotification");

// Imports whole mailboxes of the Maildir++ layout (the messages of the
// mailbox's cur/ and new/ folders) into the communication store: one "Email"
// row per message file, linked to "EmailPerson" rows for its sender and
// recipients and to the "Mailbox" row of its folder.
//
// The importer works in a private context of its own over the store's
// coordinator. A mailbox whose import ran to its end is saved there and the
// save is merged into the shared context; a stopped import only forgets the
// importer's own changes, never those other modules left in the shared context.
//
// The calendar invitations of newly arrived messages (text/calendar parts
// with a REQUEST or REPLY method) are kept as descriptions {"data", "fileName",
// "messageObjectID"} and announced with kWCMKCoreMessageIsInvitationNotification
// once their rows are merged. Only the batch importer of new messages looks for
// them: importing a whole mailbox takes its old messages as they are, without
// handing years of past invitations to the calendar.
class WCMKMboxImporter
{
public:
    // With cache, the lookup tables of stored ids, persons and mailboxes are
    // read at once; the importer works over the shared store.
    explicit WCMKMboxImporter(bool cache = true);
    virtual ~WCMKMboxImporter();
    WCMKMboxImporter(const WCMKMboxImporter &) = delete;
    WCMKMboxImporter &operator=(const WCMKMboxImporter &) = delete;

    // Imports one mailbox folder; true when it was stopped or saved.
    virtual bool storeAllObjectsOfMailBoxAtPath(
        const QString &mailboxPath, const WEMKMailAppWrapper &wrapper);
    // Imports one message file (skipped when it is no message, already stored
    // or unreadable); always true.
    bool importEmlxFile(const QString &filePath, const QString &mailboxPath);
    // Makes the row of a parsed message; nullptr without message or unique id.
    WCMKCoreEmail *importParsedMessage(const platform::MailMessage &message, const QString &fullPath,
        const QString &uniqueId, const QString &mailboxPath);

    // Asks the import to stop; once set it stays set.
    void stop() { m_shouldStopStoring = true; }
    bool shouldStopStoring() const { return m_shouldStopStoring; }

    QSet<QString> successfullyImportedMailboxPathes() const { return m_successfullyImportedMailboxPathes; }
    const QHash<QString, platform::ManagedObject *> &addressToEmailPerson() const
    {
        return m_addressToEmailPerson;
    }
    const QHash<QString, platform::ManagedObject *> &pathToMailbox() const { return m_pathToMailbox; }
    const QSet<QString> &storedEmailIdsSet() const { return m_storedEmailIdsSet; }
    // The store's explanation of the last failed save; empty after a good one.
    QString lastSaveProblem() const { return m_lastSaveProblem; }
    // The store's explanation of the last failed look-up of a batch; empty when none failed.
    QString lastFetchProblem() const { return m_lastFetchProblem; }
    WCMKMboxImporterDelegateProtocol *delegate() const { return m_delegate; }
    void setDelegate(WCMKMboxImporterDelegateProtocol *delegate) { m_delegate = delegate; }
    // The user's own addresses (the "me" persons); read from the contacts when never set.
    void setMeAddresses(const QStringList &addresses) { m_meAddresses = addresses; }
    // Every invitation description found so far.
    QVariantList invitations() const { return m_invitations; }

    platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;

    // The calendar invitations of a message: for each, the part's method
    // ("REQUEST" or "REPLY"), decoded text and file name. The last calendar
    // part of the message ends the search; each nested multipart before it
    // gives its own last calendar part. A calendar part that is empty,
    // unreadable or carries no method gives nothing.
    struct Invitation
    {
        QString method;
        QString data;
        QString fileName;
    };
    static QList<Invitation> invitationsOfMessage(const platform::MailMessage &message);

protected:
    // An importer over its own context on the given coordinator (batch imports).
    explicit WCMKMboxImporter(std::shared_ptr<platform::PersistentStoreCoordinator> coordinator);

    // Saves the importer's context and merges the save into the shared
    // context (on its thread, waiting for it); then announces the invitations
    // of the save. false when the save failed (the changes stay unsaved).
    bool saveAndMerge(const QString &caller);
    // Forgets the importer's unsaved changes and its lookup tables.
    void discardChanges();
    // Ends a mailbox: cancelled, or saved and, only then, counted as imported.
    bool finishMailbox(const QString &mailboxPath, bool stopped);
    // Fills the person table with the rows of the addresses (one fetch).
    bool loadPersonsForAddresses(const QStringList &addresses, const QString &caller);
    void loadMailboxes(const QString &caller);
    // The "other" and "me" persons of the importer's context, looked up again after dropPseudoPersons.
    platform::ManagedObject *otherPerson();
    QList<platform::ManagedObject *> mePersons();
    void dropPseudoPersons();
    QString displayNameForMailbox(const QString &mailboxPath, const WEMKMailAppWrapper &wrapper) const;
    void notifyWillImport(const QString &name, quint64 count);
    void notifyDidImport(quint64 index, quint64 count);
    // Whether the rows made here are looked at for calendar invitations.
    virtual bool detectsInvitations() const { return false; }

    QHash<QString, platform::ManagedObject *> m_addressToEmailPerson;
    QHash<QString, platform::ManagedObject *> m_pathToMailbox;
    QSet<QString> m_storedEmailIdsSet;
    QString m_lastSaveProblem;
    QString m_lastFetchProblem;

private:
    void buildTables();
    platform::ManagedObject *personForAddress(const QString &address);

    struct PendingInvitation;
    struct Private;
    std::unique_ptr<Private> d;
    WCMKMboxImporterDelegateProtocol *m_delegate = nullptr;
    bool m_shouldStopStoring = false;
    bool m_cache = true;
    QSet<QString> m_successfullyImportedMailboxPathes;
    QVariantList m_invitations;
    std::optional<QStringList> m_meAddresses;
};
