// The lists' column headers in the assembled program: a column too narrow
// for a title shows its picture (the flag, the bell, the paper clip...) in
// the header instead, so that no header of the contacts, tasks, events or
// projects list, nor of a contact's Tasks and Events tabs, is left blank.

#include "ProgramFixture.h"

namespace programtest {
namespace {

struct ListHeadersCase
{
    QString module; // the module chosen in the toolbar
    QString view;   // the View menu item that shows the list, if any
    QString cls;    // the list's class
};

class ListHeadersFixture : public StartedProgramFixture
{
protected:
    // The number of untitled columns a table shows and how many of them have
    // an empty header.
    static std::pair<int, int> blankHeaders(const QList<TableColumn> &columns)
    {
        int untitled = 0, blank = 0;
        for (const TableColumn &column : columns) {
            if (!column.title.isEmpty() || column.width < 12)
                continue;
            ++untitled;
            // A 14-point picture draws far more than a few stray pixels.
            blank += column.headerInk <= 12;
        }
        return {untitled, blank};
    }
};

class ListHeadersProgram : public ListHeadersFixture, public ::testing::WithParamInterface<ListHeadersCase>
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
    const auto [untitled, blank] = blankHeaders(columns);
    EXPECT_GT(untitled, 0) << "the list shows its picture columns";
    EXPECT_EQ(blank, 0) << "untitled headers of " << list.cls.toStdString() << " left blank";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListHeadersProgram,
    ::testing::Values(ListHeadersCase{QStringLiteral("Contacts"), {}, QStringLiteral("WABContactTableView")},
                      ListHeadersCase{QStringLiteral("Tasks"), {}, QStringLiteral("WABTaskTableView")},
                      ListHeadersCase{QStringLiteral("Events"), QStringLiteral("View > Day"),
                                      QStringLiteral("WABEventTableView")},
                      ListHeadersCase{QStringLiteral("Projects"), {}, QStringLiteral("WABProjectTableView")}),
    [](const ::testing::TestParamInfo<ListHeadersCase> &info) { return info.param.module.toStdString(); });

class ListHeadersContactTab : public ListHeadersFixture, public ::testing::WithParamInterface<QString>
{
};

TEST_P(ListHeadersContactTab, EveryUntitledHeaderShowsItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(showSampleContactWithTab(GetParam()));
    sync();
    const auto [untitled, blank] = blankHeaders(
        tableColumns({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactRecordsTable")}));
    EXPECT_GT(untitled, 0) << "the tab shows its picture columns";
    EXPECT_EQ(blank, 0) << "untitled headers left blank";
}

// A right click on a contact tab's header opens the same column menu as the
// corner pull-down, and choosing a column there hides it.
TEST_P(ListHeadersContactTab, ARightClickOnTheHeaderOpensTheColumnMenu)
{
    ASSERT_NO_FATAL_FAILURE(showSampleContactWithTab(GetParam()));
    sync();
    const Locator table{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactRecordsTable")};
    const auto titled = [&] {
        QStringList titles;
        for (const TableColumn &column : tableColumns(table))
            if (!column.title.isEmpty() && column.width > 0)
                titles << column.title;
        return titles;
    };
    const QList<TableColumn> columns = tableColumns(table);
    ASSERT_FALSE(columns.isEmpty());
    // The tab's header is the toolkit header lying within its table.
    const auto rectOf = [&](const Locator &widget) {
        const QJsonArray r = value(widget).value(QLatin1String("rect")).toArray();
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    };
    const QRect tableRect = rectOf(table);
    std::optional<Locator> header;
    for (int i = 0; i < 8 && !header; ++i) {
        const Locator candidate{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKTableHeaderView"), .index = i};
        if (tableRect.contains(rectOf(candidate).center()))
            header = candidate;
    }
    ASSERT_TRUE(header) << "the tab's table has the toolkit's header";
    const TableColumn &first = columns.first();
    rightClick(*header, QPoint(first.left + first.width / 2, 8));
    QHash<QString, bool> enabled;
    for (const QJsonValue &item : popupItems())
        enabled.insert(item.toObject().value(QLatin1String("text")).toString(),
                       item.toObject().value(QLatin1String("enabled")).toBool(true));
    for (const char *title : {"Reset To Default", "Auto resize all columns"})
        EXPECT_TRUE(enabled.contains(QLatin1String(title))) << title << ": " << QStringList(enabled.keys()).join(u'|').toStdString();
    QString hideable;
    for (const QString &title : titled())
        if (enabled.value(title))
            hideable = title;
    ASSERT_FALSE(hideable.isEmpty()) << QStringList(enabled.keys()).join(u'|').toStdString();
    choosePopupItem(hideable);
    EXPECT_FALSE(titled().contains(hideable)) << titled().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabs, ListHeadersContactTab,
                         ::testing::Values(QStringLiteral("WABTaskForContactController"),
                                           QStringLiteral("WABEventForContactController")),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

} // namespace
} // namespace programtest
