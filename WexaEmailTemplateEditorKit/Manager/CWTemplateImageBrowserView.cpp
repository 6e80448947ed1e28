#include "CWTemplateImageBrowserView.h"

#include "WTKImageBrowserCell.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/ResponderChain.h"

#include <algorithm>
#include <cmath>

CWTemplateImageBrowserView::CWTemplateImageBrowserView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("templateBrowserView"));
    setViewMode(QListView::IconMode);
    setZoomValue(m_zoom);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListView { background: #4B4C53; color: white; }"));
    // Each template: its picture, title and subtitle, white on the dark ground.
    setItemDelegate(new WTKImageBrowserCell(this));
}

bool CWTemplateImageBrowserView::deleteActivated()
{
    if (!deleteCommand)
        return false;
    deleteCommand();
    return true;
}

void CWTemplateImageBrowserView::delete_(QObject *)
{
    deleteActivated();
}

bool CWTemplateImageBrowserView::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    return (selector.isEmpty() ? item->objectName().toLatin1() : selector) == "delete:"
        && (!deleteEnabled || deleteEnabled());
}

int CWTemplateImageBrowserView::pictureSide(double zoom)
{
    return 40 + int(std::lround(std::clamp(zoom, 0.0, 1.0) * 200));
}

void CWTemplateImageBrowserView::setZoomValue(double zoom)
{
    m_zoom = std::clamp(zoom, 0.0, 1.0);
    const int side = pictureSide(m_zoom);
    setIconSize(QSize(side, side));
    // Room around each picture for its title and subtitle.
    setGridSize(QSize(side + 30, side + 40));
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
