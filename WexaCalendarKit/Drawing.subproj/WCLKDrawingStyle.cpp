#include "WCLKDrawingStyle.h"

#include "WFKColorAdditions.h"
#include "WTKFontAdditions.h"

#include "platform/foundation/UserDefaults.h"

#include <QLocale>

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
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    format.remove(QStringLiteral(".ss"));
    if (hourOnly && format.contains(QLatin1Char('a'), Qt::CaseInsensitive))
        format.remove(QStringLiteral(":mm"));
    return locale.toString(time, format);
}

QFont detailsFont(int size, bool bold)
{
    const bool neue = boolDefault("CalendarViewNeueFont");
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
