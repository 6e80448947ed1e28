#include "WABEventSmartListDatasource.h"
#include "WABEventSmartRules.h"

#include "WABCalendarCustomTypeModel.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABSmartListCriteria.h"

#include "WBRKCalendarLabels.h"
#include "WBRKTypeTokens.h"
#include "WTKSmartListMaker.h"

#include "platform/foundation/LocalizedString.h"

namespace {

const QString kEventsStrings = QStringLiteral("EventsStrings");

QString eventsString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), kEventsStrings);
}

QVariantMap choice(const QString &title, const QString &uid)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("uid"), uid}};
}

QVariantMap criterion(const char *key, const QVariantList &conditions, bool units = false)
{
    const QString title = qstrcmp(key, "Event") == 0
        ? eventsString("Event")
        : platform::localizedString(QString::fromLatin1(key), QStringLiteral("WBRKStrings"));
    return WABSmartListCriteria::criterion(QString::fromLatin1(key), title, conditions,
                                           units ? WABSmartListCriteria::dateUnits(kEventsStrings) : QVariantList());
}

QVariantList isOrIsNot(const char *is, const char *isNot, const QVariantList &choices)
{
    return {WABSmartListCriteria::popupCondition(0, eventsString(is), choices),
            WABSmartListCriteria::popupCondition(1, eventsString(isNot), choices)};
}

} // namespace

WABEventSmartListDatasource::WABEventSmartListDatasource(WTKSmartListDelegate *delegate,
                                                         const std::optional<QVariantList> &categoryChoices,
                                                         QObject *parent)
    : WTKSmartListDatasource(createDefaultEventArray(categoryChoices ? *categoryChoices : eventCategoryChoices()),
                             parent)
{
    setDelegate(delegate);
    if (WTKSmartListMaker *maker = smartListMaker()) {
        maker->setSmartTitleLabel(eventsString("Smart Filter Name:"));
        maker->setPopUpLeftLabel(eventsString("Contains events which match"));
        maker->setPopUpRightLabel(eventsString("of the following conditions:"));
        maker->setDatasource(this);
    }
}

QVariantList WABEventSmartListDatasource::eventCategoryChoices()
{
    QVariantList choices;
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (!categories)
        return choices;
    for (WABCategory *category : categories->categoriesContainingType(WABCategory::eventCategoryType, true))
        if (category && category->uniqueId() != QLatin1String("0"))
            choices << choice(category->name(), category->uniqueId());
    return choices;
}

QVariantList WABEventSmartListDatasource::statusBridgeArray()
{
    QVariantList statuses;
    for (int code : {10037, 10032, 10029, 10033, 10030})
        statuses << choice(WBRKLocalizedPropertyOrLabel(code), QString::number(code));
    return statuses;
}

QVariantList WABEventSmartListDatasource::typeBridgeArray()
{
    QVariantList types;
    for (const QString &token : {kWBRKTypeNone, kWBRKTypeEmail, kWBRKTypePhoneCall, kWBRKTypeChat, kWBRKTypeSms,
                                 kWBRKTypeFax, kWBRKTypeDocument, kWBRKTypeMeeting})
        types << choice(WBRKLocalizedTypeRef(token), token);
    WABCalendarCustomTypeModel *custom = WABCalendarCustomTypeModel::sharedInstance();
    if (!custom)
        return types;
    for (const QString &token :
         {kWBRKTypeNone, kWBRKTypeNoneStar, kWBRKTypeNoneFlag, kWBRKTypeNoneCurrency, kWBRKTypeNoneFour,
          kWBRKTypeNoneFive, kWBRKTypeEmail, kWBRKTypeEmailing, kWBRKTypePhoneCall, kWBRKTypePhoneCallConference,
          kWBRKTypeChat, kWBRKTypeChatAudio, kWBRKTypeChatVideo, kWBRKTypeSms, kWBRKTypeMms, kWBRKTypeFax,
          kWBRKTypeFaxEstimate, kWBRKTypeFaxInvoice, kWBRKTypeDocument, kWBRKTypeDocumentEstimate,
          kWBRKTypeDocumentInvoice, kWBRKTypeDocumentParcel, kWBRKTypeMeeting, kWBRKTypeBirthday, kWBRKTypeAllDay})
        for (const QString &label : custom->labelsForProperty(token))
            types << choice(QStringLiteral("%1 (%2)").arg(label, WBRKLocalizedTypeRef(token)), token + label);
    return types;
}

QVariantList WABEventSmartListDatasource::createDefaultEventArray(const QVariantList &categoryChoices)
{
    using namespace WABSmartListCriteria;
    const QVariantList text = textConditions(kEventsStrings);
    const QVariantList dates = dateConditions(kEventsStrings, WABEventSmartRules::IsAfter, WABEventSmartRules::IsBefore);
    QVariantList kinds;
    for (const auto &[code, title] : WABSmartListCriteria::Choices{{18, "is invitation"}, {19, "is not invitation"},
                                      {20, "has attachments"}, {21, "has no attachments"}})
        kinds << condition(code, eventsString(title), 4);
    return {
        criterion("summary", text),
        criterion("location", text),
        criterion("dtstart", dates, true),
        criterion("dtend", dates, true),
        criterion("categories", isOrIsNot("could be", "could not be", categoryChoices)),
        criterion("status", isOrIsNot("is", "is not", statusBridgeArray())),
        criterion("type", isOrIsNot("is", "is not", typeBridgeArray())),
        criterion("note", text),
        criterion("url", text),
        criterion("dtstamp", dates, true),
        criterion("Event", kinds),
    };
}

void WABEventSmartListDatasource::setEditionData(const QByteArray &data, bool all)
{
    setSmartListRowWithData(WABEventSmartRules::unarchiveRows(data), all);
}

void WABEventSmartListDatasource::rulesSet()
{
    WTKSmartListDelegate *listener = delegate();
    if (!listener)
        return;
    const QVariantMap confirmed = rules();
    const bool all = confirmed.value(QStringLiteral("AnyOrAnd")).toInt() == 1;
    const QVariantList rows = WABEventSmartRules::storedRowsFromEditorRules(confirmed.value(QStringLiteral("Rules")).toList());
    listener->smartPanelClosedWithDataAndConjonctionAndPredicateStream(WABEventSmartRules::archiveRows(rows), all,
                                                                       WABEventSmartRules::predicateText(rows, all));
}
