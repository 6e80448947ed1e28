#include "DnsSdTxtRecord.h"

#include <optional>

namespace platform::dnssd {

namespace {

bool validKey(const QByteArray &key)
{
    if (key.isEmpty())
        return false;
    for (char c : key)
        if (c < 0x20 || c > 0x7e || c == '=')
            return false;
    return true;
}

} // namespace

std::optional<QList<QByteArray>> encodeTxtRecord(const TxtRecord &record, QString *error)
{
    QList<QByteArray> strings;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const QByteArray key = it.key().toUtf8();
        if (!validKey(key)) {
            if (error)
                *error = QStringLiteral("invalid TXT key \"%1\"").arg(it.key());
            return std::nullopt;
        }
        const QByteArray entry = key + '=' + it.value();
        if (entry.size() > 255) {
            if (error)
                *error = QStringLiteral("TXT entry \"%1\" longer than 255 bytes").arg(it.key());
            return std::nullopt;
        }
        strings.append(entry);
    }
    return strings;
}

TxtRecord decodeTxtRecord(const QList<QByteArray> &strings)
{
    TxtRecord record;
    for (const QByteArray &entry : strings) {
        const qsizetype equals = entry.indexOf('=');
        const QByteArray key = equals < 0 ? entry : entry.left(equals);
        if (!validKey(key))
            continue;
        const QString name = QString::fromLatin1(key);
        if (!record.contains(name))
            record.insert(name, equals < 0 ? QByteArray() : entry.mid(equals + 1));
    }
    return record;
}

} // namespace platform::dnssd
