// The shared contacts table's decisions: columns, cells, column clicks and
// sorting, type select and the status line.

#include "WABRDVContactTable.h"
#include "FakePhoneController.h"

#include "WCKGlobals.h"
#include "WCKRemotePerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace platform;
namespace T = WABRDVContactTable;

namespace {

WCKPersonPtr contact(const QString &uid, const QString &first, const QString &last, const QString &category = QString())
{
    WCKPerson::loadDefaultProperties();
    WCKRemotePersonPtr person = WCKRemotePerson::create();
    person->setValueForProperty(uid + QStringLiteral(":ABPerson"), kABUIDProperty);
    person->setValueForProperty(first, kABFirstNameProperty);
    person->setValueForProperty(last, kABLastNameProperty);
    if (!category.isEmpty())
        person->setPrimaryCategoryId(category);
    return person;
}

QStringList firstNamesInOrder(const QList<WCKPersonPtr> &people)
{
    QStringList names;
    for (const WCKPersonPtr &person : people)
        names << person->valueForProperty(kABFirstNameProperty).toString();
    return names;
}

} // namespace

TEST(ContactSharingTableTest, TwentyTwoColumnsAndWhichOnesShow)
{
    ASSERT_EQ(T::columns().size(), 22);
    EXPECT_EQ(T::columns().first().identifier, kABPersonFlags);
    EXPECT_EQ(T::columns().first().minWidth, 24);
    EXPECT_EQ(T::columns().first().maxWidth, 24);
    // Some headers are the plug-in's texts, some the properties' own names.
    QStringList titles;
    for (const T::Column &column : T::columns())
        titles << column.title;
    EXPECT_EQ(titles, (QStringList{"Type", "Has Comments", "Title", "First Name", "Last Name", "Full Name", "Nickname",
                          "Job Title", "Organization", "Company ID", "Department", "Rating", "Category", "Main Email",
                          "Main Phone", "Postal Address", "City", "ZIP Code", "Province/State", "Country",
                          "Modification Date", "Date"}));
    EXPECT_EQ(T::defaultVisibleColumns(),
        (QStringList{kABPersonFlags, QStringLiteral("displayName"), kABOrganizationProperty, kABEmailProperty, kABPhoneProperty}));
    EXPECT_EQ(T::resetColumns(), (QStringList{kABPersonFlags, QStringLiteral("hasNote"), QStringLiteral("displayName"),
                                     kABOrganizationProperty, kWCKRatingProperty, kABEmailProperty, kABPhoneProperty}));
    EXPECT_FALSE(T::columnCanHide(kABPersonFlags));
    EXPECT_TRUE(T::columnCanHide(QStringLiteral("hasNote")));
}

TEST(ContactSharingTableTest, ColumnClicksAndCategoryTies)
{
    const struct
    {
        const char *name;
        T::Sort before;
        QString clicked;
        T::Sort after;
    } cases[] = {
        {"Has Comments changes nothing", {QStringLiteral("displayName"), -1}, QStringLiteral("hasNote"), {QStringLiteral("displayName"), -1}},
        {"the sort column again reverses", {QStringLiteral("displayName"), -1}, QStringLiteral("displayName"), {QStringLiteral("displayName"), 1}},
        {"another column keeps the order", {QStringLiteral("displayName"), 1}, kABLastNameProperty, {kABLastNameProperty, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(T::clickColumn(c.before, c.clicked), c.after);
    }
    WABRDVCategoryController categories;
    categories.resetArrayControllerWithDictionary({{QStringLiteral("w"), std::make_shared<WABCategoryShared>(QStringLiteral("w"), QStringLiteral("Work"), Qt::blue)}});
    // Same category: unique ids decide, whatever the names.
    QList<WCKPersonPtr> people{contact(QStringLiteral("3"), QStringLiteral("Cid"), QStringLiteral("Z"), QStringLiteral("w")),
        contact(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Y"), QStringLiteral("w")),
        contact(QStringLiteral("2"), QStringLiteral("Ben"), QStringLiteral("X"))};
    T::sortContacts(people, {QStringLiteral("Category"), -1}, &categories);
    EXPECT_EQ(firstNamesInOrder(people), (QStringList{QStringLiteral("Ben"), QStringLiteral("Ann"), QStringLiteral("Cid")}));
    T::sortContacts(people, {kABLastNameProperty, 1}, &categories);
    EXPECT_EQ(firstNamesInOrder(people), (QStringList{QStringLiteral("Cid"), QStringLiteral("Ann"), QStringLiteral("Ben")}));
    EXPECT_EQ(T::cellValue(*people.first(), QStringLiteral("Category"), &categories).toString(), QStringLiteral("Work"));
    EXPECT_EQ(T::cellValue(*people.last(), QStringLiteral("Category"), &categories).toString(), QStringLiteral("No Category"));
    EXPECT_EQ(T::cellValue(*people.first(), kABFirstNameProperty, &categories).toString(), QStringLiteral("Cid"));
    EXPECT_FALSE(T::cellValue(*people.first(), kABEmailProperty, &categories).isValid());
}

TEST(ContactSharingTableTest, TypeSelectFollowsTheSortOrder)
{
    const QStringList ascending{QStringLiteral("Abel"), QStringLiteral("Baker"), QStringLiteral("Cole"), QStringLiteral("Çelik"),
        QStringLiteral("Dorn")};
    const struct
    {
        const char *name;
        int selected;
        QString typed;
        int order;
        int match;
    } cases[] = {
        {"no selection", -1, QStringLiteral("b"), -1, -1},
        {"the selected row itself", 1, QStringLiteral("ba"), -1, 1},
        {"further down", 0, QStringLiteral("do"), -1, 4},
        {"back up", 4, QStringLiteral("ab"), -1, 0},
        {"accents and case ignored", 0, QStringLiteral("CEL"), -1, 3},
        {"longer than the row's text", 0, QStringLiteral("abelard"), -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(T::nextTypeSelectMatch(ascending, c.selected, c.typed, c.order), c.match);
    }
    for (const QString &column : {kABPersonFlags, QStringLiteral("hasNote"), QStringLiteral("Category"), kWCKRatingProperty})
        EXPECT_FALSE(T::typeSelectAllowed(column)) << column.toStdString();
    EXPECT_TRUE(T::typeSelectAllowed(QStringLiteral("displayName")));
    EXPECT_EQ(T::statusLine(3), QStringLiteral("3 contact(s) found"));
}

TEST(ContactSharingTableTest, SearchSplitsAtSingleSpacesAndRefinesOnlyWhereItCannotMiss)
{
    const struct
    {
        const char *name;
        QString text;
        QStringList words;
    } splits[] = {
        {"two spaces", QStringLiteral("ann  abel"), {QStringLiteral("ann"), QStringLiteral("abel")}},
        {"three spaces", QStringLiteral("ann   abel"), {QStringLiteral("ann"), QStringLiteral("abel")}},
        {"five spaces leave no empty word", QStringLiteral("ann     abel"), {QStringLiteral("ann"), QStringLiteral("abel")}},
        {"a tab stays in its word", QStringLiteral("  ann\t abel "), {QStringLiteral("ann\t"), QStringLiteral("abel")}},
        {"a phrase", QStringLiteral("\"ann abel\""), {QStringLiteral("ann abel")}},
        {"a leading quote alone", QStringLiteral("\"ann ab\"el"), {QStringLiteral("ann"), QStringLiteral("abel")}},
        {"quotes inside a word", QStringLiteral("say \"hi\""), {QStringLiteral("say"), QStringLiteral("\"hi\"")}},
        {"only spaces", QStringLiteral("     "), {}},
    };
    for (const auto &c : splits) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(T::searchWords(c.text), c.words);
    }
    const QList<WCKPersonPtr> group{contact(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Abel")),
        contact(QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Zorn")), contact(QStringLiteral("3"), QStringLiteral("Ben"), QStringLiteral("Müller"))};
    // Five spaces between two words count as one: all words find the contact
    // holding both, any word those holding either.
    EXPECT_EQ(firstNamesInOrder(T::search(group, group, QStringLiteral("ann     abel"), QString(), true, false)),
        QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(firstNamesInOrder(T::search(group, group, QStringLiteral("ann     abel"), QString(), false, false)),
        (QStringList{QStringLiteral("Ann"), QStringLiteral("Anna")}));
    EXPECT_EQ(firstNamesInOrder(T::search(group, group, QStringLiteral("ann  abel"), QString(), true, false)), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(firstNamesInOrder(T::search(group, group, QStringLiteral("muller"), QString(), true, false)), QStringList{QStringLiteral("Ben")});
    EXPECT_TRUE(T::search(group, group, QStringLiteral("muller"), QString(), true, true).isEmpty()) << "accents count when sensitive";
    // A quote inside a word is searched for.
    EXPECT_TRUE(T::search(group, group, QStringLiteral("a\"nn"), QString(), false, false).isEmpty());
    // Any word: more letters search the last result; a new word the whole group.
    const QList<WCKPersonPtr> annOnly = T::search(group, group, QStringLiteral("abel"), QString(), false, false);
    EXPECT_EQ(firstNamesInOrder(T::search(group, annOnly, QStringLiteral("abel zorn"), QStringLiteral("abel"), false, false)),
        (QStringList{QStringLiteral("Ann"), QStringLiteral("Anna")}));
    EXPECT_EQ(firstNamesInOrder(T::search(group, annOnly, QStringLiteral("abelz"), QStringLiteral("abel"), false, false)), QStringList());
    // All words: a new word searches only the last result.
    EXPECT_EQ(firstNamesInOrder(T::search(group, annOnly, QStringLiteral("abel ann"), QStringLiteral("abel"), true, false)), QStringList{QStringLiteral("Ann")});
    EXPECT_TRUE(T::search(group, annOnly, QStringLiteral("abel zorn"), QStringLiteral("abel"), true, false).isEmpty());
    // Literal text, whatever it holds; an empty text gives the whole entry.
    EXPECT_TRUE(T::search(group, group, QStringLiteral("%@ \\ *"), QString(), false, false).isEmpty());
    QString stored;
    EXPECT_EQ(T::search(group, annOnly, QString(), QStringLiteral("abel"), true, false, &stored).size(), 3);
    EXPECT_TRUE(stored.isEmpty());
}

// After a search: its only result is selected; otherwise the contacts that
// were selected and are still shown stay selected, and nothing else.
TEST(ContactSharingTableTest, ASearchSelectsItsOnlyResultOrKeepsTheShownSelection)
{
    const WCKPersonPtr ann = contact(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Abel"));
    const WCKPersonPtr anna = contact(QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Zorn"));
    const WCKPersonPtr ben = contact(QStringLiteral("3"), QStringLiteral("Ben"), QStringLiteral("Müller"));
    const struct
    {
        const char *name;
        QList<WCKPersonPtr> displayed;
        QList<WCKPersonPtr> before;
        QList<int> rows;
    } cases[] = {
        {"one result, nothing selected before", {anna}, {}, {0}},
        {"one result, another selected before", {anna}, {ben}, {0}},
        {"the selection still shown", {ann, anna, ben}, {anna, ben}, {1, 2}},
        {"part of the selection shown", {ann, anna}, {anna, ben}, {1}},
        {"the selection no longer shown", {ann, anna}, {ben}, {}},
        {"nothing found", {}, {ben}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(T::rowsSelectedAfterSearch(c.displayed, c.before), c.rows);
    }
}

TEST(ContactSharingTableTest, CellsWriteFormattedValuesAndRowsTakeTheirCategorysColours)
{
    WCKPersonPtr person = contact(QStringLiteral("9"), QStringLiteral("Ida"), QStringLiteral("Imre"));
    ABMutableMultiValue phones;
    phones.addValue(QStringLiteral("0123"), QStringLiteral("_$!<Work>!$_"));
    person->setValueForProperty(phones.toVariant(), kABPhoneProperty);
    const QDate day(2001, 2, 3);
    ABMutableMultiValue dates;
    dates.addValue(day, QStringLiteral("_$!<Anniversary>!$_"));
    person->setValueForProperty(dates.toVariant(), kABOtherDatesProperty);
    // Without the program's phone formats the phone column writes nothing.
    EXPECT_TRUE(T::cellText(*person, kABPhoneProperty, nullptr).isEmpty());
    FakePhoneFormats formats;
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneFormatModel"), [&formats] { return &formats; });
    EXPECT_EQ(T::cellText(*person, kABPhoneProperty, nullptr), QStringLiteral("(0123)"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneFormatModel"));
    EXPECT_EQ(T::cellText(*person, kABOtherDatesProperty, nullptr), QLocale().toString(day, QLocale::LongFormat));
    EXPECT_EQ(T::cellText(*person, kABFirstNameProperty, nullptr), QStringLiteral("Ida"));
    EXPECT_TRUE(T::cellText(*person, kWCKRatingProperty, nullptr).isEmpty()) << "the stars draw the rating";

    WABRDVCategoryController categories;
    categories.resetArrayControllerWithDictionary(
        {{QStringLiteral("r"), std::make_shared<WABCategoryShared>(QStringLiteral("r"), QStringLiteral("Red"), QColor(150, 0, 0))},
            {QStringLiteral("y"), std::make_shared<WABCategoryShared>(QStringLiteral("y"), QStringLiteral("Yellow"), QColor(255, 255, 120))}});
    const struct
    {
        const char *name;
        QString category;
        bool colorText;
        QColor text;
        bool colorBackground;
        QColor background;
    } cases[] = {
        {"no colouring", QStringLiteral("r"), false, Qt::black, false, QColor()},
        {"a dark category as it is", QStringLiteral("r"), true, QColor(150, 0, 0), true, QColor(150 + 105 / 2, 255 / 2, 255 / 2)},
        {"a light category shaded", QStringLiteral("y"), true, QColor(153, 153, 72), false, QColor()},
        {"no category", QString(), true, Qt::black, true, QColor()},
        {"category 0", QStringLiteral("0"), true, Qt::black, true, QColor()},
        {"a category the peer does not list", QStringLiteral("gone"), true, Qt::black, true, QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WCKPersonPtr labelled = contact(QStringLiteral("8"), QStringLiteral("Lea"), QStringLiteral("Lind"), c.category);
        EXPECT_EQ(T::textColor(*labelled, &categories, c.colorText).rgb(), c.text.rgb());
        const QColor background = T::rowBackground(*labelled, &categories, c.colorBackground, 0.5);
        EXPECT_EQ(background.isValid(), c.background.isValid());
        if (c.background.isValid()) {
            EXPECT_NEAR(background.red(), c.background.red(), 1);
            EXPECT_NEAR(background.green(), c.background.green(), 1);
        }
    }
}
