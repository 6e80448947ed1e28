#include "platform/ui/HelpProvider.h"

namespace platform {

HelpProvider::~HelpProvider() = default;

QUrl HelpProvider::helpURLForKey(const QString &) const
{
    return {};
}

void HelpProvider::openHelpURL(const QUrl &) {}

} // namespace platform
