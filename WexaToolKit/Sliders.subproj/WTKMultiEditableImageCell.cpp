#include "WTKMultiEditableImageCell.h"

#include "WTKButtonCellBase.h"
#include "WTKListBehaviour.h"
#include "WTKStarSliderCell.h"
#include "WTKViewArtwork.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>

#include <cmath>

namespace {

// Squares of one size: index 0 empty, 1 to 5 the levels' colours, 6 grey.
const QList<QImage> &squares(bool small)
{
    static const auto load = [](const char *prefix) {
        QList<QImage> images;
        for (int i = 0; i <= 6; ++i)
            images.append(WTKViewArtwork::toolkitImage(QLatin1String(prefix) + QString::number(i)));
        return images;
    };
    static const QList<QImage> large = load("priority");
    static const QList<QImage> smallOnes = load("priorityc");
    return small ? smallOnes : large;
}

const QImage &noStarImage()
{
    static const QImage image = WTKViewArtwork::toolkitImage(QStringLiteral("nostar.tiff"));
    return image;
}

constexpr qreal kRatingImageHeight = 16;

} // namespace

QList<QImage> wtkRatingImages(WTKRatingMode mode, qint64 value, bool withColor, bool selected, bool focused)
{
    QList<QImage> images;
    if (mode == WTKRatingMode::None)
        return images;
    const qint64 filledCount = std::clamp<qint64>(value, 0, 5);
    if (mode == WTKRatingMode::Stars) {
        const QImage &star = selected && focused ? starHImage() : starImage();
        for (qint64 i = 0; i < filledCount; ++i)
            images.append(star);
        if (selected && value <= 4)
            for (qint64 i = filledCount; i < 5; ++i)
                images.append(noStarImage());
        return images;
    }
    const QList<QImage> &set = squares(mode == WTKRatingMode::SmallSquares);
    const QImage &filled = withColor && value >= 1 && value <= 5 ? set.at(value) : set.at(6);
    for (qint64 i = 0; i < filledCount; ++i)
        images.append(filled);
    if (value <= 4)
        for (qint64 i = filledCount; i < 5; ++i)
            images.append(set.at(0));
    return images;
}

int wtkRatingValueAtX(qreal x, qreal cellX, qreal cellWidth, int stepWidth)
{
    const qreal left = std::trunc((cellWidth - 5 * stepWidth) * 0.5) + 1 + cellX;
    if (x < left)
        return 0;
    for (int value = 1; value <= 4; ++value) {
        if (x <= left + value * stepWidth)
            return value;
    }
    return 5;
}

QPointF wtkRatingOrigin(const QRectF &frame, int stepWidth, qreal imageHeight)
{
    // Item views lay out y-down: the pictures' bottom edge is
    // ceil((h + 16) / 2) below the frame's top.
    const qreal bottom = frame.y() + std::ceil((frame.height() + kRatingImageHeight) * 0.5);
    return QPointF(frame.x() + std::trunc((frame.width() - 5 * stepWidth) * 0.5) + 1, bottom - imageHeight);
}

WTKMultiEditableImageCell::WTKMultiEditableImageCell(QObject *parent)
    : WTKTrackingItemDelegate(parent)
{
}

WTKMultiEditableImageCell::~WTKMultiEditableImageCell() = default;

void WTKMultiEditableImageCell::setLargeSquareMode()
{
    m_mode = WTKRatingMode::LargeSquares;
    m_imageWidth = 16;
}

void WTKMultiEditableImageCell::setSmallSquareMode()
{
    m_mode = WTKRatingMode::SmallSquares;
    m_imageWidth = 13;
}

void WTKMultiEditableImageCell::setStarMode()
{
    m_mode = WTKRatingMode::Stars;
    m_imageWidth = 16;
}

void WTKMultiEditableImageCell::draw(QPainter &painter, const QRectF &frame, bool focused) const
{
    drawValue(painter, frame, m_priorityMode, m_isSelected, focused);
}

void WTKMultiEditableImageCell::drawValue(QPainter &painter, const QRectF &frame, qint64 value, bool selected,
                                          bool focused) const
{
    qreal x = 0;
    for (const QImage &image : wtkRatingImages(m_mode, value, m_withColor, selected, focused)) {
        wtkDrawImageAt(painter, image, wtkRatingOrigin(frame, m_imageWidth, image.height()) + QPointF(x, 0));
        x += m_imageWidth;
    }
}

void WTKMultiEditableImageCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    if (const QWidget *widget = option.widget)
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // The highlighted stars follow the view being its window's focus, whether
    // or not that window is the active one.
    const QWidget *view = option.widget;
    const bool focused = view && view->window()->focusWidget() == view;
    painter->save();
    drawValue(*painter, QRectF(option.rect), displayedValue(index), option.state.testFlag(QStyle::State_Selected),
              focused);
    painter->restore();
}

QSize WTKMultiEditableImageCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(5 * m_imageWidth + 4, 18);
}

int WTKMultiEditableImageCell::valueAt(const QPointF &point, const QRectF &cellRect) const
{
    return wtkRatingValueAtX(point.x(), cellRect.x(), cellRect.width(), m_imageWidth);
}

bool WTKMultiEditableImageCell::shouldStartTracking(QAbstractItemView *, const QModelIndex &index) const
{
    return index.flags().testFlag(Qt::ItemIsEnabled);
}

void WTKMultiEditableImageCell::commit(QAbstractItemView *view, const QModelIndex &index, int value)
{
    // Written only on a click in a row that was already selected, and as a
    // number. The toolkit's lists remember the row selected before the
    // press (an outline remembers none, so it never writes); a plain view
    // has only its current, selected row to go by.
    if (const auto *list = dynamic_cast<const WTKListBehaviour *>(view)) {
        if (list->lastSelectedRow() != index.row())
            return;
    } else {
        const QItemSelectionModel *selection = view->selectionModel();
        if (!selection || selection->currentIndex().siblingAtColumn(0) != index.siblingAtColumn(0)
            || !selection->isRowSelected(index.row(), index.parent()))
            return;
    }
    WTKTrackingItemDelegate::commit(view, index, value);
}
