#include "WABPluginView.h"

#include "WTKViewDrawing.h"

#include "WTKWindowAdditions.h"

#include "WABPluginLayout.h"
#include "WABTitledPane.h"

#include "platform/ui/PaletteColors.h"

#include <QLinearGradient>
#include <QPainter>

WABPluginView::WABPluginView(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent), m_title(title), m_content(content)
{
    m_delta = WABPaneContent::adopt(content, this) ? 0 : 1;
}

WABPluginView::~WABPluginView() = default;

void WABPluginView::setRightCornerView(QWidget *view)
{
    m_cornerView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
}

bool WABPluginView::windowLooksActive() const
{
    return WTKWindowAdditions::windowHasActiveAppearance(this);
}

void WABPluginView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void WABPluginView::layoutViews()
{
    if (m_content)
        m_content->setGeometry(WABPluginLayout::pluginContent(size(), m_delta));
    if (m_cornerView)
        m_cornerView->setGeometry(WABPluginLayout::pluginCorner(size(), m_cornerView->size()));
}

void WABPluginView::paintEvent(QPaintEvent *)
{
    // The title band is drawn for a light palette; a dark one gets it
    // turned over, as the list headers beside it.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    const QRect band = WABPluginLayout::pluginTitleBand(size());
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    gradient.setColorAt(0, QColor(235, 235, 235));
    gradient.setColorAt(1, QColor(201, 201, 201));
    painter.fillRect(band, gradient);
    painter.fillRect(WABPluginLayout::pluginTitleLine(size()), QColor(211, 211, 211));
    QFont small = font();
    small.setPointSizeF(11);
    painter.setFont(small);
    const QString shown = painter.fontMetrics().elidedText(m_title, Qt::ElideRight, width());
    painter.setPen(Qt::white);
    painter.drawText(WABPluginLayout::pluginTitleShadowRect(size()), Qt::AlignHCenter | Qt::AlignVCenter, shown);
    painter.setPen(windowLooksActive() ? QColor::fromRgbF(0.125, 0.125, 0.125) : wtkDarkGrayColor());
    painter.drawText(WABPluginLayout::pluginTitleTextRect(size()), Qt::AlignHCenter | Qt::AlignVCenter, shown);
}
