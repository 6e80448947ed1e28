#include "WCLKPrintCanvasTitleLines.h"

#include "WCLKEventFlagImages.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Draws at twice the resolution so the flags stay sharp on paper.
QImage blank(int width, int height)
{
    QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    return image;
}

void drawRules(QPainter &painter, const WEKPrintCanvasTextLine &line, const QPointF &point)
{
    if (line.drawTopLine())
        painter.fillRect(QRectF(point.x(), point.y(), line.width(), 1.0), line.displayColor());
    if (line.drawBottomLine())
        painter.fillRect(QRectF(point.x(), point.y() + line.height() - 1.0, line.width(), 1.0), line.displayColor());
}

void drawText(QPainter &painter, const WEKPrintCanvasTextLine &line, const QRectF &rect)
{
    painter.save();
    painter.setFont(line.displayFont());
    painter.setPen(line.displayColor());
    const int align = line.paragraphStyle() == 1 ? Qt::AlignRight : line.paragraphStyle() == 2 ? Qt::AlignHCenter
                                                                                                : Qt::AlignLeft;
    painter.drawText(rect, align | Qt::AlignTop | Qt::TextWordWrap, line.displayString());
    painter.restore();
}

// The line is at least as tall as its text wrapped in `textWidth`.
void fitHeight(WEKPrintCanvasTextLine &line, qreal textWidth)
{
    const QRectF bounds = QFontMetricsF(line.displayFont())
                              .boundingRect(QRectF(0, 0, std::max<qreal>(textWidth, 1), 1e6), Qt::TextWordWrap,
                                            line.displayString());
    line.setHeight(std::max(line.height(), std::ceil(bounds.height())));
}

} // namespace

WCLKPrintCanvasEventTitleLine::WCLKPrintCanvasEventTitleLine(const QString &string, const QFont &font,
                                                             const QColor &color, const QColor &categoryColor,
                                                             bool appointment)
    : WEKPrintCanvasTextLine(string, font, color, categoryColor)
    , m_appointment(appointment)
{
}

std::shared_ptr<WCLKPrintCanvasEventTitleLine>
WCLKPrintCanvasEventTitleLine::textLineWithString(const QString &string, const QFont &font, const QColor &color,
                                                  const QColor &categoryColor, quint64 textAlignment, bool appointment)
{
    auto line = std::make_shared<WCLKPrintCanvasEventTitleLine>(string, font, color, categoryColor, appointment);
    line->setTextAlignment(textAlignment);
    return line;
}

QImage WCLKPrintCanvasEventTitleLine::flagImage(bool appointment, const QColor &color)
{
    // Without a colour, the plain flag itself.
    // Drawn at two pixels a point, to stay sharp on paper.
    const auto flag = appointment ? WCLKEventFlagImages::Flag::Appointment : WCLKEventFlagImages::Flag::Event;
    if (!color.isValid())
        return WCLKEventFlagImages::plainImage(flag, 2);
    static QHash<QString, QImage> made;
    const QString key = QString::number(appointment) + color.name(QColor::HexArgb);
    auto found = made.find(key);
    if (found == made.end())
        found = made.insert(key, WCLKEventFlagImages::imageWithColor(flag, color, 2));
    return *found;
}

void WCLKPrintCanvasEventTitleLine::processCalculations()
{
    WEKPrintCanvasTextLine::processCalculations();
    fitHeight(*this, width() - 16);
}

void WCLKPrintCanvasEventTitleLine::drawCanvasAtPoint(QPainter &painter, const QPointF &point) const
{
    drawDebugBox(painter, point);
    const qreal x = point.x(), y = point.y(), w = width(), h = height();
    const QImage flag = flagImage(m_appointment, categoryColor());
    const QSizeF size = flag.deviceIndependentSize();
    // The flag's lower edge 3 points above the line's foot.
    painter.drawImage(QPointF(std::floor(x), std::floor(y) + h - 3 - size.height()), flag);
    drawText(painter, *this, QRectF(x + 16, y, w - 16, h));
    drawRules(painter, *this, point);
}

WCLKPrintCanvasTaskPriorityLine::WCLKPrintCanvasTaskPriorityLine(const QString &string, const QFont &font,
                                                                 const QColor &color, qint64 priority)
    : WEKPrintCanvasTextLine(string, font, color)
    , m_priority(priority)
{
}

std::shared_ptr<WCLKPrintCanvasTaskPriorityLine>
WCLKPrintCanvasTaskPriorityLine::textLineWithString(const QString &string, const QFont &font, const QColor &color,
                                                    const QColor &categoryColor, quint64 textAlignment, qint64 priority)
{
    auto line = std::make_shared<WCLKPrintCanvasTaskPriorityLine>(string, font, color, priority);
    line->setCategoryColor(categoryColor);
    line->setTextAlignment(textAlignment);
    return line;
}

QImage WCLKPrintCanvasTaskPriorityLine::priorityImage(qint64 stars)
{
    if (stars < 1 || stars > 5)
        return {};
    static QHash<qint64, QImage> made;
    auto found = made.find(stars);
    if (found != made.end())
        return *found;
    QImage image = blank(18, 10);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One small star a step, filled up to the count, on a row of five.
    for (int i = 0; i < 5; ++i) {
        QPainterPath star;
        const QPointF c(2 + i * 3.5, 5);
        for (int k = 0; k < 10; ++k) {
            const qreal radius = k % 2 ? 0.8 : 1.8;
            const qreal angle = -M_PI / 2 + k * M_PI / 5;
            const QPointF p = c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            k == 0 ? star.moveTo(p) : star.lineTo(p);
        }
        star.closeSubpath();
        painter.fillPath(star, i < stars ? QColor(40, 40, 40) : QColor(200, 200, 200));
    }
    painter.end();
    return *made.insert(stars, image);
}

void WCLKPrintCanvasTaskPriorityLine::processCalculations()
{
    WEKPrintCanvasTextLine::processCalculations();
    if (!priorityImage(m_priority).isNull())
        fitHeight(*this, width() - 22);
}

void WCLKPrintCanvasTaskPriorityLine::drawCanvasAtPoint(QPainter &painter, const QPointF &point) const
{
    drawDebugBox(painter, point);
    const qreal x = point.x(), y = point.y(), w = width(), h = height();
    const QImage image = priorityImage(m_priority);
    if (image.isNull()) {
        drawText(painter, *this, QRectF(x, y, w, h));
    } else {
        const QSizeF size = image.deviceIndependentSize();
        painter.drawImage(QPointF(std::floor(x), std::floor(y) + h - 1 - size.height()), image);
        drawText(painter, *this, QRectF(x + 20, y, w - 22, h));
    }
    drawRules(painter, *this, point);
}
