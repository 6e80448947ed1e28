#include "WCMKRecordView.h"

#include "WTKTRNavigationBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

WCMKRecordView::WCMKRecordView(QWidget *parent)
    : QWidget(parent)
{
}

void WCMKRecordView::setTabs(QTabWidget *tabs)
{
    m_tabs = tabs;
    update();
}

void WCMKRecordView::setBandBar(QWidget *bar)
{
    m_bandBar = bar;
    update();
}

WTKTRNavigationBar *WCMKRecordView::makePageStrip(QTabWidget *tabs)
{
    auto *strip = new WTKTRNavigationBar;
    strip->setMode(6);
    strip->setFixedHeight(22);
    tabs->tabBar()->hide();
    if (tabs->count() > 0)
        strip->setTabView(tabs);
    setTabs(tabs);
    setBandBar(strip);
    // The strip follows the page shown, however it was chosen.
    connect(tabs, &QTabWidget::currentChanged, strip, [strip](int index) {
        if (strip->highligthedButtonIndex() != index)
            strip->highlightButtonAtIndex(index);
    });
    return strip;
}

void WCMKRecordView::setDrawMode(int mode)
{
    if (m_drawMode == mode)
        return;
    m_drawMode = mode;
    update();
}

void WCMKRecordView::setLineRise(int points)
{
    if (m_lineRise == points)
        return;
    m_lineRise = points;
    update();
}

int WCMKRecordView::bandHeight() const
{
    const QWidget *bar = m_bandBar ? m_bandBar.data() : m_tabs ? m_tabs->tabBar() : nullptr;
    if (!bar)
        return 0;
    // The bar's foot, in this view's coordinates.
    return bar->mapTo(this, QPoint(0, bar->height())).y();
}

void WCMKRecordView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(242, 242, 242));
    const int band = bandHeight();
    if (band > 0) {
        QLinearGradient fade(0, band, 0, 0);
        fade.setColorAt(0, QColor(222, 222, 222));
        fade.setColorAt(1, Qt::white);
        painter.fillRect(QRect(0, 0, width(), band), fade);
        // The platform's grey: white at one half.
        painter.fillRect(QRect(0, band, width(), 1), QColor::fromRgbF(0.5, 0.5, 0.5));
    }
    if (m_drawMode % 2 == 1)
        painter.fillRect(QRect(0, height() - m_lineRise - 1, width(), 1), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));
}
