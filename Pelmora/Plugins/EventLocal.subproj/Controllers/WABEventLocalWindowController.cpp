#include "WABEventLocalWindowController.h"

#include "WABEventController.h"
#include "WABEventArtwork.h"
#include "WABEventLocalController.h"
#include "WABEventLocalKeyNoteController.h"
#include "WABEventsString.h"
#include "WABLocalWindowControllerOf_impl.h"

#include "WABEventDetailsViewController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WTKIconWindow.h"

#include "platform/foundation/ClassRegistry.h"

WABEventLocalController *WABEventLocalWindowKind::sharedPane()
{
    return WABEventController::sharedInstance()->listController();
}

WBRKEventManager *WABEventLocalWindowKind::store(WABEventLocalController *pane)
{
    return pane->eventManager();
}

WABCalendarDetailsViewController *WABEventLocalWindowKind::details(WABEventLocalController *pane)
{
    return pane->detailsController();
}

QString WABEventLocalWindowKind::quickEditTitle()
{
    return WABEventsString("Occurence being quickEdited!");
}

QString WABEventLocalWindowKind::quickEditText()
{
    return WABEventsString("The occurence you are going to open/edit is already edited in the Details View.\nPlease "
                           "edit in the details view or finish the editing before opening the event in a separate "
                           "window.");
}

void WABEventLocalWindowKind::show(WCLKEventKeyNoteController *card)
{
    if (auto *local = qobject_cast<WABEventLocalKeyNoteController *>(card))
        local->applyEventKind();
}

template class WABLocalWindowControllerOf<WABEventWindowController, WABEventLocalWindowKind>;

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
    : WABLocalWindowControllerOf(parent)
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
