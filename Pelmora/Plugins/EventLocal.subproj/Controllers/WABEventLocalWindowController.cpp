#include "WABEventLocalWindowController.h"

#include "WABEventController.h"
#include "WABEventArtwork.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalKeyNoteController.h"
#include "WABEventsString.h"

#include "WABEventDetailsViewController.h"
#include "WABQuickEditGuard.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WTKIconWindow.h"

#include "platform/foundation/ClassRegistry.h"

WABEventLocalWindowController *WABEventLocalWindowController::sharedInstance()
{
    static WABEventLocalWindowController *const instance = new WABEventLocalWindowController;
    return instance;
}

namespace {
const bool registered = [] {
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalWindowController"),
                                           [] { return WABEventLocalWindowController::sharedInstance(); });
    return true;
}();
} // namespace

WABEventLocalWindowController::WABEventLocalWindowController(QObject *parent)
    : WABEventWindowController(parent)
{
}

WCLKEventKeyNoteController *WABEventLocalWindowController::createKeynoteControllerWithEvent(
    WBRKEvent *event, bool isEdited, bool isDocumentEdited, WBRKEventManager *manager, const QVariantList &contacts,
    QObject *documentDelegate)
{
    Q_UNUSED(event);
    Q_UNUSED(isEdited);
    Q_UNUSED(isDocumentEdited);
    Q_UNUSED(contacts);
    Q_UNUSED(documentDelegate);
    return new WABEventLocalKeyNoteController(manager);
}

void WABEventLocalWindowController::addIconWindow(WCLKTaskKeyNoteController *controller)
{
    if (WTKIconWindow *window = controller->taskWindow())
        window->setIcon(WABEventArtwork::image(WABEventArtwork::OneEvent, 32));
}

WCLKEventKeyNoteController *WABEventLocalWindowController::shown(WCLKEventKeyNoteController *card) const
{
    if (auto *local = qobject_cast<WABEventLocalKeyNoteController *>(card))
        local->applyEventKind();
    return card;
}

WABEventLocalController *WABEventLocalWindowController::localPane() const
{
    return m_pane ? m_pane.data() : WABEventController::sharedInstance()->listController();
}

WBRKEventManager *WABEventLocalWindowController::localStore(WBRKEventManager *manager) const
{
    if (manager)
        return manager;
    WABEventLocalController *pane = localPane();
    return pane ? pane->eventManager() : nullptr;
}

QObject *WABEventLocalWindowController::localDelegate(QObject *delegate) const
{
    if (delegate)
        return delegate;
    WABEventLocalController *pane = localPane();
    return pane ? pane->documentDelegate() : nullptr;
}

bool WABEventLocalWindowController::mayOpen(WBRKEvent *event) const
{
    WABEventLocalController *pane = localPane();
    return WABQuickEditGuard::mayOpenBesideQuickEdit(
        pane ? pane->detailsController() : nullptr, event, WABEventsString("Occurence being quickEdited!"),
        WABEventsString("The occurence you are going to open/edit is already edited in the Details View.\nPlease "
                        "edit in the details view or finish the editing before opening the event in a separate "
                        "window."));
}

void WABEventLocalWindowController::openInSeparateWindowWithEventId(const QString &uniqueId)
{
    WBRKEventManager *store = localStore(nullptr);
    if (WBRKEvent *event = store ? store->findSourceEventWithUniqueId(uniqueId) : nullptr)
        openEvent(event);
}

void WABEventLocalWindowController::editInSeparateWindowWithEventId(const QString &uniqueId)
{
    WBRKEventManager *store = localStore(nullptr);
    if (WBRKEvent *event = store ? store->findSourceEventWithUniqueId(uniqueId) : nullptr)
        editEvent(event);
}

void WABEventLocalWindowController::openInSeparateWindowWithEvent(QObject *event)
{
    if (auto *record = qobject_cast<WBRKEvent *>(event))
        openEvent(record);
}

WCLKEventKeyNoteController *WABEventLocalWindowController::openEvent(WBRKEvent *event, WBRKEventManager *manager,
                                                                     QObject *documentDelegate)
{
    if (!mayOpen(event))
        return nullptr;
    return shown(WABEventWindowController::openInSeparateWindowWithEvent(event, localStore(manager),
                                                                         localDelegate(documentDelegate)));
}

void WABEventLocalWindowController::openEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager)
{
    openEach({events.cbegin(), events.cend()}, false,
             [&](WBRKCalendarElement *record) { openEvent(static_cast<WBRKEvent *>(record), manager); });
}

WCLKEventKeyNoteController *WABEventLocalWindowController::editEvent(WBRKEvent *event, bool isEdited,
                                                                     WBRKEventManager *manager,
                                                                     const QVariantList &contacts)
{
    if (!mayOpen(event))
        return nullptr;
    return shown(editInSeparateWindowWithEvent(event, isEdited, localStore(manager), contacts, localDelegate(nullptr)));
}

WCLKEventKeyNoteController *WABEventLocalWindowController::editEventWithOptions(WBRKEvent *event, QVariantMap options)
{
    if (!mayOpen(event))
        return nullptr;
    options = withStoreAndDelegate(std::move(options), localStore(nullptr), localDelegate(nullptr));
    options.insert(kWABEventWindowControllerIsEditionMode, true);
    return shown(editInSeparateWindowWithEvent(event, options));
}

void WABEventLocalWindowController::editEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager)
{
    openEach({events.cbegin(), events.cend()}, true,
             [&](WBRKCalendarElement *record) { editEvent(static_cast<WBRKEvent *>(record), false, manager); });
}

QObject *WABEventLocalWindowController::editNewEventWithOptions(const QVariantMap &options)
{
    return editEventWithOptions(nullptr, options);
}
