#include "WTKHeaderCellView.h"

#include "WTKTableHeaderCell.h"

#include <QPainter>

WTKHeaderCellView::WTKHeaderCellView(QWidget *parent)
    : QWidget(parent)
    , m_cell(std::make_unique<WTKTableHeaderCell>(QString()))
{
}

WTKHeaderCellView::WTKHeaderCellView(int headerStyle, const QString &title, Qt::Alignment alignment, QWidget *parent)
    : WTKHeaderCellView(parent)
{
    m_cell->setHeaderStyle(headerStyle);
    m_cell->setAlignment(alignment);
    setTitle(title);
    setFixedHeight(kHeaderHeight);
}

WTKHeaderCellView::~WTKHeaderCellView() = default;

WTKTableHeaderCell &WTKHeaderCellView::cell()
{
    return *m_cell;
}

const WTKTableHeaderCell &WTKHeaderCellView::cell() const
{
    return *m_cell;
}

QString WTKHeaderCellView::title() const
{
    return m_cell->title();
}

void WTKHeaderCellView::setTitle(const QString &title)
{
    m_cell->setStringValue(title);
    setAccessibleName(title);
    update();
}

QSize WTKHeaderCellView::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), kHeaderHeight);
}

void WTKHeaderCellView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    WTKTableHeaderCell::DrawContext context;
    context.view = this;
    // The strip stands for the list's only, and so last, column.
    context.isLastColumn = true;
    m_cell->drawWithFrame(painter, QRectF(rect()), context);
}
