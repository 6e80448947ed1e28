#include "CWTemplateImageBrowserView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

CWTemplateImageBrowserView::CWTemplateImageBrowserView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("templateBrowserView"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(100, 100));
    setGridSize(QSize(130, 140));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListView { background: #4B4C53; color: white; }"));
}

bool CWTemplateImageBrowserView::deleteActivated()
{
    if (!deleteCommand)
        return false;
    deleteCommand();
    return true;
}

bool CWTemplateImageBrowserView::validateMenuItem(const QAction *item)
{
    return item && item->objectName() == QLatin1String("delete:");
}

void CWTemplateImageBrowserView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        deleteActivated();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void CWTemplateImageBrowserView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        Q_EMIT doubleClickedAtIndex(index.row());
}

void CWTemplateImageBrowserView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    Q_EMIT rightClickedAtIndex(index.isValid() ? index.row() : -1, event->globalPos());
    event->accept();
}
