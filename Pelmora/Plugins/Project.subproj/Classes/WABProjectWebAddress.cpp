#include "WABProjectWebAddress.h"

#include "WABProjectLabels.h"

#include "platform/ui/Alert.h"

#include <QDesktopServices>

namespace WABProjectWebAddress {

QUrl urlForText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.contains(QLatin1String("://")) || trimmed.startsWith(QLatin1String("message:"))
        || trimmed.startsWith(QLatin1String("mailitem:")) || trimmed.startsWith(QLatin1String("mailto:")))
        return QUrl(trimmed);
    return QUrl(QStringLiteral("http://") + trimmed);
}

Decision decisionFor(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return Decision::Refuse;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return Decision::Open;
    if (url.isLocalFile() || scheme == QLatin1String("file"))
        return Decision::Refuse;
    return Decision::Ask;
}

bool open(const QString &text, QWidget *parent, const std::function<bool(const QUrl &)> &opener)
{
    const QUrl url = urlForText(text);
    switch (decisionFor(url)) {
    case Decision::Refuse:
        return false;
    case Decision::Ask: {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        request.messageText = WABProjectLocalizedString(QStringLiteral("Do you want to open this address?"));
        request.informativeText = url.toDisplayString();
        request.buttons = {WABProjectLocalizedString(QStringLiteral("Open")),
                           WABProjectLocalizedString(QStringLiteral("Cancel"))};
        if (platform::Alert::run(request, parent).button != 0)
            return false;
        break;
    }
    case Decision::Open:
        break;
    }
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace WABProjectWebAddress
