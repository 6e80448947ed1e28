#include "WABConsoleLog.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <deque>

namespace WABConsoleLog {

namespace {

struct Line
{
    QDateTime when;
    QString sender;
    QString text;
};

constexpr size_t kept = 5000;

QMutex &mutex()
{
    static QMutex m;
    return m;
}

std::deque<Line> &lines()
{
    static std::deque<Line> all;
    return all;
}

void sink(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // The log writes "<date> <time> <program>[<pid>:<thread>] <text>": the
    // file keeps the program and the text apart from the time.
    static const QRegularExpression form(QStringLiteral("^\\S+ \\S+ (.+?)\\[\\d+:\\d+\\] (.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch parts = form.match(line);
    if (parts.hasMatch())
        record(QDateTime::currentDateTime(), parts.captured(2), parts.captured(1));
    else
        record(QDateTime::currentDateTime(), line);
}

} // namespace

void install()
{
    platform::setLogSink(sink);
}

void record(const QDateTime &when, const QString &message, const QString &sender)
{
    QMutexLocker lock(&mutex());
    lines().push_back({when, sender, message});
    while (lines().size() > kept)
        lines().pop_front();
}

QStringList linesSince(const QDateTime &since)
{
    QMutexLocker lock(&mutex());
    QStringList result;
    for (const Line &line : lines())
        if (line.when > since) {
            QString shown = line.when.toLocalTime().toString(QStringLiteral("yy/MM/dd HH:mm:ss")) + QLatin1Char('\t');
            if (!line.sender.isEmpty())
                shown += line.sender + QLatin1Char('\t');
            result.append(shown + line.text + QLatin1Char('\t'));
        }
    return result;
}

void clear()
{
    QMutexLocker lock(&mutex());
    lines().clear();
}

QString writeTo(const QString &folder, const QDateTime &now, QString *error)
{
    const QString logs = folder + QStringLiteral("/Logs");
    if (!QDir().mkpath(logs)) {
        if (error)
            *error = QStringLiteral("The folder %1 can't be made.").arg(logs);
        return {};
    }
    const QString path = logs + QStringLiteral("/Console.log");
    QSaveFile file(path);
    QString text;
    for (const QString &line : linesSince(now.addSecs(-12 * 3600)))
        text += line + QLatin1Char('\n');
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return path;
}

Failure failureToTell(const QString &path, const QString &writeError, bool readable)
{
    const QString message = QStringLiteral("The Console Log can't be opened!");
    if (path.isEmpty())
        return {message, writeError};
    if (!readable)
        return {message, QStringLiteral("The console log at path:%1 can't be opened.").arg(path)};
    return {};
}

} // namespace WABConsoleLog
