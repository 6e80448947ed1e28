#pragma once

#include "WABKeynoteWindowRegistryOf.h"

// The typed entry points take the event and its store and answer its card.
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCLKEventKeyNoteController.h"

// Option keys of the event windows (their values are the stored texts; the
// manager key keeps its historical "TodoManager" text), and the event's dates.
WAB_DECLARE_KEYNOTE_WINDOW_OPTION_KEYS(WABEventWindowController, EventManager);
extern const QString kWABEventWindowControllerSetStartDate;
extern const QString kWABEventWindowControllerSetEndDate;

// The event windows: one WCLKEventKeyNoteController per event or occurrence.
// The events module and the event sharing plug-in subclass it.
class WABEventWindowController
    : public WABKeynoteWindowRegistryOf<WBRKEvent, WBRKEventManager, WCLKEventKeyNoteController>
{
    Q_OBJECT
public:
    explicit WABEventWindowController(QObject *parent = nullptr);

    // Both open or bring forward the event's window; the options say the mode.
    WCLKEventKeyNoteController *openInSeparateWindowWithEvent(WBRKEvent *event, const QVariantMap &options)
    {
        return openRecord(event, options);
    }
    WCLKEventKeyNoteController *editInSeparateWindowWithEvent(WBRKEvent *event, const QVariantMap &options)
    {
        return openRecord(event, options);
    }
    WCLKEventKeyNoteController *openInSeparateWindowWithEvent(WBRKEvent *event, WBRKEventManager *manager,
                                                              QObject *documentDelegate)
    {
        return openRecord(event, false, false, manager, {}, documentDelegate);
    }
    WCLKEventKeyNoteController *editInSeparateWindowWithEvent(WBRKEvent *event, bool isEdited,
                                                              WBRKEventManager *manager,
                                                              const QVariantList &contacts, QObject *documentDelegate)
    {
        return openRecord(event, true, isEdited, manager, contacts, documentDelegate);
    }
    // Opens directly with the flags given.
    WCLKEventKeyNoteController *openInSeparateWindowWithEvent(WBRKEvent *event, bool isEdited,
                                                              bool isDocumentEdited, WBRKEventManager *manager,
                                                              const QVariantList &contacts,
                                                              QObject *documentDelegate)
    {
        return openRecord(event, isEdited, isDocumentEdited, manager, contacts, documentDelegate);
    }

protected:
    const WABKeynoteWindowOptionKeys &optionKeys() const override;
    WCLKTaskKeyNoteController *createKeynoteController(WBRKCalendarElement *record,
                                                       const QVariantMap &options) override;
    // Subclasses create their own key-note controller class.
    virtual WCLKEventKeyNoteController *createKeynoteControllerWithEvent(WBRKEvent *event, bool isEdited,
                                                                         bool isDocumentEdited,
                                                                         WBRKEventManager *manager,
                                                                         const QVariantList &contacts,
                                                                         QObject *documentDelegate);
    bool forceClosesLastFirst() const override { return false; }
    void applyExtraEditionOptions(WCLKTaskKeyNoteController *controller, const QVariantMap &options) override;
};
