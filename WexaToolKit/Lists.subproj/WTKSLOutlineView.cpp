#include "WTKSLOutlineView.h"

#include "WTKTriangleButtonCell.h"

#include "platform/ui/Painting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

std::unique_ptr<WTKTriangleButtonCell> makeTriangleCell()
{
    auto cell = std::make_unique<WTKTriangleButtonCell>();
    cell->setAllowsMixedState(true);
    cell->setTheme(1);
    return cell;
}

} // namespace

WTKSLOutlineView::WTKSLOutlineView(QWidget *parent)
    : WTKOutlineView(parent)
    , m_outlineCell(makeTriangleCell())
    , m_trackingOutlineCell(makeTriangleCell())
{
    m_trackingOutlineCell->setHighlighted(true);
    setEnableBackgroundInactive(false);
    setBackgroundColor(Qt::white);
    setIndentation(14);
}

WTKSLOutlineView::~WTKSLOutlineView() = default;

void WTKSLOutlineView::setEmptyMessageString(const QString &message)
{
    m_emptyMessage = message;
    viewport()->update();
}

QString WTKSLOutlineView::emptyMessageString() const { return m_emptyMessage; }

void WTKSLOutlineView::setDrawEmptyMessage(bool on)
{
    m_drawEmptyMessage = on;
    viewport()->update();
}

bool WTKSLOutlineView::drawEmptyMessage() const { return m_drawEmptyMessage; }

QRectF WTKSLOutlineView::emptyMessageRect(const QRectF &frame)
{
    return QRectF(frame.x() + 5, frame.y() + std::floor((frame.height() - 20) / 2), frame.width() - 10, 40);
}

QRectF WTKSLOutlineView::disclosureTriangleRect(const QRect &branchRect)
{
    // A 10-point square at the right end of the branch area, centred vertically.
    const qreal side = 10;
    // Whole points, so the cell's picture lands on pixels.
    return QRectF(branchRect.right() + 1 - side - 3, std::floor(branchRect.center().y() + 0.5 - side / 2), side, side);
}

QRectF WTKSLOutlineView::disclosureTriangleRectAt(const QModelIndex &index) const
{
    const QRect item = visualRect(index);
    return disclosureTriangleRect(QRect(0, item.y(), item.left(), item.height()));
}

void WTKSLOutlineView::paintEvent(QPaintEvent *event)
{
    // The list is always drawn whole (the message spans it).
    if (event->rect() != viewport()->rect())
        viewport()->update();
    WTKOutlineView::paintEvent(event);
    if (!m_drawEmptyMessage || m_emptyMessage.isEmpty())
        return;
    QPainter painter(viewport());
    const QRectF bounds(viewport()->rect());
    platform::fillVerticalGradient(painter, bounds, platform::grayColor(249.0 / 255), platform::grayColor(232.0 / 255));
    QFont font = QApplication::font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(platform::grayColor(0.5));
    const QRectF rect = emptyMessageRect(bounds);
    const QString text = platform::truncatedText(m_emptyMessage, QFontMetricsF(font), rect.width(), platform::Truncation::Middle);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, text);
}

void WTKSLOutlineView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (!model() || !model()->hasChildren(index))
        return;
    const bool tracked = m_trackedDisclosure.isValid() && QModelIndex(m_trackedDisclosure) == index;
    WTKTriangleButtonCell &cell = tracked ? *m_trackingOutlineCell : *m_outlineCell;
    cell.setState(isExpanded(index) ? WTKOnState : WTKOffState);
    cell.setSelected(selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent()));
    cell.drawInterior(*painter, disclosureTriangleRect(rect));
}

void WTKSLOutlineView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && model()->hasChildren(index)
        && disclosureTriangleRectAt(index).adjusted(-2, -2, 2, 2).contains(event->position())) {
        // The pressed look shows until the button comes up.
        m_trackedDisclosure = index;
        viewport()->update();
    }
    WTKOutlineView::mousePressEvent(event);
}

void WTKSLOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_trackedDisclosure.isValid()) {
        m_trackedDisclosure = QPersistentModelIndex();
        viewport()->update();
    }
    WTKOutlineView::mouseReleaseEvent(event);
}

void WTKSLOutlineView::moveRight(QObject *) { forwardArrowCommand("moveRight:"); }
void WTKSLOutlineView::moveLeft(QObject *) { forwardArrowCommand("moveLeft:"); }

void WTKSLOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Right && !(event->modifiers() & ~Qt::KeypadModifier)) {
        moveRight(this);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Left && !(event->modifiers() & ~Qt::KeypadModifier)) {
        moveLeft(this);
        event->accept();
        return;
    }
    WTKOutlineView::keyPressEvent(event);
}
