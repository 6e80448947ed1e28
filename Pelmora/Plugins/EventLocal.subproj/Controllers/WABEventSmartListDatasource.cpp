#include "WABEventSmartListDatasource.h"
#include "WABEventSmartRules.h"

#include "WABCategory.h"
#include "WABSmartListCriteria.h"

namespace {

const QString kEventsStrings = QStringLiteral("EventsStrings");

} // namespace

WABEventSmartListDatasource::WABEventSmartListDatasource(WTKSmartListDelegate *delegate,
                                                         const std::optional<QVariantList> &categoryChoices,
                                                         QObject *parent)
    : WABCalendarSmartListDatasource(delegate,
                                     createDefaultEventArray(categoryChoices ? *categoryChoices : eventCategoryChoices()),
                                     WABEventSmartRules::kind(), kEventsStrings, "Contains events which match", parent)
{
}

QVariantList WABEventSmartListDatasource::eventCategoryChoices()
{
    return categoryChoices(WABCategory::eventCategoryType);
}

QVariantList WABEventSmartListDatasource::statusBridgeArray()
{
    return statusChoices({10037, 10032, 10029, 10033, 10030});
}

QVariantList WABEventSmartListDatasource::createDefaultEventArray(const QVariantList &categoryChoices)
{
    using namespace WABSmartListCriteria;
    const WABCalendarSmartRules::Kind &kind = WABEventSmartRules::kind();
    const auto make = [&](const char *key, const QVariantList &conditions, bool units = false) {
        return criterion(kind, kEventsStrings, QString::fromLatin1(key), conditions, units);
    };
    const QVariantList text = textConditions(kEventsStrings);
    const QVariantList dates = dateConditions(kEventsStrings, WABEventSmartRules::IsAfter, WABEventSmartRules::IsBefore);
    return {
        make("summary", text),
        make("location", text),
        make("dtstart", dates, true),
        make("dtend", dates, true),
        make("categories", isOrIsNot(kEventsStrings, "could be", "could not be", categoryChoices)),
        make("status", isOrIsNot(kEventsStrings, "is", "is not", statusBridgeArray())),
        make("type", isOrIsNot(kEventsStrings, "is", "is not", typeBridgeArray())),
        make("note", text),
        make("url", text),
        make("dtstamp", dates, true),
        make("Event", recordConditions(kEventsStrings)),
    };
}
