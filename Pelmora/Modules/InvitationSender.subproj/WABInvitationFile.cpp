#include "WABInvitationFile.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace WABInvitationFile {

QString folder(bool task)
{
    const QString base = platform::paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + (task ? QStringLiteral("/WBRKTodo") : QStringLiteral("/WBRKEvent"));
}

QString write(bool task, const QString &icsText, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString where = folder(task);
    if (where.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    const QFileInfo info(where);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return fail(QStringLiteral("%1 is not a folder").arg(where));
    if (!info.exists() && !QDir().mkdir(where, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return fail(QStringLiteral("cannot create %1").arg(where));
    const QString path = where + (task ? QStringLiteral("/Task-") : QStringLiteral("/Event-"))
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".ics");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file.errorString());
    const QByteArray bytes = icsText.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return fail(reason);
    }
    return path;
}

} // namespace WABInvitationFile
