#include "WABBrowserGroupView.h"

#include "WABHBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

WABBrowserGroupView::WABBrowserGroupView(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);
    m_bar = new QHBoxLayout;
    m_bar->setContentsMargins(4, 2, 4, 2);
    m_bar->setSpacing(2);
    m_bar->addStretch(1); // left buttons go before it, the header after it
    layout->addLayout(m_bar);
    layout->addStretch(1);
}

WABBrowserGroupView::~WABBrowserGroupView() = default;

void WABBrowserGroupView::addLeftButton(QWidget *button)
{
    m_bar->insertWidget(int(m_left.size()), button);
    m_left << button;
}

void WABBrowserGroupView::addRightButton(QWidget *button)
{
    m_bar->addWidget(button);
    m_right << button;
}

void WABBrowserGroupView::setHeaderView(QWidget *header)
{
    delete m_header;
    m_header = header;
    // The header sits after the left buttons and the spacer before it.
    m_bar->insertWidget(int(m_left.size()) + 1, header);
    m_bar->insertStretch(int(m_left.size()) + 2, 1);
}

void WABBrowserGroupView::setContentView(QWidget *content)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (m_content) {
        layout->removeWidget(m_content);
        m_content->hide();
    } else {
        delete layout->takeAt(1); // the stretch that stood for it
    }
    m_content = content;
    content->setParent(this);
    layout->insertWidget(1, content, 1);
    content->show();
}

void WABBrowserGroupView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setClipRect(QRect(0, 0, width(), kBarHeight));
    WABHBox::paintLightBackground(painter, QSize(width(), kBarHeight));
    painter.restore();
    painter.setPen(QColor(0x8a, 0x8a, 0x8a));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
    painter.drawLine(QPointF(0, kBarHeight - 0.5), QPointF(width(), kBarHeight - 0.5));
}
