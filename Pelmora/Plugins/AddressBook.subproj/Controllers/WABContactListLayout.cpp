#include "WABContactListLayout.h"

#include <cmath>

namespace WABContactListLayout {

bool coverFlowAtStart(const QVariant &stored, const QVariant &legacy)
{
    return stored.isValid() ? stored.toBool() : legacy.toBool();
}

bool detailsShownAtStart(const QVariant &stored)
{
    return !stored.isValid() || stored.toBool();
}

RelatedPanes relatedPanesAtStart(const QVariant &stored, int windowHeight)
{
    RelatedPanes panes;
    if (!stored.isValid())
        return panes;
    bool ok = false;
    const double position = stored.toDouble(&ok);
    // Zero closes the panes; anything else (an unreadable value too) opens them.
    if (ok && position == 0.0) {
        panes.open = false;
        return panes;
    }
    const double limit = windowHeight > 0 ? windowHeight - 100.0 : -100.0;
    if (ok && std::isfinite(position) && limit > position && position > 0)
        panes.height = int(std::lround(position));
    else
        panes.reset = true;
    return panes;
}

int constrainedListHeight(int proposed, int total)
{
    if (proposed < 200)
        return 200;
    return proposed > total - 150 ? total : proposed;
}

} // namespace WABContactListLayout
