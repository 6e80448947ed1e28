#include "WABUnlinkedMessagesAlert.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"

void WABShowUnlinkedMessagesAlert(QWidget *window)
{
    platform::AlertRequest request;
    request.messageText
        = platform::localizedString(QStringLiteral("Some messages can't be linked!"), QStringLiteral("NV4Strings"));
    request.informativeText = platform::localizedString(
        QStringLiteral("Some messages have not been linked in Pelmora because they are not found in "
                       "Pelmora Communication Center."),
        QStringLiteral("NV4Strings"));
    platform::Alert::show(request, window);
}
