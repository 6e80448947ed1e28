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

Person person(const QString &flat, const QString &labels)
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
        persons.push_back(person(QString::fromUtf8(text), QString()));
        persons.push_back(person(QString::fromUtf8(text), QStringLiteral("Birthplace\nLieu de Naissance")));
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

    int checked = 0;
    for (const bool caseSensitive : {false, true})
        for (const bool matchAll : {true, false})
            for (qsizetype w = 0; w < words.size(); ++w) {
                // One word, and two (this one with the next one).
                for (const QStringList &query : {QStringList{words[w]},
                                                 QStringList{words[w], words[(w + 1) % words.size()]}}) {
                    const QStringList compared = comparedWords(query, caseSensitive);
                    const Matcher matcher(compared, matchAll, caseSensitive);
                    std::size_t next = matcher.find(items, 0, true);
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        const bool expected = items[i].text && reads(*items[i].text, compared, matchAll, caseSensitive);
                        if (items[i].text)
                            ASSERT_EQ(matcher.matches(*items[i].text), expected)
                                << qPrintable(query.join(u'|')) << " in " << qPrintable(items[i].text->flat)
                                << " case " << caseSensitive << " all " << matchAll;
                        ASSERT_EQ(next == i, expected)
                            << qPrintable(query.join(u'|')) << " at " << i << " case " << caseSensitive;
                        if (next == i)
                            next = matcher.find(items, i + 1, true);
                        ++checked;
                    }
                    EXPECT_EQ(next, items.size());
                }
            }
    EXPECT_GT(checked, 0);
}

TEST(TextSignature, LeavesOutTextsByTheirUnitsAndPairs)
{
    const WABKTextSignature text(foldedKey(QStringLiteral("First5485 Last635")));
    struct Case { const char *word; bool mayHold; bool exact; };
    const Case cases[] = {
        {"f", true, true},   {"q", false, true},  {"5", true, true},   {" ", true, false},
        {"first", true, false}, {"t5", true, false}, {"t1", false, false}, {"tsrif", false, false},
    };
    for (const Case &c : cases) {
        const WABKTextSignature::Word word(QString::fromLatin1(c.word));
        EXPECT_EQ(text.mayHold(word), c.mayHold) << c.word;
        EXPECT_EQ(word.isExact(), c.exact) << c.word;
    }
}
