#pragma once

#include "WABEventWindowController.h"
#include "WABLocalWindowControllerOf.h"
#include "WABMeetingWindows.h"

class WABEventLocalController;

// What the events module's windows take from the events pane.
struct WABEventLocalWindowKind
{
    using Pane = WABEventLocalController;
    using Record = WBRKEvent;
    using Manager = WBRKEventManager;
    using KeyNote = WCLKEventKeyNoteController;
    static Pane *sharedPane();
    static Manager *store(Pane *pane);
    static WABCalendarDetailsViewController *details(Pane *pane);
    static QString quickEditTitle();
    static QString quickEditText();
    static void show(KeyNote *card);
    static QList<Record *> detachedOccurrences(Record *source) { return source->recurevents(); }
    static constexpr bool editOptionsForceEdition = true;
    static constexpr bool listsBringForward = true;
};

// The windows of the user's own events (WABLocalWindowControllerOf), with
// the events pane's store and delegate. Found by the class name
// "WABEventLocalWindowController".
class WABEventLocalWindowController
    : public WABLocalWindowControllerOf<WABEventWindowController, WABEventLocalWindowKind>,
      public WABMeetingWindows
{
    Q_OBJECT
    Q_INTERFACES(WABMeetingWindows)
public:
    static WABEventLocalWindowController *sharedInstance();
    explicit WABEventLocalWindowController(QObject *parent = nullptr);

    void setLocalPane(WABEventLocalController *pane) { setLocal(pane); }
    WABEventLocalController *localPane() const { return local(); }

    Q_INVOKABLE void openInSeparateWindowWithEventId(const QString &uniqueId) { openLocalWithId(uniqueId); }
    Q_INVOKABLE void editInSeparateWindowWithEventId(const QString &uniqueId) { editLocalWithId(uniqueId); }
    void editMeetingWithId(const QString &uniqueId) override { editLocalWithId(uniqueId); }
    Q_INVOKABLE void openInSeparateWindowWithEvent(QObject *event) { openLocalObject(event); }

    WCLKEventKeyNoteController *openEvent(WBRKEvent *event, WBRKEventManager *manager = nullptr,
                                          QObject *documentDelegate = nullptr)
    {
        return openLocal(event, manager, documentDelegate);
    }
    void openEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager = nullptr)
    {
        openLocals(events, manager);
    }
    WCLKEventKeyNoteController *editEvent(WBRKEvent *event, bool isEdited = false, WBRKEventManager *manager = nullptr,
                                          const QVariantList &contacts = {})
    {
        return editLocal(event, isEdited, manager, contacts);
    }
    WCLKEventKeyNoteController *editEventWithOptions(WBRKEvent *event, QVariantMap options)
    {
        return editLocalWithOptions(event, std::move(options));
    }
    // A new event's window with those options (other modules reach it by
    // class name: a project step opens one already linked to it).
    Q_INVOKABLE QObject *editNewEventWithOptions(const QVariantMap &options)
    {
        return editLocalWithOptions(nullptr, options);
    }
    void editEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager = nullptr)
    {
        editLocals(events, manager);
    }

    // Quitting and restoring reach these by name.
    Q_INVOKABLE bool closeAllWindows() { return WABEventWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABEventWindowController::closeAllEditedWindows(); }
    // A deleted event's window closes without saving (the invitations reach it by name).
    Q_INVOKABLE void forceClosingWindowForEvent(QObject *event)
    {
        forceClosingWindowFor(qobject_cast<const WBRKCalendarElement *>(event));
    }

protected:
    WCLKEventKeyNoteController *createKeynoteControllerWithEvent(WBRKEvent *event, bool isEdited,
                                                                 bool isDocumentEdited, WBRKEventManager *manager,
                                                                 const QVariantList &contacts,
                                                                 QObject *documentDelegate) override;
    void addIconWindow(WCLKTaskKeyNoteController *controller) override;
};
