// Event smart filters made, edited and deleted through the rule editor: the
// stored rows and their heading, the row kept by an edit, the editor loaded
// back with a stored filter, and the commands offered.

#include "EventsModulePaneFixture.h"

#include "WABEventLocalFilterController.h"
#include "WABEventSmartListDatasource.h"
#include "WABEventSmartRules.h"
#include "WABServices.h"

#include "WBRKDayClock.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKTypeTokens.h"
#include "WTKSmartListMaker.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>

#include "CalendarModuleTestSupport.h"

namespace {

class EventsModuleSmartFilters : public EventsModulePane
{
protected:
    WABEventLocalFilterController *filters() const { return pane->localFilterController(); }

    QList<WBRKEventSmartGroup *> rowsOfOrder(int order) const
    {
        QList<WBRKEventSmartGroup *> rows;
        platform::FetchRequest request(QStringLiteral("EventSmartGroup"),
                                       platform::Predicate::predicateWithFormat(QStringLiteral("order == %d"), {order}));
        request.affectedStores = {store()->primaryStore()};
        for (platform::ManagedObject *object : store()->managedObjectContext()->executeFetchRequest(request))
            if (auto *row = qobject_cast<WBRKEventSmartGroup *>(object))
                rows << row;
        return rows;
    }

    // The editor's OK with these rules and this title.
    void confirm(const QVariantList &rules, int anyOrAll, const QString &title)
    {
        WABEventSmartListDatasource *source = filters()->smartList();
        ASSERT_NE(source, nullptr);
        calendarmoduletest::confirmSmartFilter(source, rules, anyOrAll, title);
    }

    static QVariantMap rule(const char *key, int code, const QVariant &value = {}, const QVariant &unit = 0)
    {
        return calendarmoduletest::smartRule(key, code, value, unit);
    }

    void deleteAllSmartFilters()
    {
        for (WBRKEventSmartGroup *row : rowsOfOrder(4))
            store()->managedObjectContext()->deleteObject(row);
        for (WBRKEventSmartGroup *row : rowsOfOrder(5))
            store()->managedObjectContext()->deleteObject(row);
        ASSERT_TRUE(store()->saveToArchive());
        filters()->scheduleRefresh();
        settle();
    }

    QWidget sheetParent;
};

} // namespace

TEST_F(EventsModuleSmartFilters, TheFirstFilterBringsTheHeadingAndTheLastDeletedTakesItAway)
{
    deleteAllSmartFilters();
    filters()->setSheetParent(&sheetParent);
    sheetParent.resize(700, 400);
    EXPECT_FALSE(filters()->validateSmartFilterCommand(QStringLiteral("editEventSmartFilterActivated:")));
    EXPECT_FALSE(filters()->validateSmartFilterCommand(QStringLiteral("deleteEventSmartFilterActivated:")));
    EXPECT_TRUE(filters()->validateSmartFilterCommand(QStringLiteral("newEventSmartFilterActivated:")));

    filters()->newEventSmartFilterActivated();
    ASSERT_NE(filters()->smartList(), nullptr);
    EXPECT_FALSE(filters()->isEditingSmartFilter());
    QDialog *panel = filters()->smartList()->smartListMaker()->panel();
    ASSERT_NE(panel, nullptr);
    settle();
    saveGalleryImage(QStringLiteral("EventsModuleSmartFilterEditor"), panel->grab().toImage());
    // The criteria the editor offers, in order.
    QStringList keys;
    for (const QVariant &criterion : filters()->smartList()->dataArray())
        keys << criterion.toMap().value(QStringLiteral("key")).toString();
    EXPECT_EQ(keys, (QStringList{"summary", "location", "dtstart", "dtend", "categories", "status", "type", "note",
                                 "url", "dtstamp", "Event"}));

    confirm({rule("summary", WABEventSmartRules::Contains, QStringLiteral("say \"hi\" \\ there")),
             rule("status", WABEventSmartRules::Equal,
                  QVariantMap{{QStringLiteral("title"), QStringLiteral("Cancelled")}, {QStringLiteral("uid"), QStringLiteral("10033")}})},
            0, QStringLiteral("Quoted or cancelled"));
    const QList<WBRKEventSmartGroup *> made = rowsOfOrder(4);
    ASSERT_EQ(made.size(), 1);
    WBRKEventSmartGroup *row = made.first();
    EXPECT_EQ(rowsOfOrder(5).size(), 1) << "the heading came with the first filter";
    EXPECT_EQ(row->name(), QStringLiteral("Quoted or cancelled"));
    EXPECT_FALSE(row->conjonction().toBool());
    EXPECT_TRUE(row->isEditable());
    EXPECT_TRUE(row->isSelectable());
    EXPECT_TRUE(row->filterPredicateFormat().endsWith(QStringLiteral(" OR (status == 10033)")));
    EXPECT_FALSE(row->isInserted()) << "saved";
    EXPECT_EQ(filters()->selectedSource(), row);

    // The filter lists the events its rules match, the quote and backslash literally.
    add(QStringLiteral("say \"hi\" \\ there, team"), QDateTime(QDate::currentDate(), QTime(10, 0)));
    add(QStringLiteral("say hi there"), QDateTime(QDate::currentDate(), QTime(11, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_TRUE(row->filterPredicate().isValid());
    int matched = 0;
    for (WBRKEvent *event : store()->findAllEvents())
        matched += row->filterPredicate().evaluateWithObject(QVariant::fromValue<QObject *>(event)) ? 1 : 0;
    EXPECT_EQ(matched, 1);

    // Editing keeps the row: the editor shows the stored rules, and the new
    // ones replace them.
    EXPECT_TRUE(filters()->validateSmartFilterCommand(QStringLiteral("editEventSmartFilterActivated:")));
    filters()->editEventSmartFilterActivated();
    ASSERT_TRUE(filters()->isEditingSmartFilter());
    WTKSmartListMaker *maker = filters()->smartList()->smartListMaker();
    EXPECT_EQ(maker->smartTitle(), QStringLiteral("Quoted or cancelled"));
    EXPECT_EQ(maker->rowsArray().size(), 2);
    EXPECT_EQ(maker->anyOrAllIndex(), 0);
    confirm({rule("Event", WABEventSmartRules::IsInvitation)}, 1, QStringLiteral("Invitations"));
    ASSERT_EQ(rowsOfOrder(4), QList<WBRKEventSmartGroup *>{row});
    EXPECT_EQ(row->name(), QStringLiteral("Invitations"));
    EXPECT_TRUE(row->conjonction().toBool());
    EXPECT_EQ(row->filterPredicateFormat(), QStringLiteral("isInvitation == 1"));
    EXPECT_FALSE(filters()->isEditingSmartFilter());

    filters()->deleteEventSmartFilterActivated();
    EXPECT_TRUE(rowsOfOrder(4).isEmpty());
    EXPECT_TRUE(rowsOfOrder(5).isEmpty()) << "the heading went with the last filter";
    EXPECT_TRUE(store()->managedObjectContext()->deletedObjects().isEmpty()) << "saved";
}

TEST_F(EventsModuleSmartFilters, DeletingTheLastDefaultFilterTakesTheHeadingAndOtherRowsAreNotDeleted)
{
    const QList<WBRKEventSmartGroup *> defaults = rowsOfOrder(4);
    ASSERT_EQ(defaults.size(), 3);
    ASSERT_EQ(rowsOfOrder(5).size(), 1);

    // A double click on a smart filter opens it in the rule editor.
    filters()->setSheetParent(&sheetParent);
    ASSERT_TRUE(filters()->selectSource(defaults.first()));
    QTableView *sources = filters()->filterTableView();
    const QModelIndex index = sources->currentIndex().isValid() ? sources->currentIndex()
                                                                : sources->model()->index(0, 0);
    Q_EMIT sources->doubleClicked(index);
    EXPECT_TRUE(filters()->isEditingSmartFilter());
    ASSERT_NE(filters()->smartList(), nullptr);
    EXPECT_EQ(filters()->smartList()->smartListMaker()->smartTitle(), defaults.first()->name());
    filters()->smartList()->smartListMaker()->cancelActivated();

    // The all row is no smart filter: nothing goes.
    filters()->filterArrayController()->setSelectionIndex(1);
    filters()->deleteEventSmartFilterActivated();
    EXPECT_EQ(rowsOfOrder(4).size(), 3);

    // The delete key of the source list deletes the selected one.
    sources->show();
    for (WBRKEventSmartGroup *row : defaults) {
        ASSERT_TRUE(filters()->selectSource(row));
        QTest::keyClick(sources, Qt::Key_Delete);
    }
    EXPECT_TRUE(rowsOfOrder(4).isEmpty());
    EXPECT_TRUE(rowsOfOrder(5).isEmpty());
}

TEST_F(EventsModuleSmartFilters, TheChoiceListsOfTheCriteria)
{
    const QVariantList statuses = WABEventSmartListDatasource::statusBridgeArray();
    QStringList uids;
    for (const QVariant &status : statuses)
        uids << status.toMap().value(QStringLiteral("uid")).toString();
    EXPECT_EQ(uids, (QStringList{"10037", "10032", "10029", "10033", "10030"}));
    EXPECT_EQ(WABEventSmartListDatasource::typeBridgeArray().first().toMap().value(QStringLiteral("uid")).toString(),
              kWBRKTypeNone);
    for (const QVariant &category : WABEventSmartListDatasource::eventCategoryChoices())
        EXPECT_NE(category.toMap().value(QStringLiteral("uid")).toString(), QStringLiteral("0"))
            << "no \"No Category\" entry";
    // Categories given: the category criterion offers them for both conditions.
    const QVariantList table = WABEventSmartListDatasource::createDefaultEventArray(
        {QVariantMap{{QStringLiteral("title"), QStringLiteral("Work")}, {QStringLiteral("uid"), QStringLiteral("w")}}});
    const QVariantList conditions = table.at(4).toMap().value(QStringLiteral("conditions")).toList();
    ASSERT_EQ(conditions.size(), 2);
    for (const QVariant &condition : conditions)
        EXPECT_EQ(condition.toMap().value(QStringLiteral("popupvalues")).toList().size(), 1);
}

// A stored filter opened again shows its rules as they were made: each row's
// criterion, condition, value and unit, the all choice and the name.
TEST_F(EventsModuleSmartFilters, EditingAStoredFilterShowsItsRulesAgain)
{
    using namespace WABEventSmartRules;
    deleteAllSmartFilters();
    filters()->setSheetParent(&sheetParent);
    filters()->newEventSmartFilterActivated();
    const QVariantMap cancelled{{QStringLiteral("title"), QStringLiteral("Cancelled")},
                                {QStringLiteral("uid"), QStringLiteral("10033")}};
    confirm({rule("summary", NotBeginsWith, QStringLiteral("lunch")), rule("status", NotEqual, cancelled),
             rule("dtend", Equal, 2, 1), rule("Event", HasAttachments)},
            1, QStringLiteral("Reviews"));
    const QList<WBRKEventSmartGroup *> made = rowsOfOrder(4);
    ASSERT_EQ(made.size(), 1);
    settle();
    // The new filter is the selected row, the one the edit opens.
    ASSERT_EQ(filters()->selectedSource(), made.first());

    filters()->editEventSmartFilterActivated();
    ASSERT_TRUE(filters()->isEditingSmartFilter());
    WTKSmartListMaker *maker = filters()->smartList()->smartListMaker();
    EXPECT_EQ(maker->smartTitle(), QStringLiteral("Reviews"));
    const QVariantMap shown = maker->rules();
    EXPECT_EQ(shown.value(QStringLiteral("AnyOrAnd")).toInt(), 1);
    struct Row
    {
        const char *key;
        int code;
        QString value; // the typed text or number, or a choice's uid
        int unit;
    };
    const Row expected[] = {
        {"summary", NotBeginsWith, QStringLiteral("lunch"), 0},
        {"status", NotEqual, QStringLiteral("10033"), 0},
        {"dtend", Equal, QStringLiteral("2"), 1},
        {"Event", HasAttachments, QString(), 0},
    };
    const QVariantList rules = shown.value(QStringLiteral("Rules")).toList();
    ASSERT_EQ(rules.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const QVariantMap got = rules.at(int(i)).toMap();
        const Row &want = expected[i];
        EXPECT_EQ(got.value(QStringLiteral("dataKey")).toString(), QLatin1String(want.key)) << i;
        EXPECT_EQ(got.value(QStringLiteral("ruleData")).toMap().value(QStringLiteral("key")).toInt(), want.code) << i;
        const QVariant value = got.value(QStringLiteral("value"));
        const QString text = value.typeId() == QMetaType::QVariantMap
            ? value.toMap().value(QStringLiteral("uid")).toString()
            : value.toString();
        EXPECT_EQ(text, want.value) << i;
        EXPECT_EQ(got.value(QStringLiteral("unit")).toInt(), want.unit) << i;
    }
    // Confirmed unchanged, the filter keeps the same rules.
    const QString before = made.first()->filterPredicateFormat();
    calendarmoduletest::confirmSmartFilter(filters()->smartList(), rules, 1, QStringLiteral("Reviews"));
    EXPECT_EQ(made.first()->filterPredicateFormat(), before);
}

TEST_F(EventsModuleSmartFilters, TheMainMenuOpensTheEditorThroughTheEventsPaneByName)
{
    filters()->setSheetParent(&sheetParent);
    // The main menu asks the pane for its sources pane by name, then sends
    // the command to it (an unanswered name made the menu item do nothing).
    QObject *sources = nullptr;
    ASSERT_TRUE(WABServices::send(pane.get(), "filterController", Q_RETURN_ARG(QObject *, sources)));
    ASSERT_EQ(sources, filters());
    ASSERT_TRUE(WABServices::send(sources, "newEventSmartFilterActivated", Q_ARG(QObject *, nullptr)));
    ASSERT_NE(filters()->smartList(), nullptr);
    ASSERT_NE(filters()->smartList()->smartListMaker()->panel(), nullptr);
    EXPECT_TRUE(filters()->smartList()->smartListMaker()->panel()->isVisible());
    filters()->smartList()->smartListMaker()->cancelActivated();
}

// A filter of today's events follows the calendar: after midnight the
// pane's change of day has it match the new day's events, with no new
// rules and nothing stored.
TEST_F(EventsModuleSmartFilters, ATodayFilterMovesToTheNextDayAtTheChangeOfDay)
{
    const QDate day(2026, 5, 10);
    QDateTime now(day, QTime(23, 50));
    WBRKDayClock::sharedInstance()->setNowProvider([&now] { return now; });
    const auto restoreClock = qScopeGuard([] { WBRKDayClock::sharedInstance()->setNowProvider({}); });
    deleteAllSmartFilters();
    filters()->setSheetParent(&sheetParent);
    filters()->newEventSmartFilterActivated();
    confirm({rule("dtstart", WABEventSmartRules::IsToday)}, 1, QStringLiteral("Today"));
    const QList<WBRKEventSmartGroup *> made = rowsOfOrder(4);
    ASSERT_EQ(made.size(), 1);
    WBRKEventSmartGroup *row = made.first();
    WBRKEvent *first = add(QStringLiteral("On the tenth"), QDateTime(day, QTime(10, 0)));
    WBRKEvent *second = add(QStringLiteral("On the eleventh"), QDateTime(day.addDays(1), QTime(10, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    const auto matches = [row](WBRKEvent *event) {
        return row->filterPredicate().evaluateWithObject(QVariant::fromValue<QObject *>(event));
    };
    EXPECT_TRUE(matches(first));
    EXPECT_FALSE(matches(second));

    now = QDateTime(day.addDays(1), QTime(0, 0, 30));
    pane->dayHasChanged();
    EXPECT_FALSE(matches(first));
    EXPECT_TRUE(matches(second));
    EXPECT_EQ(row->filterPredicateFormat(), QStringLiteral("dtstart >= $0_start AND dtstart <= $0_end"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "nothing to store";
}
