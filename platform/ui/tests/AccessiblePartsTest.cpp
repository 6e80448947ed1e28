#include "platform/ui/AccessibleParts.h"

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A view drawing two parts of its own, the second one selected.
class AccessiblePartsDrawnView : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariantList accessibleParts() const
    {
        return {QVariantMap{{QStringLiteral("title"), QStringLiteral("Dentist")},
                            {QStringLiteral("rect"), QVariantList{10, 20, 30, 40}},
                            {QStringLiteral("time"), QStringLiteral("9:00")}},
                QVariantMap{{QStringLiteral("title"), QStringLiteral("Week")},
                            {QStringLiteral("rect"), QVariantList{0, 0, 5, 5}},
                            {QStringLiteral("selected"), true},
                            {QStringLiteral("role"), int(QAccessible::PageTab)}}};
    }
};

} // namespace

TEST(AccessibleParts, AViewsDrawnPartsAreItsChildren)
{
    AccessiblePartsDrawnView view;
    view.setAccessibleName(QStringLiteral("Week grid"));
    platform::exposeAccessibleParts(&view, QAccessible::Table);
    view.resize(100, 100);
    view.show();
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Table);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Week grid"));
    ASSERT_EQ(node->childCount(), 2);
    QAccessibleInterface *first = node->child(0);
    QAccessibleInterface *second = node->child(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Dentist, 9:00"));
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->rect(), QRect(view.mapToGlobal(QPoint(10, 20)), QSize(30, 40)));
    EXPECT_FALSE(first->state().selected);
    EXPECT_EQ(second->role(), QAccessible::PageTab);
    EXPECT_TRUE(second->state().selected);
    EXPECT_EQ(first->parent(), node);
    EXPECT_EQ(node->indexOfChild(second), 1);
    EXPECT_EQ(node->child(0), first) << "a part keeps its node";
}

TEST(AccessibleParts, AWidgetReadWithAnotherRole)
{
    QWidget window;
    platform::setAccessibleRole(&window, QAccessible::AlertMessage);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::AlertMessage);
}

#include "AccessiblePartsTest.moc"
