#include "WFKDataAdditions.h"

#include "platform/foundation/Log.h"

#include <QStringDecoder>

#include <stdexcept>

namespace WFKDataAdditions {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

} // namespace

QString hexStringRepresentation(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex());
}

QByteArray dataWithHexString(const QString &hex)
{
    for (const QChar c : hex) {
        if (c.unicode() > 0x7F) {
            const char *message = "Assertion failure: String cannot be converted to plain ASCII encoding.";
            platform::log(QString::fromLatin1(message));
            throw std::invalid_argument(message);
        }
    }
    QByteArray out;
    out.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        out.append(char((hexDigit(hex.at(i)) << 4) | hexDigit(hex.at(i + 1))));
    return out;
}

QString UTF8StringRepresentation(const QByteArray &data)
{
    return stringWithData(data, "UTF-8");
}

QString stringWithData(const QByteArray &data, const QByteArray &encoding)
{
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString();
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return QString();
    if (text.isNull())
        text = QString(QLatin1String("")); // empty input is a valid, empty text
    return text;
}

} // namespace WFKDataAdditions
