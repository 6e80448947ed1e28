#pragma once

#include <QImage>

// Small images the browsers' bars share.
namespace WABBrowserArtwork {

// The two-pane glyph of the details toggle (16 by 17) while the pane shows.
QImage hideDetailsImage();
// The same frame while the pane is hidden: an arrow that brings it back.
QImage showDetailsImage();
// A small grey building (48 by 48): an organisation without a logo.
QImage organizationImage();
// A folder with a check mark (48 by 48): a project.
QImage projectImage();
// The example a project's empty picture well shows (32 by 32): a grey
// folder with a check mark under a dashed frame, asking for a picture.
const QImage &dragProjectImage();

} // namespace WABBrowserArtwork
