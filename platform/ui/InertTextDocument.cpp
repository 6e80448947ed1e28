#include "platform/ui/InertTextDocument.h"

namespace platform {

QVariant InertTextDocument::loadResource(int, const QUrl &)
{
    // Resources added with addResource are answered by QTextDocument::resource
    // before this is asked; everything else is refused.
    return {};
}

} // namespace platform
