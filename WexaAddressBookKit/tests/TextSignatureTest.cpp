// Searches asked through the texts' signatures find exactly what reading
// every text finds: the signature only ever leaves out texts that do not
// hold a word.

#include "WABKPeoplePickerSearch.h"
#include "WABKPersonTextCache.h"
#include "WABKTextSignature.h"

#include <gtest/gtest.h>

#include <QSet>

#include <deque>

using namespace WABKPeoplePickerSearch;

namespace {

const char *const kTexts[] = {
    "John Smith\nAcme\njohn@example.org",
    "Jürgen Müller\n+49 30 1234\nmuller@example.de",
    "ÈVE LEFÈVRE\nGarden Street 12",
    "Ærøskøbing Æble\nØst",
    "Straße 7\nMAẞE",
    "a",
    "",
    "aaab abab",
    "Zoë 🙂 smile\n\t tab",
    "first5485 last635\n\n\nfirst5485\nlast635\ncompany 3\nca7ffec2-a364:abperson",
    "first1234 last12\ncompany 12",
    "x-y_z:w@v.u/t",
    "Ĳssel Ǆemal ﬁnance",
};

struct Person
{
    WABKPersonTextCache::SearchText text;
};

Person personWithText(const QString &flat, const QString &labels)
{
    Person p;
    p.text.flat = flat;
    p.text.folded = foldedKey(flat);
    p.text.labels = labels;
    p.text.foldedLabels = foldedKey(labels);
    p.text.signature = WABKTextSignature(p.text.folded);
    return p;
}

// What a search finds when it reads every text: the words as literal
// substrings of the (folded) text, or failing that of the labels.
bool reads(const WABKPersonTextCache::SearchText &text, const QStringList &words, bool matchAll, bool caseSensitive)
{
    const auto holdsWords = [&](const QString &in) {
        if (words.isEmpty())
            return false;
        for (const QString &word : words) {
            const bool found = !word.isEmpty() && in.contains(word, Qt::CaseSensitive);
            if (found != matchAll)
                return found;
        }
        return matchAll;
    };
    return holdsWords(caseSensitive ? text.flat : text.folded)
        || (!text.labels.isEmpty() && holdsWords(caseSensitive ? text.labels : text.foldedLabels));
}

} // namespace

TEST(TextSignature, SearchesFindWhatReadingEveryTextFinds)
{
    std::deque<Person> persons;
    for (const char *text : kTexts) {
        persons.push_back(personWithText(QString::fromUtf8(text), QString()));
        persons.push_back(
            personWithText(QString::fromUtf8(text), QStringLiteral("Birthplace\nLieu de Naissance")));
    }
    std::vector<WABKPersonTextCache::ListText> items;
    for (const Person &p : persons)
        items.push_back({&p.text, QStringView(p.text.folded), !p.text.labels.isEmpty()});
    items.push_back({}); // a list place without a person: never found

    // Every piece of every text up to five units long (as typed, and in
    // upper case), pieces of the labels, and words held by no text.
    QSet<QString> typed{QString(), QStringLiteral("zzz"), QStringLiteral("q"), QStringLiteral("lx"),
                        QStringLiteral("first12"), QStringLiteral("first1"), QStringLiteral("naiss"),
                        QStringLiteral("BIRTH"), QStringLiteral("muller"), QStringLiteral("MÜLLER"),
                        QStringLiteral("eve lef"), QStringLiteral("strasse"), QStringLiteral("ss"),
                        QStringLiteral("🙂"), QStringLiteral("fi"), QStringLiteral("e\ng")};
    for (const char *text : kTexts) {
        const QString whole = QString::fromUtf8(text);
        for (qsizetype at = 0; at < whole.size(); ++at)
            for (qsizetype length = 1; length <= 5 && at + length <= whole.size(); ++length) {
                typed << whole.mid(at, length);
                typed << whole.mid(at, length).toUpper();
            }
    }
    const QStringList words(typed.cbegin(), typed.cend());

    // Tests every item through find, from the start, as the contact list's
    // search does, and through holders in one pass over a copy of the list
    // (the same places to start from), and compares both with reading every
    // text.
    const auto search = [&](std::vector<WABKPersonTextCache::ListText> &list, const QStringList &query,
                            bool matchAll, bool caseSensitive, const QString &placed) {
        const QStringList compared = comparedWords(query, caseSensitive);
        const Matcher matcher(compared, matchAll, caseSensitive);
        auto inOnePass = list;
        const std::vector<std::size_t> holding = matcher.holders(inOnePass, 0, placed);
        std::vector<std::size_t> expectedHolding;
        std::size_t next = matcher.find(list, 0, true, placed);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool expected = list[i].text && reads(*list[i].text, compared, matchAll, caseSensitive);
            if (expected)
                expectedHolding.push_back(i);
            EXPECT_EQ(inOnePass[i].at, list[i].at) << qPrintable(query.join(u'|')) << " at " << i;
            if (list[i].text)
                EXPECT_EQ(matcher.matches(*list[i].text), expected)
                    << qPrintable(query.join(u'|')) << " in " << qPrintable(list[i].text->flat) << " case "
                    << caseSensitive << " all " << matchAll;
            EXPECT_EQ(next == i, expected) << qPrintable(query.join(u'|')) << " after " << qPrintable(placed)
                                           << " at " << i << " case " << caseSensitive << " all " << matchAll;
            if (next == i)
                next = matcher.find(list, i + 1, true, placed);
        }
        EXPECT_EQ(next, list.size());
        EXPECT_EQ(holding, expectedHolding) << qPrintable(query.join(u'|')) << " after " << qPrintable(placed);
        return matcher.placedWord();
    };

    for (const bool caseSensitive : {false, true})
        for (const bool matchAll : {true, false})
            for (qsizetype w = 0; w < words.size(); ++w) {
                // One word, and two (this one with the next one).
                auto list = items;
                search(list, {words[w]}, matchAll, caseSensitive, QString());
                search(list, {words[w], words[(w + 1) % words.size()]}, matchAll, caseSensitive, QString());
            }

    // Typing on: each keystroke's word extends the one the items were
    // placed for, and is first looked for where that one was found. Then a
    // word that does not extend it, and the same word again.
    for (const QString &word : words) {
        auto list = items;
        QString placed;
        for (qsizetype length = 1; length <= word.size(); ++length)
            placed = search(list, {word.left(length)}, true, false, placed);
        EXPECT_EQ(placed, comparedWords({word}, false).front());
        placed = search(list, {word}, true, false, placed);
        placed = search(list, {QStringLiteral("e")}, true, false, placed);
        placed = search(list, {QStringLiteral("e") + word}, true, false, placed);
        // A case-sensitive search places nothing.
        EXPECT_TRUE(search(list, {word}, true, true, placed).isEmpty());
    }
}

TEST(TextSignature, LeavesOutTextsByTheirUnitsAndPairs)
{
    const WABKTextSignature text(foldedKey(QStringLiteral("First5485 Last635")));
    struct Case { const char *word; bool mayHold; };
    const Case cases[] = {
        {"f", true}, {"q", false}, {"5", true}, {" ", true}, {"first", true}, {"t5", true}, {"t1", false},
        {"tsrif", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABKTextSignature::Word(QString::fromLatin1(c.word)).mayHold(text), c.mayHold) << c.word;
}
