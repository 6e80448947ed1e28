#include "WCLKReminderOpening.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace WCLKReminderOpening {

QUrl openableUrl(const QString &attachment)
{
    if (attachment.contains(QLatin1String("://")) || attachment.startsWith(QLatin1String("message:"))) {
        const QUrl url(attachment, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            return url;
        return {};
    }
    if (attachment.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        const QUrl url(attachment, QUrl::StrictMode);
        return url.isValid() ? url : QUrl();
    }
    const QFileInfo file(attachment);
    if (attachment.isEmpty() || !file.isAbsolute() || !file.isFile())
        return {};
    // Launchers and anything marked executable would run rather than open.
    if (file.isExecutable() || file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

bool open(const QString &attachment)
{
    const QUrl url = openableUrl(attachment);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace WCLKReminderOpening
