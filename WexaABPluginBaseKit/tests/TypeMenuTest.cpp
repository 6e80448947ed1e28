#include "WABTypeMenu.h"

#include "WBRKTypeTokens.h"

#include "platform/foundation/ClassRegistry.h"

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

class TypeMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
    }

    QObject *category(const char *uniqueId, int types)
    {
        auto *object = new QObject(&store);
        object->setProperty("uniqueId", QString::fromLatin1(uniqueId));
        object->setProperty("types", types);
        store.categories << object;
        return object;
    }

    CustomTypes customTypes;
    CategoryStore store;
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

#include "TypeMenuTest.moc"
