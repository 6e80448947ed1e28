#pragma once

#include "WABEventWindowController.h"

#include <QPointer>

class WABEventLocalController;

// The windows of the user's own events. Every open and edit that names no
// store or document delegate gets the events module's store and the events
// pane; an event quick-edited in the pane's details is protected first: an
// occurrence is refused with an alert, any other event has its quick edit
// finished so its changes reach the window. Found by the class name
// "WABEventLocalWindowController".
class WABEventLocalWindowController : public WABEventWindowController
{
    Q_OBJECT
public:
    static WABEventLocalWindowController *sharedInstance();
    explicit WABEventLocalWindowController(QObject *parent = nullptr);

    // The pane the windows report to (the shared one unless set; tests).
    void setLocalPane(WABEventLocalController *pane) { m_pane = pane; }
    WABEventLocalController *localPane() const;

    // Events that are not occurrences only: a detached occurrence, with a
    // unique id of its own, opens nothing.
    Q_INVOKABLE void openInSeparateWindowWithEventId(const QString &uniqueId);
    Q_INVOKABLE void editInSeparateWindowWithEventId(const QString &uniqueId);
    // The entry of the reminders and the links (an event as an object).
    Q_INVOKABLE void openInSeparateWindowWithEvent(QObject *event);

    WCLKEventKeyNoteController *openEvent(WBRKEvent *event, WBRKEventManager *manager = nullptr,
                                          QObject *documentDelegate = nullptr);
    void openEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager = nullptr);
    // A new event for none; `isEdited` opens the window marked as changed.
    WCLKEventKeyNoteController *editEvent(WBRKEvent *event, bool isEdited = false, WBRKEventManager *manager = nullptr,
                                          const QVariantList &contacts = {});
    // The options of the base with the module's store and pane filled in.
    WCLKEventKeyNoteController *editEventWithOptions(WBRKEvent *event, QVariantMap options);
    // A new event's window with those options (other modules reach it by
    // class name: a project step opens one already linked to it).
    Q_INVOKABLE QObject *editNewEventWithOptions(const QVariantMap &options);
    void editEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager = nullptr);

    // Quitting and restoring reach these by name.
    Q_INVOKABLE bool closeAllWindows() { return WABEventWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABEventWindowController::closeAllEditedWindows(); }
    // A deleted event's window closes without saving (the invitations reach it by name).
    Q_INVOKABLE void forceClosingWindowForEvent(QObject *event)
    {
        forceClosingWindowFor(qobject_cast<const WBRKCalendarElement *>(event));
    }

    // Whether a window may open on the event now (the details pane's quick
    // edit); false after the alert.
    bool mayOpen(WBRKEvent *event) const;

protected:
    WCLKEventKeyNoteController *createKeynoteControllerWithEvent(WBRKEvent *event, bool isEdited,
                                                                 bool isDocumentEdited, WBRKEventManager *manager,
                                                                 const QVariantList &contacts,
                                                                 QObject *documentDelegate) override;
    void addIconWindow(WCLKTaskKeyNoteController *controller) override;

private:
    WCLKEventKeyNoteController *shown(WCLKEventKeyNoteController *card) const;
    WBRKEventManager *localStore(WBRKEventManager *manager) const;
    QObject *localDelegate(QObject *delegate) const;

    QPointer<WABEventLocalController> m_pane;
};
