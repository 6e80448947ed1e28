#include "WABFileAttachmentOutlineView.h"

#include "WTKOutlineViewDelegate.h"

#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMetaObject>

WABFileAttachmentOutlineView::WABFileAttachmentOutlineView(QWidget *parent)
    : WTKSLOutlineView(parent)
{
    setObjectName(QStringLiteral("URL"));
    header()->hide();
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUsesAlternatingRowBackgroundColors(false);
    setVerticalSeparatorEnabled(false);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setDefaultDropAction(Qt::CopyAction);
}

void WABFileAttachmentOutlineView::quicklook(QObject *sender)
{
    // The delegate is the attachment manager (a QObject) when one is set.
    if (auto *target = dynamic_cast<QObject *>(delegate()))
        QMetaObject::invokeMethod(target, "quicklook", Qt::DirectConnection, Q_ARG(QObject *, sender));
}

void WABFileAttachmentOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    WTKSLOutlineView::dragMoveEvent(event);
    if (!event->isAccepted() || !model())
        return;
    const QModelIndex group = model()->index(0, 0);
    const int count = model()->rowCount(group);
    if (count > 0)
        scrollTo(model()->index(count - 1, 0, group));
}
