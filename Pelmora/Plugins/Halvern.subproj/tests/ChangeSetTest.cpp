// A change set addressed to us applied to our own store: how each text finds
// the event it names (a detached occurrence by its X-UID, any other event by
// its UID) and what it may change.

#include "SharingFixture.h"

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
