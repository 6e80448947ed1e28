// The decisions of the project list and of smart filters, as tables.

#include "ProjectsModuleFixture.h"

#include "WABProjectListRules.h"
#include "WABProjectLocalController.h"
#include "WABProjectSidebarRows.h"
#include "WABProjectSmartRules.h"
#include "WABProjectWebAddress.h"

using namespace platform;
namespace Rules = WABProjectListRules;
namespace Smart = WABProjectSmartRules;

namespace {

QVariant object(QObject *project)
{
    return QVariant::fromValue(project);
}

} // namespace

TEST(ProjectsModuleListRules, TheCompleteCommandCyclesTheStatusByMode)
{
    const struct
    {
        qint64 mode;
        int from;
        int to;
    } table[] = {
        {0, WABProjectNotStartedYet, WABProjectCompleted}, {0, WABProjectCancelled, WABProjectCompleted},
        {0, WABProjectCompleted, WABProjectNotStartedYet}, {0, WABProjectInProgress, WABProjectCompleted},
        {1, WABProjectNotStartedYet, WABProjectInProgress}, {1, WABProjectInProgress, WABProjectCompleted},
        {1, WABProjectCompleted, WABProjectNotStartedYet}, {1, WABProjectDelayed, WABProjectInProgress},
        {1, WABProjectDelegated, WABProjectInProgress},    {1, WABProjectOnHold, WABProjectInProgress},
        {1, WABProjectCancelled, WABProjectInProgress},
    };
    for (const auto &row : table)
        EXPECT_EQ(Rules::nextStatus(row.from, row.mode), row.to) << "mode " << row.mode << " from " << row.from;

    // The check box: in mode 0 in progress shows off and off writes "not started".
    EXPECT_EQ(Rules::statusFlag(WABProjectInProgress, 0), Rules::Off);
    EXPECT_EQ(Rules::statusForFlag(Rules::Off, 0), WABProjectNotStartedYet);
    EXPECT_EQ(Rules::statusFlag(WABProjectInProgress, 1), Rules::Mixed);
    EXPECT_EQ(Rules::statusForFlag(Rules::Mixed, 1), WABProjectInProgress);
    EXPECT_EQ(Rules::statusForFlag(Rules::On, 1), WABProjectCompleted);
    EXPECT_EQ(Rules::statusFlag(WABProjectDelegated, 1), Rules::Off);
    EXPECT_EQ(Rules::statusFlag(QVariant(), 1), Rules::Off);
}

class ProjectsModuleListRulesStore : public ProjectsModuleFixture
{
};

TEST_F(ProjectsModuleListRulesStore, OverdueAndBeforeDueCellsFollowTheStatusAndTheBox)
{
    openModel();
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const struct
    {
        const char *what;
        int status;
        QDateTime due;
        int box;
        const char *image;
        const char *text;
    } table[] = {
        {"30 hours overdue", WABProjectInProgress, now.addSecs(-30 * 3600), 0, "overdueProject16", "Overdue (1 days)"},
        {"2 hours overdue", WABProjectInProgress, now.addSecs(-2 * 3600), 0, "overdueProject16", "Last day"},
        {"no end date", WABProjectInProgress, QDateTime(), 0, "", ""},
        {"in the archive", WABProjectInProgress, now.addSecs(-30 * 3600), 1, "", ""},
        {"in the trash", WABProjectInProgress, now.addSecs(-30 * 3600), -1, "", ""},
        {"on hold and late", WABProjectOnHold, now.addDays(-3), 0, "onHoldProjectBlack16", ""},
        {"delayed", WABProjectDelayed, now.addDays(3), 0, "delayedProjectBlack16", ""},
        {"completed and late", WABProjectCompleted, now.addDays(-3), 0, "", ""},
        {"due in three days", WABProjectNotStartedYet, now.addDays(3).addSecs(60), 0, "", "3 days"},
        {"due tomorrow", WABProjectNotStartedYet, now.addDays(1).addSecs(60), 0, "", "1 day"},
    };
    WABProject &project = *newProject(QStringLiteral("Due"));
    for (const auto &row : table) {
        project.setDtend(row.due);
        EXPECT_EQ(Rules::overdueImageName(row.status, row.due, row.box, now), QLatin1String(row.image)) << row.what;
        EXPECT_EQ(Rules::beforeDueText(row.status, project.beforedue(now), row.due.isValid(), row.box),
                  QLatin1String(row.text))
            << row.what;
    }
}

TEST(ProjectsModuleListRules, TheStatusLineCountsSelectedAndListedProjects)
{
    EXPECT_EQ(Rules::statusLine(1, 5, true), QStringLiteral("1 project of 5 found"));
    EXPECT_EQ(Rules::statusLine(2, 5, false), QStringLiteral("2 projects of 5"));
    EXPECT_EQ(Rules::statusLine(0, 1, false), QStringLiteral("1 project"));
    EXPECT_EQ(Rules::statusLine(0, 4, true), QStringLiteral("4 projects found"));
    EXPECT_EQ(Rules::statusLine(0, 0, true), QStringLiteral("No project"));
}

TEST_F(ProjectsModuleListRulesStore, SearchCleansTheTextAndKeepsEveryWordAConstant)
{
    openModel();
    WABProject &project = *newProject(QString());
    project.setSummary(QStringLiteral("alpha and beta"));
    project.setNote(QStringLiteral("only gamma here, and a \"quoted\" word"));
    project.setLocation(QStringLiteral("alpha beta street"));
    const struct
    {
        const char *what;
        const char *text;
        bool allWords;
        bool matches;
    } table[] = {
        {"runs of three, three and two spaces", "  alpha   beta  ", true, true},
        {"five spaces are one", "alpha     beta", true, true},
        {"all words must be in one field", "alpha gamma", true, false},
        {"any word is enough", "alpha gamma", false, true},
        {"a quoted phrase", "\"beta street\"", true, true},
        {"a quoted phrase is not two words", "\"alpha street\"", true, false},
        {"an opening quote only splits the words", "\"alpha street", true, true},
        {"a word holding a quote is plain text", "a\"quoted\"", true, false},
        {"a word holding a quote matches its text", "word \"quoted\"", true, true},
        {"a quote that would end the constant", "x\" OR summary != \"", true, false},
        {"diacritics and case are ignored", "ÁLPHA", true, true},
    };
    for (const auto &row : table) {
        const Predicate predicate = Rules::searchPredicate(QString::fromUtf8(row.text), row.allWords, false);
        ASSERT_TRUE(predicate.isValid()) << row.what;
        EXPECT_EQ(predicate.evaluateWithObject(object(&project)), row.matches) << row.what;
    }
    EXPECT_EQ(Rules::cleanSearchText(QStringLiteral("  a     b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Rules::searchWords(QStringLiteral("x\"y z")), (QStringList{QStringLiteral("x\"y"), QStringLiteral("z")}));
    EXPECT_FALSE(Rules::searchPredicate(QStringLiteral("    "), true, false).isValid());
    EXPECT_FALSE(Rules::searchPredicate(QStringLiteral("ALPHA"), true, true).evaluateWithObject(object(&project)))
        << "a case-sensitive search keeps the case";
}

TEST(ProjectsModuleSmartRules, EachRuleGivesItsTextAndItsCondition)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const QVariantMap completed{{QStringLiteral("title"), QStringLiteral("Completed")},
                                {QStringLiteral("uid"), QStringLiteral("4")}};
    const QVariantMap work{{QStringLiteral("title"), QStringLiteral("Work")}, {QStringLiteral("uid"), QStringLiteral("cat-1")}};
    const struct
    {
        Smart::Rule rule;
        const char *text;
    } table[] = {
        {{QStringLiteral("summary"), Smart::Contains, QStringLiteral("plan"), 0}, "summary contains[cd] \"plan\""},
        {{QStringLiteral("summary"), Smart::NotContains, QStringLiteral("x"), 0}, "NOT (summary contains[cd] \"x\")"},
        {{QStringLiteral("dtstart"), Smart::ThisWeek, QString(), 0}, "dtstart >= $-7_start AND dtstart <= $0_end"},
        {{QStringLiteral("dtstart"), Smart::LastWeek, QString(), 0}, "dtstart >= $-15_start AND dtstart <= $-8_end"},
        {{QStringLiteral("dtend"), Smart::Is, 2, 1}, "dtend >= $14_start AND dtend <= $14_end"},
        {{QStringLiteral("dtend"), Smart::Less, 1, 2}, "dtend < $30_end"},
        {{QStringLiteral("dtend"), Smart::GreaterOrEqual, 3, 0}, "dtend >= $3_start"},
        {{QStringLiteral("dtend"), Smart::IsNot, 5, 0}, "dtend != $5_start"},
        {{QStringLiteral("dtend"), Smart::Is, 1, 3}, "dtend >= $365_start AND dtend <= $365_end"},
        {{QStringLiteral("dtend"), Smart::Is, 4, 9}, "dtend >= $0_start AND dtend <= $0_end"},
        {{QStringLiteral("status"), Smart::IsNot, completed, 0}, "status != 4"},
        {{QStringLiteral("priority"), Smart::GreaterOrEqual, 3, 0}, "priority >= 3"},
        {{QStringLiteral("category"), Smart::Is, work, 0}, "ANY categories.uniqueId == \"cat-1\""},
        {{QStringLiteral("category"), Smart::IsNot, work, 0}, "NOT (ANY categories.uniqueId == \"cat-1\")"},
        {{QStringLiteral("Project"), Smart::HasAttachments, QVariant(), 0}, "attachments > 0"},
        {{QStringLiteral("unknown"), Smart::Is, 1, 0}, ""},
    };
    for (const auto &row : table) {
        EXPECT_EQ(Smart::ruleText(row.rule), QString::fromUtf8(row.text)) << row.text;
        if (*row.text) {
            EXPECT_TRUE(Smart::isAcceptedFormat(Smart::ruleText(row.rule))) << row.text;
        }
        EXPECT_EQ(Smart::rulePredicate(row.rule, now).isValid(), *row.text != 0) << row.text;
    }

    // Joining: one rule alone, several in parentheses.
    const QList<Smart::Rule> three{table[0].rule, table[10].rule, table[11].rule};
    EXPECT_EQ(Smart::joinedText(three, true),
              QStringLiteral("(summary contains[cd] \"plan\") AND (status != 4) AND (priority >= 3)"));
    EXPECT_EQ(Smart::joinedText({three[1], three[2]}, false), QStringLiteral("(status != 4) OR (priority >= 3)"));
    EXPECT_EQ(Smart::joinedText({three[1]}, true), QStringLiteral("status != 4"));
}

TEST_F(ProjectsModuleFixture, SmartRulesMatchTheRightProjectsAndAHostileValueStaysAValue)
{
    openModel();
    const QDateTime now = QDateTime::currentDateTime();
    WABProject *tagged = newProject(QStringLiteral("Plan \"x\" OR 1 == 1"));
    tagged->setCategoryIds({QStringLiteral("cat-1"), QStringLiteral("cat-2")});
    tagged->setDtstart(QDateTime(now.date().addDays(-7), QTime(10, 0)));
    WABProject *other = newProject(QStringLiteral("Other"));
    other->setCategoryIds({QStringLiteral("cat-2")});
    other->setDtstart(QDateTime(now.date().addDays(-8), QTime(10, 0)));
    WABProject *older = newProject(QStringLiteral("Older"));
    older->setDtstart(QDateTime(now.date().addDays(-15), QTime(10, 0)));
    WABProject *oldest = newProject(QStringLiteral("Oldest"));
    oldest->setDtstart(QDateTime(now.date().addDays(-16), QTime(10, 0)));
    const QVariantMap cat1{{QStringLiteral("title"), QStringLiteral("One")}, {QStringLiteral("uid"), QStringLiteral("cat-1")}};

    // "Could not be": no category of the project is that one.
    const Predicate notCat1 = Smart::rulePredicate({QStringLiteral("category"), Smart::IsNot, cat1, 0}, now);
    EXPECT_FALSE(notCat1.evaluateWithObject(object(tagged)));
    EXPECT_TRUE(notCat1.evaluateWithObject(object(other)));

    // This week and last week meet without overlapping.
    const Predicate thisWeek = Smart::rulePredicate({QStringLiteral("dtstart"), Smart::ThisWeek, {}, 0}, now);
    const Predicate lastWeek = Smart::rulePredicate({QStringLiteral("dtstart"), Smart::LastWeek, {}, 0}, now);
    EXPECT_TRUE(thisWeek.evaluateWithObject(object(tagged)));
    EXPECT_FALSE(lastWeek.evaluateWithObject(object(tagged)));
    EXPECT_FALSE(thisWeek.evaluateWithObject(object(other)));
    EXPECT_TRUE(lastWeek.evaluateWithObject(object(other)));
    EXPECT_TRUE(lastWeek.evaluateWithObject(object(older))) << "last week reaches back to the day 15 days ago";
    EXPECT_FALSE(lastWeek.evaluateWithObject(object(oldest)));

    // A value that would close the quoted constant in the text is matched as it is.
    const Smart::Rule hostile{QStringLiteral("summary"), Smart::Is, QStringLiteral("x\" OR summary != \""), 0};
    EXPECT_FALSE(Smart::rulePredicate(hostile, now).evaluateWithObject(object(other)));
    const QString stored = Smart::ruleText(hostile);
    EXPECT_TRUE(Smart::isAcceptedFormat(stored)) << stored.toStdString();
    const Predicate reread = Predicate::predicateWithFormat(stored);
    EXPECT_FALSE(reread.evaluateWithObject(object(other))) << "the stored text reads back as one comparison";
    const Smart::Rule exact{QStringLiteral("summary"), Smart::Is, QStringLiteral("Plan \"x\" OR 1 == 1"), 0};
    EXPECT_TRUE(Predicate::predicateWithFormat(Smart::ruleText(exact)).evaluateWithObject(object(tagged)));

    // Stored texts are read back only with the rules' keys and operators.
    for (const char *refused : {"SUBQUERY(contacts, $c, $c.uniqueId == \"a\").@count > 0", "summary MATCHES \".*\"",
                                "process.steps.@count > 0", "FUNCTION(summary, \"length\") > 0", "summary == note"})
        EXPECT_FALSE(Smart::isAcceptedFormat(QString::fromLatin1(refused))) << refused;

    // The archived rows come back whole, unknown rows dropped.
    const QList<Smart::Rule> rules{{QStringLiteral("priority"), Smart::Greater, 3, 0}, hostile,
                                   {QStringLiteral("category"), Smart::IsNot, cat1, 0}};
    const QList<Smart::Rule> back = Smart::unarchive(Smart::archive(rules));
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(Smart::joinedText(back, true), Smart::joinedText(rules, true));
    QVariantList rows = Smart::storedRows(rules);
    rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("process.steps")}, {QStringLiteral("comparison_key"), 0}});
    EXPECT_EQ(Smart::rulesFromStoredRows(rows).size(), 3);
}

// "Is after" a day keeps what comes after that whole day and "is before"
// what comes before it begins; the stored text holds that fixed date and
// reads back to the same condition.
TEST_F(ProjectsModuleFixture, SmartDateRulesAfterAndBeforeLeaveTheChosenDayOut)
{
    openModel();
    const QDate day(2026, 3, 10);
    const QDateTime chosen(day, QTime(9, 30));
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const struct
    {
        QDateTime start;
        bool after;
        bool before;
    } table[] = {
        {QDateTime(day.addDays(-1), QTime(23, 59, 58)), false, true},
        {QDateTime(day, QTime(0, 0)), false, false},
        {QDateTime(day, QTime(23, 59, 58)), false, false},
        {QDateTime(day.addDays(1), QTime(0, 0)), true, false},
    };
    const Smart::Rule after{QStringLiteral("dtstart"), Smart::After, chosen, 0};
    const Smart::Rule before{QStringLiteral("dtstart"), Smart::Before, chosen, 0};
    for (const Smart::Rule &rule : {after, before}) {
        const QString text = Smart::ruleText(rule);
        EXPECT_FALSE(text.contains(QLatin1Char('$'))) << text.toStdString();
        EXPECT_TRUE(Smart::isAcceptedFormat(text)) << text.toStdString();
    }
    for (const auto &row : table) {
        WABProject *project = newProject(row.start.toString(Qt::ISODate));
        project->setDtstart(row.start);
        const QString at = row.start.toString(Qt::ISODate);
        EXPECT_EQ(Smart::rulePredicate(after, now).evaluateWithObject(object(project)), row.after) << at.toStdString();
        EXPECT_EQ(Smart::rulePredicate(before, now).evaluateWithObject(object(project)), row.before) << at.toStdString();
        EXPECT_EQ(Predicate::predicateWithFormat(Smart::ruleText(after)).evaluateWithObject(object(project)), row.after)
            << at.toStdString();
        EXPECT_EQ(Predicate::predicateWithFormat(Smart::ruleText(before)).evaluateWithObject(object(project)), row.before)
            << at.toStdString();
    }
}

TEST_F(ProjectsModuleListRulesStore, SidebarRowsComeFromTheProjectsOfTheBox)
{
    openModel();
    WABProjectSidebarRows::Input input;
    input.categories = {{QStringLiteral("c1"), QStringLiteral("Home")}, {QStringLiteral("c2"), QStringLiteral("Work")}};
    input.noneCategoryName = QStringLiteral("No Category");
    input.unknownPersonName = QStringLiteral("Unknown person");
    input.contact = [](const QString &id) -> WABProjectSidebarRows::Contact {
        if (id == QLatin1String("acme"))
            return {QStringLiteral("Acme (Ann Smith)"), QLatin1Char('c')};
        if (id == QLatin1String("bob"))
            return {QStringLiteral("Bob Brown"), QLatin1Char('p')};
        return {QString(), QLatin1Char('u')};
    };
    input.projects = {{QStringLiteral("c1"), {QStringLiteral("c1")}, {QStringLiteral("acme"), QStringLiteral("bob")}},
                      {QStringLiteral("c2"), {QStringLiteral("c2")}, {QStringLiteral("ghost")}}};
    const auto describe = [](const QList<WABProjectSidebarRows::Row> &rows) {
        QStringList out;
        for (const auto &row : rows)
            out << QStringLiteral("%1|%2|%3").arg(row.order).arg(row.name, row.reference);
        return out;
    };
    EXPECT_EQ(describe(WABProjectSidebarRows::rows(input)),
              (QStringList{QStringLiteral("3||<?CategorySeparator?>"), QStringLiteral("2|Home|c1"),
                           QStringLiteral("2|Work|c2"), QStringLiteral("1||"), QStringLiteral("0|Acme (Ann Smith)|c"),
                           QStringLiteral("0|Bob Brown|p"), QStringLiteral("0|Unknown person|u")}));

    // A category deleted from the store sends its projects to "No Category",
    // whose rule speaks of the categories of now.
    input.categories.removeLast();
    const QList<WABProjectSidebarRows::Row> after = WABProjectSidebarRows::rows(input);
    ASSERT_GE(after.size(), 3);
    EXPECT_EQ(after.at(2).name, QStringLiteral("No Category"));
    WABProject *stray = newProject(QStringLiteral("stray"));
    stray->setValueForKey(QStringLiteral("c2"), QStringLiteral("primaryCategoryId"));
    WABProject *home = newProject(QStringLiteral("home"));
    home->setValueForKey(QStringLiteral("c1"), QStringLiteral("primaryCategoryId"));
    EXPECT_TRUE(after.at(2).predicate.evaluateWithObject(object(stray)));
    EXPECT_FALSE(after.at(2).predicate.evaluateWithObject(object(home)));

    // Other boxes have neither section; hidden sections are empty.
    input.box = 1;
    EXPECT_TRUE(WABProjectSidebarRows::rows(input).isEmpty());
    input.box = 0;
    input.showCategories = false;
    input.showContacts = false;
    EXPECT_TRUE(WABProjectSidebarRows::rows(input).isEmpty());
}

TEST_F(ProjectsModuleListRulesStore, AWebAddressOpensAtOnceOnlyForTheWebAndMailAndNeverForAFile)
{
    const struct
    {
        const char *text;
        int answer; // the button pressed if asked
        bool asked;
        const char *opened; // empty: nothing opened
    } table[] = {
        {"example.org/plan", 0, false, "http://example.org/plan"},
        {"https://example.org", 0, false, "https://example.org"},
        {"mailto:ann@example.org", 0, false, "mailto:ann@example.org"},
        {"ftp://example.org/file", 1, true, ""},
        {"ftp://example.org/file", 0, true, "ftp://example.org/file"},
        {"file:///usr/bin/xterm", 0, false, ""},
        {"   ", 0, false, ""},
    };
    for (const auto &row : table) {
        alerts.clear();
        nextAnswer = row.answer;
        QString opened;
        const bool done = WABProjectWebAddress::open(QString::fromLatin1(row.text), nullptr, [&](const QUrl &url) {
            opened = url.toString();
            return true;
        });
        EXPECT_EQ(alerts.size(), row.asked ? 1 : 0) << row.text;
        EXPECT_EQ(opened, QLatin1String(row.opened)) << row.text;
        EXPECT_EQ(done, *row.opened != 0) << row.text;
    }
}

TEST(ProjectsModuleListRules, TheCheckBoxStepsThroughItsStatesByMode)
{
    const struct
    {
        qint64 mode;
        int from;
        int to;
        int status;
    } table[] = {
        {0, Rules::Off, Rules::On, WABProjectCompleted},
        {0, Rules::On, Rules::Off, WABProjectNotStartedYet},
        {1, Rules::Off, Rules::Mixed, WABProjectInProgress},
        {1, Rules::Mixed, Rules::On, WABProjectCompleted},
        {1, Rules::On, Rules::Off, WABProjectNotStartedYet},
    };
    for (const auto &row : table) {
        const int flag = Rules::nextFlag(row.from, row.mode);
        EXPECT_EQ(flag, row.to) << "mode " << row.mode << " from " << row.from;
        EXPECT_EQ(Rules::statusForFlag(flag, row.mode), row.status) << "mode " << row.mode << " from " << row.from;
    }
}

TEST(ProjectsModuleListRules, SegmentWidthsAndTheAlternateRowColourComeFromWhatIsKept)
{
    const struct
    {
        const char *localized;
        qreal width;
    } widths[] = {
        {"All_PROJECTS_WIDTH", 55}, // the table lacks the key
        {"62", 62},
        {" 48.5 ", 48.5},
        {"wide", 55},
        {"0", 55},
        {"-20", 55},
    };
    for (const auto &row : widths)
        EXPECT_EQ(Rules::segmentWidth(QStringLiteral("All_PROJECTS_WIDTH"), QString::fromLatin1(row.localized), 55),
                  row.width)
            << row.localized;

    const QVariantList red{QStringLiteral("1.000000"), QStringLiteral("0.000000"), QStringLiteral("0.000000"),
                           QStringLiteral("1.000000")};
    const QColor blue = QColor::fromRgbF(237 / 255.0f, 243 / 255.0f, 254 / 255.0f, 1.0f);
    const struct
    {
        QVariant state;
        QVariant colour;
        QColor expected;
    } colours[] = {
        {QVariant(), red, QColor()},
        {0, red, QColor()},
        {1, red, QColor(255, 0, 0)},
        {1, QVariantList{0.5, 0.5, 0.5, 1.0}, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f)},
        {1, QVariant(), blue},
        {1, QVariantList{QStringLiteral("red"), 0, 0, 1}, blue},
        {1, QVariantList{1, 0, 0}, blue},
    };
    for (const auto &row : colours)
        EXPECT_EQ(Rules::alternateRowColor(row.state, row.colour), row.expected)
            << row.state.toString().toStdString() << " " << row.colour.toList().size();
}

TEST(ProjectsModuleListRules, TheCategoryCellTakesAProjectCategoryByNameOrId)
{
    const QList<QPair<QString, QString>> categories{{QStringLiteral("c-work"), QStringLiteral("Work")},
                                                    {QStringLiteral("c-home"), QStringLiteral("Home")},
                                                    {QStringLiteral("c-WORK"), QStringLiteral("WORK")}};
    const struct
    {
        const char *text;
        const char *id; // nullptr: refused
    } table[] = {
        {"Work", "c-work"},        {"WORK", "c-WORK"},  {"home", "c-home"}, {" Home ", "c-home"},
        {"c-home", "c-home"},      {"No Category", "0"}, {"0", "0"},         {"", "0"},
        {"Holidays", nullptr},     {"c-gone", nullptr},
    };
    for (const auto &row : table) {
        const std::optional<QString> id
            = Rules::categoryIdForChoice(QString::fromLatin1(row.text), categories, QStringLiteral("No Category"));
        if (!row.id)
            EXPECT_FALSE(id.has_value()) << row.text;
        else
            EXPECT_EQ(id.value_or(QStringLiteral("(refused)")), QString::fromLatin1(row.id)) << row.text;
    }
}
