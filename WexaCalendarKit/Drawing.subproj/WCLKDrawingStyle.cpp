#include "WCLKDrawingStyle.h"

#include <algorithm>

#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"
#include "WTKFontAdditions.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Painting.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QStringList>
#include <QTimeZone>

namespace WCLKDrawingStyle {

bool boolDefault(const char *key)
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key));
}

bool isLightColor(const QColor &color)
{
    // Colours given as grey or by name count as dark, as the drawing has
    // always treated colours outside the RGB space.
    if (!color.isValid() || color.spec() != QColor::Rgb)
        return false;
    const qreal white = 0.299 * color.redF() + 0.587 * color.greenF() + 0.114 * color.blueF();
    return white > 0.7;
}

QColor borderColor(const QColor &color)
{
    return WFKColorAdditions::shadowWithLevel(color, isLightColor(color) ? 0.4 : 0.2);
}

QColor feedbackLineColor(const QColor &color)
{
    return isLightColor(color) ? WFKColorAdditions::shadowWithLevel(color, 0.3) : color;
}

QColor textColor(const QColor &eventColor, bool selected)
{
    const bool dark = !isLightColor(eventColor);
    if (selected && dark)
        return Qt::white;
    if (boolDefault("WABLabelControllerColorTextInCalendarView"))
        return borderColor(eventColor);
    return selected ? QColor(Qt::white) : QColor(Qt::black);
}

QColor iconTint(const QColor &eventColor, bool selected)
{
    const bool dark = !isLightColor(eventColor);
    if (selected && dark)
        return QColor();
    if (boolDefault("WABLabelControllerColorTextInCalendarView"))
        return borderColor(eventColor);
    return dark ? QColor(Qt::black) : QColor(Qt::white);
}

QString shortTimeText(const QTime &time, bool hourOnly)
{
    // The shared formatters every list and inspector uses, so that a time
    // reads the same in the grids as beside them: a 12-hour clock shows its
    // hours as "3 PM".
    const WFKDateFormatter *shortTime = WFKDateFormatter::shortTimeAndNoDateFormatter();
    const WFKDateFormatter *formatter
        = hourOnly && shortTime->dateFormat().endsWith(QLatin1Char('a'))
              ? WFKDateFormatter::veryShortTimeAndNoDateFormatter()
              : shortTime;
    // The wall time itself, in the zone the formatter writes.
    const QTimeZone zone = formatter->timeZone();
    const QDate day(2001, 1, 1);
    return formatter->stringFromDate(zone.isValid() ? QDateTime(day, time, zone) : QDateTime(day, time));
}

QString trackingTimeText(int minutes, bool end, bool twelveHour)
{
    minutes = std::clamp(minutes, 0, 1440);
    const int hour = minutes / 60, minute = minutes - 60 * hour;
    const auto text = [](const char *format, int a, int b) { return QString::asprintf(format, a, b); };
    if (!twelveHour)
        return text("%02d:%02d", hour, minute);
    const int h = hour == 24 ? 0 : hour;
    if (h == 12)
        return text("12:%02d PM", minute, 0);
    if (h == 0)
        return text("12:%02d AM", minute, 0);
    if (h < 12)
        return text(end ? "%2d:%02d AM" : "%d:%02d AM", h, minute);
    return text(end ? "%02d:%02d PM" : "%d:%02d PM", h - 12, minute);
}

QString trackingTimeText(int minutes, bool end)
{
    const bool twelveHour = WFKDateFormatter::shortTimeAndNoDateFormatter()->dateFormat().contains(QLatin1Char('a'));
    return trackingTimeText(minutes, end, twelveHour);
}

QString firstLineThatFits(const QString &text, const QFont &font, qreal width)
{
    // Any space breaks, the narrow one locales put before "PM" too.
    const QFontMetricsF metrics(font);
    qsizetype end = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        if (end > 0 && metrics.horizontalAdvance(text.left(i)) > width)
            break;
        end = i;
    }
    return text.left(end);
}

QString firstWrappedLine(const QString &text, const QFont &font, qreal width)
{
    QString line = firstLineThatFits(text, font, width);
    const QFontMetricsF metrics(font);
    while (line.size() > 1 && metrics.horizontalAdvance(line) > width)
        line.chop(1);
    return line;
}

bool usesNeueFonts()
{
    // Read once: the calendar fonts stay what they were at the first
    // drawing until the next launch, so boxes, labels and editors match.
    static const bool neue = boolDefault("CalendarViewNeueFont");
    return neue;
}

QFont detailsFont(int size, bool bold)
{
    return detailsFont(size, bold, usesNeueFonts());
}

QFont detailsFont(int size, bool bold, bool neue)
{
    std::optional<QFont> font;
    if (neue)
        font = bold ? WTKFontAdditions::boldDetailsNeueFontWithSize(size) : WTKFontAdditions::detailsNeueFontWithSize(size);
    else
        font = bold ? WTKFontAdditions::boldDetailsFontWithSize(size) : WTKFontAdditions::detailsFontWithSize(size);
    if (font)
        return *font;
    QFont fallback;
    fallback.setPixelSize(size);
    fallback.setBold(bold);
    return fallback;
}

WTKShadow calendarTimeShadow()
{
    return WTKShadow{QPointF(-3, 2), 4, QColor::fromRgbF(0.1, 0.1, 0.1, 0.45)};
}

WTKShadow selectionShadow()
{
    return WTKShadow{QPointF(0, 2.5), 4, platform::namedLightGray()};
}

QFont titleFont()
{
    return detailsFont(11, true);
}

QFont hourFont()
{
    return detailsFont(10);
}

QFont monthFont()
{
    return detailsFont(11);
}

} // namespace WCLKDrawingStyle
