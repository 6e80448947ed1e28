// The contact list's "File Attachments" tab: which contact it shows as the
// selection changes, changes reaching an open card of the contact, the
// sheet's title, and the rendered tab.

#include "ContactsModuleFixture.h"

#include "WABContactAttachmentController.h"
#include "WABContactRelatedTabs.h"
#include "WABContactKeynote.h"
#include "WABContactLocalKeyNoteController.h"
#include "WABContactOverviewModel.h"
#include "platform/ui/ResponderChain.h"
#include <QAction>
#include <QTreeView>
#include "WABContactLocalWindowController.h"

#include "WABAttachmentModel.h"
#include "WABAttachmentTreeModel.h"
#include "WABFileAttachmentOutlineView.h"
#include "WTKButtonCellBase.h"
#include "WTKFilePreview.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

namespace {

class ContactsModuleAttachments : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABContactAttachmentController::filterKey);
        attachments = std::make_unique<WABAttachmentModel>(moduleDir.filePath(QStringLiteral("AttachedPathes.plist")));
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"), [this] { return attachments.get(); });
    }
    void TearDown() override
    {
        WABContactLocalWindowController::sharedInstance()->forceClosingAllWindows();
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [] { return WABAttachmentModel::sharedInstance(); });
        ContactsModuleTest::TearDown();
        attachments.reset();
    }

    QString file(const QString &name)
    {
        QFile out(moduleDir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("content");
        return out.fileName();
    }
    static QStringList shown(WABContactAttachmentController &tab)
    {
        QStringList rows;
        const QModelIndex group = tab.treeModel()->groupIndex(0);
        for (int i = 0; i < tab.treeModel()->rowCount(group); ++i)
            rows << tab.treeModel()->index(i, 0, group).data(WABAttachmentTreeModel::AttachmentRole).toString();
        return rows;
    }

    std::unique_ptr<WABAttachmentModel> attachments;
};

TEST_F(ContactsModuleAttachments, TheTabShowsTheOneSelectedContactAndEmptiesForNoneOrSeveral)
{
    const QString plan = file(QStringLiteral("plan.pdf"));
    attachments->addAttachedFileToContact(plan, QVariant::fromValue(person(alice)));
    attachments->addAttachedFileToContact(QStringLiteral("https://example.org/bob"), QVariant::fromValue(person(bob)));
    startList();
    list->selectContacts({person(alice)});
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(list->attachmentController(), nullptr) << "made on the tab's first activation";

    list->filesButtonActivated();
    WABContactAttachmentController *tab = list->attachmentController();
    ASSERT_NE(tab, nullptr);
    WABContactRelatedTabs *panes = list->relatedTabs();
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(panes->tabView(panes->shownTab()), tab->filesAttachmentView());
    EXPECT_EQ(panes->tabView(panes->shownTab())->objectName(), QStringLiteral("WABContactAttachmentController"));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("ContactTabIdentifier")),
              QStringLiteral("WABContactAttachmentController"));
    EXPECT_EQ(shown(*tab), QStringList{plan}) << "the selection at activation is shown";
    EXPECT_TRUE(tab->previewView()->isEnabled());

    const struct
    {
        const char *what;
        QList<WCKPersonPtr> selection;
        QStringList rows;
        bool enabled;
    } cases[] = {
        {"bob", {person(bob)}, {QStringLiteral("https://example.org/bob")}, true},
        {"two contacts", {person(alice), person(bob)}, {}, false},
        {"nobody", {}, {}, false},
        {"alice again", {person(alice)}, {plan}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list->selectContacts(c.selection);
        list->delayedTableViewSelectionDidChange();
        EXPECT_EQ(shown(*tab), c.rows);
        EXPECT_EQ(tab->previewView()->isEnabled(), c.enabled);
        EXPECT_EQ(tab->canDragFiles(tab->previewView()), c.enabled);
    }
    EXPECT_EQ(tab->previewView()->disabledTitle(), QStringLiteral("No Contact Selected"));
    {
        // In a narrow pane the text keeps to one line between the margins,
        // cut at its tail.
        list->selectContacts({});
        list->delayedTableViewSelectionDidChange();
        WTKFilePreview *preview = tab->previewView();
        ASSERT_FALSE(preview->isEnabled());
        const QSize before = preview->size();
        preview->resize(110, 90);
        QImage drawn(preview->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        preview->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        preview->resize(before);
        int first = -1, last = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 1; x < drawn.width() - 1; ++x)
                if (drawn.pixelColor(x, y).alpha() > 0 && drawn.pixelColor(x, y) != drawn.pixelColor(0, y)) {
                    EXPECT_GE(x, 20) << "left margin, row " << y;
                    EXPECT_LT(x, 90) << "right margin, row " << y;
                    first = first < 0 ? y : first;
                    last = y;
                }
        ASSERT_GE(first, 0) << "the text is drawn";
        EXPECT_LT(last - first, 2 * QFontMetrics(WTKButtonCellBase::systemFont(13)).height() - 4) << "one line";
    }

    // A second activation keeps the one item; with several contacts
    // selected it shows the first of them until the selection changes.
    list->selectContacts({person(alice), person(bob)});
    list->delayedTableViewSelectionDidChange();
    ASSERT_EQ(shown(*tab), QStringList{});
    list->filesButtonActivated();
    EXPECT_EQ(panes->tabView(panes->shownTab()), tab->filesAttachmentView());
    EXPECT_EQ(list->attachmentController(), tab);
    EXPECT_EQ(shown(*tab), QStringList{plan});
    EXPECT_TRUE(tab->previewView()->isEnabled());
    list->selectContacts({person(bob), person(alice)});
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(shown(*tab), QStringList{});
    // The saved choice brings the pane back in a new list.
    EXPECT_EQ(panes->tabForIdentifier(QStringLiteral("WABContactAttachmentController")), panes->shownTab());
}

TEST_F(ContactsModuleAttachments, ChangesAreStoredOnceAndReachAnOpenCardOfTheContact)
{
    const WCKPersonPtr contact = person(alice);
    const QString notes = file(QStringLiteral("notes.txt"));
    const QString offer = file(QStringLiteral("offer.pdf"));
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    windows->setScreenGeometryProvider([] { return QRect(0, 0, 1200, 900); });
    windows->openInSeparateWindowWithContact(contact);
    WABContactKeynote *keynote = windows->windowControllerForContact(contact);
    ASSERT_NE(keynote, nullptr);
    auto *card = qobject_cast<WABContactLocalKeyNoteController *>(keynote->card());
    ASSERT_NE(card, nullptr);
    card->showActivities();
    EXPECT_TRUE(card->attachmentsArray().isEmpty());

    WABContactAttachmentController tab;
    tab.filesAttachmentView();
    tab.setOwnerValue(QVariant::fromValue(contact));
    tab.addChosenFiles({notes, offer, notes});
    tab.addChosenFiles({notes});
    EXPECT_EQ(shown(tab), QStringList({notes, offer})) << "a file already attached is not added again";
    EXPECT_EQ(WABAttachmentModel(attachments->filePath()).attachedFilesForContact(QVariant::fromValue(contact)),
              QStringList({notes, offer}));
    EXPECT_EQ(card->attachmentsArray(), QStringList({notes, offer})) << "the open card was told";

    tab.filesOutlineView()->selectionModel()->select(
        tab.treeModel()->index(1, 0, tab.treeModel()->groupIndex(0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tab.removeFileButtonActivated();
    EXPECT_EQ(card->attachmentsArray(), QStringList{notes});
    EXPECT_EQ(tab.selectedAttachment(), notes) << "the last remaining row is selected";

    EXPECT_EQ(tab.sheetTitle(), QStringLiteral("Attach URL to: ") + contact->displayName());

    // Only contacts are owners.
    QObject notAContact;
    tab.setOwner(&notAContact);
    EXPECT_FALSE(tab.hasOwner());
    EXPECT_TRUE(shown(tab).isEmpty());
    tab.addChosenFiles({offer});
    EXPECT_EQ(WABAttachmentModel(attachments->filePath()).attachedFilesForContact(QVariant::fromValue(contact)),
              QStringList{notes});
}

// The card's "quicklook:" command is on only while exactly one row of the
// Activities outline is selected and it is an attachment.
TEST_F(ContactsModuleAttachments, TheCardsQuickLookIsOnForOneAttachmentRow)
{
    const WCKPersonPtr contact = person(alice);
    attachments->addAttachedFileToContact(file(QStringLiteral("notes.txt")), QVariant::fromValue(contact));
    attachments->addAttachedFileToContact(file(QStringLiteral("offer.pdf")), QVariant::fromValue(contact));
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    windows->setScreenGeometryProvider([] { return QRect(0, 0, 1200, 900); });
    windows->openInSeparateWindowWithContact(contact);
    WABContactKeynote *keynote = windows->windowControllerForContact(contact);
    ASSERT_NE(keynote, nullptr);
    auto *card = qobject_cast<WABContactLocalKeyNoteController *>(keynote->card());
    ASSERT_NE(card, nullptr);
    card->showActivities();
    card->hideLoadingView();
    QTreeView *outline = card->spotLightOutlineView();
    ASSERT_NE(outline, nullptr);
    WABContactOverviewModel *model = card->overviewModel();
    ASSERT_NE(model, nullptr);
    // The attachment rows and one group row.
    QList<QModelIndex> files;
    QModelIndex group;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex at = model->index(g, 0);
        for (int r = 0; r < model->rowCount(at); ++r) {
            const QModelIndex row = model->index(r, 0, at);
            const WFKNodePtr node = model->nodeForIndex(row);
            if (node && node->nodeData().toMap().contains(QStringLiteral("ATTACHMENT_PATH"))) {
                files << row;
                group = at;
            }
        }
    }
    ASSERT_EQ(files.size(), 2);
    QAction item;
    platform::ResponderChain::bindAction(&item, "quicklook:");
    const auto select = [&](const QList<QModelIndex> &rows) {
        QItemSelection selection;
        for (const QModelIndex &row : rows)
            selection.select(row, row);
        outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    select({});
    EXPECT_FALSE(card->validateMenuItem(&item)) << "nothing selected";
    select({files.first()});
    EXPECT_TRUE(card->validateMenuItem(&item)) << "one attachment";
    select(files);
    EXPECT_FALSE(card->validateMenuItem(&item)) << "two rows";
    select({group});
    EXPECT_FALSE(card->validateMenuItem(&item)) << "a group row";
    QAction other;
    platform::ResponderChain::bindAction(&other, "print:");
    EXPECT_TRUE(card->validateMenuItem(&other));

}

TEST_F(ContactsModuleAttachments, RenderedTab)
{
    const WCKPersonPtr contact = person(carol);
    attachments->addAttachedFileToContact(file(QStringLiteral("contract.pdf")), QVariant::fromValue(contact));
    attachments->addAttachedFileToContact(QStringLiteral("https://acme.example/offer"), QVariant::fromValue(contact));
    attachments->addAttachedFileToContact(moduleDir.filePath(QStringLiteral("gone.doc")), QVariant::fromValue(contact));
    WABContactAttachmentController tab;
    QWidget *view = tab.filesAttachmentView();
    view->resize(560, 200);
    tab.setOwnerValue(QVariant::fromValue(contact));
    view->show();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("ContactAttachmentsTab"), image);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(shown(tab).size(), 3);
    // Three rows of text are drawn in the outline.
    const QImage outline = tab.filesOutlineView()->viewport()->grab().toImage();
    int inkRows = 0;
    for (int y = 0; y < outline.height(); ++y) {
        for (int x = 0; x < outline.width(); ++x) {
            if (qGray(outline.pixel(x, y)) < 100) {
                ++inkRows;
                break;
            }
        }
    }
    EXPECT_GT(inkRows, 3 * 5) << "the rows' texts are drawn";

    // Rows are 17 points with a point between them, whatever the font.
    WABFileAttachmentOutlineView *list = tab.filesOutlineView();
    list->setFont(QFont(list->font().family(), 30));
    list->doItemsLayout();
    const QModelIndex group = tab.treeModel()->groupIndex(0);
    QList<QRect> rows{list->visualRect(group)};
    for (int i = 0; i < 3; ++i)
        rows << list->visualRect(tab.treeModel()->index(i, 0, group));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.at(i).height(), 18);
        EXPECT_EQ(rows.at(i).top(), rows.first().top() + 18 * i);
    }
}

} // namespace

// With the panes under the list closed, one contact chosen does not reach
// the attachments, while none or several empty them at once: a pane opened
// later never shows a contact that is no longer the selection.
TEST_F(ContactsModuleAttachments, ClosedPanesAreEmptiedForNoneOrSeveralContacts)
{
    const QString plan = file(QStringLiteral("plan.pdf"));
    attachments->addAttachedFileToContact(plan, QVariant::fromValue(person(alice)));
    startList();
    QWidget *display = list->displayView();
    display->resize(900, 640);
    display->show();
    list->startTabViews();
    QApplication::processEvents();
    list->filesButtonActivated();
    WABContactAttachmentController *tab = list->attachmentController();
    ASSERT_NE(tab, nullptr);
    list->horizSplitView()->setSizes({400, 180});
    list->selectContacts({person(alice)});
    list->delayedTableViewSelectionDidChange();
    ASSERT_EQ(shown(*tab), QStringList{plan});

    list->showHideTabsActivated(nullptr);
    clock.advance(100);
    ASSERT_FALSE(list->tabsAreDisplayed());
    list->selectContacts({person(alice), person(bob)});
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(shown(*tab), QStringList{}) << "several";
    list->selectContacts({person(alice)});
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(shown(*tab), QStringList{}) << "one, while closed";
    list->selectContacts({});
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(shown(*tab), QStringList{}) << "none";
}
