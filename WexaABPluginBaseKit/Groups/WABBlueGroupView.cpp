#include "WABBlueGroupView.h"

#include "WABGroupLayout.h"
#include "WTKBorderView.h"

WABBlueGroupView::WABBlueGroupView(const QString &title, QWidget *content, QWidget *parent)
    : WABGroupView(title, content, parent)
{
    m_titleBar->hide();
}

void WABBlueGroupView::layoutViews()
{
    if (m_content)
        m_content->setGeometry(WABGroupLayout::blueContentFrame(size()));
}
