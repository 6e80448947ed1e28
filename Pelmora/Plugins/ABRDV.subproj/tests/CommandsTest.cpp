// Commands on a peer's shared contacts: availability, deleting (asked
// first), phone and fax by name, exports, the copy text, labels and kinds
// sent to the owner (put back when they cannot be), drops, the label menu.

#include "ContactSharingBrowserFixture.h"
#include "FakePhoneController.h"

#include "WABRDVContactTableModel.h"
#include "WABRDVMenuRules.h"

#include "WABContactTableView.h"
#include "WABKPeoplePicker.h"
#include "WTKPopUpButton.h"
#include "WCKCategoryList.h"

#include "WABKContactPrintController.h"
#include "WABKExternalActions.h"
#include "WABCategoryPanelController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <memory>
#include <QFile>
#include <QPointer>
#include <QUrl>
#include <QMenu>
#include <QTableView>
#include <QMimeData>

namespace {

using WABRDVMenuRules::Contact;
using WABRDVMenuRules::ItemState;
using WABRDVMenuRules::State;

State stateWith(QList<Contact> selection, bool editable = true)
{
    State state;
    state.selection = std::move(selection);
    state.editable = editable;
    state.detailsPaneDisplayed = true;
    state.peerCategoryIds = {QStringLiteral("0"), QStringLiteral("c1")};
    return state;
}

// Answers every question with the button of that title. An alert shown
// without waiting may be answered after this has gone: the texts live on.
struct AlertAnswering
{
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    explicit AlertAnswering(const QString &title)
    {
        platform::Alert::setResponder([asked = asked, title](const platform::AlertRequest &request) {
            asked->append(request.messageText);
            return platform::AlertAnswer{int(request.buttons.indexOf(title)), false};
        });
    }
    ~AlertAnswering() { platform::Alert::setResponder({}); }
};

} // namespace

TEST(ContactSharingMenuRules, AvailabilityFollowsSelectionAndEditing)
{
    Contact phoneOnly{true, false, 0, 0, {QStringLiteral("0")}};
    Contact mailCompany{false, true, 1, 3, {QStringLiteral("c1")}};
    const struct
    {
        const char *action;
        State state;
        const char *category;
        int tag;
        ItemState expected;
    } cases[] = {
        {"edit:", stateWith({}), "", -1, {false, false}},
        {"exportAll:", stateWith({}), "", -1, {true, false}},
        {"copy:", stateWith({}), "", -1, {false, false}},
        // Without a selection Delete and the import are off: nothing
        // enabled does nothing.
        {"delete:", stateWith({}), "", -1, {false, false}},
        {"copyContact:", stateWith({}, false), "", -1, {false, false}},
        {"delete:", stateWith({phoneOnly}), "", -1, {true, false}},
        {"markContactWithLabelActivated:", stateWith({}), "c1", -1, {false, false}},
        {"importContacts:", stateWith({phoneOnly}), "", -1, {false, false}},
        {"sendMailTo:", stateWith({phoneOnly, mailCompany}), "", -1, {true, false}},
        {"sendMailTo:", stateWith({phoneOnly, phoneOnly}), "", -1, {false, false}},
        {"dial:", stateWith({phoneOnly, mailCompany}), "", -1, {false, false}},
        {"dial:", stateWith({phoneOnly}), "", -1, {true, false}},
        {"dial:", stateWith({mailCompany}), "", -1, {false, false}},
        {"edit:", stateWith({phoneOnly}, false), "", -1, {false, false}},
        {"delete:", stateWith({phoneOnly}, false), "", -1, {false, false}},
        {"showAsPerson:", stateWith({phoneOnly}, false), "", -1, {false, true}},
        {"openInSeparateWindow:", stateWith({phoneOnly}, false), "", -1, {true, false}},
        {"showAsEnterprise:", stateWith({mailCompany}), "", -1, {true, true}},
        {"markContactWithLabelActivated:", stateWith({mailCompany}), "c1", -1, {true, true}},
        {"markContactWithLabelActivated:", stateWith({phoneOnly}), "c1", -1, {true, false}},
        {"markContactWithLabelActivated:", stateWith({phoneOnly}), "other-peer", -1, {false, false}},
        // A read-only peer keeps its labels offered (applying one changes
        // nothing) and the pane's quick edit, which refuses by itself.
        {"markContactWithLabelActivated:", stateWith({phoneOnly}, false), "c1", -1, {true, false}},
        {"markContactWithLabelActivated:", stateWith({phoneOnly, mailCompany}, false), "c1", -1, {true, false}},
        {"quickEdit:", stateWith({phoneOnly}, false), "", -1, {true, false}},
        {"changeRating:", stateWith({mailCompany}), "", 3, {true, true}},
        {"quickEdit:", stateWith({phoneOnly, mailCompany}), "", -1, {false, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABRDVMenuRules::validate(QString::fromLatin1(c.action), c.state, QString::fromLatin1(c.category), c.tag), c.expected)
            << c.action << " with " << c.state.selection.size() << " selected, category " << c.category;
}

TEST_F(ContactSharingBrowser, DeletingAsksFirstAndReachesTheOwner)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    selectRows({1}); // Ben
    {
        AlertAnswering cancel(QStringLiteral("Cancel"));
        browsing()->delete_(nullptr);
        ASSERT_EQ(cancel.asked->size(), 1);
        EXPECT_TRUE(cancel.asked->first().contains(QStringLiteral("Owner's Contacts")));
        // The table's Delete key asks the same.
        QTest::keyClick(browser()->tableView(), Qt::Key_Delete);
        EXPECT_EQ(cancel.asked->size(), 2);
    }
    // Nothing happens within the wait: a cancelled delete deletes nothing, then or later.
    QTest::qWait(200);
    EXPECT_NE(store->recordForUniqueId(ben->uniqueId()), nullptr) << "cancelled: nothing deleted";
    AlertAnswering confirm(QStringLiteral("Delete"));
    browsing()->delete_(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->recordForUniqueId(ben->uniqueId()) == nullptr; }, kSharingWaitMs));
    // The owner's broadcast takes Ben out of the table.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->displayedContacts().size() == 2; }, kSharingWaitMs));
}

TEST_F(ContactSharingBrowser, PhoneAndFaxGoToTheirControllersByName)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    selectRows({0});
    EXPECT_FALSE(browsing()->dial(nullptr)) << "no phone controller: nothing happens";
    FakePhoneController phone;
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneController"), [&phone] { return &phone; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABFaxController"), [&phone] { return &phone; });
    EXPECT_TRUE(browsing()->dial(nullptr));
    EXPECT_TRUE(browsing()->fax(nullptr));
    EXPECT_FALSE(browsing()->largeTypeActivated(nullptr)) << "Ann has no phone number";
    selectRows({0, 1});
    EXPECT_FALSE(browsing()->dial(nullptr)) << "two contacts: no call";
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABFaxController"));
    EXPECT_EQ(phone.calls, (QStringList{QStringLiteral("dial ") + ann->uniqueId(), QStringLiteral("fax ") + ann->uniqueId()}));
}

TEST_F(ContactSharingBrowser, ExportsCopiesAndDrags)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    browser()->search(QStringLiteral("ann"));
    ASSERT_EQ(browser()->displayedContacts().size(), 1);
    const QString tsv = dir.filePath(QStringLiteral("all.txt"));
    EXPECT_TRUE(browsing()->exportContacts(2, QStringLiteral("txt"), tsv));
    QFile written(tsv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_EQ(text.count(QLatin1Char('\n')), 4) << "a header line and the peer's three contacts";
    EXPECT_TRUE(text.contains(QLatin1Char('\t')));
    EXPECT_EQ(browser()->displayedContacts().size(), 1) << "the whole book leaves the search alone";
    // As a vCard file the whole book clears the search first.
    const QString book = dir.filePath(QStringLiteral("all.vcf"));
    EXPECT_TRUE(browsing()->exportContacts(2, QStringLiteral("vcf"), book));
    EXPECT_EQ(browser()->displayedContacts().size(), 3) << "the vCard export of the whole book clears the search";
    QFile bookCards(book);
    ASSERT_TRUE(bookCards.open(QIODevice::ReadOnly));
    EXPECT_EQ(bookCards.readAll().count("BEGIN:VCARD"), 3);
    browser()->search(QStringLiteral("ann"));
    ASSERT_EQ(browser()->displayedContacts().size(), 1);
    const QString vcf = dir.filePath(QStringLiteral("shown.vcf"));
    EXPECT_TRUE(browsing()->exportContacts(1, QStringLiteral("vcf"), vcf));
    EXPECT_EQ(browser()->displayedContacts().size(), 3) << "the shown entry's export clears its search";
    QFile cards(vcf);
    ASSERT_TRUE(cards.open(QIODevice::ReadOnly));
    EXPECT_EQ(cards.readAll().count("BEGIN:VCARD"), 3);
    {
        AlertAnswering ok(QStringLiteral("OK"));
        EXPECT_FALSE(browsing()->exportContacts(2, QStringLiteral("vcf"), dir.filePath(QStringLiteral("missing/folder/x.vcf"))));
    }

    // A contact without an address: its name, a line feed, an empty line.
    std::unique_ptr<QMimeData> copied(browsing()->copyMimeData({browser()->displayedContacts().first()}));
    EXPECT_TRUE(copied->text().endsWith(QStringLiteral("Ann\n\n")) || copied->text() == QStringLiteral("Abel Ann\n\n"))
        << copied->text().toStdString();
    EXPECT_EQ(copied->text().count(QLatin1Char('\n')), 2);

    // A drag names its source and brings local copies with new ids.
    std::unique_ptr<QMimeData> dragged(browsing()->dragMimeData(browser()->displayedContacts().mid(0, 2)));
    EXPECT_EQ(dragged->data(QStringLiteral("application/x-WABRDVUIDPerson")), QByteArrayLiteral("WABRDVController"));
    ASSERT_EQ(browsing()->draggedContacts().size(), 2);
    EXPECT_NE(browsing()->draggedContacts().first()->uniqueId(), ann->uniqueId());
    EXPECT_TRUE(browsing()->draggedContacts().first()->uniqueId().endsWith(QStringLiteral(":ABPerson")));
    EXPECT_EQ(browsing()->draggedContacts().first()->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(dragged->urls().isEmpty());
    // The table's rows drag the same way, once per row; several go as the
    // contact card with their count.
    EXPECT_EQ(browser()->tableView()->dragImage(), WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    WABRDVContactTableModel *model = browser()->tableModel();
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsDragEnabled);
    std::unique_ptr<QMimeData> rows(model->mimeData({model->index(0, 0), model->index(0, 1)}));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->data(QStringLiteral("application/x-WABRDVUIDPerson")), QByteArrayLiteral("WABRDVController"));
    EXPECT_EQ(browsing()->draggedContacts().size(), 1);
}

TEST_F(ContactSharingBrowser, LabelsReachTheOwnerOrArePutBack)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QMenu menu;
    browsing()->fillCategoryMenu(&menu);
    QStringList titles;
    for (QAction *item : menu.actions()) {
        titles << item->text();
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
    }
    // The peer's list in its order: "No Category" first.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("No Category"), QStringLiteral("Friends")}));

    // The categories window, showing another list, follows the table
    // once a label is applied (and shows nothing for it).
    struct OtherList : QWidget, WABCategoryPanelClient
    {
        QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override { return {}; }
    } other;
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    panel->reloadWithSelectedObjectsFromResponder(&other);
    ASSERT_EQ(panel->currentResponder(), &other);
    selectRows({1}); // Ben
    EXPECT_EQ(browsing()->markContactsWithCategory(QStringLiteral("c1")), 1);
    EXPECT_EQ(panel->currentResponder(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ben->primaryCategoryId() == QStringLiteral("c1"); }, kSharingWaitMs));
    EXPECT_EQ(browsing()->markContactsWithCategory(QStringLiteral("not-a-category")), 0);
    // A label item is ticked for any label of the contact, not only its first.
    {
        WCKPersonPtr shownBen = browser()->selectedObjects().value(0);
        ASSERT_TRUE(shownBen);
        WCKCategoryList::apply(*shownBen, WCKCategoryList::kListProperty,
            WCKCategoryList::setPrimaryCategoryId(shownBen->valueForProperty(WCKCategoryList::kListProperty), QStringLiteral("gone")));
        WCKCategoryList::addCategoriesIdsTo(*shownBen, {QStringLiteral("c1")});
        ASSERT_NE(shownBen->primaryCategoryId(), QStringLiteral("c1"));
        EXPECT_TRUE(browsing()->validateAction(QStringLiteral("markContactWithLabelActivated:"), QStringLiteral("c1")).checked);
    }

    // The owner no longer shares: the change cannot go, the shown copy is put back.
    ownerAtClient()->setSharingStatus(0);
    selectRows({2}); // Cid
    const WCKPersonPtr shownCid = browser()->selectedObjects().value(0);
    ASSERT_TRUE(shownCid);
    AlertAnswering ok(QStringLiteral("OK"));
    EXPECT_EQ(browsing()->showSelectedAs(1), 0);
    EXPECT_EQ(shownCid->valueForProperty(kABPersonFlags).toLongLong() & 7, 0);
    EXPECT_EQ(browsing()->markContactsWithCategory(QStringLiteral("c1")), 0);
    EXPECT_NE(shownCid->primaryCategoryId(), QStringLiteral("c1"));
}

// The label menu lists the peer's categories in its controller's order:
// "No Category" first, then the others by their names as stored.
TEST_F(ContactSharingBrowser, TheLabelMenuKeepsThePeersCategoryOrder)
{
    owner->controller->exchange().sources().sharedCategories = [] {
        WABRDVCategoryController::Dictionary categories;
        for (const auto &[id, name] : {std::pair{"c1", "Work"}, std::pair{"c2", "Friends"}, std::pair{"c3", "alpha"}})
            categories.insert(QLatin1String(id), std::make_shared<WABCategoryShared>(QLatin1String(id), QLatin1String(name), Qt::red));
        return categories;
    };
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QMenu menu;
    browsing()->fillCategoryMenu(&menu);
    QStringList titles, ids;
    for (QAction *item : menu.actions()) {
        titles << item->text();
        ids << item->data().toString();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("No Category"), QStringLiteral("Friends"), QStringLiteral("Work"), QStringLiteral("alpha")}));
    EXPECT_EQ(ids, (QStringList{QStringLiteral("0"), QStringLiteral("c2"), QStringLiteral("c1"), QStringLiteral("c3")}));
    for (QAction *item : menu.actions())
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString() << " shows its colour";
}

// With two peers sharing, the plug-in node is the group of both and names no
// peer: the label menu lists the categories of the peer whose contacts are
// shown, and follows the user to the other one.
TEST_F(ContactSharingBrowser, WithTwoSharersTheLabelMenuListsTheShownPeersCategories)
{
    const auto categoriesNamed = [](const char *id, const char *name) {
        return [id, name] {
            WABRDVCategoryController::Dictionary categories;
            categories.insert(QLatin1String(id), std::make_shared<WABCategoryShared>(QLatin1String(id), QLatin1String(name), Qt::red));
            return categories;
        };
    };
    owner->controller->exchange().sources().sharedCategories = categoriesNamed("w1", "Work");
    ASSERT_TRUE(connect());
    const std::unique_ptr<ContactSharingCopy> second = connectedCopy(QStringLiteral("127.0.0.4"), QStringLiteral("second-"), true);
    ASSERT_TRUE(second);
    second->controller->exchange().sources().sharedCategories = categoriesNamed("h1", "Home");
    ASSERT_TRUE(waitForSharers(2));
    ASSERT_TRUE(browsing()->pluginContactNode()->nodeData().toMap().value(QStringLiteral("UID")).toString().isEmpty());

    const auto show = [this](const QString &peerId) {
        const WABRDVPeerMetadataPtr peer = rdvMetadata(client->peer()->peerMetadatasForUniqueId(peerId));
        if (!peer)
            return false;
        int answers = 0;
        const auto connection = QObject::connect(browsing(), &WABRDVController::remoteAddressBookLoaded,
            [&answers, peer](const WABRDVPeerMetadataPtr &loaded) { answers += loaded == peer; });
        WABContactSourceOf(browsing())->multiPluginNeedsUpdate(peer->pluginNode());
        const bool answered = QTest::qWaitFor([&] { return answers > 0 && browser()->shownPeer() == peer; }, kSharingWaitMs);
        QObject::disconnect(connection);
        return answered;
    };
    const auto labelTitles = [this] {
        QMenu menu;
        browsing()->fillCategoryMenu(&menu);
        QStringList titles;
        for (QAction *item : menu.actions())
            titles << item->text();
        return titles;
    };
    ASSERT_TRUE(show(second->id()));
    EXPECT_EQ(labelTitles(), (QStringList{QStringLiteral("No Category"), QStringLiteral("Home")}));
    ASSERT_TRUE(show(owner->id()));
    EXPECT_EQ(labelTitles(), (QStringList{QStringLiteral("No Category"), QStringLiteral("Work")}));
    client->peer()->stopPeer();
    second->peer()->stopPeer();
}

namespace {

// Stand-ins for the program's main window, contacts source list and contact
// list, reached by name.
class FakeProgram : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    WFKNodePtr selected;
    Q_INVOKABLE void contactButtonActivated(QObject *) { calls << QStringLiteral("contacts"); }
    Q_INVOKABLE void selectPluginNode(const WFKNodePtr &node)
    {
        calls << QStringLiteral("select");
        selected = node;
    }
    Q_INVOKABLE void markContactDrag(QMimeData *data) { data->setData(QStringLiteral("application/x-test-origin"), "here"); }
    QList<WCKPersonPtr> dragged;
    Q_INVOKABLE QList<WCKPersonPtr> contactsOfContactDrag(QMimeData *)
    {
        calls << QStringLiteral("dragged");
        return dragged;
    }
    // The contact list's two ways in: through the import's question, or at once.
    QList<WCKPersonPtr> imported;
    Q_INVOKABLE QList<WCKPersonPtr> addContacts(const QList<WCKPersonPtr> &people)
    {
        calls << QStringLiteral("import");
        imported = people;
        return {};
    }
    Q_INVOKABLE QList<WCKPersonPtr> addRecordToImportedGroup(const QList<WCKPersonPtr> &people)
    {
        calls << QStringLiteral("added at once");
        return people;
    }
};

struct Registered
{
    QStringList names;
    Registered(QObject *object, QStringList classNames)
        : names(std::move(classNames))
    {
        for (const QString &name : std::as_const(names))
            platform::ClassRegistry::registerClass(name, [object] { return object; });
    }
    ~Registered()
    {
        for (const QString &name : std::as_const(names))
            platform::ClassRegistry::unregisterClass(name);
    }
};

} // namespace

TEST_F(ContactSharingBrowser, DropsAnswerWhatTheyDid)
{
    // The whole book is shared, so a new contact stays in the share.
    testDefaults().setInteger(0, WABRDVDefaults::sharing.shareAllIndex);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ASSERT_EQ(browser()->allSortedContacts().size(), 5);
    QMimeData cards;
    cards.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Quill;Quinn;;;\r\nFN:Quinn Quill\r\nEND:VCARD\r\n");

    QMimeData local;
    local.setData(QStringLiteral("application/x-WABUIDPerson"), "WABAddressBookController");
    const WFKNodePtr node = browsing()->pluginContactNode();
    EXPECT_TRUE(browsing()->validateNodeDrop(node, &local));
    EXPECT_FALSE(browsing()->validateNodeDrop(node, &cards));
    WCKPersonPtr zoe = WCKPerson::create();
    zoe->setValueForProperty(QStringLiteral("Zoe"), kABFirstNameProperty);
    EXPECT_EQ(browsing()->acceptNodeDrop(node, &local, {zoe}), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->allSortedContacts().size() == 6; }, kSharingWaitMs))
        << "the owner takes the new contact and sends it back";

    // The contacts source list hands drops on the peer's node to us by
    // name; the contacts are the contact list's, for a drag it started.
    {
        FakeProgram program;
        WCKPersonPtr yan = WCKPerson::create();
        yan->setValueForProperty(QStringLiteral("Yan"), kABFirstNameProperty);
        program.dragged = {yan};
        Registered names(&program, {QStringLiteral("WABAddressBookController")});
        Registered self(browsing(), {QStringLiteral("WABRDVController")});
        // As the source list asks: the node's controller, by name.
        const auto ask = [&](const char *operation, QMimeData *data) {
            QObject *controller = platform::ClassRegistry::sharedInstance(node->nodeData().toMap().value(QStringLiteral("Controller")).toString());
            bool answer = false;
            EXPECT_TRUE(controller && QMetaObject::invokeMethod(controller, operation, Qt::DirectConnection, Q_RETURN_ARG(bool, answer),
                Q_ARG(QMimeData *, data), Q_ARG(WFKNodePtr, node), Q_ARG(int, -1)));
            return answer;
        };
        EXPECT_TRUE(ask("outlineViewValidateDrop", &local));
        EXPECT_FALSE(ask("outlineViewValidateDrop", &cards));
        EXPECT_FALSE(ask("outlineViewAcceptDrop", &cards));
        EXPECT_TRUE(ask("outlineViewAcceptDrop", &local));
        EXPECT_EQ(program.calls, QStringList{QStringLiteral("dragged")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->allSortedContacts().size() == 7; }, kSharingWaitMs))
            << "Yan reaches the owner through the source list";
        // A drop that sends nothing is not taken: no contacts of a drag this
        // copy started, or a book that became read-only.
        program.dragged.clear();
        EXPECT_FALSE(ask("outlineViewAcceptDrop", &local)) << "no contact was sent";
        program.dragged = {yan};
        ownerAtClient()->setRemoteAddressBookIsEditable(false);
        EXPECT_FALSE(ask("outlineViewAcceptDrop", &local)) << "a read-only book takes no contact";
        ownerAtClient()->setRemoteAddressBookIsEditable(true);
    }


    // vCards dropped on the table become the owner's new contacts.
    EXPECT_TRUE(browsing()->validateTableDrop(&cards));
    EXPECT_FALSE(browsing()->validateTableDrop(&local)) << "a contact list's drag is not taken on the table";
    std::unique_ptr<QMimeData> ours(browsing()->dragMimeData(browser()->allSortedContacts().mid(0, 1)));
    EXPECT_FALSE(browsing()->validateTableDrop(ours.get())) << "our own rows are there already";
    WABRDVContactTableModel *model = browser()->tableModel();
    EXPECT_TRUE(model->canDropMimeData(&cards, Qt::CopyAction, -1, -1, {}));
    EXPECT_TRUE(model->dropMimeData(&cards, Qt::CopyAction, -1, -1, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->allSortedContacts().size() == 8; }, kSharingWaitMs))
        << "the owner takes the dropped card and sends it back";
    bool quinn = false;
    for (const WCKPersonPtr &person : store->people())
        quinn = quinn || person->valueForProperty(kABLastNameProperty).toString() == QStringLiteral("Quill");
    EXPECT_TRUE(quinn);
    // A dropped vCard file goes the same way; a file of another kind is not taken.
    const QString file = dir.filePath(QStringLiteral("rae.vcf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rook;Rae;;;\r\nFN:Rae Rook\r\nEND:VCARD\r\n");
    }
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    EXPECT_EQ(browsing()->acceptTableDrop(&files), 1);
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("notes.txt")))});
    EXPECT_FALSE(browsing()->validateTableDrop(&other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->allSortedContacts().size() == 9; }, kSharingWaitMs));

    ownerAtClient()->setRemoteAddressBookIsEditable(false);
    EXPECT_FALSE(browsing()->validateNodeDrop(node, &local));
    EXPECT_EQ(browsing()->acceptNodeDrop(node, &local, {zoe}), 0);
    EXPECT_FALSE(browsing()->validateTableDrop(&cards)) << "a read-only book takes no drop";
    EXPECT_EQ(browsing()->acceptTableDrop(&cards), 0);
    EXPECT_FALSE(model->dropMimeData(&cards, Qt::CopyAction, -1, -1, {}));
}

// Stands for the program's mail-templates controller (by name): it fills a
// send-mail menu after the owner's two items with one template, whose item
// sends sendMailTo: to the target of the menu's first item.
class CommandsTestMailTemplates : public QObject
{
    Q_OBJECT
public:
    QObject mailTemplate;
    int fills = 0;
    Q_INVOKABLE void menuNeedsUpdate(QMenu *menu)
    {
        ++fills;
        while (menu->actions().size() > 2)
            menu->removeAction(menu->actions().last());
        QObject *target = menu->actions().value(0)->property("target").value<QObject *>();
        QAction *item = menu->addAction(QStringLiteral("Greeting | Hello"));
        item->setData(QVariant::fromValue<QObject *>(&mailTemplate));
        QObject::connect(item, &QAction::triggered, item, [item, target] { platform::sendSelector(target, "sendMailTo:", item); });
    }
};

// Large Type shows the chosen contact's primary number in the contacts
// module's big-type window; with no number, nothing is shown.
TEST_F(ContactSharingBrowser, LargeTypeShowsThePrimaryNumberBig)
{
    platform::ABMutableMultiValue phones;
    phones.addValue(QStringLiteral("555-0199"), kABPhoneWorkLabel);
    ASSERT_TRUE(ann->setValueForProperty(phones.toVariant(), kABPhoneProperty));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    FakeBigTypeWindow bigType;
    Registered registered(&bigType, {QStringLiteral("WABContactController")});
    const auto rowOf = [&](const WCKPersonPtr &person) {
        const QList<WCKPersonPtr> shown = browser()->displayedContacts();
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row)->uniqueId() == person->uniqueId())
                return row;
        return -1;
    };
    ASSERT_GE(rowOf(ann), 0);
    selectRows({rowOf(ben)});
    EXPECT_FALSE(browsing()->largeTypeActivated(nullptr)) << "Ben has no phone number";
    selectRows({rowOf(ann)});
    EXPECT_TRUE(browsing()->largeTypeActivated(nullptr));
    EXPECT_EQ(bigType.shown, QStringList{QStringLiteral("555-0199")});
}

// The actions menu (also the table's context menu) mails through a
// submenu: without a template first, then the program's templates.
TEST_F(ContactSharingBrowser, TheSendEmailSubmenuMailsWithoutATemplateOrWithOne)
{
    platform::ABMutableMultiValue emails;
    emails.addValue(QStringLiteral("ann@example.org"), kABEmailWorkLabel);
    ASSERT_TRUE(ann->setValueForProperty(emails.toVariant(), kABEmailProperty));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    CommandsTestMailTemplates templates;
    templates.mailTemplate.setProperty("uniqueId", QStringLiteral("t-7"));
    Registered registered(&templates, {QStringLiteral("WABAddressBookMailTemplates")});
    QStringList plainTo, templateTo;
    QString templateId;
    WABKExternalActions::setMailSender([&plainTo](const QStringList &addresses, bool) {
        plainTo = addresses;
        return true;
    });
    WABKExternalActions::setTemplateMailSender([&](const WABKExternalActions::TemplateMail &mail) {
        templateTo = mail.addresses;
        templateId = mail.templateUniqueId;
        return true;
    });

    QMenu *actions = browser()->actionsButton()->menu();
    QMenu *mail = nullptr;
    for (QAction *item : actions->actions())
        if (item->menu() && item->text() == QStringLiteral("Send Email"))
            mail = item->menu();
    ASSERT_TRUE(mail) << "a submenu";
    const auto annRow = [&] {
        const QList<WCKPersonPtr> shown = browser()->displayedContacts();
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row)->uniqueId() == ann->uniqueId())
                return row;
        return -1;
    };
    selectRows({annRow()});
    Q_EMIT actions->aboutToShow();
    EXPECT_TRUE(mail->menuAction()->isEnabled()) << "a contact with an address";
    Q_EMIT mail->aboutToShow();
    EXPECT_EQ(templates.fills, 1);
    ASSERT_GE(mail->actions().size(), 3);
    QAction *plain = mail->actions().first();
    EXPECT_EQ(plain->text(), QStringLiteral("Without Template"));
    EXPECT_TRUE(plain->isEnabled());
    plain->trigger();
    EXPECT_EQ(plainTo, QStringList{QStringLiteral("ann@example.org")});
    mail->actions().last()->trigger();
    EXPECT_EQ(templateId, QStringLiteral("t-7"));
    EXPECT_EQ(templateTo, QStringList{QStringLiteral("ann@example.org")});

    // Two rows, one with an address: the actions pop-up mails them, but as
    // the table's context menu the phone and mail items are off.
    const int other = annRow() == 0 ? 1 : 0;
    selectRows({annRow(), other});
    Q_EMIT actions->aboutToShow();
    EXPECT_TRUE(mail->menuAction()->isEnabled()) << "one of the two has an address";
    QTableView *table = browser()->tableView();
    QWidget *window = table->window();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint onAnn = table->visualRect(table->model()->index(annRow(), 1)).center();
    ASSERT_TRUE(table->indexAt(onAnn).isValid());
    Q_EMIT table->customContextMenuRequested(onAnn);
    EXPECT_TRUE(actions->isVisible());
    EXPECT_EQ(browser()->selectedObjects().size(), 2) << "a click on a selected row keeps the selection";
    EXPECT_FALSE(mail->menuAction()->isEnabled()) << "Send Email with two rows";
    for (QAction *item : actions->actions())
        if (item->text() == QStringLiteral("Large Type") || item->text() == QStringLiteral("Dial..."))
            EXPECT_FALSE(item->isEnabled()) << qPrintable(item->text());
    actions->hide();
    Q_EMIT actions->aboutToShow();
    EXPECT_TRUE(mail->menuAction()->isEnabled()) << "the pop-up of the bar again";

    // Nobody to write to: the submenu is off.
    selectRows({});
    Q_EMIT actions->aboutToShow();
    EXPECT_FALSE(mail->menuAction()->isEnabled());
    WABKExternalActions::setMailSender({});
    WABKExternalActions::setTemplateMailSender({});
}

TEST_F(ContactSharingBrowser, MailAndPrintUseTheProgramsRoutines)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    struct Sent {
        QStringList addresses;
        bool editor = false;
        QString templateId;
        int count = 0;
    };
    auto sent = std::make_shared<Sent>();
    WABKExternalActions::setMailSender([sent](const QStringList &addresses, bool editor) {
        sent->addresses = addresses;
        sent->editor = editor;
        ++sent->count;
        return true;
    });
    WABKExternalActions::setTemplateMailSender([sent](const WABKExternalActions::TemplateMail &mail) {
        sent->addresses = mail.addresses;
        sent->templateId = mail.templateUniqueId;
        ++sent->count;
        return true;
    });
    selectRows({});
    EXPECT_FALSE(browsing()->sendMailTo(nullptr)) << "no recipient";
    selectRows({0, 1});
    const QList<WCKPersonPtr> two = browser()->selectedObjects();
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(browsing()->sendMailTo(nullptr));
    EXPECT_FALSE(sent->editor);
    testDefaults().setInteger(1, QStringLiteral("MailActionIndex"));
    EXPECT_TRUE(browsing()->sendMailTo(nullptr));
    EXPECT_TRUE(sent->editor) << "MailActionIndex 1 opens the message editor";
    testDefaults().removeObjectForKey(QStringLiteral("MailActionIndex"));

    QObject mailTemplate;
    mailTemplate.setProperty("uniqueId", QStringLiteral("t-1"));
    QMenu templates(QStringLiteral("Send Mail"));
    QAction *withTemplate = templates.addAction(QStringLiteral("Greeting"));
    withTemplate->setData(QVariant::fromValue<QObject *>(&mailTemplate));
    EXPECT_TRUE(browsing()->sendMailTo(withTemplate));
    EXPECT_EQ(sent->templateId, QStringLiteral("t-1"));
    QAction *own = templates.addAction(QStringLiteral("Send Mail"));
    const int before = sent->count;
    EXPECT_FALSE(browsing()->sendMailTo(own)) << "the submenu's own item sends nothing";
    EXPECT_EQ(sent->count, before);
    WABKExternalActions::setMailSender({});
    WABKExternalActions::setTemplateMailSender({});

    // Print: without the program's print templates the window opens with
    // no template to choose; with them it takes them. The selection is
    // printed, or every contact shown when none is selected.
    {
        std::unique_ptr<WABKContactPrintController> bare(qobject_cast<WABKContactPrintController *>(browsing()->print(nullptr)));
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->contactsArray(), two);
        EXPECT_EQ(bare->dataSource(), nullptr);
        EXPECT_FALSE(bare->templatesEnabled());
    }
    QObject printModel;
    Registered model(&printModel, {QStringLiteral("WABContactPrintModel")});
    auto *printing = qobject_cast<WABKContactPrintController *>(browsing()->print(nullptr));
    ASSERT_TRUE(printing);
    EXPECT_EQ(printing->contactsArray(), two);
    EXPECT_EQ(printing->dataSource(), &printModel);
    selectRows({});
    QPointer<WABKContactPrintController> last = qobject_cast<WABKContactPrintController *>(browsing()->print(nullptr));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->contactsArray().size(), browser()->displayedContacts().size());
    last->window()->close();
}

TEST_F(ContactSharingBrowser, ThePeersMenuItemSelectsItsNodeAndDragsAreMarkedForTheContactList)
{
    ASSERT_TRUE(connect());
    FakeProgram program;
    Registered names(&program, {QStringLiteral("WABController"), QStringLiteral("WABContactPluginController"),
                                   QStringLiteral("WABAddressBookController")});
    QMenu *peers = browsing()->pluginMenuItem()->menu();
    ASSERT_TRUE(peers);
    browsing()->fillPluginMenu(peers);
    ASSERT_EQ(peers->actions().size(), 1);
    peers->actions().first()->trigger();
    EXPECT_EQ(program.calls, (QStringList{QStringLiteral("contacts"), QStringLiteral("select")}));
    EXPECT_EQ(program.selected, browsing()->pluginContactNode());
    EXPECT_EQ(program.selected, ownerAtClient()->pluginNode());

    QAction gone(QStringLiteral("Gone"));
    gone.setData(QStringLiteral("no-such-peer"));
    EXPECT_EQ(browsing()->pluginMenuAction(&gone), nullptr);
    EXPECT_EQ(program.calls.size(), 2) << "a peer gone selects nothing";

    // The contact list takes our drags only when it marked them itself.
    ASSERT_TRUE(showOwner());
    std::unique_ptr<QMimeData> dragged(browsing()->dragMimeData(browser()->allSortedContacts().mid(0, 1)));
    EXPECT_EQ(dragged->data(QStringLiteral("application/x-test-origin")), QByteArrayLiteral("here"));
}

// Two sharers: one entry per peer, titled with its name, in the order of the
// group node's children; choosing the second one selects that peer's node.
TEST_F(ContactSharingBrowser, WithTwoSharersThePeersMenuListsEachInTheGroupsOrder)
{
    ASSERT_TRUE(connect());
    const std::unique_ptr<ContactSharingCopy> second = connectedCopy(QStringLiteral("127.0.0.4"), QStringLiteral("second-"), true);
    ASSERT_TRUE(second);
    ASSERT_TRUE(waitForSharers(2));
    FakeProgram program;
    Registered names(&program, {QStringLiteral("WABController"), QStringLiteral("WABContactPluginController")});
    QMenu *peers = browsing()->pluginMenuItem()->menu();
    ASSERT_TRUE(peers);
    browsing()->fillPluginMenu(peers);
    // Both copies here share one book, so one name: the peers' ids tell the
    // entries apart.
    QStringList titles, ids, wantedTitles, wantedIds;
    for (QAction *item : peers->actions()) {
        titles << item->text();
        ids << item->data().toString();
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    const WFKNodeList children = browsing()->pluginContactNode()->children();
    for (const WFKNodePtr &child : children) {
        wantedTitles << child->nodeData().toMap().value(QStringLiteral("Name")).toString();
        wantedIds << child->nodeData().toMap().value(QStringLiteral("UID")).toString();
    }
    // The group lists its children in the order the peer holds its
    // connections, which need not be the order they came in.
    QStringList sharers = wantedIds;
    sharers.sort();
    EXPECT_EQ(sharers, (QStringList{owner->id(), second->id()}));
    EXPECT_EQ(titles, wantedTitles);
    EXPECT_EQ(ids, wantedIds);
    peers->actions().last()->trigger();
    EXPECT_EQ(program.selected, children.last());
    client->peer()->stopPeer();
    second->peer()->stopPeer();
}

// The import button hands copies of the selected contacts to the contact
// list's import, which asks about namesakes before anything is added.
TEST_F(ContactSharingBrowser, ImportingSelectedContactsGoesThroughTheContactListsImport)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    FakeProgram program;
    Registered names(&program, {QStringLiteral("WABAddressBookController")});
    selectRows({});
    browsing()->copyContact(nullptr);
    EXPECT_TRUE(program.calls.isEmpty()) << "nothing selected: nothing imported";
    selectRows({0}); // Ann, with her picture
    const WCKPersonPtr shownAnn = browser()->selectedObjects().value(0);
    ASSERT_TRUE(shownAnn);
    browsing()->copyContact(nullptr);
    EXPECT_EQ(program.calls, QStringList{QStringLiteral("import")});
    ASSERT_EQ(program.imported.size(), 1);
    const WCKPersonPtr copy = program.imported.first();
    EXPECT_NE(copy->uniqueId(), shownAnn->uniqueId());
    EXPECT_TRUE(copy->uniqueId().endsWith(QStringLiteral(":ABPerson")));
    EXPECT_EQ(copy->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(copy->imageData(), shownAnn->imageData());
}

#include "CommandsTest.moc"

// Edit > Copy while the shared table has the focus: the menu's command
// starts at the table and reaches the controller.
TEST_F(ContactSharingBrowser, TheCopyCommandOfTheTableCopiesTheSelectedContacts)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QAction item;
    platform::ResponderChain::bindAction(&item, "copy:");
    browser()->tableView()->clearSelection();
    EXPECT_FALSE(platform::ResponderChain::validateAction(&item, browser()->tableView())) << "nothing selected, nothing to copy";
    selectRows({0});
    const QString name = browser()->selectedObjects().first()->displayFullName();
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(platform::ResponderChain::validateAction(&item, browser()->tableView()));
    EXPECT_TRUE(platform::ResponderChain::sendAction("copy:", &item, browser()->tableView()));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->text().startsWith(name + QLatin1Char('\n'))) << copied->text().toStdString();
}
