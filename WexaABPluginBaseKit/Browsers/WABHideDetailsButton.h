#pragma once

class QToolButton;
class QWidget;

// The small borderless button at the right of a list's title row that
// closes and opens the details pane: 16 by 17, image only, no focus, a
// momentary button (its owner says what a click does and may give it another
// picture). Its picture follows the palette: turned over in a dark one.
namespace WABHideDetailsButton {

QToolButton *make(QWidget *parent = nullptr);

} // namespace WABHideDetailsButton
