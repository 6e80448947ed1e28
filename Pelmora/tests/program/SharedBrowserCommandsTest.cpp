// The menu bar's commands on the records another copy shares, as the
// browsers of the peer's node show them: they act on the peer's records
// (the list's selection, the browser's period, the peer's categories), not
// on the module's own list behind it.

#include "SharingCopies.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kPeer = QStringLiteral("Ada's Records");
const Locator kMainList{.window = QStringLiteral("WABMainWindow")};

class SharedBrowserCommands : public SharingCopies<ProgramFixture>
{
protected:
    // The owner makes two records of each calendar kind and shares the
    // kind (editable); the client shows the owner's node.
    void showSharedRecords(const SharedKind &kind)
    {
        useInstance(owner);
        makeSampleRecords({}, 2);
        ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kind, kPeer, true));
        ASSERT_TRUE(eventually([&] { return rows(kMainList).size() >= 2; })) << rows(kMainList).join(u'|').toStdString();
    }

    // The rows of the main list that are selected, by their place.
    QList<int> selectedRows()
    {
        QList<int> selected;
        const QJsonArray shown = call(QStringLiteral("rows"), {{QLatin1String("window"), kMainList.window}})
                                     .value(QLatin1String("rows"))
                                     .toArray();
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row).toObject().value(QLatin1String("selected")).toBool())
                selected << row;
        return selected;
    }

    QString clipboard() { return state().value(QLatin1String("clipboard")).toString(); }
};

TEST_F(SharedBrowserCommands, SeveralSharedTasksAreSelectedCopiedAndPastedIntoThePeer)
{
    ASSERT_NO_FATAL_FAILURE(showSharedRecords(kSharedTasks));
    const QStringList before = rows(kMainList);

    // A row is clicked on its text: its first cell is the completion box.
    ASSERT_TRUE(selectRow(0));
    syncPast(1500);
    EXPECT_EQ(rows(kMainList), before) << "the click changed the list";
    EXPECT_EQ(selectedRows(), (QList<int>{0}));
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl")));
    sync();
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1})) << rows(kMainList).join(u'|').toStdString();

    // Copy takes the two tasks; pasted, they become two new tasks of the
    // peer, which shows them.
    const QString empty = clipboard();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    EXPECT_NE(clipboard(), empty);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    EXPECT_TRUE(eventually([&] { return rows(kMainList).size() == before.size() + 2; }))
        << rows(kMainList).join(u'|').toStdString();
    useInstance(owner);
    EXPECT_TRUE(eventually([&] {
        return storeRows(Store::Tasks, QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary LIKE ?"),
                         {QStringLiteral("Sample task%")})
                   .value(0)
                   .value(0)
                   .toInt()
            == 4;
    }));
}

TEST_F(SharedBrowserCommands, AnEventIsMarkedWithACategoryThePeerKnows)
{
    ASSERT_NO_FATAL_FAILURE(showSharedRecords(kSharedEvents));
    ASSERT_TRUE(select(QStringLiteral("Sample event 1"), kMainList));
    // Both copies have the category "Customers" (the same id); the peer's
    // event takes it.
    ASSERT_TRUE(menuEnabled(QStringLiteral("Events > Categories > Customers")));
    ASSERT_TRUE(menu(QStringLiteral("Events > Categories > Customers")));
    useInstance(owner);
    const auto categoryOfEvent = [&] {
        return storeRows(Store::Events, QStringLiteral("SELECT a_primaryCategoryId FROM t_CalendarElement WHERE a_summary = ?"),
                     {QStringLiteral("Sample event 1")})
            .value(0)
            .value(0)
            .toString();
    };
    EXPECT_TRUE(eventually([&] { return categoryOfEvent() == QLatin1String("3"); })) << categoryOfEvent().toStdString();
}

TEST_F(SharedBrowserCommands, TheWindowTitleNamesThePeerShownAcrossModuleSwitches)
{
    ASSERT_NO_FATAL_FAILURE(showSharedRecords(kSharedEvents));
    EXPECT_EQ(mainWindowTitle(), QStringLiteral("Pelmora - ") + kPeer);
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_EQ(mainWindowTitle(), QStringLiteral("Pelmora - Contact Manager"));
    chooseModule(QStringLiteral("Events"));
    EXPECT_EQ(mainWindowTitle(), QStringLiteral("Pelmora - ") + kPeer);
}

} // namespace
} // namespace programtest
