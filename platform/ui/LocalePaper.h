#pragma once

#include <QPageSize>

namespace platform {

// The standard paper the person's locale prints on (LC_PAPER: A4 in most
// of the world, US Letter in North America), read once; every print window
// starts on it.
QPageSize localePaperSize();

// The same, from a paper size in millimetres as the C library gives it: the
// standard size it stands for (A4, Letter, ...), or a custom size.
QPageSize paperSizeFromMillimetres(int width, int height);

} // namespace platform
