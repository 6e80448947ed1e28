#include "WABSubRelatedView.h"

#include "WTKViewDrawing.h"

#include "WABPluginLayout.h"

#include <QPainter>

void WABSubRelatedView::setDrawLine(bool draw)
{
    m_drawLine = draw;
    layoutViews();
    update();
}

void WABSubRelatedView::layoutViews()
{
    const QList<QWidget *> views = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (views.size() < 2)
        return;
    const WABPluginLayout::SubRelatedFrames frames = WABPluginLayout::subRelatedFrames(size(), m_drawLine);
    views.at(0)->setGeometry(frames.content);
    views.at(1)->setGeometry(frames.bar);
}

void WABSubRelatedView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void WABSubRelatedView::paintEvent(QPaintEvent *)
{
    // Laid out again at every drawing, as the other related views.
    layoutViews();
    const WABPluginLayout::SubRelatedFrames frames = WABPluginLayout::subRelatedFrames(size(), m_drawLine);
    if (frames.line) {
        QPainter painter(this);
        painter.fillRect(*frames.line, wtkDarkGrayColor());
    }
}
