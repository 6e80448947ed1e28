#include "WABTableView.h"

#include "WABKEditionTabArtwork.h"
#include "WTKListSupport.h"

#include "platform/ui/DragImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <QDrag>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {

// The column of the names.
constexpr int kNameColumn = 1;

} // namespace

QImage WABTableView::dragImageForRowCount(qint64 rows)
{
    using platform::kCountDragImageSide;
    QImage image(kCountDragImageSide, kCountDragImageSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The card in the lower-left 32-point square.
    painter.drawImage(QRectF(0, kCountDragImageSide - 32, 32, 32), wabkEditionTabImage(QStringLiteral("card"), 32));
    if (rows < 2)
        return image;
    const QString count = QString::number(rows);
    const QImage badge = platform::countBadgeImage(int(count.size()));
    if (badge.isNull())
        return image;
    // The badge in the upper-right corner; the count centred across it and
    // set a little above its middle (three tenths of the free height above
    // the text, seven below), in white bold Arial of 13 points.
    painter.drawImage(QPointF(kCountDragImageSide - badge.width(), 0), badge);
    QFont font(QStringLiteral("Arial"), -1, QFont::Bold);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    const QSizeF text(metrics.horizontalAdvance(count), metrics.height());
    const QPointF topLeft(kCountDragImageSide - badge.width() + (badge.width() - text.width()) * 0.5,
                          (badge.height() - text.height()) * 0.3);
    painter.drawText(QRectF(topLeft, text), Qt::AlignLeft | Qt::AlignTop, count);
    return image;
}

Qt::DropActions WABTableView::draggingSourceOperationMask(bool local)
{
    return WTKDraggingSourceOperationMask(local, Qt::CopyAction);
}

QString WABTableView::draggedText(const QList<int> &rows) const
{
    QString text;
    for (int row : rows)
        if (const QTableWidgetItem *name = item(row, kNameColumn))
            text += name->text() + QLatin1Char('\n');
    return text;
}

bool WABTableView::isBetweenRows(int rowHeight, int y)
{
    // The band at each edge of a row where a drop goes between rows, as
    // wide as the item views' own drop indicator uses.
    const int margin = qBound(2, qRound(qreal(rowHeight) / 5.5), 12);
    return y < margin || rowHeight - y <= margin;
}

bool WABTableView::isDropBetweenRows(QPoint pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return true;
    const QRect row = visualRect(index);
    return isBetweenRows(row.height(), pos.y() - row.top());
}

bool WABTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool wasEditing = state() == EditingState;
    const bool started = QTableWidget::edit(index, trigger, event);
    if (started && state() == EditingState)
        m_editing = index;
    if (started && !wasEditing && state() == EditingState)
        Q_EMIT editingStarted();
    return started;
}

void WABTableView::commitOpenEdit()
{
    if (state() != EditingState)
        return;
    QWidget *editor = m_editing.isValid() ? indexWidget(m_editing) : nullptr;
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void WABTableView::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        Q_EMIT deleteRequested();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void WABTableView::mousePressEvent(QMouseEvent *event)
{
    // A right click on a selected row keeps the selection (the context menu
    // works on all the selected rows); on another row it selects that row.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent())) {
            event->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(event);
}

void WABTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
        Q_EMIT emptySpaceDoubleClicked();
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void WABTableView::startDrag(Qt::DropActions)
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    auto *data = new QMimeData;
    data->setText(draggedText(rows));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(dragImageForRowCount(rows.size())));
    drag->exec(draggingSourceOperationMask(true), Qt::CopyAction);
}

void WABTableView::setVerticalSeparatorEnabled(bool on)
{
    m_verticalSeparators = on;
    setShowGrid(!on);
    viewport()->update();
}

void WABTableView::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (!m_verticalSeparators)
        return;
    QPainter painter(viewport());
    WTKPaintVerticalSeparators(painter, *horizontalHeader(), viewport()->height());
}
