// What crosses the network: the TXT record, the change-set archive under the
// tasks' keys, the category lines, and the period the owner shares.

#include "WABMosswickExchange.h"
#include "WABMosswickModification.h"
#include "WABMosswickPeerMetadata.h"

#include "WABSHCategoryController.h"
#include "WABSHShareRules.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(MosswickWireTest, TxtRecordsNameTheTodoStoreAndEndAtTheFirstMissingValue)
{
    struct Case
    {
        const char *name;
        QString serviceName;
        qint64 status;
        bool editable;
        QString password;
        QStringList keys;
        QByteArray status_, editable_, password_;
    };
    const QStringList all{QStringLiteral("remotePeerServiceName"), QStringLiteral("protocolVersion"), QStringLiteral("uniqueId"),
        QStringLiteral("shouldBeAutomaticallyUpdated"), QStringLiteral("sharingStatus"), QStringLiteral("remoteTodoManagerIsEditable"),
        QStringLiteral("password")};
    const Case cases[] = {
        {"sharing, editable, with a password", QStringLiteral("Tasks of Ann"), 2, true, QStringLiteral("pw"), all, "2", "1", "1"},
        {"sharing and browsing, read-only", QStringLiteral("Tasks of Bob"), 3, false, QString(), all, "3", "0", "0"},
        {"no service name: nothing at all", QString(), 2, false, QString(), {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WABMosswickPeerMetadata metadata;
        metadata.setUniqueId(QStringLiteral("peer-1"));
        metadata.setRemotePeerServiceName(c.serviceName);
        metadata.setSharingStatus(c.status);
        metadata.setRemoteTodoManagerIsEditable(c.editable);
        metadata.setPassword(c.password);
        const platform::dnssd::TxtRecord record = metadata.serviceTXTRecordData();
        EXPECT_EQ(QStringList(record.keys()).size(), c.keys.size());
        for (const QString &key : c.keys)
            EXPECT_TRUE(record.contains(key)) << key.toStdString();
        if (c.keys.isEmpty())
            continue;
        EXPECT_EQ(record.value(QStringLiteral("uniqueId")), QByteArray("peer-1"));
        EXPECT_EQ(record.value(QStringLiteral("sharingStatus")), c.status_);
        EXPECT_EQ(record.value(QStringLiteral("remoteTodoManagerIsEditable")), c.editable_);
        EXPECT_EQ(record.value(QStringLiteral("password")), c.password_);
    }
}

TEST(MosswickWireTest, MetadataAndChangeSetsTravelUnderTheTaskKeys)
{
    WABMosswickPeerMetadata sent;
    sent.setUniqueId(QStringLiteral("peer-1"));
    sent.setRemotePeerServiceName(QStringLiteral("Ann"));
    sent.setSharingStatus(3);
    sent.setRemoteTodoManagerIsEditable(true);
    const QVariantMap archive = sent.archive();
    EXPECT_TRUE(archive.contains(QStringLiteral("WDOPKPeerMetadata_remoteTodoManagerIsEditable")));
    WABMosswickPeerMetadata received;
    received.unarchive(archive);
    EXPECT_TRUE(received.remoteTodoManagerIsEditable());
    EXPECT_EQ(received.sharingStatus(), 3);
    EXPECT_EQ(received.remotePeerServiceName(), QStringLiteral("Ann"));

    WABMosswickModification change(QStringLiteral("change-1"), QStringLiteral("client"));
    change.setModificationDestinatorId(QStringLiteral("owner"));
    change.setInsertedTasks({QStringLiteral("BEGIN:VTODO\r\nUID:a\r\nEND:VTODO\r\n")});
    change.setDeletedTasks({QStringLiteral("b")});
    EXPECT_TRUE(change.archive().contains(QStringLiteral("WABSHRecordModification_insertedTasks")));
    QString error;
    const auto back = WABMosswickModification::fromArchivedData(change.archivedData(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->uniqueId(), QStringLiteral("change-1"));
    EXPECT_EQ(back->modificationDestinatorId(), QStringLiteral("owner"));
    EXPECT_EQ(back->insertedTasks(), change.insertedTasks());
    EXPECT_EQ(back->deletedTasks(), QStringList{QStringLiteral("b")});
    EXPECT_FALSE(WABMosswickModification::fromArchivedData(QByteArray("junk")));
}

// The category lines an owner writes come back as the browser's categories:
// one per form, and names that look like the line's own markers or hold a
// line break stay whole.
TEST(MosswickWireTest, CategoryLinesRoundTripThroughTheTaskStore)
{
    struct Case
    {
        const char *name;
        WABSHCategoryController::Definition category;
        QString expectedName;
        QColor expectedColor;
    };
    const Case cases[] = {
        {"name and colour", {QStringLiteral("c1"), QStringLiteral("Work"), QStringLiteral("#FF0000")}, QStringLiteral("Work"), QColor(255, 0, 0)},
        {"colour only", {QStringLiteral("c2"), QString(), QStringLiteral("#00FF00")}, QString(), QColor(0, 255, 0)},
        {"name only", {QStringLiteral("c3"), QStringLiteral("Home"), QString()}, QStringLiteral("Home"), QColor()},
        {"a name holding the end marker", {QStringLiteral("c4"), QStringLiteral("a]!>b"), QStringLiteral("#0000FF")}, QStringLiteral("a]!>b"), QColor(0, 0, 255)},
        {"a name with a line break", {QStringLiteral("c5"), QStringLiteral("two\nlines"), QString()}, QStringLiteral("two\nlines"), QColor()},
        {"a non-ASCII name", {QStringLiteral("c6"), QStringLiteral("Büro ✓ 日本"), QStringLiteral("#123456")}, QStringLiteral("Büro ✓ 日本"), QColor(0x12, 0x34, 0x56)},
    };
    WBRKTodoManager store;
    QList<WABSHCategoryController::Definition> definitions;
    for (const Case &c : cases)
        definitions.append(c.category);
    const QByteArray data = store.icsDataWithTasks({}, QString(), WABSHCategoryController::categoryLines(definitions));
    ASSERT_FALSE(data.isEmpty());
    WABSHCategoryController controller;
    controller.resetArrayControllerWithIcsData(data);
    ASSERT_EQ(controller.categories().size(), std::size(cases) + 1);
    EXPECT_TRUE(controller.categories().first().isNoneCategory());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto &read = controller.categoryForUniqueId(c.category.uniqueId);
        EXPECT_EQ(read.uniqueId(), c.category.uniqueId);
        EXPECT_EQ(read.storedName(), c.expectedName);
        EXPECT_EQ(read.color(), c.expectedColor);
    }
}

// A task's X-CATEGORYID in colour-only form names the category without its
// colour, as the task store reads it.
TEST(MosswickWireTest, AColourOnlyCategoryOfATaskReadsAsTheId)
{
    WBRKTodoManager store;
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:t\r\nSUMMARY:x\r\nX-CATEGORYID:c2#00FF00\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    WABSHCategoryController controller;
    // The peer's calendar came first, with no category of its own.
    controller.resetArrayControllerWithIcsData("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
    controller.updateArrayControllerWithIcs(QString::fromUtf8(text));
    ASSERT_EQ(controller.categories().size(), 2);
    EXPECT_EQ(controller.categories().at(1).uniqueId(), QStringLiteral("c2"));
    EXPECT_EQ(controller.categories().at(1).color(), QColor(0, 255, 0));
}

TEST(MosswickWireTest, ThePeriodIsTheWholeDayNDaysFromToday)
{
    const QDateTime now(QDate(2030, 5, 6), QTime(15, 30), QTimeZone::utc());
    struct Case
    {
        int days;
        QDateTime start, end;
    };
    const Case cases[] = {
        {0, QDateTime(QDate(2030, 5, 6), QTime(0, 0), QTimeZone::utc()), QDateTime(QDate(2030, 5, 6), QTime(23, 59, 59, 999), QTimeZone::utc())},
        {1, QDateTime(QDate(2030, 5, 7), QTime(0, 0), QTimeZone::utc()), QDateTime(QDate(2030, 5, 7), QTime(23, 59, 59, 999), QTimeZone::utc())},
        {30, QDateTime(QDate(2030, 6, 5), QTime(0, 0), QTimeZone::utc()), QDateTime(QDate(2030, 6, 5), QTime(23, 59, 59, 999), QTimeZone::utc())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        const auto [start, end] = WABSHShareRules::dayBounds(now, c.days);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}
