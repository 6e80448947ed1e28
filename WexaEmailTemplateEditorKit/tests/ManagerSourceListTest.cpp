// The template manager's source list as a person uses it: the chosen source
// stays chosen, groups are named in the list, templates are dragged onto
// them, and the clicks on templates reach the delegate.

#include "ManagerFixture.h"

#include "CWTemplateEntities.h"
#include "CWSourceCell.h"
#include "WTKImageBrowserCell.h"
#include "CWManagerImages.h"
#include "CWTemplateEditorController.h"
#include "CWTemplateTableView.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "CWTemplateImageBrowserView.h"
#include "WTKWhiteBackgroundView.h"

#include "platform/testmain/GalleryHelper.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace {

class ManagerSourceList : public Manager
{
protected:
    int currentSourceRow() const { return manager.sourceView()->currentIndex().row(); }
    // Types a name into the list's open rename field and presses Return.
    void typeGroupName(const QString &name)
    {
        QLineEdit *field = manager.sourceView()->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr) << "the rename field is open";
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete manager.madeTemplateManagerView();
        Manager::TearDown();
    }
};

TEST_F(ManagerSourceList, TheChosenSourceStaysSelectedAndEachItemShowsItsPicture)
{
    manager.setShowGroupsNode(true);
    manager.setShowInvitationsNode(true);
    add(QStringLiteral("Welcome"), 0);
    add(QStringLiteral("Party"), 2, 4);
    ASSERT_TRUE(manager.saveTemplate());
    manager.createNewTemplateGroup();
    manager.selectSourceRow(manager.rowOf(CWSourceItem::All));
    shownView();
    EXPECT_EQ(currentSourceRow(), manager.rowOf(CWSourceItem::All)) << "All Templates is chosen at start";
    // A count changing rebuilds the rows: the chosen one is selected again.
    for (CWSourceItem::Kind kind : { CWSourceItem::All, CWSourceItem::Html, CWSourceItem::Group, CWSourceItem::Events }) {
        manager.selectSourceRow(manager.rowOf(kind));
        add(QStringLiteral("More"), 0);
        manager.updateNodesCount();
        EXPECT_EQ(currentSourceRow(), manager.rowOf(kind)) << int(kind);
        EXPECT_TRUE(manager.sourceView()->selectionModel()->isRowSelected(manager.rowOf(kind), {})) << int(kind);
    }

    const struct
    {
        CWSourceItem::Kind kind;
        const char *picture;
    } pictures[] = {
        { CWSourceItem::LibraryHeader, "" },    { CWSourceItem::All, "AllTemplates16" }, { CWSourceItem::Plain, "MailRich" },
        { CWSourceItem::Html, "MailHtml" },     { CWSourceItem::GroupsHeader, "" },      { CWSourceItem::Group, "Folder16" },
        { CWSourceItem::InvitationsHeader, "" }, { CWSourceItem::Events, "MailEvent" },  { CWSourceItem::Tasks, "MailTask" },
    };
    const QAbstractItemModel *rows = manager.sourceView()->model();
    for (const auto &c : pictures) {
        EXPECT_EQ(CWTemplateManager::sourceImageName(c.kind), QLatin1String(c.picture)) << int(c.kind);
        const QModelIndex row = rows->index(manager.rowOf(c.kind), 0);
        EXPECT_EQ(row.data(Qt::DecorationRole).value<QIcon>().isNull(), !*c.picture) << int(c.kind);
        // A header is never chosen: a click on it leaves the source as it was.
        EXPECT_EQ(bool(row.flags() & Qt::ItemIsEnabled), bool(*c.picture)) << int(c.kind);
    }
    manager.selectSourceRow(manager.rowOf(CWSourceItem::Html));
    const int groupsHeader = manager.rowOf(CWSourceItem::GroupsHeader);
    QTest::mouseClick(manager.sourceView()->viewport(), Qt::LeftButton, {},
                      manager.sourceView()->visualRect(rows->index(groupsHeader, 0)).center());
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::Html));
    // A Ctrl-click on the chosen row leaves it selected: the list never goes
    // without its source.
    const QModelIndex html = rows->index(manager.rowOf(CWSourceItem::Html), 0);
    QTest::mouseClick(manager.sourceView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      manager.sourceView()->visualRect(html).center());
    EXPECT_TRUE(manager.sourceView()->selectionModel()->isSelected(html));
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::Html));
}

// A click on the groups header folds its groups away and brings them back;
// the chosen group folded away gives All Templates; a new group shows them.
TEST_F(ManagerSourceList, TheGroupsFoldAwayUnderTheirHeaderAndComeBack)
{
    manager.setShowGroupsNode(true);
    manager.setShowInvitationsNode(true);
    shownView();
    QTreeView *list = manager.sourceView();
    const QAbstractItemModel *rows = list->model();
    const int header = manager.rowOf(CWSourceItem::GroupsHeader);
    const auto clickHeader = [&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows->index(header, 0)).center());
    };
    EXPECT_FALSE(rows->index(header, 0).data(CWSourceCell::ExpandableRole).toBool()) << "no group, no triangle";
    clickHeader();
    EXPECT_TRUE(manager.groupsExpanded()) << "nothing to fold";

    CWTemplateGroup *group = manager.createNewTemplateGroup();
    ASSERT_NE(group, nullptr);
    if (QLineEdit *field = list->findChild<QLineEdit *>())
        QTest::keyClick(field, Qt::Key_Escape);
    const int groupRow = manager.rowOfGroup(group);
    EXPECT_EQ(manager.selectedRow(), groupRow);
    EXPECT_TRUE(rows->index(header, 0).data(CWSourceCell::ExpandableRole).toBool());
    EXPECT_FALSE(list->isRowHidden(groupRow, {}));

    clickHeader();
    EXPECT_FALSE(manager.groupsExpanded());
    EXPECT_TRUE(list->isRowHidden(manager.rowOfGroup(group), {}));
    EXPECT_FALSE(rows->index(header, 0).data(CWSourceCell::ExpandedRole).toBool());
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::All)) << "the folded group is no longer chosen";
    EXPECT_EQ(currentSourceRow(), manager.rowOf(CWSourceItem::All));
    // The invitation items after the groups stay in sight.
    EXPECT_FALSE(list->isRowHidden(manager.rowOf(CWSourceItem::Events), {}));

    clickHeader();
    EXPECT_TRUE(manager.groupsExpanded());
    EXPECT_FALSE(list->isRowHidden(manager.rowOfGroup(group), {}));
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::All));

    // Folded, a new group brings the groups back and is chosen.
    clickHeader();
    CWTemplateGroup *second = manager.createNewTemplateGroup();
    EXPECT_TRUE(manager.groupsExpanded());
    EXPECT_FALSE(list->isRowHidden(manager.rowOfGroup(second), {}));
    EXPECT_EQ(manager.selectedRow(), manager.rowOfGroup(second));
}

TEST_F(ManagerSourceList, AViewAsWideAsItAsksGivesTheSourceListItsWidth)
{
    platform::UserDefaults::standardUserDefaults().setDouble(0, QStringLiteral("CWSourceTemplateWidth"));
    QWidget *view = manager.templateManagerView();
    view->resize(manager.preferredViewWidth(), 520);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_EQ(qobject_cast<QSplitter *>(view)->sizes().value(0), 200) << "no width kept: 200";
}

TEST_F(ManagerSourceList, TheHostsButtonsSitInTheWhiteBarUnderTheTemplates)
{
    add(QStringLiteral("A"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    QWidget *view = shownView();
    manager.listActivated();
    auto *first = new QToolButton;
    auto *second = new QToolButton;
    manager.addActionButton(first);
    manager.addActionButton(second);
    QApplication::processEvents();
    QWidget *bar = manager.bottomBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(first->parentWidget(), bar);
    EXPECT_LT(first->x(), second->x()) << "in the order given, from the left";
    EXPECT_EQ(bar->height(), 22);
    // The toolkit's blank band: near-white under the buttons, a grey 198
    // line down the right edge.
    EXPECT_NE(qobject_cast<WTKWhiteBackgroundView *>(bar), nullptr);
    const QImage drawn = bar->grab().toImage();
    const QColor inside = drawn.pixelColor(2, drawn.height() / 2);
    EXPECT_GE(qGray(inside.rgb()), 240) << "the band is white, not the window's grey";
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, drawn.height() / 2), QColor(198, 198, 198));
    saveGalleryImage(QStringLiteral("template-manager-bottom-bar"), view->grab().toImage());
    // Under the grid, above the editor, as wide as the templates.
    const QRect barFrame(bar->mapTo(view, QPoint(0, 0)), bar->size());
    const QRect grid(manager.templateBrowserView()->mapTo(view, QPoint(0, 0)), manager.templateBrowserView()->size());
    EXPECT_EQ(barFrame.top(), grid.bottom() + 1);
    EXPECT_EQ(barFrame.width(), manager.templateSplitView()->width());
    EXPECT_LT(barFrame.bottom(), manager.templateSplitView()->widget(1)->mapTo(view, QPoint(0, 0)).y());
}

TEST_F(ManagerSourceList, TheEditorShowsNoTemplateOnceNoneIsSelected)
{
    CWTemplate *t = add(QStringLiteral("A"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    shownView();
    manager.listActivated();
    manager.selectTemplate(t);
    ASSERT_EQ(manager.editor()->currentTemplate(), t);
    // A click beside the pictures leaves nothing selected.
    CWTemplateImageBrowserView *browser = manager.templateBrowserView();
    const QPoint beside(browser->viewport()->width() - 5, browser->viewport()->height() - 5);
    ASSERT_FALSE(browser->indexAt(beside).isValid());
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, beside);
    EXPECT_TRUE(manager.selectedTemplates().isEmpty());
    EXPECT_EQ(manager.editor()->currentTemplate(), nullptr);
}

TEST_F(ManagerSourceList, ANewGroupIsNamedInTheListAndKeepsItsPlaceAmongTheOthers)
{
    manager.setShowGroupsNode(true);
    shownView();
    CWTemplateGroup *clients = manager.createNewTemplateGroup();
    // The new group is the chosen source with its name open for typing.
    EXPECT_EQ(manager.selectedRow(), manager.rowOfGroup(clients));
    EXPECT_EQ(currentSourceRow(), manager.rowOfGroup(clients));
    ASSERT_NO_FATAL_FAILURE(typeGroupName(QStringLiteral("clients")));
    EXPECT_EQ(clients->name(), QStringLiteral("clients"));
    EXPECT_EQ(manager.sourceItems().at(manager.rowOfGroup(clients)).name, QStringLiteral("clients"));

    CWTemplateGroup *other = manager.createNewTemplateGroup();
    ASSERT_NO_FATAL_FAILURE(typeGroupName(QStringLiteral("Alpha")));
    // Sorted without regard to case, the renamed group stays chosen.
    EXPECT_LT(manager.rowOfGroup(other), manager.rowOfGroup(clients));
    EXPECT_EQ(manager.selectedRow(), manager.rowOfGroup(other));
    EXPECT_EQ(currentSourceRow(), manager.rowOfGroup(other));

    // An empty name changes nothing, and the row shows the name again.
    manager.sourceView()->edit(manager.sourceView()->model()->index(manager.rowOfGroup(other), 0));
    ASSERT_NO_FATAL_FAILURE(typeGroupName(QString()));
    EXPECT_EQ(other->name(), QStringLiteral("Alpha"));
    EXPECT_EQ(manager.sourceView()->model()->index(manager.rowOfGroup(other), 0).data().toString(), QStringLiteral("Alpha"));
}

TEST_F(ManagerSourceList, ACopyMadeInAGroupJoinsItAndTheGroupStaysChosen)
{
    manager.setShowGroupsNode(true);
    CWTemplate *original = add(QStringLiteral("Offer"), 0);
    CWTemplateGroup *group = manager.createNewTemplateGroup();
    group->addTemplatesObject(original);
    ASSERT_TRUE(manager.saveTemplate());
    shownView();
    manager.selectSourceRow(manager.rowOfGroup(group));
    manager.selectTemplate(original);
    EXPECT_EQ(manager.selectedRow(), manager.rowOfGroup(group)) << "a template the group shows is selected in it";

    CWTemplate *copy = manager.duplicateActivated();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(group->templates().contains(copy));
    EXPECT_EQ(manager.selectedRow(), manager.rowOfGroup(group));
    EXPECT_EQ(names(manager.selectedTemplates()), QStringList{ QStringLiteral("Offer copy") });
    EXPECT_EQ(manager.sourceItems().at(manager.rowOfGroup(group)).number, 2);
}

TEST_F(ManagerSourceList, TemplatesDraggedFromTheBrowserJoinTheGroupTheyAreDroppedOn)
{
    manager.setShowGroupsNode(true);
    add(QStringLiteral("A"), 0);
    add(QStringLiteral("B"), 2);
    CWTemplateGroup *group = manager.createNewTemplateGroup();
    manager.renameGroup(group, QStringLiteral("Customers"));
    ASSERT_TRUE(manager.saveTemplate());
    shownView();
    manager.selectSourceRow(manager.rowOf(CWSourceItem::All));
    QAbstractItemModel *shown = manager.templateBrowserView()->model();
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_TRUE(shown->flags(shown->index(1, 0)) & Qt::ItemIsDragEnabled);
    // What the rows carry: dragging B makes it the selection.
    std::unique_ptr<QMimeData> data(shown->mimeData({ shown->index(1, 0) }));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(names(manager.selectedTemplates()), QStringList{ QStringLiteral("B") });

    // From the table, the drag shows the "MailRich" picture.
    manager.tableActivated();
    auto *table = qobject_cast<CWTemplateTableView *>(manager.templateTableView());
    ASSERT_NE(table, nullptr);
    std::unique_ptr<QDrag> tableDrag(table->makeDrag());
    ASSERT_NE(tableDrag, nullptr);
    EXPECT_TRUE(tableDrag->mimeData()->hasFormat(shown->mimeTypes().value(0)));
    EXPECT_EQ(tableDrag->pixmap().toImage(),
              cwManagerPixmap(QStringLiteral("MailRich"), table->devicePixelRatioF()).toImage());
    manager.listActivated();

    QTreeView *list = manager.sourceView();
    const auto dropOn = [&](int row) {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &move);
        if (!move.isAccepted())
            return false;
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &drop);
        return drop.isAccepted();
    };
    EXPECT_FALSE(dropOn(manager.rowOf(CWSourceItem::Html))) << "only a group takes templates";
    EXPECT_TRUE(group->templates().isEmpty());
    EXPECT_TRUE(dropOn(manager.rowOfGroup(group)));
    EXPECT_EQ(names(group->templates()), QStringList{ QStringLiteral("B") });
    EXPECT_EQ(manager.sourceItems().at(manager.rowOfGroup(group)).number, 1);
}

TEST_F(ManagerSourceList, TheGridShowsEachTitleAndSubtitleWhiteAndTheSelectionOnWhite)
{
    manager.setShowInvitationsNode(true);
    add(QStringLiteral("Meeting"), 0, 4);
    add(QStringLiteral("Plain"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    shownView();
    manager.listActivated();
    manager.templateSplitView()->setSizes({ 260, 260 });
    CWTemplateImageBrowserView *browser = manager.templateBrowserView();
    manager.selectTemplate(manager.allTemplates().value(0)->name() == QLatin1String("Meeting")
                               ? manager.allTemplates().value(0)
                               : manager.allTemplates().value(1));
    QApplication::processEvents();
    const QImage grid = galleryGrab(*browser->viewport());
    saveGalleryImage(QStringLiteral("template-manager-grid"), grid);
    const int side = browser->iconSize().width();
    const auto layoutOf = [&](int row, bool subtitle) {
        return wtkImageBrowserCellLayout(browser->visualRect(browser->model()->index(row, 0)), side, subtitle);
    };
    const auto count = [&grid](const QRect &r, auto test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(grid.pixelColor(x, y));
        return n;
    };
    const auto white = [](const QColor &c) { return c.lightness() > 230; };
    const auto black = [](const QColor &c) { return c.lightness() < 40; };
    // Row 0 "Meeting" (the invitation, selected), row 1 "Plain".
    ASSERT_EQ(browser->model()->index(0, 0).data().toString(), QStringLiteral("Meeting"));
    const WTKImageBrowserCellLayout meeting = layoutOf(0, true);
    const WTKImageBrowserCellLayout plain = layoutOf(1, false);
    EXPECT_TRUE(plain.subtitle.isEmpty());
    EXPECT_EQ(meeting.subtitle.top(), meeting.title.bottom() + 1);
    // The selection's whitish ground shows round the picture; the other has
    // the dark ground there; beside the cells a click hits no template.
    const QColor ground = grid.pixelColor(plain.picture.left() - 2, plain.picture.center().y());
    EXPECT_EQ(ground, QColor(0x4B, 0x4C, 0x53));
    EXPECT_GT(grid.pixelColor(meeting.picture.left() - 2, meeting.picture.center().y()).lightness(), ground.lightness() + 30);
    EXPECT_FALSE(browser->indexAt(QPoint(2, 2)).isValid());
    // The selected title is black on white; the other white on the dark ground.
    EXPECT_GT(count(meeting.title, black), 5);
    EXPECT_GT(count(plain.title, white), 5);
    EXPECT_EQ(count(plain.title, black), 0);
    // The invitation's subtitle, white.
    EXPECT_GT(count(meeting.subtitle, white), 5) << "the kind of invitation under the title";
}

TEST_F(ManagerSourceList, ATemplateFromAMessageTakesWhatTheMessageHasAndJoinsTheChosenGroup)
{
    manager.setShowGroupsNode(true);
    CWTemplateGroup *group = manager.createNewTemplateGroup();
    manager.renameGroup(group, QStringLiteral("Clients"));
    shownView();
    manager.selectSourceRow(manager.rowOfGroup(group));
    WCMKEmail message;
    message.setValueForProperty(QStringLiteral("Spring offer"), kWCMKEmailTitleProperty);
    message.setValueForProperty(QStringLiteral("2"), kWCMKEmailEditionTextModeProperty);
    message.setValueForProperty(QStringLiteral("<p>Offer</p>"), kWCMKEmailHtmlBodyProperty);
    message.removeValueForProperty(kWCMKEmailTextBodyProperty);
    CWTemplate *untitled = manager.createNewTemplateWithEmail(message);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->name(), QStringLiteral("Template Name")) << "no title: the new template's name";
    EXPECT_EQ(untitled->subject(), QStringLiteral("Spring offer"));
    EXPECT_EQ(untitled->mode(), 2) << "the edition mode as a number";
    EXPECT_EQ(untitled->htmlBody(), QStringLiteral("<p>Offer</p>"));
    EXPECT_TRUE(untitled->textBody().isEmpty()) << "what the message lacks is not copied";
    EXPECT_TRUE(group->templates().contains(untitled));
    EXPECT_FALSE(untitled->hasChanges()) << "saved";
    // Selected in the group, which stays chosen, and counted.
    EXPECT_EQ(manager.selectedRow(), manager.rowOfGroup(group));
    EXPECT_EQ(manager.selectedTemplates(), QList<CWTemplate *>{ untitled });
    EXPECT_EQ(manager.sourceItems().at(manager.rowOfGroup(group)).number, 1);

    CWTemplate *titled = manager.createNewTemplateWithEmail(message, QStringLiteral("Offer letter"));
    EXPECT_EQ(titled->name(), QStringLiteral("Offer letter"));
    EXPECT_EQ(manager.sourceItems().at(manager.rowOfGroup(group)).number, 2);
}

class ManagerSourceListDelegate : public CWTemplateManagerDelegate
{
public:
    void templateWasDoubleClickedAtIndex(CWTemplateManager *, int index) override { doubleClicked << index; }
    void templateWasRightClickedAtIndex(CWTemplateManager *, int index, const QPoint &) override { rightClicked << index; }
    QMenu *contextualMenuFromTemplateManager(CWTemplateManager *) override
    {
        ++menusAsked;
        return &menu;
    }
    QList<int> doubleClicked, rightClicked;
    int menusAsked = 0;
    QMenu menu;
};

TEST_F(ManagerSourceList, ClicksOnTemplatesGoToTheDelegateAndTheZoomSizesThePictures)
{
    add(QStringLiteral("A"), 0);
    add(QStringLiteral("B"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    ManagerSourceListDelegate delegate;
    delegate.menu.addAction(QStringLiteral("Use Template"));
    manager.setDelegate(&delegate);
    shownView();
    manager.listActivated();
    CWTemplateImageBrowserView *browser = manager.templateBrowserView();
    const QPoint second = browser->visualRect(browser->model()->index(1, 0)).center();
    QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(delegate.doubleClicked, QList<int>{ 1 });
    QContextMenuEvent right(QContextMenuEvent::Mouse, second, browser->viewport()->mapToGlobal(second));
    QApplication::sendEvent(browser->viewport(), &right);
    EXPECT_EQ(delegate.rightClicked, QList<int>{ 1 });

    // The zoom slider sizes the pictures, smallest to largest.
    QSlider *zoom = manager.zoomSlider();
    ASSERT_NE(zoom, nullptr);
    zoom->setValue(0);
    EXPECT_EQ(browser->iconSize(), QSize(40, 40));
    zoom->setValue(100);
    EXPECT_EQ(browser->iconSize(), QSize(240, 240));

    // The table: a double click on a selected row, and its contextual menu,
    // the delegate's.
    manager.tableActivated();
    QApplication::processEvents();
    QListView *table = manager.templateTableView();
    const QPoint first = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(delegate.doubleClicked, (QList<int>{ 1, 0 }));
    emit table->customContextMenuRequested(first);
    EXPECT_EQ(delegate.menusAsked, 1);
    EXPECT_TRUE(delegate.menu.isVisible());
    delegate.menu.hide();
    manager.setDelegate(nullptr);
}

} // namespace

namespace {

// A context with no store under it: it takes new templates but can keep none.
class ManagerSourceListStoreless : public ::testing::Test, public CWTemplateManagerDataSource
{
protected:
    void SetUp() override
    {
        CWTemplate::setPreviewQueue(&queue);
        platform::Alert::setResponder([this](const platform::AlertRequest &r) {
            told << r.messageText;
            return platform::AlertAnswer{ 0, false };
        });
        manager.setDataSource(this);
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        queue.waitForDone();
        CWTemplate::setPreviewQueue(nullptr);
    }
    platform::ManagedObjectContext *managedObjectContext() override { return &storeless; }

    QThreadPool queue;
    CWTemplateStore store;
    platform::ManagedObjectContext storeless{ std::make_shared<platform::PersistentStoreCoordinator>(store.managedObjectModel()) };
    CWTemplateManager manager;
    QStringList told;
};

TEST_F(ManagerSourceListStoreless, ATemplateThatCannotBeSavedIsToldAndKeptInTheContext)
{
    CWTemplate *made = manager.createNewTemplateWithModeAndTypeAndTitle(0, 0, QStringLiteral("Unsaved"));
    ASSERT_NE(made, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(manager.saveTemplate());
    EXPECT_FALSE(told.isEmpty()) << "the failed save is told to the user";
    EXPECT_TRUE(made->hasChanges()) << "the template stays, to be saved later";
}

} // namespace
