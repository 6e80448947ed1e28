#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class WTKCheckButtonCell;
class WTKLevelSliderCell;
struct WABListCellLook;

// How the task, event and project lists draw what a cell's look says: the
// picture it names, centred in the cell, or its title on one line (the main
// part, then the second part), struck through when the look says so.
namespace WABListCellPainter {

// The largest side a list picture is drawn with.
constexpr int kImageSide = 16;

// Draws the picture the name gives (WABTaskImages::imageForName) centred
// in the cell, scaled down to 16 points when larger; false when the name
// gives no picture (nothing is drawn then).
bool drawImage(QPainter *painter, const QRect &cell, const QString &imageName);
// The same for a picture at hand (an event's flag, a type picture): drawn
// at its own size when it fits, never stretched; false for a null image.
bool drawImage(QPainter *painter, const QRect &cell, const QImage &image);

// Draws a picture (a category's) at the left end of a cell's text, 14
// points square and centred on the cell's height; gives the rectangle left
// to the text after it (`text` itself for a null picture).
QRect drawLeadingImage(QPainter *painter, const QRect &cell, const QRect &text, const QImage &image);

// Draws the look's main title and second part, elided at the right end,
// 4 points in from the sides; cells of 24 points or less centre it.
void drawTitle(QPainter *painter, const QRect &cell, const WABListCellLook &look, const QFont &font,
               const QColor &color);

// The look's text as drawTitle writes it.
QString titleText(const WABListCellLook &look);

// Draws a second part (a date's time) at the right end of a cell's text,
// as the toolkit's image-text cell lays it out: only when the text's room
// is more than 40 points wider than it, else it is left out. Gives the room
// left to the main title before it.
QRect drawSecondPart(QPainter *painter, const QRect &text, const QString &secondPart, const QFont &font,
                     const QColor &color);

// The place of a row's action button (the toolkit's arrow) at the right
// end of a cell: at its own size, 3 points in, centred on the height; empty
// when the cell is too narrow to give it room beside a text.
QRect actionButtonRect(const QRect &cell);
// Draws the action button there, its selected picture on a selected row;
// gives the rectangle left to the text before it (`text` itself when the
// cell has no room for the button).
QRect drawActionButton(QPainter *painter, const QRect &cell, const QRect &text, bool selected);

// Draws a task's status box: the toolkit's check box, in the colour mode
// ("TaskCheckBoxButtonMode") and colour given (invalid: the box's own), in
// the state of the flag (1 on, -1 mixed, 0 off), centred in the cell, in
// the box's disabled images when it cannot be ticked. The cell is the
// caller's, kept from row to row so that it keeps its images while the mode
// and colour stay.
void drawStatusBox(QPainter *painter, const QRect &cell, WTKCheckButtonCell &box, int flag, int colorMode,
                   const QColor &color, bool enabled);

// Draws a priority 0 to 5 as the toolkit's level squares across the cell
// (a click maps back along the same bar, wtkSliderValueAtX).
void drawPriority(QPainter *painter, const QRect &cell, WTKLevelSliderCell &bar, int level, bool focused);

} // namespace WABListCellPainter
