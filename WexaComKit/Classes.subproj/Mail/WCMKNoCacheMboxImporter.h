#pragma once

#include "WCMKMboxImporter.h"

// Imports one batch of single message files found by the e-mail manager's
// watch of the observed mailboxes. Made on the import thread with a context
// of its own; its save is merged into the shared context on that context's
// thread, the import thread waiting. Keeps no lookup tables of the whole store:
// the stored ids and the persons of a batch are fetched in one request each.
class WCMKNoCacheMboxImporter : public WCMKMboxImporter
{
public:
    // Throws std::invalid_argument without a coordinator.
    explicit WCMKNoCacheMboxImporter(std::shared_ptr<platform::PersistentStoreCoordinator> coordinator);

    // Message files and, index for index, the observed mailbox each lies in.
    // false when the stored ids or the batch's persons could not be read.
    bool importEmlxFiles(const QStringList &paths, const QStringList &mailboxPaths);
    QList<WCMKCoreEmail *> importParsedMessages(const QList<platform::MailMessage> &messages,
        const QStringList &fullPaths, const QStringList &uniqueIds, const QStringList &mailboxPaths);
    // Saves the batch and merges it into the shared context.
    virtual bool save();

    // Only whole-mailbox importers import mailboxes.
    bool storeAllObjectsOfMailBoxAtPath(
        const QString &mailboxPath, const WEMKMailAppWrapper &wrapper) override;

protected:
    bool detectsInvitations() const override { return true; }
};
