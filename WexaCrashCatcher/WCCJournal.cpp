#include "WCCJournal.h"

#include "WCCCrashLog.h"

#include <QDateTime>

#include <systemd/sd-journal.h>

namespace WCCJournal {

namespace {

QString field(sd_journal *journal, const char *name)
{
    const void *data = nullptr;
    size_t length = 0;
    if (sd_journal_get_data(journal, name, &data, &length) < 0)
        return {};
    const QByteArray raw(static_cast<const char *>(data), qsizetype(length));
    const int equals = raw.indexOf('=');
    return QString::fromUtf8(raw.mid(equals + 1));
}

} // namespace

QString linesOfProcess(qint64 pid)
{
    if (pid <= 0)
        return {};
    sd_journal *journal = nullptr;
    if (sd_journal_open(&journal, SD_JOURNAL_LOCAL_ONLY | SD_JOURNAL_CURRENT_USER) < 0)
        return {};
    // Only the crashed process's own lines: nothing of other programs.
    const QByteArray match = "_PID=" + QByteArray::number(pid);
    sd_journal_add_match(journal, match.constData(), 0);
    const quint64 since = quint64(QDateTime::currentDateTimeUtc().addSecs(-12 * 3600).toMSecsSinceEpoch()) * 1000;
    sd_journal_seek_realtime_usec(journal, since);
    QString text;
    while (sd_journal_next(journal) > 0) {
        uint64_t usec = 0;
        sd_journal_get_realtime_usec(journal, &usec);
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(usec / 1000));
        // Time, sender, facility and message, each that the line has
        // followed by a tab.
        text += time.toString(QStringLiteral("yy/MM/dd HH:mm:ss")) + QLatin1Char('\t');
        for (const char *key : {"SYSLOG_IDENTIFIER", "SYSLOG_FACILITY", "MESSAGE"}) {
            const QString value = field(journal, key);
            if (!value.isNull())
                text += value + QLatin1Char('\t');
        }
        text += QLatin1Char('\n');
        if (text.size() > 4 * WCCCrashLog::consoleLogLimit)
            text = WCCCrashLog::keepTail(text);
    }
    sd_journal_close(journal);
    return WCCCrashLog::keepTail(text);
}

} // namespace WCCJournal
