#include "WABTableView.h"

#include "WABKEditionTabArtwork.h"
#include "WTKListSupport.h"

#include "platform/ui/DragImage.h"

#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>

namespace {

// The column of the names.
constexpr int kNameColumn = 1;

} // namespace

QImage WABTableView::dragImageForRowCount(qint64 rows)
{
    return platform::countBadgeDragImage(wabkEditionTabImage(QStringLiteral("card"), 32), rows);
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
