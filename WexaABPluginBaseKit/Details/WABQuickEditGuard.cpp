#include "WABQuickEditGuard.h"

#include "WABCalendarDetailsViewController.h"

#include "WBRKCalendarElement.h"

#include "platform/ui/Alert.h"

#include <QApplication>

namespace WABQuickEditGuard {

bool isQuickEditedIn(const WABCalendarDetailsViewController *details, const WBRKCalendarElement *element)
{
    if (!details || !element || !details->isQuickEditing())
        return false;
    // A private copy while the pane edits one, else the record itself.
    const WBRKCalendarElement *edited = qobject_cast<WBRKCalendarElement *>(details->editedOwner());
    if (!edited)
        edited = details->owner();
    return edited && edited->uniqueId() == element->uniqueId();
}

bool mayOpenBesideQuickEdit(WABCalendarDetailsViewController *details, const WBRKCalendarElement *element,
                            const QString &messageText, const QString &informativeText)
{
    if (!isQuickEditedIn(details, element))
        return true;
    if (element->isRecurrence()) {
        QApplication::beep();
        platform::AlertRequest request;
        request.messageText = messageText;
        request.informativeText = informativeText;
        platform::Alert::run(request);
        return false;
    }
    details->finishEditing();
    return true;
}

} // namespace WABQuickEditGuard
