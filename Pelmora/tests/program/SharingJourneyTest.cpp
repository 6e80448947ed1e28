// Two copies of the program sharing their records: what one copy publishes
// shows in the other's source list and views.

#include "SharingCopies.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QtEndian>

#include <vector>

namespace programtest {
namespace {

const SharedKind &kEvents = kSharedEvents;
const SharedKind &kContacts = kSharedContacts;
const SharedKind &kTasks = kSharedTasks;

class SharingJourney : public SharingCopies<ProgramFixture>
{
protected:
    // The owner shares a contact (editable or not); the client looks for
    // shared contacts and shows the contacts module.
    void ownerSharesAContact(bool allowEditing)
    {
        useInstance(owner);
        makeSampleRecords({QLatin1String(kContacts.title)}, 0);
        share(kContacts, QStringLiteral("Ada's Contacts"), allowEditing);

        useInstance(client);
        lookForShared(kContacts);
        closeWindow(QStringLiteral("Sharing Preferences"));
        chooseModule(QStringLiteral("Contacts"));
    }

    // The owner shares a contact and the client shows it.
    void clientReadsTheOwnersContact()
    {
        ownerSharesAContact(true);
        ASSERT_NO_FATAL_FAILURE(showPeer(kContacts, QStringLiteral("Ada's Contacts")));
        EXPECT_TRUE(mainListShows(QLatin1String(kContacts.title)))
            << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();
    }

    void showSharedEvents(const QString &name) { showPeer(kEvents, name); }
    void showSharedTasks(const QString &name) { showPeer(kTasks, name); }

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
        ownerSharesAContact(allowEditing);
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
            sync();
        }
        return false;
    }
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

// A quit while a window edits one of a peer's events is held for that
// window: its question comes, and once it is saved the quit goes on by itself
// and the event reaches its owner.
TEST_F(SharingJourney, AQuitWaitsForAnEditedWindowOfAPeersEvent)
{
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    newEvent(QLatin1String(kEvents.title));
    share(kEvents, QStringLiteral("Ada's Events"), true);

    useInstance(client);
    lookForShared(kEvents);
    closeWindow(QStringLiteral("Sharing Preferences"));
    showSharedEvents(QStringLiteral("Ada's Events"));
    ASSERT_TRUE(mainListShows(QLatin1String(kEvents.title)));
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("addButton")});
    ASSERT_TRUE(waitForWindow(QStringLiteral("WTKIconWindow"))) << windowTitles().join(u'|').toStdString();
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Harvest fair"));
    key(QStringLiteral("Return"));
    sync();
    call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
    const QString question = QStringLiteral("Do you want to save the changes you made to this event?");
    ASSERT_TRUE(eventually([&] {
        sync();
        return alerts().join(u'|').contains(question);
    })) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(isRunning()) << "the quit waits for the window";
    // Not answer(): it waits on the program, which this answer ends.
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Save")}});
    ASSERT_EQ(waitForExit(30000 * timeScale()), 0) << programOutput().toStdString();
    useInstance(owner);
    EXPECT_TRUE(mainListShows(QStringLiteral("Harvest fair"))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();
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
    // and is asked again, and with the right one the next choice of the
    // node shows them.
    showSharedEvents(QStringLiteral("Ada's Events"));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Password")));
    answerPasswordSheet(QStringLiteral("open barley"));
    EXPECT_FALSE(mainListShows(QLatin1String(kEvents.title), 3000));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Password")));
    answerPasswordSheet(QStringLiteral("sesame"));
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Password")));
    showSharedEvents(QStringLiteral("Ada's Events"));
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
    syncPast(2000);
    useInstance(owner);
    EXPECT_TRUE(mainListShows(QLatin1String(kTasks.title)));
    EXPECT_FALSE(mainListShows(QStringLiteral("Water the roses"), 1000));
}

// The owner's tasks come to the other copy under the name of the owner's
// own card; the Plug-ins menu shows them; the shared task table's column
// menu shows and hides columns and "Reset To Default" brings back its
// first columns; a group's search comes back to the search field.
// Whether anything listens for TCP connections on that IPv4 address (the
// kernel's socket table, whoever opened the socket).
bool somethingListensOn(const QString &address)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // The table writes the address's bytes, in network order, as one host integer.
    const QByteArray local = QByteArray::number(qToBigEndian(QHostAddress(address).toIPv4Address()), 16)
                                 .rightJustified(8, '0')
                                 .toUpper() + ':';
    table.readLine(); // the header
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() > 3 && fields.at(1).startsWith(local) && fields.at(3) == "0A") // 0A: listening
            return true;
    }
    return false;
}

// Looking for shared tasks opens no port: the copy listens once it connects
// to the first copy it finds.
TEST_F(SharingJourney, LookingForSharedTasksListensOnlyOnceAFoundCopyIsConnected)
{
    useInstance(client);
    lookForShared(kTasks);
    closeWindow(QStringLiteral("Sharing Preferences"));
    EXPECT_FALSE(somethingListensOn(loopbackAddress(3)));

    useInstance(owner);
    makeTask(QLatin1String(kTasks.title));
    share(kTasks, QStringLiteral("Ada's Tasks"), false);
    EXPECT_TRUE(eventually([&] { return somethingListensOn(loopbackAddress(2)); }));

    useInstance(client);
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(sourceListShows(QStringLiteral("taskPluginOutlineView"), QStringLiteral("Ada's Tasks")))
        << programOutput().right(3000).toStdString();
    EXPECT_TRUE(eventually([&] { return somethingListensOn(loopbackAddress(3)); }));
}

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

    // File > New > New Task while the peer's tasks are shown: a card for a
    // new task of the peer, whose save (its edit button, turned off) reaches the owner.
    ASSERT_TRUE(menu(QLatin1String(kTasks.newCommand)));
    const Locator titleField{.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTextField")};
    focus(titleField);
    type(QStringLiteral("Sent from the other copy"), titleField);
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")});
    useInstance(owner);
    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(mainListShows(QStringLiteral("Sent from the other copy"))) << programOutput().right(3000).toStdString();
}

TEST_F(SharingJourney, ContactsSharedFromThePreferencesShowInTheOtherCopy)
{
    clientReadsTheOwnersContact();
}

// Another program holds the usual port of contact sharing on both copies'
// addresses: each copy listens on a free port instead and announces that
// one; the client finds the owner, connects, is connected back and reads.
TEST_F(SharingJourney, ContactsAreSharedWhileAnotherProgramHoldsTheUsualPort)
{
    constexpr quint16 usualPort = 6301;
    std::vector<std::unique_ptr<QTcpServer>> holders;
    for (const QString &address : {loopbackAddress(2), loopbackAddress(3)}) {
        auto holder = std::make_unique<QTcpServer>();
        // Held here, or by another program already.
        if (!holder->listen(QHostAddress(address), usualPort))
            ASSERT_EQ(holder->serverError(), QAbstractSocket::AddressInUseError) << address.toStdString();
        holders.push_back(std::move(holder));
    }
    clientReadsTheOwnersContact();
}

TEST_F(SharingJourney, AContactIsEditedInTheOtherCopyWhereTheOwnerAllowsIt)
{
    EXPECT_TRUE(editSharedContact(true));
}

TEST_F(SharingJourney, AContactSharedReadOnlyKeepsItsValuesAtTheOwner)
{
    EXPECT_FALSE(editSharedContact(false));
}

// What is shared and looked for is kept from the moment it is chosen: a copy
// that crashes afterwards shares and looks again at its next start.
TEST_F(SharingJourney, SharingAndLookingChosenBeforeACrashGoOnAfterTheRestart)
{
    useInstance(owner);
    share(kContacts, QStringLiteral("Ada's Contacts"), false);
    lookForShared(kEvents);
    closeWindow(QStringLiteral("Sharing Preferences"));
    ASSERT_TRUE(isRunning());

    EXPECT_EQ(kill(), -1);
    ASSERT_TRUE(startAndDismissQuestions());

    openSharingTab(QLatin1String(kContacts.tab));
    const QString stop = QString::fromLatin1(kContacts.startButton).replace(QLatin1String("Start"), QLatin1String("Stop"));
    EXPECT_TRUE(eventually([&] { return paneButtons().contains(stop); })) << paneButtons().join(u'|').toStdString();
    openSharingTab(QLatin1String(kEvents.tab));
    EXPECT_TRUE(ticked(QLatin1String(kEvents.lookForShared)));
}

// Contacts shared with a password before a crash are shared again after
// the restart, before anybody opens the preferences: the other copy is
// asked for the password all the same, and the right one shows them.
TEST_F(SharingJourney, APasswordChosenBeforeACrashIsAskedForAfterTheRestart)
{
    useInstance(owner);
    makeSampleRecords({QLatin1String(kContacts.title)}, 0);
    share(kContacts, QStringLiteral("Ada's Contacts"), false, QStringLiteral("sesame"));
    closeWindow(QStringLiteral("Sharing Preferences"));
    EXPECT_EQ(kill(), -1);
    ASSERT_TRUE(startAndDismissQuestions());

    useInstance(client);
    lookForShared(kContacts);
    closeWindow(QStringLiteral("Sharing Preferences"));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(showPeer(kContacts, QStringLiteral("Ada's Contacts")));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Password")));
    answerPasswordSheet(QStringLiteral("sesame"));
    // The own contacts were shown while the sheet asked: the next choice of
    // the peer's node shows the peer's.
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Password")));
    ASSERT_NO_FATAL_FAILURE(showPeer(kContacts, QStringLiteral("Ada's Contacts")));
    EXPECT_TRUE(mainListShows(QLatin1String(kContacts.title))) << rows({.window = QStringLiteral("WABMainWindow")}).join(u'\n').toStdString();
}

// Tasks and contacts ask on their first start, as events do, whether peers
// may edit; once sharing has started, a later start asks nothing.
TEST_F(SharingJourney, TasksAndContactsAskOnTheirFirstStartWhetherPeersMayEdit)
{
    useInstance(owner);
    for (const SharedKind *kind : {&kSharedTasks, &kSharedContacts}) {
        SCOPED_TRACE(kind->tab);
        const QString start = QLatin1String(kind->startButton);
        const QString stop = QString(start).replace(QLatin1String("Start"), QLatin1String("Stop"));
        openSharingTab(QLatin1String(kind->tab));
        click(paneControl(QStringLiteral("QPushButton"), start));
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); })) << paneButtons().join(u'|').toStdString();
        EXPECT_TRUE(alerts().join(u'|').contains(QStringLiteral("You are going to share your")))
            << alerts().join(u'|').toStdString();
        answer(QStringLiteral("Don't Allow Edition"));
        ASSERT_TRUE(eventually([&] { return paneButtons().contains(stop); })) << paneButtons().join(u'|').toStdString();
        EXPECT_FALSE(ticked(QLatin1String(kind->allowEditing)));
        click(paneControl(QStringLiteral("QPushButton"), stop));
        ASSERT_TRUE(eventually([&] { return paneButtons().contains(start); }));
        click(paneControl(QStringLiteral("QPushButton"), start));
        EXPECT_TRUE(eventually([&] { return paneButtons().contains(stop); }));
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        click(paneControl(QStringLiteral("QPushButton"), stop));
        ASSERT_TRUE(eventually([&] { return paneButtons().contains(start); }));
        closeWindow(QStringLiteral("Sharing Preferences"));
        sync();
    }
}

} // namespace
} // namespace programtest
