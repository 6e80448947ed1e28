#include "WABNMGroupView.h"

#include "WTKViewDrawing.h"
#include "WTKWindowAdditions.h"

#include "WABGroupLayout.h"
#include "WABGroupView.h"

#include "platform/ui/PaletteColors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

WABNMGroupView::WABNMGroupView(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent), m_title(title), m_bgColor(WABGroupView::lineGrey())
{
    WABPaneContent::adopt(content, this);
    m_mainView = content;
}

void WABNMGroupView::addHeaderView(QWidget *view)
{
    if (!view)
        return;
    view->setParent(this);
    view->show();
    m_headerView = view;
    // The strip may come and go, or change its height, while the pane
    // stands: the main view follows it.
    view->installEventFilter(this);
    adjustEmbeddedViews();
}

bool WABNMGroupView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_headerView) {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Resize:
            adjustEmbeddedViews();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

WABNMGroupView::~WABNMGroupView() = default;

void WABNMGroupView::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void WABNMGroupView::setDrawBackground(bool draw)
{
    m_drawBackground = draw;
    update();
}

void WABNMGroupView::setBgColor(const QColor &color)
{
    m_bgColor = color;
    update();
}

void WABNMGroupView::setEdited(bool edited)
{
    m_edited = edited;
    update();
}

void WABNMGroupView::addLeftSubview(QWidget *view)
{
    if (!view)
        return;
    m_leftSubviews.append(view);
    view->setParent(this);
    view->show();
}

void WABNMGroupView::addRightSubview(QWidget *view)
{
    if (!view)
        return;
    m_rightSubviews.append(view);
    view->setParent(this);
    view->show();
}

void WABNMGroupView::adjustEmbeddedViews()
{
    QList<QWidget *> left;
    QList<QSize> leftSizes;
    for (const QPointer<QWidget> &view : m_leftSubviews) {
        if (view) {
            left.append(view);
            leftSizes.append(view->size());
        }
    }
    QList<QWidget *> right;
    QList<QSize> rightSizes;
    for (const QPointer<QWidget> &view : m_rightSubviews) {
        if (view) {
            right.append(view);
            rightSizes.append(view->size());
        }
    }
    std::optional<int> header;
    if (m_headerView && !m_headerView->isHidden())
        header = m_headerView->height();
    const WABGroupLayout::NMFrames frames = WABGroupLayout::nmFrames(size(), header, leftSizes, rightSizes);
    if (m_mainView)
        m_mainView->setGeometry(frames.mainView);
    if (frames.header)
        m_headerView->setGeometry(*frames.header);
    for (qsizetype i = 0; i < left.size(); ++i)
        left.at(i)->setGeometry(frames.left.at(i));
    for (qsizetype i = 0; i < right.size(); ++i)
        right.at(i)->setGeometry(frames.right.at(i));
}

bool WABNMGroupView::windowLooksActive() const
{
    return WTKWindowAdditions::windowHasActiveAppearance(this);
}

void WABNMGroupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adjustEmbeddedViews();
}

void WABNMGroupView::paintEvent(QPaintEvent *)
{
    // The title bar is drawn for a light palette; a dark one gets it turned
    // over, as the list headers below it.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    QColor text = windowLooksActive() ? QColor(Qt::black) : wtkDarkGrayColor();
    QColor shadow = QColor::fromRgbF(0.8, 0.8, 0.8);
    if (m_edited) {
        text = Qt::white;
        shadow = Qt::black;
    }
    const QRect row = WABGroupLayout::nmTitleRow(size());
    QLinearGradient gradient(row.topLeft(), row.bottomLeft());
    gradient.setColorAt(0, QColor(235, 235, 235));
    gradient.setColorAt(1, QColor(201, 201, 201));
    painter.fillRect(row, gradient);
    if (m_headerView)
        painter.fillRect(WABGroupLayout::nmHeaderLine(size()), wtkDarkGrayColor());
    if (m_drawBackground)
        painter.fillRect(WABGroupLayout::bottomLine(size()), m_bgColor);
    if (!m_title.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(11);
        painter.setFont(small);
        const int h = height();
        painter.setPen(shadow);
        painter.drawText(WABGroupLayout::flipped(0, h - 18, width(), 16, h), Qt::AlignCenter, m_title);
        painter.setPen(text);
        painter.drawText(WABGroupLayout::flipped(0, h - 17, width(), 16, h), Qt::AlignCenter, m_title);
    }
}
