#include "platform/mail/MessageIdLookup.h"

#include "platform/mail/MaildirDirectory.h"
#include "platform/mail/MessageFile.h"

#include <QDir>
#include <QFile>

namespace platform {

QString MessageIdLookup::bareId(const QString &id)
{
    QString out = id.trimmed();
    if (out.startsWith(QLatin1Char('<')))
        out.remove(0, 1);
    if (out.endsWith(QLatin1Char('>')))
        out.chop(1);
    return out.trimmed();
}

QString MessageIdLookup::messageIdOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    qint64 read = 0;
    bool inId = false;
    QByteArray value;
    while (!file.atEnd() && read < HeaderLimit) {
        QByteArray line = file.readLine(8192);
        read += line.size();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break; // end of the header block
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        if (inId && continuation) {
            value += line.trimmed();
            continue;
        }
        if (inId)
            break;
        if (line.size() >= 11 && qstrnicmp(line.constData(), "message-id:", 11) == 0) {
            inId = true;
            value = line.mid(11).trimmed();
        }
    }
    return bareId(QString::fromUtf8(value));
}

QHash<QString, QStringList> MessageIdLookup::find(const MailStore &store, const QSet<QString> &ids)
{
    QSet<QString> wanted;
    for (const QString &id : ids) {
        const QString bare = bareId(id);
        if (!bare.isEmpty())
            wanted.insert(bare);
    }
    QHash<QString, QStringList> found;
    if (wanted.isEmpty())
        return found;
    for (const MailAccount &account : store.accounts()) {
        for (const Mailbox &mailbox : account.mailboxes()) {
            for (const char *sub : {"cur", "new"}) {
                const QString folder = QDir(mailbox.fullPath()).filePath(QString::fromLatin1(sub));
                for (const QString &name : MaildirDirectory::regularFileNames(folder)) {
                    if (!MessageFile::isMessageFileName(name))
                        continue;
                    const QString path = QDir(folder).filePath(name);
                    const QString id = messageIdOfFile(path);
                    if (wanted.contains(id))
                        found[id].append(path);
                }
            }
        }
    }
    return found;
}

} // namespace platform
