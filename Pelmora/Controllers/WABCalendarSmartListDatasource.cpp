#include "WABCalendarSmartListDatasource.h"

#include "WABCalendarCustomTypeModel.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABSmartListCriteria.h"

#include "WBRKCalendarLabels.h"
#include "WBRKTypeTokens.h"
#include "WTKSmartListMaker.h"

#include "platform/foundation/LocalizedString.h"

namespace {

QVariantMap choice(const QString &title, const QString &uid)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("uid"), uid}};
}

} // namespace

WABCalendarSmartListDatasource::WABCalendarSmartListDatasource(WTKSmartListDelegate *delegate,
                                                               const QVariantList &criteria,
                                                               const WABCalendarSmartRules::Kind &kind,
                                                               const QString &stringsTable, const char *leftLabel,
                                                               QObject *parent)
    : WTKSmartListDatasource(criteria, parent)
    , m_kind(kind)
{
    setDelegate(delegate);
    if (WTKSmartListMaker *maker = smartListMaker()) {
        const auto text = [&](const char *key) { return platform::localizedString(key, stringsTable); };
        maker->setSmartTitleLabel(text("Smart Filter Name:"));
        maker->setPopUpLeftLabel(text(leftLabel));
        maker->setPopUpRightLabel(text("of the following conditions:"));
        maker->setDatasource(this);
    }
}

void WABCalendarSmartListDatasource::setEditionData(const QByteArray &data, bool all)
{
    setSmartListRowWithData(WABCalendarSmartRules::unarchiveRows(data), all);
}

void WABCalendarSmartListDatasource::rulesSet()
{
    WTKSmartListDelegate *listener = delegate();
    if (!listener)
        return;
    const QVariantMap confirmed = rules();
    const int anyOrAll = confirmed.value(QStringLiteral("AnyOrAnd")).toInt();
    const QVariantList rows =
        WABSmartListCriteria::storedRowsFromEditorRules(confirmed.value(QStringLiteral("Rules")).toList());
    // Only "any" (0) joins with OR; the stored choice is "all" for 1 alone.
    listener->smartPanelClosedWithDataAndConjonctionAndPredicateStream(
        WABCalendarSmartRules::archiveRows(rows), anyOrAll == 1,
        WABCalendarSmartRules::predicateText(m_kind, rows, anyOrAll != 0));
}

QVariantList WABCalendarSmartListDatasource::categoryChoices(qint16 categoryType)
{
    return WABSmartListCriteria::categoryChoices(categoryType);
}

QVariantList WABCalendarSmartListDatasource::statusChoices(std::initializer_list<int> codes)
{
    QVariantList statuses;
    for (int code : codes)
        statuses << choice(WBRKLocalizedPropertyOrLabel(code), QString::number(code));
    return statuses;
}

QVariantList WABCalendarSmartListDatasource::typeChoices()
{
    // Each family's main type, then the user's labels of the family's types,
    // so that a label is offered beside the type it refines.
    static const QList<QStringList> families{
        {kWBRKTypeNone, kWBRKTypeNoneStar, kWBRKTypeNoneFlag, kWBRKTypeNoneCurrency, kWBRKTypeNoneFour,
         kWBRKTypeNoneFive},
        {kWBRKTypeEmail, kWBRKTypeEmailing},
        {kWBRKTypePhoneCall, kWBRKTypePhoneCallConference},
        {kWBRKTypeChat, kWBRKTypeChatAudio, kWBRKTypeChatVideo},
        {kWBRKTypeSms, kWBRKTypeMms},
        {kWBRKTypeFax, kWBRKTypeFaxEstimate, kWBRKTypeFaxInvoice},
        {kWBRKTypeDocument, kWBRKTypeDocumentEstimate, kWBRKTypeDocumentInvoice, kWBRKTypeDocumentParcel},
        {kWBRKTypeMeeting, kWBRKTypeBirthday, kWBRKTypeAllDay},
    };
    QVariantList types;
    WABCalendarCustomTypeModel *custom = WABCalendarCustomTypeModel::sharedInstance();
    for (const QStringList &family : families) {
        types << choice(WBRKLocalizedTypeRef(family.first()), family.first());
        if (!custom)
            continue;
        for (const QString &token : family)
            for (const QString &label : custom->labelsForProperty(token))
                types << choice(QStringLiteral("%1 (%2)").arg(label, WBRKLocalizedTypeRef(token)), token + label);
    }
    return types;
}

QVariantMap WABCalendarSmartListDatasource::criterion(const WABCalendarSmartRules::Kind &kind,
                                                      const QString &stringsTable, const QString &key,
                                                      const QVariantList &conditions, bool units)
{
    const QString title = key == kind.recordKey ? platform::localizedString(key, stringsTable)
                                                : platform::localizedString(key, QStringLiteral("WBRKStrings"));
    return WABSmartListCriteria::criterion(key, title, conditions,
                                           units ? WABSmartListCriteria::dateUnits(stringsTable) : QVariantList());
}

QVariantList WABCalendarSmartListDatasource::isOrIsNot(const QString &stringsTable, const char *is,
                                                       const char *isNot, const QVariantList &choices)
{
    const auto text = [&](const char *key) { return platform::localizedString(key, stringsTable); };
    return {WABSmartListCriteria::popupCondition(0, text(is), choices),
            WABSmartListCriteria::popupCondition(1, text(isNot), choices)};
}

QVariantList WABCalendarSmartListDatasource::criteriaTable(const WABCalendarSmartRules::Kind &kind,
                                                           const QString &stringsTable,
                                                           const QVariantList &categoryChoices,
                                                           const QVariantList &statusChoices,
                                                           std::initializer_list<Criterion> rows)
{
    using namespace WABSmartListCriteria;
    const QVariantList text = textConditions(stringsTable);
    const QVariantList dates =
        dateConditions(stringsTable, WABCalendarSmartRules::IsAfter, WABCalendarSmartRules::IsBefore);
    QVariantList table;
    for (const Criterion &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        switch (row.conditions) {
        case Conditions::Text:
            table << criterion(kind, stringsTable, key, text);
            break;
        case Conditions::Dates:
            table << criterion(kind, stringsTable, key, dates, true);
            break;
        case Conditions::Categories:
            table << criterion(kind, stringsTable, key,
                               isOrIsNot(stringsTable, "could be", "could not be", categoryChoices));
            break;
        case Conditions::Status:
            table << criterion(kind, stringsTable, key, isOrIsNot(stringsTable, "is", "is not", statusChoices));
            break;
        case Conditions::Type:
            table << criterion(kind, stringsTable, key, isOrIsNot(stringsTable, "is", "is not", typeChoices()));
            break;
        case Conditions::Record:
            table << criterion(kind, stringsTable, key, recordConditions(stringsTable));
            break;
        case Conditions::Given:
            table << criterion(kind, stringsTable, key, row.given);
            break;
        }
    }
    return table;
}

QVariantList WABCalendarSmartListDatasource::recordConditions(const QString &stringsTable)
{
    using WABCalendarSmartRules::Comparison;
    QVariantList kinds;
    for (const auto &[code, title] :
         WABSmartListCriteria::Choices{{WABCalendarSmartRules::IsInvitation, "is invitation"},
                                       {WABCalendarSmartRules::IsNotInvitation, "is not invitation"},
                                       {WABCalendarSmartRules::HasAttachments, "has attachments"},
                                       {WABCalendarSmartRules::HasNoAttachments, "has no attachments"}})
        kinds << WABSmartListCriteria::condition(code, platform::localizedString(title, stringsTable), 4);
    return kinds;
}
