#include "WABGroupView.h"

#include "WABGroupLayout.h"
#include "WTKBorderView.h"
#include "WTKMetalTextField.h"

#include <QPainter>

const QColor &WABGroupView::lineGrey()
{
    static const QColor grey(104, 104, 104);
    return grey;
}

WABGroupView::WABGroupView(ContentOnly, QWidget *content, QWidget *parent) : QWidget(parent)
{
    WABPaneContent::adopt(content, this);
    m_content = content;
}

WABGroupView::WABGroupView(const QString &title, QWidget *content, QWidget *parent) : WABGroupView(ContentOnly{}, content, parent)
{
    makeTitleBar(title);
}

WABGroupView::WABGroupView(QWidget *titleView, QWidget *content, QWidget *parent) : WABGroupView(ContentOnly{}, content, parent)
{
    m_titleBar = new WTKBorderView(this);
    m_titleBar->setGeometry(0, 0, 100, 16);
    m_titleBar->setBorderMode(WTKBorderTitleBarMode);
    if (titleView) {
        titleView->setParent(m_titleBar);
        titleView->show();
    }
    m_titleBar->show();
}

WABGroupView::~WABGroupView() = default;

void WABGroupView::makeTitleBar(const QString &title)
{
    m_titleBar = new WTKBorderView(this);
    m_titleBar->setGeometry(0, 0, 100, 17);
    m_titleBar->setBorderMode(WTKBorderTitleBarMode);
    m_titleText = new WTKMetalTextField(title, m_titleBar);
    m_titleText->setGeometry(0, 0, 100, 17);
    QFont font = m_titleText->font();
    font.setPointSizeF(11);
    m_titleText->setFont(font);
    m_titleText->setAlignment(Qt::AlignCenter);
    m_titleBar->show();
    m_titleText->show();
}

WTKBorderView *WABGroupView::pluginTitleView()
{
    if (!m_titleBar)
        makeTitleBar(QStringLiteral("No Title"));
    return m_titleBar;
}

QString WABGroupView::title() const
{
    return m_titleText ? m_titleText->text() : QString();
}

void WABGroupView::setTitle(const QString &title)
{
    if (m_titleText)
        m_titleText->setText(title);
}

void WABGroupView::setTitleFont(const QFont &font)
{
    if (m_titleText)
        m_titleText->setFont(font);
}

void WABGroupView::setTextColor(const QColor &color)
{
    if (m_titleText)
        m_titleText->setTextColor(color);
}

void WABGroupView::setBorderMode(int mode)
{
    pluginTitleView()->setBorderMode(mode);
    m_titleBar->update();
    applyTitleColours();
}

void WABGroupView::setBackgroundColor(const QColor &color)
{
    pluginTitleView()->setBackgroundColor(color);
}

void WABGroupView::setEdited(bool edited)
{
    m_edited = edited;
    if (m_titleText)
        m_titleText->setInvertColors(edited);
    if (m_titleBar) {
        m_titleBar->setBorderMode(edited ? WTKBorderMetalBarMode : WTKBorderTitleBarMode);
        m_titleBar->update();
    }
    update();
}

void WABGroupView::applyTitleColours()
{
    // A bar in the fill mode keeps the colours its owner set.
    if (m_titleText && m_titleBar && m_titleBar->borderMode() != WTKBorderFillMode)
        m_titleText->setInvertColors(m_edited);
}

void WABGroupView::layoutViews()
{
    applyTitleColours();
    QList<QWidget *> barViews;
    if (m_titleBar)
        barViews = m_titleBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const WABGroupLayout::GroupFrames frames = WABGroupLayout::groupFrames(size(), int(barViews.size()));
    if (m_titleBar)
        m_titleBar->setGeometry(frames.titleBar);
    if (m_titleText)
        m_titleText->setGeometry(0, 0, width(), m_titleText->height());
    if (frames.cornerButton)
        barViews.last()->setGeometry(*frames.cornerButton);
    if (m_content)
        m_content->setGeometry(frames.content);
}

void WABGroupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void WABGroupView::paintEvent(QPaintEvent *)
{
    if (m_drawBackground) {
        QPainter painter(this);
        painter.fillRect(WABGroupLayout::bottomLine(size()), lineGrey());
    }
}
