#include "ContactsModuleFixture.h"

#include "WABContactSearch.h"
#include "WABGroupTree.h"

#include "platform/ui/ImageFlowView.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QLineEdit>

using namespace WABContactSearch;

TEST(ContactsModuleSearchRules, CleaningSplittingAndRefinement)
{
    EXPECT_EQ(cleanText(QStringLiteral("  john  \t")), QStringLiteral("john"));
    // A run of any length is one separator, so no empty word is left to match nothing.
    for (const char *runs : {"john  smith", "john   smith", "john    smith", "john     smith", "john        smith"})
        EXPECT_EQ(cleanText(QString::fromLatin1(runs)), QStringLiteral("john smith")) << runs;

    struct Split { const char *text; QStringList words; const char *stored; };
    const Split splits[] = {
        {"john smith", {"john", "smith"}, "john smith"},
        {"\"john smith\"", {"john smith"}, "john smith"},
        {"\"john smith", {"john", "smith"}, "john smith"},
        {"jo\"hn smith", {"jo\"hn", "smith"}, "jo\"hn smith"},
    };
    for (const Split &split : splits) {
        const Words words = splitWords(QString::fromLatin1(split.text));
        EXPECT_EQ(words.words, split.words) << split.text;
        EXPECT_EQ(words.storedText, QString::fromLatin1(split.stored)) << split.text;
    }

    // The previous text is taken literally ("*" and "?" are no wildcards) and
    // compared with the search's case rule.
    struct Refine { const char *text; const char *previous; bool caseSensitive; bool refines; const char *rest; };
    const Refine refinements[] = {
        {"john", "jo", false, true, "hn"},   {"JOHN", "jo", false, true, "JOHN"},
        {"JOHN", "jo", true, false, "JOHN"}, {"john", "jo", true, true, "hn"},
        {"jo", "john", false, false, "jo"},  {"john", "", false, false, "john"},
        {"jx", "j*", false, false, "jx"},    {"a*b", "a*", false, true, "b"},
        {"ab", "a?", false, false, "ab"},    {"a?c", "a?", false, true, "c"},
    };
    for (const Refine &r : refinements) {
        const QString text = QString::fromLatin1(r.text), previous = QString::fromLatin1(r.previous);
        EXPECT_EQ(isRefinement(text, previous, r.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive), r.refines)
            << r.text << " after " << r.previous << " case " << r.caseSensitive;
        // A previous text of another case is not found to be removed: the rest is the whole text.
        EXPECT_EQ(restAfter(text, previous), QString::fromLatin1(r.rest)) << r.text << " after " << r.previous;
    }
}

TEST(ContactsModuleSearchRules, MatchingWithAndWithoutCase)
{
    const QString text = QStringLiteral("Jürgen Müller\nmuller@example.org");
    struct Case { const char *word; bool caseSensitive; bool found; };
    const Case cases[] = {
        {"muller", false, true},  {"MÜLLER", false, true},  {"Muller", false, true},
        {"Müller", true, true},   {"MULLER", true, false},  {"muller", true, true},
        {"jurgen", false, true},  {"jurgen", true, false},
    };
    for (const Case &c : cases) {
        Options options;
        options.caseSensitive = c.caseSensitive;
        EXPECT_EQ(textMatches(text, {QString::fromUtf8(c.word)}, options), c.found)
            << c.word << " case " << c.caseSensitive;
    }
    Options any;
    any.allWords = false;
    EXPECT_TRUE(textMatches(text, {QStringLiteral("zzz"), QStringLiteral("jürgen")}, any));
    Options all;
    EXPECT_FALSE(textMatches(text, {QStringLiteral("zzz"), QStringLiteral("jürgen")}, all));
}

class ContactsModuleSearchTest : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        john = addPerson(QStringLiteral("John"), QStringLiteral("Smith"));
        johanna = addPerson(QStringLiteral("Johanna"), QStringLiteral("Doe"));
        muller = addPerson(QStringLiteral("Jürgen"), QStringLiteral("Müller"));
        starred = addPerson(QStringLiteral("Stella"), QStringLiteral("Rating"), [](WCKPerson &p) {
            p.setValueForProperty(QStringLiteral("rank a*"), platform::kABNicknameProperty);
        });
        traveller = addPerson(QStringLiteral("Tom"), QStringLiteral("Field"), [](WCKPerson &p) {
            platform::ABMutableMultiValue fields;
            fields.addValue(QStringLiteral("Oslo"), QStringLiteral("Birthplace"));
            p.setValueForProperty(fields.toVariant(), kWCKCustomFieldProperty);
        });
        startList();
    }

    void type(const QString &text) { list->search(text); }

    WCKPersonPtr john, johanna, muller, starred, traveller;
};

TEST_F(ContactsModuleSearchTest, TableOfSearches)
{
    struct Case { int syntax; bool caseSensitive; const char *text; QStringList expected; };
    const Case cases[] = {
        {1, false, "john smith", {"John Smith"}},
        {1, false, "john    smith", {"John Smith"}},
        {0, false, "john durand", {"Carol Durand", "John Smith"}},
        {0, false, "\"john smith\"", {"John Smith"}},
        {0, false, "\"smith john\"", {}},
        {1, false, "muller", {"Jürgen Müller"}},
        {1, true, "muller", {}},
        {1, true, "MULLER", {}},
        {1, true, "Müller", {"Jürgen Müller"}},
        {1, false, "birthplace", {"Tom Field"}},
        {1, false, "a*", {"Stella Rating"}},
        {1, false, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto &settings = platform::UserDefaults::standardUserDefaults();
        settings.setInteger(c.syntax, QStringLiteral("WABContactControllerSearchFieldSyntaxTag"));
        settings.setBool(c.caseSensitive, QStringLiteral("WABContactControllerSearchFieldIsCaseSensitive"));
        type(QString());
        type(QString::fromUtf8(c.text));
        if (QByteArray(c.text).isEmpty()) {
            EXPECT_EQ(list->displayedContacts().size(), store->people().size());
            EXPECT_TRUE(list->searchFoundText().isEmpty());
            continue;
        }
        QStringList got = shown();
        got.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(got, expected);
        EXPECT_EQ(list->searchFoundText(), QStringLiteral("%1 contact(s) found").arg(c.expected.size()));
    }
}

TEST_F(ContactsModuleSearchTest, TypingOnNarrowsOnlyTheListedPersons)
{
    type(QStringLiteral("jo"));
    EXPECT_EQ(shown(), (QStringList{"Johanna Doe", "John Smith"}));
    // A person left out by "jo" gains "john" without the list hearing of it:
    // the refinement tests only the listed persons.
    person(dave)->setValueForProperty(QStringLiteral("johnny"), platform::kABNicknameProperty);
    type(QStringLiteral("john"));
    EXPECT_EQ(shown(), (QStringList{"John Smith"}));
    // Back to "jo" is no refinement of "john": the whole node is searched again.
    type(QStringLiteral("jo"));
    EXPECT_EQ(shown(), (QStringList{"Dave Petit", "Johanna Doe", "John Smith"}));
}

TEST_F(ContactsModuleSearchTest, ACaseSensitiveSearchRefinesOnlyATextOfTheSameCase)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setBool(true, QStringLiteral("WABContactControllerSearchFieldIsCaseSensitive"));
    const auto restore = qScopeGuard(
        [&] { settings.setBool(false, QStringLiteral("WABContactControllerSearchFieldIsCaseSensitive")); });
    type(QStringLiteral("j"));
    EXPECT_FALSE(shown().contains(QStringLiteral("John Smith")));
    // "Jo" extends "j" only without regard to case: the whole node is
    // searched again, not the persons holding a lower-case j.
    type(QStringLiteral("Jo"));
    EXPECT_EQ(shown(), (QStringList{"Johanna Doe", "John Smith"}));
    type(QStringLiteral("Joh"));
    EXPECT_EQ(shown(), (QStringList{"Johanna Doe", "John Smith"}));
}

TEST_F(ContactsModuleSearchTest, ARefinementReadsTheListedPersonsAsTheyAreNow)
{
    type(QStringLiteral("j"));
    type(QStringLiteral("jo"));
    EXPECT_EQ(shown(), (QStringList{"Johanna Doe", "John Smith"}));
    // A listed person renamed between two keystrokes is tested on its new
    // name, not on the text the previous keystroke read.
    john->setValueForProperty(QStringLiteral("Xavier"), platform::kABFirstNameProperty);
    type(QStringLiteral("joh"));
    EXPECT_EQ(shown(), (QStringList{"Johanna Doe"}));
    johanna->setValueForProperty(QStringLiteral("Johan"), platform::kABFirstNameProperty);
    type(QStringLiteral("joha"));
    EXPECT_EQ(shown(), (QStringList{"Johan Doe"}));
    johanna->setValueForProperty(QStringLiteral("Anna"), platform::kABFirstNameProperty);
    type(QStringLiteral("johan"));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ContactsModuleSearchTest, TheNodeRemembersItsTextAndTheSelectionFollows)
{
    list->selectContacts({john, person(carol)});
    type(QStringLiteral("smith"));
    // Exactly one found: it is selected.
    EXPECT_EQ(list->selectedObjects(), (QList<WCKPersonPtr>{john}));
    EXPECT_EQ(list->groups()->selectedGroupNode()->nodeData().toMap().value("Search").toString(), QStringLiteral("smith"));
    EXPECT_EQ(list->lastResearch(), std::optional<QString>(QStringLiteral("smith")));
    // A quoted phrase is remembered without its quotes.
    type(QStringLiteral("\"john smith\""));
    EXPECT_EQ(list->lastResearch(), std::optional<QString>(QStringLiteral("john smith")));
    // A search keeping some selected persons keeps them; one keeping none
    // clears the selection (table mode).
    type(QString());
    list->selectContacts({john, person(carol)});
    type(QStringLiteral("jo"));
    EXPECT_EQ(list->selectedObjects(), (QList<WCKPersonPtr>{john}));
    type(QString());
    list->selectContacts({person(carol)});
    type(QStringLiteral("jo"));
    EXPECT_TRUE(list->selectedObjects().isEmpty());
    // The empty search restores the node and clears the count.
    type(QString());
    EXPECT_EQ(list->displayedContacts().size(), store->people().size());
    EXPECT_TRUE(list->searchFoundText().isEmpty());
}

TEST_F(ContactsModuleSearchTest, TheShellsSearchFieldIsRead)
{
    QLineEdit field;
    field.setText(QStringLiteral("  müller "));
    list->searchActivated(&field);
    EXPECT_EQ(shown(), (QStringList{"Jürgen Müller"}));
}

// The status line counts the listed persons while the shown group has a
// search in force: a remembered text, or no remembered text at all yet.
TEST_F(ContactsModuleSearchTest, TheStatusLineCountsWhileTheGroupHasASearchInForce)
{
    const WFKNodePtr node = list->groups()->selectedGroupNode();
    ASSERT_TRUE(node);
    const int listed = int(list->displayedContacts().size());
    const QString found = QStringLiteral("%1 contact(s) found").arg(listed);
    struct Case { const char *what; std::optional<QString> search; QList<WCKPersonPtr> selection; QString status; };
    const Case cases[] = {
        {"no search, nobody", QString(), {}, QString()},
        {"no search, one", QString(), {john}, QStringLiteral("1 contact selected")},
        {"no search, two", QString(), {john, muller}, QStringLiteral("2 contacts selected")},
        {"no text kept, nobody", std::nullopt, {}, found},
        {"no text kept, one", std::nullopt, {john}, found + QStringLiteral(" - 1 contact selected")},
        {"no text kept, two", std::nullopt, {john, muller}, found + QStringLiteral(" - 2 contacts selected")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap *data = node->mutableDataMap();
        ASSERT_NE(data, nullptr);
        if (c.search)
            data->insert(QStringLiteral("Search"), *c.search);
        else
            data->remove(QStringLiteral("Search"));
        list->selectContacts(c.selection);
        list->delayedTableViewSelectionDidChange();
        EXPECT_EQ(list->statusText(), c.status);
    }
    // A search that finds one person selects it and counts the result.
    type(QStringLiteral("smith"));
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(list->statusText(), QStringLiteral("1 contact(s) found - 1 contact selected"));
}

// The import node is not searched: a text empties it, the empty text brings
// its cards back; the other nodes search as usual afterwards.
TEST_F(ContactsModuleSearchTest, TheImportNodeIsNotSearchedAndComesBackWithTheEmptyText)
{
    list->setImportArray({john, muller});
    list->groups()->setImportNode(WABGroupTree::makeImportNode(2));
    list->groups()->buildNodes();
    const WFKNodePtr import = list->groups()->findNodeForUid(WABGroupTree::importGroupUid);
    ASSERT_TRUE(import);
    list->updateDisplayViewWithItem(import, false);
    ASSERT_EQ(shown(), (QStringList{"John Smith", "Jürgen Müller"}));
    type(QStringLiteral("john"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(list->searchFoundText(), QStringLiteral("0 contact(s) found"));
    type(QString());
    EXPECT_EQ(shown(), (QStringList{"John Smith", "Jürgen Müller"}));
    EXPECT_TRUE(list->searchFoundText().isEmpty());
}

// In the cover flow a search keeping none of the selected persons selects
// the first cover and its row; one keeping some selects the first of them.
TEST_F(ContactsModuleSearchTest, TheCoverFlowSelectsTheFirstPersonWhenNoSelectedOneIsLeft)
{
    list->showCoverFlow(true);
    ASSERT_TRUE(list->isCoverFlowShown());
    list->selectContacts({starred});
    type(QStringLiteral("jo"));
    ASSERT_EQ(shown(), (QStringList{"Johanna Doe", "John Smith"}));
    EXPECT_EQ(list->coverFlowView()->selectedIndex(), 0);
    EXPECT_EQ(list->selectedObjects(), (QList<WCKPersonPtr>{list->displayedContacts().first()}));

    type(QString());
    list->selectContacts({muller, john});
    const QList<WCKPersonPtr> before = list->selectedObjects();
    ASSERT_FALSE(before.isEmpty());
    type(QStringLiteral("j"));
    // The first of them, its cover shown.
    EXPECT_EQ(list->selectedObjects(), (QList<WCKPersonPtr>{before.first()}));
    EXPECT_EQ(list->coverFlowView()->selectedIndex(), int(list->displayedContacts().indexOf(before.first())));
}
