#include "WCKVCardReader.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>

namespace WCKVCardReader {

QList<WCKPersonPtr> peopleFromMimeData(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QString &type : {QStringLiteral("text/vcard"), QStringLiteral("application/x-Apple VCard pasteboard type")}) {
        if (!data->hasFormat(type))
            continue;
        const QByteArray bytes = data->data(type);
        if (bytes.size() > maxVCardBytes)
            return {};
        return WCKPerson::peopleFromVCardData(bytes);
    }
    return {};
}

QList<WCKPersonPtr> peopleFromVCardFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > maxVCardBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(maxVCardBytes + 1);
    if (bytes.size() > maxVCardBytes)
        return {};
    return WCKPerson::peopleFromVCardData(bytes);
}

} // namespace WCKVCardReader
