#include "WTKHUDTextField.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

WTKHUDLabelRects wtkHUDLabelRects(const QRectF &bounds, qreal textHeight, bool shadowOnBottom)
{
    const QRectF shadow(bounds.x(), bounds.y() + std::floor((bounds.height() - textHeight) / 2), bounds.width(),
                        textHeight);
    return {shadow, shadow.translated(0, shadowOnBottom ? -1 : 1)};
}

WTKHUDTextField::WTKHUDTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    QLineEdit::setAlignment(Qt::AlignCenter);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);
    setAttribute(Qt::WA_TranslucentBackground);
    setEditable(false);
}

WTKHUDTextField::~WTKHUDTextField() = default;

void WTKHUDTextField::setEditable(bool editable)
{
    setReadOnly(!editable);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    update();
}

void WTKHUDTextField::setAlignment(Qt::Alignment alignment)
{
    m_labelAlignment = alignment;
    QLineEdit::setAlignment(alignment);
    update();
}

void WTKHUDTextField::setShadowOnBottom(bool bottom)
{
    m_bottom = bottom;
    update();
}

void WTKHUDTextField::setKern(double kern)
{
    m_kern = kern;
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    setFont(f);
    update();
}

void WTKHUDTextField::drawLabel(QPainter &painter) const
{
    const QFontMetricsF metrics(font());
    const WTKHUDLabelRects rects = wtkHUDLabelRects(QRectF(rect()), metrics.height(), m_bottom);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, width());
    const int flags = int(m_labelAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
    painter.setFont(font());
    painter.setPen(QColor::fromRgbF(0.05f, 0.05f, 0.05f));
    painter.drawText(rects.shadow, flags, shown);
    painter.setPen(QColor::fromRgbF(1, 1, 1, isEnabled() ? 1.0f : 0.6f));
    painter.drawText(rects.text, flags, shown);
}

void WTKHUDTextField::paintEvent(QPaintEvent *event)
{
    if (isReadOnly()) {
        QPainter painter(this);
        drawLabel(painter);
        return;
    }
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.6f, 0.6f, 0.6f, 0.2f));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const QColor frame = QColor::fromRgbF(0.651f, 0.651f, 0.651f);
    const QRect r = rect();
    painter.fillRect(QRect(r.x(), r.y(), r.width(), 1), frame);
    painter.fillRect(QRect(r.x(), r.bottom(), r.width(), 1), frame);
    painter.fillRect(QRect(r.x(), r.y(), 1, r.height()), frame);
    painter.fillRect(QRect(r.right(), r.y(), 1, r.height()), frame);
}
