#include "PHSunslateTimeView.h"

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

void PHSunslateTimeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QDateTime now = (m_shownTime.isValid() ? m_shownTime : QDateTime::currentDateTime()).toTimeZone(m_zone);
    const QLocale locale;
    const auto [time, half] = timeParts(now, locale);
    QFont timeFont(QStringLiteral("Helvetica Neue"));
    timeFont.setStyleHint(QFont::SansSerif);
    QFont halfFont = timeFont;
    painter.setPen(Qt::white);
    if (m_size == 0) {
        timeFont.setPixelSize(40);
        halfFont.setPixelSize(12);
        // A soft shadow under the large digits.
        painter.setFont(timeFont);
        const QFontMetrics metrics(timeFont);
        const int textWidth = metrics.horizontalAdvance(time) + (half.isEmpty() ? 0 : QFontMetrics(halfFont).horizontalAdvance(half) + 2);
        const int x = (width() - textWidth) / 2;
        const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        painter.setPen(QColor(0, 0, 0, 160));
        painter.drawText(QPoint(x + 1, baseline + 2), time);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(x, baseline), time);
        if (!half.isEmpty()) {
            painter.setFont(halfFont);
            painter.drawText(QPoint(x + metrics.horizontalAdvance(time) + 2, baseline - metrics.ascent() / 2), half);
        }
        return;
    }
    timeFont.setPixelSize(18);
    halfFont.setPixelSize(8);
    painter.setFont(timeFont);
    const QRect timeRect(44, 8, width() - 44, 24);
    painter.drawText(timeRect, Qt::AlignLeft | Qt::AlignVCenter, time);
    if (!half.isEmpty()) {
        painter.setFont(halfFont);
        painter.drawText(timeRect.translated(QFontMetrics(timeFont).horizontalAdvance(time) + 2, -4),
                         Qt::AlignLeft | Qt::AlignVCenter, half);
    }
    QFont dateFont = timeFont;
    dateFont.setPixelSize(13);
    painter.setFont(dateFont);
    painter.drawText(QRect(44, 36, width() - 44, 21), Qt::AlignLeft | Qt::AlignVCenter,
                     locale.toString(now.date(), QLocale::LongFormat));
}
