// The Contacts preference pane: its first-start defaults, the stored values
// it shows, the single values its controls store, and the name order that
// re-sorts the contact list at once.

#include "ContactsModuleFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include "WABAddressBookPreferences.h"
#include "WABKCountryCodes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

class ContactsModulePreferences : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        for (const char *key : {"FullNameOrder", "DefaultAddressCountryCode", "DesktopSingleFile", "ExportNotes", "Autofill"})
            settings().removeObjectForKey(QString::fromLatin1(key));
    }
    void TearDown() override
    {
        pane.reset();
        WCKPerson::fullNameWithFirstAndLast(true);
        ContactsModuleTest::TearDown();
    }
    static platform::UserDefaults &settings() { return platform::UserDefaults::standardUserDefaults(); }
    WABAddressBookPreferences &makePane()
    {
        pane = std::make_unique<WABAddressBookPreferences>();
        if (list)
            pane->setContactList(list.get());
        pane->setupPreferences();
        return *pane;
    }
    std::unique_ptr<WABAddressBookPreferences> pane;
};

TEST_F(ContactsModulePreferences, AFirstStartStoresTheDefaultsAndALaterStartShowsTheStoredValues)
{
    book->setDefaultCountryCode(QStringLiteral("fr"));
    WABAddressBookPreferences &first = makePane();
    EXPECT_EQ(settings().objectForKey(QStringLiteral("FullNameOrder")).toInt(), 0);
    EXPECT_EQ(settings().stringForKey(QStringLiteral("DefaultAddressCountryCode")), "fr")
        << "the address book's own country";
    EXPECT_FALSE(settings().boolForKey(QStringLiteral("ExportNotes")));
    EXPECT_FALSE(settings().boolForKey(QStringLiteral("Autofill")));
    EXPECT_EQ(first.nameOrderGroup()->checkedId(), 0);
    EXPECT_EQ(first.countryPopUp()->currentText(), WABKCountryCodes::titleForCode(QStringLiteral("fr")));

    settings().setInteger(1, QStringLiteral("FullNameOrder"));
    settings().setObject(QStringLiteral("de"), QStringLiteral("DefaultAddressCountryCode"));
    settings().setInteger(1, QStringLiteral("DesktopSingleFile"));
    settings().setBool(true, QStringLiteral("ExportNotes"));
    settings().setBool(true, QStringLiteral("Autofill"));
    WABAddressBookPreferences &later = makePane();
    EXPECT_EQ(later.nameOrderGroup()->checkedId(), 1);
    EXPECT_FALSE(WCKPerson::isFirstAndLast()) << "the contact store follows the stored order";
    EXPECT_EQ(later.countryPopUp()->currentText(), WABKCountryCodes::titleForCode(QStringLiteral("de")));
    EXPECT_EQ(later.filesGroup()->checkedId(), 1);
    EXPECT_TRUE(later.exportNotesButton()->isChecked());
    EXPECT_TRUE(later.autoFillButton()->isChecked());

    // Defaults put the controls back without storing anything; a book whose
    // country has no name gives the United States.
    book->setDefaultCountryCode(QStringLiteral("zz"));
    later.defaultsActivated(nullptr);
    EXPECT_EQ(later.nameOrderGroup()->checkedId(), 0);
    EXPECT_EQ(later.countryPopUp()->currentText(), WABKCountryCodes::titleForCode(QStringLiteral("us")));
    EXPECT_EQ(settings().integerForKey(QStringLiteral("FullNameOrder")), 1);
}

TEST_F(ContactsModulePreferences, TheControlsStoreTheirValuesAsTheyChange)
{
    WABAddressBookPreferences &prefs = makePane();
    prefs.filesGroup()->button(1)->click();
    EXPECT_EQ(settings().integerForKey(QStringLiteral("DesktopSingleFile")), 1) << "one file per contact";
    prefs.filesGroup()->button(0)->click();
    EXPECT_EQ(settings().integerForKey(QStringLiteral("DesktopSingleFile")), 0);
    prefs.autoFillButton()->click();
    EXPECT_TRUE(settings().boolForKey(QStringLiteral("Autofill")));
    // Notes and the country wait for the pane to be saved.
    prefs.exportNotesButton()->setChecked(true);
    prefs.countryPopUp()->setCurrentText(WABKCountryCodes::titleForCode(QStringLiteral("it")));
    EXPECT_FALSE(settings().boolForKey(QStringLiteral("ExportNotes")));
    prefs.savePreferences();
    EXPECT_TRUE(settings().boolForKey(QStringLiteral("ExportNotes")));
    EXPECT_EQ(settings().stringForKey(QStringLiteral("DefaultAddressCountryCode")), "it");

    QWidget *view = prefs.preferencesClientView();
    ASSERT_NE(view, nullptr);
    view->resize(view->sizeHint().expandedTo(QSize(460, 0)));
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsPreferencePane"), image));
}

TEST_F(ContactsModulePreferences, ChangingTheNameOrderResortsTheListAtOnceAndKeepsTheSelection)
{
    startList();
    ASSERT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand", "Carol Durand", "Dave Petit", "Ève Lefèvre"}));
    WABAddressBookPreferences &prefs = makePane();
    list->selectContacts({person(bob)});
    // Saving without a change of order does not re-sort.
    prefs.savePreferences();
    EXPECT_EQ(shown().first(), "Alice Martin");

    prefs.nameOrderGroup()->button(1)->click();
    EXPECT_EQ(settings().integerForKey(QStringLiteral("FullNameOrder")), 1);
    EXPECT_FALSE(WCKPerson::isFirstAndLast());
    const QList<WCKPersonPtr> shownPeople = list->displayedContacts();
    QStringList firstNames;
    for (const WCKPersonPtr &p : shownPeople)
        firstNames << p->valueForProperty(platform::kABFirstNameProperty).toString();
    EXPECT_EQ(firstNames, (QStringList{"Carol", "Ève", "Bob", "Alice", "Dave"})) << "sorted by last names";
    ASSERT_EQ(list->selectedObjects().size(), 1);
    EXPECT_EQ(list->selectedObjects().first()->uniqueId(), bob->uniqueId());

    prefs.nameOrderGroup()->button(0)->click();
    EXPECT_EQ(shown().first(), "Alice Martin");
    EXPECT_EQ(list->selectedObjects().first()->uniqueId(), bob->uniqueId());
}

} // namespace
