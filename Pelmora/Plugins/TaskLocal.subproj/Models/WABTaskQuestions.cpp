#include "WABTaskQuestions.h"
#include "WABTasksString.h"

#include "platform/ui/Alert.h"

namespace WABTaskQuestions {

namespace {

platform::AlertRequest organizerOnly(bool subscribed)
{
    platform::AlertRequest request;
    request.messageText = subscribed ? WABTasksString("Read-only Task") : WABTasksString("You were invited to this task");
    request.informativeText = WABTasksString("Only the organizer person can modify this task.");
    request.buttons = {WABTasksString("OK")};
    return request;
}

} // namespace

void tellOrganizerOnly(bool subscribed)
{
    platform::Alert::run(organizerOnly(subscribed));
}

void showOrganizerOnly(bool subscribed)
{
    platform::Alert::show(organizerOnly(subscribed), nullptr);
}

OccurrenceEdit askEditOccurrence()
{
    platform::AlertRequest request;
    request.messageText = WABTasksString("Editing a recurring task");
    request.informativeText = WABTasksString("Do you want to edit the task occurrence or the source of this task "
                                             "occurence?\nSource changes will be applied to all occurences.");
    request.buttons = {WABTasksString("Edit this occurence"), WABTasksString("Cancel"),
                       WABTasksString("Edit the source")};
    const int button = platform::Alert::run(request).button;
    return button == 0 ? OccurrenceEdit::ThisOccurrence : button == 2 ? OccurrenceEdit::Source : OccurrenceEdit::Cancel;
}

bool askChangeSource(bool editing)
{
    platform::AlertRequest request;
    request.messageText = WABTasksString("Changing a task \"source\" of occurrences");
    request.informativeText =
        editing ? WABTasksString("You are going to edit a task which is a source of occurrences. Every changes you "
                                 "made will be applied to occurences.")
                : WABTasksString("You are going to modify a task which is a source of occurrences. Every changes you "
                                 "made will be applied to occurences.");
    request.buttons = {WABTasksString("OK"), WABTasksString("Cancel")};
    return platform::Alert::run(request).button == 0;
}

} // namespace WABTaskQuestions
