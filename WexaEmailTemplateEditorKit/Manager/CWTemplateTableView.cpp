#include "CWTemplateTableView.h"

#include "CWManagerImages.h"

#include <QDrag>
#include <QMimeData>

QDrag *CWTemplateTableView::makeDrag()
{
    const QModelIndexList rows = selectedIndexes();
    QMimeData *data = rows.isEmpty() || !model() ? nullptr : model()->mimeData(rows);
    if (!data)
        return nullptr;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(cwManagerPixmap(QStringLiteral("MailRich"), devicePixelRatioF()));
    return drag;
}

void CWTemplateTableView::startDrag(Qt::DropActions supportedActions)
{
    if (QDrag *drag = makeDrag())
        drag->exec(supportedActions, Qt::CopyAction);
}
