#include "CategoryStoreFixture.h"

#include "WABCategoryArrayController.h"
#include "WABCategoryPreferences.h"
#include "WABCategoryTableModel.h"

#include "WABCategoryShared.h"
#include "WTKImage.h"

#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

class CategoryPaneTest : public CategoryStoreTest
{
protected:
    void SetUp() override
    {
        CategoryStoreTest::SetUp();
        open();
        pane = std::make_unique<WABCategoryPreferences>(store.get());
        view = pane->preferencesClientView();
        view->resize(640, 360);
    }
    void TearDown() override
    {
        pane.reset();
        CategoryStoreTest::TearDown();
    }

    int rowOf(const QString &id) const
    {
        return int(store->categoriesArrayController()->indexOfArrangedObject(store->categoryForUniqueId(id)));
    }
    void select(const QString &id) { pane->categoryTableView()->selectRow(rowOf(id)); }
    QStringList arrangedIds() const { return idsOf(store->categoriesArrayController()->arrangedObjects()); }

    std::unique_ptr<WABCategoryPreferences> pane;
    QWidget *view = nullptr;
};

TEST(CategoryPaneDecisions, SheetKeepsTheBitsItHasNoSwitchFor)
{
    const struct {
        qint16 old, switches, expected;
    } cases[] = {
        { 127, 1, 33 },   // notes kept
        { 32, 0, 32 },
        { 0, 4 | 64, 68 },
        { 127, 95, 127 }, // every switch on
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABCategoryPreferences::typesAfterSheet(c.old, c.switches), c.expected) << c.old << "/" << c.switches;
    EXPECT_FALSE(WABCategoryPreferences::resetQuestionInformativeText(false).contains("iCal"));
    EXPECT_TRUE(WABCategoryPreferences::resetQuestionInformativeText(true).contains("iCal calendars"));
}

TEST_F(CategoryPaneTest, EditingThroughTheSheetKeepsNotes)
{
    WABCategory *work = store->categoryForUniqueId(QStringLiteral("1"));
    pane->editCategory(work);
    EXPECT_EQ(pane->addTitlePanel()->windowTitle(), QStringLiteral("Edit Category"));
    EXPECT_EQ(pane->addTitleComboBox()->currentText(), QStringLiteral("Work"));
    EXPECT_TRUE(pane->typeSwitch(WABCategory::taskCategoryType)->isChecked());
    pane->typeSwitch(WABCategory::taskCategoryType)->setChecked(false);
    pane->addTitleComboBox()->setEditText(QStringLiteral("Office"));
    pane->setSheetColor(Qt::darkGreen);
    pane->addButtonOKActivated();
    EXPECT_FALSE(pane->addTitlePanel()->isVisible());
    EXPECT_EQ(work->types(), 127 & ~WABCategory::taskCategoryType);
    EXPECT_TRUE(work->containsType(WABCategory::noteCategoryType));
    EXPECT_EQ(work->color(), QColor(Qt::darkGreen));
    open(); // saved
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("1"))->name(), QStringLiteral("Office"));
}

TEST_F(CategoryPaneTest, OkNeedsANameAndCancelDropsAJustAddedCategory)
{
    const QStringList before = arrangedIds();
    pane->addCategoryButtonActivated();
    WABCategory *added = pane->editedCategory();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(pane->addTitlePanel()->windowTitle(), QStringLiteral("Add Category"));
    // A new category is shown by the name the lists give it, selected.
    EXPECT_EQ(pane->addTitleComboBox()->currentText(), QStringLiteral("No Name Category"));
    EXPECT_EQ(pane->addTitleComboBox()->lineEdit()->selectedText(), QStringLiteral("No Name Category"));
    EXPECT_TRUE(pane->addButtonOK()->isEnabled());
    pane->addTitleComboBox()->setEditText(QString());
    EXPECT_FALSE(pane->addButtonOK()->isEnabled());
    pane->addTitleComboBox()->setEditText(QStringLiteral("Golf"));
    EXPECT_TRUE(pane->addButtonOK()->isEnabled());
    pane->addTitleComboBox()->setEditText(QString());
    EXPECT_FALSE(pane->addButtonOK()->isEnabled());
    EXPECT_EQ(arrangedIds().size(), before.size() + 1);

    pane->addButtonCancelActivated();
    EXPECT_EQ(arrangedIds(), before);
    ASSERT_TRUE(store->save());
    open();
    EXPECT_EQ(store->categories().size(), 7);

    // Cancel on an existing category changes nothing.
    pane = std::make_unique<WABCategoryPreferences>(store.get());
    pane->preferencesClientView();
    pane->editCategory(store->categoryForUniqueId(QStringLiteral("2")));
    pane->addButtonCancelActivated();
    EXPECT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("2")));
    EXPECT_EQ(arrangedIds().size(), 7);
}

TEST_F(CategoryPaneTest, AddingSavesANewCategoryWithTheNextIndex)
{
    pane->addCategoryButtonActivated();
    pane->addTitleComboBox()->setEditText(QStringLiteral("Golf"));
    pane->typeSwitch(WABCategory::personCategoryType)->setChecked(false);
    pane->addButtonOKActivated();
    WABCategory *golf = nullptr;
    for (WABCategory *category : store->categories())
        if (category->name() == QStringLiteral("Golf"))
            golf = category;
    ASSERT_NE(golf, nullptr);
    EXPECT_EQ(golf->index(), 7);
    EXPECT_EQ(golf->types(), 127 & ~WABCategory::personCategoryType);
}

TEST_F(CategoryPaneTest, NoCategoryCannotBeRemovedOrEdited)
{
    select(QStringLiteral("0"));
    EXPECT_FALSE(pane->removeCategoryButton()->isEnabled());
    pane->removeCategoryButtonActivated();
    EXPECT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("0")));
    ASSERT_NE(store->noneCategory(), nullptr);

    auto *model = pane->categoryTableView()->model();
    for (int column : { int(WABCategoryTableModel::NameColumn), int(WABCategoryTableModel::FirstTypeColumn) }) {
        const QModelIndex index = model->index(0, column);
        EXPECT_FALSE(model->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
        EXPECT_FALSE(model->setData(index, QStringLiteral("Renamed"), Qt::EditRole));
    }

    select(QStringLiteral("4"));
    EXPECT_TRUE(pane->removeCategoryButton()->isEnabled());
    pane->removeCategoryButtonActivated();
    EXPECT_FALSE(store->categoryExistsForUniqueId(QStringLiteral("4")));
}

TEST_F(CategoryPaneTest, TableEditsNamesFromTheStoredNamesAndRemovesWithTheDeleteKey)
{
    view->show();
    QTableView *table = pane->categoryTableView();
    EXPECT_EQ(table->horizontalHeader()->sectionSize(WABCategoryTableModel::NameColumn),
              WABCategoryPreferences::nameColumnWidth);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(WABCategoryTableModel::NameColumn), QHeaderView::Fixed);

    // The name is edited in a combo box offering every stored name.
    const QModelIndex friends = table->model()->index(rowOf(QStringLiteral("6")), WABCategoryTableModel::NameColumn);
    table->setCurrentIndex(friends);
    table->edit(friends);
    auto *editor = table->viewport()->findChild<QComboBox *>(QStringLiteral("categoryNameEditor"));
    ASSERT_NE(editor, nullptr);
    QStringList choices;
    for (int i = 0; i < editor->count(); ++i)
        choices << editor->itemText(i);
    EXPECT_EQ(choices, (QStringList{ "No Category", "Customers", "Family", "Friends", "Private", "Suppliers", "Work" }));
    EXPECT_EQ(editor->currentText(), QStringLiteral("Friends"));
    editor->setEditText(QStringLiteral("Neighbours"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor's value is committed from the event loop
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("6"))->name(), QStringLiteral("Neighbours"));

    // The delete key removes the selected category and saves; never "No Category".
    table->setFocus();
    select(QStringLiteral("4"));
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_FALSE(store->categoryExistsForUniqueId(QStringLiteral("4")));
    select(QStringLiteral("0"));
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("0")));
    open();
    EXPECT_FALSE(store->categoryExistsForUniqueId(QStringLiteral("4")));
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("6"))->name(), QStringLiteral("Neighbours"));

    // The sheet shows the pane's picture.
    auto *picture = pane->addTitlePanel()->findChild<QLabel *>(QStringLiteral("addImageView"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(CategoryPaneTest, TheNameHeaderTurnsTheNameOrderRoundAndLeavesTheManualOrder)
{
    view->show();
    QHeaderView *header = pane->categoryTableView()->horizontalHeader();
    const auto clickHeader = [header](int column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    const QStringList byName{ "0", "3", "5", "6", "2", "4", "1" };
    ASSERT_EQ(arrangedIds(), byName);
    EXPECT_TRUE(header->isSortIndicatorShown());

    clickHeader(WABCategoryTableModel::NameColumn);
    EXPECT_EQ(arrangedIds(), (QStringList{ "0", "1", "4", "2", "6", "5", "3" })) << "No Category stays first";
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(store->categoriesSorter().key(), WABCategorySorter::Key::Name) << "the store's order is kept";
    EXPECT_EQ(idsOf(store->categories()), byName);
    clickHeader(WABCategoryTableModel::NameColumn);
    EXPECT_EQ(arrangedIds(), byName);
    // Another column's header does not sort.
    clickHeader(WABCategoryTableModel::FirstTypeColumn);
    EXPECT_EQ(arrangedIds(), byName);

    // In the manual order the header no longer sorts.
    clickHeader(WABCategoryTableModel::NameColumn);
    pane->categorySorterPopUp(1);
    EXPECT_FALSE(header->isSortIndicatorShown());
    const QStringList manual = arrangedIds();
    EXPECT_EQ(manual, byName) << "the defaults are numbered by name";
    clickHeader(WABCategoryTableModel::NameColumn);
    EXPECT_EQ(arrangedIds(), manual);
}

// A click in the colour column opens the colour panel on the category's
// colour; what is chosen there becomes the category's colour and is kept by
// the next save. "No Category" opens no panel.
TEST_F(CategoryPaneTest, TheColourColumnRecoloursThroughThePanelExceptNoCategory)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTableView *table = pane->categoryTableView();
    QList<QColor> offered;
    // The panel is modal: it is answered from within its own event loop.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *panel = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        offered << panel->currentColor();
        panel->setCurrentColor(QColor::fromRgbF(0, 0.5, 0.25));
        panel->accept();
    });
    answer.start();
    const auto clickColour = [&](const QString &id) {
        const QRect cell = table->visualRect(table->model()->index(rowOf(id), WABCategoryTableModel::ColorColumn));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    };

    clickColour(QStringLiteral("0"));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(store->noneCategory()->color().rgb(), QColor(Qt::black).rgb());

    clickColour(QStringLiteral("2")); // "Private", red
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("2"))->color().rgb(), QColor::fromRgbF(0, 0.5, 0.25).rgb());
    answer.stop();

    pane->savePreferences();
    pane.reset();
    open();
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("2"))->color().rgb(), QColor::fromRgbF(0, 0.5, 0.25).rgb());
}

TEST_F(CategoryPaneTest, TypeCheckBoxesToggleBits)
{
    auto *model = pane->categoryTableView()->model();
    const int row = rowOf(QStringLiteral("5"));
    const int tasks = WABCategoryTableModel::FirstTypeColumn
                      + int(WABCategoryTableModel::columnTypes().indexOf(WABCategory::taskCategoryType));
    EXPECT_EQ(model->data(model->index(row, tasks), Qt::CheckStateRole), Qt::Checked);
    EXPECT_TRUE(model->setData(model->index(row, tasks), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("5"))->types(), 123);
    EXPECT_EQ(model->data(model->index(row, tasks), Qt::CheckStateRole), Qt::Unchecked);
}

TEST_F(CategoryPaneTest, ManualOrderDragsBelowNoCategoryOnly)
{
    auto *model = pane->categoryTableView()->model();
    // By name, rows do not move.
    std::unique_ptr<QMimeData> byName(model->mimeData({ model->index(3, 0) }));
    EXPECT_FALSE(model->canDropMimeData(byName.get(), Qt::MoveAction, 0, 0, {}));

    pane->categorySorterPopUp(1);
    EXPECT_EQ(store->categoriesSorter().key(), WABCategorySorter::Key::Index);
    EXPECT_EQ(arrangedIds(), (QStringList{ "0", "3", "5", "6", "2", "4", "1" }));
    // "Work" (last row) dropped above row 0 lands at row 1.
    std::unique_ptr<QMimeData> moved(model->mimeData({ model->index(6, 0), model->index(6, 1) }));
    ASSERT_TRUE(model->canDropMimeData(moved.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_TRUE(model->dropMimeData(moved.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(arrangedIds(), (QStringList{ "0", "1", "3", "5", "6", "2", "4" }));
    EXPECT_EQ(store->noneCategory()->index(), 0);
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("1"))->index(), 1);
    // Two rows dropped above "Suppliers" (row 6) keep their order.
    store->categoriesArrayController()->moveObjectsInArrangedObjectsFromIndexes({ 1, 3 }, 6);
    EXPECT_EQ(arrangedIds(), (QStringList{ "0", "3", "6", "2", "1", "5", "4" }));
    pane->savePreferences();
    open();
    EXPECT_EQ(idsOf(store->categories()), (QStringList{ "0", "3", "6", "2", "1", "5", "4" }));
}

TEST_F(CategoryPaneTest, ResetAsksFirstThenRestoresTheDefaults)
{
    store->deleteCategory(store->categoryForUniqueId(QStringLiteral("3")));
    ASSERT_TRUE(store->save());
    platform::Alert::setResponder([this](const platform::AlertRequest &request) {
        ++alerts;
        lastAlert = request;
        return platform::AlertAnswer{ 1, false }; // Cancel
    });
    pane->defaultsActivated(nullptr);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(lastAlert.informativeText, QStringLiteral("This action cannot be undone."));
    EXPECT_FALSE(store->categoryExistsForUniqueId(QStringLiteral("3")));

    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{ 0, false }; });
    pane->defaultsActivated(nullptr);
    EXPECT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("3")));
    EXPECT_EQ(arrangedIds().size(), 7);
}

TEST_F(CategoryStoreTest, SyncingCategoriesShowsTheWarningAndNamesCalendarsOnReset)
{
    open();
    platform::UserDefaults &standard = platform::UserDefaults::standardUserDefaults();
    for (bool syncing : { false, true }) {
        SCOPED_TRACE(syncing);
        standard.setBool(syncing, QStringLiteral("35_SyncCategoriesEnabled"));
        WABCategoryPreferences pane(store.get());
        QWidget *view = pane.preferencesClientView();
        // The warning's sign and its text, shown and hidden together.
        for (const char *part : { "categoriesSyncedWarning", "categoriesSyncedWarningImage" }) {
            auto *warning = view->findChild<QWidget *>(QLatin1String(part));
            ASSERT_NE(warning, nullptr) << part;
            EXPECT_EQ(warning->isHidden(), !syncing) << part;
        }
        if (syncing) {
            view->resize(640, 420);
            view->show();
            QApplication::processEvents();
            ASSERT_TRUE(saveGalleryImage(QStringLiteral("categories-pane-syncing"), galleryGrab(*view)));
            view->hide();
        }
        pane.defaultsActivated(nullptr); // answered OK
        EXPECT_EQ(lastAlert.informativeText.contains(QStringLiteral("iCal calendars")), syncing);
    }
    standard.removeObjectForKey(QStringLiteral("35_SyncCategoriesEnabled"));
}

TEST_F(CategoryPaneTest, RendersThePaneWithItsSwatches)
{
    store->categoryForUniqueId(QStringLiteral("5"))->setTypes(1 | 2 | 32);
    ASSERT_TRUE(store->save());
    view->show();
    QApplication::processEvents();
    const QImage image = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("categories-pane"), image));

    QTableView *table = pane->categoryTableView();
    const int row = rowOf(QStringLiteral("2")); // "Private", red
    const QRect cell = table->visualRect(table->model()->index(row, WABCategoryTableModel::ColorColumn));
    const QPoint inView = table->viewport()->mapTo(view, cell.center());
    bool red = false;
    for (int dx = -6; dx <= 6 && !red; ++dx) {
        const QColor pixel = image.pixelColor(inView + QPoint(dx, 0));
        red = pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
    }
    EXPECT_TRUE(red) << "no red swatch pixel near " << inView.x() << "," << inView.y();

    // The swatch itself: the category's colour dot; "No Category" shows
    // its own picture, never a dot of its black.
    const QImage swatch = WABCategoryTableModel::swatch(store->categoryForUniqueId(QStringLiteral("3")));
    EXPECT_EQ(swatch, WTKImage::largeImageWithColor(store->categoryForUniqueId(QStringLiteral("3"))->color()));
    const QImage none = WABCategoryTableModel::swatch(store->noneCategory());
    EXPECT_EQ(none, WABCategoryShared::noneCategoryImage());
    EXPECT_NE(none, WTKImage::largeImageWithColor(Qt::black));

    // Every column but the name's shows a picture in its header, the kind as
    // its tooltip; the pane is as wide as its fixed name column asks.
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QImage picture = model->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QImage>();
        EXPECT_EQ(picture.isNull(), column == WABCategoryTableModel::NameColumn);
    }
    EXPECT_EQ(model->headerData(WABCategoryTableModel::FirstTypeColumn, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Contacts"));
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}
