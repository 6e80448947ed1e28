#pragma once

#include "WTKTrackingItemDelegate.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>

// What the rating cell draws.
enum class WTKRatingMode { None, LargeSquares, SmallSquares, Stars };

// The pictures of one rating, left to right: n filled pictures, then the
// empty ones up to five where the mode shows them (squares always, stars
// only in a selected row). In star mode focused picks the highlighted star.
QList<QImage> wtkRatingImages(WTKRatingMode mode, qint64 value, bool withColor, bool selected, bool focused);
// The rating a mouse at x gives in a cell starting at cellX, cellWidth wide,
// with steps of stepWidth: left = cellX + trunc((cellWidth - 5 step) / 2) + 1;
// 0 below left, then 1 up to left + step, … 4 up to left + 4 step, 5 beyond.
int wtkRatingValueAtX(qreal x, qreal cellX, qreal cellWidth, int stepWidth);
// The top-left corner of the first picture (y-down) for a frame.
QPointF wtkRatingOrigin(const QRectF &frame, int stepWidth, qreal imageHeight);

// A five-step rating in a column of an item view: priority squares in two
// sizes, or stars. The value (Qt::EditRole, 0 to 5) follows a click or drag
// across the cell; when the mouse is released in the row where it was
// pressed and that row was already selected before the press (in a plain
// item view: is the selected current row), the value is written to the
// model as a number.
class WTKMultiEditableImageCell : public WTKTrackingItemDelegate
{
    Q_OBJECT
public:
    explicit WTKMultiEditableImageCell(QObject *parent = nullptr);
    ~WTKMultiEditableImageCell() override;

    void setLargeSquareMode();
    void setSmallSquareMode();
    void setStarMode();
    WTKRatingMode mode() const { return m_mode; }
    int imageWidth() const { return m_imageWidth; }

    // The value drawn when the cell paints outside an item view.
    void setPriorityMode(qint64 value) { m_priorityMode = value; }
    qint64 priorityMode() const { return m_priorityMode; }
    void setWithColor(bool withColor) { m_withColor = withColor; }
    bool withColor() const { return m_withColor; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    bool isSelected() const { return m_isSelected; }

    // Kept for the owner; the cell itself never sends the action.
    void setTarget(QObject *target) { m_localTarget = target; }
    QObject *target() const { return m_localTarget; }
    void setAction(const QByteArray &action) { m_localAction = action; }
    QByteArray action() const { return m_localAction; }

    // Draws the cell's own value and flags into frame (y-down).
    void draw(QPainter &painter, const QRectF &frame, bool focused) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    int valueAt(const QPointF &point, const QRectF &cellRect) const override;
    bool shouldStartTracking(QAbstractItemView *view, const QModelIndex &index) const override;
    void commit(QAbstractItemView *view, const QModelIndex &index, int value) override;

private:
    void drawValue(QPainter &painter, const QRectF &frame, qint64 value, bool selected, bool focused) const;

    WTKRatingMode m_mode = WTKRatingMode::LargeSquares;
    qint64 m_priorityMode = 0;
    bool m_withColor = false;
    bool m_isSelected = false;
    int m_imageWidth = 16;
    QPointer<QObject> m_localTarget;
    QByteArray m_localAction;
};
