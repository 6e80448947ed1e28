#include "WABMosswickController.h"

#include "WABMosswickArtwork.h"
#include "WABMosswickBrowserController.h"
#include "WABMosswickCommands.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickDetailsViewController.h"
#include "WABMosswickDocumentDelegate.h"
#include "WABMosswickFilterController.h"
#include "WABMosswickModel.h"
#include "WABMosswickPreferenceController.h"
#include "WABMosswickTransfer.h"
#include "WABMosswickWindowController.h"

#include "WABKeynoteWindowRegistry.h"

#include "WABSHCategoryController.h"
#include "WABSHIcs.h"
#include "WABSHProgramPeriod.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WCLKCalendarDrag.h"
#include "WFKNode.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

using platform::defaults;

QString mosswickString(const char *text)
{
    return QCoreApplication::translate("MosswickStrings", text);
}

WABSHControllerSettings mosswickSettings()
{
    WABSHControllerSettings s;
    s.controllerName = QStringLiteral("WABMosswickController");
    s.serviceType = WABMosswickController::serviceType;
    s.serviceNamePrefix = QStringLiteral("NV Task Sharing");
    s.portNumber = WABMosswickPeer::sharingPortNumber;
    s.stringsContext = QStringLiteral("MosswickStrings");
    s.keys = WABMosswickDefaults::sharing;
    s.nameRecords(QStringLiteral("tasks"), QStringLiteral("Tasks"));
    s.sharingMenuTag = 1001;
    s.moduleButtonAction = "taskButtonActivated";
    s.sourceListName = QStringLiteral("WABTaskPluginController");
    s.preferencesControllerName = QStringLiteral("task sharing preferences controller");
    s.leavesLostPeersNode = true;
    // So does one that wants the sharing password, as the sheet asks for it.
    s.leavesRefusingPeersNode = true;
    // A pong redraws its peer's row alone.
    s.reloadNodeAction = "reloadTaskPluginNode";
    s.peerNodeImage = WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick);
    s.groupNodeImage = WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick);
    return s;
}

} // namespace

WABMosswickController *WABMosswickController::sharedInstance()
{
    static WABMosswickController *instance = [] {
        auto *controller = new WABMosswickController;
        controller->setShowsPasswordSheet(true);
        // The application's own tasks, when the tasks module is there: its
        // local model answers "todoManager".
        if (QObject *localModel = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalModel")))
            controller->observeLocalTodoManager(qobject_cast<WBRKTodoManager *>(localModel->property("todoManager").value<QObject *>()));
        return controller;
    }();
    return instance;
}

WABMosswickController::WABMosswickController(const QString &peerUniqueId, QObject *parent)
    : WABSHCalendarController(mosswickSettings(), std::make_unique<WABMosswickPeer>(peerUniqueId), parent)
    , m_exchange(sharingPeer())
    , m_documentDelegate(new WABMosswickDocumentDelegate(this))
{
    // An unconfirmed change set is reported once, then forgotten.
    sharingPeer()->setDropsReportedModifications(true);
    // The tasks source list lists our nodes again whenever they change.
    connect(this, &WABSHController::pluginNodeChanged, this, [this] {
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABTaskNodeChangedNotification"), this,
            QVariant::fromValue<QObject *>(this));
    });
    m_exchange.sources().endEditsOfDeletedTask = [this](WBRKTodo *task, bool ownerSide) {
        bool edited = false;
        // The details pane of the shared tasks shows peers' tasks only.
        WABMosswickDetailsViewController *details = m_browser && !ownerSide ? m_browser->detailsController() : nullptr;
        const auto *shown = details && details->isQuickEditing() ? qobject_cast<const WBRKTodo *>(details->displayedTask()) : nullptr;
        // A generated occurrence shares its source's id: it is the one shown
        // only as that very object.
        const bool generated = task->isRecurrence() && !task->isIcsDetached();
        if (shown
            && (shown == task
                || (!generated && shown->uniqueId() == task->uniqueId()
                    && shown->managedObjectContext() == task->managedObjectContext()))) {
            details->abortEditing();
            edited = true;
        }
        // Our own tasks are edited in the program's task windows.
        WABKeynoteWindowRegistry *windows = ownerSide
            ? qobject_cast<WABKeynoteWindowRegistry *>(platform::ClassRegistry::madeInstance(QStringLiteral("WABTaskLocalWindowController")))
            : windowControllerForTask(task);
        if (windows && windows->isEdited(task)) {
            windows->forceClosingWindowFor(task);
            edited = true;
        }
        return edited;
    };
    // Occurrences of a peer's tasks are made for the period the browser shows.
    m_exchange.sources().filterWindows = [this] {
        WABMosswickFilterController *filter = m_browser ? m_browser->mosswickFilterController() : nullptr;
        const std::optional<WABDateBounds> bounds = filter ? filter->filteredDatesBounds() : std::nullopt;
        return bounds ? QList<WBRKDateWindow>{WBRKDateWindow(bounds->first, bounds->second)} : QList<WBRKDateWindow>();
    };
    // Those of our own tasks, for the period the program's task list shows.
    m_exchange.sources().localFilterWindows = [] {
        const std::optional<std::pair<QDateTime, QDateTime>> bounds =
            WABSHProgramPeriod::shownBy(QStringLiteral("WABTaskLocalController"));
        return bounds ? QList<WBRKDateWindow>{WBRKDateWindow(bounds->first, bounds->second)} : QList<WBRKDateWindow>();
    };
    m_exchange.sources().shownPeerUniqueId = [this] { return nodeUniqueId(selectedNode() ? selectedNode() : pluginNode()); };
    // Our task categories travel ahead of our tasks: peers show their names
    // and colours, and the shared selection knows which still exist.
    m_exchange.sources().taskCategories = [] { return WABSHCategoryController::programCategories(WABMosswickDefaults::taskCategoryType); };
    m_exchange.sources().sharedTaskPeriod = [] {
        return defaults().objectForKey(WABMosswickDefaults::sharedTaskPeriod).isValid()
            ? int(defaults().integerForKey(WABMosswickDefaults::sharedTaskPeriod))
            : -1;
    };
    m_exchange.sources().sharedTaskCategoryIds = [this]() -> std::optional<QSet<QString>> {
        const QVariant stored = defaults().objectForKey(WABMosswickDefaults::sharedTasksCategoryIds);
        if (!stored.isValid())
            return std::nullopt;
        QStringList ids;
        for (const QVariant &id : stored.toList())
            ids << id.toString();
        // A category deleted from our store leaves the shared selection
        // (its id could otherwise come back with a new category).
        // (Without the category store there is nothing to compare with.)
        const QList<WABMosswickExchange::Category> categories =
            m_exchange.sources().taskCategories ? m_exchange.sources().taskCategories() : QList<WABMosswickExchange::Category>();
        if (!categories.isEmpty()) {
            QSet<QString> known{m_exchange.sources().noneCategoryId};
            for (const WABMosswickExchange::Category &category : categories)
                known.insert(category.uniqueId);
            QStringList kept;
            QVariantList keptValues;
            for (const QString &id : std::as_const(ids))
                if (known.contains(id)) {
                    kept << id;
                    keptValues << id;
                }
            if (kept.size() != ids.size()) {
                defaults().setObject(keptValues, WABMosswickDefaults::sharedTasksCategoryIds);
                ids = kept;
            }
        }
        return QSet<QString>(ids.begin(), ids.end());
    };
}

WABMosswickController::~WABMosswickController()
{
    m_browser.reset();
}

WABCalendarBrowser *WABMosswickController::madeBrowser() const
{
    return m_browser.get();
}

QVariantList WABMosswickController::draggedTasks() const
{
    return m_browser ? m_browser->draggedTasks() : QVariantList();
}

WABMosswickBrowserController *WABMosswickController::browser()
{
    if (!m_browser) {
        m_browser = std::make_unique<WABMosswickBrowserController>();
        WABMosswickBrowserController::Publishing publishing;
        publishing.changed = [this](const QList<WBRKTodo *> &tasks) { sharedTodosDidChange(tasks); };
        publishing.send = [this](const QStringList &inserted, const QStringList &modified, const QStringList &deleted) {
            return sendToShownPeer(inserted, modified, deleted);
        };
        publishing.paste = [this](const QStringList &texts) {
            return pasteTasksIntoPeer(mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(selectedNode()))), texts);
        };
        publishing.newTaskWindow = [this](int status) {
            const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(selectedNode())));
            if (WABMosswickWindowController *windows = windowControllerOfPeer(peer))
                windows->editNewTask(peer->remoteTodoManager(), status);
        };
        publishing.windows = [this] {
            return windowControllerOfPeer(mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(selectedNode()))));
        };
        m_browser->setPublishing(std::move(publishing));
        m_browser->applicationIsStarting();
        applyAppearanceTo(m_browser.get());
        // A peer's tasks arrived (or came again): the browser shows them
        // when that peer is selected.
        const auto showIfSelected = [this](const WABMosswickPeerMetadataPtr &peer) {
            if (peer && nodeUniqueId(selectedNode()) == peer->uniqueId())
                showSelectedPeer();
        };
        connect(this, &WABMosswickController::remoteTasksLoaded, this, showIfSelected);
        connect(this, &WABMosswickController::remoteTasksChanged, this, [this](const WABMosswickPeerMetadataPtr &peer) {
            if (m_browser && peer && nodeUniqueId(selectedNode()) == peer->uniqueId())
                m_browser->fetch();
        });
        showSelectedPeer();
    }
    return m_browser.get();
}

void WABMosswickController::showSelectedPeer()
{
    if (!m_browser)
        return;
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(selectedNode())));
    if (!peer) {
        m_browser->showPeer(nullptr, false, false);
        return;
    }
    WABMosswickModel *model = peer->taskModel().get();
    const bool arrived = model->hasTodoManager() && model->todoManager()->isValid();
    m_browser->showPeer(model, arrived, peer->remoteTodoManagerIsEditable());
}

void WABMosswickController::addTaskButtonActivated(QObject *sender)
{
    browser()->addTaskButtonActivated(sender);
}

QWidget *WABMosswickController::mainView()
{
    // The first display sizes the details pane and, after the tasks
    // module's calendar column, the navigation calendar.
    WABMosswickBrowserController *shown = browser();
    if (!m_mainViewShown) {
        shown->applyDetailsWidth();
        shown->useSmallCalendarWhenNarrow(QStringLiteral("3_TaskCalendarWidth"));
        // The details pane shows only when it was left shown: a first
        // display without a stored choice hides it, as the own tasks do.
        shown->restoreDetailsPane();
    }
    m_mainViewShown = true;
    return shown->mainView();
}

QWidget *WABMosswickController::filterView()
{
    return browser()->filterView();
}

void WABMosswickController::changeCalendarControlSize(int size)
{
    browser()->mosswickFilterController()->changeCalendarControlSizeTo(size);
}

void WABMosswickController::sharedTodosDidChange(const QList<WBRKTodo *> &tasks)
{
    for (WBRKTodo *task : tasks) {
        const WABMosswickDocument document{task, task, false, QString()};
        if (!peerMetadataForTask(task))
            platform::log(QStringLiteral("WABMosswickController, sharedTodosDidChange: : will edit a task that can't be attached to any peerMetadata! the edition will still occur, but will not be saved!"));
        m_exchange.willEditDocument(document);
        saveDocument(document);
    }
}

bool WABMosswickController::sendToShownPeer(const QStringList &inserted, const QStringList &modified, const QStringList &deleted)
{
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(selectedNode())));
    if (!peer || !peer->isSharing())
        return false;
    WABMosswickModification modification(WABMosswickModification().uniqueId(), sharingPeer()->uniqueId());
    modification.setInsertedTasks(inserted);
    modification.setModifiedTasks(modified);
    modification.setDeletedTasks(deleted);
    if (!sharingPeer()->modifyPeerWithPeerMetadatas(peer, modification)) {
        reloadPeer(peer);
        return false;
    }
    return true;
}

WABMosswickPreferenceController *WABMosswickController::prefController()
{
    if (!m_prefController) {
        m_prefController = std::make_unique<WABMosswickPreferenceController>(this);
        m_prefController->followProgramCategories(WABMosswickDefaults::taskCategoryType);
    }
    return m_prefController.get();
}

WABSHPreferenceController *WABMosswickController::sharingPreferences()
{
    return prefController();
}

void WABMosswickController::showSelectedPeerAgain()
{
    pluginTaskNodeSelectionDidChange(selectedNode());
}

QObject *WABMosswickController::dataModel() const
{
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(selectedNode())));
    return peer ? peer->taskModel().get() : nullptr;
}

WABMosswickPeerMetadataPtr WABMosswickController::pluginTaskNodeSelectionDidChange(const std::shared_ptr<WFKNode> &node)
{
    setSelectedNode(node);
    showSelectedPeer();
    const QString uid = nodeUniqueId(node);
    // The group node names no peer and asks nobody.
    if (uid.isEmpty())
        return nullptr;
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(uid));
    if (!peer)
        return nullptr;
    if (peer->remoteTodoManager()->isValid())
        return nullptr;
    if (peer->status() == WDOPKPeerMetadata::Lost)
        sharingPeer()->connectToPeerAtAddress(peer->ipAddress(), quint16(peer->portNumber()), peer->password());
    peer->setStatus(WDOPKPeerMetadata::Fresh);
    setPeerNodeProgress(peer, true);
    platform::log(QStringLiteral("WABMosswickController, pluginTaskNodeSelectionDidChange: : asking for remoteIcsData to peer with metadata(%1)")
                      .arg(peer->uniqueId()));
    sharingPeer()->askPeerWithPeerMetadataForRemoteIcsData(peer);
    return peer;
}

WABMosswickPeerMetadataPtr WABMosswickController::peerMetadataForTask(const WBRKTodo *task) const
{
    return task && task->managedObjectContext() ? m_exchange.ownerOfTask(task, false) : nullptr;
}

QObject *WABMosswickController::documentDelegate() const
{
    return m_documentDelegate;
}

WABMosswickWindowController *WABMosswickController::windowControllerOfPeer(const WABMosswickPeerMetadataPtr &peer)
{
    if (!peer)
        return nullptr;
    WABMosswickModel *model = peer->taskModel().get();
    if (!model->windowController())
        model->setWindowController(std::make_unique<WABMosswickWindowController>(this));
    return model->windowController();
}

WABMosswickWindowController *WABMosswickController::windowControllerForTask(const WBRKTodo *task)
{
    return windowControllerOfPeer(peerMetadataForTask(task));
}

void WABMosswickController::showTask(WBRKTodo *task)
{
    if (WABMosswickWindowController *windows = windowControllerForTask(task))
        windows->openTask(task);
}

bool WABMosswickController::saveDocument(const WABMosswickDocument &document)
{
    const WABMosswickPeerMetadataPtr owner = peerMetadataForTask(document.displayedTask ? document.displayedTask : document.editedTask);
    const WABMosswickSendResult result = m_exchange.saveDocument(document);
    if (result == WABMosswickSendResult::Sent)
        return true;
    platform::AlertRequest request;
    if (result == WABMosswickSendResult::NoText) {
        request.messageText = mosswickString("The task could not be sent.");
        request.informativeText = mosswickString("Its contents could not be written as a calendar entry; nothing was sent.");
    } else {
        request.messageText = mosswickString("The task could not be sent to its owner.");
        request.informativeText = mosswickString("The owner's tasks are loaded again.");
    }
    platform::Alert::show(request, nullptr);
    // The edited copy no longer tells the owner's state: load it again.
    if (owner)
        reloadPeer(owner);
    return false;
}

bool WABMosswickController::pasteTasksIntoPeer(const WABMosswickPeerMetadataPtr &peer, const QStringList &icsTexts,
    QList<WBRKTodo *> *pasted)
{
    if (!peer || !peer->remoteTodoManagerIsEditable() || !peer->remoteTodoManager()->isValid())
        return false;
    // Pasted texts may come from any program: in the peer's copy here, as in
    // what it is sent, their alarms may only show a message.
    QStringList safe;
    for (const QString &text : icsTexts)
        safe << WABSHIcs::alarmsMadeDisplay(text);
    const QList<WBRKTodo *> tasks = WABMosswickTransfer::pasteTasks(*peer->remoteTodoManager(), safe, m_exchange.occurrenceWindows());
    if (pasted)
        *pasted = tasks;
    if (tasks.isEmpty())
        return true;
    QStringList texts;
    for (const WBRKTodo *task : tasks) {
        const QString text = WABSHIcs::alarmsMadeDisplay(task->icsStringRepresentation());
        if (!text.isEmpty())
            texts.append(text);
    }
    WABMosswickModification modification(WABMosswickModification().uniqueId(), sharingPeer()->uniqueId());
    modification.setInsertedTasks(texts);
    if (!sharingPeer()->modifyPeerWithPeerMetadatas(peer, modification))
        reloadPeer(peer);
    return true;
}

namespace {

QString droppedTasksMimeType()
{
    WCLKCalendarDrag::registerTypes();
    const QString mime = platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask"));
    return mime.isEmpty() ? QStringLiteral("application/x-WABURITask") : mime;
}

} // namespace

bool WABMosswickController::outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int) const
{
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(node)));
    return data && peer && peer->remoteTodoManagerIsEditable() && data->hasFormat(droppedTasksMimeType());
}

bool WABMosswickController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    if (!outlineViewValidateDrop(data, node, childIndex))
        return false;
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeUniqueId(node)));
    WBRKTodoManager *local = m_exchange.sources().localTodoManager ? m_exchange.sources().localTodoManager() : nullptr;
    platform::ManagedObjectContext *context = local ? local->managedObjectContext() : nullptr;
    const QByteArray bytes = data->data(droppedTasksMimeType());
    // A list of object URIs, as the program's task lists write it.
    const QJsonDocument document = bytes.size() <= 4 * 1024 * 1024 ? QJsonDocument::fromJson(bytes) : QJsonDocument();
    if (!context || !document.isArray())
        return true;
    QStringList texts;
    for (const QJsonValue &value : document.array()) {
        const platform::ManagedObjectID id =
            context->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(value.toString()));
        // A task deleted while it was dragged is left out.
        const auto *task = qobject_cast<WBRKTodo *>(id.isNull() ? nullptr : context->existingObjectWithID(id));
        if (const QString text = task ? task->icsStringRepresentation() : QString(); !text.isEmpty())
            texts << text;
    }
    if (texts.isEmpty())
        return true;
    if (peer->remoteTodoManager()->isValid()) {
        pasteTasksIntoPeer(peer, texts);
        if (m_browser && nodeUniqueId(selectedNode()) == peer->uniqueId())
            m_browser->fullReload();
        return true;
    }
    // Its tasks are not loaded here: the copies, with ids of their own, are
    // made apart and only go to the peer.
    WBRKTodoManager scratch;
    QStringList sent;
    for (const WBRKTodo *copy : WABMosswickTransfer::pasteTasks(scratch, texts, {}))
        if (const QString text = WABSHIcs::alarmsMadeDisplay(copy->icsStringRepresentation()); !text.isEmpty())
            sent << text;
    WABMosswickModification modification(WABMosswickModification().uniqueId(), sharingPeer()->uniqueId());
    modification.setInsertedTasks(sent);
    sharingPeer()->modifyPeerWithPeerMetadatas(peer, modification);
    return true;
}

int WABMosswickController::completeTasks(const QList<WBRKTodo *> &tasks, bool threeStateMode, const QString &quickEditedTaskId)
{
    int changed = 0;
    for (WBRKTodo *task : tasks) {
        const WABMosswickPeerMetadataPtr peer = peerMetadataForTask(task);
        const bool generated = task->isRecurrence() && !task->isIcsDetached();
        if (!WABMosswickCommands::mayComplete(peer && peer->remoteTodoManagerIsEditable(), task->uniqueId() == quickEditedTaskId,
                task->isInvitation(), generated))
            continue;
        WABMosswickCommands::applyNextCompletion(task, threeStateMode);
        // Published as an edit of that peer's task.
        const WABMosswickDocument document{task, task, false, QString()};
        m_exchange.willEditDocument(document);
        if (m_exchange.saveDocument(document) == WABMosswickSendResult::Sent)
            ++changed;
    }
    return changed;
}

void WABMosswickController::reloadPeer(const WABMosswickPeerMetadataPtr &peer)
{
    peer->remoteTodoManager()->reset();
    if (peer->isSharing() && sharingPeer()->peerMetadatasForUniqueId(peer->uniqueId()))
        sharingPeer()->askPeerWithPeerMetadataForRemoteIcsData(peer);
}

WABSHPeerModel *WABMosswickController::peerModelOf(const WABSHPeerMetadataPtr &peer) const
{
    return mosswickMetadata(peer)->taskModel().get();
}

void WABMosswickController::peerConnected(const WABSHPeerMetadataPtr &peer)
{
    mosswickMetadata(peer)->taskModel()->todoManager();
}

void WABMosswickController::dropPeerState(const WABSHPeerMetadataPtr &peer)
{
    const WABMosswickPeerMetadataPtr mosswick = mosswickMetadata(peer);
    // A quick edit of one of its tasks in the details pane ends unsaved.
    // (The peer has left the connected list: its task is known by its store.)
    WABMosswickDetailsViewController *details = m_browser ? m_browser->detailsController() : nullptr;
    const auto *edited = details && details->isQuickEditing() ? qobject_cast<const WBRKTodo *>(details->displayedTask()) : nullptr;
    if (edited && mosswick->taskModel()->hasTodoManager()
        && edited->managedObjectContext() == mosswick->taskModel()->todoManager()->managedObjectContext())
        details->abortEditing();
    m_exchange.forgetEditsOfPeer(mosswick->uniqueId());
    // The peer's cards show tasks of the store about to be emptied.
    if (WABMosswickWindowController *windows = mosswick->taskModel()->windowController())
        windows->forceClosingAllWindows();
    unshowPeer(mosswick);
    if (mosswick->taskModel()->hasTodoManager())
        mosswick->taskModel()->todoManager()->reset();
}

void WABMosswickController::dropPeerStore(const WABSHPeerMetadataPtr &peer)
{
    unshowPeer(mosswickMetadata(peer));
    mosswickMetadata(peer)->taskModel()->setTodoManager(nullptr);
}

void WABMosswickController::unshowPeer(const WABMosswickPeerMetadataPtr &peer)
{
    // The tasks come again with the peer and show when they are loaded.
    if (m_browser && peer && m_browser->taskModel() == peer->taskModel().get())
        m_browser->showPeer(peer->taskModel().get(), false, false);
}

void WABMosswickController::peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &, QByteArray *icsData)
{
    *icsData = m_exchange.sharedTasksData();
}

void WABMosswickController::peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &sender, const QByteArray &icsData)
{
    const WABMosswickPeerMetadataPtr owner = mosswickMetadata(sender);
    const bool loaded = m_exchange.loadReceivedTasks(owner, icsData);
    setPeerNodeProgress(owner, false);
    if (loaded)
        Q_EMIT remoteTasksLoaded(owner);
}

void WABMosswickController::peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification)
{
    const WABMosswickPeerMetadataPtr peer = mosswickMetadata(sender);
    m_exchange.applyModification(peer, modification);
    if (peer && modification.modificationDestinatorId().isEmpty())
        Q_EMIT remoteTasksChanged(peer);
}

void WABMosswickController::observeLocalTodoManager(WBRKTodoManager *store)
{
    m_exchange.sources().localTodoManager = [store = QPointer<WBRKTodoManager>(store)] { return store.data(); };
    observeLocalContext(store ? store->managedObjectContext() : nullptr,
        [this](const platform::ContextNotification &notification) { m_exchange.localStoreDidSave(notification); },
        [this](const platform::ContextNotification &notification) { m_exchange.localStoreObjectsDidChange(notification); });
}

