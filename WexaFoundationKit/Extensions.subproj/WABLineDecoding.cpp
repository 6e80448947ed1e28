#include "WABLineDecoding.h"

#include <QString>
#include <QStringDecoder>
#include <QUtf8StringView>

namespace WABLineDecoding {

Result utf8ByLine(const QByteArray &original, const std::function<bool(QByteArrayView line)> &keptAsIs)
{
    QByteArray bytes = original;
    for (const char *fold : {"\r\n ", "\r\n\t", "\n ", "\n\t"})
        bytes.replace(fold, "");
    QStringDecoder roman("macintosh");
    Result result;
    result.utf8.reserve(bytes.size() + bytes.size() / 8);
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line(bytes.constData() + start, end - start);
        if (QUtf8StringView(line).isValidUtf8() || (keptAsIs && keptAsIs(line))) {
            result.utf8 += line;
        } else {
            ++result.legacyLines;
            result.utf8 += (roman.isValid() ? roman.decode(line) : QString::fromLatin1(line)).toUtf8();
        }
        start = end;
    }
    return result;
}

Result utf8Text(const QByteArray &bytes, const std::function<bool(QByteArrayView line)> &keptAsIs)
{
    const auto bom = QStringConverter::encodingForData(bytes);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return {text.toUtf8(), 0};
    }
    const QByteArray text = bom ? bytes.sliced(3) : bytes;
    if (QUtf8StringView(text).isValidUtf8())
        return {text, 0};
    return utf8ByLine(text, keptAsIs);
}

} // namespace WABLineDecoding
