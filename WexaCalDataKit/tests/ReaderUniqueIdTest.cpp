// Elements inserted to be read from a component at once: the unique id is
// minted only when the component brings none, every other default stays.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTypeTokens.h"
#include "WBRKUniqueIdFromReader.h"

namespace {

class ReaderUniqueIdTest : public CalendarFixture
{
public:
    WBRKCalendarElement *insertToRead(const QString &entity, icalcomponent *component)
    {
        const WBRKUniqueIdFromReader readerSetsUniqueId(component);
        auto *element = qobject_cast<WBRKCalendarElement *>(context->insertNewObjectForEntityForName(entity));
        if (element)
            context->assignObjectToPersistentStore(element, primary);
        return element;
    }
};

} // namespace

TEST_F(ReaderUniqueIdTest, OnlyAComponentsOwnUidReplacesTheMintedOne)
{
    struct Case {
        const char *kind;
        QString entity;
        QString uidLine;
        QString readId; // empty: a minted one
    };
    const Case cases[] = {
        { "VEVENT", QStringLiteral("Event"), QStringLiteral("UID:from-file\n"), QStringLiteral("from-file") },
        { "VEVENT", QStringLiteral("Event"), QString(), QString() },
        { "VEVENT", QStringLiteral("Event"), QStringLiteral("UID:\n"), QString() },
        { "VTODO", QStringLiteral("Todo"), QStringLiteral("UID:task-file\n"), QStringLiteral("task-file") },
        { "VTODO", QStringLiteral("Todo"), QString(), QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.kind) + QLatin1Char(' ') + c.uidLine).toStdString());
        const QString kind = QLatin1String(c.kind);
        const WBRKIcalComponentPtr component = parseComponent(QStringLiteral("BEGIN:") + kind
            + QStringLiteral("\n") + c.uidLine + QStringLiteral("SUMMARY:Read\nEND:") + kind + QStringLiteral("\n"));
        ASSERT_NE(component, nullptr);
        WBRKCalendarElement *element = insertToRead(c.entity, component.get());
        ASSERT_NE(element, nullptr);
        // The other defaults of a new element are all there.
        EXPECT_EQ(element->status().toInt(), int(WBRKStatusNone));
        EXPECT_EQ(element->type(), kWBRKTypeNone);
        EXPECT_TRUE(element->sendInvitation());
        const QString before = element->uniqueId();
        EXPECT_EQ(before.isEmpty(), !c.readId.isEmpty());

        if (auto *event = qobject_cast<WBRKEvent *>(element))
            event->loadFromComponent(component.get(), primary, true, true, true, false);
        else
            qobject_cast<WBRKTodo *>(element)->loadFromComponent(component.get(), primary, true, true, true, false);
        EXPECT_EQ(element->summary(), QStringLiteral("Read"));
        EXPECT_EQ(element->uniqueId(), c.readId.isEmpty() ? before : c.readId);
        EXPECT_FALSE(element->uniqueId().isEmpty());
    }
    EXPECT_TRUE(save());
}

TEST_F(ReaderUniqueIdTest, OnlyTheFirstElementInsertedUnderTheGuardGoesWithout)
{
    const WBRKIcalComponentPtr component = eventWith(QStringLiteral("SUMMARY:x"));
    const WBRKUniqueIdFromReader outer(component.get());
    {
        // A guard for a component without a UID hides the outer one while it lasts.
        const WBRKIcalComponentPtr bare = parseComponent(QStringLiteral("BEGIN:VEVENT\nEND:VEVENT\n"));
        const WBRKUniqueIdFromReader inner(bare.get());
        EXPECT_FALSE(insert<WBRKEvent>(QStringLiteral("Event"))->uniqueId().isEmpty());
    }
    EXPECT_TRUE(insert<WBRKEvent>(QStringLiteral("Event"))->uniqueId().isEmpty());
    EXPECT_FALSE(insert<WBRKEvent>(QStringLiteral("Event"))->uniqueId().isEmpty());
    EXPECT_FALSE(insert<WBRKTodo>(QStringLiteral("Todo"))->uniqueId().isEmpty());
}
