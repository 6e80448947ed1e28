#include "WABEventWindowController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCLKEventKeyNoteController.h"
#include "WTKIconWindow.h"

const QString kWABEventWindowControllerIsEditionMode = QStringLiteral("WABEventWindowControllerIsEditionMode");
const QString kWABEventWindowControllerWindowIsDirty = QStringLiteral("WABEventWindowControllerWindowIsDirty");
const QString kWABEventWindowControllerEventManager = QStringLiteral("WABEventWindowControllerTodoManager");
const QString kWABEventWindowControllerDocumentDelegate = QStringLiteral("WABEventWindowControllerDocumentDelegate");
const QString kWABEventWindowControllerSetAttendees = QStringLiteral("WABEventWindowControllerSetAttendees");
const QString kWABEventWindowControllerLinkedObjects = QStringLiteral("WABEventWindowControllerLinkedObjects");
const QString kWABEventWindowControllerSetCategories = QStringLiteral("WABEventWindowControllerSetCategories");
const QString kWABEventWindowControllerSetPrimaryCategory
    = QStringLiteral("WABEventWindowControllerSetPrimaryCategory");
const QString kWABEventWindowControllerSelectedTabIdentifier
    = QStringLiteral("WABEventWindowControllerSelectedTabIdentifier");
const QString kWABEventWindowControllerSetProjectsSteps = QStringLiteral("WABEventWindowControllerSetProjectsSteps");
const QString kWABEventWindowControllerSetStatus = QStringLiteral("kWABEventWindowControllerSetStatus");
const QString kWABEventWindowControllerSetStartDate = QStringLiteral("kWABEventWindowControllerSetStartDate");
const QString kWABEventWindowControllerSetEndDate = QStringLiteral("kWABEventWindowControllerSetEndDate");

WABEventWindowController::WABEventWindowController(QObject *parent)
    : WABKeynoteWindowRegistry(parent)
{
}

const WABKeynoteWindowOptionKeys &WABEventWindowController::optionKeys() const
{
    static const WABKeynoteWindowOptionKeys keys{
        kWABEventWindowControllerIsEditionMode,    kWABEventWindowControllerWindowIsDirty,
        kWABEventWindowControllerEventManager,     kWABEventWindowControllerDocumentDelegate,
        kWABEventWindowControllerSetAttendees,     kWABEventWindowControllerLinkedObjects,
        kWABEventWindowControllerSetCategories,    kWABEventWindowControllerSelectedTabIdentifier,
        kWABEventWindowControllerSetProjectsSteps, kWABEventWindowControllerSetStatus,
        kWABEventWindowControllerSetStartDate,     kWABEventWindowControllerSetEndDate,
        kWABEventWindowControllerSetPrimaryCategory};
    return keys;
}

WCLKTaskKeyNoteController *WABEventWindowController::createKeynoteController(WBRKCalendarElement *record,
                                                                            const QVariantMap &options)
{
    return createKeynoteControllerWithEvent(
        static_cast<WBRKEvent *>(record), options.value(kWABEventWindowControllerIsEditionMode).toBool(),
        options.value(kWABEventWindowControllerWindowIsDirty).toBool(),
        qobject_cast<WBRKEventManager *>(options.value(kWABEventWindowControllerEventManager).value<QObject *>()),
        options.value(kWABEventWindowControllerSetAttendees).toList(),
        options.value(kWABEventWindowControllerDocumentDelegate).value<QObject *>());
}

WCLKEventKeyNoteController *WABEventWindowController::createKeynoteControllerWithEvent(
    WBRKEvent *event, bool isEdited, bool isDocumentEdited, WBRKEventManager *manager, const QVariantList &contacts,
    QObject *documentDelegate)
{
    Q_UNUSED(event);
    Q_UNUSED(isEdited);
    Q_UNUSED(isDocumentEdited);
    Q_UNUSED(contacts);
    Q_UNUSED(documentDelegate);
    return new WCLKEventKeyNoteController(manager);
}

void WABEventWindowController::applyExtraEditionOptions(WCLKTaskKeyNoteController *controller,
                                                        const QVariantMap &options)
{
    auto *eventController = static_cast<WCLKEventKeyNoteController *>(controller);
    if (options.contains(kWABEventWindowControllerSetStartDate))
        eventController->setStartDate(options.value(kWABEventWindowControllerSetStartDate).toDateTime());
    if (options.contains(kWABEventWindowControllerSetEndDate))
        eventController->setEndDate(options.value(kWABEventWindowControllerSetEndDate).toDateTime());
}

WCLKEventKeyNoteController *WABEventWindowController::openInSeparateWindowWithEvent(WBRKEvent *event,
                                                                                   const QVariantMap &options)
{
    return static_cast<WCLKEventKeyNoteController *>(openWindow(event, options));
}

WCLKEventKeyNoteController *WABEventWindowController::editInSeparateWindowWithEvent(WBRKEvent *event,
                                                                                   const QVariantMap &options)
{
    return openInSeparateWindowWithEvent(event, options);
}

WCLKEventKeyNoteController *WABEventWindowController::openInSeparateWindowWithEvent(WBRKEvent *event,
                                                                                   WBRKEventManager *manager,
                                                                                   QObject *documentDelegate)
{
    return openInSeparateWindowWithEvent(event, openingOptions(false, false, manager, {}, documentDelegate));
}

void WABEventWindowController::openInSeparateWindow(const QList<WBRKEvent *> &events, WBRKEventManager *manager,
                                                    QObject *documentDelegate)
{
    openEachInSeparateWindow({events.cbegin(), events.cend()}, false, manager, documentDelegate);
}

WCLKEventKeyNoteController *WABEventWindowController::editInSeparateWindowWithEvent(
    WBRKEvent *event, bool isEdited, WBRKEventManager *manager, const QVariantList &contacts,
    QObject *documentDelegate)
{
    return openInSeparateWindowWithEvent(event, openingOptions(true, isEdited, manager, contacts, documentDelegate));
}

void WABEventWindowController::editInSeparateWindow(const QList<WBRKEvent *> &events, WBRKEventManager *manager,
                                                    QObject *documentDelegate)
{
    openEachInSeparateWindow({events.cbegin(), events.cend()}, true, manager, documentDelegate);
}

WCLKEventKeyNoteController *WABEventWindowController::openInSeparateWindowWithEvent(
    WBRKEvent *event, bool isEdited, bool isDocumentEdited, WBRKEventManager *manager, const QVariantList &contacts,
    QObject *documentDelegate)
{
    return openInSeparateWindowWithEvent(event,
                                         openingOptions(isEdited, isDocumentEdited, manager, contacts, documentDelegate));
}
