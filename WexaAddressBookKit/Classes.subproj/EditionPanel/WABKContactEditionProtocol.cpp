#include "WABKContactEditionProtocol.h"

#include "platform/foundation/Log.h"

QAction *WABKContactEditionProtocol::contactToolbarItem() const
{
    platform::log(QStringLiteral("*** contactToolbarItem API DEPRECATED, WILL RETURN NIL ***"));
    return nullptr;
}
