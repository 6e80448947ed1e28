#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

class QWidget;
class WABProjectStep;
class WBRKEvent;

// The label (category) and project menus of the events list, as plain
// rules: which items are on and enabled for the selected events, and what
// choosing one does.
namespace WABEventListMenus {

// What the rules need of one selected event.
struct Selected
{
    bool subscribed = false;  // of a subscribed (read-only) calendar
    bool quickEdited = false; // being quick edited in the details pane
    QSet<QString> categoryIds; // its categories (its source's for an occurrence)
};
// `quickEditedUid`: the unique id the details pane quick edits, or empty.
Selected describe(const WBRKEvent *event, const QString &quickEditedUid);

struct ItemState
{
    bool enabled = false;
    bool checked = false;
};
// A label item: off and disabled without a selection; for one event on
// when the event has the category, enabled unless it is subscribed or
// quick edited; for several off, enabled unless the last one is subscribed
// or any is quick edited.
ItemState labelItem(const QList<Selected> &selection, const QString &categoryId);
// Project items: disabled without a selection or when a selected event is
// subscribed.
bool projectItemsEnabled(const QList<Selected> &selection);
// Whether a command of the menu bar acts on the selected events (copy,
// cut, delete, duplicate, open, label, export, mail): it is disabled while
// none is selected.
bool needsSelection(const QByteArray &selector);

// The event a label or a project applies to: a generated occurrence stands
// for its source; a detached occurrence is itself.
WBRKEvent *target(WBRKEvent *event);
// Makes the category the primary one of every event (subscribed ones are
// read-only and left alone); answers the events changed.
QList<WBRKEvent *> markWithCategory(const QList<WBRKEvent *> &events, const QString &categoryId);
// Adds every event (subscribed ones left out) to the step's project as a
// resource of that step and saves the project; a failed save is logged
// and shown on `window`. Answers whether the project was saved.
bool addToProject(const QList<WBRKEvent *> &events, WABProjectStep *step, QWidget *window);

} // namespace WABEventListMenus
