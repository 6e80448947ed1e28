#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QLabel;
class QWidget;

// Small pieces every inspector row shares: the two highlight colours, the
// row fonts, the label set-up, the toolkit texts and pictures, and the one
// conversion from the rows' bottom-left geometry into Qt's top-left frames.
namespace WTKDetailRows {

// The label pill of a highlighted row (the platform's alternate selected
// control colour).
QColor alternateSelectedControlColor();
// The value pill of a highlighted row (the selected-text background).
QColor selectedTextBackgroundColor();

// "Helvetica" 11 and "Helvetica-Bold" 11 (Liberation Sans where Helvetica is
// missing), and the sized forms.
QFont detailsFont();
QFont boldDetailsFont();
QFont detailsFontWithSize(int size);
QFont boldDetailsFontWithSize(int size);
// "Arial" 11 of the note field.
QFont noteFont();

// A rectangle given from the bottom left of a parent `parentHeight` high, as
// a Qt frame measured from the top left.
QRect flipped(const QRectF &bottomLeftRect, qreal parentHeight);
// The reverse: a Qt frame as a bottom-left rectangle.
QRectF unflipped(const QRect &frame, qreal parentHeight);
// Places the widget at a bottom-left rectangle of its parent.
void placeBottomLeft(QWidget *widget, const QRectF &bottomLeftRect);

// A right-aligned bold label reading "label", grey, neither editable nor
// selectable, as the rows' label column shows it.
QLabel *makeRowLabel(QWidget *parent, const QColor &color);
void setLabelColor(QLabel *label, const QColor &color);
QColor labelColor(const QLabel *label);

// The text of the toolkit's strings table for the key (the key itself when
// it has none).
QString localized(const QString &key);

// The inspector's pictures, drawn once on first use and registered under
// their resource names ("pulldown", "arrow.tiff", "detailCheckBoxOn", ...).
QImage image(const QString &name);

// Whether the object has a slot or invokable method of that name, whatever
// its arguments: how optional delegate operations are looked up.
bool answers(const QObject *object, const char *name);

// Whether the user default "WTKDetailsViewDebugEnabled" is on.
bool detailsDebugEnabled();

} // namespace WTKDetailRows
