#include "WABEventWindowController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCLKEventKeyNoteController.h"

WAB_DEFINE_KEYNOTE_WINDOW_OPTION_KEYS(WABEventWindowController, EventManager);
const QString kWABEventWindowControllerSetStartDate = QStringLiteral("kWABEventWindowControllerSetStartDate");
const QString kWABEventWindowControllerSetEndDate = QStringLiteral("kWABEventWindowControllerSetEndDate");

WABEventWindowController::WABEventWindowController(QObject *parent)
    : WABKeynoteWindowRegistryOf(parent)
{
}

const WABKeynoteWindowOptionKeys &WABEventWindowController::optionKeys() const
{
    static const WABKeynoteWindowOptionKeys keys = WAB_KEYNOTE_WINDOW_OPTION_KEYS(
        WABEventWindowController, EventManager, kWABEventWindowControllerSetStartDate,
        kWABEventWindowControllerSetEndDate);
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
