#include "WABTileView.h"

#include "WABContainerLayout.h"

#include "platform/foundation/Log.h"


WABTileView::WABTileView(QWidget *parent) : QWidget(parent) {}
WABTileView::~WABTileView()
{
    // The views go with the widget after this list is gone: they must not
    // reach it any more.
    for (QWidget *view : std::as_const(m_views))
        disconnect(view, &QObject::destroyed, this, nullptr);
}

void WABTileView::addView(QWidget *view)
{
    if (!view)
        return;
    view->setParent(this);
    view->show();
    m_views.append(view);
    connect(view, &QObject::destroyed, this, [this, view] { m_views.removeAll(view); });
}

void WABTileView::setFirstView(QWidget *view) { addView(view); }
void WABTileView::setSecondView(QWidget *view) { addView(view); }

void WABTileView::showView(bool second)
{
    if (m_views.size() != 2) {
        platform::log(QStringLiteral("*** WABTileView must have two subviews ***"));
        return;
    }
    m_showSecondView = second;
    updateViews();
}

void WABTileView::showFirstView() { showView(false); }
void WABTileView::showSecondView() { showView(true); }

void WABTileView::updateViews()
{
    // A container still without views has nothing to lay out.
    if (m_views.isEmpty())
        return;
    const WABContainerLayout::TileFrames frames = WABContainerLayout::tileFrames(size(), m_showSecondView);
    if (m_views.size() < 2) {
        m_views.first()->setGeometry(rect());
        return;
    }
    m_views.at(0)->setGeometry(frames.first);
    m_views.at(1)->setGeometry(frames.second);
}

void WABTileView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateViews();
}
