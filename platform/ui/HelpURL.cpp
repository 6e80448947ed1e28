#include "platform/ui/HelpURL.h"

#include "platform/ui/Alert.h"
#include "platform/ui/HelpProvider.h"
#include "platform/ui/ResponderChain.h"

#include <QObject>

namespace platform {

HelpProvider *applicationHelpProvider()
{
    return dynamic_cast<HelpProvider *>(ResponderChain::applicationDelegate());
}

QUrl applicationHelpURL(const QString &key)
{
    HelpProvider *help = applicationHelpProvider();
    return help ? help->helpURLForKey(key) : QUrl();
}

bool openApplicationHelpURL(const QUrl &url)
{
    HelpProvider *help = applicationHelpProvider();
    if (!help || !url.isValid())
        return false;
    help->openHelpURL(url);
    return true;
}

bool showHelpForKey(const QString &key, const QString &unavailable, const QString &ok, QWidget *parent)
{
    if (!key.isEmpty() && openApplicationHelpURL(applicationHelpURL(key)))
        return true;
    AlertRequest request;
    request.style = AlertRequest::Style::Informational;
    request.messageText = unavailable;
    request.buttons = {ok};
    Alert::show(request, parent);
    return false;
}

} // namespace platform
