#include "WBRKICSImporterManager.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarElementStore.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKIcalTimeAdditions.h"

#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

using platform::log;

namespace {

// The unique id an imported item gets: never the id it was read with (that
// may be a record of this store), and the same at every import of the item,
// so that a file imported again updates what it gave the first time.
QString importedUniqueId(const QString &readId)
{
    static const QUuid space(QStringLiteral("8a4f6c2e-53d1-4b7a-9e0f-2c61d4b8a957"));
    // Each item read asks twice in a row (for the record an earlier import
    // gave it, then for its own new id): the last answer serves the second.
    thread_local QString lastRead;
    thread_local QString lastId;
    if (lastId.isEmpty() || readId != lastRead) {
        lastId = WFKStringAdditions::uniqueString(QUuid::createUuidV5(space, readId));
        lastRead = readId;
    }
    return lastId;
}

// Why the entries of `folder` cannot be listed; empty when they can.
QString listingError(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("no such folder");
    if (!info.isDir())
        return QStringLiteral("not a folder");
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("permission denied");
    return {};
}

} // namespace

WBRKICSImporterManager::WBRKICSImporterManager(QObject *parent)
    : QObject(parent)
{
    setRecurrenceResetBoundsFrom(QDateTime::currentDateTime());
}

void WBRKICSImporterManager::setRecurrenceResetBoundsFrom(const QDateTime &now)
{
    m_lower = WBRKIcalTimeAdditions::leftDateFromDate(now);
    m_higher = WBRKIcalTimeAdditions::leftDateFromDate(now.addDays(7));
}

WBRKICSImporterManager::~WBRKICSImporterManager() = default;

WBRKEventManager *WBRKICSImporterManager::eventManager() const
{
    return qobject_cast<WBRKEventManager *>(m_eventManager.data());
}

void WBRKICSImporterManager::setEventManager(WBRKEventManager *manager)
{
    m_eventManager = manager;
}

void WBRKICSImporterManager::setStore(WBRKElementStore *store)
{
    auto *events = qobject_cast<WBRKEventManager *>(store);
    setEventManager(events);
    setTodoManager(events ? nullptr : store);
}

bool WBRKICSImporterManager::importElementsAtPath(const QString &folder)
{
    Q_ASSERT_X(m_todoManager || m_eventManager, "WexaCalDataKit/Import.subproj/WBRKICSImporterManager",
        "Can't import calendar elements without a todoManager or an eventManager!");
    if (!m_todoManager && !m_eventManager)
        return false;
    const QDir dir(folder);
    QStringList entries;
    if (const QString error = listingError(folder); !error.isEmpty())
        log(QStringLiteral(
            "-[WBRKICSImporterManager importElementsAtPath:] Can't read directory at path:%1 - "
            "error:%2")
                .arg(folder, error));
    else
        entries = dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    bool success = false;
    for (const QString &entry : entries) {
        if (m_shouldCancel)
            break;
        const QString extension = QFileInfo(entry).suffix();
        if (extension != QLatin1String("ics") && extension != QLatin1String("vcs"))
            continue;
        const QString path = dir.filePath(entry);
        if (m_delegate && !m_delegate->importerManagerShouldImportFileAtPath(this, path))
            continue;
        const std::unique_ptr<WBRKICSImporter> importer = WBRKICSImporter::newImporter();
        importer->setDelegate(this);
        importer->setTodoManager(m_todoManager);
        importer->setEventManager(eventManager());
        success = importer->importFileAtPath(path) != nullptr;
        if (!success) {
            if (m_delegate) {
                WBRKICSImportError error;
                error.localizedDescription = QStringLiteral("can't import file at path:%1!").arg(entry);
                m_delegate->importerManagerDidFailImportingFilesAtPath(this, folder, error);
            }
            break;
        }
    }
    const bool cancelled = m_shouldCancel;
    if (cancelled && m_delegate)
        m_delegate->importerManagerDidCancelImportingFilesAtPath(this, folder);
    _importingElementsAtPathDidFinishWithSuccess(folder, success);
    if (success && !cancelled && m_delegate)
        m_delegate->importerManagerDidImportFilesAtPath(this, folder);
    m_shouldCancel = false;
    return success;
}

void WBRKICSImporterManager::_importingElementsAtPathDidFinishWithSuccess(const QString &folder, bool success)
{
    Q_UNUSED(folder);
    // The elements of this run are done with whatever happens to them: a
    // later run makes again only its own elements' occurrences (a manager
    // lives across runs, and an earlier file's series may have been edited
    // since).
    const ElementsToReset tasks = std::exchange(m_tasksToReset, {});
    const ElementsToReset events = std::exchange(m_eventsToReset, {});
    if (!success)
        return;
    const std::pair<std::unique_ptr<WBRKCalendarElementStore>, const QList<QPointer<WBRKCalendarElement>> *>
        walks[] = { { WBRKCalendarElementStore::forTodoManager(m_todoManager), &tasks.elements },
            { WBRKCalendarElementStore::forEventManager(eventManager()), &events.elements } };
    for (int kind = 0; kind < 2; ++kind) {
        const auto &[store, elements] = walks[kind];
        if (!store)
            continue;
        const WBRKDayWindows windows = resetWindows(kind);
        for (WBRKCalendarElement *element : *elements) {
            if (element && !element->isDeleted())
                store->resetRecurrence(element, 1, true, windows);
        }
    }
}

WBRKDayWindows WBRKICSImporterManager::resetWindows(int kind) const
{
    return WBRKDayWindows::between(
        QList<std::pair<QDateTime, QDateTime>>{ { m_lower, m_higher } } + m_additionalWindows[kind]);
}

QList<WBRKCalendarElement *> WBRKICSImporterManager::resetElementsNow(
    const QList<WBRKCalendarElement *> &elements, bool withSeries)
{
    QList<WBRKCalendarElement *> reset;
    std::unique_ptr<WBRKCalendarElementStore> stores[2];
    std::optional<WBRKDayWindows> windows[2];
    for (WBRKCalendarElement *element : elements) {
        if (!element || element->isDeleted() || element->isRecurrence() || (!withSeries && element->hasRecurrenceRule()))
            continue;
        const int kind = qobject_cast<WBRKEvent *>(element) ? 1 : 0;
        if (!(kind == 1 ? m_eventsToReset : m_tasksToReset).remove(element))
            continue;
        if (!stores[kind]) {
            stores[kind] = kind == 1 ? WBRKCalendarElementStore::forEventManager(eventManager())
                                     : WBRKCalendarElementStore::forTodoManager(m_todoManager);
            windows[kind] = resetWindows(kind);
        }
        if (stores[kind])
            stores[kind]->resetRecurrence(element, 1, true, *windows[kind]);
        reset.append(element);
    }
    m_tasksToReset.compact();
    m_eventsToReset.compact();
    return reset;
}

QString WBRKICSImporterManager::categoryUniqueIdForImportedCalendarElement(
    WBRKCalendarElement *, WBRKICSImporter *)
{
    return m_forcedCategoryUniqueId;
}

QString WBRKICSImporterManager::importerDidCreateStandaloneOrSourceCalendarElement(
    WBRKICSImporter *, WBRKCalendarElement *element)
{
    const QString readId = element->uniqueId();
    QString newId;
    if (readId.isEmpty()) {
        newId = m_idOfItemReadWithoutId = WFKStringAdditions::uniqueString();
    } else {
        newId = importedUniqueId(readId);
        m_readIds.insert(readId);
    }
    element->setUniqueId(newId);
    return newId;
}

QString WBRKICSImporterManager::newUniqueIdForIcsUniqueId(const QString &uniqueId) const
{
    if (uniqueId.isEmpty())
        return m_idOfItemReadWithoutId;
    return m_readIds.contains(uniqueId) ? importedUniqueId(uniqueId) : QString();
}

QString WBRKICSImporterManager::importerUniqueIdOfEarlierImportWithUniqueId(
    WBRKICSImporter *, const QString &uniqueId)
{
    return importedUniqueId(uniqueId);
}

QString WBRKICSImporterManager::importerSourceUniqueIdForDetachedTaskOccurenceWithUniqueId(
    WBRKICSImporter *, const QString &uniqueId)
{
    return newUniqueIdForIcsUniqueId(uniqueId);
}

QString WBRKICSImporterManager::importerSourceUniqueIdForDetachedEventOccurenceWithUniqueId(
    WBRKICSImporter *, const QString &uniqueId)
{
    return newUniqueIdForIcsUniqueId(uniqueId);
}

QString WBRKICSImporterManager::importerUniqueIdForNewDetachedTaskOccurenceWithUniqueId(
    WBRKICSImporter *, const QString &)
{
    return WFKStringAdditions::uniqueString();
}

QString WBRKICSImporterManager::importerUniqueIdForNewDetachedEventOccurenceWithUniqueId(
    WBRKICSImporter *, const QString &)
{
    return WFKStringAdditions::uniqueString();
}

void WBRKICSImporterManager::importerDidImportElement(WBRKICSImporter *, WBRKCalendarElement *element)
{
    if (!element)
        return;
    if (qobject_cast<WBRKEvent *>(element))
        m_eventsToReset.add(element);
    else if (element->inherits("WBRKTodo"))
        m_tasksToReset.add(element);
}

void WBRKICSImporterManager::importerWillImportComponents(
    WBRKICSImporter *, bool areTasks, qsizetype count)
{
    // Each component names at most one element, and a series or single
    // item one more id.
    m_readIds.reserve(m_readIds.size() + count);
    (areTasks ? m_tasksToReset : m_eventsToReset).reserveMore(count);
}

void WBRKICSImporterManager::ElementsToReset::reserveMore(qsizetype count)
{
    elements.reserve(elements.size() + count);
    positions.reserve(positions.size() + count);
}

void WBRKICSImporterManager::ElementsToReset::add(WBRKCalendarElement *element)
{
    // A position whose element has gone may have been taken by a new one at
    // the same address: that one is added.
    const auto known = positions.constFind(element);
    if (known != positions.cend() && elements.at(*known) == element)
        return;
    positions.insert(element, elements.size());
    elements.append(element);
}

bool WBRKICSImporterManager::ElementsToReset::remove(WBRKCalendarElement *element)
{
    const auto known = positions.constFind(element);
    if (known == positions.cend() || elements.at(*known) != element)
        return false;
    elements[*known] = nullptr;
    positions.erase(known);
    ++removed;
    return true;
}

void WBRKICSImporterManager::ElementsToReset::compact()
{
    if (removed == 0 || removed * 2 < elements.size())
        return;
    QList<QPointer<WBRKCalendarElement>> kept;
    QHash<const WBRKCalendarElement *, qsizetype> keptPositions;
    kept.reserve(elements.size() - removed);
    keptPositions.reserve(elements.size() - removed);
    for (const QPointer<WBRKCalendarElement> &element : std::as_const(elements)) {
        if (!element)
            continue;
        keptPositions.insert(element.data(), kept.size());
        kept.append(element);
    }
    elements = std::move(kept);
    positions = std::move(keptPositions);
    removed = 0;
}

void WBRKICSImporterManager::importerWillImportFileAtPath(WBRKICSImporter *, const QString &path)
{
    if (m_delegate)
        m_delegate->importerManagerWillImportFileAtPath(this, path);
}

void WBRKICSImporterManager::importerDidImportFileAtPath(WBRKICSImporter *, const QString &path)
{
    if (m_delegate)
        m_delegate->importerManagerDidImportFileAtPath(this, path);
}

void WBRKICSImporterManager::importerDidFailImportingIcsString(
    WBRKICSImporter *importer, const QString &text, const WBRKICSImportError &error)
{
    // The text itself is the user's data: only the debug flag lets it
    // into the log; otherwise its length stands for it.
    const QString shown = wbrkLoggedText(text);
    log(QStringLiteral("Importer:%1 failed to import ICS string:%2\nerror:%3")
            .arg(importer ? importer->objectName() : QString(), shown, error.localizedDescription));
}
