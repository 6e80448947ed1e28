#include "WABKContactDates.h"

#include "WABKStrings.h"

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Dates, WABKContactDates)

WABKContactDates::WABKContactDates(QObject *parent)
    : WABKListEditionPage(std::make_unique<WABKDatesEditor>(), WABKLocalized(QStringLiteral("%1's dates")),
                          QStringLiteral("dates"), parent)
{
}

std::optional<WABKContactTabViewItem> WABKContactDates::contactTabViewItem()
{
    return WABKContactTabViewItem{QStringLiteral("tabDate"), WABKLocalized(QStringLiteral("Dates")), contactItemView()};
}
