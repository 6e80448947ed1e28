#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

// The hexadecimal colour codes in which colours are stored and exchanged
// (category colours, iCalendar values, message colours between programs).
namespace platform {

// "#RRGGBB" in upper-case hexadecimal; each 16-bit component scaled to 0..255
// and truncated (0.5 gives 7F). Alpha is not written. An invalid colour
// gives "#000000".
QString hexadecimalCode(const QColor &color);

// Reads an optional "#", then skips white space and takes the leading run of
// hexadecimal digits: six digits are RRGGBB (opaque), eight are RRGGBBAA.
// Anything after the run is ignored. Any other run length gives an invalid
// QColor (the "no colour" answer).
QColor colorWithHexadecimalCode(QStringView code);

} // namespace platform
