#include "WCMKNoCacheMboxImporter.h"

#include "platform/foundation/Log.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageFile.h"
#include "platform/objectstore/ManagedObject.h"

#include "WCMKStoreSupport.h"

#include <QFileInfo>

#include <stdexcept>

namespace {
std::shared_ptr<platform::PersistentStoreCoordinator> checked(
    std::shared_ptr<platform::PersistentStoreCoordinator> c)
{
    if (!c)
        throw std::invalid_argument(
            "-[WCMKNoCacheMboxImporter initWithPersistentStoreCoordinator:] - was passed a nil coordinator!");
    return c;
}
} // namespace

WCMKNoCacheMboxImporter::WCMKNoCacheMboxImporter(
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator)
    : WCMKMboxImporter(checked(std::move(coordinator)))
{ }

bool WCMKNoCacheMboxImporter::storeAllObjectsOfMailBoxAtPath(const QString &, const WEMKMailAppWrapper &)
{
    throw std::logic_error(
        "-[WCMKNoCacheMboxImporter storeAllObjectsOfMailBoxAtPath:mailWrapper:]: unrecognized selector");
}

bool WCMKNoCacheMboxImporter::importEmlxFiles(const QStringList &paths, const QStringList &mailboxPaths)
{
    const QString caller = QStringLiteral("WCMKNoCacheMboxImporter,importEmlxFiles:mailboxPathes:");
    Q_ASSERT_X(paths.size() == mailboxPaths.size(), "WexaComKit/Classes.subproj/WCMKNoCacheMboxImporter",
        "emlx files count does not match mailbox pathes count");
    if (paths.size() != mailboxPaths.size())
        return false;
    m_lastFetchProblem.clear();
    loadMailboxes(caller);

    QStringList candidates;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        if (platform::MessageFile::isMessageFileName(name) && !path.contains(QLatin1String(".empty.")))
            candidates << platform::MessageFile::uniqueIdForFileName(name);
    }
    bool ok = true;
    const QList<platform::ManagedObject *> stored = WCMKStore::fetch(managedObjectContext(),
        QStringLiteral("Email"), QStringLiteral("uniqueId IN %@"), { candidates }, &ok, caller,
        &m_lastFetchProblem);
    if (!ok)
        return false;
    QSet<QString> wanted(candidates.cbegin(), candidates.cend());
    for (platform::ManagedObject *row : stored)
        wanted.remove(row->valueForKey(QStringLiteral("uniqueId")).toString());

    QList<platform::MailMessage> messages;
    QStringList fullPaths, ids, boxes;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString id = platform::MessageFile::uniqueIdForFileName(QFileInfo(paths.at(i)).fileName());
        if (!wanted.contains(id))
            continue;
        wanted.remove(id); // one row per message even when a file is named twice
        QString error;
        platform::MailMessage message = platform::MailMessage::fromFile(paths.at(i), &error, platform::MailMessage::Reading::HeadersAndCalendars);
        if (!message.isValid()) {
            platform::log(QStringLiteral("%1 can't make a message from the file at path:%2 - error:%3")
                              .arg(caller, paths.at(i), error));
            continue;
        }
        messages << message;
        fullPaths << paths.at(i);
        ids << id;
        boxes << mailboxPaths.at(i);
    }
    importParsedMessages(messages, fullPaths, ids, boxes);
    // The next batch looks the pseudo-persons up again.
    dropPseudoPersons();
    // Persons that could not be looked up leave the batch unstored: it fails,
    // so that its messages are looked for again rather than passed over.
    return m_lastFetchProblem.isEmpty();
}

QList<WCMKCoreEmail *> WCMKNoCacheMboxImporter::importParsedMessages(
    const QList<platform::MailMessage> &messages, const QStringList &fullPaths, const QStringList &uniqueIds,
    const QStringList &mailboxPaths)
{
    Q_ASSERT_X(messages.size() == fullPaths.size() && messages.size() == uniqueIds.size()
            && messages.size() == mailboxPaths.size(),
        "WexaComKit/Classes.subproj/WCMKNoCacheMboxImporter", "counts of aguments array do not match!");
    QList<WCMKCoreEmail *> rows;
    if (messages.size() != fullPaths.size() || messages.size() != uniqueIds.size()
        || messages.size() != mailboxPaths.size())
        return rows;
    QSet<QString> addresses;
    for (const platform::MailMessage &message : messages) {
        if (!message.senderAddress().isEmpty())
            addresses.insert(message.senderAddress().toLower());
        for (const QString &address : message.recipientAddresses())
            addresses.insert(address.toLower());
    }
    if (!loadPersonsForAddresses(QStringList(addresses.cbegin(), addresses.cend()),
            QStringLiteral("WCMKNoCacheMboxImporter,importParsedMessages")))
        return rows;
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (WCMKCoreEmail *row
            = importParsedMessage(messages.at(i), fullPaths.at(i), uniqueIds.at(i), mailboxPaths.at(i)))
            rows << row;
    }
    return rows;
}

bool WCMKNoCacheMboxImporter::save()
{
    return saveAndMerge(QStringLiteral("WCMKNoCacheMboxImporter,save"));
}
