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

// Reads a token at `from` (which holds a "$"): a number text, then "_start" or
// "_end" ending the word. The number text is blanks, then one word (an
// optional sign first); it is read the way an integer is read from text:
// blanks skipped, an optional sign, the leading digits. A number text that
// does not begin with digits ("$_start", "$x_end") reads as 0, one with
// trailing letters ("$5x_start") as its leading digits; a count past the int
// range saturates. A word without the suffix at its end ("$UID",
// "$0_startDate") is no token, so a variable stays a variable.
Token tokenAt(const QString &text, qsizetype from)
{
    qsizetype i = from + 1;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype wordStart = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && isWordCharacter(text.at(i)))
        ++i;
    const QStringView word = QStringView(text).mid(wordStart, i - wordStart);
    const qsizetype suffix = word.endsWith(QLatin1String("_start")) ? 6 : word.endsWith(QLatin1String("_end")) ? 4 : 0;
    if (suffix == 0)
        return Token();

    const QStringView number = word.first(word.size() - suffix);
    qsizetype k = 0;
    bool negative = false;
    if (k < number.size() && (number.at(k) == QLatin1Char('-') || number.at(k) == QLatin1Char('+')))
        negative = number.at(k++) == QLatin1Char('-');
    qint64 days = 0;
    for (; k < number.size() && number.at(k).isDigit(); ++k)
        days = std::min<qint64>(days * 10 + number.at(k).digitValue(), qint64(std::numeric_limits<int>::max()) + 1);
    if (negative)
        days = -days;

    Token token;
    token.length = i - from;
    token.days = std::clamp<qint64>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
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
    // The program's default zone (the one the user chose, else the system's).
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    QString result;
    qsizetype last = 0;
    for (auto it = cast.globalMatch(description); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QDateTime moment =
            referenceDate().addMSecs(qRound64(match.captured(1).toDouble() * 1000.0)).toTimeZone(zone);
        const int offset = moment.offsetFromUtc();
        const QString offsetText = QStringLiteral("%1%2%3")
                                 .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                 .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
        result += QStringView(description).mid(last, match.capturedStart() - last);
        result += moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + offsetText + QLatin1Char('(')
                  + moment.timeZoneAbbreviation() + QLatin1Char(')');
        last = match.capturedEnd();
    }
    result += QStringView(description).mid(last);
    return result;
}
