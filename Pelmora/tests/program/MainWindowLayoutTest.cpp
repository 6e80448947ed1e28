// What the main window shows at the sizes people use: the panes of each
// module read back as laid out (their rectangles in the window), so a pane
// squeezed to a sliver or a control hidden under its neighbour fails here.

#include "ProgramFixture.h"

#include "WABListAppearance.h"

#include "platform/testmain/GalleryHelper.h"

#include <QRect>

namespace programtest {
namespace {

QString describe(const QJsonObject &widget)
{
    const QRect r = rectOf(widget);
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(widget.value(QLatin1String("class")).toString(), widget.value(QLatin1String("name")).toString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

class MainWindowLayout : public StartedProgramFixture
{
protected:
    static constexpr auto mainWindow = "WABMainWindow";

    void resizeMainWindow(int width, int height)
    {
        call(QStringLiteral("resize"), {{QLatin1String("window"), QLatin1String(mainWindow)},
                                        {QLatin1String("width"), width},
                                        {QLatin1String("height"), height}});
        sync();
    }

    // The first widget shown of that class (and name, when given).
    QJsonObject shownWidget(const QString &cls, const QString &name = {})
    {
        for (const QJsonValue &widget : widgets(QLatin1String(mainWindow), cls))
            if (name.isEmpty() || widget.toObject().value(QLatin1String("name")).toString() == name)
                return widget.toObject();
        return {};
    }

    QRect detailsPane() { return rectOf(shownWidget(QStringLiteral("QWidget"), QStringLiteral("DetailsPane"))); }

    void keepPicture(const QString &name)
    {
        screenshot(galleryDirectory() + QStringLiteral("/program/layout-%1.png").arg(name), QLatin1String(mainWindow));
    }
};

// At 1,000 by 700 each details pane has room for its fields, and every
// pop-up in it shows whole.
TEST_F(MainWindowLayout, EachDetailsPaneAndItsPopUpsHaveRoomInASmallWindow)
{
    resizeMainWindow(1000, 700);
    makeSampleRecords({QStringLiteral("Ada")}, 1);
    for (const QString &module :
         {QStringLiteral("Contacts"), QStringLiteral("Tasks"), QStringLiteral("Events"), QStringLiteral("Projects")}) {
        SCOPED_TRACE(module.toStdString());
        chooseModule(module);
        ASSERT_FALSE(rows().isEmpty());
        selectRow(0);
        sync();
        keepPicture(module);
        const QRect pane = detailsPane();
        ASSERT_TRUE(pane.isValid()) << "no details pane shown";
        EXPECT_GE(pane.width(), WABDetailsPaneMinimumWidth);
        EXPECT_LE(pane.right(), 1000);
        // The list beside it keeps the larger share.
        EXPECT_GE(pane.left(), 1000 / 2);

        int popUps = 0;
        for (const QString &cls : {QStringLiteral("QComboBox"), QStringLiteral("WTKDetailsPopUpButton")}) {
            for (const QJsonValue &value : widgets(QLatin1String(mainWindow), cls)) {
                const QRect popUp = rectOf(value.toObject());
                if (!pane.contains(popUp.center()))
                    continue;
                ++popUps;
                EXPECT_GE(popUp.width(), 20) << describe(value.toObject()).toStdString();
                EXPECT_LE(popUp.right(), pane.right()) << describe(value.toObject()).toStdString();
            }
        }
        if (module != QLatin1String("Contacts"))
            EXPECT_GT(popUps, 0) << "the record's pop-ups are not shown";
    }
}

// Each module's button bar is the window's last strip: nothing empty is
// drawn below it.
TEST_F(MainWindowLayout, TheModulesReachTheWindowsBottomEdge)
{
    resizeMainWindow(1000, 700);
    for (const QString &module : moduleNames()) {
        SCOPED_TRACE(module.toStdString());
        chooseModule(module);
        const QRect tabs = rectOf(shownWidget(QStringLiteral("QStackedWidget"), QStringLiteral("mainTabView")));
        ASSERT_TRUE(tabs.isValid());
        const QJsonArray window = value({.window = QLatin1String(mainWindow)}).value(QLatin1String("rect")).toArray();
        EXPECT_EQ(tabs.bottom() + 1, window.at(3).toInt());
    }
    keepPicture(QStringLiteral("bottom-edge"));
}

// The left column of tasks and events: the period bar shows whole, below the
// sources and inside the column; in a period mode the month calendar shows
// under it.
TEST_F(MainWindowLayout, TheTasksAndEventsColumnsShowThePeriodBarAndTheMonth)
{
    resizeMainWindow(1000, 700);
    for (const QString &module : {QStringLiteral("Tasks"), QStringLiteral("Events")}) {
        SCOPED_TRACE(module.toStdString());
        chooseModule(module);
        sync();
        const QJsonObject barWidget = shownWidget(QStringLiteral("WTKTRNavigationBar"));
        ASSERT_FALSE(barWidget.isEmpty());
        const QRect bar = rectOf(barWidget);
        const QRect sources = rectOf(shownWidget(QStringLiteral("QTreeView")));
        const QRect calendar = rectOf(shownWidget(QStringLiteral("WTKEnhancedCalendarView")));
        EXPECT_GE(bar.left(), 0);
        EXPECT_GE(bar.top(), sources.bottom()) << describe(barWidget).toStdString();
        // The column holds the whole bar: its calendar is as wide as it.
        EXPECT_GE(calendar.width(), bar.width()) << describe(barWidget).toStdString();
        const QJsonArray shown = value({.window = QLatin1String(mainWindow), .cls = QStringLiteral("WTKTRNavigationBar")})
                                     .value(QLatin1String("shown"))
                                     .toArray();
        EXPECT_EQ(shown.at(0).toInt(), bar.width());
        EXPECT_EQ(shown.at(1).toInt(), bar.height());

        // Month: the third of Day, Week, Month, All.
        click({.window = QLatin1String(mainWindow), .cls = QStringLiteral("WTKTRNavigationBar")},
              QPoint(bar.width() * 5 / 8, bar.height() / 2));
        sync();
        keepPicture(module + QStringLiteral("-month"));
        const QJsonObject month = shownWidget(QStringLiteral("WTKCalendarMatrix"));
        ASSERT_FALSE(month.isEmpty()) << "no month calendar shown";
        const QRect days = rectOf(month);
        const QRect column = rectOf(shownWidget(QStringLiteral("WTKEnhancedCalendarView")));
        EXPECT_GE(days.height(), 100) << describe(month).toStdString();
        EXPECT_TRUE(column.contains(days)) << describe(month).toStdString();
        const QJsonArray daysShown = value({.window = QLatin1String(mainWindow), .cls = QStringLiteral("WTKCalendarMatrix")})
                                         .value(QLatin1String("shown"))
                                         .toArray();
        EXPECT_EQ(daysShown.at(0).toInt(), days.width());
        EXPECT_EQ(daysShown.at(1).toInt(), days.height());
    }
}

// The communication center: a left column as wide as its calendar, and
// list titles in the window's text size.
TEST_F(MainWindowLayout, TheCommunicationCenterColumnAndListTitles)
{
    resizeMainWindow(1000, 700);
    chooseModule(QStringLiteral("Communications"));
    sync();
    keepPicture(QStringLiteral("Communications"));
    const QRect column = rectOf(shownWidget(QStringLiteral("QWidget"), QStringLiteral("WABComCenterLeftColumn")));
    EXPECT_GE(column.width(), 200);
    const int windowText = value({.window = QLatin1String(mainWindow), .cls = QStringLiteral("QMenuBar")})
                               .value(QLatin1String("fontPixels"))
                               .toInt();
    const int titles = value({.window = QLatin1String(mainWindow), .cls = QStringLiteral("QHeaderView"),
                              .name = QString()})
                           .value(QLatin1String("fontPixels"))
                           .toInt();
    EXPECT_GT(titles, 0);
    EXPECT_LE(titles, windowText);
}

// Before any row size is chosen in the preferences, the rows of every
// module's list are in the lists' small size: no larger than their column
// titles and the window's text (a larger one cut titles and names).
TEST_F(MainWindowLayout, TheListsRowsUseTheSmallSizeOfTheColumnTitles)
{
    makeSampleRecords({QStringLiteral("Ada")}, 1);
    const int windowText = value({.window = QLatin1String(mainWindow), .cls = QStringLiteral("QMenuBar")})
                               .value(QLatin1String("fontPixels"))
                               .toInt();
    ASSERT_GT(windowText, 0);
    const struct
    {
        const char *module;
        const char *list;
    } lists[] = {{"Contacts", "WABContactTableView"},
                 {"Tasks", "WABTaskTableView"},
                 {"Events", "WABEventTableView"},
                 {"Communications", "WABComTableView"},
                 {"Projects", "WABProjectTableView"}};
    for (const auto &list : lists) {
        SCOPED_TRACE(list.module);
        chooseModule(QLatin1String(list.module));
        sync();
        const Locator table{.window = QLatin1String(mainWindow), .cls = QLatin1String(list.list)};
        const int rowsText = value(table).value(QLatin1String("fontPixels")).toInt();
        const int titles = value({.window = QLatin1String(mainWindow), .cls = QStringLiteral("WTKTableHeaderView")})
                               .value(QLatin1String("fontPixels"))
                               .toInt();
        ASSERT_GT(rowsText, 0);
        EXPECT_LE(rowsText, titles);
        EXPECT_LE(rowsText, windowText);
        keepPicture(QStringLiteral("rows-") + QLatin1String(list.module));
    }
}

// A details pane dragged wider keeps that width in its module after a
// restart; the other modules keep theirs.
// Every column of a module's list is as wide as its title at first; in the
// tasks list the columns shown at first also fit beside the details pane,
// so that the last title is not cut at the list's edge.
TEST_F(MainWindowLayout, TheListsColumnsShowTheirTitlesWhole)
{
    resizeMainWindow(1400, 900);
    const struct
    {
        const char *module;
        const char *list;
        bool wholeInView;
    } lists[] = {
        {"Tasks", "WABTaskTableView", true},
        {"Events", "WABEventTableView", false},
        {"Projects", "WABProjectTableView", false},
        {"Contacts", "WABContactTableView", false},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.module);
        chooseModule(QLatin1String(l.module));
        sync();
        int viewport = 0;
        const QList<TableColumn> columns = tableColumns({.window = QLatin1String(mainWindow), .cls = QLatin1String(l.list)}, &viewport);
        ASSERT_FALSE(columns.isEmpty());
        for (const TableColumn &column : columns) {
            if (column.title.isEmpty())
                continue;
            EXPECT_GE(column.width, column.titleWidth) << column.title.toStdString();
            if (l.wholeInView)
                EXPECT_LE(column.left + column.titleWidth, viewport) << column.title.toStdString();
        }
    }
}

TEST_F(MainWindowLayout, ADraggedDetailsPaneKeepsItsWidthInItsModuleOnly)
{
    resizeMainWindow(1200, 760);
    chooseModule(QStringLiteral("Events"));
    sync();
    const int eventsWidth = detailsPane().width();
    chooseModule(QStringLiteral("Tasks"));
    sync();
    const int before = detailsPane().width();
    ASSERT_GT(before, 0);
    const Locator divider{.window = QLatin1String(mainWindow), .name = QStringLiteral("DetailsPaneDivider")};
    drag(divider, QPoint(2, 100), QPoint(-78, 100));
    sync();
    const int dragged = detailsPane().width();
    EXPECT_GT(dragged, before + 40);

    restartOnTheSameHome();
    resizeMainWindow(1200, 760);
    chooseModule(QStringLiteral("Tasks"));
    sync();
    EXPECT_EQ(detailsPane().width(), dragged);
    chooseModule(QStringLiteral("Events"));
    sync();
    EXPECT_EQ(detailsPane().width(), eventsWidth);
}

// A right click on the main toolbar offers its customisation, and what the
// dialog leaves out is gone from the bar.
TEST_F(MainWindowLayout, TheToolbarsRightClickCustomisesIt)
{
    const auto labels = [&] {
        QStringList shown;
        for (const QJsonValue &label : widgets(QLatin1String(mainWindow), QStringLiteral("QLabel")))
            for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
                shown << text.toString();
        return shown;
    };
    ASSERT_TRUE(labels().contains(QStringLiteral("Day Board"))) << labels().join(u'|').toStdString();
    rightClick({.window = QLatin1String(mainWindow), .name = QStringLiteral("mainToolbar")}, QPoint(3, 30));
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    // The driver writes the ellipsis as three dots; no display modes are offered.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Customize Toolbar...")});
    choosePopupItem(QStringLiteral("Customize Toolbar..."));
    ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Customize Toolbar")); }, 10000))
        << windowTitles().join(u'|').toStdString();
    const Locator rows{.window = QStringLiteral("Customize Toolbar"), .cls = QStringLiteral("QListWidget")};
    ASSERT_TRUE(select(QStringLiteral("Day Board"), rows)) << this->rows(rows).join(u'|').toStdString();
    key(QStringLiteral("Space"), rows);
    click({.window = QStringLiteral("Customize Toolbar"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    EXPECT_TRUE(waitUntil([&] { return !labels().contains(QStringLiteral("Day Board")); }, 10000))
        << labels().join(u'|').toStdString();
    EXPECT_TRUE(labels().contains(QStringLiteral("Quick Task")));
}

// The sharing button's menu ends with the way to the sharing preferences.
TEST_F(MainWindowLayout, TheSharingButtonsMenuOpensTheSharingPreferences)
{
    const Locator sharing{.window = QLatin1String(mainWindow), .cls = QStringLiteral("QToolButton"),
                          .name = QStringLiteral("SharingModuleToolbarItem")};
    click(sharing);
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    offered.removeAll(QString()); // the separators
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.last(), QStringLiteral("Open Sharing Preferences...")) << offered.join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Open Sharing Preferences..."));
    EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Sharing Preferences")); }, 10000))
        << windowTitles().join(u'|').toStdString();
    // A tab for each sharing plug-in, in the order they register: contacts,
    // tasks, events; the placeholder has gone.
    const QJsonArray bars = widgets(QStringLiteral("Sharing Preferences"), QStringLiteral("QTabBar"));
    ASSERT_EQ(bars.size(), 1);
    QStringList tabs;
    for (const QJsonValue &tab : bars.first().toObject().value(QLatin1String("tabs")).toArray())
        tabs << tab.toString();
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Contacts"), QStringLiteral("Tasks"), QStringLiteral("Events")}));
}

// The toolbar's New pull-down (the metal add button with its arrow) offers
// the File menu's New items, by a click or, reached by Tab, by Space; the
// item chosen opens its window.
TEST_F(MainWindowLayout, TheNewPullDownOffersTheNewItemsByMouseAndKeyboard)
{
    const QString cls = QStringLiteral("WTKPopUpButton");
    const QString name = QStringLiteral("NewModuleToolbarItem");
    const Locator pullDown{.window = QLatin1String(mainWindow), .cls = cls, .name = name};
    EXPECT_EQ(rectOf(shownWidget(cls, name)).size(), QSize(31, 23));
    const auto offered = [&] {
        QStringList texts;
        for (const QJsonValue &item : popupItems())
            texts << item.toObject().value(QLatin1String("text")).toString();
        texts.removeAll(QString()); // the separators
        return texts;
    };
    QStringList fileNew = submenuOf(QStringLiteral("File"), QStringLiteral("New")).titles;
    fileNew.removeAll(QString());
    ASSERT_FALSE(fileNew.isEmpty());
    EXPECT_EQ(fileNew.first(), QStringLiteral("New Contact")) << fileNew.join(u'|').toStdString();

    click(pullDown);
    EXPECT_EQ(offered(), fileNew);
    dismissWindows();

    focus(pullDown);
    key(QStringLiteral("Space"));
    EXPECT_EQ(offered(), fileNew);
    const int windowsBefore = int(windows().size());
    choosePopupItem(QStringLiteral("New Contact"));
    EXPECT_TRUE(waitUntil([&] { return int(windows().size()) > windowsBefore; }, 10000))
        << windowTitles().join(u'|').toStdString();
    dismissWindows();
}

// View > Enter Full Screen makes the main window fill the screen, and the
// item then takes it back to the frame it had.
TEST_F(MainWindowLayout, FullScreenFillsTheScreenAndGivesTheFrameBack)
{
    resizeMainWindow(900, 620);
    const auto mainFrame = [&] {
        for (const QJsonValue &window : windows()) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QLatin1String("class")).toString() == QLatin1String(mainWindow)) {
                const QJsonArray frame = entry.value(QLatin1String("frame")).toArray();
                const QJsonArray screen = entry.value(QLatin1String("screen")).toArray();
                return std::pair{QRect(frame.at(0).toInt(), frame.at(1).toInt(), frame.at(2).toInt(), frame.at(3).toInt()),
                                 QRect(screen.at(0).toInt(), screen.at(1).toInt(), screen.at(2).toInt(),
                                       screen.at(3).toInt())};
            }
        }
        return std::pair{QRect(), QRect()};
    };
    const QRect before = mainFrame().first;
    const QRect screen = mainFrame().second;
    ASSERT_FALSE(screen.isEmpty());
    ASSERT_NE(before.size(), screen.size());
    ASSERT_TRUE(menu(QStringLiteral("View > Enter Full Screen")));
    EXPECT_TRUE(waitUntil([&] { return mainFrame().first.size() == screen.size(); }))
        << "the window fills the screen";
    ASSERT_TRUE(menuEnabled(QStringLiteral("View > Exit Full Screen")));
    ASSERT_TRUE(menu(QStringLiteral("View > Exit Full Screen")));
    EXPECT_TRUE(waitUntil([&] { return mainFrame().first.size() == before.size(); }))
        << "the frame it had comes back";
    EXPECT_TRUE(menuEnabled(QStringLiteral("View > Enter Full Screen")));
}

} // namespace
} // namespace programtest
