#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QObject;
class WABProject;
class WBRKCalendarElement;

// The decisions of the attachment tabs of events and tasks, as plain
// functions the tabs and their tests call.
namespace WABRecordAttachmentRules {

// The items of the actions and contextual menus that act on one file.
enum class Action { Other, Reveal, Email, Fax, ProjectResource };

// The filter segment of a stored value: 1 or 2 as stored, anything else 0.
int filterSegment(const QVariant &stored);

// Whether an item may be used: without an owner nothing; the file actions
// need one selected attachment that is an existing file (addresses are
// never revealed, sent or added as resources), faxing one of the faxable
// kinds; every other item is enabled.
bool actionEnabled(Action action, const std::optional<QString> &selected, bool hasOwner);

// The divider between list and preview keeps at least 150 points on the
// left and 100 on the right.
int constrainSplitPosition(int proposed, int width);

// The projects the "Add as Resource to Project" submenu offers: every
// project of the store, archived ones too, by summary.
QList<WABProject *> projectsForMenu(QList<WABProject *> projects);

// The record whose attachments the tab shows for a selection: the one
// selected record, or the source of a selected occurrence; nothing for no
// or several records.
QObject *ownerForSelection(const QList<WBRKCalendarElement *> &selection);

} // namespace WABRecordAttachmentRules
