// The manager's new-template sheet, its delete questions and its table and
// grid toggles, driven through the widgets.

#include "ManagerFixture.h"

#include "CWLockButton.h"
#include "CWNewTemplateSheet.h"
#include "CWTemplateEditorController.h"
#include "CWTemplateEntities.h"
#include "CWTemplateImageBrowserView.h"

#include "platform/ui/ResponderChain.h"
#include "CWTemplateTextCell.h"
#include "WFKImageAdditions.h"
#include "WTKBorderView.h"
#include "WTKHeaderCellView.h"
#include "WTKTableHeaderCell.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

class ManagerCommands : public Manager
{
protected:
    void SetUp() override
    {
        Manager::SetUp();
        platform::Alert::setResponder([this](const platform::AlertRequest &r) {
            asked << r.messageText;
            return platform::AlertAnswer{ answer, false };
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        Manager::TearDown();
    }
    void selectInBrowser(CWTemplate *t)
    {
        manager.templateManagerView();
        manager.selectTemplate(t);
    }
    QStringList asked;
    int answer = 0;
};

TEST_F(ManagerCommands, NewTemplateSheetCreatesAndEditsThroughItsFields)
{
    manager.setShowInvitationsNode(true);
    QWidget *view = manager.templateManagerView();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    manager.newTemplateActivated();
    CWNewTemplateSheet *sheet = manager.newTemplateSheet();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->sheetTitle()->text(), QStringLiteral("New Email Template"));
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    EXPECT_EQ(sheet->typePopUp()->count(), 7) << "None and the six invitation kinds";
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Party"));
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    sheet->modePopUp()->setCurrentIndex(1);
    sheet->typePopUp()->setCurrentIndex(5);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(manager.allTemplates().size(), 1);
    CWTemplate *t = manager.allTemplates().constFirst();
    EXPECT_EQ(t->name(), QStringLiteral("Party"));
    EXPECT_EQ(t->mode(), 2);
    EXPECT_EQ(t->invitation(), 5);
    EXPECT_EQ(manager.selectedTemplates(), QList<CWTemplate *>{ t });

    // The edit sheet opens on the selected template's values.
    manager.renameActivated();
    EXPECT_EQ(sheet->sheetTitle()->text(), QStringLiteral("Edit Email Template"));
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Party"));
    EXPECT_EQ(sheet->modePopUp()->currentIndex(), 1);
    EXPECT_EQ(sheet->typePopUp()->currentIndex(), 5);
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    sheet->titleField()->clear();
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Garden party"));
    sheet->typePopUp()->setCurrentIndex(0);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(t->name(), QStringLiteral("Garden party"));
    EXPECT_EQ(t->invitation(), 0);
    EXPECT_EQ(manager.allTemplates().size(), 1) << "editing makes no new template";
    // A template without a name opens the edit sheet with OK ready too.
    t->setName(QString());
    manager.renameActivated();
    EXPECT_TRUE(sheet->titleField()->text().isEmpty());
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    sheet->reject();
    t->setName(QStringLiteral("Garden party"));

    // Cancel changes nothing.
    manager.newTemplateActivated();
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Never"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(manager.allTemplates().size(), 1);
    view->close();
}

// A template made while a filter hides most of them and another source is
// chosen is shown anyway: All Templates chosen, the filter emptied, the new
// template selected and in the editor.
TEST_F(ManagerCommands, ANewTemplateIsShownSelectedAmongAllWhateverTheFilter)
{
    add(QStringLiteral("Html one"), 2);
    ASSERT_TRUE(manager.saveTemplate());
    QWidget *view = shownView();
    QTreeView *sources = manager.sourceView();
    const int htmlRow = manager.rowOf(CWSourceItem::Html);
    sources->setCurrentIndex(sources->model()->index(htmlRow, 0));
    manager.filterActivated(QStringLiteral("one"));
    ASSERT_EQ(manager.selectedRow(), htmlRow);

    CWTemplate *t = manager.createNewTemplate();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), QStringLiteral("Template Name"));
    EXPECT_EQ(t->mode(), 0);
    EXPECT_EQ(t->invitation(), 0);
    EXPECT_FALSE(t->hasChanges()) << "saved";
    const int all = manager.rowOf(CWSourceItem::All);
    EXPECT_EQ(manager.selectedRow(), all);
    EXPECT_EQ(sources->currentIndex().row(), all);
    EXPECT_TRUE(view->findChild<QLineEdit *>(QStringLiteral("templateFilterField"))->text().isEmpty());
    EXPECT_EQ(manager.selectedTemplates(), QList<CWTemplate *>{ t });
    EXPECT_EQ(manager.editor()->currentTemplate(), t);
    EXPECT_EQ(manager.sourceItems().at(all).number, 2);
    view->close();
}

// With several templates selected the editor holds the last of them in the
// order shown, whichever was clicked last.
TEST_F(ManagerCommands, TheEditorHoldsTheLastOfTheSelectedTemplates)
{
    CWTemplate *a = add(QStringLiteral("A"), 0);
    add(QStringLiteral("B"), 0);
    CWTemplate *c = add(QStringLiteral("C"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    QWidget *view = shownView(QSize(700, 480));
    manager.listActivated();
    manager.selectTemplate(c);
    ASSERT_EQ(manager.editor()->currentTemplate(), c);
    CWTemplateImageBrowserView *browser = manager.templateBrowserView();
    const auto ctrlClick = [browser](int row) {
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          browser->visualRect(browser->model()->index(row, 0)).center());
    };
    ctrlClick(0);
    EXPECT_EQ(manager.selectedTemplates(), (QList<CWTemplate *>{ a, c }));
    EXPECT_EQ(manager.editor()->currentTemplate(), c) << "the last selected, not the last clicked";
    ctrlClick(2);
    EXPECT_EQ(manager.selectedTemplates(), QList<CWTemplate *>{ a });
    EXPECT_EQ(manager.editor()->currentTemplate(), a);
    view->close();
}

TEST_F(ManagerCommands, SheetWithoutInvitationsHidesTheType)
{
    CWNewTemplateSheet sheet(false);
    sheet.openToCreate();
    EXPECT_TRUE(sheet.typePopUp()->isHidden());
    EXPECT_TRUE(sheet.typeLabel()->isHidden());
    EXPECT_EQ(sheet.typeIndex(), 0);
    sheet.close();
}

TEST_F(ManagerCommands, DeleteAsksAccordingToTheSource)
{
    manager.setShowGroupsNode(true);
    manager.setShowInvitationsNode(true);
    CWTemplateGroup *group = manager.createNewTemplateGroup();
    manager.renameGroup(group, QStringLiteral("Clients"));
    CWTemplate *offer = add(QStringLiteral("Offer"), 1);
    CWTemplate *party = add(QStringLiteral("Party"), 2, 4);
    group->addTemplatesObject(offer);
    ASSERT_TRUE(manager.saveTemplate());
    manager.updateNodesCount();

    const auto groupRow = [this] { return manager.rowOf(CWSourceItem::Group); };
    struct Case
    {
        const char *what;
        int answer;
        bool inGroup, exists;
    };
    // In a group: Remove from Group (0), Cancel (1), Delete (2).
    for (const Case c : { Case{ "cancel", 1, true, true }, Case{ "remove", 0, false, true } }) {
        if (!group->templates().contains(offer))
            group->addTemplatesObject(offer);
        selectInBrowser(offer);
        manager.selectSourceRow(groupRow());
        manager.templateBrowserView()->setCurrentIndex(manager.templateBrowserView()->model()->index(0, 0));
        asked.clear();
        answer = c.answer;
        EXPECT_TRUE(manager.deleteActivated()) << c.what;
        EXPECT_EQ(asked, QStringList{ QStringLiteral("Do you want to delete “Offer” or remove the template from the group “Clients”?") });
        EXPECT_EQ(group->templates().contains(offer), c.inGroup) << c.what;
        EXPECT_EQ(manager.allTemplates().contains(offer), c.exists) << c.what;
    }
    EXPECT_EQ(manager.sourceItems().at(groupRow()).number, 0) << "the group's count follows";

    // An invitation source beeps and asks nothing.
    selectInBrowser(party);
    manager.selectSourceRow(manager.rowOf(CWSourceItem::Events));
    manager.templateBrowserView()->setCurrentIndex(manager.templateBrowserView()->model()->index(0, 0));
    asked.clear();
    EXPECT_FALSE(manager.deleteActivated());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(manager.allTemplates().contains(party));

    // Elsewhere: OK deletes, Cancel keeps; a nameless template is "(No Name)".
    offer->setName(QString());
    selectInBrowser(offer);
    answer = 1;
    manager.deleteActivated();
    EXPECT_EQ(asked.last(), QStringLiteral("Are you sure you want to delete the template “(No Name)”?"));
    EXPECT_TRUE(manager.allTemplates().contains(offer));
    selectInBrowser(party);
    answer = 0;
    // The Delete key in the browser is the same command.
    manager.templateBrowserView()->setFocus();
    QTest::keyClick(manager.templateBrowserView(), Qt::Key_Delete);
    EXPECT_EQ(asked.last(), QStringLiteral("Are you sure you want to delete the template “Party”?"));
    EXPECT_EQ(names(manager.allTemplates()), QStringList{ QString() });
}

TEST_F(ManagerCommands, DeletingAGroupAsksAndKeepsItsTemplates)
{
    manager.setShowGroupsNode(true);
    CWTemplateGroup *a = manager.createNewTemplateGroup();
    manager.renameGroup(a, QStringLiteral("Alpha"));
    CWTemplateGroup *b = manager.createNewTemplateGroup();
    manager.renameGroup(b, QStringLiteral("Beta"));
    CWTemplate *t = add(QStringLiteral("Kept"), 0);
    a->addTemplatesObject(t);
    ASSERT_TRUE(manager.saveTemplate());
    manager.updateNodesCount();
    manager.templateManagerView();

    // Not a group: a beep, no question.
    manager.selectSourceRow(manager.rowOf(CWSourceItem::All));
    EXPECT_FALSE(manager.deleteGroupActivated());
    EXPECT_TRUE(asked.isEmpty());

    const int alpha = manager.rowOf(CWSourceItem::Group);
    manager.selectSourceRow(alpha);
    answer = 1;
    manager.sourceView()->setFocus();
    QTest::keyClick(manager.sourceView(), Qt::Key_Delete);
    EXPECT_EQ(asked, QStringList{ QStringLiteral("Are you sure you want to delete the folder “Alpha” ?") });
    EXPECT_EQ(manager.sourceItems().at(alpha).name, QStringLiteral("Alpha"));
    answer = 0;
    EXPECT_TRUE(manager.deleteGroupActivated());
    EXPECT_EQ(manager.sourceItems().at(manager.rowOf(CWSourceItem::Group)).name, QStringLiteral("Beta"));
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::Group)) << "the last remaining group";
    EXPECT_EQ(names(manager.allTemplates()), QStringList{ "Kept" });
    // With no group left, All Templates.
    EXPECT_TRUE(manager.deleteGroupActivated());
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::All));
}

TEST_F(ManagerCommands, TableAndGridTogglesLockTheOneThatIsOn)
{
    platform::UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("DisplayTemplateAsTable"));
    manager.setShowInvitationsNode(true);
    // The event flag is the calendar views' own picture, looked up by name.
    QImage flag(12, 12, QImage::Format_ARGB32_Premultiplied);
    flag.fill(QColor(220, 30, 30));
    WFKImageAdditions::setNamedImage(QStringLiteral("InvitEventFlag"), flag);
    add(QStringLiteral("One"), 0)->setSubject(QStringLiteral("Hello there"));
    add(QStringLiteral("Party"), 2, 4);
    ASSERT_TRUE(manager.saveTemplate());
    manager.updateNodesCount();
    QWidget *view = manager.templateManagerView();
    view->resize(700, 480);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_TRUE(manager.templateBrowserView()->isVisible());
    EXPECT_FALSE(manager.templateTableView()->isVisible());
    EXPECT_FALSE(manager.templateTableHeader()->isVisible());
    EXPECT_TRUE(manager.listButton()->isLocked());
    // The locked toggle ignores clicks.
    QTest::mouseClick(manager.listButton(), Qt::LeftButton);
    EXPECT_TRUE(manager.listButton()->isChecked());
    EXPECT_FALSE(manager.isDisplayingTable());

    QTest::mouseClick(manager.tableButton(), Qt::LeftButton);
    EXPECT_TRUE(manager.isDisplayingTable());
    EXPECT_TRUE(manager.templateTableView()->isVisible());
    EXPECT_FALSE(manager.templateBrowserView()->isVisible());
    // The table's column is headed by the separator-less header, centred,
    // right on top of the rows.
    WTKHeaderCellView *header = manager.templateTableHeader();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->title(), QStringLiteral("Templates"));
    EXPECT_EQ(header->cell().headerStyle(), WTKTableHeaderStyleNoSeparator);
    EXPECT_EQ(header->cell().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QListView *rowsBelow = manager.templateTableView();
    EXPECT_EQ(header->mapTo(rowsBelow->parentWidget(), QPoint(0, header->height())).y(), rowsBelow->geometry().top());
    // Its corner, above the scroller, is a title-bar border view of 16 points.
    WTKBorderView *corner = manager.templateTableCornerView();
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->borderMode(), WTKBorderTitleBarMode);
    EXPECT_EQ(corner->width(), 16);
    EXPECT_EQ(header->width() + corner->width(), manager.templateTableView()->width());
    EXPECT_TRUE(manager.tableButton()->isLocked());
    EXPECT_FALSE(manager.listButton()->isLocked());
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisplayTemplateAsTable")));
    QListView *table = manager.templateTableView();
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->index(1, 0).data(CWTemplateTextCell::SubtitleRole).toString(), QStringLiteral("(No Subject)"));
    // The view opened on the first template; the rows are looked at as
    // drawn unselected.
    EXPECT_EQ(manager.selectedTemplates().size(), 1);
    table->selectionModel()->clear();
    manager.reloadBrowserView();
    QApplication::processEvents();
    saveGalleryImage(QStringLiteral("template-manager-table"), galleryGrab(*view));
    // Rows are 32 high: bold name on the first line, subject in grey on the
    // second, the invitation flag at the right of the party's row.
    const QImage rows = galleryGrab(*table->viewport());
    const QRect first = table->visualRect(table->model()->index(0, 0));
    const QRect second = table->visualRect(table->model()->index(1, 0));
    EXPECT_EQ(first.height(), 32);
    const auto count = [&rows](const QRect &r, auto test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(rows.pixelColor(x, y));
        return n;
    };
    const auto black = [](const QColor &c) { return c.lightness() < 60; };
    const auto grey = [](const QColor &c) { return c.lightness() > 90 && c.lightness() < 200 && c.saturation() < 30; };
    const auto red = [](const QColor &c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; };
    EXPECT_GT(count(QRect(first.left() + 30, first.top(), 100, 16), black), 20) << "the name";
    EXPECT_GT(count(QRect(first.left() + 30, first.top() + 16, 100, 16), grey), 20) << "the subject";
    EXPECT_EQ(count(QRect(first.left() + 30, first.top() + 16, 100, 16), black), 0);
    EXPECT_GT(count(QRect(second.right() - 24, second.top(), 24, 32), red), 5) << "the event flag";
    EXPECT_EQ(count(QRect(first.right() - 24, first.top(), 24, 32), red), 0);

    // A new manager starts as the user left it.
    CWTemplateManager other;
    other.setDataSource(this);
    other.templateManagerView();
    EXPECT_TRUE(other.isDisplayingTable());
    QTest::mouseClick(manager.listButton(), Qt::LeftButton);
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisplayTemplateAsTable")));
    view->close();
    WFKImageAdditions::setNamedImage(QStringLiteral("InvitEventFlag"), QImage());
}

// Duplicate opens the copy's name in the table; what is typed there renames
// it once the editor closes (an empty name keeps the old one).
TEST_F(ManagerCommands, DuplicateOpensTheCopysNameForRenamingInTheTable)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("DisplayTemplateAsTable"));
    CWTemplate *original = add(QStringLiteral("Figures"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    QWidget *view = shownView(QSize(700, 480));
    selectInBrowser(original);
    QListView *table = manager.templateTableView();

    struct Case {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"Figures Q3", "Figures Q3"},
        {"   ", "Figures copy"},
    };
    for (const Case &c : cases) {
        selectInBrowser(original);
        CWTemplate *copy = manager.duplicateActivated();
        ASSERT_TRUE(copy);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the name is open for editing";
        EXPECT_EQ(editor->text(), QStringLiteral("Figures copy"));
        // The row being renamed keeps its white texts: the table has the keys
        // through its field.
        if (table->isActiveWindow())
            EXPECT_TRUE(CWTemplateTextCell::highlightedTextIsWhite(table));
        // Over the title line, right of the mode icon.
        const QRect row = table->visualRect(table->currentIndex());
        EXPECT_EQ(editor->geometry().height(), row.height() - 16);
        EXPECT_EQ(editor->geometry().left(), row.left() + 24 + 8);
        editor->setText(QString::fromUtf8(c.typed));
        // A preview written meanwhile refreshes the list: the typing stays.
        manager.reloadBrowserView();
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor after the key, the rename follows.
        EXPECT_EVENTUALLY_EQ(copy->name(), QString::fromUtf8(c.kept));
        EXPECT_EVENTUALLY_EQ(table->currentIndex().data().toString(), QString::fromUtf8(c.kept));
        EXPECT_FALSE(copy->hasChanges()) << "saved";
        // The row shows the name kept, and stays selected where the sort puts it.
        const QModelIndex current = table->currentIndex();
        EXPECT_EQ(current.data().toString(), QString::fromUtf8(c.kept)) << c.typed;
        manager.deleteTemplates({copy});
    }
    EXPECT_EQ(original->name(), QStringLiteral("Figures"));
    view->close();
}

TEST(TemplateTextCell, LayoutFitsImagesAndShowsTextOnlyIn32PointRows)
{
    const struct
    {
        QSizeF in, out;
    } fits[] = { { { 128, 128 }, { 24, 24 } }, { { 48, 24 }, { 24, 12 } }, { { 16, 16 }, { 24, 24 } }, { { 0, 0 }, { } } };
    for (const auto &f : fits)
        EXPECT_EQ(cwTemplateCellImageSize(f.in), f.out) << f.in.width() << "x" << f.in.height();

    const QRectF frame(10, 100, 300, 32);
    const CWTemplateTextCellLayout plain = cwTemplateTextCellLayout(frame, {}, {}, 14, 12);
    EXPECT_TRUE(plain.image.isEmpty());
    EXPECT_EQ(plain.title, QRectF(13, 101, 294, 14)) << "3 in, floor((16 - 14) / 2) down";
    EXPECT_EQ(plain.subtitle, QRectF(13, 118, 294, 12));
    const CWTemplateTextCellLayout both = cwTemplateTextCellLayout(frame, { 24, 12 }, { 16, 16 }, 14, 12);
    EXPECT_EQ(both.image, QRectF(13, 110, 24, 12)) << "centred: ceil((32 - 12) / 2)";
    EXPECT_EQ(both.status, QRectF(291, 108, 16, 16));
    EXPECT_EQ(both.title.left(), 10 + 30 + 3);
    EXPECT_EQ(both.title.right(), 310 - 22 - 3);
    EXPECT_EQ(cwTemplateCellEditorRect(QRect(10, 100, 300, 32), { 24, 12 }), QRect(42, 100, 268, 16));
    EXPECT_EQ(cwTemplateCellEditorRect(QRect(10, 100, 300, 32), {}), QRect(18, 100, 292, 16)) << "8 in without an icon";
    const CWTemplateTextCellLayout tall = cwTemplateTextCellLayout(QRectF(0, 0, 300, 40), { 24, 24 }, {}, 14, 12);
    EXPECT_FALSE(tall.image.isEmpty());
    EXPECT_TRUE(tall.title.isEmpty());
    EXPECT_TRUE(tall.subtitle.isEmpty());
}

TEST(TemplateBrowser, DeleteGoesToTheDelegateAndOnlyDeleteItemsAreEnabled)
{
    CWTemplateImageBrowserView browser;
    EXPECT_FALSE(browser.deleteActivated());
    int deletes = 0;
    browser.deleteCommand = [&deletes] { ++deletes; };
    QTest::keyClick(&browser, Qt::Key_Backspace);
    EXPECT_EQ(deletes, 1);
    QAction del, other;
    del.setObjectName(QStringLiteral("delete:"));
    other.setObjectName(QStringLiteral("duplicate:"));
    EXPECT_TRUE(browser.validateMenuItem(&del));
    EXPECT_FALSE(browser.validateMenuItem(&other));
    // Enabled only while the delegate would delete (its selection).
    bool selection = false;
    browser.deleteEnabled = [&selection] { return selection; };
    EXPECT_FALSE(browser.validateMenuItem(&del));
    selection = true;
    EXPECT_TRUE(browser.validateMenuItem(&del));
    // Edit > Delete reaches it along the responder chain.
    EXPECT_TRUE(platform::sendSelector(&browser, "delete:"));
    EXPECT_EQ(deletes, 2);
}

} // namespace
