// The main lists' column headers in the assembled program: a column too
// narrow for a title shows its picture (the flag, the bell, the paper
// clip...) in the header instead, so that no header of the contacts, tasks,
// events or projects list is left blank.

#include "ProgramFixture.h"

namespace programtest {
namespace {

struct ListHeadersCase
{
    QString module; // the module chosen in the toolbar
    QString view;   // the View menu item that shows the list, if any
    QString cls;    // the list's class
};

class ListHeadersProgram : public StartedProgramFixture, public ::testing::WithParamInterface<ListHeadersCase>
{
};

TEST_P(ListHeadersProgram, EveryUntitledHeaderShowsItsPicture)
{
    const ListHeadersCase &list = GetParam();
    chooseModule(list.module);
    if (!list.view.isEmpty())
        ASSERT_TRUE(menu(list.view));
    sync();
    const QList<TableColumn> columns =
        tableColumns({.window = QStringLiteral("WABMainWindow"), .cls = list.cls});
    ASSERT_FALSE(columns.isEmpty());
    int untitled = 0;
    for (const TableColumn &column : columns) {
        if (!column.title.isEmpty() || column.width < 12)
            continue;
        ++untitled;
        // A 14-point picture draws far more than a few stray pixels.
        EXPECT_GT(column.headerInk, 12) << "the untitled column at " << column.left << " of " << list.cls.toStdString();
    }
    EXPECT_GT(untitled, 0) << "the list shows its picture columns";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListHeadersProgram,
    ::testing::Values(ListHeadersCase{QStringLiteral("Contacts"), {}, QStringLiteral("WABContactTableView")},
                      ListHeadersCase{QStringLiteral("Tasks"), {}, QStringLiteral("WABTaskTableView")},
                      ListHeadersCase{QStringLiteral("Events"), QStringLiteral("View > Day"),
                                      QStringLiteral("WABEventTableView")},
                      ListHeadersCase{QStringLiteral("Projects"), {}, QStringLiteral("WABProjectTableView")}),
    [](const ::testing::TestParamInfo<ListHeadersCase> &info) { return info.param.module.toStdString(); });

} // namespace
} // namespace programtest
