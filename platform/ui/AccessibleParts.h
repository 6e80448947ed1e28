#pragma once

#include <QAccessible>

class QWidget;

namespace platform {

// Assistive technology reads the parts a view draws itself (the events of
// a calendar, the segments of a bar, the days of a month) as nodes of their
// own. A view offers them through an invokable
//     Q_INVOKABLE QVariantList accessibleParts() const;
// each part a map: "title" (its name), "rect" ([x, y, width, height] in the
// view), and optionally "selected" (bool), "role" (a QAccessible::Role) and
// "time" (added to the name). The view itself gets `role` and keeps its
// accessible name. Call once per view, before it is shown.
void exposeAccessibleParts(QWidget *view, QAccessible::Role role = QAccessible::Client);

// A window or widget read with another role than its class gives (a
// reminder window read as an alert).
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

} // namespace platform
