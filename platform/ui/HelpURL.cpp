#include "platform/ui/HelpURL.h"

#include "platform/ui/ResponderChain.h"

#include <QMetaObject>
#include <QObject>

namespace platform {

QUrl applicationHelpURL(const QString &key)
{
    QObject *delegate = ResponderChain::applicationDelegate();
    QUrl url;
    if (delegate && delegate->metaObject()->indexOfMethod("helpURLForKey(QString)") >= 0)
        QMetaObject::invokeMethod(delegate, "helpURLForKey", Qt::DirectConnection, Q_RETURN_ARG(QUrl, url),
                                  Q_ARG(QString, key));
    return url;
}

bool openApplicationHelpURL(const QUrl &url)
{
    QObject *delegate = ResponderChain::applicationDelegate();
    if (!delegate || !url.isValid() || delegate->metaObject()->indexOfMethod("openHelpURL(QUrl)") < 0)
        return false;
    return QMetaObject::invokeMethod(delegate, "openHelpURL", Qt::DirectConnection, Q_ARG(QUrl, url));
}

} // namespace platform
