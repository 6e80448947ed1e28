#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// Paper, margins and units of the print windows, as plain functions over
// QPageLayout. Margins are always kept in points; the window shows each in a
// unit of its own choosing.

// The four margin fields of a print window, in the order they are laid out
// (left, top, right, bottom), and a side's place in that order.
inline constexpr std::array<Qt::Edge, 4> WCLKMarginSides = {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge,
                                                            Qt::BottomEdge};
int WCLKMarginSideIndex(Qt::Edge side);
// The margin of one side.
qreal WCLKMarginOnSide(const QMarginsF &margins, Qt::Edge side);

// The units of the margin fields, in the order of their pop-ups.
enum class WCLKMarginUnit { Points = 0, Centimeters = 1, Inches = 2 };

QString WCLKMarginUnitTitle(WCLKMarginUnit unit); // "pts", "cm", "inches"
std::optional<WCLKMarginUnit> WCLKMarginUnitFromTitle(const QString &title);
// value expressed in `from`, expressed in `to`.
double WCLKConvertMargin(double value, WCLKMarginUnit from, WCLKMarginUnit to);

// One paper of the paper pop-up: its title and the print system's name.
struct WCLKNamedPaper
{
    QString title;
    QString name;
    QPageSize::PageSizeId sizeId;
};
// "US Letter", "US Legal", "A4", "A5", "Folio", "Ledger", "Tabloid",
// "Executive", in that order.
const QList<WCLKNamedPaper> &WCLKNamedPapers();
std::optional<WCLKNamedPaper> WCLKPaperWithTitle(const QString &title);
std::optional<WCLKNamedPaper> WCLKPaperWithName(const QString &name);
// The print-system name of a page size, or an empty text when it is none of
// the named papers.
QString WCLKPaperNameOfSize(const QPageSize &size);

// A paper of the user's own list: size and margins in points.
struct WCLKCustomPaper
{
    QString title;
    QSizeF size;
    QMarginsF margins;
};
// The user's custom papers, read from "custompapers.json" in the user's
// settings folder: an object of title to {"width", "height", "left",
// "right", "top", "bottom"} (points). Missing or unreadable: no papers.
// Nothing in the program writes this file.
QList<WCLKCustomPaper> WCLKReadCustomPapers();
QList<WCLKCustomPaper> WCLKReadCustomPapers(const QString &path);

// Why a set of margins does not fit its paper.
enum class WCLKMarginFault { None, Negative, TooWide, TooHigh };
// The user-visible text of a fault (empty for None).
QString WCLKMarginFaultText(WCLKMarginFault fault);
// All four margins against the paper (points, in the layout's orientation):
// left + right must stay below the width, top + bottom below the height.
WCLKMarginFault WCLKCheckMargins(const QSizeF &paper, const QMarginsF &margins);
// Margins brought within the paper: negatives become 0, and a pair that does
// not fit is scaled down so that at least one point of page is left. Used
// for templates, whose stored values are taken as they come.
QMarginsF WCLKClampMargins(const QSizeF &paper, const QMarginsF &margins);

// The paper in points in the layout's orientation.
QSizeF WCLKPaperSize(const QPageLayout &layout);
// The page rectangle inside the margins, in points, origin at the paper's
// top-left corner.
QRectF WCLKPageRect(const QPageLayout &layout);

// Where the page rectangle lies on the paper when printed: at the margins,
// or, in each direction asked, centred on the paper (its size unchanged).
QRectF WCLKPrintedPageRect(const QPageLayout &layout, Qt::Orientations centred);
// The page the preview shows when `requested` is asked of `count` pages:
// kept within 1 .. count (1 when there is no page).
int WCLKPageToShow(int requested, int count);
// The page a number typed into the page field asks of `count` pages. A
// number within 1 .. count is that page; one outside is the first page when
// `firstWhenOutside` (the card pages), else the nearest end.
int WCLKTypedPage(int typed, int count, bool firstWhenOutside);

// A page layout in points with the given paper and orientation, margins 0.
QPageLayout WCLKPageLayout(const QPageSize &size, QPageLayout::Orientation orientation, const QMarginsF &margins = {});
// Puts margins (points) into the layout after checking them; the layout is
// left alone and the fault returned when they do not fit.
WCLKMarginFault WCLKApplyMargins(QPageLayout &layout, const QMarginsF &margins);
