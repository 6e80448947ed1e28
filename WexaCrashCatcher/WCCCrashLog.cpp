#include "WCCCrashLog.h"

#include "platform/foundation/CrashFrames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace WCCCrashLog {

QString findCrashFile(const QString &folder, const QString &programName, const QDateTime &now)
{
    if (programName.isEmpty())
        return {};
    const QDateTime earliest = now.addSecs(-searchWindowSeconds);
    QString newest;
    QDateTime newestTime;
    const QFileInfoList files = QDir(folder).entryInfoList({programName + QStringLiteral("_*.crash")},
                                                           QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        const QDateTime modified = file.lastModified();
        if (modified < earliest)
            continue;
        if (newest.isEmpty() || modified > newestTime) {
            newest = file.absoluteFilePath();
            newestTime = modified;
        }
    }
    return newest;
}

QString namedFrames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString raw = QString::fromUtf8(file.readAll());
    file.close();
    // Each report of the file by itself: its own frames and its own map.
    const QString separator = QStringLiteral("**********");
    QStringList reports = raw.split(separator);
    for (QString &report : reports)
        report = platform::crash::symbolisedReport(report);
    const QString named = reports.join(separator);
    if (named != raw) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)
            && out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && out.write(named.toUtf8()) >= 0)
            out.commit();
    }
    return named.isNull() ? QStringLiteral("") : named;
}

QString lastReport(const QString &text)
{
    return text.section(QStringLiteral("**********"), -1);
}

QString keepTail(const QString &text, int limit)
{
    return text.size() > limit ? text.right(limit) : text;
}

Mail composeMail(const QString &address, const QString &applicationName, const QString &comments,
                 const QString &report, const QString &savedPath, int bodyLimit)
{
    Mail mail;
    mail.body = QStringLiteral("User Comments About Circumstances of Crash:\n%1\n\nGenerated Crash Report Log:\n%2")
                    .arg(comments, report);
    QString sent = mail.body;
    if (sent.size() > bodyLimit) {
        mail.cut = true;
        sent = sent.left(bodyLimit)
            + QStringLiteral("\n\n[The report was cut here. The whole report is saved in %1; please attach it.]")
                  .arg(savedPath);
    }
    const QString subject = QStringLiteral("%1 Automatic Crash Report").arg(applicationName);
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject="
        + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(sent);
    mail.url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    return mail;
}

} // namespace WCCCrashLog
