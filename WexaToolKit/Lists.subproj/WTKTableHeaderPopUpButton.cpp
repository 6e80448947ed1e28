#include "WTKTableHeaderPopUpButton.h"

#include "WTKButtonCellBase.h"
#include "WTKTableHeaderCell.h"

#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QImage drawArrows(const QColor &color)
{
    QImage image(7, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    platform::drawTriangle(painter, QRectF(0, 0, 7, 4), platform::ArrowDirection::Up, color);
    platform::drawTriangle(painter, QRectF(0, 6, 7, 4), platform::ArrowDirection::Down, color);
    return image;
}

} // namespace

WTKTableHeaderPopUpButton::WTKTableHeaderPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    awakeFromNib();
}

WTKTableHeaderPopUpButton::~WTKTableHeaderPopUpButton() = default;

void WTKTableHeaderPopUpButton::awakeFromNib()
{
    setFrame(false);
    setFont(WTKButtonCellBase::systemFont(10));
    m_drawBg = true;
    updateOpaquePainting();
}

void WTKTableHeaderPopUpButton::setHUDMode(bool on)
{
    m_hudMode = on;
    updateOpaquePainting();
}

void WTKTableHeaderPopUpButton::setDrawBackground(bool on)
{
    m_drawBg = on;
    updateOpaquePainting();
}

void WTKTableHeaderPopUpButton::updateOpaquePainting()
{
    // An opaque button that draws no background would leave whatever was on
    // screen under its title: the window beneath is painted then.
    setAttribute(Qt::WA_OpaquePaintEvent, isOpaque() && m_drawBg);
}

void WTKTableHeaderPopUpButton::showPopup()
{
    Q_EMIT menuNeedsUpdate();
    QComboBox::showPopup();
}

const QImage &WTKTableHeaderPopUpButton::popUpArrows(bool white)
{
    static const QImage black = drawArrows(QColor(30, 30, 30));
    static const QImage whiteArrows = drawArrows(Qt::white);
    return white ? whiteArrows : black;
}

QRectF WTKTableHeaderPopUpButton::titleRect(const QRectF &bounds, qreal titleWidth)
{
    const qreal shown = qMin(bounds.width() - 14, titleWidth);
    return QRectF(bounds.x() + 4, bounds.y() + 2, shown + 4, bounds.height());
}

QPointF WTKTableHeaderPopUpButton::arrowsOrigin(const QRectF &bounds, qreal shownTitleWidth, qreal arrowsHeight)
{
    // The arrows' lower-left corner at (x + 8 + title width, y + h - a + 3).
    const QPointF lowerLeft(bounds.x() + 8 + shownTitleWidth, bounds.y() + bounds.height() - arrowsHeight + 3);
    return QPointF(lowerLeft.x(), lowerLeft.y() - arrowsHeight);
}

void WTKTableHeaderPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    if (!m_backgroundCell) {
        if (m_hudMode) {
            const qreal r = WTKHUDHeaderRightImage().width();
            painter.drawImage(QRectF(bounds.x(), bounds.y(), bounds.width() - r, bounds.height()), WTKHUDHeaderBackgroundImage());
            painter.drawImage(QRectF(bounds.right() - r, bounds.y(), r, bounds.height()), WTKHUDHeaderRightImage());
        } else {
            m_backgroundCell = std::make_unique<WTKTableHeaderCell>(QString());
        }
    }
    if (m_drawBg && m_backgroundCell) {
        WTKTableHeaderCell::DrawContext context;
        context.view = this;
        m_backgroundCell->drawWithFrame(painter, bounds, context);
    }
    const QFontMetricsF metrics(font());
    const QString title = currentText();
    const QRectF textRect = titleRect(bounds, metrics.horizontalAdvance(title));
    const qreal shownWidth = textRect.width() - 4;
    painter.setFont(font());
    painter.setPen(m_hudMode ? Qt::white : Qt::black);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                     platform::truncatedText(title, metrics, shownWidth + 4, platform::Truncation::Tail));
    if (isEnabled()) {
        const QImage &arrows = popUpArrows(m_hudMode);
        painter.drawImage(arrowsOrigin(bounds, shownWidth, popUpArrows(false).height()), arrows);
    }
    if (!m_hudMode) {
        const QColor light = platform::grayColor(2.0 / 3.0);
        painter.fillRect(QRectF(bounds.x(), bounds.y(), 1, bounds.height()), light);
        painter.fillRect(QRectF(bounds.right() - 1, bounds.y(), 1, bounds.height()), light);
    }
}
