#include "WABHalvernWindowController.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernKeyNoteController.h"
#include "WABHalvernModel.h"
#include "WABHalvernStrings.h"

#include "WABEventsString.h"
#include "WABQuickEditGuard.h"

#include "WBRKEvent.h"
#include "WBRKRemoteEventManager.h"
#include "WTKIconWindow.h"

WABHalvernWindowController::WABHalvernWindowController(WABHalvernModel *model, QObject *parent)
    : WABEventWindowController(parent)
    , m_model(model)
{
}

WCLKEventKeyNoteController *WABHalvernWindowController::createKeynoteControllerWithEvent(
    WBRKEvent *event, bool isEdited, bool isDocumentEdited, WBRKEventManager *manager, const QVariantList &contacts,
    QObject *documentDelegate)
{
    Q_UNUSED(event);
    Q_UNUSED(isEdited);
    Q_UNUSED(isDocumentEdited);
    Q_UNUSED(contacts);
    Q_UNUSED(documentDelegate);
    return new WABHalvernKeyNoteController(manager, this);
}

void WABHalvernWindowController::addIconWindow(WCLKTaskKeyNoteController *controller)
{
    if (WTKIconWindow *window = controller->taskWindow())
        window->setIcon(WABHalvernArtwork::image(WABHalvernArtwork::Mono16Halvern));
}

WCLKEventKeyNoteController *WABHalvernWindowController::shown(WCLKEventKeyNoteController *card) const
{
    if (auto *shared = qobject_cast<WABHalvernKeyNoteController *>(card))
        shared->applyEventKind();
    return card;
}

WBRKEventManager *WABHalvernWindowController::storeOr(WBRKEventManager *manager) const
{
    if (manager)
        return manager;
    return m_model && m_model->hasEventManager() ? m_model->eventManager() : nullptr;
}

bool WABHalvernWindowController::mayOpen(WBRKEvent *event) const
{
    return WABQuickEditGuard::mayOpenBesideQuickEdit(
        detailsPane(), event, WABEventsString("Occurence already quickEdited!"),
        WABEventsString("The occurence you are going to edit is already edited in the Details View. Please edit it in "
                        "the details view or finish the editing before opening the event in a separate window."));
}

WCLKEventKeyNoteController *WABHalvernWindowController::openEvent(WBRKEvent *event, WBRKEventManager *manager)
{
    WBRKEventManager *store = storeOr(manager);
    if (!event || !store || !mayOpen(event))
        return nullptr;
    return shown(WABEventWindowController::openInSeparateWindowWithEvent(event, store, m_documentDelegate));
}

void WABHalvernWindowController::openEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager)
{
    openEach({events.cbegin(), events.cend()}, false,
             [&](WBRKCalendarElement *record) { openEvent(static_cast<WBRKEvent *>(record), manager); });
}

WCLKEventKeyNoteController *WABHalvernWindowController::editEvent(WBRKEvent *event, WBRKEventManager *manager,
                                                                  bool isEdited, const QVariantList &contacts)
{
    WBRKEventManager *store = storeOr(manager);
    if (!event || !store || !mayOpen(event))
        return nullptr;
    return shown(editInSeparateWindowWithEvent(event, isEdited, store, contacts, m_documentDelegate));
}

void WABHalvernWindowController::editEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager)
{
    openEach({events.cbegin(), events.cend()}, true,
             [&](WBRKCalendarElement *record) { editEvent(static_cast<WBRKEvent *>(record), manager); });
}

void WABHalvernWindowController::openInSeparateWindowWithEvent(QObject *event)
{
    openEvent(qobject_cast<WBRKEvent *>(event));
}
