#include "WTKRolloverLabelButton.h"

#include "WFKBezierPathAdditions.h"
#include "WTKDetailRowSupport.h"
#include "WTKRowView.h"
#include "platform/ui/ResponderChain.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>
#include "platform/ui/Painting.h"

using namespace WTKDetailRows;

QRectF wtkRolloverLabelButtonFrame(const QRectF &fitted, bool labelMode, qreal imageWidth, qreal defaultWidth)
{
    QRectF frame = fitted;
    if (labelMode)
        frame.moveTop(1);
    frame.setHeight(18);
    qreal width = fitted.width() + 4;
    if (width + (imageWidth > 0 ? imageWidth + 2 : 0) > defaultWidth)
        width = defaultWidth;
    frame.setWidth(width);
    frame.moveLeft(labelMode ? 2 : defaultWidth - width);
    return frame;
}

qreal wtkSectionTitleLeft(qreal triangleWidth)
{
    return triangleWidth + 3;
}

QString wtkTailTruncatedLines(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF metrics(font);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, qMax<qreal>(0, width));
    return lines.join(QLatin1Char('\n'));
}

namespace {

qreal textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

// ----- label button

WTKRolloverLabelButton::WTKRolloverLabelButton(const QRect &frame, QWidget *parent)
    : QAbstractButton(parent)
    , m_defaultWidth(frame.width())
{
    setGeometry(frame);
    setFont(boldDetailsFont());
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &WTKRolloverLabelButton::popupActivated);
}

QImage WTKRolloverLabelButton::image() const
{
    return WTKDetailRows::image(m_labelMode ? QStringLiteral("ExpandedTriangleWhite.tiff") : QStringLiteral("pulldown"));
}

QImage WTKRolloverLabelButton::alternateImage() const
{
    return WTKDetailRows::image(m_labelMode ? QStringLiteral("CollapsedTriangleWhite") : QStringLiteral("pulldownOver"));
}

void WTKRolloverLabelButton::setTitle(const QString &title)
{
    if (title.isNull())
        return;
    setText(title);
    sizeToFit();
    update();
}

void WTKRolloverLabelButton::setLabelMode(bool flag)
{
    m_labelMode = flag;
    if (flag)
        setCheckable(true);
    update();
}

void WTKRolloverLabelButton::nextCheckState()
{
    // A click shows the pressed pill only: the triangle follows the state
    // its owner sets.
    if (!m_labelMode)
        QAbstractButton::nextCheckState();
}

void WTKRolloverLabelButton::setDrawBackground(bool flag)
{
    m_drawBackground = flag;
    update();
}

QColor WTKRolloverLabelButton::titleColor() const
{
    if (m_drawBackground)
        return Qt::white;
    return m_editableColorMode ? QColor(Qt::black) : platform::namedGray();
}

void WTKRolloverLabelButton::sizeToFit()
{
    QWidget *row = parentWidget();
    const qreal parentHeight = row ? row->height() : height();
    const QImage picture = image();
    // As a borderless button fits: title and picture with their margins.
    // A section pill's title sits past its triangle's room (wtkSectionTitleLeft)
    // and clear of its round end.
    const qreal fittedWidth = std::ceil(textWidth(font(), text())) + (picture.isNull() ? 0 : picture.width() + 2) + 8
        + (m_labelMode ? 4 : 0);
    QRectF current = unflipped(geometry(), parentHeight);
    current.setWidth(fittedWidth);
    const QRectF frame = wtkRolloverLabelButtonFrame(current, m_labelMode, picture.width(), m_defaultWidth);
    setGeometry(flipped(frame, parentHeight));
}

void WTKRolloverLabelButton::popupActivated()
{
    if (m_labelMode || !m_menu)
        return;
    QFont font = m_menu->font();
    font.setPixelSize(10);
    m_menu->setFont(font);
    // A context menu for the click: it opens where the mouse was pressed.
    m_menu->popup(m_pressedAt.value_or(mapToGlobal(QPoint(0, height()))));
}

void WTKRolloverLabelButton::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->globalPosition().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void WTKRolloverLabelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_labelMode)
        paintSectionLook(painter);
    else
        paintLabelLook(painter);
}

void WTKRolloverLabelButton::paintLabelLook(QPainter &painter)
{
    const QImage normal = image();
    const QImage alternate = alternateImage();
    qreal iw = 0;
    if (!normal.isNull())
        iw = normal.width() + 4;
    else if (m_drawBackground && !alternate.isNull())
        iw = alternate.width() + 4;
    QRectF r(0, 0, width(), height());
    r.setX(qMax<qreal>(0, width() - (textWidth(font(), text()) + 4 + iw)));
    if (m_drawBackground) {
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithLeftRoundCorneredRect(QRectF(r.x(), 0, width(), 16), 8),
                         alternateSelectedControlColor());
    }
    r = QRectF(r.x() + 2, r.y() + 1, r.width() - 2, r.height());
    const QImage shown = (m_drawBackground && !alternate.isNull()) ? alternate : normal;
    if (!shown.isNull()) {
        if (!m_editableColorMode)
            painter.drawImage(QPointF(r.x() + 2, r.y() + 2), shown);
        r.setX(r.x() + iw + 2);
    }
    painter.setFont(font());
    painter.setPen(titleColor());
    const QString shownText = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, qMax<qreal>(0, r.width()));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, shownText);
}

void WTKRolloverLabelButton::paintSectionLook(QPainter &painter)
{
    const QRectF bounds(0, 0, width(), height());
    const QImage normal = image();
    const QImage collapsed = alternateImage();
    QImage shown;
    if (isEnabled()) {
        QLinearGradient gradient(0, 1, 0, height() - 1);
        const QColor light(211, 211, 211), grey(128, 128, 128);
        gradient.setColorAt(0, isDown() ? grey : light);
        gradient.setColorAt(1, isDown() ? light : grey);
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(bounds.adjusted(0, 1, 0, -1), 9),
                         gradient);
        shown = normal;
    } else {
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(bounds, 9), QColor(211, 211, 211));
    }
    QRectF t = bounds;
    if (isEnabled() && !isChecked()) {
        shown = collapsed;
        t.translate(0, -1);
    }
    if (!shown.isNull())
        painter.drawImage(QPointF(t.x() + 2, t.y() + 2), shown);
    // The title keeps its place with or without the triangle (edit mode
    // shows none), clear of the pill's square left end.
    t.setX(t.x() + wtkSectionTitleLeft(normal.width()));
    if (!isEnabled())
        t.translate(0, 2);
    else
        t.translate(0, isChecked() ? 2 : 3);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font());
    painter.setPen(QColor::fromRgbF(0.3, 0.3, 0.3));
    painter.drawText(t.translated(0, 1), Qt::AlignLeft | Qt::AlignTop, text());
    painter.setPen(Qt::white);
    painter.drawText(t, Qt::AlignLeft | Qt::AlignTop, text());
}

// ----- value button

WTKRolloverValueButton::WTKRolloverValueButton(const QRect &frame, QWidget *parent)
    : QAbstractButton(parent)
    , m_maxWidth(frame.width())
{
    setGeometry(frame);
    setFont(detailsFont());
    setFocusPolicy(Qt::NoFocus);
    resetCursorRects();
}

void WTKRolloverValueButton::setTitle(const QString &title)
{
    if (!title.isNull())
        setTitleText(title);
}

void WTKRolloverValueButton::setTitleText(const QString &title)
{
    setText(title);
    sizeToFit();
    update();
}

void WTKRolloverValueButton::setPlaceholderText(const QString &text)
{
    m_placeholderText = text;
    sizeToFit();
    update();
}

QColor WTKRolloverValueButton::shownTextColor() const
{
    return showsPlaceholder() ? QColor(Qt::gray) : m_textColor;
}

void WTKRolloverValueButton::setImage(const QImage &image)
{
    m_image = image;
    sizeToFit();
    update();
}

void WTKRolloverValueButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void WTKRolloverValueButton::setShowBold(bool bold)
{
    setFont(bold ? boldDetailsFont() : detailsFont());
}

void WTKRolloverValueButton::setDrawBackground(bool flag)
{
    m_drawBackground = flag;
    update();
}

void WTKRolloverValueButton::setButtonCursor(const QCursor &cursor)
{
    m_cursor = cursor;
    resetCursorRects();
}

void WTKRolloverValueButton::resetCursorRects()
{
    if (m_cursor && isEnabled())
        setCursor(*m_cursor);
    else
        setCursor(Qt::ArrowCursor);
}

void WTKRolloverValueButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        resetCursorRects();
}

qreal WTKRolloverValueButton::fittedWidth() const
{
    qreal widest = 0;
    for (const QString &line : shownText().split(QLatin1Char('\n')))
        widest = qMax(widest, textWidth(font(), line));
    return std::ceil(widest) + (m_image.isNull() ? 0 : m_image.width() + 2);
}

void WTKRolloverValueButton::sizeToFit()
{
    QWidget *row = parentWidget();
    const qreal parentHeight = row ? row->height() : height();
    QRectF frame = unflipped(geometry(), parentHeight);
    frame.moveTop(1);
    frame.setHeight(18);
    qreal width = fittedWidth() + 6 + (m_image.isNull() ? 0 : 2);
    frame.setWidth(qMin(width, m_maxWidth));
    setGeometry(flipped(frame, parentHeight));
}

void WTKRolloverValueButton::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_target && !m_rightAction.isEmpty())
        platform::sendSelector(m_target, m_rightAction, this);
    event->accept();
}

void WTKRolloverValueButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF textRect(3, 2, width() - 5, height());
    if (m_drawBackground) {
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(
                             QRectF(0, 1, width(), height() - 2), 8),
                         selectedTextBackgroundColor());
    }
    if (!m_image.isNull()) {
        painter.drawImage(QPointF(width() - m_image.width() - 7, (height() - m_image.height()) / 2.0), m_image);
        textRect.setWidth(textRect.width() - m_image.width() - 4);
    }
    painter.setFont(font());
    painter.setPen(shownTextColor());
    const QString shown = QFontMetricsF(font()).elidedText(shownText(), Qt::ElideRight, qMax<qreal>(0, textRect.width()));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, shown);
}

void WTKRolloverARValueButton::sizeToFit()
{
    WTKRolloverValueButton::sizeToFit();
    QWidget *row = parentWidget();
    const qreal parentHeight = row ? row->height() : height();
    QRectF frame = unflipped(geometry(), parentHeight);
    const qreal titleHeight = QFontMetricsF(font()).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, shownText()).height();
    frame.moveTop(1);
    frame.setHeight(std::ceil(titleHeight) + 4);
    frame.setWidth(qMin(frame.width() + 6 + (m_image.isNull() ? 0 : 2), m_maxWidth));
    // Keep the top edge; the row refits around it.
    const QRect old = geometry();
    setGeometry(QRect(old.x(), old.y(), qRound(frame.width()), qRound(frame.height())));
    if (m_rowDelegate)
        m_rowDelegate->adjustFrameUsingRightControl();
}

void WTKRolloverARValueButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF textRect(3, 2, width() - 9, height());
    if (m_drawBackground) {
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(
                             QRectF(7, 1, width() - 9, height() - 2), 8),
                         selectedTextBackgroundColor());
    }
    if (!m_image.isNull()) {
        painter.drawImage(QPointF(width() - m_image.width() - 7, (height() - m_image.height()) / 2.0), m_image);
        textRect.setWidth(textRect.width() - m_image.width());
    }
    textRect.setWidth(textRect.width() - 3);
    painter.setFont(font());
    painter.setPen(shownTextColor());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, wtkTailTruncatedLines(shownText(), font(), textRect.width()));
}
