#include "WTKImageTextExpansionTip_p.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

WTKImageTextExpansionTip *WTKImageTextExpansionTip::instance()
{
    static QPointer<WTKImageTextExpansionTip> tip;
    if (!tip)
        tip = new WTKImageTextExpansionTip;
    return tip;
}

WTKImageTextExpansionTip::WTKImageTextExpansionTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("WTKImageTextExpansionTip"));
    // The tip goes with the application.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

void WTKImageTextExpansionTip::showFor(const WTKImageTextCell &cell, QAbstractItemView *view, const QRect &row)
{
    if (!view)
        return;
    // The platform's expansion frame starts at the row's origin on screen.
    const QPoint origin = view->viewport()->mapToGlobal(row.topLeft());
    const QRectF frame = cell.expansionFrame(QRectF(QPointF(origin), QSizeF(row.size())));
    if (frame.isEmpty()) {
        dismiss();
        return;
    }
    m_cell = cell;
    m_view = view;
    m_row = row;
    // Moves of the mouse over a list that does not track it reach only the
    // application's filters.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    setGeometry(frame.toAlignedRect());
    show();
    update();
}

void WTKImageTextExpansionTip::dismiss()
{
    qApp->removeEventFilter(this);
    m_view = nullptr;
    hide();
}

void WTKImageTextExpansionTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    m_cell.setTextColor(palette().color(QPalette::ToolTipText));
    m_cell.drawWithExpansionFrame(painter, QRectF(rect()));
}

bool WTKImageTextExpansionTip::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_view || (watched != m_view && watched != m_view->viewport()))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == m_view->viewport() && !m_row.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            dismiss();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Hide:
        dismiss();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
