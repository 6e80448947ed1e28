#include "platform/ui/FileActions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform::FileActions {

namespace {

UrlOpener &replacedOpener()
{
    static UrlOpener opener;
    return opener;
}

bool openUrl(const QUrl &url)
{
    const UrlOpener &opener = replacedOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

void setUrlOpener(UrlOpener opener)
{
    replacedOpener() = std::move(opener);
}

bool isOpenableDocument(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return false;
    if (info.isExecutable())
        return false;
    return info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0;
}

bool openFile(const QString &path)
{
    if (!isOpenableDocument(path))
        return false;
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool revealFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

bool isOpenableWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

QUrl webAddressFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.contains(QStringLiteral("://")) || t.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return QUrl(t);
    return QUrl(QStringLiteral("http://") + t);
}

bool openWebAddress(const QUrl &url)
{
    return isOpenableWebAddress(url) && openUrl(url);
}

} // namespace platform::FileActions
