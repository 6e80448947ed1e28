#pragma once

#include <QImage>
#include <QString>

// The toolkit's own artwork for its text fields and combo boxes, drawn with
// QPainter and registered under the picture names the controls look up (a
// picture file of the same name in the toolkit's resources takes
// precedence): "combobox_off", "combobox_on", "pcgcombobox_off",
// "pcgcombobox_on", "info", "SAddPic.tiff", "SAddPicD.tiff",
// "backtextfield", "bitogno".
namespace WTKFieldArtwork {

void registerImages();

// The toolkit picture of that name; a null image when there is none.
QImage toolkitImage(const QString &name);

} // namespace WTKFieldArtwork
