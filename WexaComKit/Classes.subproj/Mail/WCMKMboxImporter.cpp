#include "WCMKMboxImporter.h"

#include "WCMKContactSource.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreEmailPerson.h"
#include "WCMKMboxImporterDelegateProtocol.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"
#include "WEMKMailAppWrapper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MaildirDirectory.h"
#include "platform/mail/MessageFile.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <exception>

namespace {

const QString kOthersAddress = QStringLiteral("others");

QString methodOf(const platform::MailPart &part)
{
    if (part.text.contains(QLatin1String("METHOD:REPLY"))
        || part.contentType.contains(QLatin1String("REPLY"), Qt::CaseInsensitive))
        return QStringLiteral("REPLY");
    if (part.text.contains(QLatin1String("METHOD:REQUEST"))
        || part.contentType.contains(QLatin1String("REQUEST"), Qt::CaseInsensitive))
        return QStringLiteral("REQUEST");
    return {};
}

} // namespace

struct WCMKMboxImporter::PendingInvitation
{
    QPointer<platform::ManagedObject> row;
    QString data;
    QString fileName;
};

struct WCMKMboxImporter::Private
{
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    QPointer<platform::ManagedObject> otherPerson;
    std::optional<QList<QPointer<platform::ManagedObject>>> mePersons;
    QList<PendingInvitation> pending;
};

WCMKMboxImporter::WCMKMboxImporter(bool cache)
    : WCMKMboxImporter(WCMKRecordManager::sharedInstance()->persistentStoreCoordinator())
{
    m_cache = cache;
    if (cache)
        buildTables();
    platform::NotificationCenter::defaultCenter().postNotification(
        kWCMKMboxImporterDidInitializeNotification, this, QVariant::fromValue(static_cast<void *>(this)));
}

WCMKMboxImporter::WCMKMboxImporter(std::shared_ptr<platform::PersistentStoreCoordinator> coordinator)
    : d(std::make_unique<Private>())
{
    m_cache = false;
    d->coordinator = std::move(coordinator);
    d->context = std::make_unique<platform::ManagedObjectContext>(d->coordinator);
    // The batch importer's rows are merged on the shared context's thread,
    // which this thread then waits for: the shared context is only ever
    // touched on its own thread.
    platform::ManagedObjectContext *shared = WCMKRecordManager::sharedInstance()->managedObjectContext();
    if (shared) {
        const Qt::ConnectionType type = shared->thread() == QThread::currentThread()
            ? Qt::DirectConnection
            : Qt::BlockingQueuedConnection;
        QObject::connect(
            d->context.get(), &platform::ManagedObjectContext::didSave, shared,
            [shared](const platform::ContextNotification &note) {
                shared->mergeChangesFromContextDidSaveNotification(note);
            },
            type);
    }
}

WCMKMboxImporter::~WCMKMboxImporter()
{
    if (m_delegate)
        m_delegate->mboxImporterWillDie(this, m_shouldStopStoring);
    m_addressToEmailPerson.clear();
    m_pathToMailbox.clear();
    d->context.reset();
}

platform::ManagedObjectContext *WCMKMboxImporter::managedObjectContext() const
{
    return d->context.get();
}

std::shared_ptr<platform::PersistentStoreCoordinator> WCMKMboxImporter::persistentStoreCoordinator() const
{
    return d->coordinator;
}

void WCMKMboxImporter::buildTables()
{
    platform::ManagedObjectContext *context = d->context.get();
    const QString caller = QStringLiteral("WCMKMboxImporter, initAndCache:");
    m_addressToEmailPerson.clear();
    for (platform::ManagedObject *row :
        WCMKStore::fetch(context, QStringLiteral("EmailPerson"), {}, {}, nullptr, caller))
        m_addressToEmailPerson.insert(row->valueForKey(QStringLiteral("address")).toString(), row);
    if (platform::ManagedObject *other = otherPerson())
        m_addressToEmailPerson.insert(kOthersAddress, other);
    for (platform::ManagedObject *me : mePersons())
        m_addressToEmailPerson.insert(me->valueForKey(QStringLiteral("address")).toString(), me);
    loadMailboxes(caller);
    m_storedEmailIdsSet.clear();
    for (platform::ManagedObject *row :
        WCMKStore::fetch(context, QStringLiteral("Email"), {}, {}, nullptr, caller))
        m_storedEmailIdsSet.insert(row->valueForKey(QStringLiteral("uniqueId")).toString());
}

void WCMKMboxImporter::loadMailboxes(const QString &caller)
{
    m_pathToMailbox.clear();
    for (platform::ManagedObject *row :
        WCMKStore::fetch(d->context.get(), QStringLiteral("Mailbox"), {}, {}, nullptr, caller))
        m_pathToMailbox.insert(row->valueForKey(QStringLiteral("path")).toString(), row);
}

bool WCMKMboxImporter::loadPersonsForAddresses(const QStringList &addresses, const QString &caller)
{
    bool ok = true;
    const QList<platform::ManagedObject *> rows = WCMKStore::fetch(d->context.get(),
        QStringLiteral("EmailPerson"), QStringLiteral("address IN %@"), { addresses }, &ok, caller,
        &m_lastFetchProblem);
    if (!ok)
        return false;
    m_addressToEmailPerson.clear();
    for (platform::ManagedObject *row : rows)
        m_addressToEmailPerson.insert(row->valueForKey(QStringLiteral("address")).toString(), row);
    return true;
}

platform::ManagedObject *WCMKMboxImporter::otherPerson()
{
    if (!d->otherPerson)
        d->otherPerson = WCMKCoreEmailPerson::otherPerson(d->context.get());
    return d->otherPerson.data();
}

QList<platform::ManagedObject *> WCMKMboxImporter::mePersons()
{
    if (!d->mePersons) {
        QList<QPointer<platform::ManagedObject>> rows;
        QStringList addresses;
        if (m_meAddresses) {
            for (const QString &address : *m_meAddresses)
                addresses << address.toLower();
        } else if (WCMKContactSource *contacts = WCMKContactSource::shared()) {
            const QString me = contacts->meUniqueId();
            for (const QString &address : me.isEmpty() ? QStringList() : contacts->emailAddresses(me))
                addresses << address.toLower();
        }
        if (!addresses.isEmpty()) {
            bool ok = true;
            const QList<platform::ManagedObject *> found = WCMKStore::fetch(d->context.get(),
                QStringLiteral("EmailPerson"), QStringLiteral("address IN %@"), { addresses }, &ok,
                QStringLiteral("WCMKMboxImporter, mePersons"));
            if (ok) {
                QSet<QString> known;
                for (platform::ManagedObject *row : found) {
                    rows << row;
                    known.insert(row->valueForKey(QStringLiteral("address")).toString());
                }
                for (const QString &address : addresses) {
                    if (known.contains(address))
                        continue;
                    known.insert(address);
                    auto *row
                        = d->context->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
                    row->setAddress(address);
                    rows << row;
                }
            }
        }
        d->mePersons = rows;
        for (const QPointer<platform::ManagedObject> &row : rows)
            m_addressToEmailPerson.insert(row->valueForKey(QStringLiteral("address")).toString(), row.data());
    }
    QList<platform::ManagedObject *> result;
    for (const QPointer<platform::ManagedObject> &row : *d->mePersons) {
        if (row)
            result << row.data();
    }
    return result;
}

void WCMKMboxImporter::dropPseudoPersons()
{
    d->otherPerson.clear();
    d->mePersons.reset();
    if (WCMKStoreCache *cache = WCMKStoreCache::forContext(d->context.get()))
        cache->otherEmailPerson.clear();
}

platform::ManagedObject *WCMKMboxImporter::personForAddress(const QString &address)
{
    if (platform::ManagedObject *row = m_addressToEmailPerson.value(address))
        return row;
    auto *row = d->context->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    row->setAddress(address);
    m_addressToEmailPerson.insert(address, row);
    return row;
}

bool WCMKMboxImporter::importEmlxFile(const QString &filePath, const QString &mailboxPath)
{
    const QString name = QFileInfo(filePath).fileName();
    if (!platform::MessageFile::isMessageFileName(name) || filePath.contains(QLatin1String(".empty.")))
        return true;
    const QString uniqueId = platform::MessageFile::uniqueIdForFileName(name);
    if (m_storedEmailIdsSet.contains(uniqueId))
        return true;
    QString error;
    const platform::MailMessage message = platform::MailMessage::fromFile(filePath, &error, platform::MailMessage::Reading::HeadersAndCalendars);
    if (!message.isValid()) {
        platform::log(QStringLiteral("[WCMKMboxImporter importEmlxFile:mailboxPath:] can't make a message "
                                     "from the file at path:%1 - error:%2")
                          .arg(filePath, error));
        return true;
    }
    importParsedMessage(message, filePath, uniqueId, mailboxPath);
    return true;
}

WCMKCoreEmail *WCMKMboxImporter::importParsedMessage(const platform::MailMessage &message,
    const QString &fullPath, const QString &uniqueId, const QString &mailboxPath)
{
    if (!message.isValid() || uniqueId.isEmpty())
        return nullptr;
    auto *email = WCMKCoreEmail::insertNewEmail(d->context.get(), uniqueId);
    if (!email)
        return nullptr;
    email->beginTransaction();
    m_storedEmailIdsSet.insert(uniqueId);
    if (!message.messageId().isEmpty())
        email->setMessageID(message.messageId());
    email->setRepresentedFilePath(fullPath);
    if (!message.subject().isEmpty())
        email->setValueForKey(message.subject(), QStringLiteral("subject"));

    const QList<platform::ManagedObject *> me = mePersons();
    QString senderAddress = message.senderAddress().toLower();
    if (senderAddress.isEmpty()) {
        senderAddress = kOthersAddress;
        platform::log(QStringLiteral("WCMKMboxImporter,importParsedMessage message at path:%1 has an "
                                     "unparsable or no 'from'! linking it to 'other'")
                          .arg(fullPath));
    }
    platform::ManagedObject *sender
        = senderAddress == kOthersAddress ? otherPerson() : personForAddress(senderAddress);
    email->setSender(sender);
    const int direction = me.contains(sender) ? 1 : 0;
    email->setDirection(direction);

    QList<platform::ManagedObject *> recipients;
    for (const QString &address : message.recipientAddresses()) {
        platform::ManagedObject *row = personForAddress(address.toLower());
        if (!recipients.contains(row))
            recipients << row;
    }
    if (recipients.isEmpty()) {
        // Nobody named: an outgoing message went to someone else, an incoming
        // one to the user (to nobody while the user has no card of their own).
        if (direction == 1) {
            if (platform::ManagedObject *other = otherPerson())
                recipients << other;
        } else {
            recipients = me;
        }
        platform::log(QStringLiteral("WCMKMboxImporter,importParsedMessage message at path:%1 has an unparsable "
                                     "or no recipients header! linking it to %2")
                          .arg(fullPath, direction == 1 ? QStringLiteral("'OTHERS'") : QStringLiteral("'me'")));
    }
    email->setObjects(recipients, QStringLiteral("recipients"));

    platform::ManagedObject *mailbox = m_pathToMailbox.value(mailboxPath);
    if (!mailbox) {
        mailbox = d->context->insertNewObjectForEntityForName(QStringLiteral("Mailbox"));
        mailbox->setValueForKey(mailboxPath, QStringLiteral("path"));
        m_pathToMailbox.insert(mailboxPath, mailbox);
    }
    email->setObjectForKey(mailbox, QStringLiteral("mailbox"));
    // addObject passes over a person the mailbox has already (a look-up, not
    // a scan); a copy of the mailbox's persons held here would be copied again
    // by every addition, once per message for a mailbox of many senders.
    for (platform::ManagedObject *person : recipients + QList<platform::ManagedObject *> { sender }) {
        if (person)
            mailbox->addObject(person, QStringLiteral("persons"));
    }

    QDateTime date = message.date();
    if (!date.isValid()) {
        const QFileInfo info(fullPath);
        if (!info.exists())
            platform::log(QStringLiteral("Can't get attributes of item at path:%1 - error : no such file").arg(fullPath));
        date = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        if (!date.isValid())
            date = QDateTime::currentDateTimeUtc();
    }
    email->setValueForKey(date, QStringLiteral("sendingDate"));
    email->setValueForKey(date, QStringLiteral("receptionDate"));
    email->setValueForKey(date, QStringLiteral("date"));

    const QList<Invitation> invitations = detectsInvitations() ? invitationsOfMessage(message) : QList<Invitation>();
    for (const Invitation &invitation : invitations) {
        email->setValueForKey(invitation.method, QStringLiteral("invitStatus"));
        const QString fileName = invitation.fileName.isEmpty()
            ? QStringLiteral("%1attachedFile.ics").arg(uniqueId)
            : invitation.fileName;
        d->pending.append({ email, invitation.data, fileName });
    }
    email->endTransaction();
    return email;
}

QList<WCMKMboxImporter::Invitation> WCMKMboxImporter::invitationsOfMessage(
    const platform::MailMessage &message)
{
    QList<Invitation> result;
    if (!message.isMultipart())
        return result;
    const QList<platform::MailPart> parts = message.parts();
    // The method of a calendar part decides: with one the part is an
    // invitation. An empty or unreadable part has nothing to hand on and
    // counts as one without a method.
    auto take = [&](const platform::MailPart &part) {
        if (!part.readable || part.text.trimmed().isEmpty()) {
            platform::log(QStringLiteral("WCMKMboxImporter,invitationsOfMessage an empty or unreadable "
                                         "calendar part of message <%1> was skipped")
                              .arg(message.messageId()));
            return;
        }
        const QString method = methodOf(part);
        if (method.isEmpty()) {
            platform::log(QStringLiteral("WCMKMboxImporter,invitationsOfMessage the message was not a valid "
                                         "invitation it did not contain REPLY or REQUEST!"));
            return;
        }
        result.append({ method, part.text, part.fileName });
    };
    // The parts of the top multipart from the last to the first. A calendar
    // part there ends the walk, whatever its method; a nested multipart gives
    // its own last calendar part (one level deep) and the walk goes on, so a
    // message can carry one invitation for each nested multipart.
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        const platform::MailPart &part = parts.at(i);
        if (part.parent != 0)
            continue;
        if (part.isCalendar()) {
            take(part);
            break;
        }
        if (part.isMultipart()) {
            for (int j = int(parts.size()) - 1; j > i; --j) {
                if (parts.at(j).parent == i && parts.at(j).isCalendar()) {
                    take(parts.at(j));
                    break;
                }
            }
        }
    }
    return result;
}

QString WCMKMboxImporter::displayNameForMailbox(
    const QString &mailboxPath, const WEMKMailAppWrapper &wrapper) const
{
    const platform::Mailbox mailbox = wrapper.mailboxForPath(mailboxPath);
    return mailbox.isValid() ? mailbox.displayName() : QStringLiteral("...");
}

void WCMKMboxImporter::notifyWillImport(const QString &name, quint64 count)
{
    if (m_delegate)
        m_delegate->mboxImporterWillImportMboxFolder(this, name, count);
}

void WCMKMboxImporter::notifyDidImport(quint64 index, quint64 count)
{
    if (m_delegate)
        m_delegate->mboxImporterDidImportMboxFileAtIndex(this, index, count);
}

bool WCMKMboxImporter::storeAllObjectsOfMailBoxAtPath(
    const QString &mailboxPath, const WEMKMailAppWrapper &wrapper)
{
    if (m_shouldStopStoring)
        return true;
    // Maildir++: the messages lie in the mailbox's own cur/ and new/ folders.
    QStringList files;
    for (const char *sub : { "cur", "new" }) {
        const QDir folder(mailboxPath + QLatin1Char('/') + QLatin1String(sub));
        if (!folder.exists()) {
            platform::log(QStringLiteral("[WCMKMboxImporter storeAllObjectsOfMailBoxAtPath:mailWrapper:] "
                                         "error when getting contentsOfDirectoryAtPath:%1")
                              .arg(folder.path()));
            continue;
        }
        // One read of the folder, no look at each file: a mailbox holds thousands.
        QStringList names = platform::MaildirDirectory::regularFileNames(folder.path());
        names.sort();
        for (const QString &name : std::as_const(names))
            files << folder.filePath(name);
    }
    const quint64 count = quint64(files.size());
    notifyWillImport(displayNameForMailbox(mailboxPath, wrapper), count);
    for (qsizetype i = 0; i < files.size() && !m_shouldStopStoring; ++i) {
        try {
            importEmlxFile(files.at(i), mailboxPath);
        } catch (const std::exception &e) {
            platform::log(QStringLiteral(
                "WCMKMboxImporter,storeAllObjectsOfMailBoxAtPath exception(%1) when importing emlx:%2")
                              .arg(QString::fromUtf8(e.what()), files.at(i)));
        }
        notifyDidImport(quint64(i), count);
    }
    return finishMailbox(mailboxPath, m_shouldStopStoring);
}

bool WCMKMboxImporter::finishMailbox(const QString &mailboxPath, bool stopped)
{
    if (stopped) {
        if (m_delegate)
            m_delegate->mboxImporterDidCancel(this);
        discardChanges();
        return true;
    }
    if (m_delegate)
        m_delegate->mboxImporterWillSave(this);
    const bool saved = saveAndMerge(QStringLiteral("WCMKMboxImporter,storeAllObjectsOfMailBoxAtPath"));
    if (m_delegate)
        m_delegate->mboxImporterDidSave(this);
    if (saved) {
        m_successfullyImportedMailboxPathes.insert(mailboxPath);
    } else {
        // Nothing of this mailbox reached the store; the next one starts clean.
        discardChanges();
        if (m_cache)
            buildTables();
    }
    return saved;
}

void WCMKMboxImporter::discardChanges()
{
    d->context->rollback();
    d->pending.clear();
    m_addressToEmailPerson.clear();
    m_pathToMailbox.clear();
    m_storedEmailIdsSet.clear();
    dropPseudoPersons();
}

bool WCMKMboxImporter::saveAndMerge(const QString &caller)
{
    platform::ObjectStoreError error;
    if (!d->context->save(&error)) {
        platform::log(QStringLiteral("%1 error during save of context: error:%2").arg(caller, error.message));
        m_lastSaveProblem = error.message;
        return false;
    }
    m_lastSaveProblem.clear();
    QVariantList fresh;
    for (const PendingInvitation &pending : std::as_const(d->pending)) {
        if (!pending.row)
            continue;
        fresh.append(QVariantMap { { QStringLiteral("data"), pending.data },
            { QStringLiteral("fileName"), pending.fileName },
            { QStringLiteral("messageObjectID"), pending.row->objectID().URIRepresentation().toString() } });
    }
    d->pending.clear();
    if (fresh.isEmpty())
        return true;
    m_invitations += fresh;
    platform::ManagedObjectContext *shared = WCMKRecordManager::sharedInstance()->managedObjectContext();
    auto post = [this, fresh] {
        platform::NotificationCenter::defaultCenter().postNotification(
            kWCMKCoreMessageIsInvitationNotification, this, {}, { { QStringLiteral("Invitations"), fresh } });
    };
    if (shared && shared->thread() != QThread::currentThread())
        QMetaObject::invokeMethod(shared, post, Qt::BlockingQueuedConnection);
    else
        post();
    return true;
}
