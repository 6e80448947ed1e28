#include "WABEventAttachmentController.h"

#include "WBRKEvent.h"
#include "WTKSplitView.h"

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

void WABEventAttachmentController::tabViewBuilt()
{
    // A double click on the divider between the list and the preview does
    // not fold either away: the list and the preview both stay in reach.
    WTKSplitView *split = docSplitView();
    split->lockClickSplitter();
    if (QSplitterHandle *divider = split->handle(1))
        divider->setObjectName(dividerName);
}
