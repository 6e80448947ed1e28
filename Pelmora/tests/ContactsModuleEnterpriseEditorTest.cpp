// The enterprise group editor's logo, its embedded phone and web editors,
// its category sheet and the drags between its member tables; a new
// enterprise group saved from its card; the record-category pop-up of the
// card.

#include "ContactsModuleFixture.h"

#include "WABEGroupEditionController.h"
#include "WABEGroupKeyNoteController.h"
#include "WABEGroupMemberTable.h"
#include "WABEnterpriseGroupController.h"
#include "WABGroupWindowController.h"
#include "WABFilterRowArtwork.h"

#include "WABKContactEditionController.h"
#include "WABKContactMultiPhone.h"
#include "WABKContactWeb.h"
#include "WTKCompletionTextField.h"
#include "platform/testmain/GalleryHelper.h"
#include "WTKIdentityImageView.h"
#include "WTKTRNavigationBar.h"

#include "WCKCategoryList.h"
#include "WCKGlobals.h"
#include "WCKOrganizationGroup.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ResponderChain.h"
#include "platform/testmain/EventuallyChecks.h"

#include <QBuffer>
#include <QClipboard>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

class ContactsModuleEnterpriseEditor : public ContactsModuleTest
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
        ASSERT_TRUE(WABEnterpriseGroupController::sharedInstance()->addEnterpriseGroup(std::move(record)));
        WABCategoryController *categories = WABCategoryController::sharedInstance();
        WABCategory *first = categories->createCategoryWithName(QStringLiteral("Clients"), Qt::darkGreen,
                                                                WABCategory::groupCategoryType);
        WABCategory *second = categories->createCategoryWithName(QStringLiteral("Partners"), Qt::darkBlue,
                                                                 WABCategory::groupCategoryType);
        categories->save();
        clients = first->uniqueId();
        partners = second->uniqueId();
        WABKContactEditionController::setPictureChooser([this](QWidget *) { return chosenPicture; });
    }
    void TearDown() override
    {
        WABKContactEditionController::setPictureChooser({});
        ContactsModuleTest::TearDown();
        WABEnterpriseGroupController::setSharedInstance(nullptr);
    }
    WCKOrganizationGroup *acme() const
    {
        return WABEnterpriseGroupController::sharedInstance()->entGroupWithGroupUid(work->uniqueId());
    }
    QString templates() const { return enterpriseDir.filePath(QStringLiteral("templates")); }
    // Acme's card on screen in edit mode, its change of size over.
    void editOnScreen(WABEGroupKeyNoteController &card)
    {
        card.setTemplateFolder(templates());
        card.setDisplayedGroup(acme());
        card.egroupWindow()->show();
        card.editGroup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isResizing(); }));
    }
    static QImage square(const QColor &colour)
    {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // The phones of a card as "label=value" lines.
    static QStringList phones(const WCKPersonPtr &card)
    {
        QStringList out;
        if (const auto list = platform::ABMultiValue::fromVariant(card->valueForProperty(platform::kABPhoneProperty)))
            for (int i = 0; i < list->count(); ++i)
                out << list->labelAtIndex(i) + QLatin1Char('=') + list->valueAtIndex(i).toString();
        return out;
    }

    QTemporaryDir enterpriseDir;
    QString clients;
    QString partners;
    QImage chosenPicture;
};

TEST_F(ContactsModuleEnterpriseEditor, ANewGroupIsStoredOnlyWhenItsCardSaves)
{
    WABGroupWindowController windows;
    windows.setTemplateFolder(templates());
    windows.setScreenGeometryProvider([] { return QRect(0, 0, 1440, 900); });

    // Closed without saving: nothing reaches the book or the store.
    WABEGroupKeyNoteController *dropped = windows.editNewEnterpriseGroup(WABEnterpriseGroupController::makeNewEnterpriseGroup());
    ASSERT_NE(dropped, nullptr);
    const QString droppedUid = dropped->displayedGroup()->uniqueId();
    ASSERT_TRUE(dropped->isEdited()) << "a new group opens for editing";
    EXPECT_FALSE(dropped->egroupWindow()->isWindowModified()) << "without unsaved changes";
    dropped->editionController()->groupNameTextField()->setText(QStringLiteral("Initech"));
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{1, false}; });
    EXPECT_TRUE(dropped->egroupWindow()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(store->recordForUniqueId(droppedUid), nullptr);
    EXPECT_FALSE(WABEnterpriseGroupController::sharedInstance()->containsGroupUID(droppedUid));

    // Saved: the address book group, the store record, its members, role,
    // logo and phone, all read back from the files.
    WABEGroupKeyNoteController *card = windows.editNewEnterpriseGroup(WABEnterpriseGroupController::makeNewEnterpriseGroup());
    const QString uid = card->displayedGroup()->uniqueId();
    WABEGroupEditionController *editor = card->editionController();
    editor->groupNameTextField()->setText(QStringLiteral("Globex"));
    editor->addContacts({person(dave)});
    editor->setRoleOfMember(person(dave), kWCKSalesRoleLabel);
    editor->setCroppedImage(square(Qt::red));
    WABKContactMultiPhone *phonesEditor = editor->phoneController();
    phonesEditor->add();
    ASSERT_EQ(phonesEditor->rowCount(), 1);
    ASSERT_TRUE(phonesEditor->commitText(0, QStringLiteral("01 23 45 67 89")));
    ASSERT_TRUE(card->egroupWindow()->isWindowModified());
    card->saveDocument();
    EXPECT_FALSE(card->isEdited());
    EXPECT_FALSE(card->holdsUnsavedGroup()) << "the store owns the record now";

    const WCKGroupPtr stored = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uid));
    ASSERT_NE(stored, nullptr) << "the address book group exists";
    EXPECT_EQ(stored->valueForProperty(platform::kABGroupNameProperty).toString(), "Globex");
    EXPECT_EQ(names(stored->members()), QStringList{"Dave Petit"});
    WABEnterpriseGroupController reread(enterpriseDir.path());
    WCKOrganizationGroup *globex = reread.entGroupWithGroupUid(uid);
    ASSERT_NE(globex, nullptr) << "the record is in the store file";
    EXPECT_EQ(globex->roleLabelForMember(*person(dave)), kWCKSalesRoleLabel);
    EXPECT_EQ(QImage::fromData(globex->imageData()).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(phones(globex->orgContact()).size(), 1);
    EXPECT_TRUE(phones(globex->orgContact()).value(0).endsWith("=01 23 45 67 89"));
    EXPECT_FALSE(card->showsExamplePicture()) << "the card shows the logo";
    EXPECT_EQ(card->shownPicture().toImage().pixelColor(28, 28), QColor(Qt::red));
}

TEST_F(ContactsModuleEnterpriseEditor, TheLogoIsAddedRemovedAndANullOneCountsAsNone)
{
    WABEGroupEditionController editor(templates());
    int edits = 0;
    QObject::connect(&editor, &WABEGroupEditionController::edited, [&edits] { ++edits; });
    // A logo whose bytes hold the word (here in its comment) is a logo.
    QImage commented = square(Qt::green);
    commented.setText(QStringLiteral("Comment"), QStringLiteral("null"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(commented.save(&buffer, "PNG"));
    acme()->setImageData(png);
    editor.loadFromGroup(acme());
    EXPECT_EQ(editor.groupLogoImageView()->image().pixelColor(1, 1), QColor(Qt::green));

    acme()->setImageData(QByteArray("null"));
    editor.loadFromGroup(acme());
    EXPECT_TRUE(editor.groupLogoImageView()->image().isNull());
    EXPECT_EQ(edits, 0);

    // A chooser that gives nothing leaves the logo as it was, and the add
    // button usable again.
    editor.addPhotoActivated();
    EXPECT_TRUE(editor.groupLogoImageView()->image().isNull());
    EXPECT_TRUE(editor.imageViewState());
    chosenPicture = square(Qt::blue);
    editor.addPhotoActivated();
    EXPECT_EQ(editor.groupLogoImageView()->image().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(edits, 1);
    editor.saveToGroup(acme());
    EXPECT_EQ(QImage::fromData(acme()->imageData()).pixelColor(1, 1), QColor(Qt::blue));
    {
        QByteArray stored = acme()->imageData();
        QBuffer storedBuffer(&stored);
        EXPECT_EQ(QImageReader(&storedBuffer).format(), QByteArray("tiff")) << "a changed logo is stored as TIFF";
    }

    editor.removePhotoActivated();
    editor.saveToGroup(acme());
    EXPECT_TRUE(acme()->imageData().isEmpty());

    // A load with a picture, then a save without touching it, keeps it.
    WABEGroupEditionController again(templates());
    acme()->setImageData([] {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        square(Qt::green).save(&buffer, "PNG");
        return data;
    }());
    again.loadFromGroup(acme());
    EXPECT_FALSE(again.pictureHasChanged());
    again.saveToGroup(acme());
    EXPECT_EQ(QImage::fromData(acme()->imageData()).pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(ContactsModuleEnterpriseEditor, ADroppedLogoGoesThroughTheCropPanelIntoTheGroup)
{
    WTKPictureTaker::setResponder([](const QImage &input, QWidget *) {
        return WTKPictureTaker::Result{1, WTKPictureTaker::centredSquare(input)};
    });
    WABEGroupEditionController editor(templates());
    editor.loadFromGroup(acme());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    wide.save(&buffer, "PNG");
    QMimeData dropped;
    dropped.setData(QStringLiteral("image/png"), png);

    // While the picture chooser is open the well refuses drops.
    editor.setImageViewState(false);
    EXPECT_FALSE(editor.groupLogoImageView()->concludeDrop(&dropped));
    EXPECT_TRUE(editor.groupLogoImageView()->image().isNull());

    editor.setImageViewState(true);
    EXPECT_TRUE(editor.groupLogoImageView()->concludeDrop(&dropped));
    EXPECT_EQ(editor.groupLogoImageView()->image().size(), QSize(20, 20));
    EXPECT_TRUE(editor.pictureHasChanged());
    editor.saveToGroup(acme());
    EXPECT_EQ(QImage::fromData(acme()->imageData()).pixelColor(5, 5), QColor(Qt::red));
    WTKPictureTaker::setResponder({});
}

// Edit > Paste on the focused logo (the paste: command) makes the picture on
// the pasteboard the group's logo; with none there, nothing changes.
TEST_F(ContactsModuleEnterpriseEditor, APastedLogoIsTheGroups)
{
    WABEGroupEditionController editor(templates());
    editor.loadFromGroup(acme());
    int edits = 0;
    QObject::connect(&editor, &WABEGroupEditionController::edited, [&edits] { ++edits; });
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    ASSERT_TRUE(platform::sendSelector(editor.groupLogoImageView(), "paste:"));
    EXPECT_TRUE(editor.groupLogoImageView()->image().isNull());
    EXPECT_EQ(edits, 0);

    QGuiApplication::clipboard()->setImage(square(Qt::darkGreen));
    ASSERT_TRUE(platform::sendSelector(editor.groupLogoImageView(), "paste:"));
    EXPECT_EQ(editor.groupLogoImageView()->image().pixelColor(1, 1), QColor(Qt::darkGreen));
    EXPECT_TRUE(editor.pictureHasChanged());
    EXPECT_EQ(edits, 1);
    editor.saveToGroup(acme());
    EXPECT_EQ(QImage::fromData(acme()->imageData()).pixelColor(1, 1), QColor(Qt::darkGreen));
    QGuiApplication::clipboard()->clear();
}

TEST_F(ContactsModuleEnterpriseEditor, TheWebPageIsLoadedAndSavedThroughTheCard)
{
    WCKPersonPtr card = acme()->orgContact();
    platform::ABMutableMultiValue urls;
    urls.addValue(QStringLiteral("http://acme.example"), platform::kABHomeLabel);
    card->setValueForProperty(urls.toVariant(), platform::kABURLsProperty);
    WABEGroupEditionController editor(templates());
    editor.loadFromGroup(acme());
    WTKCompletionTextField *field = editor.webController()->webTextField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "http://acme.example");
    field->setText(QStringLiteral("https://acme.example/new"));
    editor.saveToGroup(acme());
    const auto saved = platform::ABMultiValue::fromVariant(card->valueForProperty(platform::kABURLsProperty));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->count(), 1);
    EXPECT_EQ(saved->valueAtIndex(0).toString(), "https://acme.example/new");
}

TEST_F(ContactsModuleEnterpriseEditor, TheCategorySheetKeepsAPrimaryAndSavesNoCategoryAsNone)
{
    WABEGroupEditionController editor(templates());
    editor.loadFromGroup(acme());
    EXPECT_EQ(editor.categoryChoice().primary, WABCategory::noneUniqueId);
    QDialog *sheet = editor.openCategorySheet();
    ASSERT_NE(sheet, nullptr);
    // The category sheet every editor shows: a tick box and a name per row.
    QTableWidget *table = editor.categoryTableView();
    ASSERT_GE(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->data(Qt::UserRole).toString(), WABCategory::noneUniqueId);
    EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEnabled) << "No Category cannot be unticked while chosen";
    EXPECT_FALSE(editor.primaryButton()->isEnabled());

    // Ticking through the table's boxes, as the user does.
    const auto rowOf = [table](const QString &id) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->data(Qt::UserRole).toString() == id)
                return row;
        return -1;
    };
    const auto box = [&](const QString &id) { return table->item(rowOf(id), 0); };
    ASSERT_GT(rowOf(clients), 0);
    ASSERT_GT(rowOf(partners), 0);
    box(clients)->setCheckState(Qt::Checked);
    box(partners)->setCheckState(Qt::Checked);
    EXPECT_EQ(editor.categoryChoice().chosen, QSet<QString>({clients, partners}));
    EXPECT_EQ(editor.categoryChoice().primary, clients);
    // Each box in its category's colour, beside the name.
    sheet->resize(300, 220);
    sheet->show();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("group-category-sheet"), sheet->grab().toImage()));
    table->selectRow(0);
    EXPECT_FALSE(editor.primaryButton()->isEnabled()) << "No Category is never made primary";
    table->selectRow(rowOf(partners));
    ASSERT_TRUE(editor.primaryButton()->isEnabled());
    editor.primaryButton()->click();
    EXPECT_EQ(editor.categoryChoice().primary, partners);
    editor.closeCategoryPanelActivated();
    EXPECT_EQ(editor.recordCategoryPopUp()->currentData().toString(), partners);

    editor.saveToGroup(acme());
    EXPECT_EQ(acme()->categoryIds(), QSet<QString>({clients, partners}));
    EXPECT_EQ(acme()->primaryCategoryId(), partners);

    // Unticking both leaves "No Category", stored as no category at all.
    editor.openCategorySheet();
    box(partners)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(editor.categoryChoice().primary, clients);
    box(clients)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(editor.categoryChoice().chosen, QSet<QString>{WABCategory::noneUniqueId});
    editor.closeCategoryPanelActivated();
    editor.saveToGroup(acme());
    EXPECT_TRUE(acme()->categoryIds().isEmpty());
    EXPECT_TRUE(acme()->primaryCategoryId().isEmpty()) << "no primary is left over from the categories taken off";
    // Loaded again, the group shows "No Category" alone as chosen and primary.
    WABEGroupEditionController again(templates());
    again.loadFromGroup(acme());
    EXPECT_EQ(again.categoryChoice().chosen, QSet<QString>{WABCategory::noneUniqueId});
    EXPECT_EQ(again.categoryChoice().primary, WABCategory::noneUniqueId);
}

TEST_F(ContactsModuleEnterpriseEditor, TheCardsCategoryPopUpChangesThePrimaryAtOnce)
{
    WABEGroupKeyNoteController card;
    card.setTemplateFolder(templates());
    card.setDisplayedGroup(acme());
    QComboBox *popUp = card.categoryPopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->currentData().toString(), WABCategory::noneUniqueId);
    card.choosePrimaryCategory(clients);
    EXPECT_EQ(popUp->currentData().toString(), clients);
    // Its menu ticks the group's category with a mark of its own.
    card.egroupWindow()->show();
    popUp->showPopup();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("enterprise-card-category-menu"), popUp->view()->window()->grab().toImage()));
    popUp->hidePopup();
    WABEnterpriseGroupController reread(enterpriseDir.path());
    Q_UNUSED(reread);
    EXPECT_EQ(acme()->categoryIds(), QSet<QString>{clients});
    EXPECT_EQ(acme()->primaryCategoryId(), clients);
    card.choosePrimaryCategory(WABCategory::noneUniqueId);
    EXPECT_TRUE(acme()->categoryIds().isEmpty());
}

TEST_F(ContactsModuleEnterpriseEditor, RowsDragOnlyToTheOtherTable)
{
    WABEGroupEditionController editor(templates());
    editor.loadFromGroup(acme());
    auto *all = qobject_cast<WABEGroupMemberTable *>(editor.allContactsTable());
    auto *members = qobject_cast<WABEGroupMemberTable *>(editor.membersTable());
    ASSERT_TRUE(all && members);

    QMimeData ours;
    ours.setData(QString::fromLatin1(WABEGroupMemberTable::internalType), "rows");
    // A drag of rows carries the placeholder under the internal type.
    all->selectRow(0);
    const std::unique_ptr<QMimeData> dragged(all->model()->mimeData(all->selectionModel()->selectedIndexes()));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->data(QString::fromLatin1(WABEGroupMemberTable::internalType)),
              QByteArray(WABEGroupMemberTable::dragPlaceholder));
    all->clearSelection();
    QMimeData vcard;
    vcard.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD\r\nEND:VCARD\r\n");
    const struct
    {
        WABEGroupMemberTable *target;
        QObject *source;
        const QMimeData *data;
        bool accepted;
    } cases[] = {
        {members, all, &ours, true},
        {all, members, &ours, true},
        {members, members, &ours, false},
        {members, nullptr, &ours, false},
        {members, all, &vcard, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.target->acceptsDrag(c.data, c.source), c.accepted)
            << (c.target == members ? "members" : "all") << " from " << (c.source == all ? "all" : "other");

    // Dave dragged from all contacts onto the members, then back.
    const int daveRow = int(editor.availableContacts().indexOf(person(dave)));
    ASSERT_GE(daveRow, 0);
    all->selectRow(daveRow);
    editor.memberDragStarted(all);
    EXPECT_FALSE(editor.dropOnTable(all, all)) << "a drop on its own table is refused";
    editor.memberDragStarted(all);
    ASSERT_TRUE(editor.dropOnTable(members, all));
    EXPECT_TRUE(editor.relatedContacts().contains(person(dave)));
    EXPECT_FALSE(editor.availableContacts().contains(person(dave)));
    // The moved contact is the one selected, in the table it went to only.
    EXPECT_EQ(editor.selectedRelatedContacts(), QList<WCKPersonPtr>{person(dave)});
    EXPECT_TRUE(editor.selectedObjects().isEmpty());
    members->clearSelection();
    members->selectRow(int(editor.relatedContacts().indexOf(person(dave))));
    editor.memberDragStarted(members);
    ASSERT_TRUE(editor.dropOnTable(all, members));
    EXPECT_FALSE(editor.relatedContacts().contains(person(dave)));
    EXPECT_EQ(editor.selectedObjects(), QList<WCKPersonPtr>{person(dave)});
    EXPECT_TRUE(editor.selectedRelatedContacts().isEmpty());
    EXPECT_FALSE(editor.dropOnTable(members, all)) << "nothing left of the finished drag";
}

TEST_F(ContactsModuleEnterpriseEditor, CustomTitlesAndRolesComeFromThePopUpsCommandItems)
{
    WABEGroupEditionController editor(templates());
    QDir().mkpath(templates());
    QStringList typed{QStringLiteral("Reseller"), QStringLiteral("Night watch")};
    editor.setTextPrompt([&typed](const QString &) -> std::optional<QString> {
        if (typed.isEmpty())
            return std::nullopt;
        return typed.takeFirst();
    });
    editor.loadFromGroup(acme());
    using T = WABEGroupEditionController::Template;
    QComboBox *popUp = editor.templatePopUp(T::Category);
    const int custom = popUp->count() - 1;
    ASSERT_EQ(popUp->itemText(custom), "Custom...");
    editor.templatePopUpActivated(T::Category, custom);
    EXPECT_EQ(editor.selectedTemplateTitle(T::Category), "Reseller") << "the typed title is chosen";
    editor.saveToGroup(acme());
    EXPECT_EQ(acme()->valueForProperty(kWCKCategoryProperty).toString(), "Reseller");
    // "Custom..." cancelled: the pop-up shows the title chosen before.
    typed.clear();
    editor.templatePopUpActivated(T::Category, custom);
    EXPECT_EQ(editor.selectedTemplateTitle(T::Category), "Reseller");

    // The role pop-up of a member: "Custom..." gives it a typed role.
    typed = {QStringLiteral("Night watch")};
    auto *roles = qobject_cast<QComboBox *>(editor.membersTable()->cellWidget(0, 1));
    ASSERT_NE(roles, nullptr);
    const WCKPersonPtr member = editor.relatedContacts().first();
    ASSERT_EQ(roles->itemText(roles->count() - 1), "Custom...");
    roles->setCurrentIndex(roles->count() - 1);
    Q_EMIT roles->activated(roles->count() - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.roleOfMember(member), "Night watch");
    EXPECT_TRUE(editor.roleMenuLabels().contains("Night watch"));

    // A role chosen again is no change; "None" takes the role off and
    // marks the window edited, even on a member without one.
    int edits = 0;
    QObject::connect(&editor, &WABEGroupEditionController::edited, [&edits] { ++edits; });
    const struct
    {
        const char *what;
        QString label;
        int edits;
        QString role;
    } choices[] = {
        {"the same role", QStringLiteral("Night watch"), 0, QStringLiteral("Night watch")},
        {"None", QString(), 1, QString()},
        {"None again", QString(), 2, QString()},
        {"a role", kWCKSalesRoleLabel, 3, kWCKSalesRoleLabel},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.what);
        editor.setRoleOfMember(member, c.label);
        EXPECT_EQ(edits, c.edits);
        EXPECT_EQ(editor.roleOfMember(member), c.role);
    }
}

// The member rows show what each contact is (the user's own card, a
// company, a person); the record-category pop-up ticks every chosen
// category and follows categories made while the editor is open.
TEST_F(ContactsModuleEnterpriseEditor, MemberRowsShowTheirKindAndThePopUpTicksTheChosenCategories)
{
    const WCKPersonPtr globex = addPerson(QString(), QString(), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Globex"), platform::kABOrganizationProperty);
        p.setValueForProperty(1, platform::kABPersonFlags);
    });
    const WCKPersonPtr myself = addPerson(QStringLiteral("Mia"), QStringLiteral("Self"));
    ASSERT_TRUE(store->setMe(myself));
    WABEGroupKeyNoteController card;
    ASSERT_NO_FATAL_FAILURE(editOnScreen(card));
    WABEGroupEditionController *editor = card.editionController();
    QTableWidget *all = editor->allContactsTable();
    const auto iconOf = [&](const WCKPersonPtr &p) {
        const int row = int(editor->availableContacts().indexOf(p));
        EXPECT_GE(row, 0);
        return all->item(row, 0)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto artwork = [](const char *name) {
        return QPixmap::fromImage(WABFilterRowArtwork::image(QString::fromLatin1(name)))
            .scaled(16, 16)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(iconOf(globex), artwork("Company16"));
    EXPECT_EQ(iconOf(myself), artwork("Me16"));
    EXPECT_EQ(iconOf(person(dave)), artwork("Person16"));

    // The added rows are selected and the last of them scrolled to.
    editor->addContacts({person(dave), globex});
    EXPECT_EQ(editor->membersTable()->selectionModel()->selectedRows().size(), 2);

    QComboBox *popUp = editor->recordCategoryPopUp();
    const auto ticked = [popUp] {
        QStringList names;
        for (int i = 0; i < popUp->count(); ++i)
            if (popUp->itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked)
                names << popUp->itemText(i);
        return names;
    };
    const QString none = popUp->itemText(0);
    EXPECT_EQ(ticked(), QStringList{none}) << "no category chosen yet";
    editor->chooseCategory(clients);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("Clients")});
    editor->openCategorySheet();
    editor->tickCategory(partners, true);
    editor->closeCategoryPanelActivated();
    EXPECT_EQ(ticked(), (QStringList{QStringLiteral("Clients"), QStringLiteral("Partners")}));
    EXPECT_EQ(popUp->currentText(), QStringLiteral("Clients")) << "the primary is shown";
    popUp->showPopup();
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("EnterpriseGroupEditorCategoryMenu"), popUp->view()->window()->grab().toImage());
    popUp->hidePopup();

    // A category made now is offered at once, in the pop-up and the sheet.
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    categories->createCategoryWithName(QStringLiteral("Investors"), Qt::darkRed, WABCategory::groupCategoryType);
    categories->save();
    EXPECT_EVENTUALLY(popUp->findText(QStringLiteral("Investors")) >= 0);
    EXPECT_EQ(ticked(), (QStringList{QStringLiteral("Clients"), QStringLiteral("Partners")}));
    EXPECT_EQ(popUp->itemText(popUp->count() - 1), QStringLiteral("Assign categories..."));
    EXPECT_FALSE(editor->categoryTableView()->findItems(QStringLiteral("Investors"), Qt::MatchExactly).isEmpty());

    editor->tabView()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("EnterpriseGroupEditorContacts"), card.egroupWindow()->grab().toImage());
    card.discardEdits();
}

// The sheet of a custom title: OK stays unusable until some text is typed.
TEST_F(ContactsModuleEnterpriseEditor, TheCustomTitleSheetTakesOnlyATypedTitle)
{
    WABEGroupKeyNoteController card;
    ASSERT_NO_FATAL_FAILURE(editOnScreen(card));
    WABEGroupEditionController *editor = card.editionController();
    using T = WABEGroupEditionController::Template;
    QComboBox *popUp = editor->templatePopUp(T::Industry);
    bool okAtFirst = true, okWithBlanks = true, okWithText = false;
    QTimer::singleShot(0, [&] {
        QWidget *sheet = QApplication::activeModalWidget();
        ASSERT_NE(sheet, nullptr);
        auto *field = sheet->findChild<QLineEdit *>();
        auto *buttons = sheet->findChild<QDialogButtonBox *>();
        ASSERT_TRUE(field && buttons);
        QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
        okAtFirst = ok->isEnabled();
        QTest::keyClicks(field, QStringLiteral("  "));
        okWithBlanks = ok->isEnabled();
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Aerospace"));
        okWithText = ok->isEnabled();
        ok->click();
    });
    editor->templatePopUpActivated(T::Industry, popUp->count() - 1);
    EXPECT_FALSE(okAtFirst);
    EXPECT_FALSE(okWithBlanks);
    EXPECT_TRUE(okWithText);
    EXPECT_EQ(editor->selectedTemplateTitle(T::Industry), QStringLiteral("Aerospace"));
    card.discardEdits();
}

TEST_F(ContactsModuleEnterpriseEditor, RenderedMainTabWithLogoAndPhones)
{
    WABEGroupKeyNoteController card;
    ASSERT_NO_FATAL_FAILURE(editOnScreen(card));
    WABEGroupEditionController *editor = card.editionController();
    editor->setCroppedImage(square(QColor(200, 30, 30)));
    editor->phoneController()->add();
    editor->phoneController()->commitText(0, QStringLiteral("+33 1 23 45 67 89"));
    editor->tabView()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const QImage shown = card.egroupWindow()->grab().toImage();
    saveGalleryImage(QStringLiteral("EnterpriseGroupEditorMain"), shown);
    const QRect logo(editor->groupLogoImageView()->mapTo(card.egroupWindow(), QPoint(0, 0)),
                     editor->groupLogoImageView()->size());
    int red = 0;
    for (int y = logo.top(); y <= logo.bottom(); ++y)
        for (int x = logo.left(); x <= logo.right(); ++x) {
            const QColor c = shown.pixelColor(x * shown.width() / card.egroupWindow()->width(),
                                              y * shown.height() / card.egroupWindow()->height());
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    EXPECT_GE(red, 32 * 32 * 9 / 10) << "the logo well shows the picture";
    card.discardEdits();
}

TEST_F(ContactsModuleEnterpriseEditor, TheHeaderBandAndTabBarDrawTheTabShown)
{
    WABEGroupKeyNoteController card;
    ASSERT_NO_FATAL_FAILURE(editOnScreen(card));
    WABEGroupEditionController *editor = card.editionController();
    QWidget *view = editor->editionView();
    WTKTRNavigationBar *bar = editor->navigBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(editor->tabView()->tabBar()->isVisible()) << "the bar takes the place of the tabs";
    ASSERT_EQ(bar->numberOfButtons(), 4);
    QCoreApplication::processEvents();
    const int h = view->height();
    // Grey levels along the left edge, where no control covers the drawing.
    const auto level = [](const QImage &image, int y) { return qGray(image.pixel(2, y)); };
    const QImage main = galleryGrab(*view);
    EXPECT_GE(level(main, 2), 250) << "the band is white at its top";
    EXPECT_NEAR(level(main, 122), 223, 3) << "and grey at its foot";
    EXPECT_NEAR(level(main, 125), 128, 2) << "a grey line one point above its foot";
    EXPECT_NEAR(level(main, 160), 242, 1) << "the ground";
    EXPECT_NEAR(level(main, h - 184), 232, 4) << "the main tab's band";
    EXPECT_NEAR(level(main, h - 193), 170, 2);
    EXPECT_NEAR(level(main, h - 176), 170, 2);

    // A click on the bar's second button shows the details, without the band.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rectForSegment(1).center());
    EXPECT_EQ(editor->tabView()->currentIndex(), 1);
    QCoreApplication::processEvents();
    const QImage details = galleryGrab(*view);
    EXPECT_NEAR(level(details, h - 184), 242, 1);
    EXPECT_NEAR(level(details, h - 254), 242, 1);
    // The tab chosen otherwise moves the bar's selection too; the note has its line.
    editor->tabView()->setCurrentIndex(3);
    EXPECT_EQ(bar->highligthedButtonIndex(), 3);
    QCoreApplication::processEvents();
    const QImage note = galleryGrab(*view);
    EXPECT_NEAR(level(note, h - 254), 170, 2);
    saveGalleryImage(QStringLiteral("EnterpriseGroupEditorHeader"), galleryRow({main, details, note}));

    // The category sheet leads to the categories preferences.
    QDialog *sheet = editor->openCategorySheet();
    ASSERT_NE(sheet, nullptr);
    auto *edit = sheet->findChild<QPushButton *>(QStringLiteral("editCategoriesButton"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Edit Categories...");
    EXPECT_TRUE(edit->isEnabled());
    sheet->reject();
    card.discardEdits();
}

} // namespace
