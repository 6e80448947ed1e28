#pragma once

#include <QColor>
#include <QList>
#include <QFlags>
#include <QPageLayout>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>

class QDate;
class QFont;
class QFontMetricsF;
class QPainter;
class WBRKEvent;

// The thin frame the page envelope draws around a page: one point outside
// the page on every side.
QRectF WCLKEnvelopeOutline(const QRectF &pageRect);
// Strokes that frame in light grey, 0.8 point wide.
void WCLKDrawEnvelopeOutline(QPainter &painter, const QRectF &pageRect);

// Writes `pageCount` sheets of the layout's paper to a PDF file, in points;
// drawPage(index, painter) draws page `index` with the painter's origin at
// the page's top-left corner, inside the margins, unclipped as on the
// printer (a page keeps inside its rectangle). With `outline`, each page
// gets its envelope frame. Answers false when the file cannot be written.
bool WCLKWritePdf(const QString &path, const QPageLayout &layout, int pageCount,
                  const std::function<void(int, QPainter &)> &drawPage, bool outline = false);

// The platform's system font at a size in points (one to a pixel on the page).
QFont WCLKPrintSystemFont(int size, bool bold = false);
// The start of `text` that a line of `width` holds when the text wraps by
// characters: whole characters only.
QString WCLKFittingByCharacters(const QString &text, const QFontMetricsF &metrics, qreal width);

// The light fill of an event bar or box on paper: its colour lightened by
// 0.7 toward white.
QColor WCLKPrintFillColor(const QColor &color);
// The corners of a printed piece that are rounded.
enum class WCLKPrintCorner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
Q_DECLARE_FLAGS(WCLKPrintCorners, WCLKPrintCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(WCLKPrintCorners)
// A rectangle rounded at the corners given, square at the others.
QPainterPath WCLKPrintRoundedPath(const QRectF &rect, WCLKPrintCorners corners, qreal radius);
// A bar whose left and right corners are rounded where asked.
QPainterPath WCLKPrintBarPath(const QRectF &rect, bool roundLeft, bool roundRight, qreal radius);

// The outline of an event box or bar on paper: the colour itself when dark,
// the colour shadowed by `lightShadow` when light.
QColor WCLKPrintStrokeColor(const QColor &color, qreal lightShadow = 0.3);

// A printed event piece as its draw modes shape it (corner radius 2): what
// is filled, what is stroked, and the rectangle it takes.
struct WCLKPrintedShape
{
    QRectF rect;
    QPainterPath fill;
    QPainterPath stroke;
    // A whole box shorter than 10 points: drawn 10 high with its title on
    // one line, outlined darker when light (shadowed by 0.8).
    bool smallBox = false;
};
// A box of the hour grid, its start at the top: rounded at its closed
// ends; one that runs on at both ends strokes only its sides.
WCLKPrintedShape WCLKPrintedBoxShape(const QRectF &rect, bool closedStart, bool closedEnd);
// A bar of the all-day strip, its start at the left: rounded at its closed
// ends; one that runs on at both ends strokes only its top and bottom lines.
WCLKPrintedShape WCLKPrintedBarShape(const QRectF &rect, bool closedStart, bool closedEnd);
// Fills the shape with the light fill of the colour and strokes it 0.5 wide
// in the outline colour.
void WCLKDrawPrintedShape(QPainter &painter, const WCLKPrintedShape &shape, const QColor &color);
// The text of a printed box: the summary, " - " and the start time.
QString WCLKPrintedBoxText(const WBRKEvent &event);

// While the process's debug flag is on (platform::isDebugEnabled), the
// printed events frame the rectangles they lay out: the text lines of
// month lines and of boxes drawn at their smallest in orange, the bars of
// the all-day strip in red and the text line of a bar that began earlier in
// yellow. Off, nothing is drawn.
enum class WCLKPrintDebugFrame { Text, Bar, ContinuedBarText };
void WCLKFramePrintedRectWhenDebugging(QPainter &painter, const QRectF &rect, WCLKPrintDebugFrame kind);

class WBRKEvent;
class WCLKCategoryController;

// One category of a printed legend.
struct WCLKLegendEntry
{
    QString name;
    QColor color;
    bool operator==(const WCLKLegendEntry &) const = default;
};
// The distinct categories of the events, by name compared literally
// (capitals before small letters). An event without a
// category (or whose id names none) adds nothing, except that with
// `noCategoryWhenAlone` a page none of whose events has a category (or that
// has no events) shows the store's "No Category". Without a category controller the legend is empty.
QList<WCLKLegendEntry> WCLKPrintLegendEntries(const QList<WBRKEvent *> &events, const WCLKCategoryController *categories,
                                              bool noCategoryWhenAlone);
// Draws the legend as one wrapping line of colour swatches and names,
// separated by " , ", in the page font + 2 points, cut at the rectangle; a
// space stands after each swatch and before each separator, then the
// piece's own text (" " and the name, or " , "). Where a line breaks, the
// separator's comma ends the line when it fits there, else it opens the
// next line.
// The week and day pages put the separator before every entry, the first
// one included; the month page only between entries.
void WCLKDrawPrintLegend(QPainter &painter, const QRectF &rect, const QList<WCLKLegendEntry> &entries, int fontSize,
                         bool separatorBeforeFirst = false);

// A day as the shared formatters write it without time, in the short or the
// long date style (the long one names no weekday); empty for no day.
QString WCLKPrintedDayText(const QDate &day, bool longStyle = false);
