#include "WABKContactURLs.h"

#include "WABKStrings.h"

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::URLs, WABKContactURLs)

WABKContactURLs::WABKContactURLs(QObject *parent)
    : WABKListEditionPage(std::make_unique<WABKURLsEditor>(), WABKLocalized(QStringLiteral("%1's web pages")),
                          QStringLiteral("urls"), parent)
{
}

std::optional<WABKContactTabViewItem> WABKContactURLs::contactTabViewItem()
{
    return WABKContactTabViewItem{QStringLiteral("tabURLs"), WABKLocalized(QStringLiteral("URLs")), contactItemView()};
}
