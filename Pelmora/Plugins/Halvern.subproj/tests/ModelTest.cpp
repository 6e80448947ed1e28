// The model of one remote peer's events.

#include "WABSHCategoryController.h"
#include "WABHalvernModel.h"
#include "WABHalvernPeerMetadata.h"

#include "WBRKEvent.h"
#include "WBRKRemoteEventManager.h"
#include "WFKNode.h"

#include "platform/testmain/LogCapture.h"

#include <gtest/gtest.h>

TEST(HalvernModelTest, MakesItsStoreControllersAndNodeOnceAndOpensTheStore)
{
    const QDateTime before = QDateTime::currentDateTime();
    WABHalvernModel model;
    EXPECT_FALSE(model.isReadOnly());
    EXPECT_GE(model.lastCalendarDate(), before);
    EXPECT_EQ(model.lastCalendarDate(), model.lastMonthCalendarDate());
    EXPECT_EQ(model.lastCalendarDate(), model.lastWeekCalendarDate());

    EXPECT_FALSE(model.hasEventManager());
    WBRKRemoteEventManager *store = model.eventManager();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(model.eventManager(), store);
    EXPECT_TRUE(static_cast<bool>(store->categoryController()));
    EXPECT_EQ(model.categoryController(), model.categoryController());

    // The store is a real one: it loads a calendar and answers fetches.
    ASSERT_TRUE(store->isOpen());
    ASSERT_TRUE(store->loadFromData(QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\n"
                                                      "BEGIN:VEVENT\r\nUID:e1\r\nDTSTART:20240506T090000Z\r\n"
                                                      "DTEND:20240506T100000Z\r\nSUMMARY:Review\r\nEND:VEVENT\r\n"
                                                      "END:VCALENDAR\r\n"),
        WBRKDayWindows::noExpansion()));
    ASSERT_EQ(store->findAllEvents().size(), 1);
    EXPECT_EQ(store->findSourceEventWithUniqueId(QStringLiteral("e1"))->summary(), QStringLiteral("Review"));

    // A new store gets the model's category controller; none drops it.
    model.setEventManager(std::make_unique<WBRKRemoteEventManager>());
    EXPECT_NE(model.eventManager(), nullptr);
    EXPECT_TRUE(static_cast<bool>(model.eventManager()->categoryController()));
    EXPECT_TRUE(model.eventManager()->findAllEvents().isEmpty());
    model.setEventManager(nullptr);
    EXPECT_FALSE(model.hasEventManager());

    const std::shared_ptr<WFKNode> node = model.pluginNode();
    EXPECT_EQ(model.pluginNode(), node);
    const QVariantMap data = node->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Shared Events"));
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABHalvernController"));
    EXPECT_EQ(data.value(QStringLiteral("Model")).value<QObject *>(), &model);
    node->mutableDataMap()->insert(QStringLiteral("Number"), QStringLiteral("7"));
    model.updatePluginNode();
    EXPECT_EQ(node->nodeData().toMap().value(QStringLiteral("Number")).toString(), QStringLiteral("0"));
}

TEST(HalvernModelTest, ARecordMakesItsModelOnFirstUseAndKeepsItOnCopy)
{
    WABHalvernPeerMetadata record;
    const std::shared_ptr<WABHalvernModel> model = record.eventModel();
    EXPECT_EQ(record.eventModel(), model);
    WABHalvernPeerMetadata update;
    update.setRemotePeerServiceName(QStringLiteral("Bob's Events"));
    record.setMetadata(update);
    EXPECT_EQ(record.eventModel(), model);
    EXPECT_EQ(record.remotePeerServiceName(), QStringLiteral("Bob's Events"));
}

TEST(HalvernModelTest, CategoryLinesAreReadWholeEvenWhenFolded)
{
    const struct
    {
        const char *value;
        const char *id;
        const char *name;
        const char *color;
    } cases[] = {
        {"c1<![Work]!>#FF0000", "c1", "Work", "#ff0000"},
        {"c2#00FF00", "c2", "", "#00ff00"},
        {"c3<![Home]!>", "c3", "Home", ""},
        {"c4<![Odd]!>#zz", "c4", "Odd", ""},
        {"c5", "c5", "", ""},
    };
    for (const auto &c : cases) {
        const auto category = WABSHCategoryController::parseCategoryLine(QString::fromUtf8(c.value));
        ASSERT_TRUE(category) << c.value;
        EXPECT_EQ(category->uniqueId(), QLatin1String(c.id));
        EXPECT_EQ(category->storedName(), QString::fromUtf8(c.name));
        EXPECT_EQ(category->color().isValid() ? category->color().name() : QString(), QLatin1String(c.color));
        EXPECT_EQ(category->representedObject(), QString::fromUtf8(c.value)) << "the peer's entry is kept";
    }
    WABSHCategoryController controller;
    // A long line folded by the writer comes back whole.
    const QString longName(90, QLatin1Char('n'));
    controller.resetArrayControllerWithIcsData(("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-CATEGORYID:c9<![" + longName.left(40).toUtf8()
        + "\r\n " + longName.mid(40).toUtf8() + "]!>#0000FF\r\nEND:VCALENDAR\r\n"));
    ASSERT_EQ(controller.categories().size(), 2);
    EXPECT_TRUE(controller.categories().first().isNoneCategory());
    EXPECT_EQ(controller.categories().at(1).storedName(), longName);
}

// A peer's categories answer as the program's own store does: "No Category"
// first, the others by name, and "No Category" for every id not held.
TEST(HalvernModelTest, APeersCategoriesListNoCategoryFirstAndResolveEveryId)
{
    WABSHCategoryController controller;
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                "X-CATEGORYID:w<![Work]!>#FF0000\r\n"
                                "X-CATEGORYID:h<![Home]!>#00FF00\r\n"
                                "X-CATEGORYID:h<![Home]!>#00FF00\r\n"
                                "X-CATEGORYID:0<![Peer none]!>\r\n"
                                "BEGIN:VEVENT\r\nUID:e\r\nX-CATEGORYID:x<![Inside]!>\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";
    // Before the calendar: nothing listed, and a record's line is ignored.
    controller.updateArrayControllerWithIcs(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                                                           "X-CATEGORYID:w<![Work]!>\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    EXPECT_TRUE(controller.categories().isEmpty());
    EXPECT_TRUE(controller.categoryForUniqueId(QStringLiteral("w")).isNoneCategory());

    ASSERT_TRUE(controller.resetArrayControllerWithIcsData(calendar));
    QStringList listed;
    for (const auto &category : controller.categories())
        listed << category.uniqueId() + QLatin1Char('=') + category.name();
    // Doubled lines once, the peer's own "0" and the records' lines left out.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("0=No Category"), QStringLiteral("h=Home"), QStringLiteral("w=Work")}));

    EXPECT_EQ(controller.categoryForUniqueId(QStringLiteral("w")).storedName(), QStringLiteral("Work"));
    EXPECT_TRUE(controller.categoryForUniqueId(QStringLiteral("gone")).isNoneCategory());
    EXPECT_TRUE(controller.categoryForUniqueId(QString()).isNoneCategory());
    const auto ids = [](const QList<WABSHCategoryController::Category> &categories) {
        QStringList found;
        for (const auto &category : categories)
            found << category.uniqueId();
        return found;
    };
    EXPECT_EQ(ids(controller.categoriesForUniqueIds({})), QStringList{QStringLiteral("0")});
    EXPECT_EQ(ids(controller.categoriesForUniqueIds({QStringLiteral("w"), QStringLiteral("gone")})),
              (QStringList{QStringLiteral("0"), QStringLiteral("w")}));
    EXPECT_TRUE(WABSHCategoryController::categoryExistsForUniqueId(QStringLiteral("gone")));
    EXPECT_FALSE(WABSHCategoryController::categoryExistsForUniqueId(QString()));

    // A changed record renames its category in place, without the line
    // breaks of a folded name, and the list is sorted again.
    controller.updateArrayControllerWithIcs(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                                                           "X-CATEGORYID:w<![Aa\r\n rchive]!>#0000FF\r\nX-PRIVATE:0\r\n"
                                                           "END:VEVENT\r\nEND:VCALENDAR\r\n"));
    listed.clear();
    for (const auto &category : controller.categories())
        listed << category.uniqueId() + QLatin1Char('=') + category.name();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("0=No Category"), QStringLiteral("w=Aarchive"), QStringLiteral("h=Home")}));
    EXPECT_EQ(controller.categoryForUniqueId(QStringLiteral("w")).color(), QColor(0, 0, 255));

    // Text that is no calendar: "No Category" alone; no UTF-8: nothing.
    EXPECT_FALSE(controller.resetArrayControllerWithIcsData("not a calendar"));
    EXPECT_EQ(ids(controller.categories()), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(controller.resetArrayControllerWithIcsData(QByteArray("BEGIN:VCALENDAR\r\nX-CATEGORYID:\xff\xfe\r\nEND:VCALENDAR\r\n")));
    EXPECT_TRUE(controller.categories().isEmpty());
    EXPECT_TRUE(controller.categoryForUniqueId(QStringLiteral("w")).isNoneCategory());
}

// The categories a peer's calendar brings are logged only behind the debug
// default's name.
TEST(HalvernModelTest, ARebuildLogsItsCategoriesOnlyWhenDebugging)
{
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-CATEGORYID:w<![Work]!>#FF0000\r\nEND:VCALENDAR\r\n";
    WABSHCategoryController controller;
    {
        LogCapture log;
        controller.resetArrayControllerWithIcsData(calendar);
        EXPECT_FALSE(log.contains(QStringLiteral("Work")));
    }
    controller.setDebugLogName(QStringLiteral("WABHalvernCategoryController"));
    LogCapture log;
    controller.resetArrayControllerWithIcsData(calendar);
    EXPECT_TRUE(log.contains(QStringLiteral("WABHalvernCategoryController, resetArrayControllerWithIcsData: categories:w<![Work]!>#FF0000")));
    EXPECT_TRUE(log.contains(QStringLiteral("arranged categories:0=No Category, w=Work")));
}
