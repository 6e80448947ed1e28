#include "WABEGroupMemberTable.h"

#include "WABKPeoplePicker.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Draws the table's vertical separators: a grid line at the right edge of
// every column but the last (the table draws no grid of its own).
class WABEGroupColumnLinesDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() + 1 >= index.model()->columnCount())
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

WABEGroupMemberTable::WABEGroupMemberTable(int columns, QWidget *parent)
    : QTableWidget(0, columns, parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setShowGrid(false);
    // A title keeps its weight when rows are selected: its width stays what
    // the columns were sized for.
    horizontalHeader()->setHighlightSections(false);
    // The members table separates its columns; all contacts has one column.
    // Its first column takes what the role column leaves (fitColumns()).
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (columns > 1) {
        setItemDelegate(new WABEGroupColumnLinesDelegate(this));
        horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    }
}

int WABEGroupMemberTable::roleColumnWidth(int viewportWidth, int firstTitleWidth, int wanted)
{
    return std::max(0, std::min(wanted, viewportWidth - firstTitleWidth));
}

void WABEGroupMemberTable::fitColumns()
{
    QHeaderView *header = horizontalHeader();
    if (columnCount() < 2)
        return;
    // A title's width as the header draws it: its text between the
    // header's margins on both sides.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString title = model()->headerData(0, Qt::Horizontal).toString();
    const int firstTitle = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
    const int wanted = std::max(sizeHintForColumn(1), header->sectionSizeHint(1));
    header->resizeSection(1, roleColumnWidth(viewport()->width(), firstTitle, wanted));
}

void WABEGroupMemberTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    fitColumns();
}

bool WABEGroupMemberTable::acceptsDrag(const QMimeData *data, QObject *source) const
{
    return data && data->hasFormat(QString::fromLatin1(internalType)) && source && source != this
        && qobject_cast<const WABEGroupMemberTable *>(source);
}

QStringList WABEGroupMemberTable::mimeTypes() const
{
    return {QString::fromLatin1(internalType)};
}

QMimeData *WABEGroupMemberTable::mimeData(const QList<QTableWidgetItem *> &) const
{
    // The contacts travel in the editor; the data only marks the drag as ours.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(internalType), QByteArray("rows"));
    return data;
}

void WABEGroupMemberTable::startDrag(Qt::DropActions actions)
{
    if (m_started)
        m_started();
    const QModelIndexList rows = selectedIndexes();
    QMimeData *data = rows.isEmpty() ? nullptr : model()->mimeData(rows);
    if (!data)
        return;
    // One contact card under the pointer, however many rows go.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap card = QPixmap::fromImage(WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    drag->setPixmap(card);
    drag->setHotSpot(QPoint(card.width() / 2, card.height() / 2));
    drag->exec(actions, Qt::MoveAction);
}

void WABEGroupMemberTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABEGroupMemberTable::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABEGroupMemberTable::dropEvent(QDropEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->source()) && m_drop && m_drop(event->source())) {
        // The editor moved the rows itself: nothing for the source to remove.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}
