#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

// Colour helpers shared by every view: the hexadecimal colour codes in which
// colours are stored and exchanged (category colours, iCalendar values) and
// the palette of named interface colours.
//
// Qt has one RGB space; the calibrated and device spaces of the original
// palette both map to plain sRGB QColors here.
namespace WFKColorAdditions {

// "#RRGGBB" in upper-case hexadecimal; each 16-bit component scaled to 0..255
// and truncated (0.5 gives 7F). Alpha is not written. An invalid colour
// gives "#000000".
QString hexadecimalCode(const QColor &color);

// Reads an optional "#", then skips white space and takes the leading run of
// hexadecimal digits: six digits are RRGGBB (opaque), eight are RRGGBBAA.
// Anything after the run is ignored. Any other run length gives an invalid
// QColor (the "no colour" answer).
QColor colorWithHexadecimalCode(QStringView code);

// The colour blended toward white (highlight) or black (shadow) by the given
// fraction 0..1; alpha is kept.
QColor highlightWithLevel(const QColor &color, qreal level);
QColor shadowWithLevel(const QColor &color, qreal level);
// The colour's level in a white-only space, 0 black to 1 white: the luma of
// its red, green and blue (weights 0.299, 0.587, 0.114).
qreal whiteComponent(const QColor &color);

// Named colours, made on first use and kept for the life of the process.
const QColor &mailLikeBackgroundColor();
const QColor &mailInactiveLikeBackgroundColor();
const QColor &lighterBlueGradientColor();
const QColor &darkerBlueGradientColor();
const QColor &darkRedColor();
const QColor &darkGreenColor();
const QColor &mediumGreenColor();
const QColor &lighterNotFirstResponderBlueGradientColor();
const QColor &darkerNotFirstResponderBlueGradientColor();
const QColor &alternateRowBlueColor();
const QColor &mailLikeBulleColor();
const QColor &itunesLikeBulleColor();
const QColor &dropBlueColor();
const QColor &dropBackgroundBlueColor();
const QColor &groupTextColor();
const QColor &groupLightTextColor();
// Two 20/255 greys with alpha 0.8 and 0.83, for alternating HUD rows.
const QList<QColor> &hudAlternatingRowBackgroundColors();

} // namespace WFKColorAdditions
