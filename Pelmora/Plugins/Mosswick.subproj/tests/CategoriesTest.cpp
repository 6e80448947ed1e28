// A peer's task categories, as its shared tasks and their changes bring them.

#include "WABSHCategoryController.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

QStringList listed(const QList<WABSHCategoryController::Category> &categories)
{
    QStringList found;
    for (const auto &category : categories)
        found << category.uniqueId() + QLatin1Char('=') + category.name();
    return found;
}

QString taskWithCategory(const QString &value)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nX-CATEGORYID:%1\r\nX-PRIVATE:0\r\n"
                          "END:VTODO\r\nEND:VCALENDAR\r\n")
        .arg(value);
}

} // namespace

// The list sorts names as written (capitals first), a task's categories read
// as the user's list does (case aside); a changed task with id "0" renames
// and recolours the peer's "No Category" itself, and one of a new id joins
// the list.
TEST(MosswickCategoriesTest, ChangedTasksRenameNoCategoryAndAddCategoriesWhileOrdersStayApart)
{
    WABSHCategoryController controller;
    ASSERT_TRUE(controller.resetArrayControllerWithIcsData("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                                           "X-CATEGORYID:a<![apple]!>#FF0000\r\n"
                                                           "X-CATEGORYID:b<![Banana]!>#00FF00\r\n"
                                                           "END:VCALENDAR\r\n"));
    EXPECT_EQ(listed(controller.categories()),
              (QStringList{QStringLiteral("0=No Category"), QStringLiteral("b=Banana"), QStringLiteral("a=apple")}));
    EXPECT_EQ(listed(controller.categoriesForUniqueIds({QStringLiteral("a"), QStringLiteral("b")})),
              (QStringList{QStringLiteral("a=apple"), QStringLiteral("b=Banana")}));

    controller.updateArrayControllerWithIcs(taskWithCategory(QStringLiteral("0<![Unfiled]!>#0000FF")));
    EXPECT_EQ(controller.noneCategory().name(), QStringLiteral("Unfiled"));
    EXPECT_EQ(controller.categoryForUniqueId(QStringLiteral("gone")).color(), QColor(0, 0, 255));
    EXPECT_EQ(listed(controller.categories()),
              (QStringList{QStringLiteral("0=Unfiled"), QStringLiteral("b=Banana"), QStringLiteral("a=apple")}));

    controller.updateArrayControllerWithIcs(taskWithCategory(QStringLiteral("c<![Cherry]!>#123456")));
    EXPECT_EQ(listed(controller.categories()),
              (QStringList{QStringLiteral("0=Unfiled"), QStringLiteral("b=Banana"), QStringLiteral("c=Cherry"),
                           QStringLiteral("a=apple")}));
    EXPECT_EQ(controller.categoryForUniqueId(QStringLiteral("c")).color(), QColor(0x12, 0x34, 0x56));
}
