#include "WABTypeMenu.h"
#include "WABTypeMenuController.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKPopUpMenuButton.h"

#include "WBRKCalendarLabels.h"
#include "WBRKTypeTokens.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QMenu>

#include <QHash>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Stands in for the program's custom-type model.
class CustomTypes : public QObject
{
    Q_OBJECT
public:
    QHash<QString, QStringList> labels;
    Q_INVOKABLE QStringList labelsForProperty(const QString &token) const { return labels.value(token); }
};

// Stands in for the program's category store: categories are plain objects
// with "uniqueId" and "types" properties.
class CategoryStore : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> categories;
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &uniqueId) const
    {
        for (QObject *category : categories) {
            if (category->property("uniqueId").toString() == uniqueId)
                return category;
        }
        return nullptr;
    }
};

// Stands in for the program's custom-type controller: its panel adds
// "Board" under the meeting type, or is cancelled.
class CustomTypePanel : public QObject
{
    Q_OBJECT
public:
    CustomTypes *model = nullptr;
    bool cancel = false;
    // Another object posts a type of its own while the panel is open.
    QObject *stranger = nullptr;
    int opened = 0;
    Q_INVOKABLE void addLabelActivated(QObject *)
    {
        ++opened;
        const QString name = QStringLiteral("WABCustomTypeAddedNotification");
        if (stranger)
            platform::NotificationCenter::defaultCenter().postNotification(
                name, stranger, {}, { { QStringLiteral("customtype"), kWBRKTypeFax + QStringLiteral("Stray") } });
        if (!cancel) {
            model->labels[kWBRKTypeMeeting] << QStringLiteral("Board");
            platform::NotificationCenter::defaultCenter().postNotification(
                name, this, {}, { { QStringLiteral("customtype"), kWBRKTypeMeeting + QStringLiteral("Board") } });
        }
        // The panel closes, which posts once more without a type.
        platform::NotificationCenter::defaultCenter().postNotification(name, this);
    }
};

class TypeMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeController"));
    }

    QObject *category(const char *uniqueId, int types)
    {
        auto *object = new QObject(&store);
        object->setProperty("uniqueId", QString::fromLatin1(uniqueId));
        object->setProperty("types", types);
        store.categories << object;
        return object;
    }

    // A task of that type in a store of its own.
    WBRKTodo *newTask(const QString &type)
    {
        EXPECT_TRUE(tasks.isOpen());
        auto *task = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        task->setType(type);
        return task;
    }

    CustomTypes customTypes;
    CategoryStore store;
    WBRKTodoManager tasks { QString(), WBRKOccurrenceWindows::none() };
};

QStringList types(const QList<WABTypeMenuItem> &items)
{
    QStringList result;
    for (const WABTypeMenuItem &item : items) {
        switch (item.kind) {
        case WABTypeMenuItem::Kind::Separator:
            result << QStringLiteral("-");
            break;
        case WABTypeMenuItem::Kind::AddCustomType:
            result << QStringLiteral("+");
            break;
        case WABTypeMenuItem::Kind::Type:
            result << item.type;
        }
    }
    return result;
}

} // namespace

TEST_F(TypeMenuTest, FixedTypesWithoutTheCustomTypeModel)
{
    const QList<WABTypeMenuItem> items = WABTypeMenuItems();
    EXPECT_EQ(types(items), QStringList({ kWBRKTypeNone, kWBRKTypePhoneCall, kWBRKTypeChat, kWBRKTypeFax,
                                         kWBRKTypeDocument, kWBRKTypeSms, kWBRKTypeMeeting, QStringLiteral("-"),
                                         QStringLiteral("+") }));
    EXPECT_EQ(items.at(4).imageName, QStringLiteral("TypeDoc"));
    EXPECT_EQ(WABTypeMenuIndexForType(items, kWBRKTypeFax), 3);
    EXPECT_EQ(WABTypeMenuIndexForType(items, kWBRKTypeFax + QStringLiteral("Gone")), 0);
    EXPECT_EQ(WABTypeMenuIndexForType(items, QString()), 0);
}

TEST_F(TypeMenuTest, CustomTypesSitBetweenSeparatorsInBaseOrder)
{
    customTypes.labels[kWBRKTypeMeeting] = { QStringLiteral("Board") };
    customTypes.labels[kWBRKTypeNoneCurrency] = { QStringLiteral("Invoice"), QStringLiteral("Refund") };
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"),
                                           [this] { return &customTypes; });
    const QList<WABTypeMenuItem> items = WABTypeMenuItems();
    const QStringList expected { kWBRKTypeNone, kWBRKTypePhoneCall, kWBRKTypeChat, kWBRKTypeFax, kWBRKTypeDocument,
                                 kWBRKTypeSms, kWBRKTypeMeeting, QStringLiteral("-"),
                                 kWBRKTypeNoneCurrency + QStringLiteral("Invoice"),
                                 kWBRKTypeNoneCurrency + QStringLiteral("Refund"),
                                 kWBRKTypeMeeting + QStringLiteral("Board"), QStringLiteral("-"),
                                 QStringLiteral("+") };
    EXPECT_EQ(types(items), expected);
    EXPECT_EQ(items.at(8).title, QStringLiteral("Invoice"));
    EXPECT_EQ(items.at(8).imageName, QStringLiteral("TypeNoneDollar"));
    EXPECT_EQ(WABTypeMenuIndexForType(items, kWBRKTypeMeeting + QStringLiteral("Board")), 10);
}

TEST_F(TypeMenuTest, CategoryMarks)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [this] { return &store; });
    QObject *none = category("0", 127);
    QObject *work = category("work", 4 | 16);
    QObject *home = category("home", 16);
    QObject *taskOnly = category("errands", 4);
    const QList<QObject *> menu { none, work, home, taskOnly };
    const int eventType = 16;
    const struct {
        QSet<QString> ids;
        QList<bool> marks;
    } cases[] = {
        { {}, { true, false, false, false } },
        { { QStringLiteral("work"), QStringLiteral("home") }, { false, true, true, false } },
        // Not an event category: it counts as "No Category".
        { { QStringLiteral("errands") }, { true, false, false, false } },
        { { QStringLiteral("deleted"), QStringLiteral("home") }, { true, false, true, false } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABCategoryMenuMarks(menu, c.ids, eventType), c.marks) << QStringList(c.ids.values()).join(u',').toStdString();

    // Without a "No Category" item the first item is marked when nothing else is.
    EXPECT_EQ(WABCategoryMenuMarks({ work, home }, { QStringLiteral("errands") }, eventType),
              QList<bool>({ true, false }));
    EXPECT_TRUE(WABCategoryMenuMarks({}, { QStringLiteral("work") }, eventType).isEmpty());
}

TEST_F(TypeMenuTest, PopUpSetsTheTypeAndAddsCustomTypes)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"),
                                           [this] { return &customTypes; });
    CustomTypePanel panel;
    panel.model = &customTypes;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeController"),
                                           [&panel] { return &panel; });
    WBRKTodo *task = newTask(kWBRKTypeFax);

    WTKPopUpMenuButton popUp;
    WABTypeMenuController controller(&popUp);
    controller.menuNeedsUpdate(); // outside an edit: the first item
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0);
    popUp.menu()->actions().at(1)->trigger();
    EXPECT_EQ(task->type(), kWBRKTypeFax) << "no edited element, nothing changes";

    controller.setEditedElement(task);
    controller.menuNeedsUpdate();
    ASSERT_EQ(popUp.menu()->actions().size(), 9);
    EXPECT_EQ(popUp.indexOfSelectedItem(), 3);
    popUp.menu()->actions().at(1)->trigger();
    EXPECT_EQ(task->type(), kWBRKTypePhoneCall);

    popUp.menu()->actions().last()->trigger(); // "Add Custom Type..."
    EXPECT_EQ(panel.opened, 1);
    EXPECT_EQ(task->type(), kWBRKTypeMeeting + QStringLiteral("Board"));
    ASSERT_EQ(popUp.menu()->actions().size(), 11);
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Board"));

    // A cancelled panel leaves the type, and the pop-up back on it; a type
    // posted meanwhile by another object than the controller is not taken.
    QObject stranger;
    panel.stranger = &stranger;
    panel.cancel = true;
    popUp.menu()->actions().last()->trigger();
    EXPECT_EQ(panel.opened, 2);
    EXPECT_EQ(task->type(), kWBRKTypeMeeting + QStringLiteral("Board"));
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("Board"));
}

// Without the custom-type controller "Add Custom Type..." only puts the
// pop-up back on the element's type (none selected when no item stands for
// it); the pane then takes one type added from anywhere.
TEST_F(TypeMenuTest, AddCustomTypeWithoutTheControllerWaitsForAnySender)
{
    WBRKTodo *task = newTask(kWBRKTypeSms);

    WTKPopUpMenuButton popUp;
    WABTypeMenuController controller(&popUp);
    controller.setEditedElement(task);
    controller.menuNeedsUpdate();
    popUp.menu()->actions().last()->trigger();
    EXPECT_EQ(popUp.titleOfSelectedItem(), WBRKLocalizedType(kWBRKTypeSms));

    task->setType(kWBRKTypeSms + QStringLiteral("Gone"));
    popUp.menu()->actions().last()->trigger();
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);

    QObject anyone;
    const QString name = QStringLiteral("WABCustomTypeAddedNotification");
    const QString added = kWBRKTypeChat + QStringLiteral("Standup");
    platform::NotificationCenter::defaultCenter().postNotification(name, &anyone, {},
                                                                   { { QStringLiteral("customtype"), added } });
    EXPECT_EQ(task->type(), added);
    // Answered once: a later post changes nothing.
    platform::NotificationCenter::defaultCenter().postNotification(
        name, &anyone, {}, { { QStringLiteral("customtype"), kWBRKTypeFax + QStringLiteral("Later") } });
    EXPECT_EQ(task->type(), added);
}

#include "TypeMenuTest.moc"
