#pragma once

#include <QImage>
#include <QSize>

#include <optional>

namespace platform {

// The picture dragged with several items: the image shrunk into a 40 x 40
// square with a red count badge in its top right corner.

inline constexpr int kCountDragImageSide = 40;

// The badge for a count of so many decimal digits: 1 or 2, 3, 4 or 5 digits
// each have their own width; longer counts get no badge.
std::optional<QSize> countBadgeSize(int digits);
// The badge picture alone (a red lozenge with a white rim), without text.
QImage countBadgeImage(int digits);

// 40 x 40: the image scaled into the lower-left 32 x 32 square and, for a
// count above 1 of at most five digits, the badge with the count in white
// bold 13-point text.
QImage countBadgeDragImage(const QImage &image, qint64 count);

// The image on a dark rounded backing (black at 70 %, corner radius 5), for
// drags out of dark translucent lists.
QImage darkBackedDragImage(const QImage &image);

} // namespace platform
