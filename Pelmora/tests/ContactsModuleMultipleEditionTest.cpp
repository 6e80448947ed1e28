// Multiple edition of contacts, the "me" card question and selecting the
// "me" card in the list.

#include "ContactsModuleFixture.h"

#include "WABAddressBookDetailsViewController.h"

#include "WABKIdentityRowView.h"

#include "WABKDetailsView.h"

#include "WABAddressBookArtwork.h"
#include "WABAddressBookMultipleEdition.h"
#include "WABAddressBookMultipleEditionController.h"
#include "WABCustomLabelSheet.h"
#include "WABContactLocalWindowController.h"
#include "WABNoMeCardController.h"

#include "WABKPeoplePicker.h"
#include "WABKPeoplePickerLists.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/addressbook/tests/ABTestBook.h"
#include "WTKPickerListModel.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

namespace edition = WABAddressBookMultipleEdition;

QStringList valuesOf(const WCKPerson &person, const QString &property)
{
    QStringList values;
    if (const auto list = platform::ABMultiValue::fromVariant(person.valueForProperty(property)))
        for (int i = 0; i < list->count(); ++i)
            values << list->valueAtIndex(i).toString();
    return values;
}

QString primaryOf(const WCKPerson &person, const QString &property)
{
    const auto list = platform::ABMultiValue::fromVariant(person.valueForProperty(property));
    return list ? list->primaryValue().toString() : QString();
}

class ContactsModuleMultipleEdition : public ContactsModuleTest
{
protected:
    // A contact with one home phone "111" (primary), or none.
    WCKPersonPtr contactWithPhone(bool hasPhone)
    {
        return addPerson(QStringLiteral("Test"), QStringLiteral("Person"), [hasPhone](WCKPerson &p) {
            if (!hasPhone)
                return;
            platform::ABMutableMultiValue phones;
            phones.setPrimaryIdentifier(phones.addValue(QStringLiteral("111"), platform::kABPhoneHomeLabel));
            p.setValueForProperty(phones.toVariant(), platform::kABPhoneProperty);
        });
    }
};

TEST_F(ContactsModuleMultipleEdition, MultiValueActionsOnContactsWithAndWithoutTheProperty)
{
    const struct
    {
        int action;
        const char *value;
        bool hasPhone;
        QStringList phones;
        const char *primary;
    } cases[] = {
        {-1, "", true, {}, ""},
        {-1, "999", true, {}, ""},
        {0, "999", true, {"111"}, "111"},
        {1, "", true, {"111"}, "111"},
        {1, "999", true, {"999"}, "999"},
        {1, "999", false, {"999"}, "999"},
        {2, "", true, {"111"}, "111"},
        {2, "999", true, {"111", "999"}, "111"},
        {2, "999", false, {"999"}, "999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " value '" << c.value << "' has " << c.hasPhone);
        const WCKPersonPtr person = contactWithPhone(c.hasPhone);
        edition::Edition what;
        what.phone = {c.action, platform::kABPhoneWorkLabel, QString::fromLatin1(c.value)};
        edition::apply(what, *person);
        EXPECT_EQ(valuesOf(*person, platform::kABPhoneProperty), c.phones);
        EXPECT_EQ(primaryOf(*person, platform::kABPhoneProperty), QString::fromLatin1(c.primary));
    }
    // E-mail and web addresses go the same road.
    const WCKPersonPtr person = contactWithPhone(false);
    edition::Edition what;
    what.email = {edition::Add, platform::kABWorkLabel, QStringLiteral("team@example.org")};
    what.url = {edition::Replace, platform::kABHomePageLabel, QStringLiteral("https://example.org")};
    edition::apply(what, *person);
    EXPECT_EQ(valuesOf(*person, platform::kABEmailProperty), QStringList{"team@example.org"});
    EXPECT_EQ(primaryOf(*person, platform::kABURLsProperty), "https://example.org");
}

TEST_F(ContactsModuleMultipleEdition, SimpleCustomAndAddressEdits)
{
    const WCKPersonPtr person = addPerson(QStringLiteral("Ann"), QStringLiteral("Smith"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Engineer"), platform::kABJobTitleProperty);
        platform::ABMutableMultiValue custom;
        custom.addValue(QStringLiteral("A-12"), QStringLiteral("Badge"));
        custom.addValue(QStringLiteral("blue"), QStringLiteral("Colour"));
        p.setValueForProperty(custom.toVariant(), kWCKCustomFieldProperty);
        platform::ABMutableMultiValue addresses;
        addresses.setPrimaryIdentifier(addresses.addValue(
            QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("1 Main St")},
                        {platform::kABAddressCityKey, QStringLiteral("Lyon")},
                        {platform::kABAddressZIPKey, QStringLiteral("69001")}},
            platform::kABHomeLabel));
        p.setValueForProperty(addresses.toVariant(), platform::kABAddressProperty);
    });
    edition::Edition what;
    what.jobTitle = {true, QString()};                           // ticked and empty: removed
    what.lastName = {false, QStringLiteral("Ignored")};          // not ticked: kept
    what.organization = {true, QStringLiteral("Acme")};
    what.custom = {edition::RemoveLabel, QStringLiteral("Badge"), QStringLiteral("typed anyway")};
    what.address.action = edition::Replace;
    what.address.label = platform::kABWorkLabel;
    what.address.city = QStringLiteral("Paris");
    edition::apply(what, *person);

    EXPECT_FALSE(person->valueForProperty(platform::kABJobTitleProperty).isValid());
    EXPECT_EQ(person->valueForProperty(platform::kABLastNameProperty).toString(), "Smith");
    EXPECT_EQ(person->valueForProperty(platform::kABOrganizationProperty).toString(), "Acme");
    EXPECT_EQ(valuesOf(*person, kWCKCustomFieldProperty), QStringList{"blue"})
        << "the remove action removes even with text in the value field";
    const auto addresses = platform::ABMultiValue::fromVariant(person->valueForProperty(platform::kABAddressProperty));
    ASSERT_TRUE(addresses);
    ASSERT_EQ(addresses->count(), 1);
    const QVariantMap address = addresses->primaryValue().toMap();
    EXPECT_EQ(address.value(platform::kABAddressCityKey).toString(), "Paris");
    EXPECT_EQ(address.value(platform::kABAddressStreetKey).toString(), "1 Main St") << "unticked parts are kept";
    EXPECT_EQ(address.value(platform::kABAddressZIPKey).toString(), "69001");
    EXPECT_EQ(addresses->primaryLabel(), platform::kABWorkLabel);

    // Action 2 with no part ticked adds an empty address under the label.
    edition::Edition add;
    add.address.action = edition::Add;
    add.address.label = platform::kABOtherLabel;
    edition::apply(add, *person);
    const auto after = platform::ABMultiValue::fromVariant(person->valueForProperty(platform::kABAddressProperty));
    ASSERT_EQ(after->count(), 2);
    EXPECT_TRUE(after->valueAtIndex(1).toMap().isEmpty());
    EXPECT_EQ(after->labelAtIndex(1), platform::kABOtherLabel);
}

TEST_F(ContactsModuleMultipleEdition, TheSheetWritesIntoTheContactsSelectedAtOkAndCancelWritesNothing)
{
    WABAddressBookMultipleEditionController sheet;
    QList<WCKPersonPtr> selection{person(alice), person(bob)};
    sheet.setSelectionSource([&selection] { return selection; });
    sheet.showMultipleEditionPanelWithContacts(selection);
    using C = WABAddressBookMultipleEditionController;
    EXPECT_TRUE(sheet.field(C::LastName)->findText("Martin") >= 0) << "the contacts' values are offered";
    // The country code pop-up offers every country of the address formats.
    for (const char *code : {"jp", "ch", "br", "fr"})
        EXPECT_GE(sheet.countryCodePopUp()->findData(QString::fromLatin1(code)), 0) << code;

    // Typing ticks the box while the field holds text.
    sheet.field(C::Organization)->setEditText(QStringLiteral("Initech"));
    EXPECT_TRUE(sheet.checkBox(C::Organization)->isChecked());
    sheet.field(C::Organization)->setEditText(QString());
    EXPECT_FALSE(sheet.checkBox(C::Organization)->isChecked());
    sheet.field(C::Organization)->setEditText(QStringLiteral("Initech"));
    // An address part typed without an address action writes nothing.
    sheet.field(C::City)->setEditText(QStringLiteral("Nowhere"));
    EXPECT_FALSE(sheet.addressEditingEnabled());
    EXPECT_FALSE(sheet.field(C::City)->isEnabled());
    EXPECT_TRUE(sheet.checkBox(C::City)->isChecked());
    EXPECT_TRUE(sheet.checkBox(C::Street)->isEnabled()) << "only the address fields follow the action";
    sheet.checkBox(C::Street)->setChecked(true);

    selection = {person(carol)};
    sheet.okActivated();
    EXPECT_EQ(person(carol)->valueForProperty(platform::kABOrganizationProperty).toString(), "Initech");
    EXPECT_NE(person(alice)->valueForProperty(platform::kABOrganizationProperty).toString(), "Initech")
        << "the selection at OK counts, not the one at opening";
    EXPECT_FALSE(person(carol)->valueForProperty(platform::kABAddressProperty).isValid());

    WABAddressBookMultipleEditionController cancelled;
    cancelled.setSelectionSource([&selection] { return selection; });
    cancelled.showMultipleEditionPanelWithContacts(selection);
    cancelled.field(C::JobTitle)->setEditText(QStringLiteral("Boss"));
    cancelled.cancelActivated();
    EXPECT_FALSE(person(carol)->valueForProperty(platform::kABJobTitleProperty).isValid());
}

// The category pop-up lists the person categories with their pictures;
// ticked, OK gives every selected contact the category it shows and tells
// whatever shows categories, with the list as the sender; unticked, no
// category changes and nothing is told.
TEST_F(ContactsModuleMultipleEdition, TheTickedCategoryReachesEveryContactAndIsAnnounced)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_TRUE(categories);
    const QList<WABCategory *> offered = categories->categoriesContainingType(WABCategory::personCategoryType, true);
    ASSERT_GE(offered.size(), 2);
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        const QList<WCKPersonPtr> selection{person(alice), person(bob)};
        const QString before = person(alice)->primaryCategoryId();
        WABAddressBookMultipleEditionController sheet;
        sheet.setSelectionSource([&selection] { return selection; });
        sheet.showMultipleEditionPanelWithContacts(selection);
        QComboBox *popUp = sheet.categoryPopUp();
        ASSERT_EQ(popUp->count(), offered.size());
        for (int i = 0; i < popUp->count(); ++i) {
            EXPECT_EQ(popUp->itemText(i), offered.at(i)->name());
            EXPECT_FALSE(popUp->itemIcon(i).isNull()) << popUp->itemText(i).toStdString();
        }
        popUp->setCurrentIndex(1);
        sheet.categoryCheckBox()->setChecked(ticked);
        QList<const void *> senders;
        QObject observer;
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, WABCategoryController::didChangeNotification, nullptr,
            [&senders](const platform::Notification &n) { senders << n.sender; });
        sheet.okActivated();
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        if (ticked) {
            for (const WCKPersonPtr &contact : selection)
                EXPECT_EQ(contact->primaryCategoryId(), offered.at(1)->uniqueId());
            EXPECT_TRUE(senders.contains(WABAddressBookController::sharedInstance()));
        } else {
            EXPECT_EQ(person(alice)->primaryCategoryId(), before);
            EXPECT_FALSE(senders.contains(WABAddressBookController::sharedInstance()));
        }
    }
}

// The category pop-up lists the person categories anew each time it
// opens: one made while the sheet is open is offered, the chosen one stays.
TEST_F(ContactsModuleMultipleEdition, TheCategoryPopUpOffersCategoriesMadeWhileTheSheetIsOpen)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_TRUE(categories);
    WABAddressBookMultipleEditionController sheet;
    sheet.showMultipleEditionPanelWithContacts({person(alice)});
    QComboBox *popUp = sheet.categoryPopUp();
    ASSERT_GE(popUp->count(), 2);
    popUp->setCurrentIndex(1);
    const QString chosen = popUp->currentData().toString();
    WABCategory *made = categories->createCategoryWithName(QStringLiteral("Late arrivals"), Qt::darkCyan,
                                                           WABCategory::personCategoryType);
    ASSERT_TRUE(made);
    ASSERT_TRUE(categories->save());
    EXPECT_LT(popUp->findText(QStringLiteral("Late arrivals")), 0) << "not before the pop-up opens";
    popUp->showPopup();
    popUp->hidePopup();
    EXPECT_GE(popUp->findData(made->uniqueId()), 0);
    EXPECT_EQ(popUp->currentData().toString(), chosen);
    sheet.cancelActivated();
    categories->deleteCategory(made);
    categories->save();
}

// The label written is the standard label whose name the label pop-up
// shows, also when a custom label reads the same; any other custom label
// is written as it reads.
TEST_F(ContactsModuleMultipleEdition, TheLabelWrittenIsTheStandardOneWhoseNameThePopUpShows)
{
    WABContactCustomLabelModel *store = WABContactCustomLabelModel::sharedInstance();
    ASSERT_TRUE(store);
    const QString mobile = WCKLocalizedPropertyOrLabel(platform::kABPhoneMobileLabel);
    store->addLabel(mobile, platform::kABPhoneProperty);
    store->addLabel(QStringLiteral("Boat"), platform::kABPhoneProperty);
    store->addLabel(QStringLiteral("Cabin"), platform::kABAddressProperty);
    using C = WABAddressBookMultipleEditionController;
    WABAddressBookMultipleEditionController sheet;
    sheet.showMultipleEditionPanelWithContacts({person(alice)});
    QComboBox *phone = sheet.labelPopUp(C::Phone);
    int customMobile = -1;
    for (int i = 0; i < phone->count(); ++i)
        if (phone->itemText(i) == mobile)
            customMobile = i;
    ASSERT_GT(customMobile, phone->findText(mobile)) << "the custom copy follows the standard labels";
    const struct
    {
        QComboBox *popUp;
        int index;
        QString (*label)(const edition::Edition &);
        QString written;
    } cases[] = {
        {phone, phone->findText(WCKLocalizedPropertyOrLabel(kWCKPhoneMainWorkLabel)),
         [](const edition::Edition &e) { return e.phone.label; }, kWCKPhoneMainWorkLabel},
        // The custom copy of a standard name, after the standard ones.
        {phone, customMobile,
         [](const edition::Edition &e) { return e.phone.label; }, platform::kABPhoneMobileLabel},
        {phone, phone->findText(QStringLiteral("Boat")), [](const edition::Edition &e) { return e.phone.label; },
         QStringLiteral("Boat")},
        {sheet.addressLabelPopUp(), sheet.addressLabelPopUp()->findText(WCKLocalizedPropertyOrLabel(platform::kABWorkLabel)),
         [](const edition::Edition &e) { return e.address.label; }, platform::kABAddressWorkLabel},
        {sheet.addressLabelPopUp(), sheet.addressLabelPopUp()->findText(QStringLiteral("Cabin")),
         [](const edition::Edition &e) { return e.address.label; }, QStringLiteral("Cabin")},
        {sheet.labelPopUp(C::Url), sheet.labelPopUp(C::Url)->findText(WCKLocalizedPropertyOrLabel(platform::kABHomePageLabel)),
         [](const edition::Edition &e) { return e.url.label; }, platform::kABHomePageLabel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        ASSERT_GE(c.index, 0);
        c.popUp->setCurrentIndex(c.index);
        EXPECT_EQ(c.label(sheet.edition()), c.written);
    }
    sheet.cancelActivated();
}

TEST_F(ContactsModuleMultipleEdition, TheDetailsPaneShowsTheEditedContactAgain)
{
    WABAddressBookController *shared = WABAddressBookController::sharedInstance();
    shared->setDelayedCalls(&clock);
    shared->displayView();
    shared->applicationIsStarting();
    ASSERT_TRUE(QTest::qWaitFor([shared] { return !shared->isSorting(); }));
    shared->selectContacts({person(alice)});
    shared->delayedTableViewSelectionDidChange();
    ASSERT_EQ(shared->detailsViewController()->owner(), person(alice));
    const auto *identity = qobject_cast<WABKIdentityRowView *>(
        shared->detailsViewController()->contactDetailsView()->view(QStringLiteral("Identity")));
    ASSERT_TRUE(identity);

    WABAddressBookMultipleEditionController sheet;
    sheet.setSelectionSource([this] { return QList<WCKPersonPtr>{person(alice), person(bob)}; });
    sheet.showMultipleEditionPanelWithContacts({person(alice), person(bob)});
    using C = WABAddressBookMultipleEditionController;
    sheet.field(C::JobTitle)->setEditText(QStringLiteral("Night watch"));
    sheet.okActivated();
    EXPECT_EQ(identity->field(WABKDetails::JobTitle)->text(), QStringLiteral("Night watch"));
}

TEST_F(ContactsModuleMultipleEdition, EditManyAsksFirstUnlessToldNotToAndOpensOneSheetAtATime)
{
    startList();
    QList<platform::AlertRequest> asked;
    platform::Alert::setResponder([&asked](const platform::AlertRequest &request) {
        asked << request;
        return platform::AlertAnswer{0, true};
    });
    list->selectContacts({});
    list->editManyContact(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(list->selectedObjects().size(), list->displayedContacts().size()) << "nothing selected: every row";
    ASSERT_NE(list->multipleEditionController(), nullptr);
    EXPECT_FALSE(list->startEditManyContacts({person(alice)})) << "one sheet at a time";
    list->multipleEditionController()->cancelActivated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list->multipleEditionController(), nullptr);

    list->selectContacts({person(bob)});
    list->editManyContact(nullptr);
    EXPECT_EQ(asked.size(), 1) << "\"do not ask again\" was ticked";
    EXPECT_EQ(list->selectedObjects().size(), 1);
    ASSERT_NE(list->multipleEditionController(), nullptr);
    list->multipleEditionController()->cancelActivated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("AskBeforeMultipleEdit"));
}

TEST_F(ContactsModuleMultipleEdition, AddCustomLabelKeepsTheNameOnceAndSelectsIt)
{
    using C = WABAddressBookMultipleEditionController;
    WABAddressBookMultipleEditionController sheet;
    sheet.showMultipleEditionPanelWithContacts({person(alice)});
    QComboBox *labels = sheet.labelPopUp(C::Custom);
    // No labels yet: only the separator and "Add Custom Label...", nothing selected.
    ASSERT_EQ(labels->count(), 2);
    EXPECT_FALSE(sheet.customLabelPopUpHasLabels());
    EXPECT_EQ(labels->currentIndex(), -1);
    EXPECT_EQ(labels->itemText(1), "Add Custom Label...");

    WABCustomLabelSheet *ask = sheet.customLabelSheet();
    const auto add = [&](const QString &name) {
        Q_EMIT labels->activated(labels->count() - 1);
        EXPECT_TRUE(ask->isVisible());
        EXPECT_FALSE(ask->okButton()->isEnabled()) << "an empty name cannot be confirmed";
        ask->labelField()->setText(name);
        EXPECT_TRUE(ask->okButton()->isEnabled());
        ask->okButton()->click();
    };
    add(QStringLiteral("Licence"));
    EXPECT_EQ(WABContactCustomLabelModel::sharedInstance()->labelsForProperty(kWCKCustomFieldProperty),
              QStringList{"Licence"});
    EXPECT_EQ(labels->currentText(), "Licence");
    EXPECT_EQ(sheet.edition().custom.label, "Licence");
    add(QStringLiteral("Badge"));
    add(QStringLiteral("Licence"));
    EXPECT_EQ(WABContactCustomLabelModel::sharedInstance()->labelsForProperty(kWCKCustomFieldProperty),
              (QStringList{"Badge", "Licence"}));
    EXPECT_EQ(labels->count(), 4);
    EXPECT_EQ(labels->currentText(), "Licence");

    // Cancelled: the first label.
    Q_EMIT labels->activated(labels->count() - 1);
    ask->labelField()->setText(QStringLiteral("Forgotten"));
    ask->reject();
    EXPECT_EQ(labels->currentIndex(), 0);
    EXPECT_EQ(labels->count(), 4);
    sheet.cancelActivated();
}

TEST_F(ContactsModuleMultipleEdition, RenderedSheet)
{
    WABAddressBookMultipleEditionController sheet;
    sheet.showMultipleEditionPanelWithContacts({person(alice), person(carol)});
    sheet.field(WABAddressBookMultipleEditionController::Organization)->setEditText(QStringLiteral("Acme"));
    sheet.actionPopUp(WABAddressBookMultipleEditionController::Email)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const QImage image = sheet.panel()->grab().toImage();
    saveGalleryImage(QStringLiteral("ContactsMultipleEdition"), image);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(sheet.labelPopUp(WABAddressBookMultipleEditionController::Email)->isEnabled());
    EXPECT_FALSE(sheet.labelPopUp(WABAddressBookMultipleEditionController::Phone)->isEnabled());
    // The title carries the address book's picture.
    const auto *picture = sheet.panel()->findChild<QLabel *>(QStringLiteral("editGroupPanelImageTitle"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              WABAddressBookArtwork::image(QStringLiteral("AddressBook")).convertToFormat(QImage::Format_ARGB32));
    sheet.cancelActivated();
}

TEST_F(ContactsModuleMultipleEdition, SelectMyCardShowsAllContactsWithTheCardSelected)
{
    ASSERT_TRUE(store->setMe(person(carol)));
    startList();
    const WFKNodePtr friendsNode = list->groups()->findNodeForUid(friends->uniqueId());
    ASSERT_TRUE(friendsNode);
    list->groups()->selectNode(friendsNode, true);
    list->selectMyCard();
    EXPECT_EQ(list->groups()->selectedGroupNode(), list->groups()->ABNode());
    ASSERT_EQ(list->selectedObjects().size(), 1);
    EXPECT_EQ(list->selectedObjects().first()->uniqueId(), carol->uniqueId());
}

// The "me" question over a book that may be empty.
class ContactsModuleMeCard : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (!HasFatalFailure())
            store->setMe(nullptr); // the seeded book names one
    }
};

TEST_F(ContactsModuleMeCard, LaterLeavesAnEmptyBookUsableAndChoosingOrCreatingSetsTheCard)
{
    // Empty the book: every person goes.
    for (const WCKPersonPtr &p : store->people())
        store->removeRecord(p);
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(WABNoMeCardController::isNeeded());
    {
        WABNoMeCardController question;
        ASSERT_TRUE(question.askIfNeeded());
        EXPECT_FALSE(question.myCardButton()->isEnabled()) << "nothing chosen yet";
        question.laterButtonActivated();
        EXPECT_FALSE(question.noMeCardWindow()->isVisible());
    }
    EXPECT_FALSE(store->me());
    // The program goes on: the list starts over the empty book.
    startList();
    EXPECT_TRUE(list->displayedContacts().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // "Create My Card" makes a card, and it is "me".
    WABNoMeCardController question;
    question.noMeCardWindow();
    const WCKPersonPtr mine = question.createMyCardActivated();
    ASSERT_TRUE(mine);
    ASSERT_TRUE(store->me());
    EXPECT_EQ(store->me()->uniqueId(), mine->uniqueId());
    EXPECT_FALSE(WABNoMeCardController::isNeeded());
    EXPECT_FALSE(question.askIfNeeded());
    WABContactLocalWindowController::sharedInstance()->forceClosingAllWindows();
}

TEST_F(ContactsModuleMeCard, ThePickersSelectedContactBecomesMe)
{
    ASSERT_TRUE(WABNoMeCardController::isNeeded());
    // The card's own address tells it apart: the picker shows the primary
    // e-mail of each contact in a column of its own.
    person(dave)->setValueForProperty(abtest::multi({{platform::kABHomeLabel, QStringLiteral("dave@home.example")},
                                                     {platform::kABWorkLabel, QStringLiteral("dave@work.example")}},
                                                    1),
                                      platform::kABEmailProperty);
    ASSERT_TRUE(store->save());
    WABNoMeCardController question;
    QDialog *window = question.noMeCardWindow();
    QTableView *table = question.picker()->pickerContactTableView();
    const QList<WCKPersonPtr> shown = question.picker()->displayedContacts();
    const int row = int(std::find_if(shown.cbegin(), shown.cend(),
                                     [this](const WCKPersonPtr &p) { return p->uniqueId() == dave->uniqueId(); })
                        - shown.cbegin());
    ASSERT_LT(row, shown.size());
    const auto emailShown = [&](int at) {
        return table->model()->index(at, 0).data(WTKPickerListModel::DetailRole).toString();
    };
    EXPECT_EQ(emailShown(row), QStringLiteral("dave@work.example"));
    for (int at = 0; at < shown.size(); ++at)
        if (!WABKPeoplePickerLists::hasEmail(*shown.at(at)))
            EXPECT_EQ(emailShown(at), QString()) << "a contact without an address shows none";
    table->selectRow(row);
    EXPECT_TRUE(question.myCardButton()->isEnabled());
    window->resize(420, 360);
    saveGalleryImage(QStringLiteral("ContactsMeCardQuestion"), window->grab().toImage());
    ASSERT_TRUE(question.myCardButtonActivated());
    ASSERT_TRUE(store->me());
    EXPECT_EQ(store->me()->uniqueId(), dave->uniqueId());
}

} // namespace
