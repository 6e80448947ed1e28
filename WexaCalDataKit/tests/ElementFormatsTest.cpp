// The file forms of events and tasks: a rich fixture of each kind is read
// from iCalendar and written again as iCalendar, separated text, a metadata
// dictionary and (events) a sync dictionary. The written forms are compared
// with golden texts, which other programs and older files rely on byte for
// byte, and each form read back gives the same form again.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"
#include "WBRKIcalSupport.h"

#include "WBRKCalendarConstants.h"
#include "WBRKElementCsv.h"
#include "WBRKElementIcal.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKSyncRepresentation.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKDate.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QScopeGuard>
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

// The format calls, alike for both kinds (each call picks the kind's side).
template <class E> struct FormatsKindCalls
{
    using Element = E;
    static void read(Element *element, icalcomponent *component, platform::PersistentStore *store)
    {
        EXPECT_EQ(WBRKElementIcal::read(*element, component, store), std::nullopt);
    }
    static WBRKIcalComponentPtr write(const Element *element) { return WBRKElementIcal::write(*element); }
    static QByteArray csv(const QList<Element *> &elements, const QStringList &keys, const QString &separator)
    {
        return WBRKElementCsv::write(elements, keys, separator);
    }
    static std::optional<WBRKElementCsv::WriteError> csvFile(
        const QList<Element *> &elements, const QStringList &keys, const QString &path)
    {
        return WBRKElementCsv::writeFile(elements, keys, QStringLiteral(","), path);
    }
    // The columns of both kinds, with the kind's own one before the last.
    static QStringList csvKeysWith(const QString &own)
    {
        return { QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("note"),
            QStringLiteral("status"), own, QStringLiteral("url") };
    }
};

// What differs between the kinds for these tests.
struct FormatsEventKind : FormatsKindCalls<WBRKEvent>
{
    // A VEVENT is written without its ORGANIZER.
    static constexpr bool kWritesOrganizer = false;
    static QString fixture() { return kFormatsEventText; }
    static Element *make(CalendarFixture &f, const QString &uid) { return f.newEvent(uid); }
    static QStringList csvKeys() { return csvKeysWith(QStringLiteral("type")); }
    static WBRKSpotlightQueue &metadataQueue() { return WBRKElementMetadataFile::eventQueue(); }
};

struct FormatsTaskKind : FormatsKindCalls<WBRKTodo>
{
    static constexpr bool kWritesOrganizer = true;
    static QString fixture() { return kFormatsTaskText; }
    static Element *make(CalendarFixture &f, const QString &uid) { return f.newTodo(uid); }
    static QStringList csvKeys() { return csvKeysWith(QStringLiteral("priority")); }
    static WBRKSpotlightQueue &metadataQueue() { return WBRKElementMetadataFile::taskQueue(); }
};

// The calendar fixture with its default zone pinned: the written zoned dates
// and the metadata's days do not depend on the machine's zone.
class ElementFormatsFixture : public CalendarFixture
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

private:
    std::optional<DefaultTimeZoneScope> m_zone;
};

template <class Kind> class ElementFormatsTest : public ElementFormatsFixture
{
public:
    using Element = typename Kind::Element;

    // A fresh element of the kind filled from the text.
    Element *readText(const QString &text, const QString &uid)
    {
        const WBRKIcalComponentPtr component = parseComponent(text);
        EXPECT_NE(component, nullptr);
        Element *element = Kind::make(*this, uid);
        Kind::read(element, component.get(), primary);
        return element;
    }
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
    ASSERT_EQ(TypeParam::csvFile({ element }, keys, path), std::nullopt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), TypeParam::csv({ element }, keys, QStringLiteral(",")));
    EXPECT_EQ(TypeParam::csvFile({ element }, keys, dir.filePath(QStringLiteral("none/out.csv"))),
        WBRKElementCsv::WriteError::Open);
}

// The metadata dictionary is made of the element's values alone: an element
// read back from its own iCalendar text gives the same dictionary.
TYPED_TEST(ElementFormatsTest, MetadataDictionarySurvivesAnIcalendarRoundTrip)
{
    auto *first = this->readText(TypeParam::fixture(), QStringLiteral("placeholder-1"));
    auto *again = this->readText(formatsText(TypeParam::write(first)), QStringLiteral("placeholder-2"));
    const QVariantMap dictionary = WBRKElementMetadataFile::representation(*first);
    EXPECT_FALSE(dictionary.isEmpty());
    QVariantMap readBack = WBRKElementMetadataFile::representation(*again);
    if (!TypeParam::kWritesOrganizer)
        readBack.insert(QStringLiteral("organizer"), dictionary.value(QStringLiteral("organizer")));
    EXPECT_EQ(formatsDictionaryText(readBack).toStdString(), formatsDictionaryText(dictionary).toStdString());
}

// The file the writer makes holds the dictionary, under the element's
// unique id in the folder.
TYPED_TEST(ElementFormatsTest, MetadataFileHoldsTheDictionary)
{
    auto *element = this->readText(TypeParam::fixture(), QStringLiteral("placeholder"));
    QTemporaryDir folder;
    WBRKElementMetadataFile::enqueueWrite(*element, folder.path(), QStringLiteral("nvformats"));
    TypeParam::metadataQueue().waitUntilIdle();
    const QString path = WBRKSpotlightQueue::metadataFilePath(
        folder.path(), element->uniqueId(), QStringLiteral("nvformats"));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    QString problem;
    const QVariant written = platform::PropertyList::readFile(path, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(formatsDictionaryText(written.toMap()).toStdString(),
        formatsDictionaryText(WBRKElementMetadataFile::representation(*element)).toStdString());
}

class ElementFormatsGoldenTest : public ElementFormatsFixture
{
public:
    template<class Kind>
    typename Kind::Element *fixture()
    {
        const WBRKIcalComponentPtr component = parseComponent(Kind::fixture());
        auto *element = Kind::make(*this, QStringLiteral("placeholder"));
        Kind::read(element, component.get(), primary);
        return element;
    }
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
    EXPECT_EQ(formatsDictionaryText(WBRKElementMetadataFile::representation(*event)).toStdString(),
        std::string("attendees=Ann|Stranger\n"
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
    EXPECT_EQ(formatsDictionaryText(WBRKElementSyncDictionary::write(*event)).toStdString(),
        std::string("dtend=2024-03-05T10:30:00Z\n"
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
    EXPECT_EQ(formatsDictionaryText(WBRKElementMetadataFile::representation(*task)).toStdString(),
        std::string("attendees=Ann\n"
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

// A read that finds nothing of its kind, or a task with no context to make
// its rows in, says so and leaves the element as it was.
TEST_F(ElementFormatsGoldenTest, ReadsThatCannotBeMadeSaySoAndChangeNothing)
{
    WBRKEvent *event = fixture<FormatsEventKind>();
    WBRKTodo *task = fixture<FormatsTaskKind>();
    EXPECT_EQ(WBRKElementIcal::read(*event, nullptr, primary), WBRKElementIcal::ReadError::NoComponent);
    EXPECT_EQ(WBRKElementIcal::read(*task, nullptr, primary), WBRKElementIcal::ReadError::NoComponent);
    const WBRKIcalComponentPtr tasksOnly = parseComponent(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\n")
        + kFormatsTaskText + QStringLiteral("END:VCALENDAR\n"));
    ASSERT_NE(tasksOnly, nullptr);
    EXPECT_EQ(
        WBRKElementIcal::read(*event, tasksOnly.get(), primary), WBRKElementIcal::ReadError::NoComponent);
    EXPECT_EQ(event->summary(), QStringLiteral("Team review, weekly"));
    EXPECT_EQ(task->summary(), QStringLiteral("=Send the report"));

    WBRKTodo outside;
    const WBRKIcalComponentPtr component = parseComponent(kFormatsTaskText);
    EXPECT_EQ(
        WBRKElementIcal::read(outside, component.get(), primary), WBRKElementIcal::ReadError::NoContext);
    EXPECT_TRUE(outside.summary().isEmpty());
}

// The sync form carries an event to a fresh one: its values and flags, then
// its attendees, alarms and exception dates, which give the same forms again;
// the iCalendar text of the copy is the source's but for its unique id.
TEST_F(ElementFormatsGoldenTest, SyncDictionaryCarriesAnEventWhole)
{
    WBRKEvent *event = fixture<FormatsEventKind>();
    ASSERT_TRUE(save());
    const QVariantMap values = WBRKElementSyncDictionary::write(*event);
    const QVariantMap relations = WBRKElementSyncDictionary::writeRelationships(*event);

    WBRKEvent *copy = newEvent(QStringLiteral("formats-event"));
    WBRKElementSyncDictionary::read(*copy, values, WBRKElementSyncDictionary::ReadMode::Load);
    EXPECT_EQ(WBRKElementSyncDictionary::readRelationships(*copy, relations), std::nullopt);
    copy->setDtstamp(event->dtstamp());
    EXPECT_EQ(formatsDictionaryText(WBRKElementSyncDictionary::write(*copy)).toStdString(),
        formatsDictionaryText(values).toStdString());
    EXPECT_EQ(copy->attendees().size(), 2);
    EXPECT_EQ(copy->alarms().size(), 1);
    EXPECT_EQ(copy->exdates().size(), 1);
    EXPECT_EQ(formatsText(WBRKElementIcal::write(*copy)).toStdString(),
        formatsText(WBRKElementIcal::write(*event)).toStdString());

    WBRKEvent outside;
    EXPECT_EQ(WBRKElementSyncDictionary::readRelationships(outside, relations),
        WBRKElementSyncDictionary::ReadError::NoContext);
}

// The task's sync form: its values and set flags as before, then a fresh
// task read from it and its relationships gives the same forms again, with
// its own unique id and the source's attendees, alarms and exception dates.
TEST_F(ElementFormatsGoldenTest, SyncDictionaryCarriesATaskWhole)
{
    WBRKTodo *task = fixture<FormatsTaskKind>();
    ASSERT_TRUE(save());
    const QVariantMap values = task->dictionaryRepresentation();
    EXPECT_EQ(formatsDictionaryText(values).toStdString(),
        std::string("dtstart=2024-03-04T12:00:00Z\n"
                    "due=2024-03-08T12:00:00Z\n"
                    "hasRecurrenceRule=true\n"
                    "isInvitation=true\n"
                    "isPrivate=true\n"
                    "kqEntity=Todo\n"
                    "location=Office\n"
                    "note=Figures, then the plan\n"
                    "percentComplete=40\n"
                    "primaryCategoryId=7\n"
                    "priority=4\n"
                    "rdates=20240320T150000Z\n"
                    "recurrence=FREQ=MONTHLY;COUNT=3\n"
                    "status=10034\n"
                    "summary==Send the report\n"
                    "type=_<?!Call!?>_\n"
                    "uniqueId=formats-task\n"
                    "url=https://example.org/report"));
    const QVariantMap relations = task->relationshipsRepresentation();
    EXPECT_EQ(relations.value(QStringLiteral("kqEntity")), QStringLiteral("Todo"));
    EXPECT_TRUE(relations.contains(QStringLiteral("recurtodos")));
    EXPECT_FALSE(relations.contains(QStringLiteral("recurevents")));

    WBRKTodo *copy = newTodo(QStringLiteral("copy"));
    copy->loadFromDictionaryRepresentation(values);
    copy->applyRelationshipsRepresentation(relations);
    EXPECT_EQ(copy->uniqueId(), QStringLiteral("copy"));
    copy->setUniqueId(task->uniqueId());
    copy->setDtstamp(task->dtstamp());
    EXPECT_EQ(formatsDictionaryText(copy->dictionaryRepresentation()).toStdString(),
        formatsDictionaryText(values).toStdString());
    EXPECT_EQ(copy->attendees().size(), 1);
    EXPECT_EQ(copy->alarms().size(), 1);
    EXPECT_EQ(copy->exdates().size(), 1);
    EXPECT_EQ(WBRKTodo::propertyNamesForSync(),
        WBRKTodo::attributeNamesForSync() + WBRKTodo::flagNamesForSync() + WBRKTodo::relationshipNamesForSync());
    EXPECT_TRUE(WBRKTodo::relationshipNamesForSync().contains(QStringLiteral("recurtodos")));
}

// Reading a task back: a load sets every flag (absent ones off) and works
// the recurrence flags out from the rule; a merge keeps what the master
// changed itself; the detached occurrences named are given to the source;
// an occurrence takes only its alarms; and the coherence repair dates a
// completed task and undates the others.
TEST_F(ElementFormatsFixture, ATaskIsReadBackFromItsSyncForm)
{
    const struct {
        const char *rule;
        bool hasRule;
        bool infinite;
    } rules[] = {
        { "", false, false },
        { "FREQ=NONE", false, true },
        { "FREQ=DAILY;COUNT=3", true, false },
        { "FREQ=WEEKLY;UNTIL=20300101T000000Z", true, false },
        { "FREQ=MONTHLY", true, true },
    };
    for (const auto &c : rules) {
        WBRKTodo *task = newTodo(QStringLiteral("rule"));
        task->setIsPrivate(true);
        QVariantMap form { { QStringLiteral("summary"), QStringLiteral("Read") },
            { QStringLiteral("isInvitation"), true } };
        if (*c.rule)
            form.insert(QStringLiteral("recurrence"), QString::fromLatin1(c.rule));
        task->loadFromDictionaryRepresentation(form);
        EXPECT_EQ(task->summary(), QStringLiteral("Read")) << c.rule;
        EXPECT_FALSE(task->isPrivate().toBool()) << c.rule;
        EXPECT_TRUE(task->isInvitation()) << c.rule;
        EXPECT_EQ(task->hasRecurrenceRule(), c.hasRule) << c.rule;
        EXPECT_EQ(task->isInfiniteRecurrenceRule(), c.infinite) << c.rule;
        context->deleteObject(task);
    }

    WBRKTodo *mine = newTodo(QStringLiteral("mine"));
    mine->setSummary(QStringLiteral("Mine"));
    mine->setLocation(QStringLiteral("Here"));
    mine->setValueForKey(10030, QStringLiteral("status"));
    mine->setValueForKey(2, QStringLiteral("priority"));
    mine->mergeFromDictionaryRepresentation({ { QStringLiteral("summary"), QStringLiteral("Theirs") },
        { QStringLiteral("masterChangedProperties"), QStringLiteral("summary,status") } });
    EXPECT_EQ(mine->summary(), QStringLiteral("Mine"));
    EXPECT_EQ(mine->status().toInt(), 10030);
    EXPECT_TRUE(mine->location().isEmpty()) << "a value the peer does not carry is cleared";
    EXPECT_FALSE(mine->valueForKey(QStringLiteral("priority")).isValid());

    // The source names its detached occurrence by id; an unknown id is
    // logged and passed over.
    WBRKTodo *series = newTodo(QStringLiteral("series"));
    series->setDtstart(QDateTime(QDate(2024, 3, 4), QTime(12, 0), QTimeZone::utc()));
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    series->setHasRecurrenceRule(true);
    WBRKTodo *moved = newTodo(QStringLiteral("series"));
    moved->setIsRecurrence(true);
    moved->setIsIcsDetached(true);
    moved->setRecurrenceId(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
    ASSERT_TRUE(save());
    series->applyRelationshipsRepresentation(
        { { QStringLiteral("recurtodos"), QStringList { QStringLiteral("series"), QStringLiteral("gone") } } });
    EXPECT_EQ(moved->todo(), series);
    EXPECT_EQ(series->recurtodos(), QList<WBRKTodo *> { moved });

    // An occurrence takes its alarms from the form, not its attendees.
    auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setEmail(QStringLiteral("ann@example.org"));
    moved->addAttendeesObject(attendee);
    moved->applyRelationshipsRepresentation({ { QStringLiteral("attendees"), QVariantList {} },
        { QStringLiteral("alarms"),
            QVariantList { QVariantMap { { QStringLiteral("kqEntity"), QStringLiteral("Alarm") },
                { QStringLiteral("triggerDuration"), QStringLiteral("-PT15M") },
                { QStringLiteral("mode"), 10002 } } } } });
    EXPECT_EQ(moved->attendees().size(), 1);
    ASSERT_EQ(moved->alarms().size(), 1);
    EXPECT_EQ(moved->alarms().first()->triggerDuration(), QStringLiteral("-PT15M"));

    const QDateTime earlier(QDate(2020, 1, 2), QTime(12, 0), QTimeZone::utc());
    const struct {
        const char *name;
        int status;
        QDateTime completed;
        bool dated;
        QDateTime expected;
    } coherence[] = {
        { "completed without date", 10031, {}, true, {} },
        { "completed with its date", 10031, earlier, true, earlier },
        { "in process with a date", 10034, earlier, false, {} },
        { "cancelled without date", 10033, {}, false, {} },
    };
    for (const auto &c : coherence) {
        WBRKTodo *task = newTodo(QString::fromLatin1(c.name));
        task->setValueForKey(c.status, QStringLiteral("status"));
        task->setCompletedDate(c.completed);
        // Today in the program's zone, read on both sides of the call.
        const auto today = [] { return QDateTime::currentDateTimeUtc().toTimeZone(WFKCalendar::defaultTimeZone()).date(); };
        const QDate before = today();
        task->validateCoherence();
        const QDate after = today();
        EXPECT_EQ(task->completedDate().isValid(), c.dated) << c.name;
        if (c.expected.isValid())
            EXPECT_EQ(task->completedDate(), c.expected) << c.name;
        else if (c.dated)
        {
            // A task's day is stored as 12:00 GMT of that day.
            const QDate day = task->completedDate().toUTC().date();
            EXPECT_TRUE(day == before || day == after) << c.name;
        }
    }
}


// The related records in their sync forms: an attendee's values and its
// delegations by id, read back by load (its id included), update (the
// address alone) and merge (address, name and id, save what the master
// changed); an alarm loaded keeps its own id; an exception date is updated
// to nothing when the form lacks its date.
TEST_F(ElementFormatsFixture, AttendeesAlarmsAndExceptionDatesInTheirSyncForms)
{
    using namespace WBRKSyncRepresentation;
    WBRKTodo *task = newTodo(QStringLiteral("owner"));
    auto *ann = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    ann->setUniqueId(QStringLiteral("contact-ann"));
    ann->setEmail(QStringLiteral("ann@example.org"));
    ann->setCn(QStringLiteral("Ann"));
    ann->setRole(20018);
    ann->setPartStatus(20040);
    ann->setRsvp(false);
    auto *bob = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    bob->setUniqueId(QStringLiteral("contact-bob"));
    bob->setEmail(QStringLiteral("bob@example.org"));
    bob->setRsvp(true);
    task->addAttendeesObject(ann);
    task->addAttendeesObject(bob);
    ann->setDelegateTo(bob);
    bob->setDelegateFrom(ann);

    const QVariantMap annForm = attendeeDictionary(ann);
    EXPECT_EQ(annForm,
        (QVariantMap { { QStringLiteral("kqEntity"), QStringLiteral("Attendee") },
            { QStringLiteral("uniqueId"), QStringLiteral("contact-ann") }, { QStringLiteral("cn"), QStringLiteral("Ann") },
            { QStringLiteral("email"), QStringLiteral("ann@example.org") }, { QStringLiteral("role"), 20018 },
            { QStringLiteral("partStatus"), 20040 } }));
    EXPECT_EQ(attendeeDictionary(bob).value(QStringLiteral("rsvp")), QVariant(true));
    EXPECT_EQ(attendeeRelationships(ann).value(QStringLiteral("delegateTo")).toStringList(),
        QStringList { QStringLiteral("contact-bob") });
    EXPECT_FALSE(attendeeRelationships(ann).contains(QStringLiteral("delegatefrom")));
    EXPECT_EQ(attendeeRelationships(bob).value(QStringLiteral("delegatefrom")).toStringList(),
        QStringList { QStringLiteral("contact-ann") });

    auto *copy = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    loadAttendee(copy, annForm);
    EXPECT_EQ(copy->uniqueId(), QStringLiteral("contact-ann")) << "an attendee takes the id of its form";
    EXPECT_EQ(copy->cn(), QStringLiteral("Ann"));
    EXPECT_EQ(copy->role(), QVariant(20018));
    EXPECT_EQ(copy->partStatus(), QVariant(20040));

    updateAttendee(copy, { { QStringLiteral("cn"), QStringLiteral("Ignored") } });
    EXPECT_TRUE(copy->email().isEmpty()) << "update clears an address the form lacks";
    EXPECT_EQ(copy->cn(), QStringLiteral("Ann")) << "and reads nothing but the address and the id";
    EXPECT_EQ(copy->uniqueId(), QStringLiteral("contact-ann"));

    copy->setEmail(QStringLiteral("mine@example.org"));
    mergeAttendee(copy,
        { { QStringLiteral("email"), QStringLiteral("theirs@example.org") },
            { QStringLiteral("cn"), QStringLiteral("Theirs") }, { QStringLiteral("uniqueId"), QStringLiteral("a-2") },
            { QStringLiteral("masterChangedProperties"), QStringLiteral("email") } });
    EXPECT_EQ(copy->email(), QStringLiteral("mine@example.org"));
    EXPECT_EQ(copy->cn(), QStringLiteral("Theirs"));
    EXPECT_EQ(copy->uniqueId(), QStringLiteral("a-2"));
    mergeAttendee(copy, { { QStringLiteral("masterChangedProperties"), QStringLiteral("uniqueId, cn") } });
    EXPECT_TRUE(copy->cn().isEmpty()) << "\" cn\" is not \"cn\": the name is cleared";
    EXPECT_EQ(copy->uniqueId(), QStringLiteral("a-2"));

    auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    alarm->setMode(int(WBRKAlarmModeEmail));
    alarm->setEmail(QStringLiteral("ann@example.org"));
    task->addAlarmsObject(alarm);
    // A relative alarm's form carries no absolute trigger, not even an
    // empty one a peer would take for a date.
    const QVariantMap alarmForm = alarmDictionary(alarm);
    EXPECT_EQ(alarmForm,
        (QVariantMap { { QStringLiteral("kqEntity"), QStringLiteral("Alarm") },
            { QStringLiteral("uniqueId"), alarm->uniqueId() },
            { QStringLiteral("triggerDuration"), QStringLiteral("-PT15M") },
            { QStringLiteral("mode"), int(WBRKAlarmModeEmail) },
            { QStringLiteral("email"), QStringLiteral("ann@example.org") } }));
    auto *alarmCopy = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    const QString ownId = alarmCopy->uniqueId();
    loadAlarm(alarmCopy, alarmForm);
    EXPECT_EQ(alarmCopy->uniqueId(), ownId) << "an alarm keeps the id it was given";
    EXPECT_EQ(alarmCopy->triggerDuration(), QStringLiteral("-PT15M"));
    EXPECT_EQ(alarmCopy->email(), QStringLiteral("ann@example.org"));

    auto *exdate = insert<WBRKDate>(QStringLiteral("ExDate"));
    const QDateTime day(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc());
    loadExdate(exdate, { { QStringLiteral("date"), day } });
    EXPECT_EQ(exdateDictionary(exdate),
        (QVariantMap { { QStringLiteral("kqEntity"), QStringLiteral("ExDate") }, { QStringLiteral("date"), day } }));
    loadExdate(exdate, {});
    EXPECT_EQ(exdate->date(), day) << "a load leaves what the form lacks";
    updateExdate(exdate, {});
    EXPECT_FALSE(exdate->date().isValid()) << "an update clears it";
    EXPECT_EQ(exdateDictionary(exdate), (QVariantMap { { QStringLiteral("kqEntity"), QStringLiteral("ExDate") } }));
}

// Each related list of a task read from a peer: one the master changed
// itself stays as it is, and so does one the dictionary does not carry (a
// peer that leaves a list out has not asked to empty it); one the
// dictionary carries replaces the records, an empty one empties it.
TEST_F(ElementFormatsFixture, ARelatedListIsReplacedOnlyWhenThePeerCarriesIt)
{
    const struct {
        const char *key;
        const char *merged; // "masterChangedProperties"
        bool carried;
        bool kept;
    } cases[] = {
        { "attendees", "summary,attendees", true, true },
        { "alarms", "alarms", true, true },
        { "exdates", "exdates", true, true },
        { "attendees", "", false, true },
        { "alarms", "", false, true },
        { "exdates", "", false, true },
        { "attendees", "", true, false },
        { "alarms", "summary, alarms", true, false },
        { "exdates", "", true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " merged '" + c.merged + "' carried " + (c.carried ? "yes" : "no"));
        WBRKTodo *task = newTodo(QStringLiteral("related"));
        auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
        attendee->setEmail(QStringLiteral("ann@example.org"));
        task->addAttendeesObject(attendee);
        auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
        alarm->setTriggerDuration(QStringLiteral("-PT15M"));
        task->addAlarmsObject(alarm);
        auto *exdate = insert<WBRKDate>(QStringLiteral("ExDate"));
        exdate->setDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
        task->addExdatesObject(exdate);
        const auto count = [&](const QString &key) -> qsizetype {
            if (key == QLatin1String("attendees"))
                return task->attendees().size();
            if (key == QLatin1String("alarms"))
                return task->alarms().size();
            return task->exdates().size();
        };

        const QString key = QString::fromLatin1(c.key);
        // Every other list is carried as it is, so only this one can change.
        QVariantMap form = task->relationshipsRepresentation();
        form.insert(QStringLiteral("masterChangedProperties"), QString::fromLatin1(c.merged));
        if (c.carried)
            form.insert(key, QVariantList {});
        else
            form.remove(key);
        task->applyRelationshipsRepresentation(form);
        EXPECT_EQ(count(key), c.kept ? 1 : 0);
        for (const QString &other : { QStringLiteral("attendees"), QStringLiteral("alarms"), QStringLiteral("exdates") })
            if (other != key)
                EXPECT_EQ(count(other), 1) << other.toStdString();
        context->deleteObject(task);
    }
}

// A master that changed a source's detached occurrences itself keeps its
// own: an occurrence the peer names for an instance the source already
// has a detached occurrence of, new and without source, is dropped; one
// for another instance joins the source.
TEST_F(ElementFormatsFixture, DetachedOccurrencesTheMasterChangedItselfKeepTheirInstances)
{
    WBRKTodo *series = newTodo(QStringLiteral("series"));
    series->setDtstart(QDateTime(QDate(2024, 3, 4), QTime(12, 0), QTimeZone::utc()));
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    series->setHasRecurrenceRule(true);
    const auto detached = [this](const QString &uid, int dayOfMonth) {
        WBRKTodo *occurrence = newTodo(uid);
        occurrence->setIsRecurrence(true);
        occurrence->setIsIcsDetached(true);
        occurrence->setRecurrenceId(QDateTime(QDate(2024, 3, dayOfMonth), QTime(12, 0), QTimeZone::utc()));
        return occurrence;
    };
    WBRKTodo *mine = detached(QStringLiteral("mine"), 5);
    mine->setSourceCalendarElement(series);
    ASSERT_TRUE(save());
    WBRKTodo *sameInstance = detached(QStringLiteral("same instance"), 5);
    WBRKTodo *otherInstance = detached(QStringLiteral("other instance"), 6);

    series->applyRelationshipsRepresentation({ { QStringLiteral("recurtodos"),
                                                   QStringList { QStringLiteral("same instance"),
                                                       QStringLiteral("other instance") } },
        { QStringLiteral("masterChangedProperties"), QStringLiteral("recurtodos") } });
    EXPECT_TRUE(isGone(sameInstance));
    EXPECT_EQ(otherInstance->todo(), series);
    EXPECT_EQ(mine->todo(), series);
}

// A context a task store owns finds the detached occurrences a peer names
// through that store: in its primary store alone, and of two that carry one
// id it says there should not be several.
TEST(ElementSyncThroughTheStore, DetachedOccurrencesAreFoundByTheOwningStore)
{
    loggedLines().clear();
    platform::setLogSink([](const QString &line) { loggedLines().append(line); });
    const auto restoreLog = qScopeGuard([] { platform::setLogSink(nullptr); });
    WBRKTodoManager store(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(store.isOpen());
    WBRKManagedObjectContext *context = store.managedObjectContext();
    const auto task = [&](const QString &uid, platform::PersistentStore *where) {
        auto *todo = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(todo, where);
        todo->setUniqueId(uid);
        return todo;
    };
    WBRKTodo *series = task(QStringLiteral("series"), store.primaryStore());
    series->setDtstart(QDateTime(QDate(2024, 3, 4), QTime(12, 0), QTimeZone::utc()));
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    series->setHasRecurrenceRule(true);
    QList<WBRKTodo *> moved;
    for (int day : { 5, 6 }) {
        WBRKTodo *occurrence = task(QStringLiteral("moved"), store.primaryStore());
        occurrence->setIsRecurrence(true);
        occurrence->setIsIcsDetached(true);
        occurrence->setRecurrenceId(QDateTime(QDate(2024, 3, day), QTime(12, 0), QTimeZone::utc()));
        moved.append(occurrence);
    }
    platform::ObjectStoreError error;
    ASSERT_TRUE(context->save(&error)) << error.description().toStdString();

    series->applyRelationshipsRepresentation({ { QStringLiteral("recurtodos"), QStringList { QStringLiteral("moved") } } });
    EXPECT_EQ(series->recurtodos().size(), 1);
    EXPECT_TRUE(moved.contains(series->recurtodos().value(0)));
    EXPECT_TRUE(logged(QStringLiteral(
        "findDetachedOccurenceTaskWithUniqueId:] There should not be several detached elements with the same uniqueId:moved")))
        << loggedLines().join(QLatin1Char('|')).toStdString();
}

} // namespace
