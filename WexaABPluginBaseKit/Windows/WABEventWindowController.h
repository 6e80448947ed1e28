#pragma once

#include "WABKeynoteWindowRegistry.h"

class WBRKEvent;
class WBRKEventManager;
class WCLKEventKeyNoteController;

// Option keys of the event windows (their values are the stored texts; the
// manager key keeps its historical "TodoManager" text).
extern const QString kWABEventWindowControllerIsEditionMode;
extern const QString kWABEventWindowControllerWindowIsDirty;
extern const QString kWABEventWindowControllerEventManager;
extern const QString kWABEventWindowControllerDocumentDelegate;
extern const QString kWABEventWindowControllerSetAttendees;
extern const QString kWABEventWindowControllerLinkedObjects;
extern const QString kWABEventWindowControllerSetCategories;
// A category unique id: the new record's primary category.
extern const QString kWABEventWindowControllerSetPrimaryCategory;
extern const QString kWABEventWindowControllerSelectedTabIdentifier;
extern const QString kWABEventWindowControllerSetProjectsSteps;
extern const QString kWABEventWindowControllerSetStatus;
extern const QString kWABEventWindowControllerSetStartDate;
extern const QString kWABEventWindowControllerSetEndDate;

// The event windows: one WCLKEventKeyNoteController per event or occurrence.
// The events module and the event sharing plug-in subclass it.
class WABEventWindowController : public WABKeynoteWindowRegistry
{
    Q_OBJECT
public:
    explicit WABEventWindowController(QObject *parent = nullptr);

    WCLKEventKeyNoteController *openInSeparateWindowWithEvent(WBRKEvent *event, const QVariantMap &options);
    WCLKEventKeyNoteController *editInSeparateWindowWithEvent(WBRKEvent *event, const QVariantMap &options);
    WCLKEventKeyNoteController *openInSeparateWindowWithEvent(WBRKEvent *event, WBRKEventManager *manager,
                                                              QObject *documentDelegate);
    void openInSeparateWindow(const QList<WBRKEvent *> &events, WBRKEventManager *manager,
                              QObject *documentDelegate);
    WCLKEventKeyNoteController *editInSeparateWindowWithEvent(WBRKEvent *event, bool isEdited,
                                                              WBRKEventManager *manager,
                                                              const QVariantList &contacts,
                                                              QObject *documentDelegate);
    void editInSeparateWindow(const QList<WBRKEvent *> &events, WBRKEventManager *manager,
                              QObject *documentDelegate);
    // Opens directly with the flags given.
    WCLKEventKeyNoteController *openInSeparateWindowWithEvent(WBRKEvent *event, bool isEdited,
                                                              bool isDocumentEdited, WBRKEventManager *manager,
                                                              const QVariantList &contacts,
                                                              QObject *documentDelegate);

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
