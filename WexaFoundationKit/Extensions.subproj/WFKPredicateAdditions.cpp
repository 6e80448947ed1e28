#include "WFKPredicateAdditions.h"

#include "WFKCalendar.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <limits>

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

struct Token
{
    qsizetype length = 0; // 0: no token here
    qint64 days = 0;
    bool end = false;
};

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Reads a token at `from` (which holds a "$"): optional blanks, an optional
// sign, digits (none reads as 0, a count past the int range saturates as the
// integer reading of text does), then "_start" or "_end" ending the word.
Token tokenAt(const QString &text, qsizetype from)
{
    qsizetype i = from + 1;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 days = 0;
    while (i < text.size() && text.at(i).isDigit()) {
        days = std::min<qint64>(days * 10 + text.at(i).digitValue(), qint64(std::numeric_limits<int>::max()) + 1);
        ++i;
    }
    if (negative)
        days = -days;
    days = std::clamp<qint64>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    Token token;
    const QStringView rest = QStringView(text).mid(i);
    const qsizetype suffix = rest.startsWith(QLatin1String("_start")) ? 6 : rest.startsWith(QLatin1String("_end")) ? 4 : 0;
    if (suffix == 0)
        return token;
    const qsizetype after = i + suffix;
    if (after < text.size() && isWordCharacter(text.at(after)))
        return token; // "$0_startDate": not a token
    token.length = after - from;
    token.days = days;
    token.end = suffix == 4;
    return token;
}

// The moment a token stands for, in the program's default time zone (the
// one the user chose, else the system's). The start is the first moment of
// the day, so a day that skips midnight still has one.
QDateTime momentFor(const Token &token, const QDateTime &now)
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const QDate day = now.toTimeZone(zone).date().addDays(token.days);
    if (token.end)
        return QDateTime(day, QTime(23, 59, 59), zone);
    return day.startOfDay(zone);
}

QString castText(const QDateTime &moment)
{
    const double seconds = (moment.toMSecsSinceEpoch() - referenceDate().toMSecsSinceEpoch()) / 1000.0;
    // QString::number ignores the locale: always a point as separator.
    return QStringLiteral("CAST(%1,\"NSDate\")").arg(QString::number(seconds, 'f', 6));
}

// The end of a quoted value starting at `from`, backslash escapes honoured.
qsizetype endOfQuoted(const QString &text, qsizetype from)
{
    const QChar quote = text.at(from);
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == quote)
            return i + 1;
    }
    return text.size();
}

} // namespace

QString WFKPredicateAdditions::formatByReplacingRelativeDatePatterns(const QString &format, const QDateTime &now)
{
    QString result;
    result.reserve(format.size());
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = endOfQuoted(format, i);
            result += QStringView(format).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('$')) {
            const Token token = tokenAt(format, i);
            if (token.length > 0) {
                result += castText(momentFor(token, now));
                i += token.length;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

platform::Predicate WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
    const QString &format, const QVariantList &arguments, QString *error)
{
    return predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(format, arguments,
                                                                           QDateTime::currentDateTime(), error);
}

platform::Predicate WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
    const QString &format, const QVariantList &arguments, const QDateTime &now, QString *error)
{
    return platform::Predicate::predicateWithFormat(formatByReplacingRelativeDatePatterns(format, now), arguments,
                                                    error);
}

QString WFKPredicateAdditions::wfkDescription(const platform::Predicate &predicate)
{
    static const QRegularExpression cast(QStringLiteral("CAST\\((-?[0-9]+(?:\\.[0-9]+)?(?:[eE][-+]?[0-9]+)?), \"NSDate\"\\)"));
    const QString description = predicate.predicateFormat();
    QString result;
    qsizetype last = 0;
    for (auto it = cast.globalMatch(description); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QDateTime moment =
            referenceDate().addMSecs(qRound64(match.captured(1).toDouble() * 1000.0)).toLocalTime();
        const int offset = moment.offsetFromUtc();
        const QString zone = QStringLiteral("%1%2%3")
                                 .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                 .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
        result += QStringView(description).mid(last, match.capturedStart() - last);
        result += moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + zone + QLatin1Char('(')
                  + moment.timeZoneAbbreviation() + QLatin1Char(')');
        last = match.capturedEnd();
    }
    result += QStringView(description).mid(last);
    return result;
}
