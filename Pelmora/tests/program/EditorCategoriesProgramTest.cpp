// The Category pop-ups of the contact and communication windows offer the
// categories the program holds for their kind: both windows ask the
// program's category store by name, and a name it does not answer leaves the
// pop-up empty (it once did, greyed, in the communication window). A new
// event or task starts in the category selected in its module's source list.
// The labels of an earlier release become the categories of a first start.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QDir>

#include <algorithm>

namespace programtest {
namespace {

class EditorCategories : public StartedProgramFixture
{
protected:
    // The categories the menu bar's "<top> > Categories" submenu lists.
    QStringList menuCategories(const QString &top)
    {
        QStringList names;
        for (const QJsonValue &menu : menus()) {
            if (menu.toObject().value(QLatin1String("text")).toString() != top)
                continue;
            for (const QJsonValue &item : menu.toObject().value(QLatin1String("items")).toArray()) {
                if (item.toObject().value(QLatin1String("text")).toString() != QLatin1String("Categories"))
                    continue;
                for (const QJsonValue &entry : item.toObject().value(QLatin1String("items")).toArray()) {
                    const QString text = entry.toObject().value(QLatin1String("text")).toString();
                    // "Edit Categories..." is a command, not a category.
                    if (!text.isEmpty() && !text.endsWith(QLatin1String("...")))
                        names << text;
                }
            }
        }
        return names;
    }

    // Opens the Categories pane from "Contacts > Categories > Edit
    // Categories..." and, when asked, its add sheet with the "+" button.
    static inline const QString pane = QStringLiteral("Categories Preferences");
    void openCategoriesPane(bool addSheet = false)
    {
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Edit Categories...")));
        sync();
        ASSERT_TRUE(windowTitles().contains(pane)) << windowTitles().join(QLatin1Char('|')).toStdString();
        if (!addSheet)
            return;
        click({.window = pane, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
        sync();
    }
    // The names the Categories pane's table shows, top to bottom (rows come
    // as their cells joined by tabs: the name is the second).
    QStringList paneCategoryNames()
    {
        QStringList shown;
        for (const QString &row : rows({.window = pane, .cls = QStringLiteral("QTableView")}))
            shown << row.split(QLatin1Char('\t')).value(1);
        return shown;
    }
};

TEST_F(EditorCategories, TheCategoryPopUpOfANewRecordsWindowOffersItsKindsCategories)
{
    const struct
    {
        const char *module, *menuTop, *command, *window;
    } cases[] = {
        {"Contacts", "Contacts", "File > New > New Contact", "No Name"},
        {"Communications", "Comm.", "File > New > New Phone Call", "No Title"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        chooseModule(QLatin1String(c.module));
        const QStringList offered = menuCategories(QLatin1String(c.menuTop));
        ASSERT_GT(offered.size(), 1) << "the menu bar lists no category but \"No Category\"";
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        sync();
        const QJsonObject popUp = value({.window = QLatin1String(c.window), .cls = QStringLiteral("QComboBox"),
                                         .label = QStringLiteral("Category")});
        ASSERT_TRUE(popUp.value(QLatin1String("ok")).toBool()) << popUp.value(QLatin1String("error")).toString().toStdString();
        EXPECT_FALSE(popUp.value(QLatin1String("disabled")).toBool());
        QStringList items;
        for (const QJsonValue &item : popUp.value(QLatin1String("items")).toArray())
            items << item.toString();
        for (const QString &name : offered)
            EXPECT_TRUE(items.contains(name)) << name.toStdString() << " missing from " << items.join(u'|').toStdString();
        dismissWindows();
    }
}

// The Categories pane's table: the name column keeps its width, and the
// delete key takes the selected category out of every module's menu (never
// "No Category").
TEST_F(EditorCategories, TheDeleteKeyInTheCategoriesTableRemovesTheSelectedCategory)
{
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menuCategories(QStringLiteral("Contacts")).contains(QStringLiteral("Suppliers")));
    ASSERT_NO_FATAL_FAILURE(openCategoriesPane());
    const Locator table{.window = pane, .cls = QStringLiteral("QTableView")};
    bool named = false;
    for (const TableColumn &column : tableColumns(table)) {
        if (column.title == QLatin1String("Name")) {
            named = true;
            EXPECT_EQ(column.width, 401);
        }
    }
    EXPECT_TRUE(named);
    // Rows come as their cells joined by tabs: the name is the second.
    const auto shows = [&](const QString &name) {
        for (const QString &row : rows(table))
            if (row.split(QLatin1Char('\t')).value(1) == name)
                return true;
        return false;
    };
    ASSERT_TRUE(shows(QStringLiteral("Suppliers"))) << rows(table).join(u'|').toStdString();

    ASSERT_TRUE(select(QStringLiteral("Suppliers"), table));
    key(QStringLiteral("Delete"), table);
    sync();
    EXPECT_FALSE(shows(QStringLiteral("Suppliers"))) << rows(table).join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("No Category"), table));
    key(QStringLiteral("Backspace"), table);
    sync();
    EXPECT_TRUE(shows(QStringLiteral("No Category"))) << rows(table).join(u'|').toStdString();
    closeWindow(pane);
    sync();
    for (const char *top : {"Contacts", "Tasks", "Projects"}) {
        SCOPED_TRACE(top);
        EXPECT_FALSE(menuCategories(QLatin1String(top)).contains(QStringLiteral("Suppliers")));
    }
}

// In the name order the Categories pane's Name header turns the list round,
// "No Category" first still; the menus keep the store's order.
TEST_F(EditorCategories, TheNameHeaderOfTheCategoriesTableTurnsTheListRound)
{
    chooseModule(QStringLiteral("Contacts"));
    const QStringList menuOrder = menuCategories(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(openCategoriesPane());
    const Locator table{.window = pane, .cls = QStringLiteral("QTableView")};
    const auto names = [&] { return paneCategoryNames(); };
    const QStringList before = names();
    ASSERT_GT(before.size(), 2);
    ASSERT_EQ(before.first(), QStringLiteral("No Category"));
    int left = -1, width = 0;
    for (const TableColumn &column : tableColumns(table)) {
        if (column.title == QLatin1String("Name")) {
            left = column.left;
            width = column.width;
        }
    }
    ASSERT_GE(left, 0);
    click({.window = pane, .cls = QStringLiteral("QHeaderView")}, QPoint(left + width / 2, 8));
    sync();
    QStringList turned = before.mid(1);
    std::reverse(turned.begin(), turned.end());
    turned.prepend(QStringLiteral("No Category"));
    EXPECT_EQ(names(), turned) << names().join(u'|').toStdString();
    closeWindow(pane);
    sync();
    EXPECT_EQ(menuCategories(QStringLiteral("Contacts")), menuOrder);
}

// A category made from one module's menu is one of the program's: every
// module's menu offers it, a record of another module takes it, and both
// are there after a restart.
// The add sheet's OK answers to whether the name field holds any text at
// all, and the category takes the name exactly as typed.
TEST_F(EditorCategories, TheAddSheetsOkNeedsSomeTextAndKeepsTheNameAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(openCategoriesPane(true));
    const Locator sheet{.window = QStringLiteral("Add Category"), .cls = QStringLiteral("QComboBox")};
    const Locator ok{.window = QStringLiteral("Add Category"), .cls = QStringLiteral("QPushButton"),
                     .text = QStringLiteral("OK")};
    const struct
    {
        const char *typed;
        bool enabled;
    } cases[] = {
        { "", false },
        { " ", true },
        { "Golf", true },
        { "  Golf club ", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        key(QStringLiteral("Ctrl+A"), sheet);
        key(QStringLiteral("Backspace"), sheet);
        type(QString::fromUtf8(c.typed), sheet);
        sync();
        EXPECT_EQ(value(ok).value(QLatin1String("enabled")).toBool(), c.enabled);
    }
    click(ok);
    sync();
    const QStringList names = paneCategoryNames();
    EXPECT_TRUE(names.contains(QStringLiteral("  Golf club "))) << names.join(u'|').toStdString();
}

TEST_F(EditorCategories, ACategoryMadeInOneModuleIsOfferedAndKeptInTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(openCategoriesPane(true));
    // The sheet shows the new category's name as the lists do, selected:
    // typing replaces it.
    EXPECT_EQ(text({.window = QStringLiteral("Add Category"), .cls = QStringLiteral("QComboBox")}),
              QStringLiteral("No Name Category"));
    type(QStringLiteral("Zephyr"));
    click({.window = QStringLiteral("Add Category"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    sync();
    // Apply saves and closes the window.
    click({.window = pane, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Apply")});
    sync();
    for (const char *top : {"Contacts", "Tasks", "Events", "Comm.", "Projects"}) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(menuCategories(QLatin1String(top)).contains(QStringLiteral("Zephyr")))
            << menuCategories(QLatin1String(top)).join(QLatin1Char('|')).toStdString();
    }

    // A new communication takes it from its window's pop-up.
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    const Locator popUp{.window = QStringLiteral("No Title"), .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Category")};
    QStringList items;
    for (const QJsonValue &item : value(popUp).value(QLatin1String("items")).toArray())
        items << item.toString();
    EXPECT_TRUE(items.contains(QStringLiteral("Zephyr"))) << items.join(QLatin1Char('|')).toStdString();
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    for (const char *top : {"Tasks", "Events", "Projects"}) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(menuCategories(QLatin1String(top)).contains(QStringLiteral("Zephyr")));
    }
}

// "Restore Defaults" on the Categories pane asks first: Cancel leaves the
// categories as they are; OK gives back the six default categories (one of
// the user's goes) numbered in their fixed order, which "Manually" shows in
// the pane and in every menu, while "By Name" orders them by name again.
TEST_F(EditorCategories, RestoringTheDefaultCategoriesAsksAndGivesBackTheirFixedManualOrder)
{
    ASSERT_NO_FATAL_FAILURE(openCategoriesPane(true));
    type(QStringLiteral("Zephyr"));
    click({.window = QStringLiteral("Add Category"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    sync();
    const auto names = [&] { return paneCategoryNames(); };
    ASSERT_TRUE(names().contains(QStringLiteral("Zephyr"))) << names().join(u'|').toStdString();

    const Locator restore{.window = pane, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Restore Defaults")};
    const QString question = QStringLiteral("Are you sure you want to reset your categories with default values?\n"
                                            "This action cannot be undone.");
    click(restore);
    sync();
    // The question comes once the click is handled: wait for it.
    waitUntil([&] { return !alerts().isEmpty(); });
    ASSERT_EQ(alerts(), QStringList{question});
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_TRUE(names().contains(QStringLiteral("Zephyr"))) << names().join(u'|').toStdString();

    click(restore);
    sync();
    // The question comes once the click is handled: wait for it.
    waitUntil([&] { return !alerts().isEmpty(); });
    ASSERT_EQ(alerts(), QStringList{question});
    answer(QStringLiteral("OK"));
    sync();
    const QStringList byName{QStringLiteral("No Category"), QStringLiteral("Customers"), QStringLiteral("Family"),
                             QStringLiteral("Friends"), QStringLiteral("Private"), QStringLiteral("Suppliers"),
                             QStringLiteral("Work")};
    const QStringList manual{QStringLiteral("No Category"), QStringLiteral("Work"), QStringLiteral("Private"),
                             QStringLiteral("Customers"), QStringLiteral("Suppliers"), QStringLiteral("Family"),
                             QStringLiteral("Friends")};
    EXPECT_EQ(names(), byName);

    const Locator order{.window = pane, .cls = QStringLiteral("QComboBox"), .name = QStringLiteral("categorySorterPopUp")};
    const struct
    {
        const char *choice;
        const QStringList &expected;
    } orders[] = {{"Manually", manual}, {"By Name", byName}};
    for (const auto &o : orders) {
        SCOPED_TRACE(o.choice);
        if (!windowTitles().contains(pane))
            ASSERT_NO_FATAL_FAILURE(openCategoriesPane());
        focus(order);
        type(QLatin1String(o.choice));
        sync();
        EXPECT_EQ(value(order).value(QLatin1String("current")).toString(), QLatin1String(o.choice));
        EXPECT_EQ(names(), o.expected) << names().join(u'|').toStdString();
        closeWindow(pane);
        sync();
        for (const char *top : {"Contacts", "Tasks", "Projects"}) {
            SCOPED_TRACE(top);
            QStringList offered = menuCategories(QLatin1String(top));
            offered.removeAll(QStringLiteral("No Category"));
            EXPECT_EQ(offered, o.expected.mid(1)) << offered.join(u'|').toStdString();
        }
    }
}

// A new event or task made while a category's row is selected in the
// module's source list starts in that category: its window's Category pop-up
// has it ticked before any choice. The category is no edit of the user's:
// the window closes untouched without asking; a typed title makes it ask.
TEST_F(EditorCategories, ANewRecordStartsInTheCategorySelectedInTheSourceList)
{
    const QString main = QStringLiteral("WABMainWindow");
    const struct
    {
        const char *module, *command, *window, *sourceList;
        Store store;
        Locator finish;
    } cases[] = {
        {"Events", "File > New > New Event", "WTKIconWindow", "EVENT_CRIT_TITLE", Store::Events,
         {.text = QStringLiteral("Done")}},
        {"Tasks", "File > New > New Task", "WABIconWindow", "TASK_CRIT_TITLE", Store::Tasks,
         {.cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")}},
    };
    const QString recordsSql = QStringLiteral("SELECT count(*) FROM t_CalendarElement");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        const QString module = QLatin1String(c.module);
        const QString command = QLatin1String(c.command);
        const QString window = QLatin1String(c.window);
        const Locator sources{.window = main, .name = QLatin1String(c.sourceList)};
        const Locator popUp{.window = window, .cls = QStringLiteral("WTKDetailsPopUpButton"),
                            .label = QStringLiteral("Category")};
        chooseModule(module);
        // A record in the category gives the source list the category's row.
        ASSERT_NO_FATAL_FAILURE(makeRecordIn(command, window, c.finish, module + QStringLiteral(" seed"),
                                             QStringLiteral("Friends")));

        // The categories ticked in the Category pop-up of the window shown.
        const auto ticked = [&] {
            click(popUp, QPoint(3, 8));
            QStringList names;
            for (const QJsonValue &item : popupItems())
                if (item.toObject().value(QLatin1String("checked")).toBool())
                    names << item.toObject().value(QLatin1String("text")).toString();
            key(QStringLiteral("Escape"));
            sync();
            return names;
        };
        ASSERT_TRUE(select(QStringLiteral("Friends"), sources)) << rows(sources).join(u'|').toStdString();
        ASSERT_TRUE(menu(command));
        sync();
        EXPECT_EQ(ticked(), QStringList{QStringLiteral("Friends")});
        const auto recordWindows = [&] {
            int shown = 0;
            for (const QJsonValue &each : windows())
                shown += each.toObject().value(QLatin1String("class")).toString() == window;
            return shown;
        };
        // The category came with the row, not from the user: the untouched
        // window closes without a question and stores nothing.
        const int storedBefore = int(storeRows(c.store, recordsSql).value(0).value(0).toInt());
        closeWindow(window);
        sync();
        EXPECT_EQ(alerts(), QStringList()) << "closing the untouched window asked";
        if (!alerts().isEmpty())
            answer(QStringLiteral("Don't Save"));
        ASSERT_EQ(recordWindows(), 0) << "the record's window stayed open";
        EXPECT_EQ(storeRows(c.store, recordsSql).value(0).value(0).toInt(), storedBefore);

        // A title typed is the user's: closing then asks.
        ASSERT_TRUE(menu(command));
        sync();
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        type(QStringLiteral("Typed"));
        closeWindow(window);
        sync();
        ASSERT_EQ(alerts().size(), 1) << "closing a window with a typed title asked nothing";
        answer(QStringLiteral("Don't Save"));
        sync();
        ASSERT_EQ(recordWindows(), 0);
        EXPECT_FALSE(storesHold(QStringLiteral("Typed")));

        // Under the row of every record, in none.
        ASSERT_TRUE(select(QStringLiteral("All ") + module, sources)) << rows(sources).join(u'|').toStdString();
        ASSERT_TRUE(menu(command));
        sync();
        EXPECT_EQ(ticked(), QStringList{QStringLiteral("No Category")}) << rows(sources).join(u'|').toStdString();
        dismissWindows();
    }
}

// The events source list is brought up to date for changes made while
// another module showed: an event made in a category from the Contacts module
// gives the list the category's row once the events module shows again.
TEST_F(EditorCategories, AnEventMadeWhileAnotherModuleShowsGivesItsCategoryRowWhenEventsShows)
{
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("EVENT_CRIT_TITLE")};
    chooseModule(QStringLiteral("Events"));
    ASSERT_FALSE(rows(sources).join(u'|').contains(QStringLiteral("Friends")));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                                         {.text = QStringLiteral("Done")}, QStringLiteral("Made behind"),
                                         QStringLiteral("Friends")));
    ASSERT_TRUE(storesHold(QStringLiteral("Made behind")));
    chooseModule(QStringLiteral("Events"));
    sync();
    EXPECT_TRUE(rows(sources).join(u'|').contains(QStringLiteral("Friends"))) << rows(sources).join(u'|').toStdString();
}

// A home of an earlier release keeps colour labels, not categories: the
// first start of the category store makes each label a category of the same
// name, offered for the kinds of record the label was for (and for events,
// which labels did not know).
class LabelUpgrade : public EditorCategories
{
protected:
    // Started by the test, once the labels are in the home.
    void SetUp() override { ProgramFixture::SetUp(); }
};

TEST_F(LabelUpgrade, LabelsOfAnEarlierReleaseAreOfferedAsCategoriesOfTheirKinds)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    writeHomeFile(QStringLiteral(".local/share/Pelmora/labels.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                  "<key>LabelColors</key><dict>"
                  "<key>A</key><array><string>0.5</string><string>0.25</string><string>0.0</string><string>1.0</string></array>"
                  "<key>B</key><array><string>0.0</string><string>1.0</string><string>0.0</string><string>1.0</string></array>"
                  "</dict>\n<key>LabelNames</key><dict><key>A</key><string>Clients</string><key>B</key><string>Admin</string></dict>\n"
                  "<key>LabelRepresents</key><dict><key>A</key><string>4</string><key>B</key><string>1</string></dict>\n"
                  "<key>LabelKeysOrder</key><array><string>B</string><string>A</string></array>\n</dict></plist>\n");
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const struct
    {
        const char *menu;
        QStringList offered, notOffered;
    } kinds[] = {
        {"Contacts", {QStringLiteral("Clients")}, {QStringLiteral("Admin")}},
        {"Tasks", {QStringLiteral("Admin")}, {QStringLiteral("Clients")}},
        {"Events", {QStringLiteral("Admin"), QStringLiteral("Clients")}, {}},
    };
    for (const auto &kind : kinds) {
        const QStringList names = menuCategories(QString::fromLatin1(kind.menu));
        for (const QString &name : kind.offered)
            EXPECT_TRUE(names.contains(name)) << kind.menu << ": " << names.join(u'|').toStdString();
        for (const QString &name : kind.notOffered)
            EXPECT_FALSE(names.contains(name)) << kind.menu << ": " << names.join(u'|').toStdString();
    }
}

// The contacts of an earlier release keep the label they carried: it is
// their category once the categories are first made from the labels.
TEST_F(LabelUpgrade, ContactsKeepTheLabelTheyCarriedAsTheirCategory)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const auto people = [&] {
        QStringList uids;
        for (const QVariantList &row : storeRows(Store::AddressBook, QStringLiteral("SELECT uid FROM records WHERE kind = ?"),
                                                 {QStringLiteral("ABPerson")}))
            uids << row.value(0).toString();
        return uids;
    };
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    const QStringList before = people();
    ASSERT_EQ(before.size(), 1);
    const QString annabel = before.first();
    makeSampleRecords({QStringLiteral("Bertrand")}, 0);
    ASSERT_EQ(people().size(), 2) << "a second contact, without a label";
    ASSERT_FALSE(annabel.isEmpty());
    ASSERT_EQ(quit(), 0);
    // Back to the home of a release before categories.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(dataFolder() + QStringLiteral("/Categories.coredata") + suffix);
    writeHomeFile(QStringLiteral(".local/share/Pelmora/labels.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                  "<key>LabelColors</key><dict><key>A</key><array><string>0.5</string><string>0.25</string>"
                  "<string>0.0</string><string>1.0</string></array></dict>\n"
                  "<key>LabelNames</key><dict><key>A</key><string>Clients</string></dict>\n"
                  "<key>LabelRepresents</key><dict><key>A</key><string>4</string></dict>\n"
                  "<key>LabelKeysOrder</key><array><string>A</string></array>\n</dict></plist>\n");
    writeHomeFile(QStringLiteral(".local/share/Pelmora/labelsProperties.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>"
                      + annabel.toUtf8() + "</key><string>A</string></dict></plist>\n");
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    sync();
    const auto rowOf = [&](const QString &name) {
        for (const QString &row : rows({.window = QStringLiteral("WABMainWindow")}))
            if (row.contains(name))
                return row;
        return QString();
    };
    EXPECT_TRUE(rowOf(QStringLiteral("Annabel")).contains(QStringLiteral("Clients"))) << rowOf(QStringLiteral("Annabel")).toStdString();
    EXPECT_FALSE(rowOf(QStringLiteral("Bertrand")).contains(QStringLiteral("Clients"))) << rowOf(QStringLiteral("Bertrand")).toStdString();
}

// The category inspector is a heads-up panel: its two buttons are the dark
// skinned heads-up buttons, and they still act ("Edit Categories..." makes a
// new category as the menu item of that name does).
TEST_F(EditorCategories, TheCategoryInspectorsButtonsAreHeadsUpButtons)
{
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    const QString panel = QStringLiteral("Categories");
    EXPECT_EVENTUALLY(windowTitles().contains(panel)) << windowTitles().join(QLatin1Char('|')).toStdString();
    QStringList titles;
    for (const QJsonValue &widget : widgets(panel, QStringLiteral("WTKHUDButton")))
        titles << widget.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Edit Categories..."), QStringLiteral("Set Primary")}));

    const QStringList before = windowTitles();
    click({.window = panel, .cls = QStringLiteral("WTKHUDButton"), .text = QStringLiteral("Edit Categories...")});
    EXPECT_EVENTUALLY(windowTitles() != before) << windowTitles().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace programtest
