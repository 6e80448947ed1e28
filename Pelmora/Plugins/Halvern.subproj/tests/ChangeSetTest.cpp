// A change set addressed to us applied to our own store: how each text finds
// the event it names (a detached occurrence by its X-UID, any other event by
// its UID) and what it may change.

#include "SharingFixture.h"

#include "WABSHIcs.h"

#include <QMap>

namespace {

const char *const kEventsStore =
    "UID:weekly\nSUMMARY:Weekly\nRRULE:FREQ=WEEKLY;COUNT=4\nDTSTART:20300506T090000Z\nDTEND:20300506T100000Z";
const char *const kMovedStore =
    "UID:weekly\nSUMMARY:Moved\nRECURRENCE-ID:20300513T090000Z\nDTSTART:20300514T090000Z\nDTEND:20300514T100000Z";
const char *const kPlainStore = "UID:plain\nSUMMARY:Plain\nDTSTART:20300507T090000Z\nDTEND:20300507T100000Z";

QString vevent(const QString &lines)
{
    QString text = QStringLiteral("BEGIN:VEVENT\n") + lines + QStringLiteral("\nEND:VEVENT\n");
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// Our store holds a weekly series with one detached occurrence
// ("weekly-moved") and a plain event ("plain"); a peer that proved the
// password sends one text.
class HalvernChangeSetTest : public ::testing::Test
{
protected:
    std::unique_ptr<WBRKEventManager> store;
    WABHalvernPeer peer{QStringLiteral("owner-of-changes")};
    WABHalvernExchange exchange{&peer};
    WABHalvernPeerMetadataPtr sender = std::make_shared<WABHalvernPeerMetadata>();

    void SetUp() override
    {
        testDefaults().setBool(true, WABHalvernDefaults::sharing.allowEditing);
        exchange.sources().localEventManager = [this] { return store.get(); };
        exchange.sources().now = [] { return QDateTime(QDate(2030, 5, 1), QTime(8, 0), QTimeZone::utc()); };
        sender->setUniqueId(QStringLiteral("editing-peer"));
        sender->setAuthenticationLevel(2);
        makeStore();
    }

    // A fresh store with the series, its moved occurrence and the plain event.
    void makeStore()
    {
        store = std::make_unique<WBRKEventManager>();
        WBRKEvent *moved = insertEvent(*store, QString::fromLatin1(kMovedStore));
        WBRKEvent *weekly = insertEvent(*store, QString::fromLatin1(kEventsStore));
        ASSERT_TRUE(moved && weekly && insertEvent(*store, QString::fromLatin1(kPlainStore)));
        moved->setUniqueId(QStringLiteral("weekly-moved"));
        moved->setIsRecurrence(true);
        moved->setIsIcsDetached(true);
        weekly->addRecureventsObject(moved);
        ASSERT_TRUE(store->saveToArchive());
    }

    void apply(const QString &text, bool asInserted)
    {
        WABHalvernModification modification(QStringLiteral("change-1"), sender->uniqueId());
        modification.setModificationDestinatorId(peer.uniqueId());
        if (asInserted)
            modification.setInsertedEvents({text});
        else
            modification.setModifiedEvents({text});
        exchange.applyModification(sender, modification);
    }

    WBRKEvent *detached(const QString &id) { return store->findDetachedOccurenceEventWithUniqueId(id); }
    WBRKEvent *source(const QString &id) { return store->findSourceEventWithUniqueId(id); }
};

TEST_F(HalvernChangeSetTest, ATextChangesOnlyTheEventOfItsOwnKind)
{
    struct Case
    {
        const char *name;
        const char *lines;
        // The summaries of the occurrence and the plain event afterwards.
        const char *moved;
        const char *plain;
    };
    const QList<Case> cases{
        {"an X-UID naming the detached occurrence updates it",
         "UID:weekly\nX-UID:weekly-moved\nSUMMARY:Moved again\nRECURRENCE-ID:20300513T090000Z\n"
         "DTSTART:20300515T090000Z\nDTEND:20300515T100000Z",
         "Moved again", "Plain"},
        {"an X-UID naming a plain event changes nothing",
         "UID:weekly\nX-UID:plain\nSUMMARY:Hijacked\nDTSTART:20300507T090000Z\nDTEND:20300507T100000Z", "Moved", "Plain"},
        {"a UID naming the detached occurrence changes nothing",
         "UID:weekly-moved\nSUMMARY:Hijacked\nDTSTART:20300507T090000Z\nDTEND:20300507T100000Z", "Moved", "Plain"},
        {"a UID naming the plain event updates it",
         "UID:plain\nSUMMARY:Plain, later\nDTSTART:20300507T110000Z\nDTEND:20300507T120000Z", "Moved", "Plain, later"},
    };
    for (const bool asInserted : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (asInserted ? " (inserted)" : " (modified)"));
            makeStore();
            apply(vevent(QString::fromLatin1(c.lines)), asInserted);
            ASSERT_TRUE(detached(QStringLiteral("weekly-moved")));
            EXPECT_EQ(detached(QStringLiteral("weekly-moved"))->summary(), QString::fromLatin1(c.moved));
            ASSERT_TRUE(source(QStringLiteral("plain")));
            EXPECT_EQ(source(QStringLiteral("plain"))->summary(), QString::fromLatin1(c.plain));
            EXPECT_EQ(source(QStringLiteral("weekly"))->summary(), QStringLiteral("Weekly"));
        }
    }
}

// A new detached occurrence joins its series when the series is here, and
// stands as a plain event of its own when it is not.
TEST_F(HalvernChangeSetTest, ANewDetachedOccurrenceJoinsItsSeriesOrStandsAlone)
{
    apply(vevent(QStringLiteral("UID:weekly\nX-UID:weekly-third\nSUMMARY:Third moved\nRECURRENCE-ID:20300520T090000Z\n"
                                "DTSTART:20300521T090000Z\nDTEND:20300521T100000Z")),
          true);
    WBRKEvent *third = detached(QStringLiteral("weekly-third"));
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->isRecurrence());
    EXPECT_EQ(third->event(), source(QStringLiteral("weekly")));

    apply(vevent(QStringLiteral("UID:gone-series\nX-UID:lonely\nSUMMARY:Lonely\nRECURRENCE-ID:20300520T090000Z\n"
                                "DTSTART:20300521T090000Z\nDTEND:20300521T100000Z")),
          true);
    WBRKEvent *lonely = source(QStringLiteral("lonely"));
    ASSERT_TRUE(lonely) << "stored under its X-UID";
    EXPECT_FALSE(lonely->isRecurrence());
    EXPECT_EQ(lonely->summary(), QStringLiteral("Lonely"));
    EXPECT_EQ(source(QStringLiteral("gone-series")), nullptr);
}

// A text without any id is skipped; the rest of the change set applies.
TEST_F(HalvernChangeSetTest, ATextWithoutAnIdIsSkippedAndTheRestApplies)
{
    WABHalvernModification modification(QStringLiteral("change-2"), sender->uniqueId());
    modification.setModificationDestinatorId(peer.uniqueId());
    modification.setInsertedEvents({vevent(QStringLiteral("SUMMARY:Nameless\nDTSTART:20300508T090000Z\nDTEND:20300508T100000Z")),
                                    vevent(QStringLiteral("UID:named\nSUMMARY:Named\nDTSTART:20300508T090000Z\nDTEND:20300508T100000Z"))});
    exchange.applyModification(sender, modification);
    ASSERT_TRUE(source(QStringLiteral("named")));
    int nameless = 0;
    for (WBRKEvent *event : store->findAllEvents())
        nameless += event->summary() == QStringLiteral("Nameless");
    EXPECT_EQ(nameless, 0);
}

// What a save of our own store tells the peers: an event that the sharing
// settings keep from them goes out as deleted, whether it was inserted or
// changed.
class HalvernBroadcastTest : public SharingFixture
{
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        WABHalvernExchange::Sources &sources = owner->controller->exchange().sources();
        sources.now = [] { return QDateTime(QDate(2030, 5, 6), QTime(8, 0), QTimeZone::utc()); };
        sources.sharedEventPeriod = [] { return 0; };
        sources.sharedEventCategoryIds = [this] { return categories; };
        owner->controller->startSharingServer();
        ASSERT_TRUE(owner->peer()->isStarted());
    }
    void TearDown() override
    {
        for (const QString &key : {WABHalvernDefaults::sharing.shareAllIndex, WABHalvernDefaults::filterByPeriod,
                                   WABHalvernDefaults::filterByCategory})
            testDefaults().setInteger(0, key);
        SharingFixture::TearDown();
    }

    std::optional<QSet<QString>> categories = QSet<QString>{QStringLiteral("work")};
};

TEST_F(HalvernBroadcastTest, EventsTheSettingsKeepFromPeersGoOutAsDeleted)
{
    struct Case
    {
        const char *uid;
        const char *lines;
        bool sharedWithFilters;
        bool sharedWithoutFilters;
    };
    const QList<Case> cases{
        {"today-work", "DTSTART:20300506T090000Z\nDTEND:20300506T100000Z\nX-CATEGORYID:work", true, true},
        {"today-home", "DTSTART:20300506T110000Z\nDTEND:20300506T120000Z\nX-CATEGORYID:home", false, true},
        {"today-none", "DTSTART:20300506T130000Z\nDTEND:20300506T140000Z", false, true},
        {"tomorrow-work", "DTSTART:20300507T090000Z\nDTEND:20300507T100000Z\nX-CATEGORYID:work", false, true},
        {"today-private", "DTSTART:20300506T150000Z\nDTEND:20300506T160000Z\nX-CATEGORYID:work\nX-PRIVATE:1", false, false},
    };
    QList<platform::ManagedObject *> events;
    for (const Case &c : cases) {
        WBRKEvent *event = insertEvent(ownerStore, QStringLiteral("UID:%1\nSUMMARY:%1\n%2").arg(QLatin1String(c.uid), QLatin1String(c.lines)));
        ASSERT_TRUE(event) << c.uid;
        events << event;
    }
    ASSERT_TRUE(ownerStore.saveToArchive());
    const auto uidOf = [](const QString &text) { return WABSHIcs::identityOfText(text, "VEVENT").uniqueId; };
    const auto report = [&](bool asInserted) {
        platform::ContextNotification saved;
        saved.name = platform::DidSaveNotification;
        (asInserted ? saved.insertedObjects : saved.updatedObjects) = events;
        const std::optional<WABHalvernModification> sent = owner->controller->exchange().localStoreDidSave(saved);
        EXPECT_TRUE(sent && sent->modificationDestinatorId().isEmpty() && sent->modificationOriginatorId() == owner->id());
        QMap<QString, QString> outcome;
        for (const QString &text : sent ? (asInserted ? sent->insertedEvents() : sent->modifiedEvents()) : QStringList())
            outcome.insert(uidOf(text), QStringLiteral("sent"));
        for (const QString &id : sent ? sent->deletedEvents() : QStringList())
            outcome.insert(id, QStringLiteral("deleted"));
        return outcome;
    };
    for (const bool filtered : {true, false}) {
        testDefaults().setInteger(filtered ? 1 : 0, WABHalvernDefaults::sharing.shareAllIndex);
        testDefaults().setBool(true, WABHalvernDefaults::filterByPeriod);
        testDefaults().setBool(true, WABHalvernDefaults::filterByCategory);
        for (const bool asInserted : {true, false}) {
            const QMap<QString, QString> outcome = report(asInserted);
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(c.uid) + (filtered ? ", filtered" : ", share all") + (asInserted ? ", inserted" : ", updated"));
                const bool shared = filtered ? c.sharedWithFilters : c.sharedWithoutFilters;
                EXPECT_EQ(outcome.value(QLatin1String(c.uid)), shared ? QStringLiteral("sent") : QStringLiteral("deleted"));
            }
        }
    }
    // "No Category" among the shared categories takes the events without any.
    testDefaults().setInteger(1, WABHalvernDefaults::sharing.shareAllIndex);
    categories = QSet<QString>{QStringLiteral("0")};
    const QMap<QString, QString> outcome = report(false);
    EXPECT_EQ(outcome.value(QStringLiteral("today-none")), QStringLiteral("sent"));
    EXPECT_EQ(outcome.value(QStringLiteral("today-work")), QStringLiteral("deleted"));
}

// A category with a colour and no name travels as its id followed by the
// colour code: the event keeps the id alone, in the peer's copy, where the
// peer's category gives its colour, and back at the owner after an edit.
TEST_F(HalvernChangeSetTest, AColourOnlyCategoryKeepsItsIdBothWays)
{
    auto owner = std::make_shared<WABHalvernPeerMetadata>();
    owner->setUniqueId(QStringLiteral("colour-owner"));
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Shared//EN\r\nX-CATEGORYID:c3#00FF00\r\n"
                                "BEGIN:VEVENT\r\nUID:green\r\nSUMMARY:Green\r\nDTSTART:20300506T090000Z\r\n"
                                "DTEND:20300506T100000Z\r\nX-CATEGORYID:c3#00FF00\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(exchange.loadReceivedCalendar(owner, calendar));
    WBRKEvent *copy = owner->eventModel()->eventManager()->findSourceEventWithUniqueId(QStringLiteral("green"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->primaryCategoryId(), QStringLiteral("c3"));
    EXPECT_EQ(owner->eventModel()->categoryController()->categoryForUniqueId(copy->primaryCategoryId()).color(), QColor(0, 255, 0));

    apply(vevent(QStringLiteral("UID:plain\nSUMMARY:Plain\nDTSTART:20300507T090000Z\nDTEND:20300507T100000Z\n"
                                "X-CATEGORYID:c3#00FF00")),
          false);
    ASSERT_TRUE(source(QStringLiteral("plain")));
    EXPECT_EQ(source(QStringLiteral("plain"))->primaryCategoryId(), QStringLiteral("c3"));
}
