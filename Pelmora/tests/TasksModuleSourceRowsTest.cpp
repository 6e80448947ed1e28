// The sections of the task source list, built from the fetched tasks.

#include "WABTaskSourceRows.h"

#include "platform/foundation/Predicate.h"

#include <gtest/gtest.h>

// The sections' names are used unqualified in a namespace of the file's own:
// the tests of a unity batch that include Qt's headers after this file do
// not see them.
namespace tasksourcerowstest {

using namespace WABTaskSourceRows;

namespace {

Task task(const QString &uid, const QStringList &categories = {}, const QString &primary = {},
          const QStringList &attendees = {}, const QString &url = {})
{
    return Task{uid, url, categories, namesACategory(primary), attendees};
}

Input baseInput()
{
    Input input;
    input.noCategoryName = QStringLiteral("No Category");
    input.unknownPersonName = QStringLiteral("Unknown person");
    input.taskCategoryIds = {QStringLiteral("work"), QStringLiteral("home")};
    input.category = [](const QString &id) -> std::optional<Category> {
        if (id == QLatin1String("work"))
            return Category{QStringLiteral("Work"), true};
        if (id == QLatin1String("home"))
            return Category{QStringLiteral("Home"), true};
        if (id == QLatin1String("mail"))
            return Category{QStringLiteral("Mail only"), false};
        return std::nullopt;
    };
    input.contact = [](const QString &id) -> std::optional<Contact> {
        if (id == QLatin1String("ann"))
            return Contact{QStringLiteral("Ann Lee"), false};
        if (id == QLatin1String("acme"))
            return Contact{QStringLiteral("Acme"), true};
        return std::nullopt;
    };
    input.subscriptionName = [](const QString &url) { return QStringLiteral("Sub ") + url.section(u'/', -1); };
    return input;
}

QStringList keys(const QList<Row> &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list << row.key;
    list.sort();
    return list;
}

} // namespace

TEST(TasksModuleSourceRows, FetchedTasksMakeRowsOrdersBadgesAndPredicates)
{
    Input input = baseInput();
    input.showProjects = true;
    input.showSubscribe = true;
    input.tasks = {
        task("t1", {"work"}, "work", {"ann", "ghost"}),
        task("t2", {"home", "work"}, "home", {"acme"}),
        task("t3", {}, {}),
        task("s1", {}, {}, {}, "https://example.org/cal/abc"),
        task("s2", {}, {}, {}, "https://example.org/cal/abc"),
    };
    input.projectResources = {{"t1", "p1", "Launch", 1}, {"t2", "p1", "Launch", 1}, {"t3", "p2", "Done", 4},
                              {"zz", "p3", "Not shown", 1}};
    const Result result = build(input);
    EXPECT_EQ(result.allCount, 5);

    // Projects: one row per project of displayed local tasks, completed ones left out.
    EXPECT_EQ(keys(result.section(Projects)), (QStringList{projectSeparator, "p1"}));
    const Row *launch = result.find(Projects, "p1");
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->order, 7);
    EXPECT_EQ(launch->badge, 2);
    EXPECT_EQ(launch->reference, QStringLiteral("Project"));

    // Categories: work, home and "No Category" for t3.
    EXPECT_EQ(keys(result.section(Categories)), (QStringList{"0", categorySeparator, "home", "work"}));
    EXPECT_EQ(result.find(Categories, categorySeparator)->reference, categorySeparator);
    EXPECT_FALSE(result.find(Categories, categorySeparator)->selectable);

    // Contacts: a person, a company and an unknown person.
    const Row *ann = result.find(Contacts, "ann");
    const Row *acme = result.find(Contacts, "acme");
    const Row *ghost = result.find(Contacts, "ghost");
    ASSERT_TRUE(ann && acme && ghost);
    EXPECT_EQ(ann->reference, QStringLiteral("p"));
    EXPECT_EQ(acme->reference, QStringLiteral("c"));
    EXPECT_EQ(ghost->reference, QStringLiteral("u"));
    EXPECT_EQ(ghost->name, QStringLiteral("Unknown person"));
    EXPECT_EQ(ann->format, QStringLiteral("ANY attendees.uniqueId == %@"));

    // Subscriptions: one row per URL with its task count.
    const Row *sub = result.find(Subscriptions, "https://example.org/cal/abc");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->order, -2);
    EXPECT_EQ(sub->badge, 2);
    EXPECT_EQ(sub->name, QStringLiteral("Sub abc"));

    // Each filter selects what it says.
    const auto matches = [](const Row &row, const QVariantMap &record) {
        return platform::Predicate::predicateWithFormat(row.format, row.arguments).evaluateWithObject(record);
    };
    EXPECT_TRUE(matches(*launch, {{QStringLiteral("uniqueId"), QStringLiteral("t2")}}));
    EXPECT_FALSE(matches(*launch, {{QStringLiteral("uniqueId"), QStringLiteral("t3")}}));
}

TEST(TasksModuleSourceRows, NoCategoryRowCases)
{
    struct Case
    {
        const char *what;
        QList<Task> tasks;
        bool noCategory;
    };
    const Case cases[] = {
        {"every task has a task category", {task("a", {"work"}, "work")}, false},
        {"a task without primary category", {task("a", {"work"}, "work"), task("b", {}, {})}, true},
        {"a primary category of \"0\"", {task("a", {"work"}, "0")}, true},
        {"a category that no longer exists", {task("a", {"gone"}, "gone")}, true},
        {"a category not for tasks", {task("a", {"mail"}, "mail")}, true},
        {"the no-category id among the ids", {task("a", {"0"}, "work")}, true},
        {"no task at all", {}, false},
    };
    for (const Case &c : cases) {
        Input input = baseInput();
        input.tasks = c.tasks;
        const Result result = build(input);
        EXPECT_EQ(result.find(Categories, "0") != nullptr, c.noCategory) << c.what;
        // The heading stands exactly when a category row does.
        EXPECT_EQ(result.find(Categories, categorySeparator) != nullptr, result.section(Categories).size() > 1)
            << c.what;
    }
    // The no-category filter also takes tasks whose category no longer exists.
    Input input = baseInput();
    input.tasks = {task("b", {}, {})};
    const Result built = build(input);
    const Row *none = built.find(Categories, "0");
    ASSERT_NE(none, nullptr);
    const platform::Predicate filter = platform::Predicate::predicateWithFormat(none->format, none->arguments);
    EXPECT_TRUE(filter.evaluateWithObject(QVariantMap{{QStringLiteral("primaryCategoryId"), QStringLiteral("gone")}}));
    EXPECT_TRUE(filter.evaluateWithObject(QVariantMap{}));
    EXPECT_FALSE(filter.evaluateWithObject(QVariantMap{{QStringLiteral("primaryCategoryId"), QStringLiteral("work")}}));
}

// In a period mode a record without category shows the id "0": when the
// category store knows "No Category" as a category of the kind, its row
// keeps that id's filter and lists the records shown without category, not
// those whose category is gone.
TEST(TasksModuleSourceRows, ANoCategoryKnownToTheStoreFiltersByTheShownCategories)
{
    Input input = baseInput();
    const auto known = input.category;
    input.category = [known](const QString &id) -> std::optional<Category> {
        if (id == QLatin1String("0"))
            return Category{QStringLiteral("No Category"), true};
        return known(id);
    };
    input.tasks = {task("a", {"0"}, {}), task("b", {"gone"}, "gone"), task("c", {"work"}, "work")};
    const Result built = build(input);
    const Row *none = built.find(Categories, "0");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->name, QStringLiteral("No Category"));
    EXPECT_EQ(built.find(Categories, "gone"), nullptr);
    const platform::Predicate filter = platform::Predicate::predicateWithFormat(none->format, none->arguments);
    const auto shown = [](const char *id) {
        return QVariantMap{{QStringLiteral("showCategories"),
                            QVariantList{QVariantMap{{QStringLiteral("uniqueId"), QString::fromLatin1(id)}}}}};
    };
    EXPECT_TRUE(filter.evaluateWithObject(shown("0")));
    EXPECT_FALSE(filter.evaluateWithObject(shown("gone")));
    EXPECT_FALSE(filter.evaluateWithObject(shown("work")));
    // A store that does not know "0" keeps the primary category's filter.
    input.category = known;
    const Result plain = build(input);
    ASSERT_NE(plain.find(Categories, "0"), nullptr);
    EXPECT_TRUE(plain.find(Categories, "0")->format.startsWith(QStringLiteral("(primaryCategoryId == NIL)")));
}

TEST(TasksModuleSourceRows, IdsReadForAllLocalTasksJoinThoseListedPerTask)
{
    // The categories and attendees of the local tasks may come as one list
    // each beside the tasks: they make rows as the same ids listed on a task
    // would, and a section switched off ignores them.
    Input input = baseInput();
    input.tasks = {task("t1", {"home"}, "home", {"ann"}), task("t2", {}, "work")};
    input.localCategoryIds = {"work", "home", "mail", "0"};
    input.localAttendeeIds = {"acme", "ann", "ghost"};
    const Result result = build(input);
    EXPECT_EQ(keys(result.section(Categories)), (QStringList{"0", categorySeparator, "home", "work"}));
    EXPECT_EQ(keys(result.section(Contacts)), (QStringList{attendeeSeparator, "acme", "ann", "ghost"}));
    ASSERT_NE(result.find(Contacts, "ghost"), nullptr);
    EXPECT_EQ(result.find(Contacts, "ghost")->name, QStringLiteral("Unknown person"));

    input.localCategoryIds = {"work"};
    EXPECT_EQ(build(input).find(Categories, "0"), nullptr) << "every task has a task category";
    input.showCategories = input.showAttendees = false;
    const Result off = build(input);
    EXPECT_TRUE(off.section(Categories).isEmpty());
    EXPECT_TRUE(off.section(Contacts).isEmpty());
}

TEST(TasksModuleSourceRows, PeriodModesAndSectionSwitches)
{
    Input input = baseInput();
    input.tasks = {task("t1", {"work"}, "work", {"ann"})};
    input.allMode = false;
    const Result period = build(input);
    ASSERT_NE(period.find(Contacts, "ann"), nullptr);
    EXPECT_EQ(period.find(Contacts, "ann")->format, QStringLiteral("ANY showAttendees.uniqueId == %@"));

    input.showAttendees = false;
    input.showCategories = false;
    const Result off = build(input);
    EXPECT_TRUE(off.section(Contacts).isEmpty());
    EXPECT_TRUE(off.section(Categories).isEmpty());

    // Nothing fetched: no heading whatever the switches say.
    Input empty = baseInput();
    empty.showProjects = empty.showSubscribe = true;
    EXPECT_TRUE(build(empty).rows.isEmpty());
    EXPECT_EQ(build(empty).allCount, 0);
}

TEST(TasksModuleSourceRows, DisplayOfHeadingsImagesAndAccessories)
{
    struct Case
    {
        int order;
        bool selectable;
        QString reference;
        QString count;
        bool search;
        QString text;
        RowImage image;
        bool rowButton;
        bool findMark;
    };
    const Case cases[] = {
        {5, false, {}, {}, false, "SMART FILTERS", RowImage::None, false, false},
        {8, false, {}, {}, false, "PROJECTS & STEPS", RowImage::None, false, false},
        {-1, false, {}, {}, false, "SUBSCRIPTIONS", RowImage::None, false, false},
        {1, false, {}, {}, false, "CONTACTS", RowImage::None, false, false},
        {2, true, "work", {}, false, "Work", RowImage::CategoryDot, false, false},
        {2, true, "0", "3", true, "Work", RowImage::NoCategory, false, true},
        {9, true, {}, "12", false, "Work", RowImage::All, false, false},
        {-2, true, {}, "4", false, "Work", RowImage::Subscription, false, false},
        {4, true, {}, {}, true, "Work", RowImage::SmartFilter, false, true},
        {0, true, "p", {}, false, "Work", RowImage::Person, true, false},
        {0, true, "c", {}, true, "Work", RowImage::Company, true, true},
        {0, true, "u", {}, false, "Work", RowImage::UnknownPerson, false, false},
        // A row of another section that happens to read "p" has no button.
        {7, true, "p", {}, false, "Work", RowImage::Project, false, false},
    };
    for (const Case &c : cases) {
        const WABTaskSourceRows::Display display =
            displayFor(c.order, c.selectable, QStringLiteral("Work"), c.reference, c.count, c.search);
        const std::string what = std::to_string(c.order) + " " + c.reference.toStdString();
        EXPECT_EQ(display.text, c.text) << what;
        EXPECT_EQ(display.image, c.image) << what;
        EXPECT_EQ(display.badge, c.selectable ? c.count : QString()) << what;
        EXPECT_EQ(display.rowButton, c.rowButton) << what;
        EXPECT_EQ(display.findMark, c.findMark) << what;
        EXPECT_EQ(display.heading, !c.selectable);
    }
}

// The local tasks list shows a count only while "ShowItems" is on; the
// events list (and the peers' lists) show any count of 1 or more.
TEST(TasksModuleSourceRows, CountsFollowTheirListsRule)
{
    const struct
    {
        CountRule rule;
        int count;
        bool showItems;
        const char *shown;
    } cases[] = {
        {CountRule::OneOrMoreWhileShowItems, 12, true, "12"},
        {CountRule::OneOrMoreWhileShowItems, 12, false, ""},
        {CountRule::OneOrMoreWhileShowItems, 1, true, "1"},
        {CountRule::OneOrMoreWhileShowItems, 0, true, ""},
        {CountRule::OneOrMore, 12, false, "12"},
        {CountRule::OneOrMore, 12, true, "12"},
        {CountRule::OneOrMore, 1, false, "1"},
        {CountRule::OneOrMore, 0, true, ""},
        {CountRule::OneOrMore, -3, true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countText(c.rule, c.count, c.showItems), QLatin1String(c.shown))
            << int(c.rule) << " " << c.count << " " << c.showItems;
}

// The row button sits at the row's right end, or left of the Find mark of
// a row that holds a search; a press reaches it from its left edge to the
// mark or the row's end, within its height.
TEST(TasksModuleSourceRows, RowButtonPlaceAndHits)
{
    const QRect row(0, 40, 200, 20);
    const QRect mark = findMarkRect(row);
    EXPECT_EQ(mark.size(), QSize(rowButtonSize, rowButtonSize));
    EXPECT_EQ(mark.right(), row.right() - 4);
    EXPECT_EQ(mark.top() - row.top(), row.bottom() - mark.bottom()) << "centred in the row";
    EXPECT_EQ(rowButtonRect(row, false), mark) << "alone, the button takes the end";
    const QRect beside = rowButtonRect(row, true);
    EXPECT_EQ(beside.right(), mark.left() - 3);
    EXPECT_EQ(beside.top(), mark.top());

    const QRect alone = rowButtonRect(row, false);
    const struct
    {
        bool findMark;
        QPointF point;
        bool hit;
    } cases[] = {
        {false, QPointF(alone.center()), true},
        {false, QPointF(alone.left(), alone.top()), true},
        {false, QPointF(row.right(), alone.center().y()), true},         // right of the disc, still the button
        {false, QPointF(alone.left() - 1, alone.center().y()), false},   // the count or the name
        {false, QPointF(alone.center().x(), alone.top() - 1), false},    // above it
        {false, QPointF(alone.center().x(), alone.bottom() + 1), false}, // below it
        {false, QPointF(20, 50), false},
        {true, QPointF(beside.center()), true},
        {true, QPointF(beside.right(), beside.center().y()), true},
        {true, QPointF(mark.center()), false}, // the Find mark is no button
        {true, QPointF(beside.left() - 1, beside.center().y()), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowButtonHit(row, c.findMark, c.point), c.hit)
            << c.findMark << " " << c.point.x() << "," << c.point.y();
}


// The tasks list counts a project's tasks among the local ones; the events
// list among every listed event, those of subscribed calendars too.
TEST(TasksModuleSourceRows, ProjectRowsCoverSubscribedRecordsOnlyWhenAsked)
{
    for (const bool everyRecord : {false, true}) {
        SCOPED_TRACE(everyRecord ? "every record" : "local records");
        Input input = baseInput();
        input.showProjects = true;
        input.projectsOfEveryRecord = everyRecord;
        input.tasks = {task("t1"), task("s1", {}, {}, {}, "https://example.org/cal/abc")};
        input.projectResources = {{"t1", "p1", "Launch", 1}, {"s1", "p1", "Launch", 1}, {"s1", "p2", "Fair", 1}};
        const Result result = build(input);
        const Row *launch = result.find(Projects, "p1");
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->badge, everyRecord ? 2 : 1);
        const QVariantList ids = launch->arguments.value(0).toList();
        EXPECT_EQ(ids.contains(QStringLiteral("s1")), everyRecord);
        EXPECT_EQ(result.find(Projects, "p2") != nullptr, everyRecord)
            << "a project of subscribed events only";
    }
}

} // namespace tasksourcerowstest
