#include "WBRKVcsConversion.h"

#include "WFKCalendar.h"

#include <QDateTime>
#include <QFile>
#include <QStringConverter>
#include <QStringList>
#include <QTimeZone>

namespace {

struct Line
{
    QString text;
    QString ending; // "\r\n", "\n" or "" for a last line without one
};

// Splits into lines and joins continuation lines (a line starting with a
// blank or a tab continues the one before). An empty line has nothing to
// continue: a blank-led line after it stays a line of its own, as it stood,
// so that the text written reads back as the same lines.
QList<Line> unfoldedLines(const QString &text)
{
    QList<Line> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype feed = text.indexOf(QLatin1Char('\n'), from);
        Line line;
        if (feed < 0) {
            line.text = text.mid(from);
            from = text.size();
        } else {
            line.text = text.mid(from, feed - from);
            line.ending = QStringLiteral("\n");
            from = feed + 1;
        }
        if (line.text.endsWith(QLatin1Char('\r'))) {
            line.text.chop(1);
            line.ending.prepend(QLatin1Char('\r'));
        }
        const bool continuation = !lines.isEmpty() && !lines.last().text.isEmpty() && !line.text.isEmpty()
            && (line.text.front() == QLatin1Char(' ') || line.text.front() == QLatin1Char('\t'));
        if (continuation) {
            lines.last().text += line.text.mid(1);
            lines.last().ending = line.ending;
        } else {
            lines.append(line);
        }
    }
    return lines;
}

// The index of the colon that ends the name and parameters (colons inside
// quoted parameter values do not count); -1 without one.
qsizetype valueColon(const QString &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(':') && !quoted)
            return i;
    }
    return -1;
}

QString rewriteParameters(const QString &head)
{
    QStringList parts = head.split(QLatin1Char(';'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).startsWith(QLatin1String("TZ="), Qt::CaseInsensitive))
            parts[i] = QStringLiteral("TZID=") + parts.at(i).mid(3);
    }
    return parts.join(QLatin1Char(';'));
}

const char *alarmAction(const QString &name)
{
    if (name == QLatin1String("AALARM"))
        return "AUDIO";
    if (name == QLatin1String("DALARM"))
        return "DISPLAY";
    if (name == QLatin1String("MALARM"))
        return "EMAIL";
    if (name == QLatin1String("PALARM"))
        return "PROCEDURE";
    return nullptr;
}

// The TRIGGER line of a vCalendar alarm time. An iCalendar trigger at a
// fixed time is a UTC date-time typed as such: a time of the zone's wall
// clock (vCalendar's floating form) is turned into that instant, a UTC time
// is kept. Any other text keeps the zone named beside it.
QString triggerLine(const QString &time, const QTimeZone &zone)
{
    const QString utcForm = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    if (QDateTime::fromString(time, utcForm).isValid())
        return QStringLiteral("TRIGGER;VALUE=DATE-TIME:") + time;
    const QDateTime wallClock = QDateTime::fromString(time, QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (wallClock.isValid() && zone.isValid()) {
        const QDateTime instant(wallClock.date(), wallClock.time(), zone);
        return QStringLiteral("TRIGGER;VALUE=DATE-TIME:") + instant.toUTC().toString(utcForm);
    }
    return QStringLiteral("TRIGGER;VALUE=DATE-TIME;TZID=") + QString::fromUtf8(zone.id()) + QLatin1Char(':') + time;
}

} // namespace

namespace WBRKVcsConversion {

bool isVcsFileName(const QString &path)
{
    return path.endsWith(QLatin1String(".vcs"), Qt::CaseInsensitive);
}

std::optional<QString> convertVcsData(const QByteArray &data)
{
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;

    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    QString out;
    out.reserve(text.size() + 256);
    for (const Line &line : unfoldedLines(text)) {
        const qsizetype colon = valueColon(line.text);
        if (colon < 0) {
            out += line.text + line.ending;
            continue;
        }
        const QString head = line.text.left(colon);
        const QString value = line.text.mid(colon + 1);
        const QString name = head.section(QLatin1Char(';'), 0, 0);
        const char *action = alarmAction(name);
        if (!action) {
            out += rewriteParameters(head) + QLatin1Char(':') + value + line.ending;
            continue;
        }
        // A vCalendar alarm value is "time;snooze;repeat;content": with an
        // empty snooze and repeat the content becomes an attachment. The
        // trigger takes the time alone, as a typed UTC date-time: the
        // iCalendar reader drops a TRIGGER whose value is not a duration
        // unless it is typed so, and with it the whole alarm.
        const QString newline = line.ending.isEmpty() ? QStringLiteral("\r\n") : line.ending;
        const QString trigger = value.section(QLatin1Char(';'), 0, 0);
        QString attachment;
        const qsizetype split = value.indexOf(QLatin1String(";0;0;"), 0, Qt::CaseInsensitive);
        if (split >= 0)
            attachment = value.mid(split + 5);
        out += QStringLiteral("BEGIN:VALARM") + newline;
        out += QStringLiteral("ACTION:") + QLatin1String(action) + newline;
        out += triggerLine(trigger, zone) + newline;
        if (split >= 0)
            out += QStringLiteral("ATTACH;VALUE=URI:") + attachment + newline;
        out += QStringLiteral("END:VALARM") + line.ending;
    }
    return out;
}

std::optional<QString> convertVcsFileToString(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return convertVcsData(file.readAll());
}

} // namespace WBRKVcsConversion
