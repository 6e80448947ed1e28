#include "WABComCenterBox.h"
#include "WABComCenterPeopleFilter.h"
#include "WABComCenterSearch.h"

#include <gtest/gtest.h>

namespace S = WABComCenterSearch;

TEST(ComCenterSearch, WordsOfASearchText)
{
    const struct { QString text; QStringList words; } cases[] = {
        {QString(), {}},
        {QStringLiteral("    "), {}}, // spaces only: no search
        {QStringLiteral("  invoice   paris "), {QStringLiteral("invoice"), QStringLiteral("paris")}},
        {QStringLiteral("\"invoice paris\""), {QStringLiteral("invoice paris")}},
        {QStringLiteral("\"invoice paris"), {QStringLiteral("invoice"), QStringLiteral("paris")}},
        {QStringLiteral("\"\""), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S::words(c.text), c.words) << c.text.toStdString();
    // A text that only begins with a quote: the records' search drops every
    // quote, the people's search the first one alone.
    const QString inner = QStringLiteral("\"invoice pa\"ris");
    EXPECT_EQ(S::words(inner), (QStringList{"invoice", "paris"}));
    EXPECT_EQ(S::words(inner, S::LeadingQuote::RemovesItself), (QStringList{"invoice", "pa\"ris"}));
}

TEST(ComCenterSearch, WordsMatchThemselvesWhateverTheyHold)
{
    const QStringList hostile{QStringLiteral("O'Brien \"quoted\""), QStringLiteral("back\\slash"),
                              QStringLiteral("100%"), QStringLiteral("$-1_start"), QStringLiteral("a) OR (TRUEPREDICATE")};
    for (const QString &word : hostile) {
        const platform::Predicate predicate = S::predicateForWords({word}, QStringLiteral("text"), true, false);
        ASSERT_TRUE(predicate.isValid()) << word.toStdString();
        EXPECT_TRUE(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("text"), QStringLiteral("xx ") + word + QStringLiteral(" yy")}}))
            << word.toStdString();
        EXPECT_FALSE(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("text"), QStringLiteral("nothing alike")}}))
            << word.toStdString();
    }
}

TEST(ComCenterSearch, AnyAllAndCase)
{
    const QVariantMap both{{QStringLiteral("t"), QStringLiteral("Invoice from Paris")}};
    const QVariantMap one{{QStringLiteral("t"), QStringLiteral("invoice from Lyon")}};
    const QVariantMap accented{{QStringLiteral("t"), QStringLiteral("réunion")}};
    const QStringList words{QStringLiteral("invoice"), QStringLiteral("paris")};
    const auto any = S::predicateForWords(words, QStringLiteral("t"), false, false);
    const auto all = S::predicateForWords(words, QStringLiteral("t"), true, false);
    EXPECT_TRUE(any.evaluateWithObject(both));
    EXPECT_TRUE(any.evaluateWithObject(one));
    EXPECT_TRUE(all.evaluateWithObject(both));
    EXPECT_FALSE(all.evaluateWithObject(one));
    EXPECT_TRUE(S::predicateForWords({QStringLiteral("REUNION")}, QStringLiteral("t"), true, false).evaluateWithObject(accented));
    EXPECT_FALSE(S::predicateForWords({QStringLiteral("REUNION")}, QStringLiteral("t"), true, true).evaluateWithObject(accented));
}

namespace {

const WABComCenterPeopleFilter::Candidates kPeople{
    QStringList{QStringLiteral("Alice Invoice\nalice@paris.example")},
    QStringList{QStringLiteral("Bob\nbob@invoices.example")},
    QStringList{QStringLiteral("Carol Paris")},
    std::nullopt, // a row whose contact is gone
    QStringList{QStringLiteral("Dave")},
    // The card, then its custom-field labels: each searched on its own.
    QStringList{QStringLiteral("Erin\nAcme"), QStringLiteral("Budget\nMentor")},
};

} // namespace

TEST(ComCenterPeopleFilter, Table)
{
    const struct { QString text; bool all; bool caseSensitive; QList<int> kept; } cases[] = {
        {QString(), false, false, {0, 1, 2, 3, 4, 5}},
        {QStringLiteral("   "), false, false, {0, 1, 2, 3, 4, 5}},
        {QStringLiteral("mentor"), false, false, {5}},
        {QStringLiteral("acme budget"), false, false, {5}},
        // All words must be found in one text, not across the card and its labels.
        {QStringLiteral("acme budget"), true, false, {}},
        {QStringLiteral("  invoice   paris "), false, false, {0, 1, 2}},
        {QStringLiteral("  invoice   paris "), true, false, {0}},
        {QStringLiteral("\"carol paris\""), false, false, {2}},
        {QStringLiteral("PARIS"), false, false, {0, 2}},
        {QStringLiteral("PARIS"), false, true, {}},
    };
    for (const auto &c : cases) {
        WABComCenterPeopleFilter filter;
        EXPECT_EQ(filter.arrange(kPeople, c.text, c.all, c.caseSensitive), c.kept) << c.text.toStdString() << c.all;
    }
}

TEST(ComCenterPeopleFilter, NarrowsWhileTypingAndRestartsOnNewContent)
{
    WABComCenterPeopleFilter filter;
    EXPECT_EQ(filter.arrange(kPeople, QStringLiteral("invoice"), false, false), (QList<int>{0, 1}));
    // Typing on narrows within the rows shown: a candidate outside them is not reconsidered.
    WABComCenterPeopleFilter::Candidates changed = kPeople;
    changed[4] = QStringList{QStringLiteral("Dave invoices")};
    EXPECT_EQ(filter.arrange(changed, QStringLiteral("invoices"), false, false), (QList<int>{1}));
    // A new word with "any" may add rows: the whole list again.
    EXPECT_EQ(filter.arrange(changed, QStringLiteral("invoices dave"), false, false), (QList<int>{1, 4}));
    // New content: the next arrangement starts from the whole list.
    filter.contentDidChange();
    EXPECT_EQ(filter.arrange(changed, QStringLiteral("invoices dave"), true, false), (QList<int>{4}));
    filter.contentDidChange();
    EXPECT_EQ(filter.arrange(changed, QStringLiteral("invoices"), false, false), (QList<int>{1, 4}));

    // Case-sensitive, a text that begins with the previous one only when case
    // is ignored searches the whole list again.
    WABComCenterPeopleFilter cased;
    EXPECT_EQ(cased.arrange(kPeople, QStringLiteral("Inv"), true, true), (QList<int>{0}));
    EXPECT_EQ(cased.arrange(kPeople, QStringLiteral("invoices"), true, true), (QList<int>{1}));
    EXPECT_EQ(cased.arrange(kPeople, QStringLiteral("invoices."), true, true), (QList<int>{1}));
}

// The labels list: the first three labels stay where the store puts them,
// the others follow sorted by display name, whatever their case.
TEST(ComCenterLabels, FirstThreeStayAndTheRestAreSortedByDisplayName)
{
    const auto arranged = [](const QStringList &names) {
        QList<WABComCenterBox> boxes;
        for (const QString &name : names)
            boxes << WABComCenterBox{QStringLiteral("WCMKCoreEmail"), name, name, {}};
        QStringList out;
        for (const WABComCenterBox &box : WABComCenterBox::arrangeLabels(boxes))
            out << box.nicerLabel;
        return out;
    };
    EXPECT_EQ(arranged({"All", "In", "Out", "Work", "Archive"}), (QStringList{"All", "In", "Out", "Archive", "Work"}));
    EXPECT_EQ(arranged({"Out", "All", "In", "zeta", "Beta", "alpha"}),
              (QStringList{"Out", "All", "In", "alpha", "Beta", "zeta"}));
    EXPECT_EQ(arranged({"Out", "In", "All"}), (QStringList{"Out", "In", "All"}));
}
