// The enterprise group editor, its card window and the windows of the
// cards: template lists, the member search and lists, record categories,
// loading and saving a group, edit mode, the close question and the
// cascade of new windows.

#include "ContactsModuleFixture.h"

#include "WABEGroupEditionController.h"
#include "WABEGroupEditionRules.h"
#include "WABEGroupKeyNoteController.h"
#include "WABEnterpriseGroupController.h"
#include "WABGroupWindowController.h"
#include "WABContactListHeader.h"
#include "WABGroupTree.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKContactNames.h"
#include "WABKDetailsView.h"
#include "WABKEnterpriseRolesView.h"
#include "WABKIdentityRowView.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKOrganizationGroup.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QBuffer>
#include <QComboBox>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

namespace rules = WABEGroupEditionRules;

TEST(EnterpriseEditorRules, NewTemplateRowsTakeTheFirstFreeNumber)
{
    const struct
    {
        QStringList existing;
        const char *title;
    } cases[] = {
        {{}, "New Category"},
        {{"Client"}, "New Category"},
        {{"New Category"}, "New Category #1"},
        {{"New Category", "New Category #1"}, "New Category #2"},
        {{"New Category", "New Category #2"}, "New Category #1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rules::newTemplateTitle(c.existing, QStringLiteral("New Category")), QString::fromLatin1(c.title))
            << c.existing.join(',').toStdString();
    EXPECT_EQ(rules::sortedTemplateTitles({"banking", "Agriculture", "Chemistry"}),
              QStringList({"Agriculture", "banking", "Chemistry"}));
}

TEST(EnterpriseEditorRules, TheSearchNarrowsOnlyWhenTheTextGoesOnFromThePreviousOne)
{
    const struct
    {
        const char *previous;
        const char *text;
        bool narrows;
    } cases[] = {{"", "a", false}, {"ma", "mar", true}, {"MA", "mar", true},
                 {"mar", "ma", false}, {"mar", "mor", false}, {"mar", "mar", false}};
    for (const auto &c : cases)
        EXPECT_EQ(rules::searchNarrows(QString::fromUtf8(c.previous), QString::fromUtf8(c.text)), c.narrows)
            << c.previous << " -> " << c.text;
}

TEST(EnterpriseEditorRules, RecordCategoriesKeepNoCategoryAloneAndAlwaysHaveAPrimary)
{
    using Choice = rules::CategoryChoice;
    const QString none = QStringLiteral("0");
    const auto tick = [&](Choice choice, const char *id, bool on) {
        return rules::tickCategory(std::move(choice), QString::fromLatin1(id), on, none);
    };
    Choice choice{{none}, none};
    choice = tick(choice, "A", true);
    EXPECT_EQ(choice.chosen, QSet<QString>{"A"}) << "No Category leaves";
    EXPECT_EQ(choice.primary, "A");
    choice = tick(choice, "B", true);
    EXPECT_EQ(choice.chosen, QSet<QString>({"A", "B"}));
    EXPECT_EQ(choice.primary, "A") << "a second category does not take the primary";
    choice = tick(choice, "A", false);
    EXPECT_EQ(choice.primary, "B") << "the primary left: a remaining one takes it";
    choice = tick(choice, "B", false);
    EXPECT_EQ(choice.chosen, QSet<QString>{none}) << "nothing left: No Category";
    EXPECT_EQ(choice.primary, none);
    choice = tick(Choice{{"A", "B"}, "A"}, "0", true);
    EXPECT_EQ(choice.chosen, QSet<QString>{none});
    choice = rules::setPrimaryCategory(Choice{{"A"}, "A"}, QStringLiteral("C"), none);
    EXPECT_EQ(choice.chosen, QSet<QString>({"A", "C"}));
    EXPECT_EQ(choice.primary, "C");
}

TEST(EnterpriseEditorRules, NewWindowsCascadeAndStartAgainFurtherRight)
{
    rules::Cascade cascade;
    const QRect screen(0, 0, 1440, 900);
    QList<QPoint> placed;
    for (int i = 0; i < 23; ++i)
        placed << cascade.place(QSize(400, 400), screen);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(placed[i], QPoint(100 + 20 * i, 100 + 20 * i)) << i;
    EXPECT_EQ(placed[21], QPoint(130, 100)) << "500 was the last offset that fits";
    EXPECT_EQ(placed[22], QPoint(150, 120));
    EXPECT_EQ(cascade.restarts, 1);
}

class ContactsModuleEnterpriseCard : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(enterpriseDir.isValid());
        WABEnterpriseGroupController::setSharedInstance(std::make_unique<WABEnterpriseGroupController>(enterpriseDir.path()));
        auto record = std::make_unique<WCKOrganizationGroup>();
        record->setGroupRef(group(work));
        record->setValueForProperty(QStringLiteral("Acme"), platform::kABOrganizationProperty);
        record->setValueForProperty(QStringLiteral("Banking"), kWCKIndustryProperty);
        record->setValueForProperty(QStringLiteral("None"), kWCKCategoryProperty);
        record->setRoleLabel(kWCKSalesRoleLabel, *person(alice));
        ASSERT_TRUE(WABEnterpriseGroupController::sharedInstance()->addEnterpriseGroup(std::move(record)));
    }
    void TearDown() override
    {
        ContactsModuleTest::TearDown();
        WABEnterpriseGroupController::setSharedInstance(nullptr);
    }
    WCKOrganizationGroup *enterprise() const
    {
        return WABEnterpriseGroupController::sharedInstance()->entGroupWithGroupUid(work->uniqueId());
    }
    static QStringList names(const QList<WCKPersonPtr> &people)
    {
        QStringList out;
        for (const WCKPersonPtr &p : people)
            out << p->displayName();
        return out;
    }
    QString templates() const { return enterpriseDir.filePath(QStringLiteral("templates")); }

    QTemporaryDir enterpriseDir;
};

TEST_F(ContactsModuleEnterpriseCard, AFirstStartAddsTheSampleCompanyOnceWhateverItsGroupHoldsLater)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    const QString firstRun = QStringLiteral("WABAssistantShouldLaunchAssistantV300");
    settings.setBool(true, firstRun);
    const auto restore = qScopeGuard([&] { settings.removeObjectForKey(firstRun); });
    const qsizetype people = store->people().size();
    const qsizetype groups = store->groups().size();
    startList();
    const auto sampleGroup = [this]() -> WCKGroupPtr {
        for (const WCKRecordPtr &record : store->groups())
            if (record->valueForProperty(platform::kABGroupNameProperty).toString()
                == WABAddressBookController::sampleCompanyName())
                return std::dynamic_pointer_cast<WCKGroup>(record);
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampleGroup() != nullptr; }));
    const WCKGroupPtr sample = sampleGroup();
    EXPECT_EQ(store->people().size(), people + 1);
    WCKOrganizationGroup *enterprise = WABEnterpriseGroupController::sharedInstance()->entGroupWithGroupUid(sample->uniqueId());
    ASSERT_NE(enterprise, nullptr) << "registered as an enterprise group";
    EXPECT_EQ(enterprise->valueForProperty(platform::kABOrganizationProperty).toString(),
              WABAddressBookController::sampleCompanyName());
    EXPECT_FALSE(enterprise->imageData().isEmpty());
    EXPECT_TRUE(enterprise->valueForProperty(kWCKIndustryProperty).isValid());
    const QList<WCKPersonPtr> members = sample->members();
    ASSERT_EQ(members.size(), 1);
    const WCKPersonPtr card = members.first();
    EXPECT_EQ(card->valueForProperty(platform::kABPersonFlags).toLongLong() & 7, 1) << "shown as a company";
    EXPECT_FALSE(card->imageData().isEmpty());
    EXPECT_EQ(card->valueForProperty(platform::kABHomePageProperty).toString(), "https://www.example.com/");
    const auto addresses = platform::ABMultiValue::fromVariant(card->valueForProperty(platform::kABAddressProperty));
    ASSERT_TRUE(addresses && addresses->count() == 1);
    EXPECT_EQ(addresses->labelAtIndex(0), platform::kABWorkLabel);

    // Once there, never again: not even after the user emptied the group.
    EXPECT_TRUE(sample->removeMember(*card));
    ASSERT_TRUE(store->save());
    EXPECT_FALSE(list->addNVGroupAndCardIfAbsent());
    EXPECT_EQ(store->groups().size(), groups + 1);
    EXPECT_EQ(store->people().size(), people + 1);
}

TEST_F(ContactsModuleEnterpriseCard, TheListHeaderNamesTheEnterpriseGroupOrTheProjectShown)
{
    platform::UserDefaults::standardUserDefaults().setInteger(WABGroupTree::EnterpriseGroups | WABGroupTree::Projects,
                                                             QStringLiteral("WABGroupViewFilter"));
    startList();
    list->setEnterpriseGroupLookup([](const QString &uid) -> const WCKOrganizationGroup * {
        return WABEnterpriseGroupController::sharedInstance()->entGroupWithGroupUid(uid);
    });
    list->groups()->setProjectSource([this] {
        return QList<WABGroupTree::Project>{{QStringLiteral("p1"), QStringLiteral("Launch"), QStringLiteral("Go live"), 0,
                                             {{QStringLiteral("s0"), QString(), true, {alice->uniqueId()}},
                                              {QStringLiteral("s1"), QStringLiteral("Design"), false, {bob->uniqueId()}}}},
                                            {QStringLiteral("p2"), QString(), QString(), 0,
                                             {{QStringLiteral("s2"), QString(), false, {carol->uniqueId()}}}}};
    });
    list->groups()->buildNodes();
    QWidget *window = list->displayView();
    window->resize(700, 400);
    window->show();
    WABContactListHeader *header = list->headerView();
    ASSERT_NE(header, nullptr);
    const auto show = [this](const QString &uid) {
        const WFKNodePtr node = list->groups()->findNodeForUid(uid);
        EXPECT_TRUE(node) << uid.toStdString();
        if (node)
            list->updateDisplayViewWithItem(node, false);
    };
    EXPECT_FALSE(!header->isHidden()) << "All contacts has no header";

    // An enterprise without a postal address says so under its name.
    enterprise()->setValueForProperty(QVariant(), platform::kABAddressProperty);
    show(work->uniqueId());
    EXPECT_TRUE(!header->isHidden());
    EXPECT_EQ(header->subtitleField()->text(), "No Address");
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("ContactListHeaderEnterpriseNoAddress"), galleryGrab(*header));

    // Acme: its name, its address on one line, the building for a logo it lacks.
    enterprise()->setValueForProperty(
        wcktest::multi({{platform::kABWorkLabel, QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("1 Main Street")},
                                                             {platform::kABAddressCityKey, QStringLiteral("Lyon")}}}}),
        platform::kABAddressProperty);
    show(work->uniqueId());
    EXPECT_TRUE(!header->isHidden());
    EXPECT_EQ(header->titleField()->text(), "Acme");
    EXPECT_TRUE(header->subtitleField()->text().contains("1 Main Street")) << header->subtitleField()->text().toStdString();
    EXPECT_FALSE(header->subtitleField()->text().contains('\n'));
    EXPECT_FALSE(header->imageView()->pixmap().isNull());
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("ContactListHeaderEnterprise"), galleryGrab(*header));
    // Renamed while shown: the saved change reaches the header.
    enterprise()->setValueForProperty(QStringLiteral("Acme Labs"), platform::kABOrganizationProperty);
    ASSERT_TRUE(store->save());
    EXPECT_EVENTUALLY_EQ(header->titleField()->text(), QStringLiteral("Acme Labs"));
    // Its button opens the group's card.
    header->showDetailsButton()->click();
    ASSERT_NE(WABGroupWindowController::sharedInstance()->cardForGroupUid(work->uniqueId()), nullptr);
    WABGroupWindowController::sharedInstance()->closeAllWindows();

    // A plain group: no header.
    show(friends->uniqueId());
    EXPECT_FALSE(!header->isHidden());
    // A project and a step of it.
    show(QStringLiteral("p1"));
    EXPECT_TRUE(!header->isHidden());
    EXPECT_EQ(header->titleField()->text(), "Launch");
    EXPECT_EQ(header->subtitleField()->text(), "Go live");
    show(QStringLiteral("s1"));
    EXPECT_EQ(header->titleField()->text(), "Launch - Design");
    // The summaries as stored: the outline's "No Summary" is the outline's.
    show(QStringLiteral("p2"));
    EXPECT_EQ(header->titleField()->text(), "");
    EXPECT_EQ(header->subtitleField()->text(), "");
    show(QStringLiteral("s2"));
    EXPECT_EQ(header->titleField()->text(), " - ");
    window->hide();
}

TEST_F(ContactsModuleEnterpriseCard, LoadingFillsTheFormAndAMissingIndustryJoinsOnlyTheShownList)
{
    WABEGroupEditionController editor(templates());
    editor.loadFromGroup(enterprise());
    EXPECT_EQ(editor.groupNameTextField()->text(), "Acme");
    EXPECT_EQ(editor.windowTitle(), "Acme");
    EXPECT_EQ(editor.departmentLine(), "No Department");
    EXPECT_EQ(editor.selectedTemplateTitle(WABEGroupEditionController::Template::Industry), "Banking");
    EXPECT_EQ(editor.templatePopUp(WABEGroupEditionController::Template::Category)->currentIndex(), 0)
        << "a stored \"None\" selects the first item";
    EXPECT_TRUE(editor.templateTitles(WABEGroupEditionController::Template::Industry).contains("Banking"));
    EXPECT_FALSE(QFile::exists(editor.templateFilePath(WABEGroupEditionController::Template::Industry)))
        << "the file waits for a change of the list";
    EXPECT_EQ(names(editor.relatedContacts()), QStringList({"Alice Martin", "Carol Durand"}));
    EXPECT_EQ(editor.roleOfMember(person(alice)), kWCKSalesRoleLabel);
    EXPECT_EQ(editor.availableContacts().size(), 3);

    // A custom entry is stored in the user's file and selected.
    QDir().mkpath(templates());
    ASSERT_TRUE(editor.addCustomTemplate(WABEGroupEditionController::Template::Category, QStringLiteral("Reseller")));
    EXPECT_FALSE(editor.addCustomTemplate(WABEGroupEditionController::Template::Category, QString()));
    EXPECT_EQ(editor.selectedTemplateTitle(WABEGroupEditionController::Template::Category), "Reseller");
    const QStringList stored = platform::PropertyList::readFile(
                                   editor.templateFilePath(WABEGroupEditionController::Template::Category))
                                   .toStringList();
    EXPECT_EQ(stored.last(), "Reseller");
    // The list sheet: two new rows, a rename refused when the title is taken.
    EXPECT_EQ(editor.addTemplateRow(WABEGroupEditionController::Template::Category), "New Category");
    EXPECT_EQ(editor.addTemplateRow(WABEGroupEditionController::Template::Category), "New Category #1");
    const int last = int(editor.templateTitles(WABEGroupEditionController::Template::Category).size()) - 1;
    EXPECT_FALSE(editor.renameTemplateRow(WABEGroupEditionController::Template::Category, last, "Reseller"));
    EXPECT_TRUE(editor.renameTemplateRow(WABEGroupEditionController::Template::Category, last, "Wholesaler"));
}

TEST_F(ContactsModuleEnterpriseCard, MembersSearchAndRolesGoBackIntoTheGroupOnSave)
{
    WABEGroupEditionController editor(templates());
    int edits = 0;
    QObject::connect(&editor, &WABEGroupEditionController::edited, [&edits] { ++edits; });
    editor.loadFromGroup(enterprise());
    EXPECT_EQ(edits, 0) << "loading does not mark the window edited";

    editor.searchInPanel(QStringLiteral("pet"));
    const QStringList withPet = names(editor.availableContacts());
    editor.searchInPanel(QStringLiteral("peti"));
    EXPECT_EQ(names(editor.availableContacts()), QStringList{"Dave Petit"});
    editor.searchInPanel(QStringLiteral("chand"));
    EXPECT_EQ(names(editor.availableContacts()), QStringList{"Bob marchand"}) << "a new text starts from all contacts";
    EXPECT_TRUE(withPet.contains("Dave Petit"));
    editor.searchInPanel(QString());
    EXPECT_EQ(editor.availableContacts().size(), 3);

    editor.addContacts({person(dave)});
    editor.setRoleOfMember(person(dave), kWCKSalesRoleLabel);
    // A member removed loses its role; added back it starts without one.
    editor.removeContacts({person(alice)});
    editor.addContacts({person(alice)});
    EXPECT_TRUE(editor.roleOfMember(person(alice)).isEmpty());
    EXPECT_TRUE(editor.setCustomRoleOfMember(person(carol), QStringLiteral("Night watch")));
    EXPECT_TRUE(editor.roleMenuLabels().contains("Night watch"));
    EXPECT_EQ(names(editor.relatedContacts()), QStringList({"Alice Martin", "Carol Durand", "Dave Petit"}));
    EXPECT_GT(edits, 0);

    editor.groupNameTextField()->setText(QString());
    editor.fieldForProperty(kWCKRegionProperty)->setText(QStringLiteral("North"));
    editor.noteTextView()->setPlainText(QStringLiteral("Key account"));
    WCKOrganizationGroup *record = enterprise();
    editor.saveToGroup(record);
    editor.didSaveToGroup(record);
    EXPECT_EQ(record->valueForProperty(platform::kABOrganizationProperty).toString(), "No Organization Name")
        << "the name always has a value";
    EXPECT_EQ(record->valueForProperty(kWCKRegionProperty).toString(), "North");
    EXPECT_FALSE(record->valueForProperty(kWCKCategoryProperty).isValid()) << "\"None\" removes the property";
    EXPECT_EQ(record->valueForProperty(kWCKIndustryProperty).toString(), "Banking");
    EXPECT_EQ(names(record->members()).size(), 3);
    EXPECT_EQ(record->roleLabelForMember(*person(dave)), kWCKSalesRoleLabel);
    EXPECT_EQ(record->roleLabelForMember(*person(carol)), "Night watch");
    EXPECT_TRUE(record->roleLabelForMember(*person(alice)).isEmpty());
}

TEST_F(ContactsModuleEnterpriseCard, TheCardSavesOnLeavingEditModeAndAsksBeforeClosingWithChanges)
{
    WABGroupWindowController windows;
    windows.setTemplateFolder(templates());
    windows.setScreenGeometryProvider([] { return QRect(0, 0, 1440, 900); });
    windows.openInSeparateWindow({enterprise()});
    windows.openInSeparateWindow({enterprise()});
    EXPECT_EQ(windows.openCardCount(), 1) << "one window per group";
    WABEGroupKeyNoteController *card = windows.cardForGroupUid(work->uniqueId());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->egroupWindow()->pos(), QPoint(100, 100));
    EXPECT_EQ(card->shownValue(kWCKIndustryProperty), "Banking");
    EXPECT_FALSE(windows.isGroupEdited(enterprise()));
    EXPECT_FALSE(card->egroupWindow()->windowIcon().isNull());
    // The card's last change, as a date without its time.
    {
        const QDateTime changed(QDate(2021, 3, 4), QTime(10, 30));
        enterprise()->orgContact()->setValueForProperty(changed, platform::kABModificationDateProperty);
        card->setDisplayedGroup(enterprise());
        const QDateTime stored = enterprise()->valueForProperty(platform::kABModificationDateProperty).toDateTime();
        ASSERT_TRUE(stored.isValid());
        const QString shown = card->shownValue(platform::kABModificationDateProperty);
        EXPECT_EQ(shown, WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(stored));
        EXPECT_FALSE(shown.contains(QStringLiteral("10:30")));
    }
    // An empty department shows its example, which is not a value.
    {
        const QVariant division = enterprise()->valueForProperty(kWCKDivisionProperty);
        enterprise()->removeValueForProperty(kWCKDivisionProperty);
        card->setDisplayedGroup(enterprise());
        const auto *department = card->egroupWindow()->findChild<QLabel *>(kWCKDivisionProperty);
        ASSERT_NE(department, nullptr);
        EXPECT_TRUE(department->isVisibleTo(card->egroupWindow()));
        EXPECT_EQ(department->text(), "Department");
        EXPECT_EQ(card->shownValue(kWCKDivisionProperty), QString());
        EXPECT_EQ(card->shownValue(platform::kABOrganizationProperty), enterprise()->valueForProperty(platform::kABOrganizationProperty).toString());
        if (division.isValid())
            enterprise()->setValueForProperty(division, kWCKDivisionProperty);
        card->setDisplayedGroup(enterprise());
    }
    // Phones and addresses are headed as sections.
    for (const auto &[property, title] : {std::pair{platform::kABPhoneProperty, "Phones"},
                                          std::pair{platform::kABAddressProperty, "Addresses"}}) {
        const auto *label = card->egroupWindow()->findChild<QLabel *>(property + QStringLiteral(".label"));
        ASSERT_NE(label, nullptr) << title;
        EXPECT_EQ(label->text(), QLatin1String(title));
    }

    // Leaving edit mode without changes saves nothing and gives the size back.
    const QSize before = card->egroupWindow()->size();
    windows.editInSeparateWindow(enterprise(), false);
    ASSERT_TRUE(windows.isGroupEdited(enterprise()));
    EXPECT_TRUE(card->editionButtonState()) << "the edit button is lit while the card edits";
    card->saveDocument();
    EXPECT_FALSE(card->isEdited());
    EXPECT_FALSE(card->editionButtonState());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isResizing(); }));
    EXPECT_EQ(card->egroupWindow()->size(), before);

    // A role changed in the editor is in the store file once saved.
    // The window's Save does nothing in edit mode before a change; after one it saves.
    card->editGroup();
    card->egroupWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card->egroupWindow()));
    card->egroupWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card->egroupWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isResizing(); }));
    QTest::keyClick(card->egroupWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(card->isEdited()) << "Save without changes keeps edit mode";
    card->editionController()->setRoleOfMember(person(carol), QStringLiteral("Night watch"));
    card->editionController()->fieldForProperty(kWCKRegionProperty)->setText(QStringLiteral("West"));
    ASSERT_TRUE(card->egroupWindow()->isWindowModified());
    QTest::keyClick(card->egroupWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(card->isEdited()) << "Save with changes leaves edit mode";
    EXPECT_EQ(card->shownValue(kWCKRegionProperty), "West");
    WABEnterpriseGroupController reread(enterpriseDir.path());
    WCKOrganizationGroup *stored = reread.entGroupWithGroupUid(work->uniqueId());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->roleLabelForMember(*person(carol)), "Night watch");
    EXPECT_EQ(stored->valueForProperty(kWCKRegionProperty).toString(), "West");

    // Closing with changes: Cancel keeps the window in edit mode with them;
    // the quit flow stops at it and a cancelled quit is off again.
    card->editGroup();
    card->editionController()->fieldForProperty(kWCKRegionProperty)->setText(QStringLiteral("East"));
    QStringList asked;
    platform::Alert::setResponder([&asked](const platform::AlertRequest &request) {
        asked << request.messageText;
        return platform::AlertAnswer{2, false};
    });
    EXPECT_FALSE(windows.closeAllWindows());
    windows.closeAllEditedWindows();
    EXPECT_EQ(asked, QStringList{"Do you want to save the changes you made to the enterprise group?"});
    EXPECT_FALSE(windows.mustCloseAllWindows());
    EXPECT_EQ(windows.openCardCount(), 1);
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(card->editionController()->fieldForProperty(kWCKRegionProperty)->text(), "East");

    // "Don't Save" closes without saving; then the quit goes on.
    bool terminated = false;
    windows.setTerminator([&terminated] { terminated = true; });
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{1, false}; });
    windows.closeAllEditedWindows();
    EXPECT_FALSE(terminated) << "the quit asks again once the one under way has returned";
    EXPECT_TRUE(QTest::qWaitFor([&terminated] { return terminated; }));
    EXPECT_EQ(windows.openCardCount(), 0);
    EXPECT_EQ(enterprise()->valueForProperty(kWCKRegionProperty).toString(), "West");
    EXPECT_TRUE(windows.closeAllWindows()) << "no window open";

    // That quit is over: a card closed later does not quit the program.
    terminated = false;
    windows.openInSeparateWindow({enterprise()});
    ASSERT_EQ(windows.openCardCount(), 1);
    windows.cardForGroupUid(work->uniqueId())->egroupWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.openCardCount(), 0);
    EXPECT_FALSE(terminated);
}

// The read view: empty rows hide, but the enterprise category, the
// industry and the note show their example greyed, which is no value; the
// picture well holds the logo or an example picture, each reflected.
TEST_F(ContactsModuleEnterpriseCard, EmptyRowsWithAnExampleShowItAndThePictureIsReflected)
{
    enterprise()->removeValueForProperty(kWCKIndustryProperty);
    enterprise()->removeValueForProperty(platform::kABNoteProperty);
    WABEGroupKeyNoteController card;
    card.setDisplayedGroup(enterprise());
    const auto row = [&](const QString &property) { return card.egroupWindow()->findChild<QLabel *>(property); };
    for (const QString &property : {kWCKIndustryProperty, platform::kABNoteProperty}) {
        SCOPED_TRACE(property.toStdString());
        ASSERT_NE(row(property), nullptr);
        EXPECT_TRUE(row(property)->isVisibleTo(card.egroupWindow()));
        EXPECT_EQ(row(property)->text(), WCKLocalizedPropertyOrLabel(property));
        EXPECT_EQ(card.shownValue(property), QString()) << "an example is not a value";
    }
    ASSERT_NE(row(kWCKRegionProperty), nullptr);
    EXPECT_FALSE(row(kWCKRegionProperty)->isVisibleTo(card.egroupWindow())) << "an empty row without example hides";
    enterprise()->setValueForProperty(QStringLiteral("Keep the badge on"), platform::kABNoteProperty);
    card.setDisplayedGroup(enterprise());
    EXPECT_EQ(card.shownValue(platform::kABNoteProperty), "Keep the badge on");

    const auto reflected = [](const QImage &well) {
        return well.height() > 56 && qAlpha(well.pixel(well.width() / 2, 58)) > 0;
    };
    EXPECT_TRUE(card.showsExamplePicture());
    EXPECT_TRUE(reflected(card.shownPicture().toImage())) << "the example is reflected too";
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    enterprise()->setImageData(png);
    card.setDisplayedGroup(enterprise());
    const QImage well = card.shownPicture().toImage();
    EXPECT_FALSE(card.showsExamplePicture());
    EXPECT_EQ(well.pixelColor(28, 28), QColor(Qt::red));
    ASSERT_TRUE(reflected(well));
    EXPECT_GT(QColor(well.pixel(28, 58)).red(), QColor(well.pixel(28, 58)).green()) << "the logo's own reflection";
}

TEST_F(ContactsModuleEnterpriseCard, RenderedCardAndEditor)
{
    WABEGroupKeyNoteController card;
    card.setTemplateFolder(templates());
    card.setDisplayedGroup(enterprise());
    card.egroupWindow()->show();
    QCoreApplication::processEvents();
    const QImage shown = card.egroupWindow()->grab().toImage();
    saveGalleryImage(QStringLiteral("EnterpriseGroupCard"), shown);
    card.editGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isResizing(); }));
    card.editionController()->tabView()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const QImage editing = card.egroupWindow()->grab().toImage();
    saveGalleryImage(QStringLiteral("EnterpriseGroupEditorMembers"), editing);
    ASSERT_FALSE(shown.isNull());
    EXPECT_NE(shown.size(), editing.size()) << "edit mode takes the editor's size";
    EXPECT_EQ(card.editionController()->membersTable()->rowCount(), 2);
    card.discardEdits();
}

TEST_F(ContactsModuleEnterpriseCard, AShownCardChangesSizeBehindTheLoadingView)
{
    WABEGroupKeyNoteController card;
    card.setTemplateFolder(templates());
    card.setDisplayedGroup(enterprise());
    card.egroupWindow()->show();
    QWidget *details = card.shownView();
    const QSize cardSize = card.egroupWindow()->size();
    card.editGroup();
    ASSERT_TRUE(card.isResizing());
    ASSERT_NE(card.loadingView(), nullptr);
    EXPECT_EQ(card.shownView(), card.loadingView());
    const auto *label = card.loadingView()->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Loading...");
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("EnterpriseGroupCardLoading"), card.egroupWindow()->grab().toImage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isResizing(); }));
    QWidget *form = card.editionController()->editionView();
    EXPECT_EQ(card.shownView(), form);
    EXPECT_EQ(card.egroupWindow()->width(), form->width()) << "the window has the editor's size";
    EXPECT_EQ(card.egroupWindow()->minimumSize(), card.egroupWindow()->maximumSize()) << "and keeps it";

    // Leaving goes back the same way; a second toggle while resizing ends the first at once.
    card.saveDocument();
    EXPECT_TRUE(card.isResizing());
    EXPECT_EQ(card.shownView(), card.loadingView());
    card.editGroup();
    EXPECT_TRUE(card.isEdited());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isResizing(); }));
    EXPECT_EQ(card.shownView(), card.editionController()->editionView());
    card.discardEdits();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isResizing(); }));
    EXPECT_EQ(card.shownView(), details);
    EXPECT_EQ(card.egroupWindow()->size(), cardSize);
    EXPECT_EQ(card.editionController(), nullptr);
}

} // namespace

TEST_F(ContactsModuleEnterpriseCard, SavingMembersWithCopiedDataShowsTheShownMemberAgain)
{
    WABAddressBookController &contacts = startList();
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"), [this] { return list.get(); });
    const auto unregister = qScopeGuard(
        [] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController")); });
    contacts.selectContacts({person(alice)});
    clock.advance(200);
    ASSERT_EQ(contacts.detailsViewController()->owner(), person(alice));
    const auto shownOrganization = [&contacts] {
        const auto *identity = qobject_cast<WABKIdentityRowView *>(
            contacts.detailsViewController()->contactDetailsView()->view(QStringLiteral("Identity")));
        return identity ? identity->companyTextField()->text() : QStringLiteral("no identity row");
    };
    const QString before = shownOrganization();
    ASSERT_NE(before, QStringLiteral("Acme"));

    struct Case { bool copy; QString shown; };
    for (const Case &c : {Case{false, before}, Case{true, QStringLiteral("Acme")}}) {
        SCOPED_TRACE(c.copy ? "copying the enterprise data" : "not copying");
        auto &settings = platform::UserDefaults::standardUserDefaults();
        settings.setBool(c.copy, QStringLiteral("AddEnterpriseValues"));
        settings.setBool(c.copy, QStringLiteral("AddEnterpriseName"));
        WABEGroupEditionController editor(templates());
        editor.loadFromGroup(enterprise());
        editor.addContacts({person(alice)});
        ASSERT_TRUE(editor.relatedContacts().contains(person(alice)));
        editor.saveToGroup(enterprise());
        editor.didSaveToGroup(enterprise());
        EXPECT_EQ(shownOrganization(), c.shown);
    }
}

namespace {

// The contacts module's answers to the edition panel, as far as roles go.
class RolesDocumentDelegate : public WABKContactDocumentProtocol
{
public:
    bool shouldAllowRolesInEnterpriseGroups() override { return true; }
    bool shouldEditDocument(QObject *) override { return true; }
    void willEditDocument(QObject *) override {}
    void saveDocument(QObject *) override { ++saves; }
    int saves = 0;
};

} // namespace

// A contact made a member in the names tab of its edition: once the roles
// are saved, the contacts module's outline is asked to show its selected
// group again, found through the module's own controller.
TEST_F(ContactsModuleEnterpriseCard, AMembershipSavedFromTheNamesTabRedisplaysTheSelectedGroup)
{
    WABAddressBookController &contacts = startList();
    contacts.groupView();
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"), [this] { return list.get(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEnterpriseGroupController"),
                                           [] { return WABEnterpriseGroupController::sharedInstance(); });
    const auto unregister = qScopeGuard([] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEnterpriseGroupController"));
    });
    const QString redisplay = QStringLiteral("WABAddressBookGroupControllerRedisplayGroupNotification");
    platform::NotificationCenter::defaultCenter().postNotification(
        redisplay, nullptr, {}, {{QStringLiteral("selectedGroupNodeUid"), work->uniqueId()}});
    ASSERT_EQ(contacts.groups()->selectedGroupUID(), work->uniqueId());
    ASSERT_FALSE(shown().contains(QStringLiteral("Bob marchand")));

    RolesDocumentDelegate delegate;
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.contactItemView();
    page.loadFromContact(*person(bob));
    ASSERT_EQ(page.roles().rowCount(), 1);
    page.rolesView()->setMember(0, true);
    QList<QVariantMap> posted;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, redisplay, nullptr, [&](const platform::Notification &n) { posted << n.userInfo; });
    page.saveRolesToGroup();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value(QStringLiteral("selectedGroupNodeUid")).toString(), work->uniqueId());
    EXPECT_EQ(delegate.saves, 1);
    EXPECT_EQ(contacts.groups()->selectedGroupUID(), work->uniqueId());
    EXPECT_TRUE(shown().contains(QStringLiteral("Bob marchand"))) << shown().join(QLatin1Char('|')).toStdString();
}
