// Two copies of the program sharing contacts: the owner shares one of its
// groups from the Contacts tab of the sharing preferences; the other copy
// sees that group's members alone, in an outline of the owner's book, and
// what it deletes leaves the owner's book once its user said so.

#include "SharingCopies.h"

#include <gtest/gtest-spi.h>

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kContactOwner = QStringLiteral("Ada's Contacts");
const Locator kContactList{.window = QStringLiteral("WABMainWindow")};
const Locator kSharedContactTable{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("RDVContactTableView")};
const Locator kPeerOutline{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("RDVGroupOutlineView")};
const Locator kPaneGroups{.window = QStringLiteral("Sharing Preferences"), .cls = QStringLiteral("QListWidget")};

class SharedContacts : public SharingCopies<ProgramFixture>
{
protected:
    bool listShows(const QString &name)
    {
        for (const QString &row : rows(kContactList))
            if (row.split(QLatin1Char('\t')).contains(name))
                return true;
        return false;
    }

    // The owner's Ada, shared with editing allowed, in the client's table.
    void showAdaAtClient()
    {
        useInstance(owner);
        makeSampleRecords({QStringLiteral("Ada")}, 0);
        ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedContacts, kContactOwner, true));
        ASSERT_TRUE(eventually([&] { return listShows(QStringLiteral("Ada")); })) << rows(kContactList).join(u'\n').toStdString();
    }

    // A group holding the contacts of those names, made from the list's
    // selection.
    void makeGroupOf(const QStringList &contacts, const QString &group)
    {
        chooseModule(QStringLiteral("Contacts"));
        for (const QString &contact : contacts) {
            ASSERT_TRUE(mainListShows(contact));
            const QStringList shown = rows(kContactList);
            for (int row = 0; row < shown.size(); ++row)
                if (shown.at(row).split(QLatin1Char('\t')).contains(contact))
                    ASSERT_TRUE(selectRow(row, contact == contacts.first() ? QString() : QStringLiteral("ctrl")));
        }
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
        sync();
        type(group);
        key(QStringLiteral("Return"));
        sync();
    }
};

TEST_F(SharedContacts, TheMembersOfTheSharedGroupAloneReachThePeerAndADeletionAsksFirst)
{
    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("Alan")}, 0);
    ASSERT_NO_FATAL_FAILURE(makeGroupOf({QStringLiteral("Ada"), QStringLiteral("Alan")}, QStringLiteral("Analysts")));

    // The Contacts tab lists the owner's groups; only "Analysts" is shared.
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedContacts.tab));
    ASSERT_TRUE(rows(kPaneGroups).contains(QStringLiteral("Analysts"))) << rows(kPaneGroups).join(u'|').toStdString();
    click(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share only the groups:")), QPoint(8, 10));
    // A click on the group's name ticks it; Space on the chosen row
    // unticks it and ticks it again.
    ASSERT_TRUE(select(QStringLiteral("Analysts"), kPaneGroups));
    EXPECT_EQ(checkedRows(kPaneGroups), QStringList{QStringLiteral("Analysts")});
    key(QStringLiteral("Space"), kPaneGroups);
    EXPECT_TRUE(checkedRows(kPaneGroups).isEmpty()) << checkedRows(kPaneGroups).join(u'|').toStdString();
    key(QStringLiteral("Space"), kPaneGroups);
    ASSERT_EQ(checkedRows(kPaneGroups), QStringList{QStringLiteral("Analysts")});
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedContacts, kContactOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Ada"))) << rows(kContactList).join(u'\n').toStdString();
    waitUntil([&] { return listShows(QStringLiteral("Alan")); });
    // The client may read the owner's records again (after a change the
    // owner sent back): the search comes once both have settled.
    bothAtRest(1000);
    EXPECT_TRUE(listShows(QStringLiteral("Alan"))) << rows(kContactList).join(u'\n').toStdString();
    EXPECT_FALSE(listShows(QStringLiteral("Grace"))) << rows(kContactList).join(u'\n').toStdString();
    // The outline of the owner's book: its contacts, the categories they
    // use ("No Category" at least) and its shared group.
    const QStringList outline = rows(kPeerOutline);
    const QStringList sections{QStringLiteral("CONTACTS"), QStringLiteral("All Contacts"), QStringLiteral("SHARED CATEGORIES"),
                               QStringLiteral("No Category"), QStringLiteral("SHARED GROUPS"), QStringLiteral("Analysts")};
    qsizetype last = -1;
    for (const QString &entry : sections) {
        const qsizetype at = outline.indexOf(entry);
        EXPECT_GT(at, last) << entry.toStdString() << ": " << outline.join(u'|').toStdString();
        last = std::max(last, at);
    }

    // The main window's search narrows the peer's contacts; its one
    // result is selected. An empty search shows them all again.
    const Locator search{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEdit"),
                         .name = QStringLiteral("SearchModuleToolbarItem")};
    struct Search
    {
        QString text;
        QStringList shown;
    };
    const auto runSearches = [&](std::initializer_list<Search> searches) {
        for (const auto &[text, shown] : searches) {
            const qsizetype expected = shown.size();
            focus(search);
            key(QStringLiteral("Ctrl+A"), search);
            if (text.isEmpty())
                key(QStringLiteral("Backspace"), search);
            else
                type(text, search);
            key(QStringLiteral("Return"), search);
            EXPECT_TRUE(eventually([&] { return rows(kSharedContactTable).size() == expected; }))
                << text.toStdString() << ": " << rows(kSharedContactTable).join(u'|').toStdString();
            for (const QString &name : shown)
                EXPECT_TRUE(listShows(name)) << text.toStdString() << ": " << rows(kSharedContactTable).join(u'|').toStdString();
            if (shown.size() == 1) {
                const QJsonArray found = call(QStringLiteral("rows"), {{QLatin1String("window"), kSharedContactTable.window},
                                                                       {QLatin1String("name"), kSharedContactTable.name}})
                                             .value(QLatin1String("rows"))
                                             .toArray();
                EXPECT_TRUE(found.size() == 1 && found.at(0).toObject().value(QLatin1String("selected")).toBool())
                    << QJsonDocument(found).toJson().toStdString();
            }
        }
    };
    runSearches({{QStringLiteral("Alan"), {QStringLiteral("Alan")}}, {QString(), {QStringLiteral("Ada"), QStringLiteral("Alan")}}});
    // With all words wanted, a run of spaces between words counts as one.
    click(Locator{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEditIconButton")});
    // The field's menu is shown before its item is chosen (a busy machine
    // shows it late).
    ASSERT_TRUE(eventually([&] { return !popupItems(true).isEmpty(); }));
    choosePopupItem(QStringLiteral("All Words"));
    sync();
    runSearches({{QStringLiteral("Ada  Ada"), {QStringLiteral("Ada")}},
                 {QStringLiteral("Ada     Ada"), {QStringLiteral("Ada")}},
                 {QString(), {QStringLiteral("Ada"), QStringLiteral("Alan")}}});

    // Deleting the shared contact asks first; "Cancel" keeps it with the
    // owner, "Delete" takes it from the owner's book.
    for (const QString &button : {QStringLiteral("Cancel"), QStringLiteral("Delete")}) {
        SCOPED_TRACE(button.toStdString());
        useInstance(client);
        ASSERT_TRUE(select(QStringLiteral("Ada"), kSharedContactTable));
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete"))) << QJsonDocument(menus()).toJson().toStdString();
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        answer(button);
        useInstance(owner);
        chooseModule(QStringLiteral("Contacts"));
        if (button == QLatin1String("Cancel")) {
            syncPast(2000);
            EXPECT_TRUE(listShows(QStringLiteral("Ada"))) << rows(kContactList).join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(eventually([&] { return !listShows(QStringLiteral("Ada")); })) << rows(kContactList).join(u'\n').toStdString();
            // (The owner's list shows the group, Ada's alone; Grace stays in the book.)
            EXPECT_TRUE(storesHold(QStringLiteral("Grace")));
            useInstance(client);
            EXPECT_TRUE(eventually([&] { return !listShows(QStringLiteral("Ada")); })) << rows(kContactList).join(u'\n').toStdString();
        }
    }
}

// The Plug-ins menu's shared address books: "None", and off, while no peer
// shares; the sharing peer's name once one does, which shows that peer's
// contacts from another module.
TEST_F(SharedContacts, ThePluginsMenuOffersNoneThenTheSharingPeerWhoseContactsItShows)
{
    useInstance(client);
    const SubmenuItems before = submenuOf(QStringLiteral("Plug-ins"), QStringLiteral("Shared AddressBooks"));
    EXPECT_EQ(before.titles, QStringList{QStringLiteral("None")});
    EXPECT_TRUE(before.enabled.isEmpty()) << before.enabled.join(u'|').toStdString();

    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace")}, 0);
    ASSERT_NO_FATAL_FAILURE(share(kSharedContacts, kContactOwner, false));
    closeWindow(QStringLiteral("Sharing Preferences"));
    useInstance(client);
    lookForShared(kSharedContacts);
    closeWindow(QStringLiteral("Sharing Preferences"));
    // Once the peer is listed with the contacts, it is offered from the
    // Tasks module too.
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(sourceListShows(QLatin1String(kSharedContacts.outline), kContactOwner)) << programOutput().right(3000).toStdString();
    chooseModule(QStringLiteral("Tasks"));
    const SubmenuItems after = submenuOf(QStringLiteral("Plug-ins"), QStringLiteral("Shared AddressBooks"));
    EXPECT_EQ(after.titles, QStringList{kContactOwner});
    EXPECT_EQ(after.enabled, QStringList{kContactOwner});
    ASSERT_TRUE(menu(QStringLiteral("Plug-ins > Shared AddressBooks > ") + kContactOwner));
    EXPECT_TRUE(eventually([&] { return rows(kSharedContactTable).size() == 2; })) << rows(kSharedContactTable).join(u'|').toStdString();
    EXPECT_TRUE(listShows(QStringLiteral("Ada")) && listShows(QStringLiteral("Grace")))
        << rows(kSharedContactTable).join(u'|').toStdString();
}

// The Label submenu of the shared table's context menu lists the peer's
// categories; one chosen there labels the contact in the peer's own book.
TEST_F(SharedContacts, ALabelChosenFromTheSharedTablesMenuLabelsTheContactWithThePeer)
{
    const auto adasRow = [&] {
        for (const QString &row : rows(kContactList))
            if (row.split(QLatin1Char('\t')).contains(QStringLiteral("Ada")))
                return row;
        return QString();
    };
    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(mainListShows(QStringLiteral("Ada")));
    ASSERT_FALSE(adasRow().contains(QStringLiteral("Family"))) << adasRow().toStdString();
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedContacts, kContactOwner, true));
    ASSERT_TRUE(eventually([&] { return listShows(QStringLiteral("Ada")); })) << rows(kContactList).join(u'\n').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada"), kSharedContactTable));
    ASSERT_TRUE(rightClickRow(0, kSharedContactTable));
    choosePopupItem(QStringLiteral("Label > Family"));
    useInstance(owner);
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(eventually([&] { return adasRow().contains(QStringLiteral("Family")); })) << adasRow().toStdString();
}

// Edit > Copy with a peer's contact selected in the shared table puts its
// name and its card on the clipboard.
TEST_F(SharedContacts, EditCopyPutsThePeersSelectedContactOnTheClipboard)
{
    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedContacts, kContactOwner, true));
    ASSERT_TRUE(eventually([&] { return listShows(QStringLiteral("Ada")); })) << rows(kContactList).join(u'\n').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada"), kSharedContactTable));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    const QJsonObject shown = state();
    EXPECT_TRUE(shown.value(QLatin1String("clipboardText")).toString().contains(QStringLiteral("Ada")))
        << QJsonDocument(shown).toJson().left(3000).toStdString();
    EXPECT_TRUE(shown.value(QLatin1String("clipboardText")).toString().contains(QStringLiteral("BEGIN:VCARD")))
        << QJsonDocument(shown).toJson().left(3000).toStdString();
}

// A peer's card, while it is the active window, answers the menu bar for
// its contact as the peer lists it: the contact's label ticked, the peer's
// labels offered while the peer allows editing, and the card's own commands
// (mail needs an e-mail of the contact) as a local card answers them. A
// label chosen there labels the contact in the owner's book.
TEST_F(SharedContacts, AnActivePeersCardValidatesTheMenuBarForItsContact)
{
    ASSERT_NO_FATAL_FAILURE(showAdaAtClient());
    ASSERT_TRUE(select(QStringLiteral("Ada"), kSharedContactTable));
    ASSERT_TRUE(rightClickRow(0, kSharedContactTable));
    choosePopupItem(QStringLiteral("Label > Family"));
    sync();
    ASSERT_TRUE(rightClickRow(0, kSharedContactTable));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    const QString card = QStringLiteral("WTKIconWindow");
    ASSERT_TRUE(waitForWindow(card)) << windowTitles().join(u',').toStdString();
    const auto categories = [this] { return submenuOf(QStringLiteral("Contacts"), QStringLiteral("Categories")); };
    EXPECT_EVENTUALLY_EQ(categories().ticked, QStringList{QStringLiteral("Family")});
    EXPECT_TRUE(categories().enabled.contains(QStringLiteral("Work"))) << categories().enabled.join(u'|').toStdString();
    EXPECT_FALSE(menuEnabled(QStringLiteral("File > Send Mail > Without Template")))
        << QJsonDocument(menus()).toJson().toStdString();
    // A label chosen there reaches the owner's book.
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Work")));
    sync();
    EXPECT_TRUE(eventually([&] { return categories().ticked.contains(QStringLiteral("Work")); }))
        << categories().ticked.join(u'|').toStdString();
    useInstance(owner);
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(eventually([&] {
        for (const QString &row : rows(kContactList))
            if (row.contains(QStringLiteral("Ada")) && row.contains(QStringLiteral("Work")))
                return true;
        return false;
    })) << rows(kContactList).join(u'\n').toStdString();
}

// The shared table's columns keep within their widths when the user drags
// their edges: the type column has one width, "Full Name" 90 to 300.
TEST_F(SharedContacts, TheSharedTablesColumnsKeepTheirWidthsWhenDragged)
{
    ASSERT_NO_FATAL_FAILURE(showAdaAtClient());
    // The window's one table header: the shared table's.
    const Locator header{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKTableHeaderView")};
    const auto column = [&](int index) { return tableColumns(kSharedContactTable).value(index); };
    const auto fullName = [&] {
        for (const TableColumn &shown : tableColumns(kSharedContactTable))
            if (shown.title == QLatin1String("Full Name"))
                return shown;
        return TableColumn{};
    };
    ASSERT_EQ(column(0).width, 24);
    const int typeEdge = column(0).left + column(0).width - 1;
    drag(header, QPoint(typeEdge, 8), QPoint(typeEdge + 60, 8));
    sync();
    EXPECT_EQ(column(0).width, 24);

    ASSERT_GT(fullName().width, 0);
    struct Case
    {
        int by, width;
    };
    for (const Case &c : {Case{400, 300}, Case{-400, 90}}) {
        SCOPED_TRACE(c.by);
        const int edge = fullName().left + fullName().width - 1;
        drag(header, QPoint(edge, 8), QPoint(edge + c.by, 8));
        sync();
        EXPECT_EQ(fullName().width, c.width);
    }
}

// A peer's contact opens in a card that names where it comes from: opened
// from the peer's list, the peer's node; a new contact of the peer's book,
// the shared address book.
TEST_F(SharedContacts, APeersContactCardNamesTheSharedAddressBookAsItsOrigin)
{
    ASSERT_NO_FATAL_FAILURE(showAdaAtClient());
    ASSERT_TRUE(select(QStringLiteral("Ada"), kSharedContactTable));
    const QString card = QStringLiteral("WTKIconWindow");
    const auto cardShows = [&](const QString &origin) {
        bool shown = false;
        for (const QJsonValue &label : widgets(card, QStringLiteral("QLabel")))
            shown = shown || label[QLatin1String("texts")].toVariant().toStringList().contains(origin);
        return shown;
    };
    ASSERT_TRUE(rightClickRow(0, kSharedContactTable));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    ASSERT_TRUE(waitForWindow(card)) << windowTitles().join(u',').toStdString();
    EXPECT_TRUE(cardShows(kContactOwner)) << QJsonDocument(widgets(card, QStringLiteral("QLabel"))).toJson().toStdString();
    closeWindow(card);
    ASSERT_TRUE(eventually([&] {
        for (const QJsonValue &window : windows())
            if (window[QLatin1String("class")].toString() == card)
                return false;
        return true;
    })) << windowTitles().join(u',').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("File > New > New Contact"))) << QJsonDocument(menus()).toJson().toStdString();
    ASSERT_TRUE(waitForWindow(card)) << windowTitles().join(u',').toStdString();
    EXPECT_TRUE(cardShows(QStringLiteral("Shared AddressBook")))
        << QJsonDocument(widgets(card, QStringLiteral("QLabel"))).toJson().toStdString();
}

// The outline of the peer's book has the actions of its entries: the
// selected group goes to a vCard file from its context menu, and the
// contacts module's group and new-contact commands reach the peer's book.
// The peer's node shown, the window is named after it and the commands of
// the own address book alone (here showing the contacts as covers) are
// off; the own book chosen again, both come back.
TEST_F(SharedContacts, ThePeersNodeNamesTheWindowAndLeavesTheOwnBooksCommandsOff)
{
    ASSERT_NO_FATAL_FAILURE(showAdaAtClient());
    const QString showAs = QStringLiteral("Contacts > Show as Cover Flow View");
    EXPECT_EQ(mainWindowTitle(), QStringLiteral("Pelmora - ") + kContactOwner);
    EXPECT_FALSE(menuEnabled(showAs));
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactPluginOutlineView")};
    const QString own = rows(sources).value(0);
    ASSERT_NE(own, kContactOwner);
    ASSERT_TRUE(select(own, sources));
    EXPECT_TRUE(eventually([&] { return mainWindowTitle() == QStringLiteral("Pelmora - Contact Manager"); }))
        << mainWindowTitle().toStdString();
    EXPECT_TRUE(menuEnabled(showAs));
}

TEST_F(SharedContacts, APeersGroupIsExportedFromTheOutlinesMenu)
{
    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("Alan")}, 0);
    ASSERT_NO_FATAL_FAILURE(makeGroupOf({QStringLiteral("Ada"), QStringLiteral("Alan")}, QStringLiteral("Analysts")));
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedContacts, kContactOwner, true));
    ASSERT_TRUE(eventually([&] { return rows(kPeerOutline).contains(QStringLiteral("Analysts")); }))
        << rows(kPeerOutline).join(u'|').toStdString();
    // The owner lets its book be edited: a new contact can go there.
    EXPECT_TRUE(menuEnabled(QStringLiteral("File > New > New Contact"))) << QJsonDocument(menus()).toJson().toStdString();
    ASSERT_TRUE(select(QStringLiteral("Analysts"), kPeerOutline));
    EXPECT_TRUE(eventually([&] { return rows(kSharedContactTable).size() == 2; })) << rows(kSharedContactTable).join(u'|').toStdString();
    EXPECT_TRUE(menuEnabled(QStringLiteral("File > Export Group…")));

    ASSERT_TRUE(rightClickRow(int(rows(kPeerOutline).indexOf(QStringLiteral("Analysts"))), kPeerOutline));
    choosePopupItem(QStringLiteral("Export Group..."));
    const QString path = home() + QStringLiteral("/Analysts.vcf");
    chooseFile(path);
    const auto cards = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("BEGIN:VCARD") : -1;
    };
    EXPECT_TRUE(eventually([&] { return cards() == 2; })) << cards();

    // A click on a section header keeps the group shown; the group dragged
    // onto its own outline changes nothing there.
    const QStringList outline = rows(kPeerOutline);
    ASSERT_TRUE(select(QStringLiteral("SHARED GROUPS"), kPeerOutline));
    sync();
    EXPECT_EQ(rows(kSharedContactTable).size(), 2) << rows(kSharedContactTable).join(u'|').toStdString();
    EXPECT_TRUE(menuEnabled(QStringLiteral("File > Export Group…")));
    {
        // The outline refuses the drag as it enters: the gesture reports that.
        testing::TestPartResultArray reported;
        {
            const testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
            drop({QStringLiteral("Analysts")}, kPeerOutline, kPeerOutline);
        }
        ASSERT_EQ(reported.size(), 1);
        EXPECT_NE(std::string(reported.GetTestPartResult(0).message()).find("refused the drag"), std::string::npos)
            << reported.GetTestPartResult(0).message();
    }
    EXPECT_EQ(rows(kPeerOutline), outline) << rows(kPeerOutline).join(u'|').toStdString();
    EXPECT_EQ(rows(kSharedContactTable).size(), 2) << rows(kSharedContactTable).join(u'|').toStdString();
}

// A peer's contact is written to from the table's context menu, through
// its Send Email submenu: without a template first, then the program's
// templates.
TEST_F(SharedContacts, APeersContactIsMailedFromTheSendEmailSubmenu)
{
    useInstance(owner);
    showImportedCards(QStringLiteral("ada.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ada;;;\r\nFN:Ada\r\nEMAIL:ada@example.org\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Alan;;;\r\nFN:Alan\r\nTEL:555 0100\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedContacts, kContactOwner, false));
    ASSERT_TRUE(eventually([&] { return listShows(QStringLiteral("Ada")); })) << rows(kContactList).join(u'\n').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada"), kSharedContactTable));
    // The desktop's other requests (default applications) come in any order.
    const auto mailsSent = [&] {
        QStringList mails;
        for (const QString &launch : launches())
            if (launch.startsWith(QLatin1String("mailto:")))
                mails << launch;
        return mails;
    };
    ASSERT_TRUE(mailsSent().isEmpty()) << mailsSent().join(u'|').toStdString();
    ASSERT_TRUE(rightClickRow(0, kSharedContactTable));
    choosePopupItem(QStringLiteral("Send Email > Without Template"));
    ASSERT_TRUE(eventually([&] { return !mailsSent().isEmpty(); })) << launches().join(u'|').toStdString();
    ASSERT_EQ(mailsSent().size(), 1) << mailsSent().join(u'|').toStdString();
    EXPECT_TRUE(mailsSent().first().contains(QLatin1String("ada@example.org"))) << mailsSent().first().toStdString();

    // With two rows selected the context menu speaks of neither: its mail
    // and phone items are off.
    ASSERT_TRUE(eventually([&] { return rows(kSharedContactTable).size() == 2; })) << rows(kSharedContactTable).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(0, {}, kSharedContactTable));
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl"), kSharedContactTable));
    ASSERT_TRUE(rightClickRow(1, kSharedContactTable));
    QHash<QString, bool> enabled;
    for (const QJsonValue &item : popupItems())
        enabled.insert(item.toObject().value(QLatin1String("text")).toString(), item.toObject().value(QLatin1String("enabled")).toBool(true));
    ASSERT_TRUE(enabled.contains(QStringLiteral("Send Email"))) << QStringList(enabled.keys()).join(u'|').toStdString();
    EXPECT_FALSE(enabled.value(QStringLiteral("Send Email")));
    EXPECT_FALSE(enabled.value(QStringLiteral("Large Type"), true));
    EXPECT_TRUE(enabled.value(QStringLiteral("Export..."), false)) << "the others stay";
    key(QStringLiteral("Escape"));
}


// A contact of the local book dragged onto the peer's node in the sources
// list goes to the peer's book as a new contact.
TEST_F(SharedContacts, ALocalContactDroppedOnThePeersNodeJoinsThePeersBook)
{
    useInstance(client);
    makeSampleRecords({QStringLiteral("Grace")}, 0);
    ASSERT_NO_FATAL_FAILURE(showAdaAtClient());
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QLatin1String(kSharedContacts.outline)};
    QString localBook;
    QJsonArray peerRect;
    for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), sources.toJson()}}).value(QLatin1String("rows")).toArray()) {
        const QString text = row.toObject().value(QLatin1String("text")).toString();
        if (text.contains(QLatin1String("Address")) && localBook.isEmpty())
            localBook = text;
        if (text == kContactOwner)
            peerRect = row.toObject().value(QLatin1String("rect")).toArray();
    }
    ASSERT_FALSE(localBook.isEmpty()) << rows(sources).join(u'|').toStdString();
    ASSERT_EQ(peerRect.size(), 4) << rows(sources).join(u'|').toStdString();
    ASSERT_TRUE(select(localBook, sources));
    ASSERT_TRUE(mainListShows(QStringLiteral("Grace"))) << rows(kContactList).join(u'\n').toStdString();
    const QPoint onPeer(peerRect.at(0).toInt() + peerRect.at(2).toInt() / 2, peerRect.at(1).toInt() + peerRect.at(3).toInt() / 2);
    drop({QStringLiteral("Grace")}, {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")}, sources,
         onPeer);
    sync();
    useInstance(owner);
    EXPECT_TRUE(waitUntil([&] { return storesHold(QStringLiteral("Grace")); }, 20000)) << programOutput().right(3000).toStdString();
}
// An owner that asks for a password: while the sheet asks, the own
// contacts take the place of the peer's empty list; cancelled, the sheet
// leaves them shown, the peer stays listed, and choosing it again asks again.
TEST_F(SharedContacts, APeerAskingForItsPasswordShowsTheOwnContactsWhileTheSheetAsks)
{
    useInstance(owner);
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    expectOwnRecordsWhileThePasswordIsAsked(kSharedContacts, kContactOwner);
}

} // namespace
} // namespace programtest
