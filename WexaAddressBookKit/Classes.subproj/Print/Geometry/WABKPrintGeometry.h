#pragma once

// The measures and decisions of contact printing, as plain functions: margin
// units, papers, envelope sizes and block defaults, label sheet grids and page
// counts, list column widths and the dealing of card entries into columns.

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/ui/LocalePaper.h"

#include <optional>

namespace WABKPrintGeometry {

// --- margins of the print window: pts, cm, inches (pop-up positions) ------
enum class MarginUnit { Points = 0, Centimetres = 1, Inches = 2 };
double convertMargin(double value, MarginUnit from, MarginUnit to);
QString marginUnitTitle(MarginUnit unit);

// --- papers -----------------------------------------------------------------
struct Paper
{
    QString title;     // "A4"
    QString paperName; // "iso-a4"
};
// The eight standard papers in menu order.
const QList<Paper> &standardPapers();
// The page size of a paper name; nullopt for a name not in the table.
std::optional<QPageSize> pageSizeForPaperName(const QString &paperName);
// The paper name of a standard page size; empty for any other size.
QString paperNameForSize(const QPageSize &size);
// The position of the last standard paper whose name is paperName; 0 when none.
int paperIndexForName(const QString &paperName);

// A custom paper: size and margins in points.
struct CustomPaper
{
    QString name;
    QSizeF size;
    QMarginsF margins;
};
// The user's custom papers: the plist "CustomPapers.plist" of our config
// folder (name -> {"width","height","left","right","top","bottom"}). Empty
// when absent; entries with a non-positive size or margins reaching the
// paper are left out.
QList<CustomPaper> customPapers();
QList<CustomPaper> customPapersFromPlist(const QVariantMap &plist);

// Whether two opposite margins leave room on the paper.
bool marginsFit(double first, double second, double paperLength);
// The print window's settings: paper, orientation, margins (points, of the
// portrait page) and the centring flags.
struct PrintInfo
{
    // The locale's paper.
    QPageLayout layout = QPageLayout(platform::localePaperSize(), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                     QPageLayout::Point);
    bool horizontallyCentered = false;
    bool verticallyCentered = false;

    QSizeF paperSize() const; // in points, oriented
    // Refused (false, nothing changed) when left + right reaches the width or
    // top + bottom the height, or a margin is negative.
    bool setMargins(const QMarginsF &margins);
    QMarginsF margins() const { return layout.margins(QPageLayout::Point); }
    // The area inside the margins, in points, from the paper's top left.
    QRectF printableRect() const;
};
// Where content of that size starts inside the printable area: in the
// middle along each axis whose centring flag is on, at the top left along
// the others and wherever the content does not fit.
QPointF centringOffset(const QSizeF &content, const QSizeF &printable, bool horizontally, bool vertically);

// --- envelopes --------------------------------------------------------------
// Sizes are given in 0 points, 1 mm, 2 inches.
double envelopeToPoints(double value, int units);
double convertEnvelopeUnits(double value, int from, int to);

struct EnvelopeBlocks
{
    QRectF sender;    // left, top, width, height in the shown unit
    QRectF recipient;
};
// The default blocks of an envelope of width w and height h (in the shown
// unit): sender at the margin, 0.6w x 0.3h; recipient 0.5w x 0.5h at (0.35w, 0.4h).
EnvelopeBlocks defaultEnvelopeBlocks(double width, double height, int shownUnit);
// The envelope's frame in points for a rotation of 0..3 quarter turns.
QSizeF envelopeFrameSize(double width, double height, int units, int rotateCount);
// Collapses one pass of "\n\n" into "\n".
QString collapseBlankLines(const QString &text);
int rotateClockwise(int count);
int rotateCounterClockwise(int count);

// --- label sheets -----------------------------------------------------------
struct LabelLayout
{
    QString section;
    QString name;
    int units = 1; // 1 mm, 2 inches; anything else: points
    double paperWidth = 0, paperHeight = 0;
    double top = 0, bottom = 0, left = 0, right = 0;
    double horizontalGutter = 0, verticalGutter = 0;
    int columns = 0, rows = 0;

    double scale() const; // points per unit
    QVariantMap toMap() const;
    static LabelLayout fromMap(const QVariantMap &map, const QString &section = {});
    bool isValid() const;
};
// The catalogue: sections of layouts. Layouts without columns or rows, with
// a non-positive paper or margins reaching the paper are dropped, and a
// section left empty with them.
QList<QPair<QString, QList<LabelLayout>>> labelCatalogue(const QVariantList &plist);
QList<QPair<QString, QList<LabelLayout>>> labelCatalogue(); // this library's "ABLabelMetrics"

struct LabelGrid
{
    QRectF frame; // points, from the sheet's top left
    double columnSpace = 0;
    double rowSpace = 0;
    int columns = 1;
    int rows = 1;
    QSizeF labelSize() const;
    QRectF cell(int index) const; // reading order
};
LabelGrid labelGrid(const LabelLayout &layout);
// Sheets for a number of labels (at least one).
int labelPageCount(int labels, const LabelLayout &layout);
// The texts of the labels: each one repeated to fill a sheet when asked, or
// the one placeholder text when there is none.
QStringList labelTexts(const QStringList &perContact, bool onePersonPerPage, const LabelLayout &layout);

// --- list columns -------------------------------------------------------------
struct ListColumns
{
    QStringList properties;
    QList<int> widths; // percent
    QList<bool> locks;

    int count() const { return static_cast<int>(properties.size()); }
    bool isConsistent() const { return widths.size() == properties.size() && locks.size() == properties.size(); }
    int total() const;
    // Sets column index to width (1..99) and spreads the difference over the
    // other unlocked columns. Refused (false, nothing changed) for a width
    // out of range, or when no other unlocked column has width to absorb it.
    bool setWidth(int index, int width);
    // Appends a column, taking 10 % of every unlocked column for it; the
    // first column of an empty list gets 100.
    void append(const QString &property);
    void removeAt(int index);
    // Every column at once: equal widths summing to 100, none locked.
    void setAll(const QStringList &properties);
    void clear();
};
ListColumns defaultListColumns();

// --- cards --------------------------------------------------------------------
// The order in which a section's entries are printed: one column puts the
// primary first; two columns deal left and right, the primary going to the
// front of the left list when it is reached. Rows pair left[k] with right[k]
// (-1 when the right list is shorter).
QList<int> singleColumnOrder(int count, int primary);
QList<QPair<int, int>> twoColumnRows(int count, int primary);

} // namespace WABKPrintGeometry
