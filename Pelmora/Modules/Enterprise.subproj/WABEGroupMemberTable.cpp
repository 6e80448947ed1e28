#include "WABEGroupMemberTable.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

WABEGroupMemberTable::WABEGroupMemberTable(int columns, QWidget *parent)
    : QTableWidget(0, columns, parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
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
    QTableWidget::startDrag(actions);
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
