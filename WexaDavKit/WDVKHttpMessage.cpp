#include "WDVKHttpMessage.h"

void WDVKHttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({ name, value });
}

QByteArray WDVKHttpRequest::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QString WDVKHttpRequest::summary() const
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + url.toString(QUrl::RemoveUserInfo);
}

QVariant davValue(const QVariantMap &headerFields)
{
    for (const char *name : { "Dav", "DAV", "dav" }) {
        const auto found = headerFields.constFind(QString::fromLatin1(name));
        if (found != headerFields.cend())
            return *found;
    }
    for (auto it = headerFields.cbegin(); it != headerFields.cend(); ++it) {
        if (it.key().compare(QLatin1String("dav"), Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}
