#include "WTKSLOutlineView.h"

#include "platform/ui/Painting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

WTKSLOutlineView::WTKSLOutlineView(QWidget *parent)
    : WTKOutlineView(parent)
{
    useTriangleCells(1);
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
