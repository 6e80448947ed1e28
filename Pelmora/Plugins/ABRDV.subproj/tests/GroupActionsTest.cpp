// The commands of a peer's groups outline: its bar, the actions menu (also
// the context menu), mail to and export of the selected entry, and the
// contacts module's group commands while the peer is shown; what the outline
// keeps across rebuilds (expanded groups) and its search marks.

#include "ContactSharingBrowserFixture.h"

#include "WABRDVGroupController.h"
#include "WABRDVGroupOutline.h"

#include "WABExportPanel.h"
#include "WABGroupOutlineView.h"
#include "WABKExternalActions.h"
#include "WTKPopUpButton.h"
#include "WFKColorAdditions.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// The outline row showing that text (top level), or an invalid index.
QModelIndex groupActionsEntry(const QStandardItemModel &model, const QString &text)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data().toString() == text)
            return model.index(row, 0);
    return {};
}

void groupActionsGiveEmail(const WCKPersonPtr &person, const QString &address)
{
    platform::ABMutableMultiValue emails;
    emails.addValue(address, QStringLiteral("_$!<Work>!$_"));
    ASSERT_TRUE(person->setValueForProperty(emails.toVariant(), platform::kABEmailProperty));
}

// The browser's group area (the outline and its bar) on screen, at a
// size that shows every row of the fixture's book.
bool showGroupView(QWidget &groups)
{
    groups.resize(220, 300);
    groups.show();
    return QTest::qWaitForWindowExposed(&groups);
}

} // namespace

TEST_F(ContactSharingBrowser, TheGroupsBarOffersMailExportAndPrintButNoGroupCommands)
{
    WABRDVGroupController *groups = browsing()->groups();
    ASSERT_EQ(browsing()->groupController(), groups) << "the contacts module's group commands come here";
    browser()->groupView();
    // The book has not arrived: nothing to mail or export.
    for (const char *action : {"exportGroup:", "exportGroupMenuItemActivated:", "sendMailTo:", "sendMailToGroup:"})
        EXPECT_FALSE(groups->validateAction(QString::fromLatin1(action))) << action;

    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    EXPECT_FALSE(browser()->addGroupButton()->isEnabled());
    EXPECT_FALSE(browser()->removeGroupButton()->isEnabled());
    EXPECT_EQ(browser()->groupActionsButton()->toolTip(), QStringLiteral("Actions on Shared Contacts"));
    const struct
    {
        const char *action;
        bool enabled;
    } cases[] = {
        {"exportGroup:", true},
        {"exportGroupMenuItemActivated:", true},
        {"sendMailTo:", true},
        {"sendMailToGroup:", true},
        {"print:", true},
        // The owner's book lets itself be edited: a new contact goes there.
        {"newCardMenuItemActivated:", true},
        {"newGroupMenuItemActivated:", false},
        {"newSmartGroupMenuItemActivated:", false},
        {"newEnterpriseGroupMenuItemActivated:", false},
        {"markGroupWithLabelActivated:", false},
        {"editGroup:", false},
        {"editGroupMenuItemActivated:", false},
        {"removeGroup:", false},
        {"deleteGroupMenuItemActivated:", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(groups->validateAction(QString::fromLatin1(c.action)), c.enabled) << c.action;
    ownerAtClient()->setRemoteAddressBookIsEditable(false);
    EXPECT_FALSE(groups->validateAction(QStringLiteral("newCardMenuItemActivated:"))) << "a read-only book takes no contact";

    // The pop-up's menu (also the context menu) names its items.
    QMenu *menu = browser()->groupActionsButton()->menu();
    Q_EMIT menu->aboutToShow();
    QStringList titles;
    for (QAction *item : menu->actions())
        if (!item->text().isEmpty())
            titles << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Send Mail"), QStringLiteral("Export Group..."), QStringLiteral("Print..."),
                          QStringLiteral("New Group (off)"), QStringLiteral("Edit Group (off)"), QStringLiteral("Remove Group (off)")}));
}

TEST_F(ContactSharingBrowser, MailToTheSelectedEntryAddressesItsContacts)
{
    ASSERT_NO_FATAL_FAILURE(groupActionsGiveEmail(ann, QStringLiteral("ann@example.org")));
    ASSERT_NO_FATAL_FAILURE(groupActionsGiveEmail(ben, QStringLiteral("ben@example.org")));
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    auto sent = std::make_shared<QStringList>();
    WABKExternalActions::setMailSender([sent](const QStringList &addresses, bool) {
        *sent = addresses;
        return true;
    });
    QStandardItemModel *model = browser()->outlineModel();
    QMenu submenu(QStringLiteral("Send Mail"));
    QAction *plain = submenu.addAction(QStringLiteral("Without Template"));
    const struct
    {
        const char *entry;
        QStringList addresses;
    } cases[] = {
        {"All Contacts", {QStringLiteral("ann@example.org"), QStringLiteral("ben@example.org")}},
        {"Friends", {QStringLiteral("ann@example.org")}},
        {"A", {QStringLiteral("ann@example.org"), QStringLiteral("ben@example.org")}},
    };
    for (const auto &c : cases) {
        const QModelIndex entry = groupActionsEntry(*model, QString::fromLatin1(c.entry));
        ASSERT_TRUE(entry.isValid()) << c.entry;
        browser()->outlineView()->setCurrentIndex(entry);
        sent->clear();
        EXPECT_TRUE(browsing()->groups()->sendMailTo(plain)) << c.entry;
        QStringList addresses = *sent;
        addresses.sort();
        EXPECT_EQ(addresses, c.addresses) << c.entry;
    }
    // The submenu's own item sends nothing.
    QAction *own = submenu.addAction(QStringLiteral("Send Mail"));
    sent->clear();
    EXPECT_FALSE(browsing()->groups()->sendMailTo(own));
    EXPECT_TRUE(sent->isEmpty());
    WABKExternalActions::setMailSender({});
}

TEST_F(ContactSharingBrowser, TheEntrysExportWritesItsContactsWithItsSearchCleared)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    const QModelIndex group = groupActionsEntry(*browser()->outlineModel(), QStringLiteral("A"));
    ASSERT_TRUE(group.isValid());
    browser()->outlineView()->setCurrentIndex(group);
    browser()->search(QStringLiteral("ann"));
    ASSERT_EQ(browser()->displayedContacts().size(), 1);

    // The contacts module's Export Group command reaches the outline's export.
    ASSERT_TRUE(QMetaObject::invokeMethod(browsing(), "exportGroup", Qt::DirectConnection, Q_ARG(QObject *, nullptr)));
    auto *panel = browser()->groupView()->findChild<WABExportPanel *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->requiredFileType(), QStringLiteral("vcf"));
    EXPECT_TRUE(panel->message().startsWith(QStringLiteral("We encourage you to export as vCard or Tabulated Text (tsv).\n")))
        << panel->message().toStdString();
    ASSERT_EQ(panel->formatPopUpButton()->count(), 3);
    EXPECT_EQ(panel->formatPopUpButton()->itemText(1), QStringLiteral("Tabulated Text (tsv)"));
    EXPECT_EQ(panel->formatPopUpButton()->itemText(2), QStringLiteral("Comma Separated Text (csv)"));
    ASSERT_FALSE(panel->selectedFiles().isEmpty());
    EXPECT_TRUE(panel->selectedFiles().first().endsWith(QStringLiteral("/A.vcf"))) << panel->selectedFiles().first().toStdString();
    const QString path = dir.filePath(QStringLiteral("group.vcf"));
    Q_EMIT panel->fileSelected(path);
    panel->close();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("BEGIN:VCARD"), 3) << "the whole group, not only what the search showed";
    EXPECT_EQ(browser()->displayedContacts().size(), 3);
    EXPECT_TRUE(browser()->searchOfShownEntry().isEmpty());
}

TEST_F(ContactSharingBrowser, TheOutlineKeepsExpandedGroupsAndMarksEntriesHoldingASearch)
{
    // The whole book is shared, with a group inside "A".
    testDefaults().setInteger(0, WABRDVDefaults::sharing.shareAllIndex);
    const WCKGroupPtr inner = addGroup(QStringLiteral("A1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(groupA->addSubgroup(*inner));
    ASSERT_TRUE(inner->addMembers({ann}));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QStandardItemModel *model = browser()->outlineModel();
    QTreeView *view = browser()->outlineView();
    const auto entryA = [&] { return groupActionsEntry(*model, QStringLiteral("A")); };
    const auto showAgain = [&] { WABContactSourceOf(browsing())->multiPluginNeedsUpdate(browsing()->pluginContactNode()); };
    ASSERT_TRUE(entryA().isValid());
    ASSERT_EQ(model->rowCount(entryA()), 1);
    EXPECT_FALSE(view->isExpanded(entryA())) << "a peer's groups start closed";
    view->expand(entryA());
    showAgain();
    EXPECT_TRUE(view->isExpanded(entryA())) << "what was expanded opens again";
    view->collapse(entryA());
    showAgain();
    EXPECT_FALSE(view->isExpanded(entryA()));
    // The entry shown last is inside "A": its group opens to show it.
    view->setCurrentIndex(model->index(0, 0, entryA()));
    ASSERT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A1"));
    view->collapse(entryA());
    showAgain();
    EXPECT_TRUE(view->isExpanded(entryA()));
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A1"));
    // A peer gone forgets its open groups.
    view->setCurrentIndex(groupActionsEntry(*model, QStringLiteral("All Contacts")));
    view->expand(entryA());
    browser()->removeGroupsFromExpandedGroups(ownerAtClient()->remoteAddressBook()->rootGroupNodes());
    showAgain();
    EXPECT_FALSE(view->isExpanded(entryA()));

    // An entry holding a search shows the magnifier; clearing it takes it away.
    const QModelIndex all = groupActionsEntry(*model, QStringLiteral("All Contacts"));
    view->setCurrentIndex(all);
    browser()->search(QStringLiteral("ann"));
    EXPECT_EQ(groupActionsEntry(*model, QStringLiteral("All Contacts")).data(WABRDVGroupOutline::SearchRole).toString(), QStringLiteral("ann"));
    EXPECT_TRUE(entryA().data(WABRDVGroupOutline::SearchRole).toString().isEmpty());
    browser()->search(QString());
    EXPECT_TRUE(groupActionsEntry(*model, QStringLiteral("All Contacts")).data(WABRDVGroupOutline::SearchRole).toString().isEmpty());
}

// The magnifier of an entry holding a search is no button: a click on it
// shows that entry, as a click anywhere on its row does.
TEST_F(ContactSharingBrowser, AClickOnAnEntrysMagnifierShowsTheEntry)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QStandardItemModel *model = browser()->outlineModel();
    QTreeView *view = browser()->outlineView();
    QWidget *groups = browser()->groupView();
    ASSERT_TRUE(showGroupView(*groups));
    view->setCurrentIndex(groupActionsEntry(*model, QStringLiteral("All Contacts")));
    browser()->search(QStringLiteral("ann"));
    view->setCurrentIndex(groupActionsEntry(*model, QStringLiteral("A")));
    ASSERT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A"));
    const QRect row = view->visualRect(groupActionsEntry(*model, QStringLiteral("All Contacts")));
    ASSERT_TRUE(row.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 10, row.center().y()));
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("All Contacts"));
    groups->hide();
}

// The search run on an entry stays with the peer's book: a peer shown again
// after another node finds its group searched as it was left, while its
// category entries, counted anew at each display, start unsearched; a new
// book from the peer holds no search at all.
TEST_F(ContactSharingBrowser, APeerShownAgainFindsItsGroupsSearchesWhereItLeftThem)
{
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QStandardItemModel *model = browser()->outlineModel();
    QTreeView *view = browser()->outlineView();
    const auto show = [&](const char *entry) {
        const QModelIndex index = groupActionsEntry(*model, QString::fromLatin1(entry));
        ASSERT_TRUE(index.isValid()) << entry;
        view->setCurrentIndex(index);
        ASSERT_EQ(browser()->shownEntry().data().toString(), QString::fromLatin1(entry));
    };
    const auto showOwnerAgain = [&] { WABContactSourceOf(browsing())->multiPluginNeedsUpdate(browsing()->pluginContactNode()); };
    const auto searchOf = [&](const char *entry) {
        return groupActionsEntry(*model, QString::fromLatin1(entry)).data(WABRDVGroupOutline::SearchRole).toString();
    };

    ASSERT_NO_FATAL_FAILURE(show("Friends"));
    browser()->search(QStringLiteral("nobody"));
    ASSERT_TRUE(browser()->displayedContacts().isEmpty());
    ASSERT_NO_FATAL_FAILURE(show("A"));
    browser()->search(QStringLiteral("ann"));
    ASSERT_EQ(browser()->displayedContacts().size(), 1);

    // Another node (no peer) is shown, then the owner's again.
    browser()->showPeerNode(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    showOwnerAgain();
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A"));
    EXPECT_EQ(browser()->searchOfShownEntry(), QStringLiteral("ann"));
    EXPECT_EQ(browser()->displayedContacts().size(), 1) << "the group's search runs again";
    EXPECT_EQ(searchOf("A"), QStringLiteral("ann")) << "its magnifier shows";
    EXPECT_TRUE(searchOf("Friends").isEmpty()) << "a category entry starts unsearched";
    ASSERT_NO_FATAL_FAILURE(show("Friends"));
    EXPECT_EQ(browser()->displayedContacts().size(), 1);

    // A new book from the owner: its entries hold no search.
    ASSERT_NO_FATAL_FAILURE(show("A"));
    int answers = 0;
    const auto connection = QObject::connect(browsing(), &WABRDVController::remoteAddressBookLoaded,
        [&answers](const WABRDVPeerMetadataPtr &) { ++answers; });
    client->peer()->askPeerWithPeerMetadataForRemoteAddressBook(ownerAtClient());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, kSharingWaitMs));
    QObject::disconnect(connection);
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A"));
    EXPECT_TRUE(browser()->searchOfShownEntry().isEmpty());
    EXPECT_EQ(browser()->displayedContacts().size(), 3);
    EXPECT_TRUE(searchOf("A").isEmpty());
}

// The outline lies on the program's mail-like ground, active or not; every
// row names itself in its tooltip; and one entry always stays selected.
TEST_F(ContactSharingBrowser, TheOutlineKeepsItsGroundAndOneSelectedEntry)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    auto *view = qobject_cast<WABGroupOutlineView *>(browser()->outlineView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->backgroundColor(), WFKColorAdditions::mailLikeBackgroundColor());
    EXPECT_TRUE(view->isEnabledBackgroundInactive());
    QStandardItemModel *model = browser()->outlineModel();
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_EQ(model->index(row, 0).data(Qt::ToolTipRole).toString(), model->index(row, 0).data().toString()) << row;

    QWidget *groups = browser()->groupView();
    ASSERT_TRUE(showGroupView(*groups));
    const QModelIndex all = groupActionsEntry(*model, QStringLiteral("All Contacts"));
    view->setCurrentIndex(all);
    const QRect row = view->visualRect(all);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
    EXPECT_TRUE(view->selectionModel()->isSelected(all)) << "a Ctrl-click leaves the entry selected";
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("All Contacts"));
    groups->hide();
}

// A peer's book shown, its group area on screen.
class PeersOutline : public ContactSharingBrowser
{
protected:
    void SetUp() override
    {
        ContactSharingBrowser::SetUp();
        ASSERT_TRUE(connect());
        ASSERT_TRUE(showOwner());
        model = browser()->outlineModel();
        view = browser()->outlineView();
        groups = browser()->groupView();
        ASSERT_TRUE(showGroupView(*groups));
    }
    void TearDown() override
    {
        if (groups)
            groups->hide();
        ContactSharingBrowser::TearDown();
    }

    QStandardItemModel *model = nullptr;
    QTreeView *view = nullptr;
    QWidget *groups = nullptr;
};

// A peer's entries belong to the peer's book: none is dragged out of the
// outline, and a drop on it (one of its own entries, or contacts) changes
// nothing.
TEST_F(PeersOutline, NothingIsDraggedOutOfOrDroppedOnThePeersOutline)
{
    const QModelIndex entryA = groupActionsEntry(*model, QStringLiteral("A"));
    const QModelIndex all = groupActionsEntry(*model, QStringLiteral("All Contacts"));
    ASSERT_TRUE(entryA.isValid() && all.isValid());
    for (const QModelIndex &index : {QModelIndex(), model->index(0, 0), all, entryA})
        EXPECT_FALSE(model->flags(index) & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled)) << index.row();
    EXPECT_FALSE(view->dragEnabled());
    EXPECT_FALSE(view->acceptDrops());

    // Each top-level row with the number of rows it holds.
    const auto shape = [&] {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows << QStringLiteral("%1 (%2)").arg(model->index(row, 0).data().toString()).arg(model->rowCount(model->index(row, 0)));
        return rows.join(u'|').toStdString();
    };
    const std::string before = shape();
    // What a drag of "A" would carry, and a vCard of contacts, dropped on "All Contacts".
    std::unique_ptr<QMimeData> entry(model->mimeData({entryA}));
    auto cards = std::make_unique<QMimeData>();
    cards->setData(QStringLiteral("text/vcard"), QByteArrayLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zed\r\nN:Zed;;;;\r\nEND:VCARD\r\n"));
    for (QMimeData *data : {entry.get(), cards.get()}) {
        if (!data)
            continue;
        const QPointF at = view->visualRect(all).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        EXPECT_FALSE(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(browser()->displayedContacts().size(), ownerAtClient()->remoteAddressBook()->people().size());
}

// A header is no entry: a click on it, or the arrow keys passing it, leave
// the shown entry and its contacts as they were or go on to the next entry.
TEST_F(PeersOutline, AHeaderIsNeverTheShownEntry)
{
    const qsizetype everyone = ownerAtClient()->remoteAddressBook()->people().size();
    ASSERT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("All Contacts"));
    for (const QString &header : {QStringLiteral("CONTACTS"), QStringLiteral("SHARED GROUPS")}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(groupActionsEntry(*model, header)).center());
        EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("All Contacts")) << header.toStdString();
        EXPECT_EQ(browser()->displayedContacts().size(), everyone) << header.toStdString();
        EXPECT_EQ(browser()->shownNode()->nodeData().toMap().value(QStringLiteral("LastSelectedNode")).toString(),
            QStringLiteral("%1:").arg(int(WABRDVGroupOutline::Root)));
    }
    // Up from "All Contacts" finds no entry above it; down from the last
    // category passes "SHARED GROUPS" to "A".
    view->setFocus();
    view->setCurrentIndex(groupActionsEntry(*model, QStringLiteral("All Contacts")));
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("All Contacts"));
    const QModelIndex lastCategory = model->index(groupActionsEntry(*model, QStringLiteral("SHARED GROUPS")).row() - 1, 0);
    view->setCurrentIndex(lastCategory);
    ASSERT_EQ(browser()->shownEntry(), lastCategory);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A"));
    EXPECT_TRUE(view->selectionModel()->isSelected(groupActionsEntry(*model, QStringLiteral("A"))));
    // The headers keep their look: bold, in the group colour, not greyed.
    const QImage image = galleryGrab(*groups);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-outline-headers"), image));
}
