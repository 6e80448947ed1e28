#pragma once

class QString;
class QWidget;

namespace platform {

// Gives the controls of the program that show no text of their own a name
// for assistive technology: a button drawn as a picture is named by its
// tool tip, a field by its placeholder or its tool tip. A name the code
// gives stays. Once for the application (its event filter), before the
// first window shows.
void nameControlsForAssistiveTechnology();

// The name that rule gives a widget now; empty when it has its own or none
// can be found.
QString fallbackAccessibleName(const QWidget *widget);

} // namespace platform
