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
#include "platform/ui/Alert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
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
    m_endProgress.setSingleShot(true);
    m_endProgress.setInterval(1000);
    connect(&m_endProgress, &QTimer::timeout, this, &WCMKEmailPrefController::progressFinished);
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
    if (!file.exists()) {
        rebuildTreeFromMailStore();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setAsideUnreadableFile(file.errorString());
        return;
    }
    QString error;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(
        file.readAll(), { QStringLiteral("WFKNode") }, &error);
    file.close();
    if (error.isEmpty() && !root.canConvert<QVariantList>())
        error = QStringLiteral("the root is no list of accounts");
    if (!error.isEmpty()) {
        setAsideUnreadableFile(error);
        return;
    }
    for (const QVariant &item : root.toList()) {
        if (auto node = std::dynamic_pointer_cast<WFKNode>(item.value<platform::CodingPtr>()))
            m_ovDataSource.append(node);
    }
    Q_EMIT treeReset();
}

// The user's choices are in that file even if this version cannot read them:
// it is renamed aside rather than written over by the next save, the tree is
// built from the mail store as without a file, and the user is told.
void WCMKEmailPrefController::setAsideUnreadableFile(const QString &problem)
{
    platform::log(QStringLiteral("WCMKEmailPrefController, initWithPreferencesArchivePath: can not read %1: %2")
                      .arg(m_prefPath, problem));
    const QString aside = m_prefPath + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    if (QFile::rename(m_prefPath, aside)) {
        m_unreadableBackupPath = aside;
    } else {
        m_keepUnreadableFile = true;
        platform::log(QStringLiteral("WCMKEmailPrefController: %1 can not be set aside; it will not be written")
                          .arg(m_prefPath));
    }
    rebuildTreeFromMailStore();
    platform::AlertRequest request;
    request.messageText = WCMKLocalized(QStringLiteral("The observed mailboxes can't be read!"));
    request.informativeText = m_keepUnreadableFile
        ? WCMKLocalized(QStringLiteral("The file %1 can't be read (%2). No mailbox is observed for now, and "
                                       "your choices will not be saved until the file is readable or removed."))
              .arg(m_prefPath, problem)
        : WCMKLocalized(QStringLiteral("The file %1 can't be read (%2). It has been kept as %3. No mailbox is "
                                       "observed for now: choose the mailboxes to observe again."))
              .arg(m_prefPath, problem, aside);
    platform::Alert::show(request, nullptr);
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

void WCMKEmailPrefController::setObservedMailboxes(const QSet<QString> &paths)
{
    m_observedMailboxes = paths;
    for (const WFKNodePtr &account : std::as_const(m_ovDataSource)) {
        for (const WFKNodePtr &mailbox : account->children()) {
            QVariantMap *data = mailbox->mutableDataMap();
            if (!data)
                continue;
            if (paths.contains(data->value(kMailboxFullPath).toString()))
                data->insert(kIsObserved, true);
            else
                data->remove(kIsObserved);
        }
        if (QVariantMap *accountData = account->mutableDataMap())
            accountData->insert(kIsObserved, accountObservedState(*account));
    }
    Q_EMIT marksChanged();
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

bool WCMKEmailPrefController::deferWhileApplying(std::function<void()> call)
{
    if (!m_applying)
        return false;
    m_deferred.append(std::move(call));
    return true;
}

void WCMKEmailPrefController::beginApplying()
{
    m_applying = true;
    Q_EMIT applyingChanged(true);
}

void WCMKEmailPrefController::endApplying()
{
    m_applying = false;
    // After imports the progress ends now; after a deletion its delayed end runs.
    if (!m_endProgress.isActive())
        Q_EMIT progressFinished();
    Q_EMIT applyingChanged(false);
    const QList<std::function<void()>> deferred = std::exchange(m_deferred, {});
    for (const std::function<void()> &call : deferred)
        call();
}

void WCMKEmailPrefController::switchObserving(const WFKNodePtr &item)
{
    if (!item || deferWhileApplying([this, item] { switchObserving(item); }))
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
    Q_EMIT observingSwitched(item);
}

void WCMKEmailPrefController::unobserveMailboxForPath(const QString &fullPath)
{
    if (deferWhileApplying([this, fullPath] { unobserveMailboxForPath(fullPath); }))
        return;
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
    rebuildTreeFromMailStore();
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
    if (m_keepUnreadableFile)
        return false;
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
    if (deferWhileApplying([this] { savePreferences(); }))
        return;
    if (!saveArchiveFile()) {
        platform::log(QStringLiteral("WCMKEmailPrefController, savePreferences can not save preferences to "
                                     "disk. The database has not been modified!"));
        return;
    }
    if (!m_observingModificationMailboxes.isEmpty())
        platform::NotificationCenter::defaultCenter().postNotification(
            kWCMKMassRecordsWillBeImportedNotification, this);
    beginApplying();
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
    endApplying();
}

void WCMKEmailPrefController::defaultsActivated()
{
    if (deferWhileApplying([this] { defaultsActivated(); }))
        return;
    m_observedMailboxes.clear();
    m_observingModificationMailboxes.clear();
    readFile();
    rebuildObservedMailboxes(true);
    Q_EMIT treeReset();
}

void WCMKEmailPrefController::refreshMailAppStructure()
{
    if (!deferWhileApplying([this] { refreshMailAppStructure(); }))
        rebuildTreeFromMailStore();
}

void WCMKEmailPrefController::rebuildTreeFromMailStore()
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
    if (deferWhileApplying([this] { clearMessagesCache(); }))
        return;
    beginApplying();
    if (m_manager)
        m_manager->removeAllStoredObjectsAndInformDelegate(this);
    rebuildTreeFromMailStore();
    endApplying();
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
    m_endProgress.stop();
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
    // The bar turns indeterminate; the text still names the mailbox imported.
    Q_EMIT progressChanged({}, 0, 0);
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
    Q_EMIT progressChanged({}, 0, 1);
}

void WCMKEmailPrefController::managerWillDeleteMessagesForMailboxNamed(
    WCMKEmailManager *, const QString &mailboxName, quint64 count)
{
    m_messagesToDeleteCount = count;
    m_endProgress.stop();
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
    Q_EMIT progressChanged({}, qint64(m_messagesToDeleteCount), qint64(qMax<quint64>(m_messagesToDeleteCount, 1)));
    m_endProgress.start();
}
