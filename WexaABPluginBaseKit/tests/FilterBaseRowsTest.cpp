#include "WABFilterBaseRows.h"

#include "WBRKCalendarElementGroup.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"

#include "platform/objectstore/FetchRequest.h"

#include <gtest/gtest.h>

namespace {

QStringList rowNames(WBRKManagedObjectContext *context, const QString &entity,
                     const QList<platform::PersistentStore *> &stores)
{
    platform::FetchRequest request(entity);
    request.affectedStores = stores;
    QStringList names;
    for (platform::ManagedObject *object : context->executeFetchRequest(request))
        names << static_cast<WBRKCalendarElementGroup *>(object)->name();
    names.sort();
    return names;
}

} // namespace

TEST(FilterBaseRows, MadeOnceInTheInMemoryStore)
{
    WBRKTodoManager tasks(QString(), WBRKOccurrenceWindows::none());
    WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
    ASSERT_TRUE(tasks.isOpen() && events.isOpen());
    const struct {
        WABFilterKind kind;
        WBRKManagedObjectContext *context;
        platform::PersistentStore *primary;
        platform::PersistentStore *inMemory;
        const char *allName;
    } cases[] = {
        { WABFilterKind::Tasks, tasks.managedObjectContext(), tasks.primaryStore(), tasks.inMemoryStore(),
          "All Tasks" },
        { WABFilterKind::Events, events.managedObjectContext(), events.primaryStore(), events.inMemoryStore(),
          "All Events" },
    };
    for (const auto &c : cases) {
        WABFilterBaseRows rows;
        ASSERT_TRUE(rows.setUp(c.context, c.inMemory, c.kind, true));
        ASSERT_TRUE(rows.setUp(c.context, c.inMemory, c.kind, true));
        // Another model's set-up while the filter holds its rows makes none.
        ASSERT_TRUE(rows.setUp(c.context, c.inMemory, c.kind, false));
        const QString entity = WABFilterGroupEntity(c.kind);
        EXPECT_EQ(rowNames(c.context, entity, { c.inMemory }),
                  QStringList({ QString::fromLatin1(c.allName), QStringLiteral("FILTER") }));
        EXPECT_TRUE(rowNames(c.context, entity, { c.primary }).isEmpty()) << "never written to the file";

        ASSERT_TRUE(rows.header && rows.all);
        EXPECT_EQ(rows.header->order(), 10);
        EXPECT_FALSE(rows.header->isSelectable());
        EXPECT_EQ(rows.all->order(), 9);
        EXPECT_TRUE(rows.all->isSelectable());
        EXPECT_FALSE(rows.all->isEditable());
        EXPECT_FALSE(rows.header->isEditable());

        // Rows made for another model are not kept, so each set-up makes them.
        WABFilterBaseRows other;
        ASSERT_TRUE(other.setUp(c.context, c.inMemory, c.kind, false));
        EXPECT_EQ(other.header, nullptr);
        EXPECT_EQ(rowNames(c.context, entity, { c.inMemory }).size(), 4);
    }
}
