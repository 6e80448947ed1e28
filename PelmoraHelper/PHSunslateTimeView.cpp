#include "PHSunslateTimeView.h"

#include "PHDebugLog.h"

#include "WTKShadowAdditions.h"

#include <QLocale>
#include <QPainter>

PHSunslateTimeView::PHSunslateTimeView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PHSunslateTimeView::setCityTimeZone(const QTimeZone &zone)
{
    if (zone.isValid())
        m_zone = zone;
    refresh();
}

void PHSunslateTimeView::setControlSize(int size)
{
    m_size = size;
    refresh();
}

void PHSunslateTimeView::setShownTime(const QDateTime &time)
{
    m_shownTime = time;
    refresh();
}

void PHSunslateTimeView::refresh()
{
    const QDateTime now = (m_shownTime.isValid() ? m_shownTime : QDateTime::currentDateTime()).toTimeZone(m_zone);
    const auto [time, half] = timeParts(now, QLocale());
    setAccessibleName(half.isEmpty() ? time : time + QLatin1Char(' ') + half);
    update();
}

QPair<QString, QString> PHSunslateTimeView::timeParts(const QDateTime &localTime, const QLocale &locale)
{
    // Hours and minutes only, whatever the locale's short form carries.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
    QString text = locale.toString(localTime.time(), format);
    for (const QString &symbol : {locale.pmText(), locale.amText()}) {
        if (!symbol.isEmpty() && text.contains(symbol)) {
            text.remove(symbol);
            return {text.trimmed(), symbol};
        }
    }
    return {text, QString()};
}

PHSunslateTimeView::HalfStyle PHSunslateTimeView::halfStyle(bool postMeridiem, int size)
{
    // The afternoon's symbol stands raised, the morning's on the line.
    if (size == 0)
        return postMeridiem ? HalfStyle{11, 14} : HalfStyle{12, 0};
    return {8, postMeridiem ? 5 : 0};
}

void PHSunslateTimeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QDateTime now = (m_shownTime.isValid() ? m_shownTime : QDateTime::currentDateTime()).toTimeZone(m_zone);
    const QLocale locale;
    const auto [time, half] = timeParts(now, locale);
    const HalfStyle halfLook = halfStyle(!half.isEmpty() && half == locale.pmText(), m_size);
    // The large clock in Helvetica, the small one in Helvetica Neue.
    QFont timeFont(m_size == 0 ? QStringLiteral("Helvetica") : QStringLiteral("Helvetica Neue"));
    timeFont.setStyleHint(QFont::SansSerif);
    QFont halfFont = timeFont;
    halfFont.setPixelSize(halfLook.pixelSize);
    // Time and symbol over the toolkit's big-text shadow (the date has none).
    const WTKShadow shadow = WTKShadowAdditions::bigTextShadow();
    const auto drawShadowed = [&painter, &shadow](const QPoint &at, const QString &text) {
        painter.setPen(shadow.color);
        painter.drawText(QPointF(at) + shadow.offset, text);
        painter.setPen(Qt::white);
        painter.drawText(at, text);
    };
    if (m_size == 0) {
        timeFont.setPixelSize(40);
        timeFont.setWeight(QFont::Light);
        painter.setFont(timeFont);
        const QFontMetrics metrics(timeFont);
        const int textWidth = metrics.horizontalAdvance(time) + (half.isEmpty() ? 0 : QFontMetrics(halfFont).horizontalAdvance(half) + 2);
        const int x = (width() - textWidth) / 2;
        const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        drawShadowed(QPoint(x, baseline), time);
        if (!half.isEmpty()) {
            painter.setFont(halfFont);
            drawShadowed(QPoint(x + metrics.horizontalAdvance(time) + 2, baseline - halfLook.raise), half);
        }
        return;
    }
    timeFont.setPixelSize(18);
    painter.setFont(timeFont);
    const QFontMetrics metrics(timeFont);
    const QRect timeRect(44, 8, width() - 44, 24);
    const QRect dateRect(44, 36, width() - 44, 21);
    // With the helper's UI debugging on, the small clock's two areas are
    // framed before they are drawn in.
    if (PHIsUIDebugEnabled()) {
        painter.save();
        painter.setPen(Qt::red);
        for (const QRect &area : {timeRect, dateRect})
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    const int baseline = timeRect.top() + (timeRect.height() + metrics.ascent() - metrics.descent()) / 2;
    drawShadowed(QPoint(timeRect.left(), baseline), time);
    if (!half.isEmpty()) {
        painter.setFont(halfFont);
        drawShadowed(QPoint(timeRect.left() + metrics.horizontalAdvance(time) + 2, baseline - halfLook.raise), half);
    }
    QFont dateFont(QStringLiteral("Helvetica Neue"));
    dateFont.setStyleHint(QFont::SansSerif);
    dateFont.setPixelSize(13);
    painter.setFont(dateFont);
    painter.setPen(Qt::white);
    painter.drawText(dateRect, Qt::AlignLeft | Qt::AlignVCenter,
                     locale.toString(now.date(), QLocale::LongFormat));
}
