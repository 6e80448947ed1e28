#include "WCKVCardReader.h"

#include "WABDelimitedTextReader.h"

#include <QFile>
#include <QStringConverter>
#include <QFileInfo>
#include <QMimeData>

namespace WCKVCardReader {

QByteArray vCardDataInEncoding(const QByteArray &bytes, std::optional<int> encodingNumber)
{
    if (encodingNumber && *encodingNumber != 0)
        return WABDelimitedTextReader::decode(bytes, encodingNumber).toUtf8();
    // Only a real byte-order mark decides here: UTF-16 without one is no vCard.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (bom) {
        if (const auto encoding = QStringConverter::encodingForData(bytes)) {
            QStringDecoder decoder(*encoding);
            QString text = decoder.decode(bytes);
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            return text.toUtf8();
        }
    }
    // Lines that name their character set are decoded by the parser.
    if (QUtf8StringView(bytes).isValidUtf8() || bytes.contains("CHARSET=") || bytes.contains("charset="))
        return bytes;
    return WABDelimitedTextReader::macRoman(bytes).toUtf8();
}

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
        return WCKPerson::peopleFromVCardData(vCardDataInEncoding(bytes));
    }
    return {};
}

QList<WCKPersonPtr> peopleFromVCardFile(const QString &path, std::optional<int> encodingNumber)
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
    return WCKPerson::peopleFromVCardData(vCardDataInEncoding(bytes, encodingNumber));
}

} // namespace WCKVCardReader
