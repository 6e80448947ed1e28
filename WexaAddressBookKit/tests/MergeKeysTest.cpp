// Contact merge keys: list joins, the case rule, passes of other prefixes,
// RTF and styled text, label-indexed keys, ratings, dates on a fixed clock.

#include "MergeFixture.h"
#include "WABKMergeResources.h"
#include "WCKPersonMergeKeys.h"
#include "WFKDateFormatter.h"

#include <QObject>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace mergetest;
namespace M = WCKPersonMerge;

namespace {

QString month(int m)
{
    return WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(QDateTime(QDate(2020, m, 15), QTime(12, 0)));
}

QString rating(int n) { return WABKMergeResources::localized(QStringLiteral("RATING_%1").arg(n)); }

class FixedClock : public ::testing::Test
{
protected:
    void at(QDate date) { M::setClock([date] { return QDateTime(date, QTime(9, 30)); }); }
    void TearDown() override { M::setClock({}); }
};

} // namespace

TEST(MergeKeys, KeyListHoldsEveryPathUnderBothPrefixesAndTheDateKeys)
{
    const QStringList &keys = M::mergeKeys();
    for (const char *key : {"${contact.firstname}", "${me.firstname}", "${contact.address.postal.work}",
                            "${me.customfield.#6}", "${contact.categories}", "${date.nextmonth}", "${time.short}"})
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
    int contactKeys = 0, meKeys = 0;
    for (const QString &key : keys) {
        contactKeys += key.startsWith(QLatin1String("${contact."));
        meKeys += key.startsWith(QLatin1String("${me."));
    }
    EXPECT_EQ(contactKeys, meKeys);
    // Every listed contact path has a value computation: a filled contact
    // leaves no listed key of its prefix in the merged text.
    const WCKPersonPtr anna = named(QStringLiteral("Anna"));
    for (const QString &key : keys)
        if (key.startsWith(QLatin1String("${contact."))) {
            EXPECT_FALSE(M::mergeFromTemplate(anna.get(), key, QStringLiteral("contact")).contains(QLatin1String("${")))
                << key.toStdString();
        }
}

TEST(MergeKeys, ListMergeJoinsNonEmptyValuesOnly)
{
    const WCKPersonPtr anna = named(QStringLiteral("Anna")), bob = named(QStringLiteral("Bob")),
                       none = named({}, QStringLiteral("Nobody"));
    struct Case {
        const char *name;
        QList<WCKPersonPtr> contacts;
        const char *expected;
    } cases[] = {
        {"two", {anna, bob}, "Dear Anna, Bob."},
        {"empty in the middle", {anna, none, bob}, "Dear Anna, Bob."},
        {"empty first", {none, bob}, "Dear Bob."},
        {"empty last", {anna, none}, "Dear Anna."},
        {"null placeholder", {anna, nullptr, bob}, "Dear Anna, Bob."},
        {"no contact", {}, "Dear ."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(M::mergeFromTemplate(QStringLiteral("Dear ${contact.firstname}."), c.contacts), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(MergeKeys, OtherCapitalsAreFilledOnlyBesideTheListedKey)
{
    const WCKPersonPtr anna = named(QStringLiteral("Anna"));
    const QList<WCKPersonPtr> both{anna, named(QStringLiteral("Ben"))};
    const struct
    {
        const char *templ;
        const char *single; // merged with Anna alone
        const char *list;   // merged with Anna and Ben
    } cases[] = {
        // Alone, a key in other capitals is not a listed key.
        {"${CONTACT.FirstName}", "${CONTACT.FirstName}", "${CONTACT.FirstName}"},
        {"${contact.FirstName}", "${contact.FirstName}", "${contact.FirstName}"},
        // Beside the listed key, every spelling of it is filled, whichever
        // part carries the other capitals and whichever comes first.
        {"${CONTACT.FirstName} ${contact.firstname}", "Anna Anna", "Anna, Ben Anna, Ben"},
        {"${contact.FirstName} ${contact.firstname}", "Anna Anna", "Anna, Ben Anna, Ben"},
        {"${contact.firstname}/${contact.FIRSTNAME}.", "Anna/Anna.", "Anna, Ben/Anna, Ben."},
    };
    for (const auto &c : cases) {
        const QString templ = QString::fromUtf8(c.templ);
        EXPECT_EQ(M::mergeFromTemplate(anna.get(), templ, QStringLiteral("contact")), QString::fromUtf8(c.single))
            << c.templ;
        EXPECT_EQ(M::mergeFromTemplate(templ, both), QString::fromUtf8(c.list)) << c.templ;
    }
}

TEST(MergeKeys, PassesLeaveOtherPrefixesAndAMissingMeEmptiesItsKeys)
{
    const WCKPersonPtr anna = named(QStringLiteral("Anna"));
    const QString templ = QStringLiteral("${contact.firstname}/${me.firstname}/${date.long}/${contact.frstname}");
    const QString afterContact = M::mergeFromTemplate(anna.get(), templ, QStringLiteral("contact"));
    EXPECT_EQ(afterContact, QStringLiteral("Anna/${me.firstname}/${date.long}/${contact.frstname}"));
    const WCKPersonPtr me = named(QStringLiteral("Zoé"));
    EXPECT_EQ(M::mergeFromTemplate(me.get(), afterContact, QStringLiteral("me")),
              QStringLiteral("Anna/Zoé/${date.long}/${contact.frstname}"));
    // No "me" card: its keys (label-indexed ones too) become empty.
    EXPECT_EQ(M::mergeFromTemplate(nullptr, afterContact + QStringLiteral("${me.phone.label[Car]}"), QStringLiteral("me")),
              QStringLiteral("Anna//${date.long}/${contact.frstname}"));
    // A misspelt key is unknown to the list but its value is the empty text.
    EXPECT_EQ(M::mergeForKey(anna.get(), QStringLiteral("${contact.frstname}"), QStringLiteral("contact")), QString());
    EXPECT_EQ(M::mergeForKey(anna.get(), QStringLiteral("${me.firstname}"), QStringLiteral("contact")),
              QStringLiteral("${me.firstname}"));
    EXPECT_EQ(M::emptyMergeFromTemplate(QStringLiteral("a${me.lastname}b${contact.lastname}"), QStringLiteral("me")),
              QStringLiteral("ab${contact.lastname}"));
}

TEST(MergeKeys, ValuesThatReadLikeKeysStayText)
{
    // A contact's value is data: one that spells another key of the same
    // pass is not filled in turn, whichever of the two keys the list holds first.
    const WCKPersonPtr p = card({{kWCKFirstNameProperty, QStringLiteral("${contact.lastname}")},
                                 {kWCKLastNameProperty, QStringLiteral("Berg")},
                                 {kWCKNicknameProperty, QStringLiteral("${contact.firstname}")}});
    EXPECT_EQ(M::mergeFromTemplate(p.get(), QStringLiteral("${contact.firstname}|${contact.lastname}|${contact.nickname}"),
                                   QStringLiteral("contact")),
              QStringLiteral("${contact.lastname}|Berg|${contact.firstname}"));
    // The same template merged again for another contact is split again.
    const WCKPersonPtr q = named(QStringLiteral("Anna"), QStringLiteral("Dumas"));
    EXPECT_EQ(M::mergeFromTemplate(q.get(), QStringLiteral("${contact.firstname}|${contact.lastname}|${contact.nickname}"),
                                   QStringLiteral("contact")),
              QStringLiteral("Anna|Dumas|"));
}

TEST(MergeKeys, RtfModeEscapesValuesAndFillsBothForms)
{
    const WCKPersonPtr p = card({{kWCKLastNameProperty, QStringLiteral("{\\field evil} Müller")}});
    const QString merged = M::mergeFromTemplate(p.get(), QStringLiteral("{\\rtf1 ${contact.lastname} / $\\{contact.lastname\\}}"),
                                                QStringLiteral("contact"), true);
    const QString value = QStringLiteral("\\{\\\\field evil\\} M\\u252?ller");
    EXPECT_EQ(merged, QStringLiteral("{\\rtf1 ") + value + QStringLiteral(" / ") + value + QLatin1Char('}'));
    EXPECT_EQ(M::escapedKey(QStringLiteral("${contact.lastname}")), QStringLiteral("$\\{contact.lastname\\}"));
    // Characters above U+7FFF are written as negative numbers, as RTF reads them.
    EXPECT_EQ(M::rtfEscaped(QString(QChar(0x9AD8))), QStringLiteral("\\u-25896?"));
}

TEST(MergeKeys, StyledTextKeepsBracesAndTheKeysStyling)
{
    const WCKPersonPtr p = card({{kWCKFirstNameProperty, QStringLiteral("{Anna}\\")},
                                 {kWCKPhoneProperty, multi({{QStringLiteral("Car"), QStringLiteral("555-1")}})}});
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Hello "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("${contact.firstname}"), bold);
    cursor.insertText(QStringLiteral(" call ${contact.phone.label[Car]}"), QTextCharFormat());
    M::mergeFromAttributedTemplate(p.get(), document, QStringLiteral("contact"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hello {Anna}\\ call 555-1"));
    QTextCursor probe(&document);
    probe.setPosition(8);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    probe.setPosition(document.toPlainText().size());
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);
}

TEST(MergeKeys, LabelIndexedKeys)
{
    const WCKPersonPtr p = card({{kWCKPhoneProperty, multi({{kWCKWorkLabel, QStringLiteral("01")},
                                                            {QStringLiteral("Car"), QStringLiteral("02")},
                                                            {QStringLiteral("Car"), QStringLiteral("03")}})},
                                 {kWCKAddressProperty,
                                  multi({{QStringLiteral("Cabin"), QVariantMap{{kWCKAddressCityKey, QStringLiteral("Oslo")},
                                                                               {kWCKAddressZIPKey, QStringLiteral("0150")}}}})}});
    struct Case {
        const char *templ;
        const char *expected;
    } cases[] = {
        {"${contact.phone.label[Car]}", "02"},
        {"${contact.phone.label[car]}", ""},
        {"${contact.phone.label[Boat]}!", "!"},
        {"${contact.address.city.label[Cabin]} ${contact.address.zip.label[Cabin]}", "Oslo 0150"},
        // an earlier closing elsewhere disables nothing
        {"a]} ${contact.phone.label[Car]}", "a]} 02"},
        // an opening with no closing stays text, and the keys after it are filled
        {"${contact.email.label[Work ${contact.phone.label[Car]}", "${contact.email.label[Work 02"},
        {"${contact.email.label[Work", "${contact.email.label[Work"},
        {"${me.phone.label[Car]}", "${me.phone.label[Car]}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(M::mergeFromTemplate(p.get(), QString::fromUtf8(c.templ), QStringLiteral("contact")), QString::fromUtf8(c.expected))
            << c.templ;
}

TEST(MergeKeys, LabelIndexedKeysInOtherCapitalsAreFilledOnlyBesideOneWrittenAsListed)
{
    const WCKPersonPtr a = card({{kWCKPhoneProperty, multi({{QStringLiteral("Car"), QStringLiteral("02")},
                                                            {QStringLiteral("CAR"), QStringLiteral("07")}})}});
    const WCKPersonPtr b = card({{kWCKPhoneProperty, multi({{QStringLiteral("Car"), QStringLiteral("09")}})}});
    const struct
    {
        const char *templ;
        const char *single; // merged with a alone
        const char *list;   // merged with a and b
    } cases[] = {
        // The kind in other capitals, alone: not a label-indexed key.
        {"${contact.PHONE.label[Car]}", "${contact.PHONE.label[Car]}", "${contact.PHONE.label[Car]}"},
        {"${contact.phone.LABEL[Car]}", "${contact.phone.LABEL[Car]}", "${contact.phone.LABEL[Car]}"},
        // The prefix is matched in any letters.
        {"${CONTACT.phone.label[Car]}", "02", "02, 09"},
        // Beside the key written as listed, its other spellings take its
        // value, the label's letters included.
        {"${contact.PHONE.label[CAR]} ${contact.phone.label[Car]}", "02 02", "02, 09 02, 09"},
        // Written as listed, a label in other letters is a label of its own.
        {"${contact.phone.label[CAR]} ${contact.phone.label[Car]}", "07 02", "07 02, 09"},
    };
    for (const auto &c : cases) {
        const QString templ = QString::fromUtf8(c.templ);
        EXPECT_EQ(M::mergeFromTemplate(a.get(), templ, QStringLiteral("contact")), QString::fromUtf8(c.single)) << c.templ;
        EXPECT_EQ(M::mergeFromTemplate(templ, {a, b}), QString::fromUtf8(c.list)) << c.templ;
        QTextDocument document(templ);
        M::mergeFromAttributedTemplate(a.get(), document, QStringLiteral("contact"));
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.single)) << c.templ;
    }
}

TEST(MergeKeys, LabelIndexedKeysJoinInListMergeWithoutAPlainKey)
{
    const WCKPersonPtr a = card({{kWCKPhoneProperty, multi({{QStringLiteral("Car"), QStringLiteral("02")}})}});
    const WCKPersonPtr b = named(QStringLiteral("Bob"));
    const WCKPersonPtr c = card({{kWCKPhoneProperty, multi({{QStringLiteral("Car"), QStringLiteral("09")}})}});
    EXPECT_EQ(M::mergeFromTemplate(QStringLiteral("[${contact.phone.label[Car]}]"), {a, b, c}), QStringLiteral("[02, 09]"));
}

// The replacement pair changes the values of listed keys, each time it
// occurs, in a one-contact and a list merge; label-indexed keys take their
// entries as they are.
TEST(MergeKeys, TheReplacementPairChangesListedValuesOnly)
{
    const WCKPersonPtr a = card({{kWCKFirstNameProperty, QStringLiteral("Ann;Marie;")},
                                 {kWCKPhoneProperty, multi({{QStringLiteral("Car"), QStringLiteral("01;02")}})}});
    const WCKPersonPtr b = named(QStringLiteral("Bo;b"));
    const M::MergeOptions options{.replace = QStringLiteral(";"), .replacement = QStringLiteral(" ")};
    const QString templ = QStringLiteral("${contact.firstname}|${contact.phone.label[Car]}");
    EXPECT_EQ(M::mergeFromTemplate(a.get(), templ, QStringLiteral("contact"), false, options),
              QStringLiteral("Ann Marie |01;02"));
    EXPECT_EQ(M::mergeFromTemplate(templ, {a, b}, false, options), QStringLiteral("Ann Marie , Bo b|01;02"));
    // Without a replacement nothing is replaced.
    EXPECT_EQ(M::mergeFromTemplate(a.get(), templ, QStringLiteral("contact"), false, {.replace = QStringLiteral(";")}),
              QStringLiteral("Ann;Marie;|01;02"));
}

TEST(MergeKeys, ComputedValues)
{
    const WCKPersonPtr p = card({{kWCKFirstNameProperty, QStringLiteral("Anna")},
                                 {kWCKLastNameProperty, QStringLiteral("Berg")},
                                 {kWCKNoteProperty, QStringLiteral("one\ntwo\n\nthree")},
                                 {kWCKCustomFieldProperty, multi({{QStringLiteral("a"), QStringLiteral("A")},
                                                                  {QStringLiteral("b"), QStringLiteral("B")}})},
                                 {kWCKRelatedNamesProperty, multi({{kWCKSpouseLabel, QStringLiteral("Tom")}})}});
    const WCKPersonPtr noFirst = card({{kWCKLastNameProperty, QStringLiteral("Berg")},
                                       {kWCKRelatedNamesProperty, multi({{kWCKSpouseLabel, QStringLiteral("Tom")}})}});
    const M::MergeOptions notes{.notesCharacterSet = QStringLiteral("\n")};
    struct Case {
        WCKPersonPtr person;
        const char *key;
        QString expected;
    } cases[] = {
        {p, "${contact.customfield.#2}", QStringLiteral("B")},
        {p, "${contact.customfield.#3}", QString()},
        {p, "${contact.name_and_spouse}", QStringLiteral("Anna and Tom")},
        {noFirst, "${contact.name_and_spouse}", QString()},
        {p, "${contact.relatedname.spouse}", QStringLiteral("Tom")},
        {p, "${contact.note}", QStringLiteral("one two  three")},
        {p, "${contact.categories}", QString()},
        {p, "${contact.address.city.home}", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(M::mergeForKey(c.person.get(), QString::fromUtf8(c.key), QStringLiteral("contact"), notes), c.expected)
            << c.key;
}

TEST(MergeKeys, RatingIsClampedToTheSixTexts)
{
    EXPECT_NE(rating(0), rating(5)) << "the library's strings table is not the one loaded";
    for (const auto &[value, shown] : {std::pair{7, 5}, {-1, 0}, {3, 3}, {0, 0}, {5, 5}}) {
        const WCKPersonPtr p = card({{kWCKRatingProperty, value}});
        EXPECT_EQ(M::mergeForKey(p.get(), QStringLiteral("${contact.rating}"), QStringLiteral("contact")), rating(shown))
            << value;
    }
}

namespace {

class Categories : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &id) const { return findChild<QObject *>(id); }
    void add(const QString &id, const QString &name)
    {
        auto *c = new QObject(const_cast<Categories *>(this));
        c->setObjectName(id);
        c->setProperty("name", name);
    }
};

} // namespace

TEST(MergeKeys, CategoriesNeedTheController)
{
    const WCKPersonPtr p = named(QStringLiteral("Anna"));
    p->addCategoriesIds({QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("gone")});
    Categories controller;
    controller.add(QStringLiteral("c1"), QStringLiteral("Clients"));
    controller.add(QStringLiteral("c2"), QStringLiteral("Golf"));
    const M::MergeOptions options{.categoryController = &controller};
    EXPECT_EQ(M::mergeForKey(p.get(), QStringLiteral("${contact.categories}"), QStringLiteral("contact"), options),
              QStringLiteral("Clients, Golf"));
    EXPECT_EQ(M::mergeForKey(p.get(), QStringLiteral("${contact.categories}"), QStringLiteral("contact")), QString());
}

TEST_F(FixedClock, MonthsAcrossYearEnds)
{
    at(QDate(2027, 1, 10));
    EXPECT_EQ(M::mergeDatesFromTemplate(QStringLiteral("${date.previousmonth}|${date.thismonth}|$\\{date.nextmonth\\}|${date.thisyear}")),
              QStringLiteral("%1|%2|%3|2027").arg(month(12), month(1), month(2)));
    at(QDate(2026, 12, 3));
    EXPECT_EQ(M::mergeDatesFromTemplate(QStringLiteral("${date.nextmonth} ${contact.firstname}")),
              month(1) + QStringLiteral(" ${contact.firstname}"));
}

#include "MergeKeysTest.moc"

// The merge of messages and documents: dates, then the contacts, then "me",
// with the values written for the text they enter.
TEST_F(FixedClock, OneMergeFillsDatesContactsAndMeForEachKindOfText)
{
    at(QDate(2020, 12, 31));
    const WCKPersonPtr anna = card({{kWCKFirstNameProperty, QStringLiteral("Anna")},
                                    {kWCKOrganizationProperty, QStringLiteral("<b>A & B</b>")},
                                    {kWCKUnitTwoProperty, QStringLiteral("Lab")},
                                    {kWCKPhoneProperty, multi({{kWCKPhoneMobileWorkLabel, QStringLiteral("555-1")},
                                                               {QStringLiteral("Car"), QStringLiteral("555-2")}})}});
    const WCKPersonPtr bob = named(QStringLiteral("Bob"));
    const WCKPersonPtr me = named(QStringLiteral("Mia"));
    const QString templ = QStringLiteral("${date.nextmonth}|${contact.firstname}|${contact.organization}|"
                                         "${contact.department2}|${contact.phone.mobile.work}|"
                                         "${contact.phone.label[Car]}|${me.firstname}");
    struct Case {
        const char *what;
        QList<WCKPersonPtr> contacts;
        const WCKPerson *me;
        M::Escaping escaping;
        QString expected;
    } cases[] = {
        {"one contact, plain", {anna}, me.get(), M::Escaping::None,
         month(1) + QStringLiteral("|Anna|<b>A & B</b>|Lab|555-1|555-2|Mia")},
        {"two contacts join their values", {anna, bob}, me.get(), M::Escaping::None,
         month(1) + QStringLiteral("|Anna, Bob|<b>A & B</b>|Lab|555-1|555-2|Mia")},
        {"HTML escapes every value, label-indexed ones too", {anna}, me.get(), M::Escaping::Html,
         month(1) + QStringLiteral("|Anna|&lt;b&gt;A &amp; B&lt;/b&gt;|Lab|555-1|555-2|Mia")},
        {"no me card empties its keys", {anna}, nullptr, M::Escaping::None,
         month(1) + QStringLiteral("|Anna|<b>A & B</b>|Lab|555-1|555-2|")},
        {"RTF escapes braces", {anna}, me.get(), M::Escaping::Rtf,
         month(1) + QStringLiteral("|Anna|<b>A & B</b>|Lab|555-1|555-2|Mia")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(M::mergeTemplate(templ, c.contacts, c.me, c.escaping), c.expected) << c.what;

    // The one-contact form gives the same text as a list of that contact.
    EXPECT_EQ(M::mergeTemplate(templ, anna.get(), me.get(), M::Escaping::Html),
              M::mergeTemplate(templ, QList<WCKPersonPtr>{anna}, me.get(), M::Escaping::Html));
    // A contact's text that reads like a date key stays text.
    const WCKPersonPtr tricky = named(QStringLiteral("${date.thisyear}"));
    EXPECT_EQ(M::mergeTemplate(QStringLiteral("${contact.firstname}"), tricky.get(), nullptr),
              QStringLiteral("${date.thisyear}"));
    // The escaped forms of RTF text are filled too.
    EXPECT_EQ(M::mergeTemplate(QStringLiteral("$\\{contact.firstname\\} {x}"), tricky.get(), nullptr, M::Escaping::Rtf),
              QStringLiteral("$\\{date.thisyear\\} {x}"));
}
