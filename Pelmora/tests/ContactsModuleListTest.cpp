#include "ContactsModuleFixture.h"

#include "WABKPeoplePicker.h"
#include "WABAddressBookDetailsViewController.h"
#include "WABAddressBookDocumentDelegate.h"
#include "WABCategoryPanelController.h"
#include "WABContactColumns.h"
#include "WABContactLocalWindowController.h"
#include "WABContactTableModel.h"
#include "WABGroupOvDelegate.h"
#include "WABGroupTree.h"
#include "WABNodeListModel.h"
#include "WABPropertyObject.h"

#include "WABContactTableView.h"
#include "WTKColumnsManagement.h"
#include "WABGroupView.h"
#include "WABKDetailsServiceController.h"
#include "WABKDetailsView.h"
#include "WABKIdentityRowView.h"
#include "WABContactTemplateController.h"
#include "WABMetalOnOffButton.h"
#include "WTKDetailsView.h"
#include "WTKScrollView.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserAccount.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include "platform/ui/ImageFlowView.h"
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>

using platform::ABMultiValue;
using platform::ABMutableMultiValue;

namespace {

QVariant multiOf(std::initializer_list<std::pair<QString, QString>> entries)
{
    ABMutableMultiValue list;
    for (const auto &[label, value] : entries)
        list.addValue(value, label);
    return list.toVariant();
}

// The events model as the details pane reaches it: records the contacts
// whose birthday it is asked to remember.
class BirthdayEventsProbe : public QObject
{
    Q_OBJECT
public:
    explicit BirthdayEventsProbe(QList<WCKPersonPtr> *remembered)
        : m_remembered(remembered)
    {
    }
    Q_INVOKABLE void addBirthdayForContactPerson(const WCKPersonPtr &contact) { m_remembered->append(contact); }

private:
    QList<WCKPersonPtr> *m_remembered;
};

} // namespace

TEST_F(ContactsModuleTest, SelectionChangesAreCoalescedOnTheClock)
{
    WABAddressBookController &controller = startList();
    const int before = controller.selectionUpdates();
    // Three changes within 0.2 s: one update, 0.2 s after the last.
    controller.selectContacts({person(alice)});
    clock.advance(50);
    controller.selectContacts({person(bob)});
    clock.advance(50);
    controller.selectContacts({person(carol)});
    clock.advance(199);
    EXPECT_EQ(controller.selectionUpdates(), before);
    clock.advance(1);
    EXPECT_EQ(controller.selectionUpdates(), before + 1);
    EXPECT_EQ(controller.detailsViewController()->owner(), person(carol));
    EXPECT_EQ(controller.statusText(), QStringLiteral("1 contact selected"));

    // Two rows or fewer: at once.
    controller.updateDisplayViewWithItem(controller.groups()->findNodeForUid(work->uniqueId()), false);
    const int atOnce = controller.selectionUpdates();
    controller.selectContacts({person(alice), person(carol)});
    EXPECT_EQ(controller.selectionUpdates(), atOnce + 1);
    EXPECT_EQ(controller.statusText(), QStringLiteral("2 contacts selected"));
    EXPECT_EQ(controller.detailsViewController()->currentPageIdentifier(), QStringLiteral("multi"));

    // A cover chosen in the flow updates the details 0.5 s later.
    controller.updateDisplayViewWithItem(controller.groups()->ABNode(), false);
    controller.showCoverFlow(true);
    clock.advance(1000);
    const int covers = controller.selectionUpdates();
    controller.coverFlowView()->setSelectedIndex(3);
    clock.advance(499);
    EXPECT_EQ(controller.selectionUpdates(), covers);
    clock.advance(1);
    EXPECT_EQ(controller.selectionUpdates(), covers + 1);
    EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{controller.displayedContacts().at(3)}));
}

// Contacts given to select in any order: the flow shows the last row of the
// selection, not the first contact given.
TEST_F(ContactsModuleTest, SelectingContactsShowsTheLastSelectedRowInTheFlow)
{
    WABAddressBookController &controller = startList();
    controller.updateDisplayViewWithItem(controller.groups()->ABNode(), false);
    controller.showCoverFlow(true);
    const QList<WCKPersonPtr> &shown = controller.displayedContacts();
    ASSERT_GE(shown.size(), 3);
    controller.selectContacts({shown.at(0), shown.at(2)});
    EXPECT_EQ(controller.coverFlowView()->selectedIndex(), 2);
    controller.selectContacts({shown.at(1)});
    EXPECT_EQ(controller.coverFlowView()->selectedIndex(), 1);
    controller.selectContacts({shown.at(2), shown.at(1)});
    EXPECT_EQ(controller.coverFlowView()->selectedIndex(), 2);
    controller.selectContacts({shown.at(1)});
    EXPECT_EQ(controller.coverFlowView()->selectedIndex(), 1);
}

// The covers open on the row chosen last among the selected ones.
TEST_F(ContactsModuleTest, TheCoversOpenOnTheRowChosenLast)
{
    WABAddressBookController &controller = startList();
    controller.updateDisplayViewWithItem(controller.groups()->ABNode(), false);
    ASSERT_GE(controller.displayedContacts().size(), 3);
    WABContactTableView *table = controller.contactTableView();
    QItemSelectionModel *selection = table->selectionModel();
    const auto flags = QItemSelectionModel::Rows;
    // Row 2 clicked, then row 0 added to it.
    selection->setCurrentIndex(table->model()->index(2, 0), QItemSelectionModel::ClearAndSelect | flags);
    selection->setCurrentIndex(table->model()->index(0, 0), QItemSelectionModel::Select | flags);
    controller.showCoverFlow(true);
    EXPECT_EQ(controller.coverFlowView()->selectedIndex(), 0);
}

// A category set from the category panel on the contacts selected in the
// list is saved; the list, sorted by name or by category, keeps the same
// contacts selected, and the panel, asked again, still shows them.
TEST_F(ContactsModuleTest, TheCategoryPanelChangesTheSelectedContactsAndKeepsThemSelected)
{
    WABCategoryPanelController panel([](qint16) {
        return QList<WABCategoryPanelModel::Category>{
            {"0", "No Category", Qt::black}, {"1", "Work", Qt::blue}, {"2", "Home", Qt::red}};
    });
    panel.categoryPanel();
    WABAddressBookController &controller = startList();
    for (const char *sorting : {"Name", "Category"}) {
        SCOPED_TRACE(sorting);
        if (QLatin1String(sorting) == QLatin1String("Category"))
            controller.sortContactsByProperty(QStringLiteral("Category"), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isSorting(); }));
        const QList<WCKPersonPtr> chosen{person(alice), person(carol)};
        controller.selectContacts(chosen);
        clock.advance(1000);
        panel.reloadWithSelectedObjectsFromResponder(controller.contactTableView());
        ASSERT_EQ(panel.model().records().size(), 2);

        const int row = QLatin1String(sorting) == QLatin1String("Name") ? 2 : 1;
        panel.setCheckedAtRow(row, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isSorting(); }));
        clock.advance(1000);
        QCoreApplication::processEvents();
        for (const WCKPersonPtr &person : chosen)
            EXPECT_TRUE(person->categoryIds().contains(QString::number(row)));
        EXPECT_FALSE(store->hasUnsavedChanges());
        EXPECT_EQ(names(controller.selectedObjects()), names(chosen));
        panel.reloadWithSelectedObjectsFromResponder(controller.contactTableView());
        ASSERT_EQ(panel.model().records().size(), 2);
        EXPECT_EQ(panel.categoriesTableView()->item(row, 0)->checkState(), Qt::Checked);
    }
}

TEST_F(ContactsModuleTest, ANewContactSavedUnderAGroupIsMemberFirstRowAndSelected)
{
    WABAddressBookController &controller = startList();
    const WFKNodePtr workNode = controller.groups()->findNodeForUid(work->uniqueId());
    controller.updateDisplayViewWithItem(workNode, false);
    WCKPersonPtr fresh = WCKPerson::create();
    WCKPersonPtr edited = WCKEditableCopyPerson::copyOfPerson(*fresh);
    edited->setValueForProperty(QStringLiteral("Zoe"), platform::kABFirstNameProperty);
    edited->setValueForProperty(QStringLiteral("Young"), platform::kABLastNameProperty);
    const WCKPersonPtr saved = controller.saveEditedContact(edited, fresh);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->displayName(), QStringLiteral("Zoe Young"));
    EXPECT_EQ(controller.displayedContacts().first(), saved);
    EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{saved}));
    QStringList members;
    for (const WCKPersonPtr &member : group(work)->members())
        members << member->uniqueId();
    EXPECT_TRUE(members.contains(saved->uniqueId()));
    EXPECT_EQ(WABNodeCount(*workNode), 3);
    // Stored: a second book on the file reads it.
    const auto stored = reopen()->recordForUniqueId(saved->uniqueId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->valueForProperty(platform::kABLastNameProperty).toString(), QStringLiteral("Young"));
}

TEST_F(ContactsModuleTest, ANewContactUnderACategoryLeavesItsCountRight)
{
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("WABGroupViewFilter"));
    WABAddressBookController &controller = startList();
    const WFKNodePtr none = controller.groups()->findNodeForUid(QStringLiteral("0"));
    ASSERT_TRUE(none);
    const int count = WABNodeCount(*none);
    controller.updateDisplayViewWithItem(none, false);
    WCKPersonPtr fresh = WCKPerson::create();
    WCKPersonPtr edited = WCKEditableCopyPerson::copyOfPerson(*fresh);
    edited->setValueForProperty(QStringLiteral("Nina"), platform::kABFirstNameProperty);
    controller.saveEditedContact(edited, fresh);
    EXPECT_EQ(WABNodeCount(*none), count);
}

TEST_F(ContactsModuleTest, AnEditedContactLosesEmptyEntries)
{
    WABAddressBookController &controller = startList();
    person(bob)->setValueForProperty(multiOf({{platform::kABHomeLabel, QStringLiteral("555 1234")}}),
                                     platform::kABPhoneProperty);
    WCKPersonPtr edited = WCKEditableCopyPerson::copyOfPerson(*person(bob));
    edited->setValueForProperty(multiOf({{platform::kABWorkLabel, QString()},
                                         {platform::kABHomeLabel, QStringLiteral("bob@example.org")}}),
                                platform::kABEmailProperty);
    edited->setValueForProperty(ABMutableMultiValue().toVariant(), platform::kABURLsProperty);
    edited->setValueForProperty(multiOf({{platform::kABHomeLabel, QString()}}), platform::kABPhoneProperty);
    // Entries are read back from the last one to the first; only empty ones go.
    const WCKPersonPtr saved = controller.saveEditedContact(edited, person(bob));
    ASSERT_EQ(saved, person(bob));
    const auto emails = ABMultiValue::fromVariant(saved->valueForProperty(platform::kABEmailProperty));
    ASSERT_TRUE(emails);
    EXPECT_EQ(emails->count(), 1);
    EXPECT_EQ(emails->valueAtIndex(0).toString(), QStringLiteral("bob@example.org"));
    const auto phones = ABMultiValue::fromVariant(saved->valueForProperty(platform::kABPhoneProperty));
    EXPECT_TRUE(!phones || phones->count() == 0);
    // A list that was empty already is removed.
    EXPECT_FALSE(ABMultiValue::fromVariant(saved->valueForProperty(platform::kABURLsProperty)));
    EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{saved}));
}

// A new contact is cleaned as an edited one is: the empty rows its editor
// offered do not reach the store.
TEST_F(ContactsModuleTest, ANewContactLosesEmptyEntriesToo)
{
    WABAddressBookController &controller = startList();
    WCKPersonPtr fresh = WCKPerson::create();
    WCKPersonPtr edited = WCKEditableCopyPerson::copyOfPerson(*fresh);
    edited->setValueForProperty(QStringLiteral("Nora"), platform::kABFirstNameProperty);
    edited->setValueForProperty(multiOf({{platform::kABWorkLabel, QString()},
                                         {platform::kABHomeLabel, QStringLiteral("nora@example.org")}}),
                                platform::kABEmailProperty);
    edited->setValueForProperty(multiOf({{platform::kABHomeLabel, QString()}}), platform::kABPhoneProperty);
    const WCKPersonPtr saved = controller.saveEditedContact(edited, fresh);
    ASSERT_TRUE(saved);
    const auto stored = reopen()->recordForUniqueId(saved->uniqueId());
    ASSERT_TRUE(stored);
    const auto emails = ABMultiValue::fromVariant(stored->valueForProperty(platform::kABEmailProperty));
    ASSERT_TRUE(emails);
    EXPECT_EQ(emails->count(), 1);
    EXPECT_EQ(emails->valueAtIndex(0).toString(), QStringLiteral("nora@example.org"));
    const auto phones = ABMultiValue::fromVariant(stored->valueForProperty(platform::kABPhoneProperty));
    EXPECT_TRUE(!phones || phones->count() == 0);
}

TEST_F(ContactsModuleTest, QuickEditOffersEmptyRowsAndSavesThroughTheList)
{
    startList();
    WABAddressBookDetailsViewController *details = showInDetails(person(dave));
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_EQ(details->detailsBox()->title(), QStringLiteral("Quick Edit"));
    EXPECT_TRUE(details->editButton()->state());
    const WCKPersonPtr copy = details->editedOwner();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, person(dave));
    for (const QString &property : WABAddressBookController::multiValueProperties())
        EXPECT_TRUE(ABMultiValue::fromVariant(copy->valueForProperty(property))) << property.toStdString();
    // While editing, another selection leaves the pane alone.
    details->displayOwners({person(alice)});
    EXPECT_EQ(details->owner(), person(dave));
    auto *nickname = qobject_cast<QLineEdit *>(details->contactDetailsView()->view(platform::kABNicknameProperty));
    ASSERT_TRUE(nickname);
    nickname->setText(QStringLiteral("Quick"));
    Q_EMIT nickname->editingFinished();
    EXPECT_EQ(copy->valueForProperty(platform::kABNicknameProperty).toString(), QStringLiteral("Quick"));
    EXPECT_TRUE(person(dave)->valueForProperty(platform::kABNicknameProperty).toString().isEmpty());
    details->quickEdit();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(details->detailsBox()->title(), QStringLiteral("Details"));
    EXPECT_FALSE(details->editButton()->state());
    EXPECT_EQ(person(dave)->valueForProperty(platform::kABNicknameProperty).toString(), QStringLiteral("Quick"));
    EXPECT_FALSE(ABMultiValue::fromVariant(person(dave)->valueForProperty(platform::kABPhoneProperty)));
}

// The contact card and its edition panel ask the list: editing is refused
// while the details pane edits the same contact, the document edits a copy
// of the contact it shows, and its save writes the copy back to the store.
TEST_F(ContactsModuleTest, ContactDocumentsAskTheListBeforeEditingAndSaveThroughIt)
{
    WABAddressBookController &controller = startList();
    WABAddressBookDocumentDelegate delegate(&controller);
    EXPECT_EQ(delegate.contactOrigin(), QStringLiteral("Local AddressBook"));
    EXPECT_TRUE(delegate.shouldAllowCategories() && delegate.shouldAllowEditCategories() && delegate.shouldAllowProjects()
                && delegate.shouldAllowRating() && delegate.shouldAllowWindowExtension()
                && delegate.shouldAllowRolesInEnterpriseGroups());

    QObject daveDocument;
    daveDocument.setProperty("displayedContact", QVariant::fromValue(person(dave)));
    QObject aliceDocument;
    aliceDocument.setProperty("displayedContact", QVariant::fromValue(person(alice)));
    EXPECT_TRUE(delegate.shouldEditDocument(&daveDocument));
    WABAddressBookDetailsViewController *details = showInDetails(person(dave));
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_FALSE(delegate.shouldEditDocument(&daveDocument)) << "the pane edits that contact";
    EXPECT_TRUE(delegate.shouldEditDocument(&aliceDocument));
    details->quickEdit();
    ASSERT_FALSE(details->isQuickEditing());
    EXPECT_TRUE(delegate.shouldEditDocument(&daveDocument));

    delegate.willEditDocument(&aliceDocument);
    const auto copy = aliceDocument.property("editedContact").value<WCKPersonPtr>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, person(alice));
    copy->setValueForProperty(QStringLiteral("Ally"), platform::kABNicknameProperty);
    EXPECT_NE(person(alice)->valueForProperty(platform::kABNicknameProperty).toString(), QStringLiteral("Ally"))
        << "the copy alone holds the edit until the save";
    delegate.saveDocument(&aliceDocument);
    EXPECT_EQ(person(alice)->valueForProperty(platform::kABNicknameProperty).toString(), QStringLiteral("Ally"));
    const auto stored = reopen()->recordForUniqueId(person(alice)->uniqueId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->valueForProperty(platform::kABNicknameProperty).toString(), QStringLiteral("Ally"));

    // A document that shows no contact gets no copy.
    QObject emptyDocument;
    delegate.willEditDocument(&emptyDocument);
    EXPECT_FALSE(emptyDocument.property("editedContact").isValid());
}

// A picture taken during a quick edit saves the address book at once; a
// picture taker cancelled saves nothing.
TEST_F(ContactsModuleTest, APictureTakenInAQuickEditSavesTheAddressBookAtOnce)
{
    WABAddressBookController &controller = startList();
    controller.selectContacts({person(dave)});
    controller.delayedTableViewSelectionDidChange();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    ASSERT_EQ(details->owner(), person(dave));
    QImage square(48, 48, QImage::Format_RGB32);
    square.fill(Qt::red);
    bool confirm = false;
    details->setPictureTaker([&](const QImage &, QImage *output) {
        *output = square;
        return confirm;
    });
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    person(alice)->setValueForProperty(QStringLiteral("pending"), platform::kABNoteProperty);
    ASSERT_TRUE(store->hasUnsavedChanges());
    details->addPhotoActivated();
    EXPECT_TRUE(store->hasUnsavedChanges()) << "a cancelled picture saves nothing";
    confirm = true;
    details->addPhotoActivated();
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_FALSE(details->editedOwner()->rawImageData().isEmpty());
    details->quickEdit();
    EXPECT_FALSE(details->isQuickEditing());
}

TEST_F(ContactsModuleTest, AnotherProcessesSavePulsesTheSourceAndUpdatesCounts)
{
    WABAddressBookController &controller = startList();
    WABContactPluginController *sources = WABContactPluginController::sharedInstance();
    auto stranger = platform::ABPerson::create();
    stranger->setValueForProperty(QStringLiteral("Stranger"), platform::kABFirstNameProperty);
    ASSERT_TRUE(book->addRecord(stranger));
    Q_EMIT book->databaseChangedExternally({{platform::kABInsertedRecords, QStringList{stranger->uniqueId()}}});
    EXPECT_TRUE(sources->isPulsing(controller.pluginNode()));
    EXPECT_EQ(WABNodeCount(*controller.pluginNode()), 6);
    EXPECT_EQ(WABNodeCount(*controller.groups()->ABNode()), 6);
    EXPECT_EQ(controller.displayedContacts().size(), 6);
    clock.advance(999);
    EXPECT_TRUE(sources->isPulsing(controller.pluginNode()));
    clock.advance(1);
    EXPECT_FALSE(sources->isPulsing(controller.pluginNode()));
    // A change of this process does not pulse.
    person(alice)->setValueForProperty(QStringLiteral("x"), platform::kABNoteProperty);
    ASSERT_TRUE(store->save());
    EXPECT_FALSE(sources->isPulsing(controller.pluginNode()));
}

TEST_F(ContactsModuleTest, ColumnsRestoreSaveAndTypeSelect)
{
    const QStringList available{platform::kABPersonFlags, QStringLiteral("displayName"), platform::kABEmailProperty,
                                kWCKRatingProperty};
    const auto visible = WABContactColumns::restoreVisible(
        {QStringLiteral("gone"), QStringLiteral("displayName"), platform::kABEmailProperty},
        {QVariant(10), QVariant(140), QVariant()}, available);
    ASSERT_EQ(visible.size(), 2);
    EXPECT_EQ(visible[0].identifier, QStringLiteral("displayName"));
    EXPECT_EQ(visible[0].width, std::optional<double>(140)); // its own index, not the unknown one's
    EXPECT_EQ(visible[1].width, std::nullopt);
    EXPECT_FALSE(WABContactColumns::columnCanHide(platform::kABPersonFlags));
    EXPECT_TRUE(WABContactColumns::columnCanHide(QStringLiteral("displayName")));
    EXPECT_EQ(WABContactColumns::resetToDefaults({platform::kABPersonFlags, QStringLiteral("hasNote"),
                                                  platform::kABTitleProperty, QStringLiteral("displayName"),
                                                  kWCKCustomFieldProperty + QStringLiteral(":Primary")}),
              (QStringList{platform::kABPersonFlags, QStringLiteral("hasNote"), QStringLiteral("displayName")}));

    struct TypeSelect { int selected; const char *typed; qint64 order; int expected; };
    const QStringList rows{"Albert", "Alice", "Bernard", "Béatrice", "Carl"};
    const TypeSelect cases[] = {
        // Accents do not count; a text longer than the row compares the whole row, then searches on.
        {0, "al", -1, 0}, {0, "b", -1, 2}, {0, "bé", -1, 2}, {0, "béa", -1, 3}, {4, "a", -1, 1}, {0, "albertina", -1, -1},
        {0, "z", -1, -1}, {-1, "a", -1, -1},
    };
    for (const TypeSelect &c : cases)
        EXPECT_EQ(WABContactColumns::typeSelectRow(rows, c.selected, QString::fromUtf8(c.typed), c.order), c.expected)
            << c.typed << " from " << c.selected;
    EXPECT_FALSE(WABContactColumns::typeSelectAllowed(kWCKRatingProperty));
    EXPECT_TRUE(WABContactColumns::typeSelectAllowed(QStringLiteral("displayName")));

    // The table of a fresh installation, then a saved set with an unknown column.
    WABAddressBookController &controller = startList();
    EXPECT_EQ(controller.visibleColumns(), WABContactColumns::defaultVisibleColumns());
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setObject(QVariantList{QStringLiteral("displayName"), QStringLiteral("nothing"), platform::kABEmailProperty},
                       QStringLiteral("3.0_ContactTableViewColumns"));
    settings.setObject(QVariantList{150, 60, 170}, QStringLiteral("3.0_ContactTableViewColumnsSize"));
    controller.restoreColumns();
    EXPECT_EQ(controller.visibleColumns(),
              (QStringList{QStringLiteral("displayName"), platform::kABEmailProperty, platform::kABPersonFlags}));
    EXPECT_EQ(controller.visibleColumnWidths().mid(0, 2), (QList<int>{150, 170}));
    controller.saveColumns();
    EXPECT_EQ(settings.arrayForKey(QStringLiteral("3.0_ContactTableViewColumns")).size(), 3);
}

// Typing in the list picks a row by the shown text of the sort column, from
// the selected row on in the list's direction; the icon and rating columns
// take no typing. A header click keeps the chosen persons chosen and shows
// the first of them.
TEST_F(ContactsModuleTest, TypingSelectsByTheSortColumnAndASortShowsTheFirstChosenPerson)
{
    WABAddressBookController &controller = startList();
    WABContactTableView *table = controller.contactTableView();
    ASSERT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand", "Carol Durand", "Dave Petit", "Ève Lefèvre"}));
    const auto rowOf = [&](const abtest::ABPersonPtr &p) { return int(controller.displayedContacts().indexOf(person(p))); };

    struct Case { const char *sortedBy; bool descending; const abtest::ABPersonPtr *from; const char *typed; const abtest::ABPersonPtr *expected; };
    const Case cases[] = {
        {"displayName", false, &alice, "al", &alice},
        {"displayName", false, &alice, "c", &carol},
        {"displayName", false, &dave, "b", &bob},   // backward from a row that sorts after the text
        {"displayName", false, &alice, "eve", &eve}, // accents do not count
        {"displayName", false, &alice, "zed", nullptr},
        {"displayName", true, &alice, "c", &carol},  // descending: backward up the list
        {"displayName", true, &eve, "b", &bob},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.descending ? " descending" : " ascending"));
        if ((controller.sortingOrder() == 1) != c.descending)
            controller.didClickTableColumn(QString::fromLatin1(c.sortedBy));
        controller.selectContacts({person(*c.from)});
        const std::optional<int> row = controller.tableViewNextTypeSelectMatch(table, QString::fromUtf8(c.typed));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(*row, c.expected ? rowOf(*c.expected) : -1);
    }
    // No typing while the list is sorted by stars, and none without a chosen row.
    controller.didClickTableColumn(kWCKRatingProperty);
    controller.selectContacts({person(alice)});
    EXPECT_EQ(controller.tableViewNextTypeSelectMatch(table, QStringLiteral("a")), -1);
    controller.didClickTableColumn(QStringLiteral("displayName"));
    table->clearSelection();
    EXPECT_EQ(controller.tableViewNextTypeSelectMatch(table, QStringLiteral("a")), -1);

    // Keys typed into the table reach it.
    controller.selectContacts({person(alice)});
    QTest::keyClicks(table, QStringLiteral("d"));
    EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{person(dave)}));

    // The first and the last row chosen, the order reversed by a click on
    // the sorted header: both stay chosen and the first row is the one shown.
    const QSize small(300, table->horizontalHeader()->sizeHint().height() + 2 * table->verticalHeader()->defaultSectionSize());
    QResizeEvent resized(small, table->size());
    table->resize(small);
    QCoreApplication::sendEvent(table, &resized);
    controller.selectContacts({person(alice), person(eve)});
    table->scrollToBottom();
    const qsizetype before = controller.selectedObjects().size();
    controller.didClickTableColumn(controller.sortingProperty());
    EXPECT_EQ(controller.selectedObjects().size(), before);
    const int first = rowOf(controller.sortingOrder() == 1 ? eve : alice);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(table->rowAt(0), first) << "the first chosen row is brought into view";
}

// Columns keep to their limits whether dragged or restored: the icon and
// rating columns have one width, the text columns a least and a most.
TEST_F(ContactsModuleTest, ColumnsKeepToTheirLimits)
{
    WABAddressBookController &controller = startList();
    QHeaderView *header = controller.contactTableView()->horizontalHeader();
    const auto column = [&](const QString &id) { return controller.tableModel()->columnForIdentifier(id); };
    struct Case { QString id; int asked; int kept; };
    const Case cases[] = {
        {platform::kABPersonFlags, 200, 24}, {kWCKRatingProperty, 40, 94}, {QStringLiteral("displayName"), 10, 90},
        {QStringLiteral("displayName"), 1000, 300}, {QStringLiteral("displayName"), 150, 150},
        {platform::kABOrganizationProperty, 20, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " " + std::to_string(c.asked));
        header->resizeSection(column(c.id), c.asked);
        // The header's own least size may be above an icon column's.
        EXPECT_EQ(header->sectionSize(column(c.id)), std::max(c.kept, header->minimumSectionSize()));
    }
    // A saved width out of bounds is brought within them.
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setObject(QVariantList{QStringLiteral("displayName")}, QStringLiteral("3.0_ContactTableViewColumns"));
    settings.setObject(QVariantList{5}, QStringLiteral("3.0_ContactTableViewColumnsSize"));
    controller.restoreColumns();
    EXPECT_EQ(header->sectionSize(column(QStringLiteral("displayName"))), 90);
}

// The icon columns keep their one width whatever least width the style
// gives the header's sections, hidden at first or not.
TEST_F(ContactsModuleTest, TheIconColumnsHaveTheirOneWidth)
{
    WABAddressBookController &controller = startList();
    QHeaderView *header = controller.contactTableView()->horizontalHeader();
    const std::pair<QString, int> cases[] = {
        {platform::kABPersonFlags, 24}, {QStringLiteral("CONTACT_STATUS"), 24}, {QStringLiteral("hasNote"), 20}};
    for (const auto &[id, width] : cases) {
        SCOPED_TRACE(id.toStdString());
        const int column = controller.tableModel()->columnForIdentifier(id);
        header->setSectionHidden(column, false);
        EXPECT_EQ(header->sectionSize(column), width);
        header->resizeSection(column, width + 30);
        EXPECT_EQ(header->sectionSize(column), width);
    }
}

// The Category column shows the primary category's picture beside its name.
TEST_F(ContactsModuleTest, TheCategoryColumnShowsTheCategorysPicture)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_TRUE(categories);
    WABCategory *clients
        = categories->createCategoryWithName(QStringLiteral("Clients"), QColor(200, 40, 40), WABCategory::personCategoryType);
    ASSERT_TRUE(clients);
    ASSERT_TRUE(categories->save());
    person(carol)->setPrimaryCategoryId(clients->uniqueId());
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    WABContactTableModel *model = controller.tableModel();
    const int column = model->columnForIdentifier(QStringLiteral("Category"));
    ASSERT_GE(column, 0);
    const auto picture = [&](const abtest::ABPersonPtr &p) {
        return model->index(int(controller.displayedContacts().indexOf(person(p))), column)
            .data(Qt::DecorationRole)
            .value<QImage>();
    };
    EXPECT_EQ(model->index(int(controller.displayedContacts().indexOf(person(carol))), column).data().toString(),
              QStringLiteral("Clients"));
    EXPECT_EQ(picture(carol), clients->image());
    EXPECT_FALSE(picture(alice).isNull()) << "No Category has a picture too";
    EXPECT_NE(picture(alice), picture(carol));
}

// The contact list draws the toolkit's lines between its columns, always
// shows its vertical scroller (the horizontal one when the columns are
// wider) and drags rows under the contact card.
TEST_F(ContactsModuleTest, TheListDrawsColumnLinesShowsItsScrollerAndDragsTheContactCard)
{
    WABAddressBookController &controller = startList();
    WABContactTableView *table = controller.contactTableView();
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(table->dragImage(), WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    EXPECT_FALSE(table->dragImage().isNull());
}

TEST_F(ContactsModuleTest, TheColumnMenuShowsAndHidesColumnsAndOffersNewCustomFields)
{
    WABAddressBookController &controller = startList();
    WABContactTableView *table = controller.contactTableView();
    WTKColumnsManagement &columns = table->columnsManagement();
    ASSERT_NE(columns.cornerButton(), nullptr) << "the header's corner pull-down";
    QMenu *menu = columns.popupMenu();
    ASSERT_NE(menu, nullptr);
    // The menu's item of a column (its data is the column).
    const auto item = [menu, &controller](const QString &id) -> QAction * {
        const int column = controller.tableModel()->columnForIdentifier(id);
        for (QAction *action : menu->actions())
            if (action->data().isValid() && action->data().toInt() == column)
                return action;
        return nullptr;
    };

    // A custom field named after the views were built gets its column as the menu opens, shown last.
    person(dave)->setValueForProperty(multiOf({{QStringLiteral("Birthplace"), QStringLiteral("Lyon")}}),
                                      kWCKCustomFieldProperty);
    ASSERT_TRUE(store->save());
    const QString birthplace = WABContactColumns::customFieldIdentifier(QStringLiteral("Birthplace"));
    ASSERT_LT(controller.tableModel()->columnForIdentifier(birthplace), 0);
    columns.menuNeedsUpdate(menu, {});
    ASSERT_GE(controller.tableModel()->columnForIdentifier(birthplace), 0);
    EXPECT_EQ(controller.visibleColumns().last(), birthplace);
    ASSERT_NE(item(birthplace), nullptr);
    EXPECT_TRUE(item(birthplace)->isChecked());

    // The Type column cannot be hidden; another one can, and comes back.
    QAction *type = item(platform::kABPersonFlags);
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->isEnabled());
    QAction *mail = item(platform::kABEmailProperty);
    ASSERT_NE(mail, nullptr);
    columns._wtkMenuItemActivated(mail, {});
    EXPECT_FALSE(controller.visibleColumns().contains(platform::kABEmailProperty));
    // "Reset To Default": the registered columns and Has Comments, no custom field.
    columns._wtkMenuItemDefaultsActivated();
    const QStringList shown = controller.visibleColumns();
    EXPECT_TRUE(shown.contains(platform::kABEmailProperty));
    EXPECT_TRUE(shown.contains(QStringLiteral("hasNote")));
    EXPECT_FALSE(shown.contains(birthplace));
    EXPECT_FALSE(shown.contains(platform::kABTitleProperty));
}

// Custom fields named after the views were built get their columns as the
// column menu opens; the "Primary" column that the built set puts first
// comes then only when someone holds that label.
TEST_F(ContactsModuleTest, TheColumnMenuAddsAPrimaryColumnOnlyWhenItIsHeld)
{
    const struct
    {
        QStringList labels;
        bool primaryColumn;
    } cases[] = {
        {{QStringLiteral("Birthplace")}, false},
        {{QStringLiteral("Birthplace"), QStringLiteral("Primary")}, true},
    };
    const QString primary = WABContactColumns::customFieldIdentifier(QStringLiteral("Primary"));
    const QString birthplace = WABContactColumns::customFieldIdentifier(QStringLiteral("Birthplace"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.labels.join(QLatin1Char(',')).toStdString());
        person(dave)->setValueForProperty(QVariant(), kWCKCustomFieldProperty);
        ASSERT_TRUE(store->save());
        WABAddressBookController &controller = startList();
        const WABContactTableModel *model = controller.tableModel();
        ASSERT_LT(model->columnForIdentifier(primary), 0) << "no custom field anywhere when the views are built";
        ABMutableMultiValue fields;
        for (const QString &label : c.labels)
            fields.addValue(QStringLiteral("Lyon"), label);
        person(dave)->setValueForProperty(fields.toVariant(), kWCKCustomFieldProperty);
        ASSERT_TRUE(store->save());
        WTKColumnsManagement &columns = controller.contactTableView()->columnsManagement();
        columns.menuNeedsUpdate(columns.popupMenu(), {});
        EXPECT_GE(model->columnForIdentifier(birthplace), 0);
        EXPECT_EQ(model->columnForIdentifier(primary) >= 0, c.primaryColumn);
        list.reset();
        WABAddressBookController::resetSharedInstance();
    }
}

TEST_F(ContactsModuleTest, TheCustomFieldsOfThePeopleWhenTheViewsAreBuiltHaveTheirColumns)
{
    // The people's labels are gathered from the controller's making: a
    // person added before the views are built counts as well.
    const struct
    {
        const char *addedBetween;
    } cases[] = {{nullptr}, {"Shoe size"}};
    person(dave)->setValueForProperty(multiOf({{QStringLiteral("Birthplace"), QStringLiteral("Lyon")}}),
                                      kWCKCustomFieldProperty);
    ASSERT_TRUE(store->save());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.addedBetween ? c.addedBetween : "no person added");
        list = std::make_unique<WABAddressBookController>();
        list->setDelayedCalls(&clock);
        if (c.addedBetween)
            addPerson(QStringLiteral("Late"), QStringLiteral("Comer"), [&c](WCKPerson &p) {
                p.setValueForProperty(multiOf({{QString::fromUtf8(c.addedBetween), QStringLiteral("42")}}),
                                      kWCKCustomFieldProperty);
            });
        list->displayView();
        const WABContactTableModel *model = list->tableModel();
        EXPECT_GE(model->columnForIdentifier(WABContactColumns::customFieldIdentifier(QStringLiteral("Birthplace"))), 0);
        EXPECT_GE(model->columnForIdentifier(WABContactColumns::customFieldIdentifier(QStringLiteral("Primary"))), 0);
        if (c.addedBetween)
            EXPECT_GE(model->columnForIdentifier(WABContactColumns::customFieldIdentifier(QString::fromUtf8(c.addedBetween))), 0);
        list.reset();
        WABAddressBookController::resetSharedInstance();
    }
}

// The custom field columns' order: the labels sorted without case, and
// "Primary" put first only when neither the stored labels nor a person has it.
TEST(ContactsModuleCustomFieldColumns, PrimaryLeadsOnlyWhenItIsAdded)
{
    const struct
    {
        QStringList stored;
        QSet<QString> people;
        QStringList expected;
    } cases[] = {
        {{}, {}, {}},
        {{QStringLiteral("zone")}, {QStringLiteral("Anniversary")},
         {QStringLiteral("Primary"), QStringLiteral("Anniversary"), QStringLiteral("zone")}},
        {{QStringLiteral("Primary"), QStringLiteral("Zone")}, {QStringLiteral("anniversary")},
         {QStringLiteral("anniversary"), QStringLiteral("Primary"), QStringLiteral("Zone")}},
        {{}, {QStringLiteral("Primary"), QStringLiteral("Birthplace")},
         {QStringLiteral("Birthplace"), QStringLiteral("Primary")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABContactColumns::customFieldLabels(c.stored, c.people), c.expected) << c.stored.join(u',').toStdString();
}

TEST(ContactsModuleCustomLabels, StoredOnceSortedAndNothingForAnUnknownKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ContactCustomLabel.coredata"));
    {
        WABContactCustomLabelModel labels(path);
        ASSERT_TRUE(labels.hasStore());
        EXPECT_EQ(labels.labels(QStringLiteral("Phone")), std::nullopt);
        labels.addLabel(QStringLiteral("Boat"), QStringLiteral("Phone"));
        labels.addLabel(QStringLiteral("anchor"), QStringLiteral("Phone"));
        labels.addLabel(QStringLiteral("Boat"), QStringLiteral("Phone"));
        labels.addLabel(QStringLiteral("Boat"), QStringLiteral("Email"));
        EXPECT_EQ(labels.labels(QStringLiteral("Phone")), std::optional<QStringList>({"anchor", "Boat"}));
    }
    // Kept in the file: one row per property, one per label of each.
    WABContactCustomLabelModel again(path);
    EXPECT_EQ(again.labelsForProperty(QStringLiteral("Phone")), (QStringList{"anchor", "Boat"}));
    EXPECT_EQ(again.labelsForProperty(QStringLiteral("Email")), (QStringList{"Boat"}));
    EXPECT_EQ(again.labels(QStringLiteral("Address")), std::nullopt);
    const auto count = [&](const QString &entity) {
        return again.managedObjectContext()->executeFetchRequest(platform::FetchRequest(entity)).size();
    };
    EXPECT_EQ(count(QStringLiteral("Property")), 2);
    EXPECT_EQ(count(QStringLiteral("Label")), 3);
}

// A property's row announces each change of its labels as a set mutation
// of "labels", and each label knows the row it belongs to.
TEST(ContactsModuleCustomLabels, APropertysRowAnnouncesTheLabelsAddedAndRemoved)
{
    QTemporaryDir dir;
    WABContactCustomLabelModel labels(dir.filePath(QStringLiteral("ContactCustomLabel.coredata")));
    ASSERT_TRUE(labels.primaryStore());
    labels.addLabel(QStringLiteral("Boat"), QStringLiteral("Phone"));
    platform::ManagedObjectContext *context = labels.managedObjectContext();
    const QList<platform::ManagedObject *> rows =
        context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Property")));
    ASSERT_EQ(rows.size(), 1);
    auto *row = qobject_cast<WABPropertyObject *>(rows.first());
    ASSERT_TRUE(row) << "the row is of the store's own class";
    const auto newLabel = [context](const char *text) {
        platform::ManagedObject *label = context->insertNewObjectForEntityForName(QStringLiteral("Label"));
        label->setValueForKey(QString::fromLatin1(text), QStringLiteral("label"));
        return label;
    };
    platform::ManagedObject *anchor = newLabel("anchor");
    platform::ManagedObject *cable = newLabel("cable");
    platform::ManagedObject *deck = newLabel("deck");
    struct Heard { platform::SetMutation mutation; QList<platform::ManagedObject *> objects; };
    QList<Heard> heard;
    QObject::connect(row, &platform::ManagedObject::setMutated, row,
                     [&heard](const QString &key, platform::SetMutation mutation,
                              const QList<platform::ManagedObject *> &objects) {
                         if (key == QLatin1String("labels"))
                             heard.append({mutation, objects});
                     });
    using Change = std::function<void()>;
    const struct
    {
        const char *name;
        Change change;
        platform::SetMutation mutation;
        QList<platform::ManagedObject *> objects;
        QStringList labelsAfter;
    } cases[] = {
        {"one added", [&] { row->addLabelsObject(anchor); }, platform::SetMutation::Union, {anchor},
         {"anchor", "Boat"}},
        {"a set added", [&] { row->addLabels({cable, deck}); }, platform::SetMutation::Union, {cable, deck},
         {"anchor", "Boat", "cable", "deck"}},
        {"one removed", [&] { row->removeLabelsObject(anchor); }, platform::SetMutation::Minus, {anchor},
         {"Boat", "cable", "deck"}},
        {"a set removed", [&] { row->removeLabels({cable, deck}); }, platform::SetMutation::Minus, {cable, deck},
         {"Boat"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.change();
        QList<platform::ManagedObject *> announced;
        for (const Heard &h : heard) {
            EXPECT_EQ(h.mutation, c.mutation);
            announced += h.objects;
        }
        EXPECT_EQ(announced, c.objects);
        EXPECT_EQ(labels.labelsForProperty(QStringLiteral("Phone")), c.labelsAfter);
        for (platform::ManagedObject *label : c.objects)
            EXPECT_EQ(label->objectForKey(QStringLiteral("owner")),
                      c.mutation == platform::SetMutation::Union ? row : nullptr);
    }
}

TEST_F(ContactsModuleTest, QuickEditFocusesTheIdentityFieldOfTheCardsKind)
{
    person(bob)->setValueForProperty(1, platform::kABPersonFlags);
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    WABKDetailsView *view = details->contactDetailsView();
    struct Case { const char *name; WCKPersonPtr contact; bool company; };
    for (const Case &c : {Case{"a company card", person(bob), true}, Case{"a person card", person(carol), false}}) {
        SCOPED_TRACE(c.name);
        controller.selectContacts({c.contact});
        controller.delayedTableViewSelectionDidChange();
        ASSERT_EQ(details->owner(), c.contact);
        details->quickEdit();
        ASSERT_TRUE(details->isQuickEditing());
        EXPECT_EQ(view->contactDetailsView()->focusWidgetToEdit(),
                  c.company ? view->firstCompanyIdentityKeyView() : view->firstPersonIdentityKeyView());
        details->quickEdit();
        EXPECT_FALSE(view->contactDetailsView()->focusWidgetToEdit()) << "cleared once the edit ends";
    }
}

// The pane's name fields follow the new-contact template from the start, as
// its rows do: a middle name the template leaves out shows only while the
// contact is quick-edited.
TEST_F(ContactsModuleTest, ThePanesIdentityFieldsFollowTheTemplateOutsideAQuickEdit)
{
    person(carol)->setValueForProperty(QStringLiteral("Middle"), platform::kABMiddleNameProperty);
    person(carol)->setValueForProperty(QStringLiteral("Jr."), platform::kABSuffixProperty);
    ASSERT_TRUE(store->save());
    const QString name = QStringLiteral("WABContactTemplateController");
    const bool wasRegistered = platform::ClassRegistry::isRegistered(name);
    WABContactTemplateController templates(moduleDir.filePath(QStringLiteral("contactTemplate.plist")));
    templates.toggleAttributeAtRow(int(WABContactTemplateController::allAttributes().indexOf("withMiddle")));
    ASSERT_FALSE(templates.localAttributes().contains("withMiddle"));
    ASSERT_TRUE(templates.localAttributes().contains("withSuffix"));
    platform::ClassRegistry::unregisterClass(name);
    platform::ClassRegistry::registerClass(name, [&templates] { return &templates; });
    const auto restore = qScopeGuard([&] {
        platform::ClassRegistry::unregisterClass(name);
        if (wasRegistered)
            platform::ClassRegistry::registerClass(name, [] { return WABContactTemplateController::sharedInstance(); });
    });
    WABAddressBookController &controller = startList();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    WABKIdentityRowView *identity = details->contactDetailsView()->identityRow();
    ASSERT_TRUE(identity);
    controller.selectContacts({person(carol)});
    controller.delayedTableViewSelectionDidChange();
    ASSERT_EQ(details->owner(), person(carol));
    struct Case { const char *name; bool editing; bool middleShown; };
    for (const Case &c : {Case{"shown", false, false}, Case{"quick-edited", true, true}, Case{"saved", false, false}}) {
        SCOPED_TRACE(c.name);
        if (details->isQuickEditing() != c.editing)
            details->quickEdit();
        ASSERT_EQ(details->isQuickEditing(), c.editing);
        EXPECT_EQ(identity->field(WABKDetails::MiddleName)->isVisibleTo(identity), c.middleShown);
        EXPECT_TRUE(identity->field(WABKDetails::Suffix)->isVisibleTo(identity)) << "the template keeps the suffix";
        EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleDetailsTemplate-%1").arg(QLatin1String(c.name)),
                                     galleryGrab(*identity)));
    }
}

TEST_F(ContactsModuleTest, AContactEditedInItsOwnWindowBringsThatWindowForwardInsteadOfAQuickEdit)
{
    WABAddressBookController &controller = startList();
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    const auto closeWindows = qScopeGuard([windows, this] { windows->forceClosingWindowForContact(person(dave)); });
    windows->editInSeparateWindowWithContact(person(dave));
    ASSERT_TRUE(windows->editedContact(person(dave)));
    controller.selectContacts({person(dave)});
    controller.delayedTableViewSelectionDidChange();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    ASSERT_EQ(details->owner(), person(dave));
    details->quickEdit();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(details->detailsBox()->title(), QStringLiteral("Details"));
    EXPECT_TRUE(windows->editedContact(person(dave))) << "the window goes on editing";
}

TEST_F(ContactsModuleTest, TheBirthdayMenuRemembersTheBirthdayAsARepeatingEvent)
{
    WABAddressBookController &controller = startList();
    controller.selectContacts({person(alice)});
    controller.delayedTableViewSelectionDidChange();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    QList<WCKPersonPtr> remembered;
    BirthdayEventsProbe probe(&remembered);
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalModel"), [&probe] { return &probe; });
    const auto unregister =
        qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalModel")); });
    QAction *first = details->birthdayMenu()->actions().value(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), QStringLiteral("Remember as Repeating Event"));
    first->trigger();
    EXPECT_EQ(remembered, QList<WCKPersonPtr>{person(alice)});
}

namespace {

// A presence service where the user is logged in and only Dave, under one
// screen name, is among the preferred people.
class ContactsModulePresence : public WABKPresenceSource
{
public:
    int myStatus() const override { return 4; }
    QStringList screenNamesForPerson(const WCKPerson &person) const override
    {
        return person.valueForProperty(platform::kABFirstNameProperty).toString() == QLatin1String("Dave")
                   ? QStringList{QStringLiteral("dave.chat")}
                   : QStringList{};
    }
    QStringList preferredScreenNames() const override { return {QStringLiteral("dave.chat")}; }
    WABKPresenceInfo infoForScreenName(const QString &) const override
    {
        WABKPresenceInfo info;
        info.status = 4;
        info.statusMessage = QStringLiteral("At my desk");
        info.canText = true;
        return info;
    }
};

} // namespace

// The details pane shows the presence strip under its rows for a contact
// reachable by chat, and gives the band back for one who is not.
TEST_F(ContactsModuleTest, TheDetailsPaneShowsTheChatPresenceOfTheContactShown)
{
    ContactsModulePresence presence;
    WABKAIMDetailsServiceController::setDefaultSource(&presence);
    const auto reset = qScopeGuard([] { WABKAIMDetailsServiceController::setDefaultSource(nullptr); });
    WABAddressBookController &controller = startList();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    WABKDetailsView *view = details->contactDetailsView();
    ASSERT_TRUE(details->presence());
    QWidget *strip = details->presence()->statusView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(view->statusView(), strip);
    EXPECT_EQ(strip->parentWidget(), view);

    controller.selectContacts({person(dave)});
    controller.delayedTableViewSelectionDidChange();
    ASSERT_EQ(details->owner(), person(dave));
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(details->presence()->screenName(), QStringLiteral("dave.chat"));
    EXPECT_EQ(details->presence()->statusTextField()->text(), QStringLiteral("At my desk"));
    EXPECT_EQ(strip->geometry().bottom(), view->rect().bottom());
    EXPECT_LE(view->scrollView()->geometry().bottom(), strip->y());

    // Several contacts selected: the pane shows none of them, and the strip
    // lets go of the one it showed.
    controller.selectContacts({person(dave), person(alice)});
    controller.delayedTableViewSelectionDidChange();
    ASSERT_FALSE(details->owner());
    EXPECT_FALSE(details->presence()->person());
    EXPECT_TRUE(strip->isHidden());

    // A quick edit binds an editable copy; the strip keeps the contact.
    controller.selectContacts({person(dave)});
    controller.delayedTableViewSelectionDidChange();
    ASSERT_EQ(details->owner(), person(dave));
    EXPECT_EQ(details->presence()->person(), person(dave));
    EXPECT_FALSE(strip->isHidden());
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    ASSERT_NE(details->editedOwner(), person(dave));
    EXPECT_EQ(details->presence()->person(), person(dave));
    details->quickEdit();
    ASSERT_FALSE(details->isQuickEditing());
    EXPECT_EQ(details->presence()->person(), details->owner());
    EXPECT_FALSE(strip->isHidden());

    controller.selectContacts({person(alice)});
    controller.delayedTableViewSelectionDidChange();
    ASSERT_EQ(details->owner(), person(alice));
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(view->scrollView()->height(), view->height());
}

#include "ContactsModuleListTest.moc"

// The full reload other components may ask for by name: the list, the drag
// and the counts come anew from the store, the separate windows close.
TEST_F(ContactsModuleTest, TheFullReloadReadsEverythingAgainFromTheStore)
{
    WABAddressBookController &book = startList();
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    windows->openInSeparateWindow({person(alice)});
    ASSERT_FALSE(windows->openContactIds().isEmpty());
    const auto drag = book.writeContactDrag({person(bob)}, moduleDir.path(), true);
    ASSERT_EQ(book.draggedContacts().size(), 1);
    // A card the list has not heard of yet.
    const auto zoe = std::make_shared<WCKPerson>();
    ASSERT_TRUE(store->addRecord(zoe));
    zoe->setValueForProperty(QStringLiteral("Zoe"), platform::kABFirstNameProperty);
    zoe->setValueForProperty(QStringLiteral("Adams"), platform::kABLastNameProperty);
    ASSERT_FALSE(shown().contains(QStringLiteral("Zoe Adams")));

    ASSERT_TRUE(QMetaObject::invokeMethod(&book, "suicideReload", Qt::DirectConnection));
    EXPECT_TRUE(windows->openContactIds().isEmpty());
    EXPECT_TRUE(book.draggedContacts().isEmpty());
    EXPECT_TRUE(shown().contains(QStringLiteral("Zoe Adams"))) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(book.pluginNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(),
              QString::number(store->people().size()));
    EXPECT_EQ(book.allSortedContacts().size(), store->people().size());
}

// The source's status line names the own card: its organization when it
// shows as a company, its full name otherwise, and the account's full name
// without an own card.
TEST_F(ContactsModuleTest, TheStatusLineNamesTheOwnCardOrElseTheAccount)
{
    WABAddressBookController &controller = startList();
    person(carol)->setValueForProperty(qlonglong(platform::kABShowAsCompany), platform::kABPersonFlags);
    ASSERT_TRUE(store->save());
    struct Case
    {
        WCKPersonPtr me;
        QString name;
    };
    const Case cases[] = {
        {person(alice), QStringLiteral("Alice Martin")},
        {person(carol), QStringLiteral("Acme")},
        {nullptr, platform::userFullName()},
    };
    for (const Case &c : cases) {
        store->setMe(c.me);
        EXPECT_EQ(controller.statusContactString(), c.name + QStringLiteral("'s AddressBook")) << c.name.toStdString();
    }
    EXPECT_TRUE(controller.statusContactImage().isNull());
}

// The main window's mouse moves are for the rows of the details pane while
// the contacts are shown.
TEST_F(ContactsModuleTest, TheDetailsPanesRowsFollowTheMouse)
{
    WABAddressBookController &controller = startList();
    WABAddressBookDetailsViewController *details = controller.detailsViewController();
    ASSERT_TRUE(details && details->contactDetailsView());
    QObject *rows = controller.trackingDetailsView();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows, details->contactDetailsView()->contactDetailsView());
    QObject *asked = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&controller, "trackingDetailsView", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, asked)));
    EXPECT_EQ(asked, rows);
}
