#include "WABRelatedComView.h"

#include "WABPluginLayout.h"

void WABRelatedComView::layoutViews()
{
    const QList<QWidget *> views = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const auto frames = WABPluginLayout::relatedComFrames(size());
    if (!frames || views.size() < 3)
        return;
    views.at(2)->setGeometry(frames->bar);
    views.at(1)->setGeometry(frames->content);
    views.at(0)->setGeometry(frames->strip);
}

void WABRelatedComView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

// Laid out again at every drawing as well: a view an owner adds after the
// last change of size takes its place the next time the view draws.
void WABRelatedComView::paintEvent(QPaintEvent *)
{
    layoutViews();
}
