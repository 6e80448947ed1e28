// What a line of delimited text becomes in a contact or a task.

#include "WABCsvContactMapping.h"
#include "WABTaskCsvMapping.h"

#include "WBRKCalendarConstants.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABValueCodec.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// ---- contacts ------------------------------------------------------------

int position(WABCsvContactMapping::Kind kind, const QString &property)
{
    const auto &menu = WABCsvContactMapping::propertyMenu();
    for (int i = 0; i < menu.size(); ++i)
        if (menu.at(i).kind == kind && menu.at(i).property == property)
            return i;
    return -1;
}

TEST(CsvContactMapping, MenuPositionsAndLabelsChosen)
{
    using namespace WABCsvContactMapping;
    EXPECT_EQ(propertyMenu().size(), 47);
    EXPECT_EQ(position(Kind::String, kABFirstNameProperty), 2);
    EXPECT_EQ(position(Kind::Birthday, kABBirthdayProperty), 13);
    EXPECT_EQ(position(Kind::Labelled, kABPhoneProperty), 23);
    EXPECT_EQ(position(Kind::AddressPart, kABAddressStreetKey), 27);
    EXPECT_EQ(position(Kind::Labelled, kABRelatedNamesProperty), 42);
    EXPECT_EQ(position(Kind::CustomField, kWCKCustomFieldProperty), 46);

    EXPECT_EQ(textForChosenItem(23, noLabelText()), kABHomeLabel);
    EXPECT_EQ(textForChosenItem(42, noLabelText()), kABFatherLabel);
    EXPECT_EQ(textForChosenItem(13, noLabelText()), QStringLiteral("%m/%d/%y"));
    // A date property starts from the default format, even after another
    // date property's format; only a leading number other than 0 stays.
    for (const auto &[current, kept] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("%Y%m%d"), QStringLiteral("%m/%d/%y")},
             {QStringLiteral("%d/%m/%y"), QStringLiteral("%m/%d/%y")},
             {QStringLiteral("0"), QStringLiteral("%m/%d/%y")},
             {QStringLiteral("12"), QStringLiteral("12")},
             {QStringLiteral(" 007x"), QStringLiteral(" 007x")}}) {
        EXPECT_EQ(textForChosenItem(13, current), kept) << current.toStdString();
        EXPECT_EQ(textForChosenItem(14, current), kept) << current.toStdString();
    }
    EXPECT_EQ(textForChosenItem(46, kABHomeLabel), chooseCustomFieldText());
    EXPECT_EQ(textForChosenItem(2, kABHomeLabel), noLabelText());
}

TEST(CsvContactMapping, DatesInEveryFormatAndTwoDigitYears)
{
    using WABCsvContactMapping::parseDate;
    const QDate today(2026, 12, 14);
    struct Case
    {
        QString text, format;
        QDate date;
    };
    const QList<Case> cases{
        {"4/1/75", "%m/%d/%y", QDate(1975, 4, 1)},
        {"01/04/75", "%d/%m/%y", QDate(1975, 4, 1)},
        {"31-12-1999", "%d-%m-%Y", QDate(1999, 12, 31)},
        {"19750401", "%Y%m%d", QDate(1975, 4, 1)},
        {"04 01 1975", "%m %d %Y", QDate(1975, 4, 1)},
        // Two-digit years never land after this year.
        {"1/1/26", "%m/%d/%y", QDate(2026, 1, 1)},
        {"1/1/27", "%m/%d/%y", QDate(1927, 1, 1)},
        {"1/1/05", "%m/%d/%y", QDate(2005, 1, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseDate(c.text, c.format, today), c.date) << c.text.toStdString();
    for (const QString &bad : {QStringLiteral("13/40/75"), QStringLiteral("4-1-75"), QStringLiteral("April"),
                               QStringLiteral("4/1/75x"), QString()})
        EXPECT_FALSE(parseDate(bad, QStringLiteral("%m/%d/%y"), today)) << bad.toStdString();
}

TEST(CsvContactMapping, LineBecomesContactDictionary)
{
    using namespace WABCsvContactMapping;
    const int street = position(Kind::AddressPart, kABAddressStreetKey);
    const int city = position(Kind::AddressPart, kABAddressCityKey);
    const QList<Column> columns{
        {2, noLabelText()},                        // first name
        {4, noLabelText()},                        // last name
        {4, noLabelText()},                        // last name again: the later wins
        {23, kABHomeLabel},                        // phone
        {23, kABPhoneMobileLabel},                 // phone
        {13, QStringLiteral("%d/%m/%Y")},          // birthday
        {street, kABHomeLabel}, {city, kABHomeLabel}, {street, kABHomeLabel}, {city, kABHomeLabel},
        {46, QStringLiteral("Shoe size")},         // custom field
        {46, chooseCustomFieldText()},             // custom field without a name: under the placeholder
        {0, noLabelText()},                        // not imported
        {23, kABWorkLabel},                        // empty field: nothing
    };
    const QStringList fields{"Ada", "Byron", "Lovelace", "555-1", "555-2", "10/12/1815", "1 Main St", "London",
                             "2 High St", "Paris", "42", "lost", "ignored", ""};
    const QVariantMap contact = contactDictionary(fields, columns, QStringLiteral("gb"));

    EXPECT_EQ(contact.value(kABFirstNameProperty).toString(), QStringLiteral("Ada"));
    EXPECT_EQ(contact.value(kABLastNameProperty).toString(), QStringLiteral("Lovelace"));
    EXPECT_EQ(contact.value(kABBirthdayProperty).toDate(), QDate(1815, 12, 10));
    const auto phones = ABMultiValue::fromVariant(contact.value(kABPhoneProperty));
    ASSERT_TRUE(phones);
    EXPECT_EQ(phones->values(), (QVariantList{"555-1", "555-2"}));
    EXPECT_EQ(phones->labels(), (QStringList{kABHomeLabel, kABPhoneMobileLabel}));

    // Only the first home address is completed: street, city, street, city
    // give three addresses.
    const auto addresses = ABMultiValue::fromVariant(contact.value(kABAddressProperty));
    ASSERT_TRUE(addresses);
    ASSERT_EQ(addresses->count(), 3);
    EXPECT_EQ(addresses->valueAtIndex(0).toMap(),
              (QVariantMap{{kABAddressStreetKey, "1 Main St"}, {kABAddressCityKey, "London"},
                           {kABAddressCountryCodeKey, "gb"}}));
    EXPECT_EQ(addresses->valueAtIndex(1).toMap(),
              (QVariantMap{{kABAddressStreetKey, "2 High St"}, {kABAddressCountryCodeKey, "gb"}}));
    EXPECT_EQ(addresses->valueAtIndex(2).toMap(),
              (QVariantMap{{kABAddressCityKey, "Paris"}, {kABAddressCountryCodeKey, "gb"}}));

    const auto custom = ABMultiValue::fromVariant(contact.value(kWCKCustomFieldProperty));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->values(), (QVariantList{"42", "lost"}));
    EXPECT_EQ(custom->labels(), (QStringList{QStringLiteral("Shoe size"), chooseCustomFieldText()}));
    EXPECT_EQ(contact.size(), 6);
}

TEST(CsvContactMapping, OtherDatesKeepTheLaterDateOnly)
{
    using namespace WABCsvContactMapping;
    const QVariantMap contact = contactDictionary(
        {"1/2/03", "3/4/05", "not a date"},
        {{14, defaultDateFormat}, {14, defaultDateFormat}, {13, defaultDateFormat}}, QStringLiteral("us"),
        QDate(2026, 1, 1));
    const auto dates = ABMultiValue::fromVariant(contact.value(kABOtherDatesProperty));
    ASSERT_TRUE(dates);
    ASSERT_EQ(dates->count(), 1);
    EXPECT_EQ(dates->valueAtIndex(0).toDate(), QDate(2005, 3, 4));
    EXPECT_EQ(dates->labelAtIndex(0), kABAnniversaryLabel);
    EXPECT_FALSE(contact.contains(kABBirthdayProperty));
}

// Values as they can be compared across two people: multi-value entries
// by label, value and place (their identifiers are new in every person).
QVariant comparable(const QVariant &value)
{
    if (const auto mv = ABMultiValue::fromVariant(value)) {
        QVariantList entries;
        for (int i = 0; i < mv->count(); ++i)
            entries << mv->labelAtIndex(i) << comparable(mv->valueAtIndex(i));
        return QVariantList{entries, mv->indexForIdentifier(mv->primaryIdentifier()), mv->propertyType(),
                            value.metaType().name()};
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = comparable(it.value());
        return map;
    }
    return value;
}

QVariantMap comparable(QVariantMap values, const QStringList &left)
{
    for (const QString &key : left)
        values.remove(key);
    return comparable(QVariant(values)).toMap();
}

// The plan makes of each line the person the line's dictionary makes, in its
// cache and in the record a save writes, whatever the cells hold: through
// the dictionary when an entry lacks a label, else written straight in the
// stored form, the very row the record's values make.
TEST(CsvContactMapping, PlanMakesThePersonOfTheLineDictionary)
{
    using namespace WABCsvContactMapping;
    const int street = position(Kind::AddressPart, kABAddressStreetKey);
    const int city = position(Kind::AddressPart, kABAddressCityKey);
    const int related = position(Kind::Labelled, kABRelatedNamesProperty);
    const QList<Column> columns{
        {2, noLabelText()},                        // first name
        {4, noLabelText()},                        // last name
        {4, noLabelText()},                        // last name again
        {23, kABHomeLabel},                        // phone
        {23, kABPhoneMobileLabel},                 // phone
        {25, QString()},                           // e-mail without a label
        {13, QStringLiteral("%d/%m/%Y")},          // birthday
        {13, defaultDateFormat},                   // birthday again
        {14, defaultDateFormat},                   // other date
        {14, QStringLiteral("%Y%m%d")},            // other date again
        {city, kABHomeLabel}, {street, kABHomeLabel}, {street, kABHomeLabel}, {city, kABWorkLabel},
        {street, QString()},                       // an address part without a label
        {46, QStringLiteral("Shoe size")},         // custom field
        {46, chooseCustomFieldText()},             // custom field without a name
        {related, kABMotherLabel},
        {0, noLabelText()},                        // not imported
        {1, noLabelText()},                        // a separator's place
    };
    QList<Column> labelled = columns;
    labelled[5].text = kABWorkLabel;
    labelled[14].text = kABOtherLabel;
    const struct
    {
        const char *name;
        QList<Column> columns;
        bool storedRows; // written straight in the stored form
    } plans[] = {{"entries without a label", columns, false}, {"every entry labelled", labelled, true}};
    const struct
    {
        const char *name;
        QStringList fields;
        bool exact = true; // every value comes back from the stored form as it is
    } lines[] = {
        {"every cell", {"Ada", "Byron", "Lovelace", "555-1", "555-2", "ada@example.org", "10/12/1815", "12/10/15",
                        "1/2/03", "20050304", "London", "1 Main St", "2 High St", "Paris", "3 Low St", "42", "lost",
                        "Anne", "ignored", "ignored too"}},
        {"empty cells", QStringList(20)},
        {"no cells", {}},
        {"a short line", {"Grace", "", "Hopper"}},
        {"dates that do not read", {"", "", "", "", "", "", "31/02/1900", "13/45/77", "x", "2005-03-04"}},
        {"spaces, quotes and other scripts",
         {" ", "O'Brien, \"Jr.\"", "Ünal", "+33 1 23", "", "\u00e9@example.org", "", "", "", "", "Zürich", "",
          "", "東京", "", "\t", "", "", "", ""}},
        {"addresses only", {"", "", "", "", "", "", "", "", "", "", "Oslo", "", "", "", "", "", "", "", "", ""}},
        {"a longer line", QStringList(20, QStringLiteral("z")) << "extra" << "more"},
        {"a lone surrogate", {"", "", "", "", "", QString(QChar(0xD800)) + QStringLiteral("@example.org")}, false},
    };
    const QDate today(2026, 12, 14);
    for (const auto &p : plans) {
        const ContactPlan plan(p.columns, today);
        for (const auto &line : lines) {
            SCOPED_TRACE(std::string(p.name) + ", " + line.name);
            const QVariantMap dictionary = contactDictionary(line.fields, p.columns, QStringLiteral("gb"), today);
            const WCKPersonPtr made = plan.person(line.fields, QStringLiteral("gb"));
            ASSERT_TRUE(made);
            EXPECT_TRUE(made->uniqueId().endsWith(QStringLiteral(":ABPerson")));
            EXPECT_FALSE(made->isRecorded());
            // An empty dictionary makes no person: the plan's holds its id alone.
            if (dictionary.isEmpty()) {
                EXPECT_EQ(made->dictionaryRepresentation().keys(), QStringList{kABUIDProperty});
                continue;
            }
            const WCKPersonPtr expected = WCKPerson::personFromDictionary(dictionary);
            ASSERT_TRUE(expected);
            const ABPersonPtr record = made->recordHoldingCache(), expectedRecord = expected->recordHoldingCache();
            ASSERT_TRUE(record);
            ASSERT_TRUE(expectedRecord);
            EXPECT_EQ(record->uniqueId(), made->uniqueId());
            // The row a save writes, held before anything is read.
            qsizetype offset = -1, expectedOffset = -1;
            const QByteArray row = record->storedProperties(&offset);
            EXPECT_EQ(row.isEmpty(), expectedRecord->storedProperties(&expectedOffset).isEmpty());
            if (p.storedRows)
                EXPECT_EQ(row.isEmpty(), !line.exact);
            if (!row.isEmpty()) {
                const QVariantMap values = ABRecord::decodeStoredProperties(row, offset);
                qsizetype written = -1;
                EXPECT_EQ(ABValueCodec::encodePropertiesRecord(values, &written), row);
                EXPECT_EQ(written, offset);
            }
            EXPECT_EQ(comparable(made->dictionaryRepresentation(), {kABUIDProperty}),
                      comparable(expected->dictionaryRepresentation(), {kABUIDProperty}));
            const QStringList dates{kABCreationDateProperty, kABModificationDateProperty};
            const QVariantMap values = static_cast<const ABRecord &>(*record).properties();
            EXPECT_EQ(comparable(values, dates),
                      comparable(static_cast<const ABRecord &>(*expectedRecord).properties(), dates));
            EXPECT_TRUE(record->valueForProperty(kABCreationDateProperty).toDateTime().isValid());
            EXPECT_EQ(values.value(kABCreationDateProperty), values.value(kABModificationDateProperty));
        }
    }
}

// ---- tasks ---------------------------------------------------------------

TEST(CsvTaskMapping, FirstSevenColumnsMapByPosition)
{
    using namespace WABTaskCsvMapping;
    const QList<Column> columns = initialColumns(9);
    const QStringList attributes{kWBRKSummaryProperty, kWBRKPriorityProperty, kWBRKDTStartProperty,
                                 kWBRKDueProperty, kWBRKCompletedProperty, kWBRKStatusProperty,
                                 kWBRKTypeProperty};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(propertyAt(columns.at(i).property).attribute, attributes.at(i));
        EXPECT_EQ(columns.at(i).format, propertyAt(columns.at(i).property).isDate ? defaultFormat : doNotFormat);
    }
    EXPECT_EQ(columns.at(7).property, 0);
    EXPECT_EQ(columns.at(8).format, doNotFormat);

    // A date property brings the default format; another property clears it.
    Column c = withProperty({}, 5);
    EXPECT_EQ(c.format, defaultFormat);
    c.format = 6;
    EXPECT_EQ(withProperty(c, 4).format, 6);
    EXPECT_EQ(withProperty(c, 2).format, doNotFormat);
}

TEST(CsvTaskMapping, LineBecomesTaskDictionary)
{
    using namespace WABTaskCsvMapping;
    QList<Column> columns = initialColumns(7);
    columns[3].format = 6; // DD-MM-YY
    columns[4].format = doNotFormat;
    const QVariantMap task = taskDictionary({"Call Bob", "high", "12/31/25", "01-02-03", "12/31/25", "x"}, columns,
                                            QDate(2026, 12, 14));
    EXPECT_EQ(task.value(kWBRKSummaryProperty).toString(), QStringLiteral("Call Bob"));
    EXPECT_EQ(task.value(kWBRKPriorityProperty).toString(), QStringLiteral("high"));
    EXPECT_EQ(task.value(kWBRKDTStartProperty).toDate(), QDate(2025, 12, 31));
    EXPECT_EQ(task.value(kWBRKDueProperty).toDate(), QDate(2003, 2, 1));
    EXPECT_FALSE(task.contains(kWBRKCompletedProperty)); // "Do not format": no date
    EXPECT_EQ(task.value(kWBRKStatusProperty).toString(), QStringLiteral("x"));
    EXPECT_FALSE(task.contains(kWBRKTypeProperty)); // the line has no seventh field
}

TEST(CsvTaskMapping, NumbersAreTheLeadingIntegerOfTheirText)
{
    // Status, priority and percentage fields: ASCII spaces, a sign and ASCII
    // digits lead; words, nothing or an int overflow read as 0.
    const struct
    {
        const char16_t *text;
        int low, high;
        std::optional<int> expected;
    } cases[] = {
        {u" 3", 0, 5, 3},          {u"+4", 0, 5, 4},         {u"-1", 0, 5, std::nullopt},
        {u"-1", -5, 5, -1},        {u"12abc", 0, 100, 12},   {u"abc", 0, 5, 0},
        {u"", 0, 5, 0},            {u"\t\n\r 5", 0, 5, 5},  {u"99999999999", 0, 5, 0},
        {u"x5", 0, 5, 0},          {u"\u00a05", 0, 5, 0},    {u"+", 0, 5, 0},
        {u" - 5", 0, 5, 0},        {u"\u0665", 0, 5, 0},     {u"10033", 10029, 10037, 10033},
        {u"7 days", 0, 5, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABTaskCsvMapping::integerIn(QString::fromUtf16(c.text), c.low, c.high), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(CsvTaskMapping, TypeTextsMatchKnownTypesOrStayCustom)
{
    using WABTaskCsvMapping::typeForText;
    EXPECT_EQ(typeForText(kWBRKTypeFax), kWBRKTypeFax);
    // A name as the type list writes it and in any other case alike.
    EXPECT_EQ(typeForText(QStringLiteral("phonecall")), kWBRKTypePhoneCall);
    EXPECT_EQ(typeForText(QStringLiteral("PhoneCall")), kWBRKTypePhoneCall);
    EXPECT_EQ(typeForText(QStringLiteral("EMAIL")), kWBRKTypeEmail);
    EXPECT_EQ(typeForText(QStringLiteral(" Email ")), kWBRKTypeEmail);
    EXPECT_EQ(typeForText(QString()), kWBRKTypeNone);
    EXPECT_EQ(typeForText(QStringLiteral("Gardening")), kWBRKTypeNone + QStringLiteral("Gardening"));
}

} // namespace
