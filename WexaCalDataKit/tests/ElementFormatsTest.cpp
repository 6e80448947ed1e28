// The file forms of events and tasks: a rich fixture of each kind is read
// from iCalendar and written again as iCalendar, separated text, a metadata
// dictionary and (events) a sync dictionary. The written forms are compared
// with golden texts, which other programs and older files rely on byte for
// byte, and each form read back gives the same form again.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"
#include "WBRKIcalSupport.h"

#include "WBRKCalendarConstants.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kFormatsEventText = QStringLiteral(
    "BEGIN:VEVENT\n"
    "UID:formats-event\n"
    "SUMMARY:Team review\\, weekly\n"
    "LOCATION:Room 4\n"
    "URL;VALUE=URI:https://example.org/review\n"
    "DESCRIPTION:Bring the figures\\nand the plan\n"
    "STATUS:CONFIRMED\n"
    "DTSTART;TZID=Europe/Paris:20240305T103000\n"
    "DTEND;TZID=Europe/Paris:20240305T113000\n"
    "DTSTAMP:20240301T080000Z\n"
    "RRULE:FREQ=WEEKLY;COUNT=6\n"
    "EXDATE;TZID=Europe/Paris:20240312T103000\n"
    "RDATE;TZID=Europe/Paris:20240322T140000\n"
    "ORGANIZER;CN=Ann:mailto:ann@example.org\n"
    "ATTENDEE;CN=Ann;ROLE=CHAIR;PARTSTAT=ACCEPTED:mailto:ann@example.org\n"
    "ATTENDEE;CN=Stranger;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:stranger@example.org\n"
    "X-CATEGORYID:12\n"
    "X-PRIVATE:1\n"
    "X-INVIT:1\n"
    "X-TYPE2:_<?!Meeting!?>_\n"
    "BEGIN:VALARM\n"
    "ACTION:DISPLAY\n"
    "DESCRIPTION:Review\n"
    "TRIGGER:-PT15M\n"
    "END:VALARM\n"
    "END:VEVENT\n");

const QString kFormatsTaskText = QStringLiteral(
    "BEGIN:VTODO\n"
    "UID:formats-task\n"
    "SUMMARY:=Send the report\n"
    "LOCATION:Office\n"
    "URL;VALUE=URI:https://example.org/report\n"
    "DESCRIPTION:Figures\\, then the plan\n"
    "PRIORITY:3\n"
    "STATUS:IN-PROCESS\n"
    "PERCENT-COMPLETE:40\n"
    "DTSTART;VALUE=DATE:20240304\n"
    "DUE;VALUE=DATE:20240308\n"
    "DTSTAMP:20240301T080000Z\n"
    "RRULE:FREQ=MONTHLY;COUNT=3\n"
    "EXDATE;VALUE=DATE:20240404\n"
    "RDATE:20240320T150000Z\n"
    "ORGANIZER;CN=Ann:mailto:ann@example.org\n"
    "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org\n"
    "X-CATEGORYID:7\n"
    "X-PRIVATE:1\n"
    "X-INVIT:1\n"
    "X-TYPE2:_<?!Call!?>_\n"
    "BEGIN:VALARM\n"
    "ACTION:DISPLAY\n"
    "DESCRIPTION:Report\n"
    "TRIGGER:-PT30M\n"
    "END:VALARM\n"
    "END:VTODO\n");

// The written component as text, with LF line ends to compare readably.
QString formatsText(const WBRKIcalComponentPtr &component)
{
    return component ? WBRKIcalSupport::componentText(component.get()).replace(QStringLiteral("\r\n"),
                                                                             QStringLiteral("\n"))
                     : QString();
}

// A dictionary as sorted "key=value" lines; dates in ISO form (UTC).
QString formatsDictionaryText(const QVariantMap &map)
{
    QStringList lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QVariant &value = it.value();
        QString text;
        if (value.typeId() == QMetaType::QDateTime)
            text = value.toDateTime().toUTC().toString(Qt::ISODate);
        else if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
            text = value.toStringList().join(QLatin1Char('|'));
        else
            text = value.toString();
        lines.append(it.key() + QLatin1Char('=') + text);
    }
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// What differs between the kinds for these tests.
struct FormatsEventKind
{
    using Element = WBRKEvent;
    // A VEVENT is written without its ORGANIZER.
    static constexpr bool kWritesOrganizer = false;
    static QString fixture() { return kFormatsEventText; }
    static Element *make(CalendarFixture &f, const QString &uid) { return f.newEvent(uid); }
    static void read(Element *element, icalcomponent *component, platform::PersistentStore *store)
    {
        element->loadFromComponent(component, store, true, true, true, false);
    }
    static WBRKIcalComponentPtr write(const Element *element) { return element->component(); }
    static QStringList csvKeys()
    {
        return { QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("note"),
                 QStringLiteral("status"), QStringLiteral("type"), QStringLiteral("url") };
    }
    static QByteArray csv(const QList<Element *> &elements, const QStringList &keys, const QString &separator)
    {
        return WBRKEvent::csvStringWithEvents(elements, keys, separator).toUtf8();
    }
    static bool csvFile(const QList<Element *> &elements, const QStringList &keys, const QString &path)
    {
        return WBRKEvent::csvExportEvents(elements, keys, QStringLiteral(","), path);
    }
};

struct FormatsTaskKind
{
    using Element = WBRKTodo;
    static constexpr bool kWritesOrganizer = true;
    static QString fixture() { return kFormatsTaskText; }
    static Element *make(CalendarFixture &f, const QString &uid) { return f.newTodo(uid); }
    static void read(Element *element, icalcomponent *component, platform::PersistentStore *store)
    {
        element->loadFromComponent(component, store, true, true, true, false);
    }
    static WBRKIcalComponentPtr write(const Element *element) { return element->component(); }
    static QStringList csvKeys()
    {
        return { QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("note"),
                 QStringLiteral("status"), QStringLiteral("priority"), QStringLiteral("url") };
    }
    static QByteArray csv(const QList<Element *> &elements, const QStringList &keys, const QString &separator)
    {
        return WBRKTodo::csvData(elements, keys, separator);
    }
    static bool csvFile(const QList<Element *> &elements, const QStringList &keys, const QString &path)
    {
        return WBRKTodo::csvExportTasks(elements, keys, QStringLiteral(","), path);
    }
};

template<class Kind>
class ElementFormatsTest : public CalendarFixture
{
public:
    using Element = typename Kind::Element;

    void SetUp() override
    {
        CalendarFixture::SetUp();
        m_zone.emplace("Europe/Paris");
    }
    void TearDown() override
    {
        m_zone.reset();
        CalendarFixture::TearDown();
    }

    // A fresh element of the kind filled from the text.
    Element *readText(const QString &text, const QString &uid)
    {
        const WBRKIcalComponentPtr component = parseComponent(text);
        EXPECT_NE(component, nullptr);
        Element *element = Kind::make(*this, uid);
        Kind::read(element, component.get(), primary);
        return element;
    }

private:
    std::optional<DefaultTimeZoneScope> m_zone;
};

using FormatsKinds = ::testing::Types<FormatsEventKind, FormatsTaskKind>;
TYPED_TEST_SUITE(ElementFormatsTest, FormatsKinds);

// iCalendar: what the writer makes, read back into a fresh element, is
// written again to the same text; so is it after a save and a second read
// over the same element (the reader replaces, it does not add).
TYPED_TEST(ElementFormatsTest, IcalendarReadBackWritesTheSameText)
{
    auto *first = this->readText(TypeParam::fixture(), QStringLiteral("placeholder-1"));
    const QString written = formatsText(TypeParam::write(first));
    ASSERT_FALSE(written.isEmpty());

    auto *again = this->readText(written, QStringLiteral("placeholder-2"));
    EXPECT_EQ(formatsText(TypeParam::write(again)), written);

    ASSERT_TRUE(this->save());
    const WBRKIcalComponentPtr component = parseComponent(written);
    TypeParam::read(first, component.get(), this->primary);
    EXPECT_EQ(formatsText(TypeParam::write(first)), written);
    EXPECT_EQ(first->attendees().size(), again->attendees().size());
    EXPECT_EQ(first->alarms().size(), 1);
    EXPECT_EQ(first->exdates().size(), 1);
}

// Separated text: one header line and one line per element, whatever the
// separator; the file holds exactly the bytes of the text, and a folder
// that does not exist is a failure, not an empty success.
TYPED_TEST(ElementFormatsTest, SeparatedTextFileHoldsTheTextAndFailsInAMissingFolder)
{
    auto *element = this->readText(TypeParam::fixture(), QStringLiteral("placeholder"));
    const QStringList keys = TypeParam::csvKeys();
    for (const QString &separator : { QStringLiteral(","), QStringLiteral("\t"), QStringLiteral(";") }) {
        const QByteArray bytes = TypeParam::csv({ element, element }, keys, separator);
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes), separator.front());
        ASSERT_EQ(rows.size(), 3) << separator.toStdString();
        EXPECT_EQ(rows.at(1), rows.at(2));
        for (const QStringList &row : rows)
            EXPECT_EQ(row.size(), keys.size());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(TypeParam::csvFile({ element }, keys, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), TypeParam::csv({ element }, keys, QStringLiteral(",")));
    EXPECT_FALSE(TypeParam::csvFile({ element }, keys, dir.filePath(QStringLiteral("none/out.csv"))));
}

// The metadata dictionary is made of the element's values alone: an element
// read back from its own iCalendar text gives the same dictionary.
TYPED_TEST(ElementFormatsTest, MetadataDictionarySurvivesAnIcalendarRoundTrip)
{
    auto *first = this->readText(TypeParam::fixture(), QStringLiteral("placeholder-1"));
    auto *again = this->readText(formatsText(TypeParam::write(first)), QStringLiteral("placeholder-2"));
    const QVariantMap dictionary = first->metaDataRepresentation();
    EXPECT_FALSE(dictionary.isEmpty());
    QVariantMap readBack = again->metaDataRepresentation();
    if (!TypeParam::kWritesOrganizer)
        readBack.insert(QStringLiteral("organizer"), dictionary.value(QStringLiteral("organizer")));
    EXPECT_EQ(formatsDictionaryText(readBack).toStdString(), formatsDictionaryText(dictionary).toStdString());
}

class ElementFormatsGoldenTest : public CalendarFixture
{
public:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        m_zone.emplace("Europe/Paris");
    }
    void TearDown() override
    {
        m_zone.reset();
        CalendarFixture::TearDown();
    }

    template<class Kind>
    typename Kind::Element *fixture()
    {
        const WBRKIcalComponentPtr component = parseComponent(Kind::fixture());
        auto *element = Kind::make(*this, QStringLiteral("placeholder"));
        Kind::read(element, component.get(), primary);
        return element;
    }

private:
    std::optional<DefaultTimeZoneScope> m_zone;
};

TEST_F(ElementFormatsGoldenTest, EventFormsAreWrittenAsBefore)
{
    WBRKEvent *event = fixture<FormatsEventKind>();
    EXPECT_EQ(formatsText(FormatsEventKind::write(event)).toStdString(), std::string(
                  "BEGIN:VEVENT\n"
                  "UID:formats-event\n"
                  "LOCATION:Room 4\n"
                  "SUMMARY:Team review\\, weekly\n"
                  "URL:https://example.org/review\n"
                  "DESCRIPTION:Bring the figures\\n"
                  "and the plan\n"
                  "STATUS:CONFIRMED\n"
                  "DTSTART;TZID=Europe/Paris:20240305T103000\n"
                  "DTEND;TZID=Europe/Paris:20240305T113000\n"
                  "DTSTAMP:20240301T080000Z\n"
                  "X-CATEGORYID:12\n"
                  "X-INVIT:1\n"
                  "X-PRIVATE:1\n"
                  "X-TYPE2:_<?!Meeting!?>_\n"
                  "X-TYPE:_<?!Meeting!?>_\n"
                  "X-ALLDAY:0\n"
                  "RRULE:FREQ=WEEKLY;COUNT=6\n"
                  "RDATE;TZID=Europe/Paris:20240322T140000\n"
                  "EXDATE;TZID=Europe/Paris:20240312T103000\n"
                  "ATTENDEE;CN=Ann;ROLE=CHAIR;PARTSTAT=ACCEPTED;RSVP=FALSE:mailto:\n"
                  " ann@example.org\n"
                  "ATTENDEE;CN=Stranger;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:\n"
                  " stranger@example.org\n"
                  "BEGIN:VALARM\n"
                  "TRIGGER:-PT15M\n"
                  "ACTION:DISPLAY\n"
                  "END:VALARM\n"
                  "END:VEVENT\n"));
    EXPECT_EQ(QString::fromUtf8(FormatsEventKind::csv({ event }, FormatsEventKind::csvKeys(), QStringLiteral(",")))
                  .toStdString(),
              std::string(
                  "Title,Location,Notes,Status,Type,URL\r\n"
                  "\"Team review, weekly\",Room 4,\"Bring the figures\n"
                  "and the plan\",10030,_<?!Meeting!?>_,https://example.org/review\r\n"));
    EXPECT_EQ(formatsDictionaryText(event->metaDataRepresentation()).toStdString(), std::string(
                  "attendees=Ann|Stranger\n"
                  "dtend=2024-03-05T10:30:00Z\n"
                  "dtstart=2024-03-05T09:30:00Z\n"
                  "location=Room 4\n"
                  "note=Bring the figures\n"
                  "and the plan\n"
                  "organizer=Ann\n"
                  "smallstatus=Invitation\n"
                  "status=Confirmed\n"
                  "summary=Team review, weekly\n"
                  "type=Meeting"));
    EXPECT_EQ(formatsDictionaryText(event->dictionaryRepresentation()).toStdString(), std::string(
                  "dtend=2024-03-05T10:30:00Z\n"
                  "dtendTimezone=Europe/Paris\n"
                  "dtstart=2024-03-05T09:30:00Z\n"
                  "dtstartTimezone=Europe/Paris\n"
                  "hasRecurrenceRule=true\n"
                  "isInvitation=true\n"
                  "isPrivate=true\n"
                  "kqEntity=Event\n"
                  "location=Room 4\n"
                  "note=Bring the figures\n"
                  "and the plan\n"
                  "primaryCategoryId=12\n"
                  "rdates=20240322T130000Z\n"
                  "recurrence=FREQ=WEEKLY;COUNT=6\n"
                  "recurrenceId=\n"
                  "status=10030\n"
                  "summary=Team review, weekly\n"
                  "type=_<?!Meeting!?>_\n"
                  "uniqueId=formats-event\n"
                  "url=https://example.org/review"));
}

TEST_F(ElementFormatsGoldenTest, TaskFormsAreWrittenAsBefore)
{
    WBRKTodo *task = fixture<FormatsTaskKind>();
    EXPECT_EQ(formatsText(FormatsTaskKind::write(task)).toStdString(), std::string(
                  "BEGIN:VTODO\n"
                  "UID:formats-task\n"
                  "LOCATION:Office\n"
                  "SUMMARY:=Send the report\n"
                  "URL:https://example.org/report\n"
                  "DESCRIPTION:Figures\\, then the plan\n"
                  "PRIORITY:3\n"
                  "STATUS:IN-PROCESS\n"
                  "PERCENT-COMPLETE:40\n"
                  "DTSTART;VALUE=DATE:20240304\n"
                  "DUE;VALUE=DATE:20240308\n"
                  "DTSTAMP:20240301T080000Z\n"
                  "X-CATEGORYID:7\n"
                  "X-INVIT:1\n"
                  "X-PRIVATE:1\n"
                  "X-TYPE2:_<?!Call!?>_\n"
                  "X-TYPE:_<?!None!?>_\n"
                  "ORGANIZER;CN=Ann;ROLE=CHAIR:mailto:ann@example.org\n"
                  "RRULE:FREQ=MONTHLY;COUNT=3\n"
                  "EXDATE;VALUE=DATE:20240404\n"
                  "RDATE:20240320T150000Z\n"
                  "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED;RSVP=FALSE:mailto:ann@example.org\n"
                  "BEGIN:VALARM\n"
                  "TRIGGER:-PT30M\n"
                  "ACTION:DISPLAY\n"
                  "END:VALARM\n"
                  "END:VTODO\n"));
    EXPECT_EQ(QString::fromUtf8(FormatsTaskKind::csv({ task }, FormatsTaskKind::csvKeys(), QStringLiteral(",")))
                  .toStdString(),
              std::string(
                  "Title,Location,Notes,Status,Priority,URL\r\n"
                  "'=Send the report,Office,\"Figures, then the plan\",10034,4,https://example.org/report\r\n"));
    EXPECT_EQ(formatsDictionaryText(task->metaDataRepresentation()).toStdString(), std::string(
                  "attendees=Ann\n"
                  "dtstart=2024-03-04T12:00:00Z\n"
                  "due=2024-03-08T12:00:00Z\n"
                  "location=Office\n"
                  "note=Figures, then the plan\n"
                  "organizer=Ann\n"
                  "priority=High Priority\n"
                  "smallstatus=Invitation\n"
                  "status=In Process\n"
                  "summary==Send the report\n"
                  "type=No type"));
}

} // namespace
