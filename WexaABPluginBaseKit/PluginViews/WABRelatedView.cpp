#include "WABRelatedView.h"

#include "WABPluginLayout.h"

void WABRelatedView::layoutViews()
{
    const QList<QWidget *> views = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (views.size() < 2)
        return;
    const WABPluginLayout::RelatedFrames frames = WABPluginLayout::relatedFrames(size());
    views.at(0)->setGeometry(frames.strip);
    views.at(1)->setGeometry(frames.content);
}

void WABRelatedView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

// Laid out again at every drawing as well: a view an owner adds after the
// last change of size takes its place the next time the view draws.
void WABRelatedView::paintEvent(QPaintEvent *)
{
    layoutViews();
}
