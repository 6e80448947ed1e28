#include "WABEventQuickHeaderView.h"

#include "WTKTableHeaderCell.h"

#include <QPainter>

namespace {
constexpr int kScrollerWidth = 14;

std::unique_ptr<WTKTableHeaderCell> makeHUDCell()
{
    auto cell = std::make_unique<WTKTableHeaderCell>(QString());
    cell->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    cell->setHUDMode(true);
    return cell;
}
} // namespace

WABEventQuickHeaderView::WABEventQuickHeaderView(QWidget *parent)
    : QWidget(parent)
    , m_mainCell(makeHUDCell())
    , m_scrollCell(makeHUDCell())
{
    setMinimumHeight(17);
}

WABEventQuickHeaderView::~WABEventQuickHeaderView() = default;

QString WABEventQuickHeaderView::dayTitle() const
{
    return m_mainCell->title();
}

void WABEventQuickHeaderView::setDayTitle(const QString &title)
{
    m_mainCell->setTitle(title);
    update();
}

QRect WABEventQuickHeaderView::mainCellRect(const QSize &size)
{
    return QRect(0, 0, qMax(0, size.width() - kScrollerWidth), size.height());
}

QRect WABEventQuickHeaderView::scrollCellRect(const QSize &size)
{
    return QRect(qMax(0, size.width() - kScrollerWidth), 0, kScrollerWidth, size.height());
}

void WABEventQuickHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    WTKTableHeaderCell::DrawContext context;
    context.view = this;
    m_mainCell->drawWithFrame(painter, mainCellRect(size()), context);
    m_scrollCell->drawWithFrame(painter, scrollCellRect(size()), context);
}
