#include "PHSunslateDrawing.h"

#include "PHDebugLog.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using PHSunslateDayList::Row;
using PHSunslateDayList::RowKind;

namespace PHSunslateDrawing {

namespace {

const QColor bodyTop(37, 37, 37);
const QColor bodyBottom(50, 50, 50);
// The platform's named greys: dark grey a third white, grey a half, light
// grey two thirds.
const QColor darkGrey(85, 85, 85);
const QColor grey(128, 128, 128);
const QColor lightGrey(170, 170, 170);
const QColor barOff = darkGrey;
const QColor birthdayCake(240, 120, 170);
const QColor birthdayCakeSelected(150, 50, 95);

QFont helveticaNeue(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Two opaque grey lines: 0.255 white at the bottom, 0.114 above it.
void drawSeparators(QPainter &painter, int left, int right, int bottom)
{
    painter.fillRect(QRect(left, bottom - 1, right - left, 1), QColor::fromRgbF(0.255, 0.255, 0.255));
    painter.fillRect(QRect(left, bottom - 2, right - left, 1), QColor::fromRgbF(0.114, 0.114, 0.114));
}

// With the helper's UI debugging on, a text area is framed after it is drawn.
void frameForDebugging(QPainter &painter, const QRect &area, const QColor &color)
{
    if (!PHIsUIDebugEnabled())
        return;
    painter.save();
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

void drawBackground(QPainter &painter, const QRect &bounds, bool drawDate, const QDate &date, bool preferences)
{
    // The gradient runs over the area it fills, from its bottom (37) up to
    // its top (50).
    const auto fillGradient = [&painter](const QRect &area) {
        QLinearGradient gradient(area.bottomLeft() + QPoint(0, 1), area.topLeft());
        gradient.setColorAt(0, bodyTop);
        gradient.setColorAt(1, bodyBottom);
        painter.fillRect(area, gradient);
    };
    if (preferences) {
        fillGradient(bounds);
        return;
    }
    fillGradient(QRect(bounds.x(), bounds.y() + topBandHeight + 1, bounds.width(), bounds.height() - topBandHeight - 1));
    painter.fillRect(QRect(bounds.x(), bounds.y(), bounds.width(), topBandHeight), Qt::black);
    if (!drawDate || !date.isValid())
        return;
    painter.fillRect(QRect(bounds.x() + 76, bounds.y(), 1, topBandHeight), QColor(166, 166, 166));
    const QLocale locale;
    const QRect weekday(bounds.x() + 3, bounds.y(), 70, 18);
    const QRect month(bounds.x() + 3, bounds.y() + 52, 70, 18);
    const QRect dayNumber(bounds.x() + 3, bounds.y() + 12, 70, 40);
    painter.setPen(Qt::white);
    painter.setFont(helveticaNeue(12, false));
    painter.drawText(weekday, Qt::AlignCenter, locale.toString(date, QStringLiteral("dddd")));
    frameForDebugging(painter, weekday, Qt::red);
    painter.setPen(Qt::white);
    painter.drawText(month, Qt::AlignCenter, locale.toString(date, QStringLiteral("MMMM")));
    frameForDebugging(painter, month, Qt::blue);
    painter.setPen(Qt::white);
    painter.setFont(helveticaNeue(40, false));
    painter.drawText(dayNumber, Qt::AlignCenter, locale.toString(date, QStringLiteral("dd")));
    frameForDebugging(painter, dayNumber, Qt::yellow);
    // The divider line across the middle of the day number, as on a leaf of
    // a flip calendar: dark between two faint light edges, at 0.9.
    painter.save();
    painter.setOpacity(0.9);
    const QRect divider(bounds.x() + 1, bounds.y() + 34, 74, 3);
    QLinearGradient fade(QPointF(divider.left(), 0), QPointF(divider.right() + 1, 0));
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.15, QColor(0, 0, 0, 255));
    fade.setColorAt(0.85, QColor(0, 0, 0, 255));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(divider.adjusted(0, 1, 0, -1), fade);
    painter.fillRect(QRect(divider.left(), divider.top(), divider.width(), 1), QColor(255, 255, 255, 40));
    painter.fillRect(QRect(divider.left(), divider.bottom(), divider.width(), 1), QColor(255, 255, 255, 40));
    painter.restore();
}

QImage categoryChip(const QColor &color)
{
    QImage chip(15, 11, QImage::Format_ARGB32_Premultiplied);
    chip.fill(Qt::transparent);
    QPainter painter(&chip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 1.5, 12, 8), 2.5, 2.5);
    const QColor fill = color.isValid() ? color : QColor(150, 150, 150);
    QLinearGradient gloss(0, 1, 0, 10);
    gloss.setColorAt(0, fill.lighter(140));
    gloss.setColorAt(1, fill.darker(115));
    painter.fillPath(path, gloss);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.drawPath(path);
    return chip;
}

QImage weatherImage(const QString &name, const QSize &size)
{
    if (name.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 48.0, size.height() / 48.0);
    const bool night = name.contains(QLatin1String("moon"));
    const auto sun = [&](QPointF center, qreal radius) {
        painter.setPen(QPen(QColor(255, 200, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            painter.drawLine(center + QPointF(std::cos(angle), std::sin(angle)) * (radius + 3),
                             center + QPointF(std::cos(angle), std::sin(angle)) * (radius + 7));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 214, 60));
        painter.drawEllipse(center, radius, radius);
    };
    const auto moon = [&](QPointF center, qreal radius) {
        QPainterPath disc;
        disc.addEllipse(center, radius, radius);
        QPainterPath bite;
        bite.addEllipse(center + QPointF(radius * 0.6, -radius * 0.4), radius, radius);
        painter.setPen(Qt::NoPen);
        painter.fillPath(disc.subtracted(bite), QColor(235, 235, 210));
    };
    const auto cloud = [&](QPointF at, qreal scale, QColor color) {
        QPainterPath path;
        path.addEllipse(at + QPointF(0, 6) * scale, 10 * scale, 8 * scale);
        path.addEllipse(at + QPointF(10, 0) * scale, 12 * scale, 11 * scale);
        path.addEllipse(at + QPointF(20, 6) * scale, 10 * scale, 8 * scale);
        path.addRect(QRectF(at + QPointF(0, 6) * scale, QSizeF(20, 8) * scale));
        painter.setPen(Qt::NoPen);
        painter.fillPath(path.simplified(), color);
    };
    const auto drops = [&](QColor color, bool flakes) {
        painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const QPointF top(14 + i * 8, 36);
            if (flakes)
                painter.drawPoint(top + QPointF(0, 3));
            else
                painter.drawLine(top, top + QPointF(-2, 6));
        }
    };
    const QColor cloudGrey(200, 205, 215);
    if (name == QLatin1String("sun.png")) {
        sun({24, 24}, 10);
    } else if (name == QLatin1String("clearmoon.png")) {
        moon({24, 24}, 13);
    } else if (name.startsWith(QLatin1String("sun-")) || name.startsWith(QLatin1String("cloudmoon"))
               || name.startsWith(QLatin1String("hazemoon"))) {
        if (night)
            moon({18, 16}, 10);
        else
            sun({17, 16}, 8);
        cloud({14, 22}, 1.0, cloudGrey);
        if (name.contains(QLatin1String("rain")))
            drops(QColor(90, 160, 255), false);
    } else {
        cloud({10, 14}, 1.2, name == QLatin1String("clouds.png") || name == QLatin1String("fog.png") ? cloudGrey : QColor(150, 155, 165));
        if (name.contains(QLatin1String("rain")) || name == QLatin1String("hail.png"))
            drops(QColor(90, 160, 255), false);
        if (name.contains(QLatin1String("snow")) || name == QLatin1String("flurries.png") || name == QLatin1String("ice.png"))
            drops(Qt::white, true);
        if (name == QLatin1String("lightning.png")) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 220, 0));
            painter.drawPolygon(QPolygonF({{24, 30}, {18, 40}, {23, 40}, {20, 47}, {29, 36}, {24, 36}, {27, 30}}));
        }
        if (name == QLatin1String("wind.png")) {
            painter.setPen(QPen(Qt::white, 2));
            painter.drawLine(QPointF(8, 38), QPointF(38, 38));
            painter.drawLine(QPointF(12, 43), QPointF(32, 43));
        }
    }
    return image;
}

QList<QRect> rowRects(const QList<Row> &rows, int width)
{
    QList<QRect> rects;
    int y = 0;
    for (const Row &row : rows) {
        rects.append(QRect(0, y, width, row.height));
        y += row.height + rowSpacing;
    }
    return rects;
}

QRect checkRect(const QRect &rowRect)
{
    const QRect column(rowRect.right() - checkColumnWidth + 1, rowRect.y(), checkColumnWidth, rowRect.height());
    return QRect(column.x() + (column.width() - 14) / 2, column.y() + (column.height() - 14) / 2 - 1, 14, 14);
}

int firstBarX(const QRect &textRect, int titleWidth, int room)
{
    return textRect.x() + 5 + std::min(titleWidth, room);
}

void drawCheck(QPainter &painter, const QRect &rect, bool on, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor edge = enabled ? QColor(220, 220, 220) : QColor(110, 110, 110);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(QColor(255, 255, 255, enabled ? 40 : 15));
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // A disabled box has one picture in every state: no tick.
    if (on && enabled) {
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(rect.x() + 3.5, rect.y() + 7), QPointF(rect.x() + 6, rect.y() + 10.5),
                                        QPointF(rect.x() + 11, rect.y() + 3.5)}));
    }
    painter.restore();
}

RowColors rowColors(bool selected, bool focused)
{
    // The list's text cell comes with a white subtitle colour.
    if (!selected)
        return {Qt::white, Qt::white, Qt::white};
    if (focused)
        return {Qt::black, darkGrey, Qt::black};
    return {grey, lightGrey, grey};
}

void drawRow(QPainter &painter, const QRect &rect, const Row &row, bool selected, bool focused)
{
    painter.save();
    if (selected)
        painter.fillRect(rect, QColor(255, 255, 255, 60));
    const RowColors colors = rowColors(selected, focused);
    const QColor titleColor = colors.title;
    const QColor subtitleColor = colors.subtitle;
    QRect text = rect.adjusted(0, 0, -checkColumnWidth, 0);
    // The chip at the left.
    if (row.kind == RowKind::Event || row.kind == RowKind::Task || row.kind == RowKind::Birthday) {
        const QImage chip = categoryChip(row.kind == RowKind::Birthday ? QColor() : row.categoryColor);
        // Centred, the odd point above it: ceil((h - image height) / 2) down.
        painter.drawImage(QPoint(text.x() + 5, text.y() + (text.height() - chip.height() + 1) / 2), chip);
        text.setLeft(text.x() + chip.width() + 6);
    }
    // The cell's text is drawn without subpixel smoothing: plain grey
    // edges on the dark list.
    const auto cellFont = [](int pixelSize) {
        QFont font = helveticaNeue(pixelSize, true);
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
        return font;
    };
    const QFont titleFont = cellFont(11);
    const QFontMetrics metrics(titleFont);
    // One line: every kind of line break becomes a space.
    QString title = row.text;
    title.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        title.replace(lineBreak, QLatin1Char(' '));
    painter.setFont(titleFont);
    painter.setPen(titleColor);
    if (row.height == PHSunslateDayList::eventRowHeight) {
        painter.drawText(QRect(text.x() + 5, text.y() + (21 - metrics.height()) / 2, text.width() - 10, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(title, Qt::ElideRight, text.width() - 10));
        if (!row.subtitle.isEmpty()) {
            const QFont subtitleFont = cellFont(10);
            const QFontMetrics small(subtitleFont);
            painter.setFont(subtitleFont);
            painter.setPen(subtitleColor);
            painter.drawText(QRect(text.x() + 5, text.y() + 16 + (16 - small.height()) / 2, text.width() - 10, small.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, small.elidedText(row.subtitle, Qt::ElideMiddle, text.width() - 10));
        }
    } else {
        const int room = row.kind == RowKind::Birthday ? text.width() - 10 : text.width() - 30;
        const int offset = (22 - metrics.height()) / 2;
        const QString shown = metrics.elidedText(title, Qt::ElideRight, room);
        QFont drawn = titleFont;
        drawn.setStrikeOut(row.lined);
        painter.setFont(drawn);
        painter.drawText(QRect(text.x() + 5, text.y() + offset, room, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        // The bars follow the whole title's width, at most the room: a title
        // cut at its tail puts them at the room's end.
        const int titleWidth = metrics.horizontalAdvance(title);
        const int barsX = firstBarX(text, titleWidth, room) + 5;
        if (row.kind == RowKind::Task) {
            for (int i = 1; i <= 5; ++i)
                painter.fillRect(QRect(barsX + 3 * (i - 1), text.y() + offset + 3, 2, metrics.height() - 4),
                                 row.priority >= i ? colors.bars : barOff);
        } else if (row.kind == RowKind::Birthday) {
            // A small cake: light on the dark list, darker on a selected row.
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF cake(barsX, text.y() + offset + 4, 12, 8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(selected ? birthdayCakeSelected : birthdayCake);
            painter.drawRoundedRect(cake, 2, 2);
            painter.setBrush(selected ? QColor(150, 110, 20) : QColor(255, 220, 80));
            painter.drawRect(QRectF(cake.center().x() - 0.75, cake.top() - 4, 1.5, 4));
        }
    }
    drawSeparators(painter, rect.x(), rect.right() + 1, rect.bottom() + 1);
    painter.restore();
}

} // namespace PHSunslateDrawing
