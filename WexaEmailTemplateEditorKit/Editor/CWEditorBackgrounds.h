#pragma once

#include <QColor>

// The grounds of the template editor's bars. The colours are plain functions
// so that tests read them without painting.
namespace CWEditorBackgrounds {

// Light grey (two thirds white) lightened by the fraction toward white.
QColor lightGrayLightened(qreal fraction);
// The toolbar: light grey lightened by 0.3, a line of white 0.98 on top and
// a grey (half white) line at the bottom, each one point.
QColor toolbarFill();
QColor toolbarTopLine();
// The fields' band: a gradient from light grey lightened by 0.3 (top) to
// light grey lightened by 0.7 (bottom), with the same grey bottom line.
QColor editionGradientTop();
QColor editionGradientBottom();
QColor bottomLine();

} // namespace CWEditorBackgrounds

