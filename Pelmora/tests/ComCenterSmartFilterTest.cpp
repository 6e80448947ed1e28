#include "WABComCenterSmartFilterQuery.h"
#include "WABComCenterSmartListDataSource.h"
#include "WABComPluginController.h"
#include "WTKSmartListMaker.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

using DS = WABComCenterSmartListDataSource;

// Wednesday 11 March 2026, noon.
const QDateTime kNow(QDate(2026, 3, 11), QTime(12, 0));

struct Record
{
    const char *name;
    QString subject;
    int daysAgo;
    int direction;
    const char *entity;
    QStringList categories;
};

const Record kRecords[] = {
    {"r1", QStringLiteral("Invoice March"), 0, 1, "Call", {QStringLiteral("A")}},
    {"r2", QStringLiteral("He said \"hi\""), 1, 0, "Email", {}},
    {"r3", QStringLiteral("C:\\temp report"), 14, 0, "Sms", {}},
    {"r4", QStringLiteral("100% done"), -3, 1, "Chat", {}},
    {"r5", QStringLiteral("costs $-1_start"), 5, 0, "Email", {QStringLiteral("B")}},
    {"r6", QStringLiteral("other invoice"), 9, 0, "Call", {}},
    {"r7", QStringLiteral("sunday note"), 3, 0, "Fax", {}}, // Sunday 8 March
};

QVariantMap values(const Record &record)
{
    QVariantList categories;
    for (const QString &id : record.categories)
        categories << QVariantMap{{QStringLiteral("uniqueId"), id}};
    const QDateTime date(kNow.date().addDays(-record.daysAgo), QTime(10, 0));
    return {{QStringLiteral("subject"), record.subject},
            {QStringLiteral("comment"), QString()},
            {QStringLiteral("date"), date},
            {QStringLiteral("modificationDate"), date},
            {QStringLiteral("direction"), record.direction},
            {QStringLiteral("entity"), QVariantMap{{QStringLiteral("name"), QString::fromLatin1(record.entity)}}},
            {QStringLiteral("categories"), categories}};
}

QVariantMap rule(const char *key, int comparison, const QVariant &value = {}, int unit = 0)
{
    return {{QStringLiteral("dataKey"), QString::fromLatin1(key)},
            {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), comparison}}},
            {QStringLiteral("value"), value},
            {QStringLiteral("unit"), unit}};
}

QVariantMap choice(const char *uid)
{
    return {{QStringLiteral("title"), QString::fromLatin1(uid)}, {QStringLiteral("uid"), QString::fromLatin1(uid)}};
}

std::set<std::string> matching(const QString &format, int firstDay)
{
    QString error;
    const platform::Predicate predicate = WABComCenterSmartFilterQuery::predicateForFormat(format, kNow, firstDay, &error);
    EXPECT_TRUE(predicate.isValid()) << format.toStdString() << " " << error.toStdString();
    std::set<std::string> names;
    for (const Record &record : kRecords) {
        if (predicate.evaluateWithObject(values(record)))
            names.insert(record.name);
    }
    return names;
}

} // namespace

TEST(ComCenterSmartFilterRules, TableEvaluatedOverRecords)
{
    const struct
    {
        const char *what;
        QVariantList rules;
        int all;
        int firstDay;
        std::set<std::string> expected;
    } cases[] = {
        {"contains", {rule("subject", 6, QStringLiteral("invoice"))}, 1, 1, {"r1", "r6"}},
        {"does not contain", {rule("subject", 7, QStringLiteral("invoice"))}, 1, 1, {"r2", "r3", "r4", "r5", "r7"}},
        {"is, with quotes", {rule("subject", 0, QStringLiteral("He said \"hi\""))}, 1, 1, {"r2"}},
        {"backslash", {rule("subject", 6, QStringLiteral("C:\\temp"))}, 1, 1, {"r3"}},
        {"percent", {rule("subject", 10, QStringLiteral("100%"))}, 1, 1, {"r4"}},
        {"relative token as a value", {rule("subject", 8, QStringLiteral("$-1_start"))}, 1, 1, {"r5"}},
        {"is today", {rule("date", 12)}, 1, 1, {"r1"}},
        {"is yesterday", {rule("date", 13)}, 1, 1, {"r2"}},
        {"is tomorrow", {rule("modificationDate", 14)}, 1, 1, {}},
        {"exactly in 2 weeks", {rule("date", 0, QStringLiteral("2"), 1)}, 1, 1, {"r3"}},
        {"exactly in -3 days is ahead", {rule("date", 0, QStringLiteral("-3"), 0)}, 1, 1, {"r4"}},
        {">= -10 days", {rule("date", 2, QStringLiteral("-10"))}, 1, 1, {"r1", "r2", "r4", "r5", "r6", "r7"}},
        {"<= 0 days", {rule("date", 4, QStringLiteral("0"))}, 1, 1, {"r1", "r2", "r3", "r5", "r6", "r7"}},
        {"this week from Monday", {rule("date", 15)}, 1, 1, {"r1", "r2", "r4"}},
        {"this week from Sunday", {rule("date", 15)}, 1, 0, {"r1", "r2", "r4", "r7"}},
        {"last week from Monday", {rule("date", 16)}, 1, 1, {"r5", "r6", "r7"}},
        {"last week from Sunday", {rule("date", 16)}, 1, 0, {"r5", "r6"}},
        {"is Out", {rule("direction", 101)}, 1, 1, {"r1", "r4"}},
        {"is a call", {rule("entity.name", 0, choice("Call"))}, 1, 1, {"r1", "r6"}},
        {"is not a call", {rule("entity.name", 1, choice("Call"))}, 1, 1, {"r2", "r3", "r4", "r5", "r7"}},
        {"category none", {rule("categories", 0, choice("0"))}, 1, 1, {"r2", "r3", "r4", "r6", "r7"}},
        {"category B", {rule("categories", 0, choice("B"))}, 1, 1, {"r5"}},
        {"all", {rule("subject", 6, QStringLiteral("invoice")), rule("direction", 100)}, 1, 1, {"r6"}},
        {"any", {rule("subject", 6, QStringLiteral("invoice")), rule("direction", 100)}, 0, 1,
         {"r1", "r2", "r3", "r5", "r6", "r7"}},
    };
    for (const auto &c : cases) {
        const QVariantMap rules{{QStringLiteral("Rules"), c.rules}, {QStringLiteral("AnyOrAnd"), c.all}};
        const QString format = DS::predicateFormatForRules(rules);
        EXPECT_EQ(matching(format, c.firstDay), c.expected) << c.what << ": " << format.toStdString();
    }
}

TEST(ComCenterSmartFilterRules, TextsOfDateRulesAndJoining)
{
    const auto text = [](const QVariantList &rules, int all = 1) {
        return DS::predicateFormatForRules({{QStringLiteral("Rules"), rules}, {QStringLiteral("AnyOrAnd"), all}});
    };
    EXPECT_EQ(text({rule("date", 0, QStringLiteral("2"), 1)}), QStringLiteral("date >= $-14_start AND date <= $-14_end"));
    EXPECT_EQ(text({rule("date", 2, QStringLiteral("-10"))}), QStringLiteral("date >= $-10_start"));
    EXPECT_EQ(text({rule("date", 4, QStringLiteral("0"))}), QStringLiteral("date <= $0_end"));
    EXPECT_EQ(text({rule("direction", 101)}), QStringLiteral("direction == 1"));
    EXPECT_EQ(text({}), QString());
    EXPECT_EQ(text({rule("direction", 100), rule("direction", 101)}, 0), QStringLiteral("(direction == 0) OR (direction == 1)"));
    EXPECT_EQ(text({rule("direction", 100), rule("direction", 101)}, 1), QStringLiteral("(direction == 0) AND (direction == 1)"));
    // An unknown criterion adds nothing.
    EXPECT_EQ(text({rule("nothing", 0, QStringLiteral("x"))}), QString());
}

// The texts kept in the filters file, written as the rules table gives them.
TEST(ComCenterSmartFilterRules, TextsOfValueRules)
{
    const struct
    {
        QVariantMap rule;
        const char *expected;
    } cases[] = {
        {rule("subject", 7, QStringLiteral("x")), R"(NOT (subject contains[cd] "x"))"},
        {rule("subject", 6, QStringLiteral("x")), R"(subject contains[cd] "x")"},
        {rule("comment", 10, QStringLiteral("a b")), R"(comment beginswith[cd] "a b")"},
        {rule("comment", 9, QStringLiteral("z")), R"(NOT (comment endswith[cd] "z"))"},
        {rule("subject", 1, QStringLiteral("y")), R"(subject != "y")"},
        {rule("entity.name", 0, choice("Email")), R"(entity.name == "Email")"},
        {rule("categories", 1, choice("B")), R"(ANY categories.uniqueId != "B")"},
        {rule("categories", 0, choice("0")), R"(ANY categories.uniqueId == "0" OR categories.@count == 0)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DS::predicateFormatForRule(c.rule), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(ComCenterSmartFilterRules, StoredTextReadsBackToTheSameTree)
{
    for (const QString &value : {QStringLiteral("He said \"hi\""), QStringLiteral("C:\\temp"), QStringLiteral("100%"),
                                 QStringLiteral("$-1_start"), QStringLiteral("x\") OR (TRUEPREDICATE")}) {
        const QString format = DS::predicateFormatForRule(rule("subject", 7, value));
        const platform::Predicate parsed = platform::Predicate::predicateWithFormat(format);
        ASSERT_TRUE(parsed.isValid()) << format.toStdString();
        EXPECT_EQ(parsed.predicateFormat(), platform::Predicate::predicateWithFormat(parsed.predicateFormat()).predicateFormat());
        ASSERT_EQ(parsed.root()->kind, platform::PredicateNode::Not) << format.toStdString();
        // The whole value stays one comparison: nothing of it became syntax.
        EXPECT_EQ(parsed.root()->subpredicates.first()->kind, platform::PredicateNode::Comparison) << format.toStdString();
        EXPECT_FALSE(parsed.evaluateWithObject(QVariantMap{{QStringLiteral("subject"), QStringLiteral("a ") + value}}));
        EXPECT_TRUE(parsed.evaluateWithObject(QVariantMap{{QStringLiteral("subject"), QStringLiteral("other")}}));
    }
}

TEST(ComCenterSmartFilterRules, StoredRulesAndCriteria)
{
    const QVariantMap rules{{QStringLiteral("Rules"), QVariantList{rule("date", 2, QStringLiteral("-3")), rule("direction", 101)}},
                            {QStringLiteral("AnyOrAnd"), 1}};
    const QVariantList stored = DS::interpretedRules(rules);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toMap().value(QStringLiteral("key")).toString(), QStringLiteral("date"));
    EXPECT_EQ(stored.at(0).toMap().value(QStringLiteral("comparison_key")).toInt(), 2);
    EXPECT_EQ(stored.at(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("-3"));
    EXPECT_EQ(stored.at(1).toMap().value(QStringLiteral("comparison_key")).toInt(), 101);

    QStringList keys;
    for (const QVariant &criterion : DS::createDefaultComArray({}))
        keys << criterion.toMap().value(QStringLiteral("key")).toString();
    EXPECT_EQ(keys, (QStringList{"comment", "date", "modificationDate", "direction", "categories", "entity.name", "subject"}));
    EXPECT_TRUE(DS::isNegation(7));
    EXPECT_TRUE(DS::isNegation(11));
    EXPECT_FALSE(DS::isNegation(6));
}

// Editing a default filter: its stored rules fill the editor, and confirming
// them unchanged gives a text that selects what the filter's own text does.
TEST(ComCenterSmartFilterRules, StoredRulesFillTheEditorAgain)
{
    for (const WABComCenterSmartFilterPtr &filter : WABComCenterSmartFilter::defaultFilters()) {
        const QVariantMap info = filter->userInfo();
        const QVariantList stored = info.value(QStringLiteral("InterpretedRules")).toList();
        DS source;
        source.setEditionRules(stored, info.value(QStringLiteral("Conjonction")).toInt());
        WTKSmartListMaker *editor = source.smartListMaker();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->rowsArray().size(), stored.size()) << filter->name().toStdString();
        EXPECT_EQ(editor->anyOrAllIndex(), info.value(QStringLiteral("Conjonction")).toInt()) << filter->name().toStdString();
        const QString again = DS::predicateFormatForRules(editor->rules());
        EXPECT_EQ(matching(again, 1), matching(filter->predicateFormat(), 1)) << again.toStdString();
        // Written from the same rules in the same order, the text is the same.
        if (!filter->predicateFormat().startsWith(QLatin1String("modificationDate")))
            EXPECT_EQ(again, filter->predicateFormat()) << again.toStdString();
        EXPECT_EQ(DS::interpretedRules(editor->rules()).size(), stored.size());
    }
}

TEST(ComCenterSmartFilterRules, DefaultFiltersSelectWhatTheyName)
{
    const QList<WABComCenterSmartFilterPtr> filters = WABComCenterSmartFilter::defaultFilters();
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(matching(filters.at(0)->predicateFormat(), 1), std::set<std::string>{"r1"});
    EXPECT_EQ(matching(filters.at(1)->predicateFormat(), 1), (std::set<std::string>{"r1", "r2", "r5", "r6", "r7"}));
    EXPECT_EQ(matching(filters.at(2)->predicateFormat(), 1), (std::set<std::string>{"r1", "r6"}));
    // Sent e-mails of the last three days: none of the e-mails went out.
    EXPECT_EQ(matching(filters.at(3)->predicateFormat(), 1), std::set<std::string>{});
}

// --- the filter file and the outline -------------------------------------------------

class ComCenterOutline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        controller.setFolder(dir.path());
        defaults().removeObjectForKey(QStringLiteral("3.7_iPhoneEnabled"));
        defaults().removeObjectForKey(QStringLiteral("ComCenterDeviceBackupFolder"));
    }
    void TearDown() override
    {
        defaults().removeObjectForKey(QStringLiteral("3.7_iPhoneEnabled"));
        defaults().removeObjectForKey(QStringLiteral("ComCenterDeviceBackupFolder"));
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }
    QString filePath() const { return dir.filePath(QStringLiteral("CommunicationSmartFilters.data")); }
    WFKNodePtr rowNamed(const QString &name) const
    {
        for (const WFKNodePtr &node : controller.pluginsArray()) {
            if (node->nodeData().toMap().value(QStringLiteral("Name")).toString() == name)
                return node;
        }
        return nullptr;
    }
    static QString nameOf(const WFKNodePtr &node)
    {
        return node ? node->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
    }

    QTemporaryDir dir;
    WABComPluginController controller;
};

TEST_F(ComCenterOutline, FirstStartListsTheSourcesAndWritesTheDefaultFilters)
{
    controller.loadOutlineViewWithLocalPluginNode();
    EXPECT_EQ(controller.rowNames(),
              (QStringList{"COMMUNICATIONS", "All Communications", "Chats", "Emails", "Faxes", "Mailings", "Phone Calls",
                           "SMS", "SMART FILTERS", "Today's Communications", "Modified in last 10 days",
                           "Last 15 days phone calls", "Sent emails of the last 3 days"}));
    ASSERT_TRUE(QFile::exists(filePath()));

    // The search text of a run is not stored; every filter reads back selectable.
    controller.smartFiltersArray().first()->mutableDataMap()->insert(QStringLiteral("Search"), QStringLiteral("abc"));
    ASSERT_TRUE(WABComCenterSmartFilter::writeFile(controller.smartFiltersArray(), filePath()));
    WABComCenterSmartFilter::ReadStatus status = WABComCenterSmartFilter::ReadStatus::Missing;
    const auto back = WABComCenterSmartFilter::readFile(filePath(), &status);
    ASSERT_EQ(status, WABComCenterSmartFilter::ReadStatus::Read);
    ASSERT_EQ(back.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.at(i)->name(), controller.smartFiltersArray().at(i)->name());
        EXPECT_EQ(back.at(i)->predicateFormat(), controller.smartFiltersArray().at(i)->predicateFormat());
        EXPECT_EQ(back.at(i)->userInfo(), controller.smartFiltersArray().at(i)->userInfo());
        EXPECT_TRUE(back.at(i)->nodeData().toMap().value(QStringLiteral("isSelectable")).toBool());
    }
    EXPECT_FALSE(back.first()->nodeData().toMap().contains(QStringLiteral("Search")));
}

TEST_F(ComCenterOutline, AnUnreadableFileIsKeptAsideAndReported)
{
    {
        QFile junk(filePath());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("bplist00 this is not an archive");
    }
    QSignalSpy reported(&controller, &WABComPluginController::smartFiltersUnreadable);
    controller.loadOutlineViewWithLocalPluginNode();
    ASSERT_EQ(reported.size(), 1);
    const QString keptAs = reported.first().at(1).toString();
    ASSERT_FALSE(keptAs.isEmpty());
    QFile kept(keptAs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("bplist00 this is not an archive"));
    // Kept aside, the file gives way to the four default filters, listed
    // and written at once.
    ASSERT_EQ(controller.smartFiltersArray().size(), 4);
    EXPECT_EQ(controller.smartFiltersArray().first()->name(), QStringLiteral("Today's Communications"));
    EXPECT_TRUE(controller.rowNames().contains(QStringLiteral("SMART FILTERS")));
    WABComCenterSmartFilter::ReadStatus status = WABComCenterSmartFilter::ReadStatus::Missing;
    EXPECT_EQ(WABComCenterSmartFilter::readFile(filePath(), &status).size(), 4);
    EXPECT_EQ(status, WABComCenterSmartFilter::ReadStatus::Read);
}

// The outline always keeps a source selected: clearing the selection (a
// Ctrl-click on the selected row) leaves it where it was.
TEST_F(ComCenterOutline, TheSelectedSourceCannotBeUnselected)
{
    controller.loadOutlineViewWithLocalPluginNode();
    QTreeView *outline = controller.pluginOutlineView();
    controller.selectPluginNode(controller.pluginsArray().value(2)); // "Chats"
    const QModelIndex chats = outline->currentIndex();
    ASSERT_EQ(chats.data().toString(), QStringLiteral("Chats"));
    outline->selectionModel()->select(chats, QItemSelectionModel::Deselect);
    EXPECT_TRUE(outline->selectionModel()->isSelected(chats));
    EXPECT_EQ(nameOf(controller.selectedNode()), QStringLiteral("Chats"));
}

TEST_F(ComCenterOutline, DeletingTheLastFilterRemovesTheTitleAndSelectsAllCommunications)
{
    controller.loadOutlineViewWithLocalPluginNode();
    while (!controller.smartFiltersArray().isEmpty()) {
        controller.selectPluginNode(controller.smartFiltersArray().last());
        ASSERT_TRUE(controller.canEditSelectedFilter());
        controller.deleteComSmartFilterActivated();
    }
    EXPECT_FALSE(controller.rowNames().contains(QStringLiteral("SMART FILTERS")));
    EXPECT_EQ(nameOf(controller.selectedNode()), QStringLiteral("All Communications"));
    WABComCenterSmartFilter::ReadStatus status = WABComCenterSmartFilter::ReadStatus::Missing;
    EXPECT_TRUE(WABComCenterSmartFilter::readFile(filePath(), &status).isEmpty());
    EXPECT_EQ(status, WABComCenterSmartFilter::ReadStatus::Read);
    // Deleting is for filters only.
    controller.deleteComSmartFilterActivated();
    EXPECT_EQ(controller.rowNames().size(), 8);
}

namespace {
QStringList s_logged;
void keepLogLine(const QString &line)
{
    s_logged << line;
}
} // namespace

// A filter file that cannot be written keeps the filters as edited in
// memory and logs the failure under the operation that wrote.
TEST_F(ComCenterOutline, AFailedWriteIsLoggedAndKeepsTheFiltersAsEdited)
{
    controller.loadOutlineViewWithLocalPluginNode();
    // A folder in the file's place: no file can be written there.
    ASSERT_TRUE(QFile::remove(filePath()));
    ASSERT_TRUE(QDir().mkpath(filePath()));
    s_logged.clear();
    platform::setLogSink(&keepLogLine);
    controller.selectPluginNode(controller.smartFiltersArray().first());
    controller.deleteComSmartFilterActivated();
    controller.smartListDataSourceDidFinishEditing(QStringLiteral("Calls"), QStringLiteral("entity.name == \"Call\""),
                                                   {}, nullptr);
    platform::setLogSink(nullptr);
    const auto logged = [](const char *method) {
        const QString line = QStringLiteral("WABComPluginController,%1 error when archiving smartFiltersArray to disk!")
                                 .arg(QLatin1String(method));
        return std::any_of(s_logged.cbegin(), s_logged.cend(), [&](const QString &item) { return item.endsWith(line); });
    };
    EXPECT_TRUE(logged("deleteComSmartFilterActivated")) << s_logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged("smartListDataSourceDidFinishEditing")) << s_logged.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(controller.smartFiltersArray().size(), 4);
    EXPECT_EQ(controller.smartFiltersArray().first()->name(), QStringLiteral("Modified in last 10 days"));
    EXPECT_EQ(controller.smartFiltersArray().last()->name(), QStringLiteral("Calls"));
    EXPECT_EQ(nameOf(controller.selectedNode()), QStringLiteral("Calls"));
}

TEST_F(ComCenterOutline, ANewFilterWhileDevicesAreListedGoesBeforeThem)
{
    ASSERT_TRUE(WABComCenterSmartFilter::writeFile({}, filePath()));
    QDir backups(dir.filePath(QStringLiteral("Backup")));
    ASSERT_TRUE(backups.mkpath(QStringLiteral("device1")));
    ASSERT_TRUE(backups.mkpath(QStringLiteral("empty")));
    ASSERT_TRUE(platform::PropertyList::writeFile(backups.filePath(QStringLiteral("device1/Info.plist")),
                                                  QVariantMap{{QStringLiteral("Build"), QStringLiteral("1")}},
                                                  platform::PlistFormat::Xml));
    defaults().setObject(true, QStringLiteral("3.7_iPhoneEnabled"));
    defaults().setObject(backups.path(), QStringLiteral("ComCenterDeviceBackupFolder"));

    controller.loadOutlineViewWithLocalPluginNode();
    EXPECT_EQ(controller.rowNames().mid(8), (QStringList{"DEVICES", "iPhone", "Phone Calls", "SMS"}));

    controller.smartListDataSourceDidFinishEditing(QStringLiteral("Calls"), QStringLiteral("entity.name == \"Call\""),
                                                   {{QStringLiteral("Conjonction"), 1}}, nullptr);
    EXPECT_EQ(controller.rowNames().mid(8), (QStringList{"SMART FILTERS", "Calls", "DEVICES", "iPhone", "Phone Calls", "SMS"}));
    EXPECT_EQ(nameOf(controller.selectedNode()), QStringLiteral("Calls"));
    // A cancelled editor changes nothing; an edit renames in place.
    controller.smartListDataSourceDidFinishEditing(QStringLiteral("Ignored"), QString(), {}, nullptr);
    controller.smartListDataSourceDidFinishEditing(QStringLiteral("All calls"), QStringLiteral("entity.name == \"Call\""),
                                                   {}, controller.selectedNode());
    EXPECT_EQ(controller.rowNames().mid(8, 2), (QStringList{"SMART FILTERS", "All calls"}));
    WABComCenterSmartFilter::ReadStatus status = WABComCenterSmartFilter::ReadStatus::Missing;
    const auto stored = WABComCenterSmartFilter::readFile(filePath(), &status);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->name(), QStringLiteral("All calls"));
}

TEST_F(ComCenterOutline, DeviceRowsShowTheirPicturesAndOpenOnlyWhenUnfolded)
{
    ASSERT_TRUE(WABComCenterSmartFilter::writeFile({}, filePath()));
    QDir backups(dir.filePath(QStringLiteral("Backup")));
    ASSERT_TRUE(backups.mkpath(QStringLiteral("device1")));
    ASSERT_TRUE(platform::PropertyList::writeFile(backups.filePath(QStringLiteral("device1/Info.plist")),
                                                  QVariantMap{{QStringLiteral("Device Name"), QStringLiteral("Pocket")}},
                                                  platform::PlistFormat::Xml));
    defaults().setObject(true, QStringLiteral("3.7_iPhoneEnabled"));
    defaults().setObject(backups.path(), QStringLiteral("ComCenterDeviceBackupFolder"));

    QTreeView *outline = controller.pluginOutlineView();
    controller.loadOutlineViewWithLocalPluginNode();
    const WFKNodePtr devices = rowNamed(QStringLiteral("DEVICES"));
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->numberOfChildren(), 1);
    const WFKNodePtr device = devices->children().first();
    EXPECT_EQ(nameOf(device), QStringLiteral("Pocket"));
    EXPECT_EQ(WABComPluginController::iconKindOf(device->nodeData().toMap()), QStringLiteral("Device"));
    QStringList childKinds;
    for (const WFKNodePtr &child : device->children())
        childKinds << WABComPluginController::iconKindOf(child->nodeData().toMap());
    EXPECT_EQ(childKinds, (QStringList{"WCMKCoreCall", "WCMKCoreSms"}));
    EXPECT_EQ(WABComPluginController::iconKindOf(rowNamed(QStringLiteral("Mailings"))->nodeData().toMap()),
              QStringLiteral("WCMKCoreDocument"));

    // Folded at first; what the user unfolds stays open across a reload, what
    // they fold again stays folded.
    const auto titleIndex = [&] {
        for (int r = 0; r < outline->model()->rowCount(); ++r) {
            if (outline->model()->index(r, 0).data().toString() == QLatin1String("DEVICES"))
                return outline->model()->index(r, 0);
        }
        return QModelIndex();
    };
    ASSERT_TRUE(titleIndex().isValid());
    EXPECT_TRUE(outline->rootIsDecorated());
    EXPECT_FALSE(outline->isExpanded(titleIndex()));
    outline->expand(titleIndex());
    controller.setPluginsArray(controller.pluginsArray());
    EXPECT_TRUE(outline->isExpanded(titleIndex()));
    EXPECT_FALSE(outline->isExpanded(outline->model()->index(0, 0, titleIndex())));
    outline->collapse(titleIndex());
    controller.setPluginsArray(controller.pluginsArray());
    EXPECT_FALSE(outline->isExpanded(titleIndex()));
}

// A device is named by its backup's "Display Name", else its "Device Name",
// else "iPhone"; a backup folder with entries but no information file lists
// no device, yet folds the outline; an empty one leaves it flat.
TEST_F(ComCenterOutline, DevicesAreNamedFromTheirBackupsAndAnEmptyFolderLeavesTheOutlineFlat)
{
    ASSERT_TRUE(WABComCenterSmartFilter::writeFile({}, filePath()));
    defaults().setObject(true, QStringLiteral("3.7_iPhoneEnabled"));
    QTreeView *outline = controller.pluginOutlineView();

    const QDir empty(dir.filePath(QStringLiteral("EmptyBackup")));
    ASSERT_TRUE(empty.mkpath(QStringLiteral(".")));
    defaults().setObject(empty.path(), QStringLiteral("ComCenterDeviceBackupFolder"));
    controller.loadOutlineViewWithLocalPluginNode();
    EXPECT_FALSE(controller.rowNames().contains(QStringLiteral("DEVICES")));
    EXPECT_EQ(outline->indentation(), 0);
    EXPECT_FALSE(outline->rootIsDecorated());

    struct Case {
        const char *entry;
        QVariantMap info;
    };
    const Case cases[] = {
        {"a-both", {{QStringLiteral("Display Name"), QStringLiteral("Shown")}, {QStringLiteral("Device Name"), QStringLiteral("Device")}}},
        {"b-device", {{QStringLiteral("Device Name"), QStringLiteral("Device")}}},
        {"c-neither", {{QStringLiteral("Build"), QStringLiteral("1")}}},
    };
    QDir backups(dir.filePath(QStringLiteral("Backup")));
    for (const Case &c : cases) {
        ASSERT_TRUE(backups.mkpath(QString::fromLatin1(c.entry)));
        ASSERT_TRUE(platform::PropertyList::writeFile(backups.filePath(QString::fromLatin1(c.entry) + QStringLiteral("/Info.plist")),
                                                      c.info, platform::PlistFormat::Xml));
    }
    ASSERT_TRUE(backups.mkpath(QStringLiteral("e-no-info")));
    defaults().setObject(backups.path(), QStringLiteral("ComCenterDeviceBackupFolder"));
    controller.loadOutlineViewWithLocalPluginNode();
    const WFKNodePtr devices = rowNamed(QStringLiteral("DEVICES"));
    ASSERT_TRUE(devices);
    QStringList names;
    QStringList paths;
    for (const WFKNodePtr &device : devices->children()) {
        names << nameOf(device);
        paths << device->nodeData().toMap().value(QStringLiteral("Path")).toString();
        EXPECT_TRUE(device->nodeData().toMap().value(QStringLiteral("isSelectable")).toBool());
        EXPECT_FALSE(device->nodeData().toMap().contains(QStringLiteral("Class")));
    }
    EXPECT_EQ(names, (QStringList{"Shown", "Device", "iPhone"}));
    EXPECT_EQ(paths.first(), backups.filePath(QStringLiteral("a-both/Info.plist")));
    EXPECT_EQ(outline->indentation(), 16);
}
