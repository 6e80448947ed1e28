#include "WTKEnhancedCalendarActionTextField.h"

#include "platform/ui/Painting.h"
#include "platform/ui/PaletteColors.h"

#include "WFKColorAdditions.h"
#include "WTKFontAdditions.h"
#include "WTKWindowAdditions.h"

#include "platform/foundation/LocalizedString.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// The today button's picture: a small dot in a ring.
QIcon todayIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 110, 140), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1, 1, 10, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 110, 140));
    p.drawEllipse(QRectF(4, 4, 4, 4));
    return QIcon(pixmap);
}

} // namespace

WTKEnhancedCalendarActionTextField::WTKEnhancedCalendarActionTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // Validated: the label comes back once the mouse has left.
        m_hasBeenValidated = true;
        if (m_hasExited)
            QMetaObject::invokeMethod(this, [this] { endEditing(); }, Qt::QueuedConnection);
    });
}

WTKEnhancedCalendarActionTextField::~WTKEnhancedCalendarActionTextField() = default;

void WTKEnhancedCalendarActionTextField::setStringValue(const QString &text)
{
    m_unchanged = text;
    setText(text);
    update();
}

void WTKEnhancedCalendarActionTextField::setupTodayButton(std::function<void()> action)
{
    m_todayAction = std::move(action);
    if (!m_today) {
        m_today = new QToolButton(this);
        m_today->setAutoRaise(true);
        m_today->setIcon(todayIcon());
        m_today->setCursor(Qt::ArrowCursor);
        m_today->setFocusPolicy(Qt::NoFocus);
        m_today->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"));
        connect(m_today, &QToolButton::clicked, this, [this] {
            if (m_todayAction)
                m_todayAction();
        });
    }
    m_today->setToolTip(platform::localizedString(QStringLiteral("Go to today"), QStringLiteral("WTKStrings")));
    resizeEvent(nullptr);
}

void WTKEnhancedCalendarActionTextField::setSmall(bool small)
{
    m_small = small;
    QFont f = WTKFontAdditions::detailsFontWithSize(small ? 11 : 13).value_or(font());
    f.setPixelSize(small ? 11 : 13);
    setFont(f);
    update();
}

void WTKEnhancedCalendarActionTextField::resizeEvent(QResizeEvent *event)
{
    if (event)
        QLineEdit::resizeEvent(event);
    if (m_today) {
        const int side = std::min(height() - 4, 14);
        m_today->setGeometry(5, (height() - side) / 2, side, side);
        setTextMargins(side + 4, 0, side + 4, 0);
    }
}

void WTKEnhancedCalendarActionTextField::enterEvent(QEnterEvent *event)
{
    QLineEdit::enterEvent(event);
    trackPointer(event->position());
}

void WTKEnhancedCalendarActionTextField::leaveEvent(QEvent *event)
{
    QLineEdit::leaveEvent(event);
    if (m_pointerInside)
        pointerExited();
}

void WTKEnhancedCalendarActionTextField::mouseMoveEvent(QMouseEvent *event)
{
    trackPointer(event->position());
    QLineEdit::mouseMoveEvent(event);
}

void WTKEnhancedCalendarActionTextField::trackPointer(const QPointF &position)
{
    const bool inside = QRectF(rect()).adjusted(3, 3, -3, -3).contains(position);
    if (inside && !m_pointerInside)
        pointerEntered();
    else if (!inside && m_pointerInside)
        pointerExited();
}

void WTKEnhancedCalendarActionTextField::pointerEntered()
{
    m_pointerInside = true;
    m_hasExited = false;
    m_hasBeenValidated = false;
    if (isEnabled())
        setReadOnly(false);
    update();
}

void WTKEnhancedCalendarActionTextField::pointerExited()
{
    m_pointerInside = false;
    m_hasExited = true;
    // The user is editing (the field has the keyboard, typed in or not):
    // the editing goes on until it is validated.
    if (hasFocus() && !isReadOnly() && !m_hasBeenValidated)
        return;
    endEditing();
}

void WTKEnhancedCalendarActionTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_hasExited)
        endEditing();
}

void WTKEnhancedCalendarActionTextField::endEditing()
{
    setReadOnly(true);
    setModified(false);
    setText(m_unchanged);
    if (hasFocus())
        clearFocus();
    update();
}

void WTKEnhancedCalendarActionTextField::paintEvent(QPaintEvent *event)
{
    if (!isReadOnly() && isEnabled()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The label: a grey-rimmed pill with the title engraved in it, turned
    // over in a dark palette.
    platform::PaletteCanvas canvas(this);
    QPainter p(canvas.device());
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = WTKWindowAdditions::windowHasActiveAppearance(this);
    QRectF r = QRectF(rect()).adjusted(2, m_small ? 0 : 0, -2, m_small ? -2 : -1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.995f, 0.995f, 0.995f));
    p.drawRoundedRect(r, std::min(12.0, r.height() / 2), std::min(12.0, r.height() / 2));
    const QRectF rim = r.translated(0, 1);
    const qreal radius = std::min(12.0, rim.height() / 2);
    p.setBrush(active ? QColor::fromRgbF(0.598f, 0.649f, 0.711f, 0.8f) : platform::namedLightGray());
    p.drawRoundedRect(rim, radius, radius);
    p.setBrush(active ? QColor::fromRgbF(0.827f, 0.867f, 0.902f) : WFKColorAdditions::mailInactiveLikeBackgroundColor());
    const QRectF inner = rim.adjusted(1, 1, -1, -1);
    p.drawRoundedRect(inner, std::min(11.0, inner.height() / 2), std::min(11.0, inner.height() / 2));
    if (!m_unchanged.isEmpty()) {
        QFont f = WTKFontAdditions::boldDetailsNeueFontWithSize(m_small ? 11 : 13).value_or(font());
        f.setBold(true);
        f.setPixelSize(m_small ? 11 : 13);
        // Grey-level smoothing only: coloured fringes would blur the engraving.
        f.setStyleStrategy(QFont::NoSubpixelAntialias);
        p.setFont(f);
        // The light copy first, the dark title one point lower over it.
        p.setPen(QColor::fromRgbF(0.99f, 0.99f, 0.99f));
        p.drawText(rim, Qt::AlignCenter, m_unchanged);
        p.setPen(QColor::fromRgbF(0.23f, 0.23f, 0.23f));
        p.drawText(rim.translated(0, 1), Qt::AlignCenter, m_unchanged);
    }
}
