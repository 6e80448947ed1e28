#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;
class WTKImageTextCell;

// The 16-point icons of the filter lists, drawn here: "Person16",
// "Company16", "Me16" (the user's own card), "contacts" (a list of people),
// "unknownPerson" (a faceless person), "SmartFilterTask16",
// "SmartFilterEvent16", "SmartFilterProject16" (a trailing ".tiff" is
// ignored), the Find button of rows that hold a search and the small
// button of contact rows.
namespace WABFilterRowArtwork {

// A null image for a name not drawn here.
QImage image(const QString &name);
// Grey on a plain row, white on a selected one.
QImage findImage(bool selected);
// Gives a row cell's right action button the Find pictures: grey, white
// while the row is selected.
void setFindButtonImages(WTKImageTextCell &cell);
// The small button of a person or company row, in `button`: a disc with an
// arrow pointing right, grey with a white arrow on a plain row, white with
// an arrow of the selection's colour on the selected one.
void drawRowButton(QPainter &painter, const QRectF &button, bool selected, const QColor &selectionColor);
// Gives a row cell's second (almost-right) action button those pictures.
void setRowButtonImages(WTKImageTextCell &cell);

} // namespace WABFilterRowArtwork
