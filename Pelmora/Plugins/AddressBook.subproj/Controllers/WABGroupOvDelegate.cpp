#include "WABGroupOvDelegate.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

WABGroupOvDelegate::WABGroupOvDelegate(QObject *parent)
    : WABNodeListModel([](const WFKNode &node) {
        return node.nodeData().toMap().value(QStringLiteral("isSelectable")).toBool();
    }, parent)
{
}

QString WABGroupOvDelegate::writePromisedVCards(const QString &folder, const QString &groupUid, bool withNotes)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto group = store ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(groupUid)) : nullptr;
    if (!group || !groupUid.contains(QLatin1String(":ABGroup")))
        return {};
    QString text;
    for (const WCKPersonPtr &member : group->members())
        text += withNotes ? member->vCardRepresentationAsStringWithNote() : member->vCardRepresentationAsString();
    const QByteArray bytes = text.toUtf8();
    const QDir dir(folder);
    for (int number = 0; number < 10000; ++number) {
        const QString name = number == 0 ? QStringLiteral("vcards.vcf") : QStringLiteral("vcards_%1.vcf").arg(number);
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // O_EXCL: a name taken meanwhile makes us try the next one.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ::close(fd);
                ::unlink(path.constData());
                return {};
            }
            written += n;
        }
        if (::close(fd) != 0) {
            ::unlink(path.constData());
            return {};
        }
        return name;
    }
    return {};
}
