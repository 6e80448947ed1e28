#include "NVSentCopy.h"

#include "platform/mail/MailAccount.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QUuid>

#include <unistd.h>

namespace NVSentCopy {

QString store(const QString &maildirRoot, const QByteArray &message, QString *error)
{
    const platform::MailAccount account(maildirRoot);
    QString sent;
    for (const platform::Mailbox &mailbox : account.mailboxes()) {
        if (mailbox.role() == platform::Mailbox::Role::Sent) {
            sent = mailbox.fullPath();
            break;
        }
    }
    if (sent.isEmpty())
        sent = QDir(maildirRoot).filePath(QStringLiteral(".Sent"));
    for (const char *sub : {"cur", "new", "tmp"}) {
        if (!QDir().mkpath(QDir(sent).filePath(QString::fromLatin1(sub)))) {
            *error = QStringLiteral("can't create %1").arg(sent);
            return {};
        }
    }
    const QString unique = QStringLiteral("%1.P%2Q%3.%4")
                               .arg(QDateTime::currentSecsSinceEpoch())
                               .arg(::getpid())
                               .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))
                               .arg(QHostInfo::localHostName().replace(QLatin1Char('/'), QStringLiteral("\\057"))
                                        .replace(QLatin1Char(':'), QStringLiteral("\\072")));
    const QString temporary = QDir(sent).filePath(QStringLiteral("tmp/") + unique);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(message) != message.size() || !file.flush()) {
        *error = file.errorString();
        file.remove();
        return {};
    }
    ::fsync(file.handle());
    file.close();
    const QString final = QDir(sent).filePath(QStringLiteral("cur/") + unique + QStringLiteral(":2,S"));
    if (::link(QFile::encodeName(temporary).constData(), QFile::encodeName(final).constData()) != 0) {
        *error = QStringLiteral("can't move the copy into %1").arg(sent);
        QFile::remove(temporary);
        return {};
    }
    QFile::remove(temporary);
    return final;
}

} // namespace NVSentCopy
