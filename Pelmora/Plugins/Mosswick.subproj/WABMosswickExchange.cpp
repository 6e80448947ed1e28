#include "WABMosswickExchange.h"

#include "WABMosswickDefaults.h"
#include "WABMosswickModel.h"
#include "WABMosswickPeer.h"
#include "WABMosswickTransfer.h"

#include "WABSHIcs.h"

#include "WBRKElementIcal.h"
#include "WBRKIcalParsing.h"
#include "WBRKIcalPropertySink.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

namespace {

using platform::defaults;

void log(const QString &text)
{
    platform::log(QStringLiteral("WABMosswickController, ") + text);
}

// Source tasks, plain tasks and detached occurrences only: generated
// occurrences are not addressable.
WBRKTodo *addressableTask(WBRKTodoManager *store, const QString &uniqueId)
{
    if (WBRKTodo *detached = store->findDetachedOccurenceTaskWithUniqueId(uniqueId))
        return detached;
    return store->findSourceTaskWithUniqueId(uniqueId);
}

bool isGeneratedOccurrence(const WBRKTodo *task)
{
    return task->isRecurrence() && !task->isIcsDetached();
}

// A copy of one of our tasks that a peer deleted goes to the task trash,
// when the program has one (found by name; without it nothing is kept).
void trashDeletedTask(const WBRKTodo *task)
{
    QObject *trash = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTrashTaskController"));
    const WBRKTodo *kept = task->isRecurrence() && task->todo() ? task->todo() : task;
    if (!trash)
        return;
    const QString text = kept->icsStringRepresentation();
    if (text.isEmpty())
        return;
    QMetaObject::invokeMethod(trash, "createTrashedTaskWithComponent", Qt::DirectConnection, Q_ARG(QString, text),
                              Q_ARG(QString, QCoreApplication::translate("MosswickStrings", "Local")));
}

} // namespace

WABMosswickExchange::WABMosswickExchange(WABMosswickPeer *peer)
    : m_peer(peer)
{
}

QDateTime WABMosswickExchange::now() const
{
    return m_sources.now ? m_sources.now() : QDateTime::currentDateTime();
}

QList<WBRKDateWindow> WABMosswickExchange::occurrenceWindows(bool ownStore) const
{
    const QDateTime from = now();
    QList<WBRKDateWindow> windows{{from, from.addDays(7)}};
    if (const auto &shown = ownStore ? m_sources.localFilterWindows : m_sources.filterWindows)
        windows += shown();
    return windows;
}

WABSHShareRules WABMosswickExchange::shareRules() const
{
    WABSHShareRules rules;
    rules.noneCategoryId = m_sources.noneCategoryId;
    if (defaults().integerForKey(WABMosswickDefaults::sharing.shareAllIndex) != 1)
        return rules;
    if (defaults().boolForKey(WABMosswickDefaults::filterByPeriod)) {
        const int days = m_sources.sharedTaskPeriod ? m_sources.sharedTaskPeriod() : -1;
        if (days >= 0)
            rules.period = WABSHShareRules::dayBounds(now(), days);
    }
    if (defaults().boolForKey(WABMosswickDefaults::filterByCategory) && m_sources.sharedTaskCategoryIds)
        rules.categoryIds = m_sources.sharedTaskCategoryIds();
    return rules;
}

bool WABMosswickExchange::isShared(const WBRKTodo *task, const WABSHShareRules &rules) const
{
    return rules.passesPeriodByDay(task->dtstart(), task->due())
        && rules.passesCategories([task] { return task->categoryIds(); });
}

bool WABMosswickExchange::isShared(const WBRKTodo *task) const
{
    return isShared(task, shareRules());
}

QByteArray WABMosswickExchange::sharedTasksData() const
{
    WBRKTodoManager *store = m_sources.localTodoManager ? m_sources.localTodoManager() : nullptr;
    if (!store || !store->primaryStore()) {
        log(QStringLiteral("peerWithPeerMetadatas:asksForPeerRemoteIcsDataCompletion: local todoManager primaryStore is nil, can not share any task!"));
        return {};
    }
    // Sources and plain tasks ahead of detached occurrences (the order of
    // compare()), so that a reader meets each source before its occurrences;
    // each task's kind is read once, as it is sorted into its list.
    QList<WBRKTodo *> tasks;
    QList<WBRKTodo *> detached;
    // The settings are read once for the whole answer, not for each task.
    const WABSHShareRules rules = shareRules();
    // Every task of the primary store. A failed read answers nothing rather
    // than an empty set: the peer would take it for a store without tasks.
    // (The store tells the user of the failed read itself.)
    const std::optional<QList<WBRKCalendarElement *>> found = store->fetchElements(QString());
    if (!found) {
        log(QStringLiteral("peerWithPeerMetadatas:asksForPeerRemoteIcsDataCompletion: error during fetch of the shared tasks"));
        return {};
    }
    for (WBRKCalendarElement *element : *found) {
        auto *task = qobject_cast<WBRKTodo *>(element);
        if (!task)
            continue;
        const bool occurrence = task->isRecurrence();
        if ((occurrence && !task->isIcsDetached()) || !isShared(task, rules))
            continue; // generated occurrences are not addressable
        // A task without a component to write (no unique id) is left out.
        if (WBRKElementIcal::canWrite(*task))
            (occurrence ? detached : tasks).append(task);
    }
    tasks += detached;
    const QStringList lines =
        WABSHCategoryController::categoryLines(m_sources.taskCategories ? m_sources.taskCategories() : QList<Category>());
    // The head of the calendar is written first, then each task as it makes
    // its properties, with no component made for it: the whole calendar
    // never stands in memory. The alarms that go out only display; they are
    // changed before each task is written rather than looked for again in
    // its text.
    const WBRKIcalComponentPtr head = store->calendarHeadForTasks(QString(), lines);
    const QByteArray data = WABSHIcs::alarmsMadeDisplay(head.get(), tasks.size(), "VTODO",
        [&tasks](qsizetype i, WBRKIcalPropertySink &sink) { WBRKElementIcal::write(*tasks.at(i), sink); });
    if (data.isEmpty()) {
        log(QStringLiteral("peerWithPeerMetadatas:asksForPeerRemoteIcsDataCompletion: local todoManager couldn't create icsData from tasks(count:%1)")
                .arg(tasks.size()));
        return {};
    }
    return data;
}

bool WABMosswickExchange::loadReceivedTasks(const WABMosswickPeerMetadataPtr &owner, const QByteArray &data)
{
    if (!owner)
        return false;
    const std::shared_ptr<WABMosswickModel> model = owner->taskModel();
    WBRKRemoteTodoManager *store = model->todoManager();
    if (store->isValid())
        return false; // one load per connection; changes come as change sets
    QList<std::pair<QDateTime, QDateTime>> ranges;
    for (const WBRKDateWindow &window : occurrenceWindows())
        ranges.append({window.first, window.second});
    if (!store->loadFromData(data, WBRKDayWindows::between(ranges))) {
        log(QStringLiteral("peerWithPeerMetadatas:didSendRemoteIcsData: remoteTodoManager of peerMetadata:%1 did not succeed to load sent ics datas, its state will be invalid!")
                .arg(owner->uniqueId()));
        return false;
    }
    model->categoryController()->resetArrayControllerWithIcsData(data);
    return true;
}

WABMosswickPeerMetadataPtr WABMosswickExchange::ownerOfTask(const WBRKTodo *task, bool mustBeValid) const
{
    const platform::ManagedObjectContext *context = task ? task->managedObjectContext() : nullptr;
    if (!context && m_sources.shownPeerUniqueId) {
        const WABMosswickPeerMetadataPtr shown = mosswickMetadata(m_peer->peerMetadatasForUniqueId(m_sources.shownPeerUniqueId()));
        if (shown && shown->taskModel()->hasTodoManager())
            context = shown->taskModel()->todoManager()->managedObjectContext();
    }
    if (!context)
        return nullptr;
    for (const WDOPKPeerMetadataPtr &record : m_peer->connectedPeersMetadatas()) {
        const WABMosswickPeerMetadataPtr peer = mosswickMetadata(record);
        if (!peer || !peer->taskModel()->hasTodoManager())
            continue;
        WBRKRemoteTodoManager *store = peer->taskModel()->todoManager();
        if (store->managedObjectContext() == context && (!mustBeValid || store->isValid()))
            return peer;
    }
    return nullptr;
}

bool WABMosswickExchange::shouldEditDocument(const WABMosswickDocument &document) const
{
    const WABMosswickPeerMetadataPtr owner = ownerOfTask(document.displayedTask, true);
    return owner && owner->remoteTodoManagerIsEditable();
}

void WABMosswickExchange::willEditDocument(const WABMosswickDocument &document)
{
    const WABMosswickPeerMetadataPtr owner = ownerOfTask(document.displayedTask, false);
    if (!owner) {
        log(QStringLiteral("willEditDocument: : will edit a task that can't be attached to any peerMetadata! the edition will still occur, but will not be saved!"));
        return;
    }
    const QString taskId = document.displayedTask && !document.displayedTask->uniqueId().isEmpty()
        ? document.displayedTask->uniqueId()
        : document.taskUID;
    m_editedTaskIdToPeerId.insert(taskId, owner->uniqueId());
}

WABMosswickSendResult WABMosswickExchange::saveDocument(const WABMosswickDocument &document)
{
    WBRKTodo *task = document.editedTask;
    if (!task)
        return WABMosswickSendResult::NoText;
    const QString taskId = task->uniqueId().isEmpty() ? document.taskUID : task->uniqueId();
    // The owner may have deleted the task while it was being edited: the edit
    // still leaves, and the owner refuses a change of a task it no longer has.
    if (const platform::ManagedObjectContext *context = task->managedObjectContext();
        !context || !context->objectRegisteredForID(task->objectID()))
        log(QStringLiteral("saveDocument: the task with objectID:%1 is not registered in its context, it has been deleted by the server during client edition?")
                .arg(taskId));
    const QString ownerId = m_editedTaskIdToPeerId.take(taskId);
    // A text libical does not read back is not sent.
    const QString text = WABSHIcs::alarmsMadeDisplay(task->icsStringRepresentation());
    if (text.isEmpty() || WABSHIcs::identityOfText(text, "VTODO").uniqueId.isEmpty()) {
        log(QStringLiteral("saveDocument: the edited task(%1) has no readable iCalendar text; nothing is sent").arg(taskId));
        return WABMosswickSendResult::NoText;
    }
    WABMosswickModification modification(WABMosswickModification().uniqueId(), m_peer->uniqueId());
    if (task->isInserted() || document.isNewTask)
        modification.setInsertedTasks({text});
    else
        modification.setModifiedTasks({text});
    const WABMosswickPeerMetadataPtr owner = mosswickMetadata(m_peer->peerMetadatasForUniqueId(ownerId));
    if (!owner || !owner->isSharing()) {
        log(QStringLiteral("saveDocument: the edited task(%1) can not be sent to any peer because its attached peer is unknown!").arg(taskId));
        return WABMosswickSendResult::UnknownOwner;
    }
    return m_peer->modifyPeerWithPeerMetadatas(owner, modification) ? WABMosswickSendResult::Sent : WABMosswickSendResult::NotSent;
}

void WABMosswickExchange::unsaveDocument(const WABMosswickDocument &document)
{
    // A new task abandoned on its card was recorded under the card's id.
    if (document.displayedTask && !document.displayedTask->uniqueId().isEmpty())
        m_editedTaskIdToPeerId.remove(document.displayedTask->uniqueId());
    else if (!document.taskUID.isEmpty())
        m_editedTaskIdToPeerId.remove(document.taskUID);
}

void WABMosswickExchange::forgetEditsOfPeer(const QString &peerUniqueId)
{
    m_editedTaskIdToPeerId.removeIf([&](auto it) { return it.value() == peerUniqueId; });
}

void WABMosswickExchange::applyTexts(WBRKTodoManager *target, const QStringList &texts, bool asInserted,
    QSet<WBRKTodo *> *touchedSources, const WABMosswickPeerMetadataPtr &clientSender)
{
    const bool ownerSide = !clientSender;
    WBRKManagedObjectContext *context = target->managedObjectContext();
    for (const QString &rawText : texts) {
        const QString text = WABSHIcs::alarmsMadeDisplay(rawText);
        const WABSHIcs::Identity identity = WABSHIcs::identityOfText(text, "VTODO");
        if (identity.uniqueId.isEmpty()) {
            log(QStringLiteral("peerWithPeerMetadatas:didModify: can not get uniqueId from icsString:%1").arg(text.left(200)));
            continue;
        }
        const WBRKIcalComponentPtr component =
            WBRKIcalParsing::firstComponent(text, WBRKIcalParsing::ComponentKind::Todo);
        if (!component)
            continue;
        if (clientSender)
            clientSender->taskModel()->categoryController()->updateArrayControllerWithIcs(text);
        WBRKTodo *present = addressableTask(target, identity.uniqueId);
        if (present) {
            const bool presentIsDetached = present->isRecurrence() && present->isIcsDetached();
            if (identity.isDetachedOccurrence != presentIsDetached) {
                log(QStringLiteral("peerWithPeerMetadatas:didModify: update of an already existing %1 task(%2) from a %3 text is not applied")
                        .arg(presentIsDetached ? QStringLiteral("detached") : QStringLiteral("source"), identity.uniqueId,
                            identity.isDetachedOccurrence ? QStringLiteral("detached") : QStringLiteral("source")));
                continue;
            }
            // A peer changes only what we share.
            if (ownerSide && !isShared(present)) {
                log(QStringLiteral("peerWithPeerMetadatas:didModify: task(%1) is not shared; the change is refused").arg(identity.uniqueId));
                m_refusedTaskIds.append(identity.uniqueId);
                continue;
            }
            WBRKElementIcal::read(*present, component.get(), target->primaryStore());
            if (!presentIsDetached)
                touchedSources->insert(present);
            continue;
        }
        // A change of a task we no longer have does not bring it back.
        if (ownerSide && !asInserted) {
            log(QStringLiteral("peerWithPeerMetadatas:didModify: task(%1) was deleted here; the change is refused").arg(identity.uniqueId));
            m_refusedTaskIds.append(identity.uniqueId);
            continue;
        }
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        if (!task)
            continue;
        context->assignObjectToPersistentStore(task, target->primaryStore());
        WBRKElementIcal::read(*task, component.get(), target->primaryStore());
        if (ownerSide && !isShared(task)) {
            // A new task outside what we share would vanish from its sender's view.
            log(QStringLiteral("peerWithPeerMetadatas:didModify: new task(%1) is outside the shared tasks; refused").arg(identity.uniqueId));
            context->deleteObject(task);
            m_refusedTaskIds.append(identity.uniqueId);
            continue;
        }
        if (identity.isDetachedOccurrence) {
            task->setUniqueId(identity.uniqueId);
            if (WBRKTodo *source = target->findSourceTaskWithUniqueId(identity.sourceUid)) {
                task->setIsRecurrence(true);
                task->setIsIcsDetached(true);
                task->setTodo(source);
                source->addRecurtodosObject(task);
                touchedSources->insert(source);
            } else {
                touchedSources->insert(task);
            }
        } else {
            touchedSources->insert(task);
        }
    }
}

void WABMosswickExchange::deleteTasks(WBRKTodoManager *target, const QStringList &ids, bool ownerSide, QSet<WBRKTodo *> *touchedSources)
{
    WBRKManagedObjectContext *context = target->managedObjectContext();
    bool trashed = false;
    for (const QString &id : ids) {
        WBRKTodo *task = addressableTask(target, id);
        if (!task)
            continue;
        if (ownerSide && !isShared(task)) {
            log(QStringLiteral("peerWithPeerMetadatas:didModify: task(%1) is not shared; its deletion is refused").arg(id));
            continue;
        }
        // The user was editing it (or one of its occurrences) here: the
        // edit ends unsaved, and is said to be lost.
        const bool registered = !ownerSide && m_editedTaskIdToPeerId.remove(id) > 0;
        endEditsOfGoingTasks(QList<WBRKTodo *>{task} + task->occurences() + task->recurtodos(), ownerSide, registered);
        if (ownerSide) {
            trashDeletedTask(task);
            trashed = true;
        }
        touchedSources->remove(task);
        for (WBRKTodo *occurrence : task->occurences())
            touchedSources->remove(occurrence);
        if (task->isRecurrence() && task->todo())
            touchedSources->insert(task->todo());
        context->deleteObject(task);
    }
    if (QObject *trash = trashed ? platform::ClassRegistry::sharedInstance(QStringLiteral("WABTrashTaskController")) : nullptr)
        QMetaObject::invokeMethod(trash, "saveTasks", Qt::DirectConnection);
}

void WABMosswickExchange::endEditsOfGoingTasks(const QList<WBRKTodo *> &tasks, bool ownerSide, bool edited)
{
    if (m_sources.endEditsOfDeletedTask)
        for (WBRKTodo *task : tasks)
            edited = m_sources.endEditsOfDeletedTask(task, ownerSide) || edited;
    if (!edited)
        return;
    platform::AlertRequest request;
    request.messageText = ownerSide
        ? QCoreApplication::translate("MosswickStrings", "A task you were editing has been deleted by a collaborator!")
        : QCoreApplication::translate("MosswickStrings", "A task you were editing has been deleted by the server!");
    request.informativeText = QCoreApplication::translate("MosswickStrings", "Your modifications will not be saved.");
    platform::Alert::show(request, nullptr);
}

void WABMosswickExchange::applyModification(const WABMosswickPeerMetadataPtr &sender, const WABMosswickModification &modification)
{
    log(QStringLiteral("peerWithPeerMetadatas:didModify: peerMetadatas:%1\nmodification:%2")
            .arg(sender ? sender->uniqueId() : QStringLiteral("(null)"), modification.description()));
    WBRKTodoManager *target = nullptr;
    WABMosswickPeerMetadataPtr clientSender;
    bool ownerPath = false;
    if (!modification.modificationDestinatorId().isEmpty()) {
        // Addressed: applied to our own store when it is addressed to us,
        // the sender proved the sharing password and we allow editing.
        if (modification.modificationDestinatorId() != m_peer->uniqueId() || !sender || sender->authenticationLevel() < 2
            || !defaults().boolForKey(WABMosswickDefaults::sharing.allowEditing))
            return;
        target = m_sources.localTodoManager ? m_sources.localTodoManager() : nullptr;
        ownerPath = true;
    } else {
        // A broadcast: applied to the sender's copy when it is loaded.
        clientSender = sender ? mosswickMetadata(m_peer->peerMetadatasForUniqueId(sender->uniqueId())) : nullptr;
        if (clientSender && clientSender->taskModel()->hasTodoManager() && clientSender->taskModel()->todoManager()->isValid())
            target = clientSender->taskModel()->todoManager();
    }
    if (!target || !target->primaryStore())
        return;
    QSet<WBRKTodo *> touched;
    applyTexts(target, modification.insertedTasks(), true, &touched, clientSender);
    applyTexts(target, modification.modifiedTasks(), false, &touched, clientSender);
    deleteTasks(target, modification.deletedTasks(), ownerPath, &touched);
    const QList<WBRKDateWindow> windows = occurrenceWindows(ownerPath);
    for (WBRKTodo *source : std::as_const(touched)) {
        if (source->isDeleted())
            continue;
        // Its occurrences are made again: an edit of one of them ends first.
        endEditsOfGoingTasks(source->occurences(), ownerPath, false);
        WBRKExpansionOptions options;
        options.type = source->isInvitation() ? 3 : 1;
        options.windows = WBRKDayWindows::between(windows);
        target->resetRecurrenceForTask(source, options);
    }
    if (ownerPath) {
        // The save broadcasts the change; it names this change set so that
        // its sender lets go of it.
        m_appliedModificationIds.append(modification.uniqueId());
        platform::ObjectStoreError error;
        if (!target->saveToArchive(&error))
            log(QStringLiteral("peerWithPeerMetadatas:didModify: error during save"));
        // A change set that changed nothing (all refused) still gets its answer.
        if (!m_appliedModificationIds.isEmpty())
            publishAnswers();
    } else {
        platform::ObjectStoreError error;
        if (!target->managedObjectContext()->save(&error)) {
            // The copy no longer matches what the owner sent: the user hears of it.
            log(QStringLiteral("peerWithPeerMetadatas:didModify: error during save:%1\n%2").arg(error.message, error.description()));
            WFKManagedObjectContextAdditions::presentSaveError(error);
        }
    }
}

void WABMosswickExchange::publishAnswers()
{
    if (!(m_peer->sharingStatus() & WABSHSharingStatus::sharing) || !m_peer->isStarted())
        return;
    WABMosswickModification answer(WABMosswickModification().uniqueId(), m_peer->uniqueId());
    answer.setDeletedTasks(m_refusedTaskIds);
    answer.setConfirmedModificationIds(m_appliedModificationIds);
    m_refusedTaskIds.clear();
    m_appliedModificationIds.clear();
    m_peer->publishLocalModification(answer);
}

void WABMosswickExchange::localStoreObjectsDidChange(const platform::ContextNotification &notification)
{
    WBRKTodoManager *store = m_sources.localTodoManager ? m_sources.localTodoManager() : nullptr;
    if (!store)
        return;
    for (platform::ManagedObject *object : notification.deletedObjects) {
        auto *task = qobject_cast<WBRKTodo *>(object);
        if (!task || (task->persistentStore() && task->persistentStore() != store->primaryStore()) || isGeneratedOccurrence(task))
            continue;
        m_deletedTaskIds.insert(task->objectID(), task->uniqueId());
    }
}

std::optional<WABMosswickModification> WABMosswickExchange::localStoreDidSave(const platform::ContextNotification &notification)
{
    WBRKTodoManager *store = m_sources.localTodoManager ? m_sources.localTodoManager() : nullptr;
    if (!store || !(m_peer->sharingStatus() & WABSHSharingStatus::sharing) || !m_peer->isStarted()) {
        m_appliedModificationIds.clear();
        m_refusedTaskIds.clear();
        return std::nullopt;
    }
    QStringList inserted, modified, deleted = m_refusedTaskIds;
    m_refusedTaskIds.clear();
    const WABSHShareRules rules = shareRules();
    const auto consider = [&](platform::ManagedObject *object, QStringList *target, const char *what) {
        auto *task = qobject_cast<WBRKTodo *>(object);
        if (!task || task->persistentStore() != store->primaryStore() || isGeneratedOccurrence(task))
            return;
        if (!isShared(task, rules)) {
            // Out of the shared day or categories: gone for peers.
            if (!task->uniqueId().isEmpty())
                deleted.append(task->uniqueId());
            else
                log(QStringLiteral("localMocDidSave: deleted todo uniqueId is nil!"));
            return;
        }
        const QString text = WABSHIcs::alarmsMadeDisplay(task->icsStringRepresentation());
        if (text.isEmpty())
            log(QStringLiteral("localMocDidSave: %1 todo icsStringRepresentation is nil!").arg(QLatin1String(what)));
        else
            target->append(text);
    };
    for (platform::ManagedObject *object : notification.insertedObjects)
        consider(object, &inserted, "inserted");
    for (platform::ManagedObject *object : notification.updatedObjects)
        consider(object, &modified, "updated");
    for (const platform::ManagedObjectID &objectId : notification.deletedObjectIDs) {
        const auto it = m_deletedTaskIds.constFind(objectId);
        if (it == m_deletedTaskIds.constEnd())
            continue;
        if (it->isEmpty())
            log(QStringLiteral("localMocDidSave: deleted todo uniqueId is nil!"));
        else
            deleted.append(*it);
        m_deletedTaskIds.erase(it);
    }
    if (inserted.isEmpty() && modified.isEmpty() && deleted.isEmpty() && m_appliedModificationIds.isEmpty())
        return std::nullopt;
    WABMosswickModification modification(WABMosswickModification().uniqueId(), m_peer->uniqueId());
    modification.setInsertedTasks(inserted);
    modification.setModifiedTasks(modified);
    modification.setDeletedTasks(deleted);
    modification.setConfirmedModificationIds(m_appliedModificationIds);
    m_appliedModificationIds.clear();
    m_peer->publishLocalModification(modification);
    return modification;
}
