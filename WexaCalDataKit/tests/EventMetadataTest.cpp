// The metadata files of events: their dictionary, the requests a save queues,
// the writer thread and the store's rebuild of every file.

#include "CalDataTestSupport.h"
#include "OccurrenceForms.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKSpotlightQueue.h"
#include "WBRKStrings.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class EventMetadataTest : public BothOccurrenceForms, public ::testing::Test
{
public:
    void SetUp() override
    {
        manager = std::make_unique<WBRKEventManager>(
            dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager->isOpen());
        folder = dir.filePath(QStringLiteral("Metadata/Events"));
        manager->setShouldCreateMetadata(true);
        manager->setMetadataDirectoryPath(folder);
        manager->setMetadataFileExtension(QStringLiteral("nv4event"));
    }
    void TearDown() override { WBRKEvent::spotlightQueue().waitUntilIdle(); }

    WBRKEvent *newEvent(const QString &uid, const QString &summary = QStringLiteral("Meeting"))
    {
        auto *context = manager->managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, manager->primaryStore());
        event->setUniqueId(uid);
        event->setSummary(summary);
        const QDateTime start(QDate(2024, 5, 6), QTime(9, 0), QTimeZone("Europe/Paris"));
        event->setDtstart(start, QTimeZone("Europe/Paris"), false);
        event->setDtend(start.addSecs(3600), QTimeZone("Europe/Paris"), false);
        return event;
    }

    template <class T> T *insert(const QString &entity)
    {
        auto *context = manager->managedObjectContext();
        auto *object = context->insertNewObject<T>(entity);
        context->assignObjectToPersistentStore(object, manager->primaryStore());
        return object;
    }

    void saveAndWait()
    {
        platform::ObjectStoreError error;
        ASSERT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
        WBRKEvent::spotlightQueue().waitUntilIdle();
    }

    QString fileOf(const QString &uid) const
    {
        return WBRKSpotlightQueue::metadataFilePath(folder, uid, QStringLiteral("nv4event"));
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<WBRKEventManager> manager;
};

INSTANTIATE_FOR_BOTH_OCCURRENCE_FORMS(EventMetadataTest);

} // namespace

TEST_P(EventMetadataTest, DictionaryOfPlainEventsInvitationsAndAttendees)
{
    WBRKEvent *plain = newEvent(QStringLiteral("plain"));
    const QVariantMap metadata = plain->metaDataRepresentation();
    EXPECT_EQ(metadata.value(kWBRKSummaryProperty).toString(), QStringLiteral("Meeting"));
    EXPECT_EQ(metadata.value(kWBRKDTStartProperty).toDateTime(), plain->dtstart());
    EXPECT_EQ(metadata.value(kWBRKDTEndProperty).toDateTime(), plain->dtend());
    EXPECT_EQ(metadata.value(kWBRKStatusProperty).toString(), WBRKLocalizedPropertyOrLabel(10037));
    EXPECT_EQ(metadata.value(kWBRKTypeProperty).toString(), WBRKLocalizedType(kWBRKTypeNone));
    EXPECT_EQ(metadata.value(kWBRKAttendeesProperty).toStringList(), QStringList());
    EXPECT_TRUE(metadata.contains(kWBRKAttendeesProperty));
    for (const char *absent : { "smallstatus", "organizer", "location", "note" })
        EXPECT_FALSE(metadata.contains(QString::fromLatin1(absent))) << absent;

    WBRKEvent *invitation = newEvent(QStringLiteral("inv"), QString());
    invitation->setIsInvitation(true);
    invitation->setIsRecurrence(true);
    auto *named = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    named->setCn(QStringLiteral("Ann"));
    auto *mailOnly = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    mailOnly->setEmail(QStringLiteral("bob@example.org"));
    auto *anonymous = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    invitation->addAttendees({ named, mailOnly, anonymous });
    auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setEmail(QStringLiteral("boss@example.org"));
    invitation->setOrganizer(organizer);
    const QVariantMap second = invitation->metaDataRepresentation();
    EXPECT_EQ(
        second.value(kWBRKSummaryProperty).toString(), WBRKLocalizedString(QStringLiteral("No Event Title")));
    EXPECT_EQ(second.value(QStringLiteral("smallstatus")).toString(),
        WBRKLocalizedString(QStringLiteral("Occurence - Invitation")));
    EXPECT_EQ(second.value(kWBRKOrganizerProperty).toString(), QStringLiteral("boss@example.org"));
    QStringList names = second.value(kWBRKAttendeesProperty).toStringList();
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("Ann"), QStringLiteral("bob@example.org") }));
}

TEST_P(EventMetadataTest, SavingWritesFilesAndDeletingRemovesThemWithHostileIdsKeptInsideTheFolder)
{
    const QString outside = dir.filePath(QStringLiteral("Metadata/x.nv4event"));
    newEvent(QStringLiteral("good-id"));
    WBRKEvent *hostile = newEvent(QStringLiteral("../x"), QStringLiteral("Hostile"));
    newEvent(QStringLiteral("a/b"), QStringLiteral("Slashed"));
    saveAndWait();

    const QVariantMap written = platform::PropertyList::readFile(fileOf(QStringLiteral("good-id"))).toMap();
    EXPECT_EQ(written.value(kWBRKSummaryProperty).toString(), QStringLiteral("Meeting"));
    EXPECT_TRUE(written.value(kWBRKDTStartProperty).toDateTime().isValid());
    EXPECT_FALSE(QFile::exists(outside));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
    const QString hostileFile = fileOf(QStringLiteral("../x"));
    EXPECT_EQ(QFileInfo(hostileFile).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(platform::PropertyList::readFile(hostileFile).toMap().value(kWBRKSummaryProperty).toString(),
        QStringLiteral("Hostile"));
    EXPECT_TRUE(hostile->isSpotlighted());

    // A file planted where the hostile id would have pointed survives its deletion.
    QFile planted(outside);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("keep");
    planted.close();
    manager->managedObjectContext()->deleteObject(hostile);
    saveAndWait();
    EXPECT_FALSE(QFile::exists(hostileFile));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(fileOf(QStringLiteral("good-id"))));
}

// The writer makes the file from the values the save read: every value the
// event shows is in the file, under the event's keys, and a change made after
// the save does not reach it. A rebuild writes the same file again.
TEST_P(EventMetadataTest, FilesHoldEveryValueTheEventHadWhenSaved)
{
    WBRKEvent *event = newEvent(QStringLiteral("full"), QStringLiteral("Review"));
    event->setIsInvitation(true);
    event->setStatus(static_cast<int>(WBRKStatusConfirmed));
    event->setType(kWBRKTypeNone);
    event->setLocation(QStringLiteral("Room 4"));
    event->setNote(QStringLiteral("Bring the figures"));
    auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setCn(QStringLiteral("Ann"));
    event->addAttendees({ attendee });
    auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setCn(QStringLiteral("Boss"));
    event->setOrganizer(organizer);
    const QDateTime start = event->dtstart();
    const QDateTime end = event->dtend();
    platform::ObjectStoreError error;
    ASSERT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
    event->setSummary(QStringLiteral("Changed after the save"));
    WBRKEvent::spotlightQueue().waitUntilIdle();

    const struct
    {
        QString key;
        QVariant value;
    } expected[] = {
        { kWBRKSummaryProperty, QStringLiteral("Review") },
        { QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Invitation")) },
        { kWBRKDTStartProperty, start },
        { kWBRKDTEndProperty, end },
        { kWBRKStatusProperty, WBRKLocalizedPropertyOrLabel(WBRKStatusConfirmed) },
        { kWBRKTypeProperty, WBRKLocalizedType(kWBRKTypeNone) },
        { kWBRKOrganizerProperty, QStringLiteral("Boss") },
        { kWBRKAttendeesProperty, QStringList { QStringLiteral("Ann") } },
        { kWBRKLocationProperty, QStringLiteral("Room 4") },
        { kWBRKNoteProperty, QStringLiteral("Bring the figures") },
    };
    const auto check = [&](const char *when) {
        const QVariantMap written = platform::PropertyList::readFile(fileOf(QStringLiteral("full"))).toMap();
        EXPECT_EQ(written.size(), std::size(expected)) << when;
        for (const auto &entry : expected) {
            const QVariant value = written.value(entry.key);
            if (entry.value.metaType() == QMetaType::fromType<QDateTime>())
                EXPECT_EQ(value.toDateTime(), entry.value.toDateTime()) << when << " " << entry.key.toStdString();
            else if (entry.value.metaType() == QMetaType::fromType<QStringList>())
                EXPECT_EQ(value.toStringList(), entry.value.toStringList()) << when << " " << entry.key.toStdString();
            else
                EXPECT_EQ(value.toString(), entry.value.toString()) << when << " " << entry.key.toStdString();
        }
    };
    check("after the save");

    event->setSummary(QStringLiteral("Review"));
    ASSERT_TRUE(QFile::remove(fileOf(QStringLiteral("full"))));
    EXPECT_TRUE(manager->createLackingMetadataFiles());
    WBRKEvent::spotlightQueue().waitUntilIdle();
    check("after the rebuild");
}

TEST_P(EventMetadataTest, SavesRewriteTheFileOfAKeptEventOnlyWhenADescribedValueChanged)
{
    WBRKEvent *event = newEvent(QStringLiteral("kept"));
    saveAndWait();
    const QString file = fileOf(QStringLiteral("kept"));
    ASSERT_TRUE(QFile::exists(file));

    ASSERT_TRUE(QFile::remove(file));
    event->setSequence(4); // not part of the file
    saveAndWait();
    EXPECT_FALSE(QFile::exists(file));

    event->setSummary(QStringLiteral("Renamed"));
    saveAndWait();
    EXPECT_EQ(platform::PropertyList::readFile(file).toMap().value(kWBRKSummaryProperty).toString(),
        QStringLiteral("Renamed"));
}

TEST_P(EventMetadataTest, OccurrencesAndStoresWithoutMetadataQueueNothing)
{
    manager->setShouldCreateMetadata(false);
    newEvent(QStringLiteral("quiet"));
    saveAndWait();
    EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("quiet"))));

    manager->setShouldCreateMetadata(true);
    WBRKEvent *occurrence = newEvent(QStringLiteral("occ"));
    occurrence->setIsRecurrence(true);
    occurrence->updateSpotlightMetadata();
    WBRKEvent::spotlightQueue().waitUntilIdle();
    EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("occ"))));
}

TEST_P(EventMetadataTest, RebuildEmptiesTheFolderAndRewritesEveryFileButLeavesOtherEntries)
{
    newEvent(QStringLiteral("one"));
    newEvent(QStringLiteral("two"));
    saveAndWait();
    // A stale file, a foreign file and a sub-folder.
    QFile stale(fileOf(QStringLiteral("stale")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile foreign(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner.nv4event")));
    QFile::remove(fileOf(QStringLiteral("two")));

    EXPECT_TRUE(manager->createLackingMetadataFiles());
    WBRKEvent::spotlightQueue().waitUntilIdle();
    EXPECT_TRUE(QFile::exists(fileOf(QStringLiteral("one"))));
    EXPECT_TRUE(QFile::exists(fileOf(QStringLiteral("two"))));
    EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("stale"))));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QDir(folder + QStringLiteral("/inner.nv4event")).exists());
}

TEST(EventMetadataRequestTest, RequestsNameTheirFileInsideTheFolderOrAreRefused)
{
    QTemporaryDir dir;
    const struct
    {
        const char *folder;
        const char *id;
        const char *extension;
        bool made;
    } cases[] = {
        { "f", "abc", "nv4event", true },
        { "f", "../x", "nv4event", true },
        { "f", "/etc/passwd", "nv4event", true },
        { "f", "", "nv4event", false },
        { "", "abc", "nv4event", false },
        { "f", "abc", "../../x", false },
    };
    for (const auto &c : cases) {
        const QString folder = *c.folder ? dir.filePath(QString::fromLatin1(c.folder)) : QString();
        const QString path = WBRKSpotlightQueue::metadataFilePath(
            folder, QString::fromLatin1(c.id), QString::fromLatin1(c.extension));
        EXPECT_EQ(!path.isEmpty(), c.made) << c.id << " " << c.extension;
        if (!path.isEmpty()) {
            EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath()) << c.id;
        }
    }
    EXPECT_FALSE(WBRKSpotlightQueue::performRequest(
        WBRKSpotlightQueue::writeRequest(QString(), {}, dir.path(), QStringLiteral("nv4event"))));
}
