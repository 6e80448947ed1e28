#include "MapRelatedView.h"

MapRelatedView::MapRelatedView(QWidget *parent) : QWidget(parent) {}

void MapRelatedView::setParts(QWidget *top, QWidget *middle, QWidget *bottom)
{
    m_parts[0] = top;
    m_parts[1] = middle;
    m_parts[2] = bottom;
    for (QWidget *part : m_parts)
        if (part)
            part->setParent(this);
}

MapRelatedView::Frames MapRelatedView::framesForSize(const QSize &size)
{
    const int w = size.width(), h = size.height();
    return {QRect(0, 0, w, 26), QRect(0, 26, w, std::max(0, h - 46)), QRect(0, h - 20, w, 20)};
}

void MapRelatedView::resizeEvent(QResizeEvent *)
{
    if (height() <= 24)
        return;
    const Frames frames = framesForSize(size());
    const QRect rects[3] = {frames.top, frames.middle, frames.bottom};
    for (int i = 0; i < 3; ++i)
        if (m_parts[i])
            m_parts[i]->setGeometry(rects[i]);
}
