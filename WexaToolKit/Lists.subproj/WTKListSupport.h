#pragma once

#include "WTKListGeometry.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

class QPalette;

#include <functional>
#include <optional>

class QAbstractItemView;
class QAction;
class QModelIndex;
class QHeaderView;
class QItemSelectionModel;
class QObject;
class QPainter;

// Drawing and forwarding shared by WTKTableView and WTKOutlineView.

// What a list paints under its cells, in the order the rows need it.
struct WTKListBackground
{
    WTKListKind kind = WTKListKind::Table;
    WTKStripeGeometry geometry;
    QColor backgroundColor = Qt::white;   // without stripes
    QList<QColor> stripeColors;           // empty: no stripes
    QList<int> selectedRows;              // ascending
    bool drawSelection = true;
    bool hudMode = false;
    bool focused = true;                  // key window and first responder
    QColor selectionColor;                // the platform's highlight
    // Per row: the delegate's colour (nothing when it does not answer).
    std::function<std::optional<QColor>(int row)> rowColor;
    // Pulsing rows and their intensity.
    std::function<bool(int row)> isPulsing;
    double pulsedAlpha = 0;
    int pulseMode = 0;
};

// Paints background, selection, row colours and pulses below the cells.
void WTKPaintListBackground(QPainter &painter, const QRectF &clip, const WTKListBackground &background);
// After the cells: the selected pulsing rows of mode 1 are outlined in white
// at the pulse intensity, over what their cells drew.
void WTKPaintListPulseOutlines(QPainter &painter, const QRectF &clip, const WTKListBackground &background);
// After the cells: the pulsing rows of modes other than 0 and 1 are covered
// by their background (their content is not shown while they pulse).
void WTKPaintListPulseCovers(QPainter &painter, const QRectF &clip, const WTKListBackground &background);

// One-point vertical lines at the right end of every shown column (the
// list's vertical grid), from the top of the viewport to its bottom.
void WTKPaintVerticalSeparators(QPainter &painter, const QHeaderView &header, int height);

// The colours of a list's selected rows: the band and the text drawn on it.
// A list with the keyboard focus of the active window (or while no window is
// active, as when it is printed) shows white on blue; otherwise the band
// greys and its text turns dark, so that it stays readable on the grey.
struct WTKSelectionColors
{
    QColor band;
    QColor text;
};
WTKSelectionColors WTKListSelectionColors(bool focusedInActiveWindow, const QPalette &palette);

// The stripe colours of a list using alternating row colours: the
// delegate's when it answers, else the HUD ones in HUD mode, else the
// fallback; the platform's alternating colours where the delegate answers
// none or there is no fallback (the platform stripes a list that alternates).
QList<QColor> WTKChooseStripeColors(const std::optional<QList<QColor>> &delegateColors, bool hudMode,
                                    const QList<QColor> &fallback);

// The rows of the valid indexes (a dragged selection gives one index per
// column), each once, in ascending order.
QList<int> WTKSortedDistinctRows(const QList<QModelIndex> &indexes);

// The rows of `parent` the selection model holds whole, each once, in
// ascending order: the rows selectedRows() answers, read from the
// selection's ranges. A row a range covers from the first column to the last
// is selected when its first item is selectable; any other row of a range is
// asked of the model (selectedRows() asks every row, column by column, which
// for ten thousand selected rows costs far more than the list's paint).
QList<int> WTKSelectedRows(const QItemSelectionModel *selection, const QModelIndex &parent);

// Sends an edit or arrow command to the data source when it answers it,
// else to the delegate; false when neither answers.
bool WTKForwardCommand(QObject *dataSource, QObject *delegate, const QByteArray &selector, QObject *argument);
// Whether a list answers a command: the edit commands it only hands on
// (cut:, copy:, paste:, duplicate:, print:) while its data source or its
// delegate answers them; any other command it answers itself.
bool WTKListAnswersCommand(QObject *dataSource, QObject *delegate, const QByteArray &selector);
// Menu validation of a list: yes for select-all and deselect-all; no when
// neither answers the item's command; else the delegate's validateMenuItem,
// else the data source's, else yes.
bool WTKValidateListMenuItem(QObject *dataSource, QObject *delegate, QAction *item);

// The picture of a drag of so many rows: with a drag image and a count other
// than 1, the image with its count badge; else the rows as drawn (on a dark
// backing in HUD mode, for tables).
QImage WTKListDragImage(const QImage &dragImage, qint64 rowCount, const QImage &rowsPicture, bool darkBacking);

// The drag operations offered: every operation inside the application, the
// given ones outside.
Qt::DropActions WTKDraggingSourceOperationMask(bool local, Qt::DropActions outside);
