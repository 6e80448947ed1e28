#include "WABProjectGroupView.h"

#include "WABGroupLayout.h"
#include "WABProjectMessageTextField.h"
#include "WTKBorderView.h"
#include "WTKMetalTextField.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>

WABProjectGroupView::WABProjectGroupView(const QString &title, QWidget *content, QWidget *topArea, QWidget *parent)
    : WABGroupView(ContentOnly{}, content, parent), m_topArea(topArea)
{
    if (m_topArea) {
        m_topArea->setParent(this);
        m_topArea->show();
    }
    makeTitleBar(title);
    adjustInternalSubviews();
}

void WABProjectGroupView::setBottomHeight(double height)
{
    if (m_bottomHeight == height && m_messageField && m_messageField->isHidden() == (height == 0))
        return;
    m_bottomHeight = height;
    if (m_messageField)
        m_messageField->setVisible(height != 0);
    adjustInternalSubviews();
    update();
}

void WABProjectGroupView::setTopHeight(double height)
{
    if (m_topHeight == height)
        return;
    m_topHeight = height;
    adjustInternalSubviews();
    update();
}

void WABProjectGroupView::applyTitleColours()
{
    if (m_titleText)
        m_titleText->setInvertColors(m_edited);
}

void WABProjectGroupView::adjustInternalSubviews()
{
    pluginTitleView();
    applyTitleColours();
    if (!m_messageField) {
        m_topHeight = 135;
        m_messageField = new WABProjectMessageTextField(this);
        m_messageField->resize(100, 17);
        if (m_titleText)
            m_titleText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setBottomHeight(0);
    }
    const auto frames = WABGroupLayout::projectFrames(size(), m_topHeight, m_bottomHeight,
                                                      m_titleText ? m_titleText->height() : 17);
    if (!frames)
        return;
    if (m_topArea && m_topArea->geometry() != frames->topArea)
        m_topArea->setGeometry(frames->topArea);
    if (m_content && m_content->geometry() != frames->content)
        m_content->setGeometry(frames->content);
    m_titleBar->setGeometry(frames->titleBar);
    const QList<QWidget *> barViews = m_titleBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (barViews.size() >= 2) {
        barViews.last()->setGeometry(frames->barControl);
        if (m_titleText)
            m_titleText->setGeometry(frames->barTitle);
    } else if (m_titleText) {
        // Without a control the title has the whole bar.
        m_titleText->setGeometry(0, 0, frames->titleBar.width(), frames->titleBar.height());
    }
    if (frames->messageField)
        m_messageField->setGeometry(*frames->messageField);
}

void WABProjectGroupView::paintEvent(QPaintEvent *)
{
    // Only draws: the views are placed on resize and on a change of the heights.
    const auto frames = WABGroupLayout::projectFrames(size(), m_topHeight, m_bottomHeight);
    if (platform::UserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("WABProjectStepsSegmentedControlDrawingDebugEnabled")))
        platform::log(QStringLiteral("*** well the WABProjectGroupView is %1 %2 %3 ***")
                          .arg(frames ? QStringLiteral("drawed") : QStringLiteral("not drawed"))
                          .arg(double(height()), 0, 'f', 6)
                          .arg(m_topHeight, 0, 'f', 6));
    if (!frames || !frames->messageStrip)
        return;
    QPainter painter(this);
    painter.fillRect(*frames->messageStrip, QColor(232, 232, 232));
    painter.fillRect(*frames->messageLine, wtkLightGrayColor());
}
