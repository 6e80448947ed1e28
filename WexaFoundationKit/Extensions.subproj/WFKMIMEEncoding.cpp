#include "WFKMIMEEncoding.h"

#include <QStringEncoder>

namespace WFKMIMEEncoding {

namespace {

constexpr const char *kPreferredEncodings[] = {
    "US-ASCII",    "ISO-8859-1",  "ISO-8859-2",  "ISO-8859-3",  "ISO-8859-4",
    "ISO-8859-5",  "ISO-8859-6",  "ISO-8859-7",  "ISO-8859-8",  "ISO-8859-9",
    "ISO-8859-10", "ISO-8859-11", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15",
};

bool encodesWithoutLoss(const QString &text, const char *name)
{
    QStringEncoder encoder(name);
    if (!encoder.isValid())
        return false;
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError();
}

} // namespace

QByteArray stringEncodingForMIMEEncoding(const QString &charset)
{
    if (charset.isEmpty())
        return QByteArray();
    const QByteArray name = charset.toLower().toLatin1();
    QStringEncoder encoder(name.constData());
    if (!encoder.isValid())
        return QByteArray();
    const char *canonical = encoder.name();
    // Some character sets are known to the converter under no name of its own.
    return (canonical && *canonical) ? QByteArray(canonical) : name.toUpper();
}

QString MIMEEncodingForStringEncoding(const QByteArray &encoding)
{
    if (encoding.isEmpty())
        return QString();
    QStringEncoder encoder(encoding.constData());
    if (!encoder.isValid())
        return QString();
    const char *canonical = encoder.name();
    return QString::fromLatin1((canonical && *canonical) ? QByteArray(canonical) : encoding);
}

QString recommendedMIMEEncoding(const QString &text)
{
    for (const char *name : kPreferredEncodings) {
        if (encodesWithoutLoss(text, name))
            return QString::fromLatin1(name);
    }
    return QStringLiteral("UTF-8");
}

} // namespace WFKMIMEEncoding
