#include "WABEventAttachmentController.h"

#include "WBRKEvent.h"

#include "platform/foundation/LocalizedString.h"

namespace {

QString eventsString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("EventsStrings"));
}

} // namespace

WABEventAttachmentController::WABEventAttachmentController(QObject *parent)
    : WABRecordAttachmentController(
          Texts{QStringLiteral("EventsStrings"), filterKey, eventsString("No Event Selected"),
                eventsString("No Event Title"), eventsString("Event File Attachment"),
                eventsString("Select the files your want to attach to this event"),
                platform::localizedString(QStringLiteral("Add an File"), QStringLiteral("TasksStrings"))},
          parent)
{
}

bool WABEventAttachmentController::acceptsOwner(QObject *record) const
{
    return qobject_cast<WBRKEvent *>(record) != nullptr;
}
