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
#include <QRegularExpression>

#include <limits>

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

// Stores properties and reads them back, each compared with what it went in as.
void expectRoundTrip(const QVariantMap &in)
{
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
}

} // namespace

TEST(ABStoredForm, EveryKindOfValueComesBackAsItWasStored)
{
    expectRoundTrip(sampleProperties());
    const auto out = ABValueCodec::decodeMap(ABValueCodec::encodeRecord({{QStringLiteral("p"), sampleProperties()}}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->value(QStringLiteral("p")).toMap().value(QStringLiteral("datetime")).toDateTime().timeSpec(),
              Qt::UTC);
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

// Dates are set in a copy of a row, its other bytes as they are, only when
// every one asked for is a date-time whose new value takes the same room.
TEST(ABStoredForm, DateTimesAreSetInPlaceOnlyWhereTheyFit)
{
    const QDateTime then(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC);
    const QDateTime when = QDateTime::currentDateTimeUtc();
    const QVariantMap base{{kABCreationDateProperty, then},
                           {kABModificationDateProperty, then},
                           {kABFirstNameProperty, QStringLiteral("Zoé")},
                           {kABEmailProperty, multi({{kABWorkLabel, QStringLiteral("z@example.com")}})}};
    const struct
    {
        const char *name;
        QVariantMap changed; // over base; an invalid value removes the key
        QDateTime when;
        bool set;
    } cases[] = {
        {"both dates", {}, when, true},
        {"a date missing", {{kABModificationDateProperty, QVariant()}}, when, false},
        {"a date that is a text", {{kABCreationDateProperty, QStringLiteral("2024")}}, when, false},
        {"a day, not a date-time", {{kABCreationDateProperty, QDate(2024, 5, 6)}}, when, false},
        {"an invalid date-time", {{kABModificationDateProperty, QDateTime()}}, when, false},
        {"a stored date of another size",
         {{kABCreationDateProperty, QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC)}}, when, false},
        {"a new date not in UTC", {}, when.toLocalTime(), false},
        {"a new date that is invalid", {}, QDateTime(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap properties = base;
        for (auto it = c.changed.cbegin(); it != c.changed.cend(); ++it)
            if (it.value().isValid())
                properties.insert(it.key(), it.value());
            else
                properties.remove(it.key());
        qsizetype offset = -1;
        const QByteArray row = ABValueCodec::encodePropertiesRecord(properties, &offset);
        const QByteArray before = row;
        const QByteArray out = ABValueCodec::withDateTimesInMapAt(
            row, offset, {kABCreationDateProperty, kABModificationDateProperty}, c.when);
        EXPECT_EQ(row, before);
        if (!c.set) {
            EXPECT_TRUE(out.isEmpty());
            continue;
        }
        ASSERT_EQ(out.size(), row.size());
        qsizetype checked = -1;
        ASSERT_TRUE(ABValueCodec::checkRecord(out, u"p", &checked));
        EXPECT_EQ(checked, offset);
        QVariantMap expected = properties;
        const QDateTime stored = QDateTime::fromMSecsSinceEpoch(c.when.toMSecsSinceEpoch(), Qt::UTC);
        expected.insert(kABCreationDateProperty, stored);
        expected.insert(kABModificationDateProperty, stored);
        EXPECT_EQ(ABValueCodec::decodeMapAt(out, offset), expected);
    }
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

TEST(ABStoredForm, ValuesSaidToComeBackExactlyAreNeverRefusedForTheirDepth)
{
    // Nesting around the reader's depth limit: whatever is said to come back
    // exactly (and so is kept only in the stored form) is read back, both as
    // a record's value and as a person's property, one level deeper.
    for (int levels = 10; levels <= 20; ++levels) {
        SCOPED_TRACE(levels);
        QVariant v = QStringLiteral("x");
        for (int i = 0; i < levels; ++i)
            v = QVariantList{v};
        qsizetype offset;
        const QByteArray record = ABValueCodec::encodeRecord({{QStringLiteral("x"), v}});
        EXPECT_EQ(ABValueCodec::keepsExactly(v), ABValueCodec::checkRecord(record, u"x", &offset));
        bool exact = true;
        const QByteArray row = ABValueCodec::encodePropertiesRecord({{QStringLiteral("x"), v}}, &offset, &exact);
        EXPECT_EQ(exact, ABValueCodec::checkRecord(row, u"p", &offset));
    }
}

// A person row as books were written before the present form: fixed-width
// numbers and counts, identifiers and names spelled out in full.
const QByteArray kFirstFormRow = QByteArray::fromHex(
        "010a010000003101000001700a070000002601000007416464726573730c010000004300000006010000014101410c5f"
        "24213c486f6d653e21245f0a020000002500000004436974790105506172697306537472656574011031205275652064"
        "65206c61205061697808426972746864617907d14b25000000000005436f756e74022a00000000000000084372656174"
        "696f6e08a837bb4c8f01000005456d61696c0c02000000770000000101000007656e7472792d32243542304534433241"
        "2d313131312d343232322d383333332d3934343435353535363636360c5f24213c576f726b3e21245f01107a6f654077"
        "6f726b2e6578616d706c6507656e7472792d320c5f24213c486f6d653e21245f01107a6f6540686f6d652e6578616d70"
        "6c6505466972737401045a6fc3a9044c61737401064d617274696e");

namespace {

// Rows of the present form built byte by byte, so that each damage below is
// exactly one fault in an otherwise sound row.
namespace row {

enum : char { Null = 0, String = 1, Double = 3, DateTime = 8, Map = 10, List = 11, Multi = 12 };

QByteArray leb(quint64 n)
{
    QByteArray out;
    do {
        out += char((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
        n >>= 7;
    } while (n);
    return out;
}
QByteArray container(char tag, quint64 count, const QByteArray &body)
{
    return tag + leb(count) + leb(quint64(body.size())) + body;
}
QByteArray str(const QByteArray &utf8) { return String + leb(quint64(utf8.size())) + utf8; }
// A name by its index among the names the form knows ("p" 0, "Last" 9), or spelled out.
QByteArray known(quint64 index) { return leb(index * 2 + 1); }
QByteArray named(const QByteArray &utf8) { return leb(quint64(utf8.size()) * 2) + utf8; }
const QByteArray kLast = known(9);
// A record holding the properties whose entries (name and value each) make body.
QByteArray record(const QByteArray &body, quint64 count = 1)
{
    return '\x02' + container(Map, 1, known(0) + container(Map, count, body));
}
QByteArray uuid(char fill) { return '\0' + QByteArray(16, fill); }
QByteArray textId(const QByteArray &id) { return leb(quint64(id.size())) + id; }
// A multi-value of strings; entries are identifier and value, labelled "Home".
QByteArray multi(quint64 primary, const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray body = leb(0x101) + leb(primary);
    for (const auto &[id, value] : entries)
        body += id + known(44) + str(value);
    return container(Multi, quint64(entries.size()), body);
}
// Lists (or maps of one entry under a known name) nested levels deep around one value.
QByteArray nested(int levels, const QByteArray &inner, bool maps)
{
    QByteArray v = inner;
    for (int i = 0; i < levels; ++i)
        v = maps ? container(Map, 1, kLast + v) : container(List, 1, v);
    return v;
}

} // namespace row

struct DamagedForm
{
    const char *what;
    QByteArray sound;
    QByteArray damaged;
};

QList<DamagedForm> damagedForms()
{
    using namespace row;
    const QByteArray martin = kLast + str("Martin");
    QByteArray overrun = container(Map, 1, martin); // the properties map, its body one byte short
    overrun[2] = char(overrun[2] - 1);
    QByteArray tenBytes = String + QByteArray("\x86") + QByteArray(8, '\x80') + '\0' + "Martin";
    QByteArray elevenBytes = String + QByteArray("\x86") + QByteArray(9, '\x80') + '\0' + "Martin";
    // A record whose own map's count is written as given.
    const auto topMap = [](const QByteArray &count, const QByteArray &properties) {
        const QByteArray body = known(0) + container(Map, 1, properties);
        return QByteArray("\x02") + Map + count + leb(quint64(body.size())) + body;
    };
    QList<std::pair<QByteArray, QByteArray>> many, manyRepeated;
    for (int i = 0; i < 20; ++i) {
        many.append({textId("id-" + QByteArray::number(i)), "v"});
        manyRepeated.append({textId("id-" + QByteArray::number(i == 19 ? 3 : i)), "v"});
    }
    return {
        {"bytes after the record", record(martin), record(martin) + '\0'},
        {"a value running past its map's body, though not past the row",
         '\x02' + container(Map, 2, known(0) + container(Map, 1, martin) + named("z") + str("x")),
         '\x02' + container(Map, 2, known(0) + overrun + named("z") + str("x"))},
        {"a map counting more entries than its body holds", record(martin), record(martin, 2)},
        {"a map body longer than the row", record(martin),
         '\x02' + container(Map, 1, known(0) + Map + leb(1) + leb(quint64(martin.size()) + 10) + martin)},
        {"an unknown tag", record(kLast + str("M")), record(kLast + QByteArray("\x0d\x01M"))},
        {"a name past the names the form knows", record(martin), record(known(500) + str("Martin"))},
        {"a length of more than ten bytes", record(kLast + tenBytes), record(kLast + elevenBytes)},
        {"a count of more than 32 bits", topMap(QByteArray("\x81\x80\x80\x80\x00", 5), martin),
         topMap(leb(quint64(1) << 32), martin)},
        {"a date-time cut inside its number", record(known(6) + DateTime + "\x96\x01"),
         record(known(6) + DateTime + "\x96\x81")},
        {"a real number cut short", record(named("r") + Double + QByteArray(8, '\x01')),
         record(named("r") + Double + QByteArray(7, '\x01'))},
        {"a primary entry past the entries", record(known(28) + multi(1, {{uuid('\xaa'), "1"}})),
         record(known(28) + multi(2, {{uuid('\xaa'), "1"}}))},
        {"two entries with one UUID", record(known(28) + multi(0, {{uuid('\xaa'), "1"}, {uuid('\xbb'), "2"}})),
         record(known(28) + multi(0, {{uuid('\xaa'), "1"}, {uuid('\xaa'), "2"}}))},
        {"two entries with one text identifier",
         record(known(28) + multi(0, {{textId("a"), "1"}, {textId("b"), "2"}})),
         record(known(28) + multi(0, {{textId("a"), "1"}, {textId("a"), "2"}}))},
        {"a repeated identifier among many entries", record(known(28) + multi(0, many)),
         record(known(28) + multi(0, manyRepeated))},
        {"an identifier written as the text of a UUID",
         record(known(28) + multi(0, {{textId("5b0e4c2a-1111-4222-8333-944455556666"), "1"}})),
         record(known(28) + multi(0, {{textId("5B0E4C2A-1111-4222-8333-944455556666"), "1"}}))},
        {"a damaged value inside a multi-value", record(known(28) + multi(0, {{uuid('\xaa'), "1"}})),
         [] {
             QByteArray bytes = record(known(28) + multi(0, {{uuid('\xaa'), "1"}}));
             bytes[bytes.size() - 3] = '\x0d'; // the value's tag
             return bytes;
         }()},
        // The properties are the record's first level and their values the
        // second: the deepest value the reader takes is 14 containers down.
        {"lists nested past the depth limit", record(named("x") + nested(14, QByteArray(1, Null), false)),
         record(named("x") + nested(15, QByteArray(1, Null), false))},
        {"maps of strings nested past the depth limit", record(named("x") + nested(14, str("v"), true)),
         record(named("x") + nested(15, str("v"), true))},
    };
}

} // namespace

TEST(ABStoredForm, EachDamagedFormIsRefusedWhereItsSoundTwinIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.sqlite"));
    {
        ABAddressBook book(path);
        ASSERT_TRUE(book.isOpen());
    }
    const QList<DamagedForm> forms = damagedForms();
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const DamagedForm &form = forms[i];
        SCOPED_TRACE(form.what);
        qsizetype offset;
        EXPECT_TRUE(ABValueCodec::checkRecord(form.sound, u"p", &offset));
        EXPECT_TRUE(ABValueCodec::decodeMap(form.sound));
        EXPECT_FALSE(ABValueCodec::checkRecord(form.damaged, u"p", &offset));
        EXPECT_FALSE(ABValueCodec::decodeMap(form.damaged));
        putRow(path, QStringLiteral("SOUND-%1:ABPerson").arg(i), form.sound);
        putRow(path, QStringLiteral("DAMAGED-%1:ABPerson").arg(i), form.damaged);
    }
    // Opening the book reads every sound row and lists no damaged one.
    ABAddressBook book(path);
    EXPECT_EQ(book.people().size(), forms.size());
    for (qsizetype i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i].what);
        EXPECT_TRUE(book.recordForUniqueId(QStringLiteral("SOUND-%1:ABPerson").arg(i)));
        EXPECT_FALSE(book.recordForUniqueId(QStringLiteral("DAMAGED-%1:ABPerson").arg(i)));
    }
    const auto martin = book.recordForUniqueId(QStringLiteral("SOUND-0:ABPerson"));
    ASSERT_TRUE(martin);
    EXPECT_EQ(martin->valueForProperty(kABLastNameProperty), QVariant(QStringLiteral("Martin")));
}

TEST(ABStoredForm, RowsOfTheFirstFormAreRefusedWhereverTheyAreCut)
{
    qsizetype offset;
    ASSERT_TRUE(ABValueCodec::checkRecord(kFirstFormRow, u"p", &offset));
    for (qsizetype n = 0; n < kFirstFormRow.size(); ++n) {
        EXPECT_FALSE(ABValueCodec::checkRecord(kFirstFormRow.left(n), u"p", &offset)) << n;
        EXPECT_FALSE(ABValueCodec::decodeMap(kFirstFormRow.left(n))) << n;
    }
    // An identifier of no bytes, which only the first form can write.
    QByteArray empty = kFirstFormRow;
    const qsizetype at = empty.indexOf("\x07" "entry-2");
    ASSERT_GT(at, 0);
    empty.replace(at, 8, QByteArray("\x00", 1));
    EXPECT_FALSE(ABValueCodec::checkRecord(empty, u"p", &offset));
}

TEST(ABStoredForm, BooksWrittenInTheFirstBinaryFormStillOpenAndEdit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.sqlite"));
    {
        ABAddressBook book(path);
        ASSERT_TRUE(book.isOpen());
    }
    const QString id = QStringLiteral("0A1B2C3D-0000-4000-8000-000000000001:ABPerson");
    putRow(path, id, kFirstFormRow);
    auto expectZoe = [](const ABRecordPtr &p, const QString &last) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->valueForProperty(kABFirstNameProperty), QVariant(QStringLiteral("Zoé")));
        EXPECT_EQ(p->valueForProperty(kABLastNameProperty), QVariant(last));
        EXPECT_EQ(p->valueForProperty(kABBirthdayProperty), QVariant(QDate(1980, 1, 2)));
        EXPECT_EQ(p->valueForProperty(kABCreationDateProperty),
                  QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC)));
        EXPECT_EQ(p->valueForProperty(QStringLiteral("Count")), QVariant(qlonglong(42)));
        const auto email = ABMultiValue::fromVariant(p->valueForProperty(kABEmailProperty));
        ASSERT_TRUE(email);
        EXPECT_EQ(email->identifiers(),
                  QStringList({QStringLiteral("5B0E4C2A-1111-4222-8333-944455556666"), QStringLiteral("entry-2")}));
        EXPECT_EQ(email->labels(), QStringList({kABWorkLabel, kABHomeLabel}));
        EXPECT_EQ(email->primaryIdentifier(), QStringLiteral("entry-2"));
        EXPECT_EQ(email->primaryValue(), QVariant(QStringLiteral("zoe@home.example")));
        const auto address = ABMultiValue::fromVariant(p->valueForProperty(kABAddressProperty));
        ASSERT_TRUE(address);
        EXPECT_EQ(address->valueAtIndex(0).toMap().value(kABAddressCityKey), QVariant(QStringLiteral("Paris")));
    };
    QVariantMap before;
    {
        ABAddressBook book(path);
        const auto p = book.recordForUniqueId(id);
        expectZoe(p, QStringLiteral("Martin"));
        before = p->properties();
        // Saved again in the present form, every other value kept.
        ASSERT_TRUE(p->setValueForProperty(QStringLiteral("Dupont"), kABLastNameProperty));
        ASSERT_TRUE(book.save());
    }
    ABAddressBook book(path);
    const auto p = book.recordForUniqueId(id);
    expectZoe(p, QStringLiteral("Dupont"));
    QVariantMap after = p->properties();
    before.remove(kABModificationDateProperty);
    after.remove(kABModificationDateProperty);
    before.insert(kABLastNameProperty, QStringLiteral("Dupont"));
    EXPECT_EQ(after, before);
}

TEST(ABStoredForm, NamesIdentifiersAndSizesOfThePresentFormComeBack)
{
    // Identifiers that look like UUIDs but are not written as one, known
    // and unknown names, numbers at their limits, and bodies whose lengths
    // need one, two and three bytes.
    ABMutableMultiValue ids;
    for (const QString &id : {QStringLiteral("5B0E4C2A-1111-4222-8333-944455556666"),
                              QStringLiteral("5b0e4c2a-1111-4222-8333-944455556666"),
                              QStringLiteral("5B0E4C2A-1111-4222-8333-94445555666G"),
                              QStringLiteral("5B0E4C2A11114222833394445555666600ab"), QStringLiteral("x")})
        ASSERT_TRUE(ids.appendValue(id, QStringLiteral("label of ") + id, id));
    ASSERT_TRUE(ids.appendValue(QStringLiteral("v"), kABHomeLabel, QStringLiteral("E0000000-0000-0000-0000-00000000000F")));
    ids.setPrimaryIdentifier(QStringLiteral("x"));
    const QVariantMap in{
        {kABFirstNameProperty, QStringLiteral("known name")},
        {QStringLiteral("Custom"), QStringLiteral("unknown name")},
        {QStringLiteral("min"), std::numeric_limits<qlonglong>::min()},
        {QStringLiteral("max"), std::numeric_limits<qlonglong>::max()},
        {QStringLiteral("old date"), QDate(-4000, 1, 1)},
        {QStringLiteral("old time"), QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
        {QStringLiteral("ids"), ids.toVariant()},
        {QStringLiteral("medium"), QVariantList{QString(200, QLatin1Char('m'))}},
        {QStringLiteral("large"), QVariantList{QString(20000, QLatin1Char('l'))}},
        {QStringLiteral("empty"), QVariantMap{}},
    };
    expectRoundTrip(in);
    // The properties-only record is the same row, and says where they start.
    const QByteArray bytes = ABValueCodec::encodeRecord({{QStringLiteral("p"), in}});
    qsizetype offset = -1, written = -1;
    ASSERT_TRUE(ABValueCodec::checkRecord(bytes, u"p", &offset));
    EXPECT_EQ(ABValueCodec::encodePropertiesRecord(in, &written), bytes);
    EXPECT_EQ(written, offset);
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

// A new person given its values together keeps them as given, its own dates
// where none is given, whether they go straight into the stored form or (a
// date-time not in UTC would come back changed) stay in their map; saved and
// read back, it has the same values.
TEST(ABStoredForm, NewPersonGivenValuesTogetherKeepsAndSavesThemAsGiven)
{
    ABMutableMultiValue emails;
    emails.addValue(QStringLiteral("z@example.com"), kABWorkLabel);
    const QDateTime created(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const QVariantMap given{{kABFirstNameProperty, QStringLiteral("Zoé")},
                            {kABEmailProperty, QVariant::fromValue(emails)},
                            {kABBirthdayProperty, QDate(1980, 2, 3)},
                            {kABCreationDateProperty, created},
                            {kABUIDProperty, QStringLiteral("refused")}};
    const struct
    {
        const char *name;
        QVariantMap extra;
    } cases[] = {
        {"every value exact", {}},
        {"a local date-time", {{kABModificationDateProperty, QDateTime(QDate(2002, 1, 1), QTime(9, 0), Qt::LocalTime)}}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap values = given;
        values.insert(c.extra);
        const ABPersonPtr person = ABPerson::create();
        const QDateTime ownDate = person->valueForProperty(kABModificationDateProperty).toDateTime();
        EXPECT_EQ(person->setValuesForProperties(values), QStringList{kABUIDProperty});
        QVariantMap expected = values;
        expected.remove(kABUIDProperty);
        expected.insert(kABEmailProperty, ABMultiValue(emails).toVariant());
        if (!expected.contains(kABModificationDateProperty))
            expected.insert(kABModificationDateProperty, ownDate);
        const QVariantMap kept = person->ABRecord::properties();
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(kept.value(kABModificationDateProperty).toDateTime().timeSpec(),
                  expected.value(kABModificationDateProperty).toDateTime().timeSpec());
        EXPECT_EQ(kept.value(kABEmailProperty).metaType(), QMetaType::fromType<ABMultiValue>());

        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".sqlite"));
        {
            ABAddressBook book(path);
            ASSERT_TRUE(book.addRecord(person));
            ASSERT_TRUE(book.save());
        }
        ABAddressBook book(path);
        const auto back = book.recordForUniqueId(person->uniqueId());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->valueForProperty(kABFirstNameProperty), QVariant(QStringLiteral("Zoé")));
        EXPECT_EQ(back->valueForProperty(kABCreationDateProperty), QVariant(created));
        EXPECT_EQ(back->valueForProperty(kABEmailProperty), kept.value(kABEmailProperty));
        EXPECT_EQ(back->valueForProperty(kABBirthdayProperty), QVariant(QDate(1980, 2, 3)));
    }
}

// A share of a record's stored properties decodes to what the record holds
// and keeps the values of its time once the record leaves that form.
TEST(ABStoredForm, AShareOfTheStoredPropertiesKeepsTheValuesOfItsTime)
{
    const ABPersonPtr person = ABPerson::create();
    ASSERT_TRUE(person
                    ->setValuesForProperties({{kABFirstNameProperty, QStringLiteral("Zoé")},
                                              {kABEmailProperty, multi({{kABWorkLabel, QStringLiteral("z@example.com")}})}})
                    .isEmpty());
    qsizetype offset;
    const QByteArray row = person->storedProperties(&offset);
    ASSERT_FALSE(row.isEmpty());
    const QVariantMap before = person->ABRecord::properties();
    EXPECT_EQ(ABRecord::decodeStoredProperties(row, offset), before);
    qsizetype unused;
    EXPECT_TRUE(person->storedProperties(&unused).isEmpty()) << "listed, the record holds its map";
    ASSERT_TRUE(person->setValueForProperty(QStringLiteral("Other"), kABFirstNameProperty));
    EXPECT_EQ(ABRecord::decodeStoredProperties(row, offset), before);
    EXPECT_TRUE(ABRecord::decodeStoredProperties(QByteArray(), -1).isEmpty());
}

// A row written part by part is the row the same values make, read back as
// written: known and unknown names, text of every script, dates, a
// dictionary inside a multi-value, entries under new UUIDs with the first
// primary. Values the form would not give back exactly are told.
TEST(ABStoredForm, PropertiesWrittenPartByPartAreTheRowOfTheirValues)
{
    using Name = ABValueCodec::PropertiesWriter::Name;
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 30, 1, 250), Qt::UTC);
    ABValueCodec::PropertiesWriter writer(6);
    writer.key(Name(kABAddressProperty));
    writer.beginMultiValue(kABMultiDictionaryProperty, 2);
    for (const QString &city : {QStringLiteral("Zürich"), QStringLiteral("東京")}) {
        writer.entry(Name(kABHomeLabel));
        writer.beginDictionary(2);
        writer.key(Name(kABAddressCityKey));
        writer.string(city);
        writer.key(Name(kABAddressCountryCodeKey));
        writer.string(QString());
        writer.end();
    }
    writer.end();
    writer.key(Name(kABBirthdayProperty));
    writer.date(QDate(1815, 12, 10));
    writer.key(Name(kABCreationDateProperty));
    writer.dateTime(now);
    writer.key(Name(QStringLiteral("Custom é")));
    writer.beginMultiValue(kABMultiStringProperty, 0);
    writer.end();
    writer.key(Name(kABEmailProperty));
    writer.beginMultiValue(kABMultiStringProperty, 2);
    writer.entry(Name(kABWorkLabel));
    writer.string(QStringLiteral("a@example.org"));
    writer.entry(Name(QStringLiteral("a label of its own")));
    writer.string(QStringLiteral("b@example.org"));
    writer.end();
    writer.key(Name(kABFirstNameProperty));
    writer.string(QStringLiteral("Ada"));
    qsizetype offset = -1;
    bool exact = false;
    const QByteArray row = writer.finish(&offset, &exact);
    EXPECT_TRUE(exact);

    const QVariantMap values = ABRecord::decodeStoredProperties(row, offset);
    qsizetype checked = -1;
    ASSERT_TRUE(ABValueCodec::checkRecord(row, u"p", &checked));
    EXPECT_EQ(checked, offset);
    qsizetype written = -1;
    EXPECT_EQ(ABValueCodec::encodePropertiesRecord(values, &written), row);
    EXPECT_EQ(written, offset);

    EXPECT_EQ(values.value(kABFirstNameProperty), QVariant(QStringLiteral("Ada")));
    EXPECT_EQ(values.value(kABBirthdayProperty), QVariant(QDate(1815, 12, 10)));
    EXPECT_EQ(values.value(kABCreationDateProperty), QVariant(now));
    const auto none = ABMultiValue::fromVariant(values.value(QStringLiteral("Custom é")));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count(), 0);
    EXPECT_TRUE(none->primaryIdentifier().isEmpty());
    const auto emails = ABMultiValue::fromVariant(values.value(kABEmailProperty));
    ASSERT_TRUE(emails);
    EXPECT_EQ(emails->labels(), (QStringList{kABWorkLabel, QStringLiteral("a label of its own")}));
    EXPECT_EQ(emails->values(), (QVariantList{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}));
    EXPECT_EQ(emails->propertyType(), kABMultiStringProperty);
    EXPECT_EQ(emails->primaryIdentifier(), emails->identifierAtIndex(0));
    const QRegularExpression uuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    for (const QString &id : emails->identifiers())
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
    EXPECT_NE(emails->identifierAtIndex(0), emails->identifierAtIndex(1));
    const auto addresses = ABMultiValue::fromVariant(values.value(kABAddressProperty));
    ASSERT_TRUE(addresses);
    EXPECT_EQ(addresses->propertyType(), kABMultiDictionaryProperty);
    EXPECT_EQ(addresses->valueAtIndex(1).toMap(),
              (QVariantMap{{kABAddressCityKey, QStringLiteral("東京")}, {kABAddressCountryCodeKey, QString()}}));

    // A person over the row holds it as written, and a book stores it so.
    const ABPersonPtr person = ABPerson::createWithStoredProperties(QStringLiteral("ada:ABPerson"), row, offset);
    EXPECT_EQ(person->valueForProperty(kABFirstNameProperty), QVariant(QStringLiteral("Ada")));
    qsizetype held = -1;
    EXPECT_EQ(person->storedProperties(&held), row);
    EXPECT_EQ(held, offset);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.sqlite"));
    {
        ABAddressBook book(path);
        ASSERT_TRUE(book.addRecord(person));
        ASSERT_TRUE(book.save());
    }
    ABAddressBook book(path);
    const auto back = book.recordForUniqueId(QStringLiteral("ada:ABPerson"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->properties(), values);

    // Values and names that would not come back as written.
    const struct
    {
        const char *name;
        void (*write)(ABValueCodec::PropertiesWriter &);
    } inexact[] = {
        {"a lone surrogate", [](ABValueCodec::PropertiesWriter &w) {
             w.key(Name(kABNoteProperty));
             w.string(QString(QChar(0xD800)));
         }},
        {"a local time", [](ABValueCodec::PropertiesWriter &w) {
             w.key(Name(kABNoteProperty));
             w.dateTime(QDateTime(QDate(2002, 1, 1), QTime(9, 0), Qt::LocalTime));
         }},
        {"a key with a lone surrogate", [](ABValueCodec::PropertiesWriter &w) {
             w.key(Name(QString(QChar(0xDC00))));
             w.string(QStringLiteral("fine"));
         }},
    };
    for (const auto &c : inexact) {
        SCOPED_TRACE(c.name);
        ABValueCodec::PropertiesWriter w(1);
        c.write(w);
        bool keeps = true;
        w.finish(&offset, &keeps);
        EXPECT_FALSE(keeps);
    }
}

// A writer given up half way hands the thread's buffer on: the next one
// writes its row from the start, holding nothing of the first.
TEST(ABStoredForm, AWriterGivenUpLeavesNothingToTheNext)
{
    using Name = ABValueCodec::PropertiesWriter::Name;
    {
        ABValueCodec::PropertiesWriter abandoned(2);
        abandoned.key(Name(kABNoteProperty));
        abandoned.string(QStringLiteral("never finished"));
    }
    ABValueCodec::PropertiesWriter writer(1);
    writer.key(Name(kABNoteProperty));
    writer.string(QStringLiteral("kept"));
    qsizetype offset = -1;
    bool exact = false;
    const QByteArray row = writer.finish(&offset, &exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(ABRecord::decodeStoredProperties(row, offset),
              (QVariantMap{{kABNoteProperty, QStringLiteral("kept")}}));
}
