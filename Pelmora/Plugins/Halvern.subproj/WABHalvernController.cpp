#include "WABHalvernController.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernBrowserController.h"
#include "WABHalvernDetailsViewController.h"
#include "WABHalvernDocumentDelegate.h"
#include "WABSHIcs.h"
#include "WABHalvernFilterController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernEventsModule.h"
#include "WABHalvernModel.h"
#include "WABHalvernPreferenceController.h"
#include "WABHalvernWindowController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WABEventInsertion.h"
#include "WCLKCalendarDrag.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteEventManager.h"
#include "WFKNode.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <QDebug>

namespace {

WABSHControllerSettings halvernSettings()
{
    WABSHControllerSettings s;
    s.controllerName = QStringLiteral("WABHalvernController");
    s.serviceType = WABHalvernController::serviceType;
    s.serviceNamePrefix = QStringLiteral("NV Event Sharing");
    s.portNumber = WABHalvernPeer::sharingPortNumber;
    s.stringsContext = QStringLiteral("HalvernStrings");
    s.keys = WABHalvernDefaults::sharing;
    s.preferencesControllerName = QStringLiteral("Event sharing preferences controller");
    s.nameRecords(QStringLiteral("events"), QStringLiteral("Events"));
    s.sharingMenuTag = 1002;
    s.moduleButtonAction = "eventButtonActivated";
    s.sourceListName = QStringLiteral("WABEventPluginController");
    // A lost peer whose events are shown gives the selection back to the
    // local events.
    s.leavesLostPeersNode = true;
    // So does one that wants the sharing password, as the sheet asks for it.
    s.leavesRefusingPeersNode = true;
    // A pong redraws its peer's row alone.
    s.reloadNodeAction = "reloadEventPluginNode";
    s.peerNodeImage = WABHalvernArtwork::image(WABHalvernArtwork::EventPluginSharing);
    s.groupNodeImage = WABHalvernArtwork::image(WABHalvernArtwork::All16Halvern);
    return s;
}

} // namespace

WABHalvernController *WABHalvernController::sharedInstance()
{
    static WABHalvernController *instance = [] {
        auto *controller = new WABHalvernController;
        // A peer that wants the sharing password asks the user for it.
        controller->setShowsPasswordSheet(true);
        // The application's own events, when the events module is there: its
        // local model answers "eventManager". The model opens the event store
        // as it is made, which a start leaves for after the window's first
        // paint: a model not made yet is observed once it is.
        const auto observe = [controller](QObject *localModel) {
            controller->observeLocalEventManager(
                qobject_cast<WBRKEventManager *>(localModel->property("eventManager").value<QObject *>()));
        };
        if (QObject *localModel = platform::ClassRegistry::madeInstance(QStringLiteral("WABEventLocalModel")))
            observe(localModel);
        else
            platform::NotificationCenter::defaultCenter().addObserver(
                controller, QStringLiteral("WABEventLocalModelDidOpenNotification"), nullptr,
                [observe](const platform::Notification &) {
                    if (QObject *localModel = platform::ClassRegistry::madeInstance(QStringLiteral("WABEventLocalModel")))
                        observe(localModel);
                });
        return controller;
    }();
    return instance;
}

WABHalvernController::WABHalvernController(const QString &peerUniqueId, QObject *parent)
    : WABSHCalendarController(halvernSettings(), std::make_unique<WABHalvernPeer>(peerUniqueId), parent)
    , m_exchange(sharingPeer())
{
    connect(this, &WABSHController::pluginNodeChanged, this, &WABHalvernController::eventNodeChanged);
    // The events source list lists our nodes again whenever they change,
    // and when a peer's events arrived (its node stops spinning).
    connect(this, &WABHalvernController::eventNodeChanged, this, [] { WABHalvernEventsModule::postNodeChanged(); });
    connect(this, &WABHalvernController::remoteEventsLoaded, this, [] { WABHalvernEventsModule::postNodeChanged(); });
    // Our categories travel ahead of our events.
    m_exchange.sources().eventCategories = [] { return WABHalvernEventsModule::eventCategories(); };
    // Occurrences of a peer's events are made for the period the browser
    // shows, those of our own events for the period the events module shows.
    m_exchange.sources().filterWindows = [this] {
        WABCalendarFilterController *filter = m_browser ? m_browser->filterController() : nullptr;
        const std::optional<WABDateBounds> bounds = filter ? filter->filteredDatesBounds() : std::nullopt;
        return bounds ? WBRKDayWindows::between({*bounds}) : WBRKDayWindows();
    };
    m_exchange.sources().localFilterWindows = [] {
        const std::optional<std::pair<QDateTime, QDateTime>> bounds = WABHalvernEventsModule::shownPeriod();
        return bounds ? WBRKDayWindows::between({*bounds}) : WBRKDayWindows();
    };
    // Our events that peers delete close their windows and go to the trash.
    m_exchange.sources().closeLocalWindows = [](const QList<WBRKEvent *> &events) {
        return WABHalvernEventsModule::closeLocalWindows(events);
    };
    m_exchange.sources().trashLocalEvents = [](const QList<WBRKEvent *> &events) {
        WABHalvernEventsModule::trashEvents(events, QCoreApplication::translate("HalvernStrings", "Local"));
    };
    m_exchange.sources().quickEditedUniqueId = [this] { return m_browser ? m_browser->quickEditedUniqueId() : QString(); };
    m_exchange.sources().abortQuickEdit = [this] {
        if (m_browser)
            m_browser->detailsController()->abortEditing();
    };
    m_exchange.sources().shownPeerUniqueId = [this] {
        const std::shared_ptr<WFKNode> node = selectedNode() ? selectedNode() : pluginNode();
        return node && node->nodeData().toMap().contains(QStringLiteral("UID"))
            ? node->nodeData().toMap().value(QStringLiteral("UID")).toString()
            : QString();
    };
    m_exchange.sources().sharedEventPeriod = [this] { return prefController()->sharedEventPeriod(); };
    m_exchange.sources().sharedEventCategoryIds = [this] { return prefController()->sharedEventCategoryIds(); };

    m_documentDelegate = std::make_unique<WABHalvernDocumentDelegate>(
        &m_exchange,
        [this]() -> QObject * {
            WABHalvernModel *shown = m_browser ? m_browser->eventModel() : nullptr;
            return shown ? shown->categoryController() : nullptr;
        },
        [this](const WABHalvernPeerMetadataPtr &peer, const QString &uniqueId, const QString &text) {
            keepEdit(peer, uniqueId, text);
        });
    m_documentDelegate->setSendNew([this](const QString &text) { return sendToShownPeer({text}, {}, {}); });
    m_documentDelegate->setPublish([this](const QList<WBRKEvent *> &events) { sharedEventsDidChange(events); });
    m_documentDelegate->setEditedElsewhere([this](WBRKEvent *event) {
        return bringEditingWindowForward(event)
            || (m_browser && !event->uniqueId().isEmpty() && m_browser->quickEditedUniqueId() == event->uniqueId());
    });
    // A peer whose events come again is offered the edits kept for it.
    connect(this, &WABHalvernController::remoteEventsLoaded, this,
            [this](const WABHalvernPeerMetadataPtr &peer) { offerKeptEdits(peer); });
}

bool WABHalvernController::bringEditingWindowForward(WBRKEvent *event)
{
    const WABHalvernPeerMetadataPtr peer = m_exchange.ownerOfEvent(event, true);
    WABHalvernWindowController *windows = peer ? windowControllerOf(peer) : nullptr;
    if (!windows || !windows->isEdited(event))
        return false;
    windows->editEvent(event);
    return true;
}

WABHalvernController::~WABHalvernController()
{
    m_browser.reset();
}

void WABHalvernController::shouldApplyEventsPreferences(bool reload)
{
    if (m_browser)
        m_browser->shouldApplyEventsPreferences(reload);
}

void WABHalvernController::setColorForToday(const QColor &color)
{
    appearance().setColorForToday(m_browser.get(), color);
}

WABCalendarBrowser *WABHalvernController::madeBrowser() const
{
    return m_browser.get();
}

void WABHalvernController::willEscapeMainController()
{
    if (m_browser)
        m_browser->willEscapeMainController();
}

void WABHalvernController::willBecomeMainController()
{
    if (m_browser)
        m_browser->willBecomeMainController();
}

WABHalvernBrowserController *WABHalvernController::browser()
{
    if (!m_browser) {
        m_browser = std::make_unique<WABHalvernBrowserController>();
        WABHalvernBrowserController::Publishing publishing;
        publishing.changed = [this](const QList<WBRKEvent *> &events) { sharedEventsDidChange(events); };
        publishing.send = [this](const QStringList &inserted, const QStringList &modified, const QStringList &deleted) {
            return sendToShownPeer(inserted, modified, deleted);
        };
        publishing.localEventManager = [this] {
            return m_exchange.sources().localEventManager ? m_exchange.sources().localEventManager() : nullptr;
        };
        m_browser->setPublishing(std::move(publishing));
        WABHalvernDetailsViewController::Hooks hooks;
        hooks.mayEdit = [this](WBRKEvent *event) {
            WABHalvernDocument document;
            document.displayedEvent = event;
            return m_exchange.shouldEditDocument(document);
        };
        hooks.editedInWindow = [this](WBRKEvent *event) { return bringEditingWindowForward(event); };
        hooks.startEdit = [this](WBRKEvent *event) {
            WABHalvernDocument document;
            document.displayedEvent = event;
            m_exchange.willEditDocument(document);
            return m_exchange.ownerOfEvent(event, false);
        };
        hooks.isStillEdited = [this](WBRKEvent *event, const QString &uniqueId) {
            return m_exchange.isEditing(uniqueId) && m_exchange.ownerOfEvent(event, true);
        };
        hooks.endEdit = [this](const QString &uniqueId) { m_exchange.forgetEdit(uniqueId); };
        hooks.publish = [this](const QList<WBRKEvent *> &events) { sharedEventsDidChange(events); };
        hooks.editInWindow = [this](WBRKEvent *event) {
            if (const WABHalvernPeerMetadataPtr peer = m_exchange.ownerOfEvent(event, true))
                windowControllerOf(peer)->editEvent(event);
        };
        hooks.showInWindow = [this](WBRKEvent *event) {
            if (const WABHalvernPeerMetadataPtr peer = m_exchange.ownerOfEvent(event, true))
                windowControllerOf(peer)->openEvent(event);
        };
        hooks.isValidObject = [this](QWidget *control, const QVariant &value) {
            return m_browser->controlIsValidObject(control, value);
        };
        hooks.keep = [this](const WABHalvernPeerMetadataPtr &peer, const QString &uniqueId, const QString &text) {
            keepEdit(peer, uniqueId, text);
        };
        m_browser->detailsController()->setHooks(std::move(hooks));
        m_browser->applicationIsStarting();
        applyAppearanceTo(m_browser.get());
        // A peer's events arrived (or came again): the browser shows them
        // when that peer is selected.
        connect(this, &WABHalvernController::remoteEventsLoaded, this, [this](const WABHalvernPeerMetadataPtr &peer) {
            const QVariantMap data = selectedNode() ? selectedNode()->nodeData().toMap() : QVariantMap();
            // The record the events were loaded into is the one shown, even
            // when the peer's record was renewed meanwhile.
            if (peer && data.value(QStringLiteral("UID")).toString() == peer->uniqueId())
                m_browser->showPeer(peer->eventModel().get(), true, peer->remoteEventManagerIsEditable());
        });
    }
    return m_browser.get();
}

void WABHalvernController::sharedEventsDidChange(const QList<WBRKEvent *> &events)
{
    for (WBRKEvent *event : events) {
        WABHalvernDocument document;
        document.displayedEvent = event;
        document.editedEvent = event;
        m_exchange.willEditDocument(document);
        m_exchange.saveDocument(document);
    }
}

bool WABHalvernController::sendToShownPeer(const QStringList &inserted, const QStringList &modified,
                                           const QStringList &deleted)
{
    const QString shown = m_exchange.sources().shownPeerUniqueId ? m_exchange.sources().shownPeerUniqueId() : QString();
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(sharingPeer()->peerMetadatasForUniqueId(shown));
    if (!peer || !peer->isSharing())
        return false;
    WABHalvernModification modification(WABHalvernModification().uniqueId(), sharingPeer()->uniqueId());
    modification.setInsertedEvents(inserted);
    modification.setModifiedEvents(modified);
    modification.setDeletedEvents(deleted);
    return sharingPeer()->modifyPeerWithPeerMetadatas(peer, modification);
}

QObject *WABHalvernController::dataModel() const
{
    return m_browser ? m_browser->eventModel() : nullptr;
}

WABHalvernWindowController *WABHalvernController::windowControllerOf(const WABHalvernPeerMetadataPtr &peer)
{
    WABHalvernWindowController *windows = peer->eventModel()->windowController();
    windows->setDocumentDelegate(m_documentDelegate.get());
    windows->setDetailsPane([this]() -> WABCalendarDetailsViewController * {
        return m_browser ? m_browser->detailsController() : nullptr;
    });
    windows->setPublisher([this](const QList<WBRKEvent *> &events) { sharedEventsDidChange(events); });
    return windows;
}

void WABHalvernController::keepEdit(const WABHalvernPeerMetadataPtr &peer, const QString &uniqueId, const QString &text)
{
    if (!peer || text.isEmpty())
        return;
    QList<KeptEdit> &kept = m_keptEdits[peer->uniqueId()];
    // The last edit of an event replaces the ones before.
    kept.removeIf([&](const KeptEdit &edit) { return edit.uniqueId == uniqueId; });
    kept.append({uniqueId, text});
    // A peer that came back during the edit (maybe as a new record) is
    // asked at once.
    const WABHalvernPeerMetadataPtr now = halvernMetadata(sharingPeer()->peerMetadatasForUniqueId(peer->uniqueId()));
    if (now && now->eventModel()->hasEventManager() && now->eventModel()->eventManager()->isValid())
        offerKeptEdits(now);
}

bool WABHalvernController::offerKeptEdits(const WABHalvernPeerMetadataPtr &peer)
{
    if (!peer || !m_keptEdits.contains(peer->uniqueId()))
        return false;
    const QList<KeptEdit> kept = m_keptEdits.value(peer->uniqueId());
    platform::AlertRequest request;
    request.messageText = localizedString(QT_TRANSLATE_NOOP("HalvernStrings", "Send the changes you made while \"%1\" was away?"))
                              .arg(peerName(peer));
    request.informativeText = localizedString(QT_TRANSLATE_NOOP("HalvernStrings",
        "You changed shared events while their owner was not connected. The changes were kept; they are sent only if "
        "you choose so."));
    request.buttons = {localizedString(QT_TRANSLATE_NOOP("HalvernStrings", "Send")),
                       localizedString(QT_TRANSLATE_NOOP("HalvernStrings", "Discard"))};
    if (platform::Alert::run(request).button != 0) {
        m_keptEdits.remove(peer->uniqueId());
        return false;
    }
    QStringList texts;
    for (const KeptEdit &edit : kept)
        texts << WABSHIcs::alarmsMadeDisplay(edit.text);
    WABHalvernModification modification(WABHalvernModification().uniqueId(), sharingPeer()->uniqueId());
    modification.setModifiedEvents(texts);
    if (!peer->isSharing() || !sharingPeer()->modifyPeerWithPeerMetadatas(peer, modification))
        return false; // kept for the next time the peer's events come
    m_keptEdits.remove(peer->uniqueId());
    return true;
}

bool WABHalvernController::validateEventDrop(const QMimeData *data, const WFKNodePtr &node) const
{
    const QVariantMap nodeData = node ? node->nodeData().toMap() : QVariantMap();
    const WABHalvernPeerMetadataPtr peer =
        halvernMetadata(sharingPeer()->peerMetadatasForUniqueId(nodeData.value(QStringLiteral("UID")).toString()));
    return peer && peer->remoteEventManagerIsEditable() && data
        && WCLKCalendarDrag::stringList(data, WCLKCalendarDrag::kUriEventType).has_value();
}

WABHalvernPeerMetadataPtr WABHalvernController::peerTakingEventDrops(const WFKNodePtr &node) const
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(sharingPeer()->peerMetadatasForUniqueId(
        node ? node->nodeData().toMap().value(QStringLiteral("UID")).toString() : QString()));
    if (!peer || !peer->remoteEventManagerIsEditable() || !peer->eventModel()->hasEventManager()
        || !peer->eventModel()->eventManager()->isValid())
        return nullptr;
    return peer;
}

QList<WBRKEvent *> WABHalvernController::acceptEventDrop(const QMimeData *data, const WFKNodePtr &node)
{
    const WABHalvernPeerMetadataPtr peer = peerTakingEventDrops(node);
    WBRKEventManager *local = m_exchange.sources().localEventManager ? m_exchange.sources().localEventManager() : nullptr;
    if (!validateEventDrop(data, node) || !peer || !local)
        return {};
    platform::ManagedObjectContext *context = local->managedObjectContext();
    const auto coordinator = context->persistentStoreCoordinator();
    QStringList texts;
    for (const QString &uri : WCLKCalendarDrag::stringList(data, WCLKCalendarDrag::kUriEventType).value_or(QStringList())) {
        const QUrl url(uri, QUrl::StrictMode);
        const platform::ManagedObjectID id = coordinator && url.isValid() ? coordinator->managedObjectIDForURIRepresentation(url)
                                                                          : platform::ManagedObjectID();
        auto *event = id.isNull() ? nullptr : qobject_cast<WBRKEvent *>(context->existingObjectWithID(id));
        if (event && !event->isDeleted())
            texts << WABSHIcs::alarmsMadeDisplay(event->icsStringRepresentation());
    }
    const WABEventInsertion::Result result = WABEventInsertion::insertEvents(
        peer->eventModel()->eventManager(), texts, std::nullopt, std::nullopt, browser()->occurrenceWindows());
    sharedEventsDidChange(result.inserted);
    if (m_browser && m_browser->eventModel() == peer->eventModel().get())
        m_browser->fullReload();
    return result.inserted;
}

QWidget *WABHalvernController::mainView()
{
    WABHalvernBrowserController *shown = browser();
    if (!m_mainViewShown) {
        m_mainViewShown = true;
        shown->useSmallCalendarWhenNarrow(QStringLiteral("3_EventCalendarWidth"));
        // The details pane shows only when it was left shown: a first
        // display without a stored choice hides it, as the own events do.
        shown->restoreDetailsPane();
    }
    return shown->mainView();
}

void WABHalvernController::addEventButtonActivated(QObject *sender)
{
    browser()->addEventButtonActivated(sender);
}

QWidget *WABHalvernController::filterView()
{
    return browser()->filterView();
}

void WABHalvernController::changeCalendarControlSize(int size)
{
    browser()->halvernFilterController()->changeCalendarControlSizeTo(size);
}

void WABHalvernController::pluginEventNodeSelectionDidChange(const WFKNodePtr &node)
{
    setSelectedNode(node);
    showSelectedPeer();
}

void WABHalvernController::showSelectedPeer()
{
    const QVariantMap data = selectedNode() ? selectedNode()->nodeData().toMap() : QVariantMap();
    const WABHalvernPeerMetadataPtr peer =
        halvernMetadata(sharingPeer()->peerMetadatasForUniqueId(data.value(QStringLiteral("UID")).toString()));
    if (!peer) {
        browser()->showPeer(nullptr, false, false);
        return;
    }
    WABHalvernModel *model = peer->eventModel().get();
    const bool arrived = model->hasEventManager() && model->eventManager()->isValid();
    browser()->showPeer(model, arrived, peer->remoteEventManagerIsEditable());
    if (arrived)
        return;
    // A lost peer is connected again first; its events come later and show
    // when they have been loaded.
    if (peer->status() == 1)
        sharingPeer()->connectToPeerAtAddress(peer->ipAddress(), peer->portNumber(), peer->password());
    peer->setStatus(0);
    if (QVariantMap *nodeData = selectedNode()->mutableDataMap())
        nodeData->insert(QStringLiteral("ProgressIndicator"), true);
    // The source list is told from the event loop: redrawing its row from
    // inside its own selection change could select again. By then the
    // events may have come; the node then spins no more.
    QTimer::singleShot(0, this, [this, peer] {
        WABHalvernModel *model = peer->eventModel().get();
        if (!(model->hasEventManager() && model->eventManager()->isValid())
            && peer->pluginEventNode()->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool())
            setPeerNodeProgress(peer, true);
    });
    qInfo().noquote() << QStringLiteral("WABHalvernController, pluginEventNodeSelectionDidChange: : asking for remoteIcsData to peer with metadata(%1)")
                             .arg(peer->uniqueId());
    sharingPeer()->askPeerWithPeerMetadataForRemoteIcsData(peer);
}

WABHalvernPreferenceController *WABHalvernController::prefController()
{
    if (!m_prefController) {
        m_prefController = std::make_unique<WABHalvernPreferenceController>(this);
        m_prefController->followProgramCategories(WABHalvernEventsModule::eventCategoryType);
    }
    return m_prefController.get();
}

WABSHPeerModel *WABHalvernController::peerModelOf(const WABSHPeerMetadataPtr &peer) const
{
    return halvernMetadata(peer)->eventModel().get();
}

void WABHalvernController::peerConnected(const WABSHPeerMetadataPtr &peer)
{
    halvernMetadata(peer)->eventModel()->eventManager();
    windowControllerOf(halvernMetadata(peer));
}

void WABHalvernController::dropPeerState(const WABSHPeerMetadataPtr &peer)
{
    const WABHalvernPeerMetadataPtr halvern = halvernMetadata(peer);
    m_exchange.forgetEditsOfPeer(halvern->uniqueId());
    if (halvern->eventModel()->hasEventManager())
        halvern->eventModel()->eventManager()->reset();
    unshowPeer(halvern);
}

void WABHalvernController::dropPeerStore(const WABSHPeerMetadataPtr &peer)
{
    halvernMetadata(peer)->eventModel()->setEventManager(nullptr);
    unshowPeer(halvernMetadata(peer));
}

void WABHalvernController::unshowPeer(const WABHalvernPeerMetadataPtr &peer)
{
    // The browser, its filter groups and its views let go of the events
    // that went; the events come again with the peer.
    if (m_browser && peer && m_browser->eventModel() == peer->eventModel().get())
        m_browser->showPeer(peer->eventModel().get(), false, false);
}

WABSHPreferenceController *WABHalvernController::sharingPreferences()
{
    return prefController();
}

bool WABHalvernController::outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int) const
{
    return validateEventDrop(data, node);
}

bool WABHalvernController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int)
{
    // Taken whenever our events came onto a peer that takes them, even
    // when none of them could be found any more.
    if (!data || !WCLKCalendarDrag::hasAnyType(data, {WCLKCalendarDrag::kUriEventType}))
        return false;
    if (!peerTakingEventDrops(node))
        return false;
    acceptEventDrop(data, node);
    return true;
}

void WABHalvernController::showSelectedPeerAgain()
{
    showSelectedPeer();
}

void WABHalvernController::peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &, QByteArray *icsData)
{
    *icsData = m_exchange.sharedCalendarData();
}

void WABHalvernController::peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &sender, const QByteArray &icsData)
{
    const WABHalvernPeerMetadataPtr owner = halvernMetadata(sender);
    if (m_exchange.loadReceivedCalendar(owner, icsData)) {
        // The node stops spinning in the source list as well.
        setPeerNodeProgress(owner, false);
        Q_EMIT remoteEventsLoaded(owner);
        return;
    }
    // The calendar did not load: the node stops spinning all the same, and
    // the browser shows the peer's copy, empty and read-only, when it is
    // the one selected.
    if (!owner || owner->eventModel()->eventManager()->isValid())
        return;
    if (QVariantMap *data = owner->pluginEventNode()->mutableDataMap())
        data->insert(QStringLiteral("ProgressIndicator"), false);
    Q_EMIT eventNodeChanged();
    const QVariantMap selected = selectedNode() ? selectedNode()->nodeData().toMap() : QVariantMap();
    if (m_browser && selected.value(QStringLiteral("UID")).toString() == owner->uniqueId())
        m_browser->showPeer(owner->eventModel().get(), true, false);
}

void WABHalvernController::peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification)
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(sender);
    m_exchange.applyModification(peer, modification);
    // A broadcast changed the copy of the peer shown: the list takes in
    // the events it brought as well as losing those it took away.
    if (!m_browser || !peer || !modification.modificationDestinatorId().isEmpty())
        return;
    const WABHalvernPeerMetadataPtr owner = halvernMetadata(sharingPeer()->peerMetadatasForUniqueId(peer->uniqueId()));
    if (owner && m_browser->eventModel() == owner->eventModel().get())
        m_browser->fetch();
}

void WABHalvernController::observeLocalEventManager(WBRKEventManager *store)
{
    m_exchange.sources().localEventManager = [store = QPointer<WBRKEventManager>(store)] { return store.data(); };
    observeLocalContext(store ? store->managedObjectContext() : nullptr,
        [this](const platform::ContextNotification &notification) { m_exchange.localStoreDidSave(notification); },
        [this](const platform::ContextNotification &notification) { m_exchange.localStoreObjectsDidChange(notification); });
}
