#pragma once

#include <QImage>
#include <QString>

// The toolkit's own artwork for split views, scrollers and list cells,
// drawn with QPainter: divider bars and dimples, scroller tracks, knob slices
// and arrows in four themes, disclosure triangles, the action button
// arrows, the progress animation strips and the row patterns.
//
// registerImages() makes every picture once and registers it as a named
// image under the resource name the classes look up, so a picture file of
// that name in the toolkit's resources takes precedence.
namespace WTKListArtwork {

void registerImages();

// The toolkit picture of that name (artwork registered first); null when
// there is none.
QImage image(const QString &name);

// Size of one frame of the progress strips, and their frame count.
constexpr int progressFrameSize = 24;
constexpr int progressFrameCount = 12;

} // namespace WTKListArtwork
