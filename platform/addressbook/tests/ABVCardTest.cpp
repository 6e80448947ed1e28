#include "ABTestBook.h"

#include "platform/addressbook/ABPropertyRegistry.h"
#include "platform/addressbook/ABVCard.h"

#include <QScopeGuard>
#include <QSet>

using namespace platform;
using namespace abtest;

namespace {

const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffdb004300") + QByteArray(90, '\x7f');
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001") + QByteArray(40, '\x01');

// base64 folded the way other programs write it (continuation lines begin with a space).
QByteArray folded(const QByteArray &data, int width = 60)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += width)
        out += (i ? "\r\n " : "") + b64.mid(i, width);
    return out;
}

QByteArray fixture(QByteArray text)
{
    text.replace("%JPEG%", folded(kJpeg));
    text.replace("%PNG%", folded(kPng));
    text.replace("\n", "\r\n");
    return text;
}

const char *const kApple = R"(BEGIN:VCARD
VERSION:3.0
N:Appleseed;Johnny;Q.;Dr.;Jr.
FN:Dr. Johnny Q. Appleseed Jr.
ORG:Apple Seeds\; Trees Inc.;Orchards
TITLE:Chief Grower
EMAIL;type=INTERNET;type=WORK:johnny@seeds.example
EMAIL;type=INTERNET;type=HOME;type=pref:johnny@home.example
item1.EMAIL;type=INTERNET:jq@gym.example
item1.X-ABLabel:Gym
TEL;type=CELL;type=VOICE;type=pref:+1 555 0101
TEL;type=WORK;type=FAX:+1 555 0102
TEL;type=iPhone:+1 555 0103
item2.ADR;type=HOME;type=pref:;;1 Infinite Loop\nBuilding 2;Cupertino;CA;95014;United States
item2.X-ABADR:us
item3.URL;type=pref:https://seeds.example
item3.X-ABLabel:_$!<HomePage>!$_
item4.X-ABDATE;type=pref:2004-06-01
item4.X-ABLabel:_$!<Anniversary>!$_
item5.X-ABRELATEDNAMES;type=pref:Jane
item5.X-ABLabel:_$!<Spouse>!$_
X-AIM;type=HOME;type=pref:johnnyaim
BDAY;value=date:1975-04-01
NOTE:Likes apples\, pears\; and \\backslashes\\.\nSecond line
PHOTO;ENCODING=b;TYPE=JPEG:%JPEG%
X-ABShowAs:COMPANY
X-ABUID:5AD380FD-B2DE-4261-BA99-DE1D1DB52FBE:ABPerson
END:VCARD
)";

const char *const kGoogle = R"(BEGIN:VCARD
VERSION:3.0
FN:Zoë Ünal
N:Ünal;Zoë;;;
EMAIL;TYPE=INTERNET;TYPE=HOME:zoe@example.com
EMAIL;TYPE=INTERNET:zoe.other@example.com
TEL;TYPE=CELL:+49 151 0000000
item1.TEL:+49 30 1234567
item1.X-ABLabel:Studio
ADR;TYPE=WORK:;;Friedrichstraße 1;Berlin;;10117;Deutschland;;
item2.URL:http\://zoe.example.com
item2.X-ABLabel:PROFILE
BDAY:1990-12-24
NOTE:Ünïcödé note that an exporter had folded in the middle of a wo
 rd and of a multi-byte letter: Ü
CATEGORIES:myContacts
PHOTO:data:image/png;base64,%PNG%
END:VCARD
)";

const char *const kEvolution = R"(BEGIN:VCARD
VERSION:3.0
UID:pas-id-4F0A1B2C00000001
FN:Jean Dupont
N:Dupont;Jean;;;
X-EVOLUTION-FILE-AS:Dupont\, Jean
NICKNAME:Jeannot
EMAIL;TYPE=WORK;X-EVOLUTION-UI-SLOT=1:jean.dupont@travail.example
TEL;TYPE=HOME,VOICE;X-EVOLUTION-UI-SLOT=1:+33 1 23 45 67 89
TEL;TYPE="CELL";X-EVOLUTION-UI-SLOT=2:+33 6 12 34 56 78
ADR;TYPE=HOME:;;3 place de l'Église;Lyon;;69002;France
LABEL;TYPE=HOME:3 place de l'Église\nLyon 69002\nFrance
PHOTO;ENCODING=b;TYPE="image/png":%PNG%
X-JABBER;X-EVOLUTION-UI-SLOT=1:jean@jabber.example
REV:2023-01-05T10:00:00Z
END:VCARD
)";

const char *const kOldPhone = R"(BEGIN:VCARD
VERSION:2.1
N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen
FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller
TEL;CELL;PREF:+49 170 1111111
TEL;WORK;VOICE:+49 89 2222222
NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Erste Zeile=0D=0Azweite mit =C3=BC, de=
r weich umbrochen wurde_mit_Unterstrich
PHOTO;BASE64:
 %JPEG%

END:VCARD
)";

// A person's card from a program that writes no N: a full name and the
// company the person works for; words for a birthday, categories and a
// picture whose data URI has its comma escaped.
const char *const kNoStructuredName = R"(BEGIN:VCARD
VERSION:3.0
FN:Jane Doe
ORG:Acme Corp.
CATEGORIES:Friends,Work\, Home,Friends
BDAY;VALUE=text:circa 1800
PHOTO;VALUE=uri:data:image/png;base64\,%PNG%
END:VCARD
)";

// Cards of companies: said by a server's kind, by vCard 4's KIND (with no
// ORG), or by a full name that is the company's.
const char *const kServerCompany = R"(BEGIN:VCARD
VERSION:3.0
N:;;;;
FN:Acme Corp.
ORG:Acme Corp.;Sales
X-ADDRESSBOOKSERVER-KIND:org
BDAY:--0415
END:VCARD
)";

const char *const kKindOrg = R"(BEGIN:VCARD
VERSION:4.0
KIND:org
FN:Widgets Ltd
END:VCARD
)";

const char *const kFullNameIsTheCompany = R"(BEGIN:VCARD
VERSION:3.0
FN:Solo Trader
ORG:Solo Trader
END:VCARD
)";

struct Expect
{
    QString property;
    int index; // -1: a single value; else the multi-value entry
    QString label;
    QVariant value;
};

struct CardCase
{
    const char *name;
    const char *text;
    QByteArray picture;
    QList<Expect> expects;
    int primaryEmail = -1; // index of the primary e-mail entry, -1 to skip
};

QList<CardCase> cardCases()
{
    const QString homePage = kABHomePageLabel;
    return {
        {"apple", kApple, kJpeg,
         {{kABLastNameProperty, -1, {}, QStringLiteral("Appleseed")},
          {kABFirstNameProperty, -1, {}, QStringLiteral("Johnny")},
          {kABMiddleNameProperty, -1, {}, QStringLiteral("Q.")},
          {kABTitleProperty, -1, {}, QStringLiteral("Dr.")},
          {kABSuffixProperty, -1, {}, QStringLiteral("Jr.")},
          {kABOrganizationProperty, -1, {}, QStringLiteral("Apple Seeds; Trees Inc.")},
          {kABDepartmentProperty, -1, {}, QStringLiteral("Orchards")},
          {kABJobTitleProperty, -1, {}, QStringLiteral("Chief Grower")},
          {kABEmailProperty, 0, kABWorkLabel, QStringLiteral("johnny@seeds.example")},
          {kABEmailProperty, 1, kABHomeLabel, QStringLiteral("johnny@home.example")},
          {kABEmailProperty, 2, QStringLiteral("Gym"), QStringLiteral("jq@gym.example")},
          {kABPhoneProperty, 0, kABPhoneMobileLabel, QStringLiteral("+1 555 0101")},
          {kABPhoneProperty, 1, kABPhoneWorkFAXLabel, QStringLiteral("+1 555 0102")},
          {kABPhoneProperty, 2, kABPhoneiPhoneLabel, QStringLiteral("+1 555 0103")},
          {kABAddressProperty, 0, kABHomeLabel,
           QVariantMap{{kABAddressStreetKey, QStringLiteral("1 Infinite Loop\nBuilding 2")},
                       {kABAddressCityKey, QStringLiteral("Cupertino")},
                       {kABAddressStateKey, QStringLiteral("CA")},
                       {kABAddressZIPKey, QStringLiteral("95014")},
                       {kABAddressCountryKey, QStringLiteral("United States")},
                       {kABAddressCountryCodeKey, QStringLiteral("us")}}},
          {kABURLsProperty, 0, homePage, QStringLiteral("https://seeds.example")},
          {kABOtherDatesProperty, 0, kABAnniversaryLabel, QDate(2004, 6, 1)},
          {kABRelatedNamesProperty, 0, kABSpouseLabel, QStringLiteral("Jane")},
          {kABAIMInstantProperty, 0, kABHomeLabel, QStringLiteral("johnnyaim")},
          {kABBirthdayProperty, -1, {}, QDate(1975, 4, 1)},
          {kABNoteProperty, -1, {}, QStringLiteral("Likes apples, pears; and \\backslashes\\.\nSecond line")},
          {kABPersonFlags, -1, {}, kABShowAsCompany},
          {kABUIDProperty, -1, {}, QStringLiteral("5AD380FD-B2DE-4261-BA99-DE1D1DB52FBE:ABPerson")}},
         1},
        {"google", kGoogle, kPng,
         {{kABLastNameProperty, -1, {}, QStringLiteral("Ünal")},
          {kABFirstNameProperty, -1, {}, QStringLiteral("Zoë")},
          {kABEmailProperty, 0, kABHomeLabel, QStringLiteral("zoe@example.com")},
          {kABEmailProperty, 1, kABOtherLabel, QStringLiteral("zoe.other@example.com")},
          {kABPhoneProperty, 0, kABPhoneMobileLabel, QStringLiteral("+49 151 0000000")},
          {kABPhoneProperty, 1, QStringLiteral("Studio"), QStringLiteral("+49 30 1234567")},
          {kABAddressProperty, 0, kABWorkLabel,
           QVariantMap{{kABAddressStreetKey, QStringLiteral("Friedrichstraße 1")},
                       {kABAddressCityKey, QStringLiteral("Berlin")},
                       {kABAddressZIPKey, QStringLiteral("10117")},
                       {kABAddressCountryKey, QStringLiteral("Deutschland")}}},
          {kABURLsProperty, 0, QStringLiteral("PROFILE"), QStringLiteral("http://zoe.example.com")},
          {kABBirthdayProperty, -1, {}, QDate(1990, 12, 24)},
          {kABCategoriesProperty, -1, {}, QStringList{QStringLiteral("myContacts")}},
          {kABNoteProperty, -1, {},
           QStringLiteral("Ünïcödé note that an exporter had folded in the middle of a word and of a multi-byte letter: Ü")}},
         0},
        {"evolution", kEvolution, kPng,
         {{kABLastNameProperty, -1, {}, QStringLiteral("Dupont")},
          {kABFirstNameProperty, -1, {}, QStringLiteral("Jean")},
          {kABNicknameProperty, -1, {}, QStringLiteral("Jeannot")},
          {kABEmailProperty, 0, kABWorkLabel, QStringLiteral("jean.dupont@travail.example")},
          {kABPhoneProperty, 0, kABHomeLabel, QStringLiteral("+33 1 23 45 67 89")},
          {kABPhoneProperty, 1, kABPhoneMobileLabel, QStringLiteral("+33 6 12 34 56 78")},
          {kABAddressProperty, 0, kABHomeLabel,
           QVariantMap{{kABAddressStreetKey, QStringLiteral("3 place de l'Église")},
                       {kABAddressCityKey, QStringLiteral("Lyon")},
                       {kABAddressZIPKey, QStringLiteral("69002")},
                       {kABAddressCountryKey, QStringLiteral("France")}}},
          {kABJabberInstantProperty, 0, kABOtherLabel, QStringLiteral("jean@jabber.example")}},
         0},
        {"quoted-printable 2.1", kOldPhone, kJpeg,
         {{kABLastNameProperty, -1, {}, QStringLiteral("Müller")},
          {kABFirstNameProperty, -1, {}, QStringLiteral("Jürgen")},
          {kABPhoneProperty, 0, kABPhoneMobileLabel, QStringLiteral("+49 170 1111111")},
          {kABPhoneProperty, 1, kABWorkLabel, QStringLiteral("+49 89 2222222")},
          {kABNoteProperty, -1, {},
           QStringLiteral("Erste Zeile\r\nzweite mit ü, der weich umbrochen wurde_mit_Unterstrich")}}},
        {"full name and company, no N", kNoStructuredName, kPng,
         {{kABFirstNameProperty, -1, {}, QStringLiteral("Jane Doe")},
          {kABOrganizationProperty, -1, {}, QStringLiteral("Acme Corp.")},
          {kABPersonFlags, -1, {}, QVariant()},
          {kABCategoriesProperty, -1, {}, QStringList{QStringLiteral("Friends"), QStringLiteral("Work, Home")}},
          {kABBirthdayProperty, -1, {}, QVariant()},
          {kABBirthdayTextProperty, -1, {}, QStringLiteral("circa 1800")}}},
        {"company by a server's kind", kServerCompany, {},
         {{kABFirstNameProperty, -1, {}, QVariant()},
          {kABOrganizationProperty, -1, {}, QStringLiteral("Acme Corp.")},
          {kABDepartmentProperty, -1, {}, QStringLiteral("Sales")},
          {kABPersonFlags, -1, {}, kABShowAsCompany},
          {kABBirthdayTextProperty, -1, {}, QStringLiteral("--0415")}}},
        {"company by KIND, no ORG", kKindOrg, {},
         {{kABFirstNameProperty, -1, {}, QVariant()},
          {kABOrganizationProperty, -1, {}, QStringLiteral("Widgets Ltd")},
          {kABPersonFlags, -1, {}, kABShowAsCompany}}},
        {"full name that is the company's", kFullNameIsTheCompany, {},
         {{kABFirstNameProperty, -1, {}, QVariant()},
          {kABOrganizationProperty, -1, {}, QStringLiteral("Solo Trader")}}},
    };
}

} // namespace

TEST(ABVCard, CardsOfOtherProgramsImportWithTheRightValues)
{
    for (const CardCase &c : cardCases()) {
        SCOPED_TRACE(c.name);
        const auto people = ABVCard::parse(fixture(c.text));
        ASSERT_EQ(people.size(), 1);
        const ABPersonPtr p = people.first();
        EXPECT_EQ(p->imageData(), c.picture);
        for (const Expect &e : c.expects) {
            SCOPED_TRACE(e.property.toStdString() + " #" + std::to_string(e.index));
            const QVariant v = p->valueForProperty(e.property);
            if (e.index < 0) {
                EXPECT_EQ(v, e.value) << v.toString().toStdString();
                continue;
            }
            const auto mv = ABMultiValue::fromVariant(v);
            ASSERT_TRUE(mv);
            EXPECT_EQ(mv->labelAtIndex(e.index), e.label);
            EXPECT_EQ(mv->valueAtIndex(e.index), e.value) << mv->valueAtIndex(e.index).toString().toStdString();
        }
        if (c.primaryEmail >= 0) {
            const auto emails = ABMultiValue::fromVariant(p->valueForProperty(kABEmailProperty));
            EXPECT_EQ(emails->primaryIdentifier(), emails->identifierAtIndex(c.primaryEmail));
        }
    }
}

TEST(ABVCard, SeveralCardsParseInOrderAndOutsideIdsAreNotTrusted)
{
    QByteArray all = fixture(kEvolution) + "junk between cards\r\n" + fixture(kGoogle);
    all.replace("pas-id-4F0A1B2C00000001", "../../etc/passwd");
    const auto people = ABVCard::parse(all);
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0]->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Jean"));
    EXPECT_EQ(people[1]->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Zoë"));
    EXPECT_TRUE(abUniqueIdHasType(people[0]->uniqueId(), kABPersonRecordType));
    EXPECT_NE(people[0]->uniqueId(), people[1]->uniqueId());

    QByteArray forged = fixture(kApple);
    forged.replace("5AD380FD-B2DE-4261-BA99-DE1D1DB52FBE:ABPerson", "x:ABGroup");
    EXPECT_TRUE(abUniqueIdHasType(ABVCard::parse(forged).first()->uniqueId(), kABPersonRecordType));
    EXPECT_EQ(ABPerson::fromVCardRepresentation(all)->valueForProperty(kABFirstNameProperty).toString(),
              QStringLiteral("Zoë"))
        << "the last card";
    EXPECT_EQ(ABPerson::fromVCardRepresentation("no card here"), nullptr);
}

// A file of thousands of cards, which may be read in parts side by side,
// gives its cards in order and loses the same ones as a card-by-card reading
// would, whatever stands where the parts could meet.
TEST(ABVCard, LargeFilesGiveTheirCardsInOrder)
{
    constexpr int kCards = 6000;
    const struct
    {
        const char *name;
        // The text of card i and whether it is read.
        QByteArray (*card)(int i, bool *read);
        bool lineFeedsOnly;
    } cases[] = {
        {"plain cards", [](int, bool *) { return QByteArray(); }, false},
        {"lines ending in a line feed only", [](int, bool *) { return QByteArray(); }, true},
        {"a soft break swallowing an end line",
         [](int i, bool *read) {
             *read = i % 3 != 0;
             return QByteArray(*read ? "" : "NOTE;ENCODING=QUOTED-PRINTABLE:a=\r\n");
         },
         false},
        {"a soft break swallowing an end line, the card going on",
         [](int, bool *) { return QByteArray("NOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nEND:VCARD\r\nTITLE:Chief\r\n"); },
         false},
        {"a folded last line", [](int, bool *) { return QByteArray("NOTE:long\r\n  continued\r\n"); }, false},
        {"no end line", [](int i, bool *read) { return QByteArray((*read = i % 4 != 0) ? "" : "NO-END"); }, false},
        {"lower-case begin and end lines", [](int, bool *) { return QByteArray("LOWER"); }, false},
        {"text between cards", [](int i, bool *) { return QByteArray(i % 2 ? "JUNK" : ""); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray all;
        QStringList expected;
        for (int i = 0; i < kCards; ++i) {
            bool read = true;
            const QByteArray extra = c.card(i, &read);
            const bool lower = extra == "LOWER", noEnd = extra == "NO-END", junk = extra == "JUNK";
            all += lower ? "begin:vcard\r\n" : "BEGIN:VCARD\r\n";
            all += "VERSION:3.0\r\nN:Last" + QByteArray::number(i) + ";First" + QByteArray::number(i)
                + ";;;\r\nEMAIL;TYPE=INTERNET:p" + QByteArray::number(i) + "@example.com\r\n";
            if (!lower && !noEnd && !junk)
                all += extra;
            if (!noEnd)
                all += lower ? "end:vcard\r\n" : "END:VCARD\r\n";
            if (junk)
                all += "a line outside any card\r\n";
            if (read)
                expected << QStringLiteral("First%1").arg(i);
        }
        if (c.lineFeedsOnly)
            all.replace("\r\n", "\n");
        const QList<ABPersonPtr> people = ABVCard::parse(all);
        QStringList names;
        for (const ABPersonPtr &person : people)
            names << person->valueForProperty(kABFirstNameProperty).toString();
        ASSERT_EQ(names.size(), expected.size());
        EXPECT_EQ(names, expected);
        QSet<QString> ids;
        for (const ABPersonPtr &person : people)
            ids.insert(person->uniqueId());
        EXPECT_EQ(ids.size(), people.size());
    }
}

// A card keeps kMaxPropertiesPerCard lines; what it had past them is left
// out and said, for that card alone, whether the file is read in one run or
// in runs side by side.
TEST(ABVCard, LinesPastACardsLimitAreLeftOutAndSaid)
{
    const auto card = [](const QByteArray &first, int emails) {
        QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;" + first + ";;;\r\n";
        for (int i = 0; i < emails; ++i)
            text += "EMAIL;TYPE=INTERNET:d" + QByteArray::number(i) + "@example.com\r\n";
        return text + "END:VCARD\r\n";
    };
    const struct
    {
        const char *name;
        int smallCardsAround;
    } cases[] = {
        { "one card", 0 },
        { "a card among thousands, read in runs", 12000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray all;
        for (int i = 0; i < c.smallCardsAround; ++i)
            all += card("Small" + QByteArray::number(i), 1);
        all += card("Dora", ABVCard::kMaxPropertiesPerCard + 1500);
        all += card("Just", ABVCard::kMaxPropertiesPerCard - 2); // its VERSION and N make the limit
        for (int i = 0; i < c.smallCardsAround; ++i)
            all += card("After" + QByteArray::number(i), 1);
        QList<ABVCard::LeftOut> leftOut;
        const QList<ABPersonPtr> people = ABVCard::parse(all, ABVCard::kMaxInputBytes, &leftOut);
        ASSERT_EQ(people.size(), 2 * c.smallCardsAround + 2);
        ASSERT_EQ(leftOut.size(), 1);
        EXPECT_EQ(leftOut.first().person->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Dora"));
        // VERSION, N and the first 4,998 addresses are kept.
        EXPECT_EQ(leftOut.first().lines, 1502);
        const auto emails = [](const ABPersonPtr &person) {
            const std::optional<ABMultiValue> values = ABMultiValue::fromVariant(person->valueForProperty(kABEmailProperty));
            return values ? values->count() : 0;
        };
        EXPECT_EQ(emails(leftOut.first().person), ABVCard::kMaxPropertiesPerCard - 2);
        EXPECT_EQ(emails(people.at(c.smallCardsAround + 1)), ABVCard::kMaxPropertiesPerCard - 2);
    }
}

TEST(ABVCard, InputBeyondTheLimitIsRefused)
{
    const QByteArray card = fixture(kGoogle);
    EXPECT_EQ(ABVCard::parse(card, card.size()).size(), 1);
    EXPECT_TRUE(ABVCard::parse(card, card.size() - 1).isEmpty());
}

TEST(ABVCard, ExportFoldsLongLinesWithoutCuttingLettersAndHonoursTheNoteSwitch)
{
    auto p = ABPerson::create();
    p->setValueForProperty(QString(40, QChar(0x00E9)) + QStringLiteral(" and more é text after"), kABNoteProperty);
    p->setValueForProperty(QStringLiteral("Long"), kABLastNameProperty);
    p->setImageData(kJpeg);
    const QByteArray card = p->vCardRepresentation();
    for (const QByteArray &line : card.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 octets and the CR
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
    }
    EXPECT_TRUE(card.endsWith("END:VCARD\r\n"));
    ABPerson::setIncludeNotesInVCards(false);
    const QByteArray noNote = p->vCardRepresentation();
    ABPerson::setIncludeNotesInVCards(true);
    EXPECT_FALSE(noNote.contains("NOTE"));
    EXPECT_TRUE(card.contains("NOTE"));
}

namespace {

struct RoundTrip
{
    const char *name;
    QString property;
    QVariant value;
};

QVariant mv(std::initializer_list<std::pair<QString, QVariant>> entries, int primary = 0)
{
    return multi(entries, primary);
}

QList<RoundTrip> roundTrips()
{
    const QString tricky = QStringLiteral("a,b;c\\d\ne: Ünïcode ✓ and a text long enough to need folding at 75 octets");
    return {
        {"first", kABFirstNameProperty, tricky},
        {"last", kABLastNameProperty, QStringLiteral("O'Brien; Jr, \\x")},
        {"middle", kABMiddleNameProperty, QStringLiteral("Maria")},
        {"title", kABTitleProperty, QStringLiteral("Prof.")},
        {"suffix", kABSuffixProperty, QStringLiteral("III")},
        {"nickname", kABNicknameProperty, QStringLiteral("Bobby, the kid")},
        {"maiden", kABMaidenNameProperty, QStringLiteral("Smith")},
        {"phonetic first", kABFirstNamePhoneticProperty, QStringLiteral("ヨウコ")},
        {"phonetic last", kABLastNamePhoneticProperty, QStringLiteral("ヤマダ")},
        {"phonetic middle", kABMiddleNamePhoneticProperty, QStringLiteral("Mi")},
        {"organization", kABOrganizationProperty, QStringLiteral("ACME; Widgets, Inc.")},
        {"department", kABDepartmentProperty, QStringLiteral("R&D")},
        {"job title", kABJobTitleProperty, QStringLiteral("Engineer")},
        {"note", kABNoteProperty, tricky},
        {"home page", kABHomePageProperty, QStringLiteral("https://example.org/~me")},
        {"birthday", kABBirthdayProperty, QDate(1969, 7, 20)},
        {"birthday in words", kABBirthdayTextProperty, QStringLiteral("circa 1800; or, so")},
        {"categories", kABCategoriesProperty, QStringList{QStringLiteral("A, b"), QStringLiteral("c;d\\e")}},
        {"person flags", kABPersonFlags, kABShowAsCompany},
        {"emails", kABEmailProperty,
         mv({{kABWorkLabel, QStringLiteral("w@x.example")}, {QStringLiteral("Custom, label"), QStringLiteral("c@x.example")},
             {kABOtherLabel, QStringLiteral("o@x.example")}},
            1)},
        {"phones", kABPhoneProperty,
         mv({{kABPhoneMobileLabel, QStringLiteral("1")}, {kABPhoneMainLabel, QStringLiteral("2")},
             {kABPhonePagerLabel, QStringLiteral("3")}, {kABPhoneHomeFAXLabel, QStringLiteral("4")},
             {kABPhoneWorkFAXLabel, QStringLiteral("5")}, {kABPhoneiPhoneLabel, QStringLiteral("6")},
             {kABHomeLabel, QStringLiteral("7")}, {QStringLiteral("work mobile"), QStringLiteral("8")}},
            4)},
        {"addresses", kABAddressProperty,
         mv({{kABHomeLabel, QVariantMap{{kABAddressStreetKey, QStringLiteral("1 Rue; Bât. B\nEscalier 2")},
                                        {kABAddressCityKey, QStringLiteral("Paris")},
                                        {kABAddressStateKey, QStringLiteral("IDF")},
                                        {kABAddressZIPKey, QStringLiteral("75001")},
                                        {kABAddressCountryKey, QStringLiteral("France")},
                                        {kABAddressCountryCodeKey, QStringLiteral("fr")}}},
             {QStringLiteral("Cabin"), QVariantMap{{kABAddressCityKey, QStringLiteral("Nowhere")}}}})},
        {"urls", kABURLsProperty,
         mv({{kABHomePageLabel, QStringLiteral("https://a.example")}, {kABWorkLabel, QStringLiteral("https://b.example")}})},
        {"dates", kABOtherDatesProperty, mv({{kABAnniversaryLabel, QDate(2010, 5, 6)}, {QStringLiteral("Met"), QDate(2001, 1, 1)}})},
        {"related names", kABRelatedNamesProperty,
         mv({{kABMotherLabel, QStringLiteral("Ann")}, {kABManagerLabel, QStringLiteral("Boss")}})},
        {"aim", kABAIMInstantProperty, mv({{kABHomeLabel, QStringLiteral("aim1")}})},
        {"jabber", kABJabberInstantProperty, mv({{kABWorkLabel, QStringLiteral("j@x")}})},
        {"msn", kABMSNInstantProperty, mv({{kABOtherLabel, QStringLiteral("msn1")}})},
        {"yahoo", kABYahooInstantProperty, mv({{kABHomeLabel, QStringLiteral("y1")}})},
        {"icq", kABICQInstantProperty, mv({{kABWorkLabel, QStringLiteral("12345")}})},
        {"own string (stored misspelling)", QStringLiteral("WCKIndutsryProperty"), QStringLiteral("Mining, deep; very")},
        {"own integer", QStringLiteral("kWCKRatingProperty"), 3},
        {"own multi-string", QStringLiteral("kWCKLabelProperty"),
         mv({{QStringLiteral("kWCKLabelCategory"), QStringLiteral("12")}, {QStringLiteral("kWCKLabelCategory"), QStringLiteral("0x")}}, 1)},
    };
}

void expectSameMultiValue(const QVariant &got, const QVariant &want)
{
    const auto a = ABMultiValue::fromVariant(got);
    const auto b = ABMultiValue::fromVariant(want);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->labels(), b->labels());
    EXPECT_EQ(a->values(), b->values());
    EXPECT_EQ(a->indexForIdentifier(a->primaryIdentifier()), b->indexForIdentifier(b->primaryIdentifier()));
}

} // namespace

TEST(ABVCard, ExportThenImportKeepsEveryProperty)
{
    const QVariantMap own{{QStringLiteral("WCKIndutsryProperty"), kABStringProperty},
                          {QStringLiteral("kWCKRatingProperty"), kABIntegerProperty},
                          {QStringLiteral("kWCKLabelProperty"), kABMultiStringProperty}};
    ABPropertyRegistry::addPropertiesAndTypes(kABPersonRecordType, own);
    // The registry is the process's: the next test finds it as this one did.
    const auto unregister = qScopeGuard([&own] { ABPropertyRegistry::removeProperties(kABPersonRecordType, own.keys()); });
    auto all = ABPerson::create();
    for (const RoundTrip &c : roundTrips()) {
        SCOPED_TRACE(c.name);
        auto p = ABPerson::create();
        ASSERT_TRUE(p->setValueForProperty(c.value, c.property));
        ASSERT_TRUE(all->setValueForProperty(c.value, c.property));
        const ABPersonPtr back = ABPerson::fromVCardRepresentation(p->vCardRepresentation());
        ASSERT_TRUE(back);
        if (ABMultiValue::isMultiValue(c.value))
            expectSameMultiValue(back->valueForProperty(c.property), c.value);
        else
            EXPECT_EQ(back->valueForProperty(c.property), c.value)
                << back->valueForProperty(c.property).toString().toStdString() << "\n"
                << p->vCardRepresentation().toStdString();
        EXPECT_EQ(back->uniqueId(), p->uniqueId());
    }
    // All at once, with a picture.
    all->setImageData(kPng);
    const ABPersonPtr back = ABPerson::fromVCardRepresentation(all->vCardRepresentation());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->imageData(), kPng);
    for (const RoundTrip &c : roundTrips()) {
        SCOPED_TRACE(c.name);
        if (ABMultiValue::isMultiValue(c.value))
            expectSameMultiValue(back->valueForProperty(c.property), c.value);
        else
            EXPECT_EQ(back->valueForProperty(c.property), c.value);
    }
}

TEST(ABVCard, DamagedValuesOfOurOwnPropertiesAreSkipped)
{
    // Our own properties carry CBOR; a truncated payload made Qt answer a
    // string whose reading crashed. The damaged property is skipped, the rest
    // of the card is read.
    for (const char *payload : {"aQ==" /* text of 9 bytes, none there */, "WQ==" /* bytes, length missing */,
                                "ogE=" /* map of 2, one key */, "n2E=" /* open array never closed */}) {
        const QByteArray card = QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Wexa\r\n"
                                           "X-PELMORA-PROPERTY;X-NAME=ABPersonFlags;ENCODING=b:")
            + payload + "\r\nEND:VCARD\r\n";
        const auto people = ABVCard::parse(card);
        ASSERT_EQ(people.size(), 1) << payload;
        EXPECT_EQ(people[0]->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Wexa")) << payload;
        EXPECT_FALSE(people[0]->valueForProperty(kABPersonFlags).isValid()) << payload;
    }
}

TEST(ABVCard, ParameterAndNameSpellingsGiveTheSameLabels)
{
    const struct
    {
        const char *name;
        QByteArray lines;
        QString label;
    } cases[] = {
        { "upper case", "TEL;TYPE=CELL:1\r\n", kABPhoneMobileLabel },
        { "lower-case name and mixed-case type", "tel;type=Cell:1\r\n", kABPhoneMobileLabel },
        { "bare 2.1 type", "TEL;CELL:1\r\n", kABPhoneMobileLabel },
        { "comma list", "TEL;TYPE=HOME,FAX:1\r\n", kABPhoneHomeFAXLabel },
        { "quoted type", "TEL;TYPE=\"home\":1\r\n", kABHomeLabel },
        { "type lower-cased beyond ASCII", "TEL;TYPE=WOR\xe2\x84\xaa:1\r\n", kABWorkLabel },
        { "line folded inside the name", "TE\r\n L;TYPE=WORK:1\r\n", kABWorkLabel },
        { "group label in another case", "item1.TEL:1\r\nITEM1.x-ablabel:Studio\r\n",
            QStringLiteral("Studio") },
        { "unknown type", "TEL;TYPE=X-SATELLITE:1\r\n", kABOtherLabel },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto people
            = ABVCard::parse("BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B;;;\r\n" + c.lines + "END:VCARD\r\n");
        ASSERT_EQ(people.size(), 1);
        const auto phones = ABMultiValue::fromVariant(people[0]->valueForProperty(kABPhoneProperty));
        ASSERT_TRUE(phones);
        ASSERT_EQ(phones->count(), 1);
        EXPECT_EQ(phones->labelAtIndex(0), c.label);
        EXPECT_EQ(phones->valueAtIndex(0), QVariant(QStringLiteral("1")));
    }
}
