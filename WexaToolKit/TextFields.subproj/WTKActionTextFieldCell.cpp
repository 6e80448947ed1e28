#include "WTKActionTextFieldCell.h"

#include "WTKFieldArtwork.h"
#include "WTKTargetAction.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <cmath>

QRectF wtkActionFieldTextRect(const QRectF &bounds, const WTKActionFieldLayout &layout)
{
    const qreal inset = layout.leftEnabled ? (layout.roundedBezel ? -3 : 4) : 0;
    const qreal lw = layout.leftWidth;
    const qreal rw = layout.rightWidth;
    QRectF rect = bounds;
    if (!layout.centred || layout.rightEnabled)
        rect.setWidth(bounds.width() - (rw + lw + inset));
    else
        rect.setWidth(bounds.width() - 2 * (lw + inset));
    rect.moveLeft(bounds.x() + lw + inset);
    return rect;
}

QRectF wtkActionFieldLeftButtonRect(const QRectF &frame, qreal leftWidth)
{
    return QRectF(frame.x() + 4, frame.y(), leftWidth, frame.height());
}

QRectF wtkActionFieldRightButtonRect(const QRectF &frame, qreal rightWidth)
{
    return QRectF(frame.x() + frame.width() - rightWidth, frame.y(), rightWidth, frame.height());
}

QRectF wtkActionFieldLeftToolTipRect(qreal leftWidth, qreal leftHeight)
{
    return QRectF(0, 0, leftWidth, leftHeight);
}

QRectF wtkActionFieldRightToolTipRect(qreal viewWidth, qreal rightWidth, qreal rightHeight)
{
    return QRectF(viewWidth - rightWidth, 0, rightWidth, rightHeight);
}

QPointF wtkActionFieldPlaceholderOrigin(const QRectF &frame, qreal leftWidth, bool leftDrawn, qreal placeholderHeight)
{
    return QPointF(frame.x() + 3 + leftWidth + (leftDrawn ? 4 : 0),
                   std::floor((frame.height() - placeholderHeight) / 2));
}

QRectF wtkActionFieldCursorRect(const QRectF &frame, qreal leftWidth, qreal rightWidth)
{
    return frame.adjusted(leftWidth, 0, -rightWidth, 0);
}

bool wtkActionFieldShowsPlaceholder(bool hasFocus, bool hasPlaceholder, bool textEmpty)
{
    return !hasFocus && hasPlaceholder && textEmpty;
}

WTKActionTextFieldCell::WTKActionTextFieldCell(QObject *parent) : QObject(parent) {}
WTKActionTextFieldCell::~WTKActionTextFieldCell() = default;

WTKActionTextFieldCell::Button &WTKActionTextFieldCell::button(Side side)
{
    Button &b = m_buttons[side];
    if (!b.exists) {
        b.exists = true;
        b.image = WTKFieldArtwork::toolkitImage(QStringLiteral("info"));
    }
    return b;
}

qreal WTKActionTextFieldCell::LEFT_BUTTON_WIDTH() const
{
    const Button &b = m_buttons[Left];
    return b.exists && b.enabled ? b.image.width() : 0;
}

qreal WTKActionTextFieldCell::RIGHT_BUTTON_WIDTH() const
{
    // The right button keeps its room even while disabled.
    const Button &b = m_buttons[Right];
    return b.exists ? b.image.width() : 0;
}

qreal WTKActionTextFieldCell::RIGHT_BUTTON_HEIGHT() const
{
    return m_controlSize == WTKControlSize::Regular ? 24 : 21;
}

qreal WTKActionTextFieldCell::LEFT_BUTTON_HEIGHT() const
{
    return m_buttons[Left].enabled ? RIGHT_BUTTON_HEIGHT() : 0;
}

WTKActionFieldLayout WTKActionTextFieldCell::layout(bool centred) const
{
    WTKActionFieldLayout l;
    l.leftWidth = LEFT_BUTTON_WIDTH();
    l.rightWidth = RIGHT_BUTTON_WIDTH();
    l.leftEnabled = m_buttons[Left].enabled;
    l.rightEnabled = m_buttons[Right].enabled;
    l.roundedBezel = m_roundedBezel;
    l.centred = centred;
    return l;
}

void WTKActionTextFieldCell::setToolTip(const QString &text, const QRectF &rect)
{
    m_toolTip = text;
    m_toolTipRect = rect;
}

void WTKActionTextFieldCell::setLeftActionButtonToolTip(const QString &toolTip)
{
    button(Left);
    setToolTip(toolTip, wtkActionFieldLeftToolTipRect(LEFT_BUTTON_WIDTH(), LEFT_BUTTON_HEIGHT()));
}

void WTKActionTextFieldCell::setRightActionButtonToolTip(const QString &toolTip)
{
    button(Right);
    const qreal width = m_view ? m_view->width() : 0;
    setToolTip(toolTip, wtkActionFieldRightToolTipRect(width, RIGHT_BUTTON_WIDTH(), RIGHT_BUTTON_HEIGHT()));
}

int WTKActionTextFieldCell::buttonAt(const QPointF &point, const QRectF &frame) const
{
    if (wtkActionFieldLeftButtonRect(frame, LEFT_BUTTON_WIDTH()).contains(point))
        return Left;
    if (wtkActionFieldRightButtonRect(frame, RIGHT_BUTTON_WIDTH()).contains(point))
        return Right;
    return -1;
}

bool WTKActionTextFieldCell::sendAction(Side side)
{
    const Button &b = m_buttons[side];
    if (!b.exists || (side == Right && !b.enabled))
        return false;
    return wtkSendAction(b.target, b.action, this);
}

void WTKActionTextFieldCell::draw(QPainter &painter, const QRectF &frame, bool, const QString &text,
                                  const QFont &font) const
{
    const qreal lw = LEFT_BUTTON_WIDTH();
    const qreal rw = RIGHT_BUTTON_WIDTH();
    auto drawImage = [&painter](const QImage &image, const QRectF &box) {
        if (image.isNull())
            return;
        painter.drawImage(QPointF(box.x() + std::floor((box.width() - image.width()) / 2),
                                  box.y() + std::floor((box.height() - image.height()) / 2)),
                          image);
    };
    const Button &right = m_buttons[Right];
    if (right.exists && right.enabled)
        drawImage(right.image, QRectF(frame.right() - rw - 6, frame.y(), rw + 6, frame.height()));
    const Button &left = m_buttons[Left];
    const bool leftDrawn = left.exists && left.enabled;
    if (leftDrawn) {
        const bool alternate = m_leftHighlighted && !left.alternateImage.isNull();
        drawImage(alternate ? left.alternateImage : left.image, wtkActionFieldLeftButtonRect(frame, lw));
    }
    if (wtkActionFieldShowsPlaceholder(m_hasFocus, !m_example.isEmpty(), text.isEmpty())) {
        const QFontMetricsF metrics(font);
        const QPointF origin = wtkActionFieldPlaceholderOrigin(frame, lw, leftDrawn, metrics.height());
        painter.setFont(font);
        painter.setPen(platform::namedGray());
        painter.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), m_example);
    }
}
