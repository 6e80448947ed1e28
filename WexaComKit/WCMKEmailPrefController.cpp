#include "WCMKEmailPrefController.h"

#include "WCMKConstants.h"
#include "WCMKEmailManager.h"
#include "WCMKMboxImporter.h"
#include "WEMKMailAppWrapper.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kAccountName = QStringLiteral("AccountName");
const QString kMailboxName = QStringLiteral("MailboxName");
const QString kMailboxFullPath = QStringLiteral("MailboxFullPath");
const QString kIsObserved = QStringLiteral("isObserved");

bool isObservedMailbox(const WFKNode &node)
{
    return node.nodeData().toMap().value(kIsObserved).toBool();
}

QString folderName(const QString &fullPath)
{
    return QFileInfo(fullPath).fileName();
}

} // namespace

QString WCMKEmailPrefController::defaultPreferencesPath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/WCMKEmailPreferences.plist");
}

WCMKEmailPrefController::WCMKEmailPrefController(
    const QString &path, WEMKMailAppWrapper *wrapper, QObject *parent)
    : QObject(parent)
    , m_prefPath(path.isEmpty() ? defaultPreferencesPath() : path)
    , m_mailwrapper(wrapper)
{
    readFile();
    rebuildObservedMailboxes(false);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kWCMKEmailPreferenceDidSaveNotification, nullptr, [this](const platform::Notification &note) {
            // Another controller wrote the file: show what it holds now.
            if (note.sender != this)
                defaultsActivated();
        });
}

WCMKEmailPrefController::~WCMKEmailPrefController() = default;

WEMKMailAppWrapper *WCMKEmailPrefController::mailWrapper()
{
    if (!m_mailwrapper) {
        m_ownWrapper = std::make_unique<WEMKMailAppWrapper>();
        m_mailwrapper = m_ownWrapper.get();
    }
    return m_mailwrapper;
}

void WCMKEmailPrefController::readFile()
{
    m_ovDataSource.clear();
    QFile file(m_prefPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        refreshMailAppStructure();
        return;
    }
    QString error;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(
        file.readAll(), { QStringLiteral("WFKNode") }, &error);
    for (const QVariant &item : root.toList()) {
        if (auto node = std::dynamic_pointer_cast<WFKNode>(item.value<platform::CodingPtr>()))
            m_ovDataSource.append(node);
    }
    if (!error.isEmpty())
        platform::log(
            QStringLiteral("WCMKEmailPrefController, initWithPreferencesArchivePath: can not read %1: %2")
                .arg(m_prefPath, error));
    Q_EMIT treeReset();
}

QString WCMKEmailPrefController::mailboxName(const QString &fullPath)
{
    // A Maildir++ folder (".Work.Clients") starts with a dot by its layout;
    // the mailbox's own name is what may be hidden.
    const platform::Mailbox mailbox = mailWrapper()->mailboxForPath(fullPath);
    return mailbox.isValid() ? mailbox.name() : folderName(fullPath);
}

QSet<QString> WCMKEmailPrefController::markedMailboxes() const
{
    QSet<QString> marked;
    for (const WFKNodePtr &account : std::as_const(m_ovDataSource)) {
        for (const WFKNodePtr &mailbox : account->children()) {
            if (isObservedMailbox(*mailbox))
                marked.insert(mailbox->nodeData().toMap().value(kMailboxFullPath).toString());
        }
    }
    return marked;
}

void WCMKEmailPrefController::rebuildObservedMailboxes(bool includeHidden)
{
    m_observedMailboxes.clear();
    for (const QString &path : markedMailboxes()) {
        if (includeHidden || !mailboxName(path).startsWith(QLatin1Char('.')))
            m_observedMailboxes.insert(path);
    }
}

bool WCMKEmailPrefController::isMailboxObserved(const platform::Mailbox &mailbox) const
{
    return m_observedMailboxes.contains(mailbox.fullPath());
}

int WCMKEmailPrefController::accountObservedState(const WFKNode &account)
{
    qsizetype observed = 0;
    for (const WFKNodePtr &mailbox : account.children())
        observed += isObservedMailbox(*mailbox) ? 1 : 0;
    if (observed == 0)
        return 0;
    return observed == account.numberOfChildren() ? 1 : -1;
}

void WCMKEmailPrefController::recordChange(const QVariantMap &data, bool observed)
{
    const QString path = data.value(kMailboxFullPath).toString();
    if (!path.isEmpty())
        m_observingModificationMailboxes.insert(path, observed);
}

void WCMKEmailPrefController::switchObserving(const WFKNodePtr &item)
{
    if (!item)
        return;
    QVariantMap *data = item->mutableDataMap();
    if (!data)
        return;
    // An account in the mixed state counts as observed, so it is switched off.
    const bool state = !(data->value(kIsObserved).toInt() != 0);
    data->insert(kIsObserved, state);
    recordChange(*data, state);
    for (const WFKNodePtr &child : item->children()) {
        if (QVariantMap *childData = child->mutableDataMap()) {
            childData->insert(kIsObserved, state);
            recordChange(*childData, state);
        }
    }
    if (WFKNodePtr account = item->nodeParent()) {
        if (QVariantMap *accountData = account->mutableDataMap())
            accountData->insert(kIsObserved, accountObservedState(*account));
    } else {
        data->insert(kIsObserved, state ? 1 : 0);
    }
    rebuildObservedMailboxes(false);
    Q_EMIT marksChanged();
}

void WCMKEmailPrefController::unobserveMailboxForPath(const QString &fullPath)
{
    for (const WFKNodePtr &account : std::as_const(m_ovDataSource)) {
        for (const WFKNodePtr &mailbox : account->children()) {
            QVariantMap *data = mailbox->mutableDataMap();
            if (!data || data->value(kMailboxFullPath).toString() != fullPath)
                continue;
            m_observedMailboxes.remove(fullPath);
            data->remove(kIsObserved);
            m_observingModificationMailboxes.insert(fullPath, false);
            break;
        }
        if (QVariantMap *accountData = account->mutableDataMap())
            accountData->insert(kIsObserved, accountObservedState(*account));
    }
    Q_EMIT marksChanged();
}

void WCMKEmailPrefController::replaceMailboxPaths(const QHash<QString, QString> &oldToNew)
{
    const QSet<QString> observed = markedMailboxes();
    refreshMailAppStructure();
    QSet<QString> moved;
    for (const QString &path : observed)
        moved.insert(oldToNew.value(path, path));
    for (const WFKNodePtr &account : std::as_const(m_ovDataSource)) {
        for (const WFKNodePtr &mailbox : account->children()) {
            QVariantMap *data = mailbox->mutableDataMap();
            if (data && moved.contains(data->value(kMailboxFullPath).toString()))
                data->insert(kIsObserved, true);
        }
        if (QVariantMap *accountData = account->mutableDataMap())
            accountData->insert(kIsObserved, accountObservedState(*account));
    }
    for (auto it = oldToNew.cbegin(); it != oldToNew.cend(); ++it) {
        if (m_observingModificationMailboxes.contains(it.key()))
            m_observingModificationMailboxes.insert(
                it.value(), m_observingModificationMailboxes.take(it.key()));
    }
    rebuildObservedMailboxes(false);
    Q_EMIT treeReset();
}

bool WCMKEmailPrefController::saveArchiveFile()
{
    QVariantList root;
    for (const WFKNodePtr &account : std::as_const(m_ovDataSource))
        root.append(QVariant::fromValue<platform::CodingPtr>(account));
    QString error;
    const QByteArray data
        = platform::KeyedArchiver::archivedDataWithRootObject(root, platform::PlistFormat::Binary, &error);
    QDir().mkpath(QFileInfo(m_prefPath).absolutePath());
    QSaveFile file(m_prefPath);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
        || !file.commit())
        return false;
    platform::NotificationCenter::defaultCenter().postNotification(
        kWCMKEmailPreferenceDidSaveNotification, this);
    return true;
}

void WCMKEmailPrefController::savePreferences()
{
    if (!saveArchiveFile()) {
        platform::log(QStringLiteral("WCMKEmailPrefController, savePreferences can not save preferences to "
                                     "disk. The database has not been modified!"));
        return;
    }
    if (!m_observingModificationMailboxes.isEmpty())
        platform::NotificationCenter::defaultCenter().postNotification(
            kWCMKMassRecordsWillBeImportedNotification, this);
    QStringList toImport;
    for (auto it = m_observingModificationMailboxes.cbegin(); it != m_observingModificationMailboxes.cend();
         ++it) {
        if (it.value())
            toImport << it.key();
        else if (m_manager)
            m_manager->unstoreAllObjectsOfMailBoxAtPath(it.key());
    }
    if (m_manager) {
        // Follow the importers the manager makes for these mailboxes.
        m_listenerToken = platform::NotificationCenter::defaultCenter().addObserver(this,
            kWCMKMboxImporterDidInitializeNotification, nullptr, [this](const platform::Notification &note) {
                auto *importer = static_cast<WCMKMboxImporter *>(const_cast<void *>(note.sender));
                m_mboxImporter = importer;
                importer->setDelegate(this);
            });
        toImport.sort();
        m_manager->storeAllObjectsOfMailBoxAtPathes(toImport);
        platform::NotificationCenter::defaultCenter().removeObserver(m_listenerToken);
        m_listenerToken = 0;
    }
    m_observingModificationMailboxes.clear();
    if (m_manager) {
        m_manager->rebuildStructure();
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("ReloadBrowser"), m_manager);
    }
}

void WCMKEmailPrefController::defaultsActivated()
{
    m_observedMailboxes.clear();
    m_observingModificationMailboxes.clear();
    readFile();
    rebuildObservedMailboxes(true);
    Q_EMIT treeReset();
}

void WCMKEmailPrefController::refreshMailAppStructure()
{
    m_ovDataSource.clear();
    WEMKMailAppWrapper *wrapper = mailWrapper();
    wrapper->reload();
    for (const platform::MailAccount &account : wrapper->observableAccounts()) {
        WFKNodePtr accountNode
            = WFKNode::treeNodeWithData(QVariantMap { { kAccountName, account.displayName() } });
        for (const platform::Mailbox &mailbox : wrapper->observableMailboxesForAccount(account)) {
            accountNode->appendChildWithData(QVariantMap { { kMailboxName, mailbox.displayName() },
                { kMailboxFullPath, mailbox.fullPath() },
                { kWCMKDirectionProperty, wrapper->isOutbox(mailbox) ? 1 : 0 } });
        }
        m_ovDataSource.append(accountNode);
    }
    Q_EMIT treeReset();
}

void WCMKEmailPrefController::clearMessagesCache()
{
    if (m_manager)
        m_manager->removeAllStoredObjectsAndInformDelegate(this);
    refreshMailAppStructure();
}

void WCMKEmailPrefController::stopImport()
{
    if (m_mboxImporter)
        m_mboxImporter->stop();
}

void WCMKEmailPrefController::mboxImporterWillImportMboxFolder(
    WCMKMboxImporter *importer, const QString &name, quint64 count)
{
    if (importer != m_mboxImporter)
        return;
    m_importCount = count;
    const QString shown
        = name.isEmpty() ? WCMKLocalized(QStringLiteral("some")) : QStringLiteral("\"%1\"").arg(name);
    Q_EMIT progressChanged(
        WCMKLocalized(QStringLiteral("Importing %@ messages...")).replace(QLatin1String("%@"), shown), 0,
        count == NoCount ? 0 : qint64(count));
}

void WCMKEmailPrefController::mboxImporterDidImportMboxFileAtIndex(
    WCMKMboxImporter *importer, quint64 index, quint64 count)
{
    if (importer != m_mboxImporter || index % 10 != 0)
        return;
    if (count != NoCount)
        Q_EMIT progressChanged({}, qint64(index), qint64(count));
}

void WCMKEmailPrefController::mboxImporterDidCancel(WCMKMboxImporter *importer)
{
    if (importer == m_mboxImporter)
        Q_EMIT progressChanged(WCMKLocalized(QStringLiteral("Cancelling...")), 0, 0);
}

void WCMKEmailPrefController::mboxImporterWillSave(WCMKMboxImporter *)
{
    Q_EMIT progressChanged(WCMKLocalized(QStringLiteral("Saving...")), 0, 0);
}

void WCMKEmailPrefController::mboxImporterDidSave(WCMKMboxImporter *)
{
    Q_EMIT progressChanged({}, qint64(m_importCount == NoCount ? 1 : m_importCount),
        qint64(m_importCount == NoCount ? 1 : m_importCount));
}

void WCMKEmailPrefController::mboxImporterWillDie(WCMKMboxImporter *importer, bool)
{
    if (importer == m_mboxImporter)
        m_mboxImporter = nullptr;
    Q_EMIT progressFinished();
}

void WCMKEmailPrefController::managerWillDeleteMessagesForMailboxNamed(
    WCMKEmailManager *, const QString &mailboxName, quint64 count)
{
    m_messagesToDeleteCount = count;
    const QString text = mailboxName.isEmpty()
        ? WCMKLocalized(QStringLiteral("Deleting all messages..."))
        : WCMKLocalized(QStringLiteral("Deleting %@ messages..."))
              .replace(QLatin1String("%@"), QStringLiteral("\"%1\"").arg(mailboxName));
    Q_EMIT progressChanged(text, 0, qint64(count));
}

void WCMKEmailPrefController::managerDidDeleteMessageAtIndex(
    WCMKEmailManager *, quint64 index, const QString &)
{
    if (index % 10 == 0)
        Q_EMIT progressChanged({}, qint64(index), qint64(m_messagesToDeleteCount));
}

void WCMKEmailPrefController::managerWillSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &)
{
    Q_EMIT progressChanged(WCMKLocalized(QStringLiteral("Saving...")), 0, 0);
}

void WCMKEmailPrefController::managerDidSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &)
{
    Q_EMIT progressFinished();
}
