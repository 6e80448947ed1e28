#include "WABProjectSmartListDatasource.h"

#include "WABProjectCategories.h"
#include "WABProjectSmartRules.h"
#include "WABSmartListCriteria.h"

#include "WABProjectLabels.h"
#include "WTKSmartListMaker.h"
#include "WABProjectStrings.h"

namespace {

const QString kProjectStrings = QStringLiteral("ProjectStrings");

QVariantMap choice(const QString &title, const QString &uid)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("uid"), uid}};
}

QVariantMap criterion(const char *key, const QVariantList &conditions, bool units = false)
{
    const QString name = QString::fromLatin1(key);
    const QString title = name == QLatin1String("Project") ? projectString("Project")
                                                           : WABHumanReadableProjectProperty(name);
    return WABSmartListCriteria::criterion(name, title, conditions,
                                           units ? WABSmartListCriteria::dateUnits(kProjectStrings) : QVariantList());
}

QVariantList pairOf(const char *is, const char *isNot, const QVariantList &choices)
{
    return {WABSmartListCriteria::popupCondition(0, projectString(is), choices),
            WABSmartListCriteria::popupCondition(1, projectString(isNot), choices)};
}

} // namespace

WABProjectSmartListDatasource::WABProjectSmartListDatasource(WTKSmartListDelegate *delegate,
                                                             const std::optional<QVariantList> &categoryChoices,
                                                             QObject *parent)
    : WTKSmartListDatasource(
          createDefaultProjectArray(categoryChoices ? *categoryChoices : projectCategoryChoices()), parent)
{
    setDelegate(delegate);
    if (WTKSmartListMaker *maker = smartListMaker()) {
        maker->setSmartTitleLabel(projectString("Smart Filter Name:"));
        maker->setPopUpLeftLabel(projectString("Contains projects which match"));
        maker->setPopUpRightLabel(projectString("of the following conditions:"));
        maker->setDatasource(this);
    }
}

QVariantList WABProjectSmartListDatasource::projectCategoryChoices()
{
    QVariantList choices;
    for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories())
        choices << choice(category.name, category.uniqueId);
    return choices;
}

QVariantList WABProjectSmartListDatasource::statusBridgeArray()
{
    QVariantList statuses;
    for (int status : {0, 1, 2, 16, 32, 8, 4})
        statuses << choice(WABHumanReadableProjectStatus(status), QString::number(status));
    return statuses;
}

QVariantList WABProjectSmartListDatasource::createDefaultProjectArray(const QVariantList &categoryChoices)
{
    using namespace WABSmartListCriteria;
    using Code = WABProjectSmartRules::Code;
    const QVariantList text = textConditions(kProjectStrings);
    const QVariantList dates = dateConditions(kProjectStrings, Code::After, Code::Before);
    QVariantList priority;
    for (const auto &[code, title] : Choices{{0, "is"}, {1, "is not"}, {2, "is greater than or equal to"},
                                             {3, "is greater than"}, {4, "is less than or equal to"},
                                             {5, "is less than"}})
        priority << condition(code, projectString(title), 6, QVariantList{0});
    const QVariantList attachments{condition(Code::HasAttachments, projectString("has attachments"), 4),
                                   condition(Code::HasNoAttachments, projectString("has no attachments"), 4)};
    return {
        criterion("summary", text),
        criterion("location", text),
        criterion("dtstart", dates, true),
        criterion("dtend", dates, true),
        criterion("priority", priority),
        criterion("category", pairOf("could be", "could not be", categoryChoices)),
        criterion("status", pairOf("is", "is not", statusBridgeArray())),
        criterion("note", text),
        criterion("url", text),
        criterion("completedDate", dates, true),
        criterion("dtstamp", dates, true),
        criterion("Project", attachments),
    };
}

void WABProjectSmartListDatasource::setEditionData(const QByteArray &data, bool all)
{
    setSmartListRowWithData(WABProjectSmartRules::storedRows(WABProjectSmartRules::unarchive(data)), all);
}

void WABProjectSmartListDatasource::rulesSet()
{
    WTKSmartListDelegate *listener = delegate();
    if (!listener)
        return;
    const QVariantMap confirmed = rules();
    const bool all = confirmed.value(QStringLiteral("AnyOrAnd")).toInt() == 1;
    const QList<WABProjectSmartRules::Rule> rows = WABProjectSmartRules::rulesFromStoredRows(
        WABSmartListCriteria::storedRowsFromEditorRules(confirmed.value(QStringLiteral("Rules")).toList()));
    listener->smartPanelClosedWithDataAndConjonctionAndPredicateStream(WABProjectSmartRules::archive(rows), all,
                                                                       WABProjectSmartRules::joinedText(rows, all));
}
