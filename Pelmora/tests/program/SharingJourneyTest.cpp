// Two copies of the program on one machine, as two people on one network:
// each has a home folder and a session bus of its own and listens on a
// loopback address of its own; they find each other through
// an Avahi daemon of the test's own. Sharing is switched on in Preferences >
// Sharing, by its controls, and what one copy publishes shows in the other's
// source list and views.

#include "ProgramFixture.h"

#include "platform/testmain/AvahiDaemon.h"

#include <QCoreApplication>

namespace programtest {
namespace {

// One kind of shared record as a person meets it: its tab of the sharing
// preferences and its controls, the module showing it, how one is made.
struct SharedKind
{
    const char *tab;
    const char *module;
    const char *newCommand;
    const char *title; // of the record the command makes
    const char *startButton;
    const char *allowEditing;
    const char *lookForShared;
};

const SharedKind kEvents{"Events", "Events", "File > New > New Event", "Team lunch", "Start Events Sharing",
                         "Allow connected people to edit my shared events", "Look for shared events"};
const SharedKind kContacts{"Contacts", "Contacts", "File > New > New Contact", "Ottilie", "Start Contacts Sharing",
                           "Allow connected people to edit my shared contacts", "Look for shared contacts"};
const SharedKind kTasks{"Tasks", "Tasks", "File > New > New Task", "Water the plants", "Start Tasks Sharing",
                        "Allow connected people to edit my shared tasks", "Look for shared tasks"};

class SharingJourney : public ProgramFixture
{
protected:
    static constexpr int owner = 0;
    int client = -1;

    // One daemon for the suite; the programs the tests start find its system
    // bus in their environment.
    static void SetUpTestSuite()
    {
        s_avahi = std::make_unique<AvahiDaemon>();
        s_unavailable = s_avahi->start();
    }

    static void TearDownTestSuite() { s_avahi.reset(); }

    void SetUp() override
    {
        if (!s_unavailable.isEmpty())
            GTEST_SKIP() << "the copies find each other through DNS-SD, and no Avahi daemon could be had: "
                         << s_unavailable.toStdString();
        ProgramFixture::SetUp();
        if (IsSkipped())
            return;
        client = addInstance();
        ASSERT_GE(client, 0);
        for (const auto &[copy, host] : {std::pair{owner, 2}, {client, 3}}) {
            useInstance(copy);
            skipAssistant();
            setStoredDefault(QStringLiteral("WDOPKPeerBindAddress"), loopbackAddress(host));
            // The menu bar's Plug-ins menu lists the sharing peers.
            setStoredDefault(QStringLiteral("36_EnablePluginMenu"), true);
            // The shared tasks' list has a row per category.
            setStoredDefault(QStringLiteral("3.8_ShowCategoriesMosswickFilter"), true);
            ASSERT_TRUE(startAndDismissQuestions());
        }
    }

    // The sharing port is fixed: the copies of another test program running
    // beside this one listen on addresses of their own (127.p.p.host, from
    // this process's id).
    static QString loopbackAddress(int host)
    {
        const auto pid = quint32(QCoreApplication::applicationPid());
        return QStringLiteral("127.%1.%2.%3").arg((pid >> 8) & 0xff).arg(pid & 0xff).arg(host);
    }

    void openSharingTab(const QString &tab)
    {
        if (!windowTitles().contains(QStringLiteral("Sharing Preferences"))) {
            ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
            // The window opens on the pane shown last.
            if (!windowTitles().contains(QStringLiteral("Sharing Preferences")))
                click({.window = QStringLiteral("Pelmora Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
                       .text = QStringLiteral("Sharing")});
        }
        ASSERT_TRUE(windowTitles().contains(QStringLiteral("Sharing Preferences"))) << windowTitles().join(u',').toStdString();
        chooseTab(tab, QStringLiteral("Sharing Preferences"));
    }

    Locator paneControl(const QString &cls, const QString &text) const
    {
        return {.window = QStringLiteral("Sharing Preferences"), .cls = cls, .text = text};
    }

    QStringList paneButtons()
    {
        for (const QJsonValue &window : windows())
            if (window[QLatin1String("title")].toString() == QLatin1String("Sharing Preferences"))
                return window[QLatin1String("buttons")].toVariant().toStringList();
        return {};
    }

    // A check box is ticked on its box, not in the empty width after its text.
    void tick(const QString &text) { click(paneControl(QStringLiteral("QCheckBox"), text), QPoint(8, 10)); }
    bool ticked(const QString &text) { return value(paneControl(QStringLiteral("QCheckBox"), text)).value(QLatin1String("checked")).toBool(); }

    // The owner publishes its records of that kind under a name of its own
    // (the name the pane proposes when none is given), editable by the
    // peers or not.
    void share(const SharedKind &kind, const QString &name, bool allowEditing, const QString &password = {})
    {
        openSharingTab(QLatin1String(kind.tab));
        if (!name.isEmpty()) {
            focus({.window = QStringLiteral("Sharing Preferences"), .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Shared name")});
            key(QStringLiteral("Ctrl+A"));
            type(name);
        }
        if (ticked(QLatin1String(kind.allowEditing)) != allowEditing)
            tick(QLatin1String(kind.allowEditing));
        if (!password.isEmpty()) {
            tick(QStringLiteral("Require a password"));
            const Locator field{.window = QStringLiteral("Sharing Preferences"), .name = QStringLiteral("sharingPassword")};
            focus(field);
            type(password, field);
        }
        click(paneControl(QStringLiteral("QPushButton"), QLatin1String(kind.startButton)));
        // The first start asks whether peers may edit. Sharing starts once the
        // keychain has taken the settings' password.
        for (int waited = 0; waited < 20000 * timeScale(); waited += 200) {
            if (!alerts().isEmpty())
                answer(allowEditing ? QStringLiteral("Allow Edition") : QStringLiteral("Don't Allow Edition"));
            if (paneButtons().contains(QString::fromLatin1(kind.startButton).replace(QLatin1String("Start"), QLatin1String("Stop"))))
                return;
            sync(200);
        }
        ADD_FAILURE() << kind.tab << " sharing did not start; " << windowTitles().join(u'|').toStdString() << alerts().join(u'|').toStdString();
    }

    void lookForShared(const SharedKind &kind)
    {
        openSharingTab(QLatin1String(kind.tab));
        if (!ticked(QLatin1String(kind.lookForShared)))
            tick(QLatin1String(kind.lookForShared));
        EXPECT_TRUE(ticked(QLatin1String(kind.lookForShared)));
    }

    // Waits until the source list of the module shown lists that text.
    bool sourceListShows(const QString &outline, const QString &text, int timeoutMs = 40000)
    {
        for (int waited = 0; waited < timeoutMs * timeScale(); waited += 500) {
            if (rows({.window = QStringLiteral("WABMainWindow"), .name = outline}).contains(text))
                return true;
            sync(500);
        }
        return false;
    }

    bool mainListShows(const QString &text, int timeoutMs = 20000)
    {
        for (int waited = 0; waited < timeoutMs * timeScale(); waited += 500) {
            for (const QString &row : rows({.window = QStringLiteral("WABMainWindow")}))
                if (row.split(QLatin1Char('\t')).contains(text))
                    return true;
            sync(500);
        }
        return false;
    }

    // The client shows the owner's node of the events module.
    void showSharedEvents(const QString &name)
    {
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(sourceListShows(QStringLiteral("eventPluginOutlineView"), name)) << programOutput().toStdString();
        ASSERT_TRUE(select(name, {.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("eventPluginOutlineView")}));
    }

    void showSharedTasks(const QString &name)
    {
        chooseModule(QStringLiteral("Tasks"));
        ASSERT_TRUE(sourceListShows(QStringLiteral("taskPluginOutlineView"), name)) << programOutput().toStdString();
        ASSERT_TRUE(select(name, {.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("taskPluginOutlineView")}));
    }

    // A new task opens in its window; its title is kept by the pencil.
    void makeTask(const QString &title)
    {
        chooseModule(QStringLiteral("Tasks"));
        menu(QLatin1String(kTasks.newCommand));
        const Locator field{.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTextField")};
        focus(field);
        type(title, field);
        click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WABMetalOnOffButton")});
        closeWindow(title);
    }

    // Renames the record selected in the main list through its details pane
    // (a double click starts and ends the edit).
    void renameInDetails(const QString &title)
    {
        const Locator details{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKDetailsView")};
        doubleClick(details, QPoint(20, 300));
        focus({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(title);
        doubleClick(details, QPoint(20, 300));
    }

    void answerPasswordSheet(const QString &password)
    {
        const Locator field{.window = QStringLiteral("Password"), .cls = QStringLiteral("QLineEdit")};
        focus(field);
        type(password, field);
        click({.window = QStringLiteral("Password"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    }

    // The owner shares a contact; the client opens it from its list's
    // context menu and types a job title in its window (where it may), then
    // closes and saves. Answers whether the owner's store took the title.
    bool editSharedContact(bool allowEditing)
    {
        useInstance(owner);
        makeSampleRecords({QLatin1String(kContacts.title)}, 0);
        share(kContacts, QStringLiteral("Ada's Contacts"), allowEditing);

        useInstance(client);
        lookForShared(kContacts);
        closeWindow(QStringLiteral("Sharing Preferences"));
        chooseModule(QStringLiteral("Contacts"));
        const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactPluginOutlineView")};
        if (!sourceListShows(sources.name, QStringLiteral("Ada's Contacts")) || !select(QStringLiteral("Ada's Contacts"), sources)
            || !mainListShows(QLatin1String(kContacts.title))
            || !select(QLatin1String(kContacts.title), {.window = QStringLiteral("WABMainWindow")})
            || !rightClickRow(0)) {
            ADD_FAILURE() << "the shared contact is not listed";
            return false;
        }
        // Its context menu edits it, or opens it where it may not be edited.
        choosePopupItem(allowEditing ? QStringLiteral("Edit") : QStringLiteral("Open in Separate Window"));
        if (!waitForWindow(QStringLiteral("WTKIconWindow"))) {
            ADD_FAILURE() << "no window opened: " << windowTitles().join(u'|').toStdString()
                          << QString::fromUtf8(programOutput().right(3000)).toStdString();
            return false;
        }
        const Locator jobTitle{.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("QLineEdit"),
                               .text = QStringLiteral("Job Title")};
        if (allowEditing) {
            focus(jobTitle);
            type(QStringLiteral("Cartographer"), jobTitle);
        } else {
            // Shown, not edited: the card has no job title field to type in.
            for (const QJsonValue &widget : call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("WTKIconWindow")}})
                                                .value(QLatin1String("widgets"))
                                                .toArray())
                EXPECT_FALSE(widget[QLatin1String("class")].toString() == QLatin1String("QLineEdit")
                             && widget[QLatin1String("texts")].toVariant().toStringList().contains(QStringLiteral("Job Title")));
        }
        closeWindow(QStringLiteral("WTKIconWindow"));
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));

        useInstance(owner);
        for (int waited = 0; waited < (allowEditing ? 20000 : 3000) * timeScale(); waited += 500) {
            if (storesHold(QStringLiteral("Cartographer")))
                return true;
            sync(500);
        }
        return false;
    }

    // Waits for a window of that title or class.
    bool waitForWindow(const QString &titleOrClass, int timeoutMs = 20000)
    {
        for (int waited = 0; waited < timeoutMs * timeScale(); waited += 250) {
            for (const QJsonValue &window : windows())
                if (window[QLatin1String("title")].toString() == titleOrClass || window[QLatin1String("class")].toString() == titleOrClass)
                    return true;
            sync(250);
        }
        return false;
    }

private:
    static inline std::unique_ptr<AvahiDaemon> s_avahi;
    static inline QString s_unavailable;
};

TEST_F(SharingJourney, EventsAndTasksSharedFromThePreferencesAreEditedInTheOtherCopy)
{
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    newEvent(QLatin1String(kEvents.title));
    makeTask(QLatin1String(kTasks.title));
    ASSERT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    share(kEvents, QStringLiteral("Ada's Events"), true);
    share(kTasks, QStringLiteral("Ada's Tasks"), true);
    // Sharing on: the controls that decide what is shared wait for its stop.
    EXPECT_TRUE(value(paneControl(QStringLiteral("QCheckBox"), QLatin1String(kTasks.allowEditing)))
                    .value(QLatin1String("disabled"))
                    .toBool());

    useInstance(client);
    lookForShared(kEvents);
    lookForShared(kTasks);
    closeWindow(QStringLiteral("Sharing Preferences"));

    showSharedEvents(QStringLiteral("Ada's Events"));
    EXPECT_TRUE(mainListShows(QLatin1String(kEvents.title)));

    // The shared event is edited in the details pane (a double click starts
    // and ends the edit) and the owner keeps the change.
    ASSERT_TRUE(select(QLatin1String(kEvents.title), {.window = QStringLiteral("WABMainWindow")}));
    renameInDetails(QStringLiteral("Dinner with Ada"));
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(mainListShows(QStringLiteral("Dinner with Ada"))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();

    // "+" opens an empty event of the owner's in a window; saved there, it
    // reaches the owner.
    useInstance(client);
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("addButton")});
    ASSERT_TRUE(waitForWindow(QStringLiteral("WTKIconWindow"))) << windowTitles().join(u'|').toStdString();
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Harvest fair"));
    key(QStringLiteral("Return"));
    closeWindow(QStringLiteral("WTKIconWindow"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    useInstance(owner);
    EXPECT_TRUE(mainListShows(QStringLiteral("Harvest fair"))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();

    // The same for the shared task.
    useInstance(client);
    showSharedTasks(QStringLiteral("Ada's Tasks"));
    ASSERT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    ASSERT_TRUE(select(QLatin1String(kTasks.title), {.window = QStringLiteral("WABMainWindow")}));
    renameInDetails(QStringLiteral("Water the roses"));
    useInstance(owner);
    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(mainListShows(QStringLiteral("Water the roses"))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();
}

TEST_F(SharingJourney, AWrongPasswordShowsNothingTheRightOneShowsTheEventsAndAReadOnlyTaskEditStaysWithTheClient)
{
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    newEvent(QLatin1String(kEvents.title));
    share(kEvents, QStringLiteral("Ada's Events"), false, QStringLiteral("sesame"));
    EXPECT_TRUE(ticked(QStringLiteral("Require a password")));
    share(kTasks, QStringLiteral("Ada's Tasks"), false);

    useInstance(client);
    lookForShared(kEvents);
    lookForShared(kTasks);
    closeWindow(QStringLiteral("Sharing Preferences"));
    // The owner asks for its password; a wrong one shows none of its events
    // and is asked again, and the right one shows them without a new choice
    // of the node.
    showSharedEvents(QStringLiteral("Ada's Events"));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Password")));
    answerPasswordSheet(QStringLiteral("open barley"));
    EXPECT_FALSE(mainListShows(QLatin1String(kEvents.title), 3000));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Password")));
    answerPasswordSheet(QStringLiteral("sesame"));
    EXPECT_TRUE(mainListShows(QLatin1String(kEvents.title))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Password")));

    // Tasks shared without "allow editing": an edit stays with the client.
    useInstance(owner);
    makeTask(QLatin1String(kTasks.title));
    useInstance(client);
    showSharedTasks(QStringLiteral("Ada's Tasks"));
    ASSERT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    ASSERT_TRUE(select(QLatin1String(kTasks.title), {.window = QStringLiteral("WABMainWindow")}));
    renameInDetails(QStringLiteral("Water the roses"));
    sync(2000);
    useInstance(owner);
    EXPECT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    EXPECT_FALSE(mainListShows(QStringLiteral("Water the roses"), 1000));
}

// The owner's tasks come to the other copy under the name of the owner's
// own card; the Plug-ins menu shows them; the shared task table's column
// menu shows and hides columns and "Reset To Default" brings back its
// first columns; a group's search comes back to the search field.
TEST_F(SharingJourney, ThePeersTasksComeUnderTheOwnersNameAndTheMenusServeThem)
{
    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ottilie")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(mainListShows(QStringLiteral("Ottilie")));
    ASSERT_TRUE(select(QStringLiteral("Ottilie"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(rightClickRow(0));
    choosePopupItem(QStringLiteral("Make This My Card"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("OK"));
    makeTask(QLatin1String(kTasks.title));
    share(kTasks, QString(), true);
    EXPECT_EQ(text({.window = QStringLiteral("Sharing Preferences"), .cls = QStringLiteral("QLineEdit"),
                    .label = QStringLiteral("Shared name")}),
              QStringLiteral("Ottilie's Tasks"));

    useInstance(client);
    lookForShared(kTasks);
    closeWindow(QStringLiteral("Sharing Preferences"));
    const QString peer = QStringLiteral("Ottilie's Tasks");
    // The peer is chosen from the Plug-ins menu, from another module.
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(sourceListShows(QStringLiteral("taskPluginOutlineView"), peer)) << programOutput().right(3000).toStdString();
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("Plug-ins > Shared Tasks > ") + peer));
    ASSERT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    EXPECT_TRUE(rows({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("taskPluginOutlineView")}).contains(peer));

    // The column menu of the shared task table.
    const Locator table{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABTaskTableView")};
    const auto shownColumns = [&] { return value(table).value(QLatin1String("columns")).toVariant().toStringList(); };
    const QStringList first = shownColumns();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains(QStringLiteral("Location")));
    const Locator corner{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKCornerPopUpButton")};
    click(corner);
    choosePopupItem(QStringLiteral("Location"));
    EXPECT_TRUE(shownColumns().contains(QStringLiteral("Location"))) << shownColumns().join(u',').toStdString();
    click(corner);
    choosePopupItem(QStringLiteral("Reset To Default"));
    EXPECT_FALSE(shownColumns().contains(QStringLiteral("Location")));
    EXPECT_TRUE(shownColumns().contains(QStringLiteral("Title")));
    EXPECT_TRUE(shownColumns().contains(QStringLiteral("Due Date")));

    // A search run in a group comes back to the search field when the group
    // is chosen again; another group shows its own (none).
    const Locator groups{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("TASK_CRIT_TITLE")};
    const Locator search{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEdit"),
                         .name = QStringLiteral("SearchModuleToolbarItem")};
    const QStringList groupRows = rows(groups);
    ASSERT_TRUE(groupRows.contains(QStringLiteral("No Category"))) << groupRows.join(u'|').toStdString();
    const QString allRow = groupRows.value(1);
    focus(search);
    key(QStringLiteral("Ctrl+A"), search);
    type(QStringLiteral("plants"), search);
    key(QStringLiteral("Return"), search);
    EXPECT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    ASSERT_TRUE(select(QStringLiteral("No Category"), groups));
    // (An empty field reads as its placeholder.)
    EXPECT_NE(text(search), QStringLiteral("plants"));
    ASSERT_TRUE(select(allRow, groups));
    EXPECT_EQ(text(search), QStringLiteral("plants"));
}

TEST_F(SharingJourney, ContactsSharedFromThePreferencesShowInTheOtherCopy)
{
    useInstance(owner);
    makeSampleRecords({QLatin1String(kContacts.title)}, 0);
    share(kContacts, QStringLiteral("Ada's Contacts"), true);

    useInstance(client);
    lookForShared(kContacts);
    closeWindow(QStringLiteral("Sharing Preferences"));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(sourceListShows(QStringLiteral("contactPluginOutlineView"), QStringLiteral("Ada's Contacts")));
    ASSERT_TRUE(select(QStringLiteral("Ada's Contacts"), {.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactPluginOutlineView")}));
    EXPECT_TRUE(mainListShows(QLatin1String(kContacts.title))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();
}

TEST_F(SharingJourney, AContactIsEditedInTheOtherCopyWhereTheOwnerAllowsIt)
{
    EXPECT_TRUE(editSharedContact(true));
}

TEST_F(SharingJourney, AContactSharedReadOnlyKeepsItsValuesAtTheOwner)
{
    EXPECT_FALSE(editSharedContact(false));
}

} // namespace
} // namespace programtest
