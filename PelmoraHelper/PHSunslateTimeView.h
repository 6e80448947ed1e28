#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

// The Sunslate's clock: the wall-clock time of a chosen zone, large (size 0)
// or small with the date below (any other size).
class PHSunslateTimeView : public QWidget
{
    Q_OBJECT

public:
    explicit PHSunslateTimeView(QWidget *parent = nullptr);

    void setCityTimeZone(const QTimeZone &zone);
    QTimeZone cityTimeZone() const { return m_zone; }
    void setControlSize(int size);
    int controlSize() const { return m_size; }
    // A fixed moment to show (tests); invalid: now.
    void setShownTime(const QDateTime &time);
    // Draws the time again (the clock's timer), and tells it to assistive
    // technologies: the digits are painted.
    void refresh();

    // The time text without its day-half symbol, and the symbol (empty for a
    // 24-hour clock), as the locale writes the short time.
    static QPair<QString, QString> timeParts(const QDateTime &localTime, const QLocale &locale);

    // How the day-half symbol is drawn: its size, and how far above the
    // time's line it stands.
    struct HalfStyle
    {
        int pixelSize;
        int raise;
        bool operator==(const HalfStyle &) const = default;
    };
    static HalfStyle halfStyle(bool postMeridiem, int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    int m_size = 0;
    QDateTime m_shownTime;
};
