#pragma once

#include <QImage>
#include <QString>

class WTKImageTextCell;

// The 16-point icons of the filter lists, drawn here: "Person16",
// "Company16", "Me16" (the user's own card), "contacts" (a list of people),
// "unknownPerson" (a faceless person), "SmartFilterTask16",
// "SmartFilterEvent16", "SmartFilterProject16" (a trailing ".tiff" is
// ignored), and the Find button of rows that hold a search.
namespace WABFilterRowArtwork {

// A null image for a name not drawn here.
QImage image(const QString &name);
// Grey on a plain row, white on a selected one.
QImage findImage(bool selected);
// Gives a row cell's right action button the Find pictures: grey, white
// while the row is selected.
void setFindButtonImages(WTKImageTextCell &cell);

} // namespace WABFilterRowArtwork
