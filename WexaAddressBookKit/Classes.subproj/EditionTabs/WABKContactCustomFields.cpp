#include "WABKContactCustomFields.h"

#include "WABKStrings.h"

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Custom, WABKContactCustomFields)

WABKContactCustomFields::WABKContactCustomFields(QObject *parent)
    // The custom fields make no title of their own.
    : WABKListEditionPage(std::make_unique<WABKCustomFieldsEditor>(), QString(), QStringLiteral("custom"), parent)
{
}

std::optional<WABKContactTabViewItem> WABKContactCustomFields::contactTabViewItem()
{
    return WABKContactTabViewItem{QStringLiteral("tabCustoms"), WABKLocalized(QStringLiteral("Custom")), contactItemView()};
}
