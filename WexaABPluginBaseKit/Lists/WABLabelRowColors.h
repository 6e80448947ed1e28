#pragma once

#include <QColor>

// The colours of a list row in the colour of its record's label, as the
// appearance preferences ask: the text in the label colour, the background
// in a lightened label colour, grey while the record is quick-edited.
namespace WABLabelRowColors {

// The text colour: grey while quick-edited; else, with `colorText` and a
// label colour, the label colour (half opaque when lightened, darkened by
// 0.4 when too light to read); else black (half opaque when lightened).
QColor textColor(const QColor &label, bool colorText, bool quickEdited, bool lightened = false);
// The background: none unless asked for and the label has a colour; then
// the label colour lightened by the brightness level (0 to 1).
QColor backgroundColor(const QColor &label, bool colorBackground, double brightness);

} // namespace WABLabelRowColors
