#include "WABKContactCustomFields.h"

#include "WABKStrings.h"

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Custom, WABKContactCustomFields)

WABKContactCustomFields::WABKContactCustomFields(QObject *parent)
    : WABKListEditionPage(std::make_unique<WABKCustomFieldsEditor>(), WABKLocalized(QStringLiteral("%1's fields")),
                          QStringLiteral("custom"), parent)
{
}

std::optional<WABKContactTabViewItem> WABKContactCustomFields::contactTabViewItem()
{
    return WABKContactTabViewItem{QStringLiteral("tabCustoms"), WABKLocalized(QStringLiteral("Custom")), contactItemView()};
}
