#include "WFKCalendarFormat.h"

#include <QLocale>

namespace WFKCalendarFormat {

namespace {

// Up to width digits at i, of any script.
std::optional<int> readNumber(QStringView text, qsizetype &i, int width)
{
    int value = 0;
    int digits = 0;
    while (i < text.size() && digits < width) {
        // ASCII digits, nearly all there are in a file, without asking the
        // character tables.
        const QChar c = text.at(i);
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c.isDigit())
            digit = c.digitValue();
        else
            break;
        value = value * 10 + digit;
        ++i;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// The designator at i: false for the morning, true for the afternoon.
std::optional<bool> readDesignator(QStringView text, qsizetype &i)
{
    const QStringView rest = text.mid(i);
    const QLocale locale;
    const QList<std::pair<QString, bool>> designators{{QStringLiteral("AM"), false},
                                                      {QStringLiteral("PM"), true},
                                                      {locale.amText(), false},
                                                      {locale.pmText(), true}};
    for (const auto &[designator, afternoon] : designators) {
        if (!designator.isEmpty() && rest.startsWith(designator, Qt::CaseInsensitive)) {
            i += designator.size();
            return afternoon;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> parse(const QString &text, const QString &format, const QDate &today)
{
    const std::optional<WallClock> read = parseWallClock(text, format, today);
    if (!read)
        return std::nullopt;
    return QDateTime(read->date, read->time);
}

std::optional<WallClock> parseWallClock(const QString &input, const QString &format, const QDate &today)
{
    // A view: the text is read, never copied.
    const QStringView text = QStringView(input).trimmed();
    qsizetype i = 0;
    int day = -1, month = -1, year = -1;
    int hour = 0, minute = 0, second = 0;
    int hour12 = -1;
    std::optional<bool> afternoon;
    for (qsizetype f = 0; f < format.size(); ++f) {
        if (format.at(f) != QLatin1Char('%') || f + 1 >= format.size()) {
            if (i >= text.size() || text.at(i) != format.at(f))
                return std::nullopt;
            ++i;
            continue;
        }
        const QChar directive = format.at(++f);
        if (directive == QLatin1Char('%')) {
            if (i >= text.size() || text.at(i) != directive)
                return std::nullopt;
            ++i;
            continue;
        }
        if (directive == QLatin1Char('p')) {
            afternoon = readDesignator(text, i);
            if (!afternoon)
                return std::nullopt;
            continue;
        }
        const auto value = readNumber(text, i, directive == QLatin1Char('Y') ? 4 : 2);
        if (!value)
            return std::nullopt;
        switch (directive.toLatin1()) {
        case 'd': day = *value; break;
        case 'm': month = *value; break;
        case 'Y': year = *value; break;
        case 'y': year = 2000 + *value > today.year() ? 1900 + *value : 2000 + *value; break;
        case 'H': hour = *value; break;
        case 'I': hour12 = *value; break;
        case 'M': minute = *value; break;
        case 'S': second = *value; break;
        default: return std::nullopt;
        }
    }
    if (i != text.size() || day < 0 || month < 0 || year < 0)
        return std::nullopt;
    if (hour12 >= 0) {
        // A 12-hour clock needs its designator: 12 AM is midnight, 12 PM noon.
        if (hour12 < 1 || hour12 > 12 || !afternoon)
            return std::nullopt;
        hour = hour12 % 12 + (*afternoon ? 12 : 0);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return WallClock{date, time};
}

} // namespace WFKCalendarFormat
