// Task smart filters made, edited and deleted through the rule editor, and
// reached from the main menu the way the menu asks for them: the criteria
// the editor offers, the stored rows, the tasks a filter lists.

#include "TasksModuleListFixture.h"

#include "WABCalendarCustomTypeModel.h"
#include "WABServices.h"
#include "WABSmartFilterRows.h"
#include "WABTaskSmartListDatasource.h"
#include "WABTaskSmartRules.h"

#include "WBRKTodoSmartGroup.h"
#include "WBRKTypeTokens.h"
#include "WTKSmartListMaker.h"
#include "WABArrayController.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/Alert.h"

#include <QDialog>
#include <QTableView>

#include <algorithm>

#include "CalendarModuleTestSupport.h"

namespace {

class TasksModuleSmartFilters : public TasksModuleList
{
protected:
    WABTaskLocalFilterController *filters() const { return list->localFilterController(); }

    QList<WBRKTodoGroup *> smartRows() const
    {
        QList<WBRKTodoGroup *> rows;
        for (WBRKTodoGroup *row : filters()->sourceRows())
            if (row->order() == 4)
                rows << row;
        return rows;
    }

    // The editor's OK with these rules and this title.
    void confirm(const QVariantList &rules, int anyOrAll, const QString &title)
    {
        WABTaskSmartListDatasource *source = filters()->smartList();
        ASSERT_NE(source, nullptr);
        calendarmoduletest::confirmSmartFilter(source, rules, anyOrAll, title);
    }

    static QVariantMap rule(const char *key, int code, const QVariant &value = {}, const QVariant &unit = 0)
    {
        return calendarmoduletest::smartRule(key, code, value, unit);
    }

    QWidget sheetParent;
};

} // namespace

TEST(TasksModuleSmartFilterCriteria, TheTableOffersThirteenPropertiesWithTheirComparisons)
{
    const QVariantList table = WABTaskSmartListDatasource::createDefaultTaskArray(
        {QVariantMap{{QStringLiteral("title"), QStringLiteral("Work")}, {QStringLiteral("uid"), QStringLiteral("w")}}});
    QStringList keys;
    QList<int> conditionCounts;
    for (const QVariant &criterion : table) {
        keys << criterion.toMap().value(QStringLiteral("key")).toString();
        conditionCounts << criterion.toMap().value(QStringLiteral("conditions")).toList().size();
    }
    EXPECT_EQ(keys, (QStringList{"summary", "location", "dtstart", "due", "priority", "categories", "status", "type",
                                 "note", "url", "completedDate", "dtstamp", "Task"}));
    EXPECT_EQ(conditionCounts, (QList<int>{8, 8, 13, 13, 6, 2, 2, 2, 8, 8, 13, 13, 4}));

    // The priority is a number starting at 0; dates carry their four units.
    const QVariantMap priority = table.at(4).toMap();
    for (const QVariant &condition : priority.value(QStringLiteral("conditions")).toList()) {
        EXPECT_EQ(condition.toMap().value(QStringLiteral("selectionType")).toInt(), 6);
        EXPECT_EQ(condition.toMap().value(QStringLiteral("values")).toList(), QVariantList{0});
    }
    EXPECT_EQ(table.at(3).toMap().value(QStringLiteral("units")).toList().size(), 4);
    EXPECT_TRUE(priority.value(QStringLiteral("units")).toList().isEmpty());

    // Both category comparisons share the one list; statuses in their order.
    for (const QVariant &condition : table.at(5).toMap().value(QStringLiteral("conditions")).toList())
        EXPECT_EQ(condition.toMap().value(QStringLiteral("popupvalues")).toList().size(), 1);
    QStringList statuses;
    for (const QVariant &status : WABTaskSmartListDatasource::statusBridgeArray())
        statuses << status.toMap().value(QStringLiteral("uid")).toString();
    EXPECT_EQ(statuses, (QStringList{"10037", "10032", "10033", "10034", "10031"}));
}

// The type criterion offers each family's main type followed by the user's
// labels of that family's types (the store's first labels refine types of
// three families).
TEST(TasksModuleSmartFilterCriteria, TheTypeListGroupsTheLabelsUnderTheirFamily)
{
    const QList<QStringList> families{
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
    WABCalendarCustomTypeModel *custom = WABCalendarCustomTypeModel::sharedInstance();
    ASSERT_NE(custom, nullptr);
    ASSERT_FALSE(custom->labelsForProperty(kWBRKTypeNoneFlag).isEmpty()) << "the store's first labels";
    // The family of a label entry: the one with the type whose label it is.
    const auto familyOfLabel = [&](const QString &uid) {
        for (int family = 0; family < families.size(); ++family)
            for (const QString &token : families.at(family))
                if (uid.startsWith(token) && custom->labelsForProperty(token).contains(uid.mid(token.size())))
                    return family;
        return -1;
    };
    QStringList mains;
    int family = -1;
    int labels = 0;
    for (const QVariant &entry : WABTaskSmartListDatasource::typeBridgeArray()) {
        const QString uid = entry.toMap().value(QStringLiteral("uid")).toString();
        if (family + 1 < families.size() && uid == families.at(family + 1).first()) {
            mains << uid;
            ++family;
            continue;
        }
        ++labels;
        EXPECT_EQ(familyOfLabel(uid), family) << uid.toStdString();
    }
    EXPECT_EQ(mains.size(), families.size());
    EXPECT_GE(labels, 5);
}

// Each opening of the editor takes the user's type labels as they are then:
// a label added while one data source lives is offered by the next one only.
TEST(TasksModuleSmartFilterCriteria, ALabelAddedLaterIsOfferedByTheNextDataSourceOnly)
{
    WABCalendarCustomTypeModel *custom = WABCalendarCustomTypeModel::sharedInstance();
    ASSERT_NE(custom, nullptr);
    const QString label = QStringLiteral("Newsletter");
    ASSERT_FALSE(custom->labelsForProperty(kWBRKTypeEmail).contains(label));
    const QString uid = kWBRKTypeEmail + label;
    const auto typeUids = [](const WABTaskSmartListDatasource &source) {
        QStringList uids;
        const QVariantMap type = source.dataArray().at(7).toMap();
        EXPECT_EQ(type.value(QStringLiteral("key")).toString(), QStringLiteral("type"));
        for (const QVariant &condition : type.value(QStringLiteral("conditions")).toList()) {
            QStringList these;
            for (const QVariant &entry : condition.toMap().value(QStringLiteral("popupvalues")).toList())
                these << entry.toMap().value(QStringLiteral("uid")).toString();
            if (uids.isEmpty())
                uids = these;
            EXPECT_EQ(these, uids) << "\"is\" and \"is not\" offer one list";
        }
        return uids;
    };

    WABTaskSmartListDatasource before(nullptr, QVariantList{});
    custom->addLabel(label, kWBRKTypeEmail);
    WABTaskSmartListDatasource after(nullptr, QVariantList{});
    // The shared store goes back to what the other tests expect.
    QList<platform::ManagedObject *> added;
    for (platform::ManagedObject *object : custom->allLabels())
        if (WABCalendarCustomTypeModel::tokenOfLabel(object) == kWBRKTypeEmail
            && object->valueForKey(QStringLiteral("label")).toString() == label)
            added << object;
    const QStringList shownBefore = typeUids(before);
    const QStringList shownAfter = typeUids(after);
    custom->deleteLabels(added);
    ASSERT_TRUE(custom->save());

    EXPECT_FALSE(shownBefore.contains(uid));
    ASSERT_TRUE(shownAfter.contains(uid));
    // Under the e-mail family, before the phone call family begins.
    EXPECT_GT(shownAfter.indexOf(uid), shownAfter.indexOf(kWBRKTypeEmail));
    EXPECT_LT(shownAfter.indexOf(uid), shownAfter.indexOf(kWBRKTypePhoneCall));
}

TEST_F(TasksModuleSmartFilters, TheMainMenuOpensTheEditorThroughTheListByName)
{
    start();
    filters()->setSheetParent(&sheetParent);
    // The main menu asks the list for its sources pane by name, then sends
    // the command to it (an unanswered name made the menu item do nothing).
    QObject *pane = nullptr;
    ASSERT_TRUE(WABServices::send(list.get(), "filterController", Q_RETURN_ARG(QObject *, pane)));
    ASSERT_EQ(pane, filters());
    ASSERT_TRUE(WABServices::send(pane, "newTaskSmartFilterActivated", Q_ARG(QObject *, nullptr)));
    ASSERT_NE(filters()->smartList(), nullptr);
    EXPECT_FALSE(filters()->isEditingSmartFilter());
    QDialog *panel = filters()->smartList()->smartListMaker()->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    filters()->smartList()->smartListMaker()->cancelActivated();
}

TEST_F(TasksModuleSmartFilters, AFilterIsStoredListsItsTasksAndIsEditedInPlace)
{
    WBRKTodo *quoted = addTask(QStringLiteral("say \"hi\" \\ there, team"));
    quoted->setPriority(3);
    addTask(QStringLiteral("say \"hi\" \\ there, later"))->setPriority(1);
    addTask(QStringLiteral("say hi there"))->setPriority(5);
    ASSERT_TRUE(store()->saveToArchive());
    start();
    filters()->setSheetParent(&sheetParent);
    const int defaults = smartRows().size();

    filters()->newTaskSmartFilterActivated();
    confirm({rule("summary", WABTaskSmartRules::Contains, QStringLiteral("say \"hi\" \\ there")),
             rule("priority", WABTaskSmartRules::GreaterOrEqual, 2)},
            1, QStringLiteral("Quoted and urgent"));
    settle();
    auto *row = qobject_cast<WBRKTodoSmartGroup *>(sourceNamed(QStringLiteral("Quoted and urgent")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(smartRows().size(), defaults + 1);
    EXPECT_TRUE(row->conjonction().toBool());
    EXPECT_TRUE(row->filterPredicateFormat().endsWith(QStringLiteral(" AND (priority >= 2)")));
    EXPECT_EQ(filters()->selectedSource(), row);
    EXPECT_EQ(arrangedSummaries(), QStringList{quoted->summary()}) << "the quote and backslash matched literally";

    // Editing keeps the row: the editor shows the stored rules and the new
    // ones replace them.
    ASSERT_TRUE(filters()->validateSmartFilterCommand(QStringLiteral("editTaskSmartFilterActivated:")));
    filters()->editTaskSmartFilterActivated();
    ASSERT_TRUE(filters()->isEditingSmartFilter());
    WTKSmartListMaker *maker = filters()->smartList()->smartListMaker();
    EXPECT_EQ(maker->smartTitle(), QStringLiteral("Quoted and urgent"));
    EXPECT_EQ(maker->rowsArray().size(), 2);
    EXPECT_EQ(maker->anyOrAllIndex(), 1);
    confirm({rule("priority", WABTaskSmartRules::Equal, 5)}, 0, QStringLiteral("Top"));
    settle();
    EXPECT_EQ(smartRows().size(), defaults + 1) << "no second row";
    EXPECT_EQ(row->name(), QStringLiteral("Top"));
    EXPECT_EQ(row->filterPredicateFormat(), QStringLiteral("priority == 5"));
    EXPECT_FALSE(filters()->isEditingSmartFilter());
    EXPECT_EQ(arrangedSummaries(), QStringList{"say hi there"});
}

TEST_F(TasksModuleSmartFilters, GesturesOnTheSourceList)
{
    start();
    filters()->setSheetParent(&sheetParent);
    const QList<WBRKTodoGroup *> defaults = smartRows();
    ASSERT_FALSE(defaults.isEmpty());

    // A double click on a default filter opens it with its stored rules.
    ASSERT_TRUE(filters()->selectSource(defaults.first()));
    QTableView *sources = filters()->filterTableView();
    Q_EMIT sources->doubleClicked(sources->currentIndex());
    ASSERT_TRUE(filters()->isEditingSmartFilter());
    WTKSmartListMaker *maker = filters()->smartList()->smartListMaker();
    EXPECT_EQ(maker->smartTitle(), defaults.first()->name());
    EXPECT_FALSE(maker->rowsArray().isEmpty()) << "the default filters carry their rule rows";
    maker->cancelActivated();

    // A double click on the smart filters' heading, which cannot be
    // selected, opens no editor for the filter still selected.
    const WABTaskSmartListDatasource *editor = filters()->smartList();
    const QList<WBRKTodoGroup *> rows = filters()->sourceRows();
    const auto heading = std::find_if(rows.begin(), rows.end(), [](WBRKTodoGroup *row) { return row->order() == 5; });
    ASSERT_NE(heading, rows.end());
    Q_EMIT sources->doubleClicked(sources->model()->index(int(heading - rows.begin()), 0));
    EXPECT_EQ(filters()->smartList(), editor);
    EXPECT_EQ(filters()->selectedSource(), defaults.first());

    // The all row is no smart filter: edit and delete are off and do nothing.
    filters()->filterArrayController()->setSelectionIndex(1);
    EXPECT_FALSE(filters()->validateSmartFilterCommand(QStringLiteral("editTaskSmartFilterActivated:")));
    EXPECT_FALSE(filters()->validateSmartFilterCommand(QStringLiteral("deleteTaskSmartFilterActivated:")));
    filters()->editTaskSmartFilterActivated();
    QTest::keyClick(sources, Qt::Key_Delete);
    EXPECT_EQ(smartRows().size(), defaults.size());

    // The delete key on a smart filter deletes it.
    ASSERT_TRUE(filters()->selectSource(defaults.first()));
    QTest::keyClick(sources, Qt::Key_Delete);
    EXPECT_EQ(smartRows().size(), defaults.size() - 1);
}

// Deleting a smart filter whose store cannot list its filters and heading
// (here: an entity it does not know) deletes the filter, tells the user, keeps
// the heading and leaves the selection alone; a readable store deletes the
// heading with its last filter.
TEST_F(TasksModuleSmartFilters, AFilterDeletedWhereTheRowsCannotBeReadKeepsTheHeading)
{
    start();
    QStringList shown;
    platform::Alert::setResponder([&shown](const platform::AlertRequest &request) {
        shown << request.messageText;
        return platform::AlertAnswer{};
    });
    WBRKManagedObjectContext *context = store()->managedObjectContext();
    const auto headings = [&] {
        platform::FetchRequest request(QStringLiteral("TodoSmartGroup"),
                                       platform::Predicate::predicateWithFormat(QStringLiteral("order == 5"), {}));
        return context->executeFetchRequest(request).size();
    };
    ASSERT_EQ(headings(), 1);
    QList<WBRKTodoGroup *> rows = smartRows();
    ASSERT_GE(rows.size(), 2);
    WABSmartFilterRows::Place unreadable{context, store()->primaryStore(), QStringLiteral("NoSuchSmartGroup"),
                                         [this] { store()->saveToArchive(); }, "TasksModuleSmartFilters"};
    WABSmartFilterRows::Place readable = unreadable;
    readable.entity = QStringLiteral("TodoSmartGroup");
    for (int i = 0; i + 1 < rows.size(); ++i)
        ASSERT_EQ(WABSmartFilterRows::deleteRow(readable, rows.at(i)), WABSmartFilterRows::Deletion::Deleted);
    EXPECT_EQ(headings(), 1) << "a filter is left";
    settle();
    EXPECT_TRUE(shown.isEmpty());

    EXPECT_EQ(WABSmartFilterRows::deleteRow(unreadable, rows.last()), WABSmartFilterRows::Deletion::DeletedRowsUnread);
    EXPECT_EQ(headings(), 1);
    settle();
    EXPECT_EQ(shown.size(), 1) << "the failed read is shown";
    // The heading was not read: none is made a second time.
    WABSmartFilterRows::ensureHeading(unreadable);
    EXPECT_EQ(headings(), 1);
    platform::Alert::setResponder({});
}
