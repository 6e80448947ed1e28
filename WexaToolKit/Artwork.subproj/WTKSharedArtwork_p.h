#pragma once

#include <QImage>

// The toolkit pictures that controls of more than one artwork set look up
// by the same name: the grip dot "bitogno" (split view dividers, the
// gradient slider's knob width), the small down triangles "triangle",
// "trianglePressed" and "pulldownArrow.tiff" (metal and square pop-ups,
// details pop-ups, token fields) and the white disclosure triangles
// "ExpandedTriangleWhite.tiff" and "CollapsedTriangleWhite" (HUD sections,
// section title buttons).
//
// Each name is one picture, registered here only; every artwork set that
// needs one of them calls registerImages(). Were each set to draw its own,
// the set registered last would decide what the others draw and measure.
namespace WTKSharedArtwork {

void registerImages();

// A transparent picture of that size in points, to paint the toolkit's
// artwork on.
QImage blankImage(int width, int height);

} // namespace WTKSharedArtwork
