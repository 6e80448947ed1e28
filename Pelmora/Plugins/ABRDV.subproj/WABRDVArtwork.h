#pragma once

#include <QImage>

// The contact sharing plug-in's images, drawn at the size asked.
namespace WABRDVArtwork {

enum Image { All16RDV };

QImage image(Image which, int size = 16);

} // namespace WABRDVArtwork
