#pragma once

#include <QString>

class QToolButton;
class QWidget;

// The corner button of a module's sources pane that switches the calendar of
// the left column between its regular and its small size.
namespace WABCalendarSizeButton {

// A 16 x 17 flat button showing the regular size's picture.
QToolButton *create(QWidget *parent = nullptr);
// Size 1: the small calendar is shown and the button offers the regular one
// (a big square); any other size the reverse. The size is kept in the
// button's "calendarSize" property.
void update(QToolButton *button, int size, const QString &toolTip);

} // namespace WABCalendarSizeButton
