// The stored form of records: values come back as they went in, damaged
// rows are refused (never half read), single properties read straight from
// a loaded row agree with the full decoding, and rows in the older CBOR form
// are still read.

#include "ABTestBook.h"

#include "platform/addressbook/ABSqlite.h"
#include "platform/addressbook/ABVCard.h"
#include "platform/addressbook/ABValueCodec.h"

#include <QCborValue>
#include <QDate>
#include <QDateTime>

using namespace platform;
using namespace abtest;

namespace {

QVariantMap sampleProperties()
{
    QVariantMap address{{kABAddressStreetKey, QStringLiteral("1 Rue de la Paix\nBât. B")},
                        {kABAddressCityKey, QStringLiteral("Paris")}};
    return {
        {QStringLiteral("ascii"), QStringLiteral("Martin")},
        {QStringLiteral("accents"), QStringLiteral("Ève Gœthe 日本")},
        {QStringLiteral("long"), QString(300, QLatin1Char('x')) + QStringLiteral("é")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("int"), 42},
        {QStringLiteral("negative"), qlonglong(-7000000000LL)},
        {QStringLiteral("bool"), true},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("date"), QDate(1970, 2, 28)},
        {QStringLiteral("datetime"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC)},
        {QStringLiteral("badtime"), QDateTime()},
        {QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantList{3}}},
        {QStringLiteral("strings"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("dict"), address},
        {QStringLiteral("Prénom"), QStringLiteral("non-ASCII key")},
        {kABAddressProperty, multi({{kABHomeLabel, address}, {kABWorkLabel, QVariantMap{}}}, 1)},
        {kABEmailProperty, multi({{kABWorkLabel, QStringLiteral("a@example.com")}})},
    };
}

// What a value becomes once stored: integers widen, string lists become lists.
QVariant asStored(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return qlonglong(v.toInt());
    case QMetaType::QStringList:
        return QVariantList{v.toStringList().cbegin(), v.toStringList().cend()};
    default:
        return v;
    }
}

} // namespace

TEST(ABStoredForm, EveryKindOfValueComesBackAsItWasStored)
{
    const QVariantMap in = sampleProperties();
    const QByteArray bytes = ABValueCodec::encodeRecord({{QStringLiteral("p"), in}});
    const auto out = ABValueCodec::decodeMap(bytes);
    ASSERT_TRUE(out);
    const QVariantMap p = out->value(QStringLiteral("p")).toMap();
    ASSERT_EQ(p.keys(), in.keys());
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant got = p.value(it.key());
        if (const auto mv = ABMultiValue::fromVariant(it.value())) {
            const auto back = ABMultiValue::fromVariant(got);
            ASSERT_TRUE(back);
            EXPECT_TRUE(*back == *mv);
            EXPECT_EQ(back->identifiers(), mv->identifiers());
            EXPECT_EQ(back->primaryIdentifier(), mv->primaryIdentifier());
            EXPECT_EQ(back->propertyType(), mv->propertyType());
            continue;
        }
        EXPECT_EQ(got.typeId(), asStored(it.value()).typeId());
        EXPECT_EQ(got, asStored(it.value()));
    }
    EXPECT_EQ(p.value(QStringLiteral("datetime")).toDateTime().timeSpec(), Qt::UTC);
}

TEST(ABStoredForm, SingleValuesReadInPlaceAgreeWithFullDecoding)
{
    const QVariantMap in = sampleProperties();
    const QByteArray bytes = ABValueCodec::encodeRecord({{QStringLiteral("p"), in}, {QStringLiteral("z"), 1}});
    qsizetype offset = -1;
    ASSERT_TRUE(ABValueCodec::checkRecord(bytes, u"p", &offset));
    ASSERT_GE(offset, 0);
    const QVariantMap full = ABValueCodec::decodeMapAt(bytes, offset);
    EXPECT_EQ(full.size(), in.size());
    for (const QString &key : in.keys()) {
        SCOPED_TRACE(key.toStdString());
        const QVariant one = ABValueCodec::valueInMapAt(bytes, offset, key);
        if (ABMultiValue::isMultiValue(one))
            EXPECT_TRUE(*ABMultiValue::fromVariant(one) == *ABMultiValue::fromVariant(full.value(key)));
        else
            EXPECT_EQ(one, full.value(key));
    }
    // Names that are absent, or only a prefix or extension of a stored one.
    for (const QString &missing : {QStringLiteral("asci"), QStringLiteral("asciii"), QStringLiteral("Prenom"),
                                   QStringLiteral("Prénomé"), QString()})
        EXPECT_FALSE(ABValueCodec::valueInMapAt(bytes, offset, missing).isValid()) << missing.toStdString();
    EXPECT_TRUE(ABValueCodec::checkRecord(bytes, u"absent", &offset));
    EXPECT_EQ(offset, -1);
}

TEST(ABStoredForm, DamagedBytesAreRefusedWhereverTheyAreCut)
{
    const QByteArray bytes = ABValueCodec::encodeRecord({{QStringLiteral("p"), sampleProperties()}});
    qsizetype offset;
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        const QByteArray cut = bytes.left(n);
        EXPECT_FALSE(ABValueCodec::checkRecord(cut, u"p", &offset)) << n;
        EXPECT_FALSE(ABValueCodec::decodeMap(cut)) << n;
    }
    EXPECT_FALSE(ABValueCodec::checkRecord(bytes + '\0', u"p", &offset)); // trailing bytes
    EXPECT_FALSE(ABValueCodec::decodeMap(bytes + '\0'));

    // Flipping any single byte never crashes; whatever the check accepts decodes.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray flipped = bytes;
        flipped[i] = char(flipped[i] ^ 0x5a);
        const bool accepted = ABValueCodec::checkRecord(flipped, u"p", &offset);
        EXPECT_EQ(accepted, ABValueCodec::decodeMap(flipped).has_value()) << i;
    }
}

TEST(ABStoredForm, RefusesRepeatedMultiValueIdentifiersAndDeepNesting)
{
    // Two entries whose identifiers are made equal after encoding.
    ABMutableMultiValue mv;
    mv.appendValue(QStringLiteral("a"), kABHomeLabel, QStringLiteral("ID-1"));
    mv.appendValue(QStringLiteral("b"), kABWorkLabel, QStringLiteral("ID-2"));
    QByteArray bytes = ABValueCodec::encodeRecord({{QStringLiteral("p"), QVariantMap{{kABPhoneProperty, mv.toVariant()}}}});
    const qsizetype at = bytes.indexOf("ID-2");
    ASSERT_GT(at, 0);
    bytes[at + 3] = '1';
    qsizetype offset;
    EXPECT_FALSE(ABValueCodec::checkRecord(bytes, u"p", &offset));
    EXPECT_FALSE(ABValueCodec::decodeMap(bytes));

    QVariant deep = 1;
    for (int i = 0; i < 40; ++i)
        deep = QVariantList{deep};
    const QByteArray nested = ABValueCodec::encodeRecord({{QStringLiteral("p"), QVariantMap{{QStringLiteral("x"), deep}}}});
    EXPECT_FALSE(ABValueCodec::checkRecord(nested, u"p", &offset));
    EXPECT_FALSE(ABValueCodec::decodeMap(nested));
}

namespace {

// Writes one row straight into a book file.
void putRow(const QString &path, const QString &uid, const QByteArray &data)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    {
        // Finalized before the close: a connection with a live statement stays open.
        ABSqliteStatement st(db, "INSERT OR REPLACE INTO records(uid, kind, data) VALUES(?1, 'ABPerson', ?2)");
        st.bind(1, uid).bind(2, data);
        EXPECT_TRUE(st.exec());
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

} // namespace

TEST(ABStoredForm, LoadedPersonReadsValuesThenKeepsThemAllThroughAnEdit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.sqlite"));
    QString id;
    {
        ABAddressBook book(path);
        auto p = makePerson(QStringLiteral("Zoé"), QStringLiteral("Martin"));
        p->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("z@example.com")}}), kABEmailProperty);
        id = p->uniqueId();
        ASSERT_TRUE(book.addRecord(p));
        ASSERT_TRUE(book.save());
    }
    {
        ABAddressBook book(path);
        const auto p = book.recordForUniqueId(id);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Zoé"));
        EXPECT_EQ(p->valueForProperty(kABUIDProperty).toString(), id);
        EXPECT_FALSE(p->valueForProperty(kABNoteProperty).isValid());
        // An edit of one property keeps every other one.
        ASSERT_TRUE(p->setValueForProperty(QStringLiteral("Dupont"), kABLastNameProperty));
        EXPECT_EQ(p->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Zoé"));
        EXPECT_FALSE(p->properties().contains(kABUIDProperty));
        ASSERT_TRUE(book.save());
    }
    ABAddressBook book(path);
    const auto p = book.recordForUniqueId(id);
    ASSERT_TRUE(p);
    const QVariantMap props = p->properties();
    EXPECT_EQ(props.value(kABFirstNameProperty).toString(), QStringLiteral("Zoé"));
    EXPECT_EQ(props.value(kABLastNameProperty).toString(), QStringLiteral("Dupont"));
    EXPECT_EQ(ABMultiValue::fromVariant(props.value(kABEmailProperty))->valueAtIndex(0).toString(),
              QStringLiteral("z@example.com"));
    EXPECT_TRUE(props.value(kABCreationDateProperty).toDateTime().isValid());
}

TEST(ABStoredForm, DamagedRowsAreSkippedAndOlderRowsStillRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.sqlite"));
    {
        ABAddressBook book(path);
        ASSERT_TRUE(book.isOpen());
    }
    const QByteArray good = ABValueCodec::encodeRecord(
        {{QStringLiteral("p"), QVariantMap{{kABLastNameProperty, QStringLiteral("Good")}}}});
    putRow(path, QStringLiteral("GOOD:ABPerson"), good);
    putRow(path, QStringLiteral("CUT:ABPerson"), good.left(good.size() - 2));
    putRow(path, QStringLiteral("JUNK:ABPerson"), QByteArray("\x01\xff\xff\xff", 4));
    // The form rows had before the binary one: a CBOR map.
    const QVariantMap old{{QStringLiteral("p"), QVariantMap{{kABLastNameProperty, QStringLiteral("Old")},
                                                           {kABPhoneProperty, multi({{kABHomeLabel, QStringLiteral("1")}})}}}};
    putRow(path, QStringLiteral("OLD:ABPerson"), ABValueCodec::encode(old).toCbor());

    ABAddressBook book(path);
    EXPECT_EQ(book.people().size(), 2);
    EXPECT_FALSE(book.recordForUniqueId(QStringLiteral("CUT:ABPerson")));
    EXPECT_FALSE(book.recordForUniqueId(QStringLiteral("JUNK:ABPerson")));
    ASSERT_TRUE(book.recordForUniqueId(QStringLiteral("GOOD:ABPerson")));
    EXPECT_EQ(book.recordForUniqueId(QStringLiteral("GOOD:ABPerson"))->valueForProperty(kABLastNameProperty).toString(),
              QStringLiteral("Good"));
    const auto oldPerson = book.recordForUniqueId(QStringLiteral("OLD:ABPerson"));
    ASSERT_TRUE(oldPerson);
    EXPECT_EQ(oldPerson->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Old"));
    EXPECT_TRUE(ABMultiValue::isMultiValue(oldPerson->valueForProperty(kABPhoneProperty)));
}

TEST(ABStoredForm, ValuesSaidToComeBackExactlyDoSo)
{
    QVariantMap values = sampleProperties();
    values.insert(QStringLiteral("unpaired surrogate"), QString(QChar(0xd800)) + QStringLiteral("x"));
    values.insert(QStringLiteral("local time"), QDateTime(QDate(2024, 5, 6), QTime(7, 8), Qt::LocalTime));
    values.insert(QStringLiteral("float"), 1.5f);
    values.insert(QStringLiteral("mutable multi"), QVariant::fromValue(ABMutableMultiValue()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto row = ABValueCodec::decodeMap(ABValueCodec::encodeRecord({ { it.key(), it.value() } }));
        ASSERT_TRUE(row);
        const QVariant back = row->value(it.key());
        const bool same = back.metaType() == it.value().metaType() && back == it.value();
        EXPECT_TRUE(!ABValueCodec::keepsExactly(it.value()) || same);
    }
    for (const char *name :
        { "ascii", "accents", "negative", "data", "date", "datetime", "dict", "Address", "Email" })
        EXPECT_TRUE(ABValueCodec::keepsExactly(values.value(QLatin1String(name)))) << name;
    for (const char *name :
        { "int", "strings", "list", "unpaired surrogate", "local time", "float", "mutable multi" })
        EXPECT_FALSE(ABValueCodec::keepsExactly(values.value(QLatin1String(name)))) << name;
}

// Imported people keep their properties in the stored form until looked at
// closely; reading, editing and saving them must not tell the difference.
TEST(ABStoredForm, ImportedPeopleReadEditAndSaveLikeAnyOther)
{
    const QByteArray cards
        = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Martin;Zoé;;;\r\nORG:Acme\r\n"
          "EMAIL;type=INTERNET;type=WORK;type=pref:z@example.com\r\n"
          "item1.ADR;type=HOME:;;1 Rue X;Paris;;75001;France\r\nitem1.X-ABADR:fr\r\n"
          "BDAY:1980-02-03\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Acme\r\nORG:Acme\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Petit;Luc;;;\r\nEND:VCARD\r\n";
    const auto people = ABVCard::parse(cards);
    ASSERT_EQ(people.size(), 3);
    const ABPersonPtr zoe = people[0], acme = people[1], luc = people[2];
    EXPECT_EQ(zoe->valueForProperty(kABLastNameProperty), QVariant(QStringLiteral("Martin")));
    EXPECT_EQ(zoe->valueForProperty(kABBirthdayProperty), QVariant(QDate(1980, 2, 3)));
    EXPECT_EQ(acme->valueForProperty(kABPersonFlags).metaType(), QMetaType::fromType<int>())
        << "as the reader set it";
    const QVariantMap acmeRead = acme->ABRecord::properties();
    ASSERT_TRUE(luc->setValueForProperty(QStringLiteral("Lucien"), kABFirstNameProperty));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.sqlite"));
    {
        ABAddressBook book(path);
        for (const ABPersonPtr &p : people)
            ASSERT_TRUE(book.addRecord(p));
        ASSERT_TRUE(book.save());
    }
    ABAddressBook book(path);
    const auto zoeBack = book.recordForUniqueId(zoe->uniqueId());
    const auto acmeBack = book.recordForUniqueId(acme->uniqueId());
    const auto lucBack = book.recordForUniqueId(luc->uniqueId());
    ASSERT_TRUE(zoeBack && acmeBack && lucBack);
    EXPECT_EQ(acmeBack->properties(), acmeRead);
    EXPECT_EQ(zoeBack->properties(), zoe->ABRecord::properties());
    EXPECT_EQ(zoeBack->valueForProperty(kABFirstNameProperty), QVariant(QStringLiteral("Zoé")));
    EXPECT_EQ(zoeBack->valueForProperty(kABOrganizationProperty), QVariant(QStringLiteral("Acme")));
    EXPECT_EQ(zoeBack->valueForProperty(kABBirthdayProperty), QVariant(QDate(1980, 2, 3)));
    EXPECT_TRUE(zoeBack->valueForProperty(kABCreationDateProperty).toDateTime().isValid());
    const auto address = ABMultiValue::fromVariant(zoeBack->valueForProperty(kABAddressProperty));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->labelAtIndex(0), kABHomeLabel);
    EXPECT_EQ(
        address->valueAtIndex(0).toMap().value(kABAddressCountryCodeKey), QVariant(QStringLiteral("fr")));
    EXPECT_EQ(lucBack->valueForProperty(kABFirstNameProperty), QVariant(QStringLiteral("Lucien")));
    EXPECT_EQ(lucBack->valueForProperty(kABLastNameProperty), QVariant(QStringLiteral("Petit")));
    const auto email = ABMultiValue::fromVariant(zoeBack->valueForProperty(kABEmailProperty));
    ASSERT_TRUE(email);
    EXPECT_EQ(email->primaryValue(), QVariant(QStringLiteral("z@example.com")));
}
