#pragma once

// The questions and notices that the list, its details pane and the task
// windows share about read-only tasks and repeating tasks.
namespace WABTaskQuestions {

// "Read-only Task" for a subscribed task, "You were invited to this task"
// for an invitation: only the organizer can change it.
void tellOrganizerOnly(bool subscribed);
// The same notice shown without waiting for its answer: for a press on the
// list, which must not run a nested event loop.
void showOrganizerOnly(bool subscribed);

// Opening an occurrence for editing: this occurrence, nothing, or its source.
enum class OccurrenceEdit { ThisOccurrence, Cancel, Source };
OccurrenceEdit askEditOccurrence();

// Changing (a status, a priority) or editing a source of occurrences:
// true for OK, false for Cancel.
bool askChangeSource(bool editing);

} // namespace WABTaskQuestions
