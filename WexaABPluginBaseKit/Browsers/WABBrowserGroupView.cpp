#include "WABBrowserGroupView.h"

#include "WABHeaderView.h"

WABBrowserGroupView::WABBrowserGroupView(const QString &title, QWidget *parent)
    : WABNMGroupView(title, nullptr, parent)
{
    setAccessibleDescription(title);
    setDrawBackground(true);
}

WABBrowserGroupView::~WABBrowserGroupView() = default;

void WABBrowserGroupView::setTitle(const QString &title)
{
    WABNMGroupView::setTitle(title);
    setAccessibleDescription(title);
}

void WABBrowserGroupView::addLeftButton(QWidget *button)
{
    addLeftSubview(button);
    m_left << button;
    adjustEmbeddedViews();
}

void WABBrowserGroupView::addRightButton(QWidget *button)
{
    addRightSubview(button);
    m_right << button;
    adjustEmbeddedViews();
}

void WABBrowserGroupView::setHeaderView(QWidget *header)
{
    delete m_header.data();
    m_header = header;
    if (!m_strip) {
        m_strip = new WABHeaderView;
        m_strip->resize(400, kHeaderHeight);
        addHeaderView(m_strip);
    }
    if (!header)
        return;
    header->setParent(m_strip);
    // At the strip's left, centred in its height.
    const int wanted = header->minimumHeight() == header->maximumHeight() ? header->minimumHeight()
                                                                          : header->sizeHint().height();
    const int height = qBound(1, wanted, kHeaderHeight - 2);
    header->resize(header->width(), height);
    header->move(6, (kHeaderHeight - height) / 2);
    header->show();
}

void WABBrowserGroupView::setContentView(QWidget *content)
{
    if (QWidget *old = mainView(); old && old != content)
        old->hide();
    setMainView(content);
    if (content) {
        content->setParent(this);
        content->show();
    }
    adjustEmbeddedViews();
}
