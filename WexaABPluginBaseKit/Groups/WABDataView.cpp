#include "WABDataView.h"

#include "WABGroupLayout.h"
#include "WABTitledPane.h"


QList<QWidget *> WABDataView::childViews() const
{
    return findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

QString WABDataView::title() const
{
    const QList<QWidget *> views = childViews();
    if (views.size() >= 2) {
        if (auto *pane = dynamic_cast<WABTitledPane *>(views.at(1)))
            return pane->title();
    }
    return {};
}

void WABDataView::setTitle(const QString &title)
{
    const QList<QWidget *> views = childViews();
    if (views.size() >= 2) {
        if (auto *pane = dynamic_cast<WABTitledPane *>(views.at(1)))
            pane->setTitle(title);
    }
}

void WABDataView::layoutViews()
{
    const QList<QWidget *> views = childViews();
    const auto frames = WABGroupLayout::dataFrames(size());
    if (!frames || views.size() < 2)
        return;
    views.at(0)->setGeometry(frames->bar);
    views.at(1)->setGeometry(frames->content);
}

void WABDataView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}
