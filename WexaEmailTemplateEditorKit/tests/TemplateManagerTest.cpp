// The template manager's sources, counts, commands and drops, the template
// editor's saving and mode switches, and the manager drawn.

#include "ManagerFixture.h"

#include "CWAttachmentList.h"
#include "CWSourceCell.h"
#include "CWTemplate.h"
#include "CWTemplateEditorController.h"
#include "CWTemplateEntities.h"
#include "CWTemplateManager.h"
#include "CWTemplatePreviewOperation.h"
#include "CWTemplateStore.h"
#include "CWTemplateTextCell.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QThreadPool>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST_F(Manager, SourceRowsCountsAndPredicates)
{
    add(QStringLiteral("Plain"), 0);
    add(QStringLiteral("Rich abc"), 1);
    add(QStringLiteral("ÀBC html"), 2);
    add(QStringLiteral("Meeting"), 2, 5);
    add(QStringLiteral("Todo"), 0, 2);
    ASSERT_TRUE(manager.saveTemplate());

    struct Case { bool groups, invitations; int rows; int all, plain, html, events, tasks; };
    for (const Case c : { Case{ false, false, 4, 3, 2, 1, -1, -1 }, Case{ true, false, 5, 3, 2, 1, -1, -1 },
                          Case{ false, true, 7, 5, 3, 2, 1, 1 }, Case{ true, true, 8, 5, 3, 2, 1, 1 } }) {
        manager.setShowGroupsNode(c.groups);
        manager.setShowInvitationsNode(c.invitations);
        EXPECT_EQ(manager.sourceItems().size(), c.rows) << c.groups << c.invitations;
        EXPECT_EQ(number(CWSourceItem::All), c.all) << c.groups << c.invitations;
        EXPECT_EQ(number(CWSourceItem::Plain), c.plain);
        EXPECT_EQ(number(CWSourceItem::Html), c.html);
        if (c.invitations) {
            EXPECT_EQ(number(CWSourceItem::Events), c.events);
            EXPECT_EQ(number(CWSourceItem::Tasks), c.tasks);
        }
    }

    struct Filter { bool invitations; CWSourceItem::Kind kind; QString text; QString format; QStringList shown; };
    const QList<Filter> filters = {
        { false, CWSourceItem::All, {}, "invitation == 0", { "ÀBC html", "Plain", "Rich abc" } },
        { true, CWSourceItem::All, {}, "", { "ÀBC html", "Meeting", "Plain", "Rich abc", "Todo" } },
        { true, CWSourceItem::Html, "abc", "mode == 2 AND name CONTAINS[cd] \"abc\"", { "ÀBC html" } },
        { false, CWSourceItem::Plain, "abc", "(invitation == 0 AND mode != 2) AND name CONTAINS[cd] \"abc\"", { "Rich abc" } },
        { true, CWSourceItem::Events, {}, "invitation == 4 OR invitation == 5 OR invitation == 6", { "Meeting" } },
        { true, CWSourceItem::Tasks, "abc", "(invitation == 1 OR invitation == 2 OR invitation == 3) AND name CONTAINS[cd] \"abc\"", {} },
    };
    for (const Filter &f : filters) {
        manager.setShowInvitationsNode(f.invitations);
        const int row = manager.rowOf(f.kind);
        const platform::Predicate p = manager.predicateForRow(row, f.text);
        EXPECT_EQ(p.isValid() ? p.predicateFormat() : QString(), f.format) << f.format.toStdString();
        EXPECT_EQ(names(manager.arrangedTemplates(row, f.text)), f.shown) << f.format.toStdString();
    }
}

TEST_F(Manager, GroupsTakeDroppedTemplatesOnTheirOwnRowOnly)
{
    manager.setShowGroupsNode(true);
    CWTemplate *a = add(QStringLiteral("A"), 0);
    CWTemplate *b = add(QStringLiteral("B"), 2);
    CWTemplateGroup *group = manager.createNewTemplateGroup();
    group->setUniqueId(QStringLiteral("it's \"quoted\""));
    manager.renameGroup(group, QStringLiteral("Customers"));
    manager.renameGroup(group, QString());
    EXPECT_EQ(group->name(), QStringLiteral("Customers"));
    const int row = manager.rowOf(CWSourceItem::Group);
    ASSERT_GE(row, 0);

    std::unique_ptr<QMimeData> data(CWTemplateManager::mimeDataForTemplates({ a, b }));
    QMimeData other;
    other.setText(QStringLiteral("A"));
    EXPECT_FALSE(manager.acceptDrop(data.get(), row, 0, { a, b })) << "between rows";
    EXPECT_FALSE(manager.acceptDrop(data.get(), manager.rowOf(CWSourceItem::All), -1, { a, b })) << "not a group";
    EXPECT_FALSE(manager.acceptDrop(&other, row, -1, { a, b })) << "not templates";
    ASSERT_TRUE(manager.acceptDrop(data.get(), row, -1, { a, b }));
    EXPECT_EQ(manager.sourceItems().at(row).number, 2);
    // The group's filter takes its id as an argument, quotes and all.
    EXPECT_EQ(names(manager.arrangedTemplates(row)), (QStringList{ "A", "B" }));

    manager.setSelectedRow(row);
    CWTemplate *made = manager.createNewTemplateWithModeAndTypeAndTitle(2, 0, QStringLiteral("Made in group"));
    EXPECT_EQ(made->groups().size(), 1);
    EXPECT_EQ(manager.sourceItems().at(manager.rowOf(CWSourceItem::Group)).number, 3);
    EXPECT_EQ(manager.selectedRow(), manager.rowOf(CWSourceItem::All));

    manager.removeFromGroup(a, group);
    EXPECT_EQ(manager.sourceItems().at(manager.rowOf(CWSourceItem::Group)).number, 2);
}

TEST_F(Manager, DuplicatesEditsAndDeletions)
{
    CWTemplate *invite = add(QStringLiteral("Invite"), 1, 4);
    invite->setHtmlBody(QStringLiteral("<b>x</b>"));
    ASSERT_TRUE(manager.saveTemplate());
    CWTemplate *copy = manager.duplicate(invite);
    EXPECT_EQ(copy->invitation(), 0) << "a duplicate is an ordinary template";
    EXPECT_EQ(copy->htmlBody(), QStringLiteral("<b>x</b>"));
    EXPECT_NE(copy->uniqueId(), invite->uniqueId());

    struct Case { int from; int modeIndex; int to; };
    for (const Case c : { Case{ 1, 0, 1 }, Case{ 0, 0, 0 }, Case{ 1, 1, 2 }, Case{ 2, 0, 0 } }) {
        copy->setMode(c.from);
        manager.applyEditSheet(copy, c.modeIndex, 0, QStringLiteral("Renamed"));
        EXPECT_EQ(copy->mode(), c.to) << c.from << "/" << c.modeIndex;
    }
    EXPECT_EQ(copy->name(), QStringLiteral("Renamed"));

    manager.deleteTemplates({ copy });
    EXPECT_EQ(names(manager.allTemplates()), QStringList{ "Invite" });
}

TEST_F(Manager, TenQuickEditsSaveOnce)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    CWTemplateEditorController editor;
    int saves = 0;
    editor.setSaveTemplate([&] {
        ++saves;
        manager.saveTemplate();
    });
    editor.loadWidgetsFromTemplate(t);
    QTest::keyClicks(editor.subjectField(), QStringLiteral("0123456789"));
    EXPECT_EQ(t->subject(), QStringLiteral("0123456789"));
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saves > 0; }, 3000));
    // No second save within another save delay.
    QTest::qWait(CWTemplateEditorController::kSaveDelayMs + 200);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(store.managedObjectContext()->hasChanges());
}

TEST_F(Manager, TheBrowserShowsASavedSubjectAndADeletionAtOnce)
{
    CWTemplate *kept = add(QStringLiteral("Kept"), 0);
    CWTemplate *gone = add(QStringLiteral("Gone"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    manager.templateManagerView();
    manager.selectTemplate(kept);
    const auto subjects = [&] {
        QStringList out;
        QAbstractItemModel *model = manager.templateBrowserView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString() + QLatin1Char('|')
                       + model->index(row, 0).data(CWTemplateTextCell::SubtitleRole).toString();
        return out;
    };
    EXPECT_EQ(subjects(), (QStringList{"Gone|(No Subject)", "Kept|(No Subject)"}));

    // The subject typed is shown once saved, and the template stays the one edited.
    QTest::keyClicks(manager.editor()->subjectField(), QStringLiteral("Hello"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return subjects().contains(QStringLiteral("Kept|Hello")); }, 3000))
        << subjects().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(manager.selectedTemplates(), QList<CWTemplate *>{kept});
    QTest::keyClicks(manager.editor()->subjectField(), QStringLiteral(" you"));
    EXPECT_EQ(kept->subject(), QStringLiteral("Hello you"));

    // A deleted template leaves the browser at once.
    manager.deleteTemplates({gone});
    EXPECT_EQ(subjects(), QStringList{"Kept|Hello you"});
}

// A template without a preview is drawn in the background; the browser shows
// the picture as soon as it is written, without another edit.
TEST_F(Manager, TheBrowserShowsAPreviewOnceItIsWritten)
{
    CWTemplate *t = add(QStringLiteral("Fresh"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    QFile::remove(CWTemplatePreviewOperation::previewFilePathForUniqueId(t->uniqueId()));
    manager.templateManagerView();
    QAbstractItemModel *model = manager.templateBrowserView()->model();
    ASSERT_EQ(model->rowCount(), 1);
    const auto icon = [&] { return model->index(0, 0).data(Qt::DecorationRole).value<QIcon>(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !icon().isNull(); }, 10000)) << "the written preview is shown";
    EXPECT_TRUE(QFile::exists(CWTemplatePreviewOperation::previewFilePathForUniqueId(t->uniqueId())));
}

TEST_F(Manager, SwitchingModesCarriesTheBody)
{
    CWTemplate *t = add(QStringLiteral("T"), 1);
    t->setHtmlBody(QStringLiteral("<p>Hello <b>you</b></p>"));
    t->setTextBody(QStringLiteral("Hello you"));
    CWTemplateEditorController editor;
    editor.loadWidgetsFromTemplate(t);

    editor.setMode(CWTemplate::Html);
    EXPECT_TRUE(t->htmlBody().contains(QStringLiteral("you</span>")) || t->htmlBody().contains(QStringLiteral("<b>you")))
        << t->htmlBody().toStdString();
    EXPECT_EQ(t->textBody(), QStringLiteral("Hello you"));
    EXPECT_EQ(editor.sourceEditor()->toPlainText(), t->htmlBody());
    // Typing in the source keeps the body: nothing is wiped.
    editor.subjectField()->setFocus();
    QTest::keyClicks(editor.subjectField(), QStringLiteral("S"));
    EXPECT_FALSE(t->htmlBody().isEmpty());

    editor.setMode(CWTemplate::PlainText);
    EXPECT_TRUE(t->htmlBody().isNull()) << "a plain template keeps no stale HTML";
    EXPECT_EQ(t->textBody(), QStringLiteral("Hello you"));
    EXPECT_EQ(editor.richEditor()->toPlainText(), QStringLiteral("Hello you"));
}

TEST_F(Manager, ManagerViewWithBadges)
{
    manager.setShowGroupsNode(true);
    manager.setShowInvitationsNode(true);
    add(QStringLiteral("Welcome"), 1);
    add(QStringLiteral("Newsletter"), 2);
    add(QStringLiteral("Party"), 2, 4);
    ASSERT_TRUE(manager.saveTemplate());
    manager.createNewTemplateGroup();
    queue.waitForDone();
    // What the finished previews posted to this thread arrives now.
    QCoreApplication::sendPostedEvents();
    QWidget *view = manager.templateManagerView();
    // The new group is the chosen source; All Templates is chosen again.
    manager.selectSourceRow(manager.rowOf(CWSourceItem::All));
    view->resize(820, 520);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    manager.reloadBrowserView();
    QApplication::processEvents();
    const QImage image = galleryGrab(*view);
    saveGalleryImage(QStringLiteral("template-manager"), image);

    // The HTML row shows its count on a badge at its right end, after its
    // picture; All Templates, the chosen source, is drawn selected.
    QTreeView *sources = manager.sourceView();
    const QRect htmlRow = sources->visualRect(sources->model()->index(manager.rowOf(CWSourceItem::Html), 0));
    const QRect allRow = sources->visualRect(sources->model()->index(manager.rowOf(CWSourceItem::All), 0));
    const QImage list = galleryGrab(*sources->viewport());
    QFont bold(QStringLiteral("Helvetica"));
    bold.setBold(true);
    bold.setPointSize(11);
    const QRect badge = CWSourceCell::badgeRect(htmlRow, QStringLiteral("2"), bold);
    EXPECT_EQ(list.pixelColor(badge.left() + 3, badge.center().y()), QColor(152, 165, 190));
    EXPECT_EQ(list.pixelColor(htmlRow.left() + 2, htmlRow.center().y()), QColor(232, 236, 241));
    EXPECT_EQ(list.pixelColor(allRow.left() + 2, allRow.center().y()), QColor(103, 122, 212));
    bool drawnPicture = false;
    const QRect picture = CWSourceCell::imageRect(htmlRow, false);
    for (int x = picture.left(); x <= picture.right(); ++x)
        drawnPicture = drawnPicture || list.pixelColor(x, picture.center().y()) != QColor(232, 236, 241);
    EXPECT_TRUE(drawnPicture) << "the HTML row shows its picture";
    EXPECT_EQ(manager.templateBrowserView()->model()->rowCount(), 3);
    view->close();
}

TEST_F(Manager, FilterFieldAndTheSourceListsKeptWidth)
{
    platform::UserDefaults::standardUserDefaults().setDouble(260, QStringLiteral("CWSourceTemplateWidth"));
    add(QStringLiteral("Été news"), 1);
    add(QStringLiteral("Autumn NEWS"), 2);
    add(QStringLiteral("Invoice"), 1);
    ASSERT_TRUE(manager.saveTemplate());
    QWidget *view = manager.templateManagerView();
    view->resize(1100, 520);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QLineEdit *filter = manager.filterField();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->placeholderText(), QStringLiteral("Filter Templates"));
    auto *split = qobject_cast<QSplitter *>(view);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->sizes().value(0), 260) << "the width kept from last time";

    struct Case
    {
        const char *typed;
        int shown;
    };
    for (const Case &c : { Case{ "news", 2 }, Case{ "ete", 1 }, Case{ "xyz", 0 }, Case{ "", 3 } }) {
        SCOPED_TRACE(c.typed);
        filter->clear();
        QTest::keyClicks(filter, QString::fromUtf8(c.typed));
        EXPECT_EQ(manager.templateBrowserView()->model()->rowCount(), c.shown);
    }
    // Choosing a template from outside shows every template again.
    QTest::keyClicks(filter, QStringLiteral("inv"));
    manager.selectTemplate(manager.allTemplates().value(0));
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(manager.templateBrowserView()->model()->rowCount(), 3);

    struct Width
    {
        int proposed, accepted;
    };
    for (const Width &w : { Width{ 40, 100 }, Width{ 180, 180 }, Width{ 420, 300 } })
        EXPECT_EQ(CWTemplateManager::constrainedSourceWidth(w.proposed), w.accepted);
    view->close();
}

TEST_F(Manager, TheEditorsBodyDecidesPlainOrRichAndItsFieldsSayWhatTheyHold)
{
    CWTemplateEditorController editor;
    // Nothing chosen: the pane says so.
    auto *panes = editor.view()->findChild<QStackedWidget *>();
    ASSERT_TRUE(panes);
    EXPECT_EQ(panes->currentWidget()->objectName(), QStringLiteral("noSelectedModelLabel"));
    EXPECT_EQ(qobject_cast<QLabel *>(panes->currentWidget())->text(), QStringLiteral("No Selected Model"));
    EXPECT_EQ(editor.subjectField()->placeholderText(), QStringLiteral("(No Subject)"));
    EXPECT_EQ(editor.fromField()->placeholderText(), QStringLiteral("(No Email Account)"));

    CWTemplate *t = add(QStringLiteral("T"), 0);
    t->setHtmlBody(QStringLiteral("<p>old</p>"));
    editor.loadWidgetsFromTemplate(t);
    EXPECT_EQ(panes->currentWidget(), editor.richEditor());
    // Plain words: a plain template, its text only.
    editor.richEditor()->setPlainText(QStringLiteral("Hello you"));
    EXPECT_EQ(t->mode(), CWTemplate::PlainText);
    EXPECT_EQ(t->textBody(), QStringLiteral("Hello you"));
    EXPECT_TRUE(t->htmlBody().isEmpty());
    // A bold word makes it rich, with both bodies.
    QTextCursor word(editor.richEditor()->document());
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    word.mergeCharFormat(bold);
    EXPECT_EQ(t->mode(), CWTemplate::RichText);
    EXPECT_TRUE(t->htmlBody().contains(QStringLiteral("font-weight"))) << t->htmlBody().toStdString();
    EXPECT_EQ(t->textBody(), QStringLiteral("Hello you"));

    // The HTML source shows its tags in blue, the words between them not.
    editor.setMode(CWTemplate::Html);
    editor.sourceEditor()->setPlainText(QStringLiteral("<b>word</b>"));
    const QTextBlock line = editor.sourceEditor()->document()->firstBlock();
    const auto colourAt = [&line](int at) {
        for (const QTextLayout::FormatRange &r : line.layout()->formats())
            if (at >= r.start && at < r.start + r.length)
                return r.format.foreground().color();
        return QColor();
    };
    EXPECT_EQ(colourAt(1), QColor(Qt::blue));
    EXPECT_EQ(colourAt(8), QColor(Qt::blue));
    EXPECT_NE(colourAt(4), QColor(Qt::blue));
    EXPECT_EQ(editor.sourceEditor()->font().family(), QStringLiteral("Courier"));
    // The page beside the source follows it, loading nothing the source names.
    editor.sourceEditor()->setPlainText(QStringLiteral("<p>live <img src=\"http://tracker.example/x.png\"></p>"));
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed().left(4), QStringLiteral("live"));
    EXPECT_TRUE(editor.htmlPreview()->document()->resource(QTextDocument::ImageResource,
                                                          QUrl(QStringLiteral("http://tracker.example/x.png"))).isNull());
    // Detached into its panel and back, the page keeps what it shows.
    editor.view()->show();
    editor.attachWebViewButtonActivated();
    EXPECT_FALSE(editor.isPreviewAttached());
    EXPECT_EQ(editor.previewButton()->text(), QStringLiteral("Attach Preview"));
    EXPECT_TRUE(editor.previewPanel()->isVisible());
    EXPECT_TRUE(editor.previewPanel()->isAncestorOf(editor.htmlPreview()));
    editor.attachWebViewButtonActivated();
    EXPECT_EQ(editor.previewButton()->text(), QStringLiteral("Detach Preview"));
    EXPECT_FALSE(editor.previewPanel()->isVisible());
    EXPECT_FALSE(editor.previewPanel()->isAncestorOf(editor.htmlPreview()));
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed().left(4), QStringLiteral("live"));
    // Unloading brings a detached page back.
    editor.attachWebViewButtonActivated();
    editor.loadWidgetsFromTemplate(nullptr);
    EXPECT_TRUE(editor.isPreviewAttached());
    editor.view()->hide();
}

TEST_F(Manager, TheEditorsToolbarSwitchesEditorsAndShowsTheSelectionsStyle)
{
    CWTemplate *t = add(QStringLiteral("T"), 1);
    t->setHtmlBody(QStringLiteral("<p>first</p><p>second</p>"));
    CWTemplateEditorController editor;
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    struct Tip
    {
        const char *button, *tip;
    };
    for (const Tip &c : { Tip{ "boldButton", "Bold" }, Tip{ "centerAlignButton", "Center" }, Tip{ "colorButton", "Colors" },
                          Tip{ "fontButton", "Fonts" }, Tip{ "mergeKeysButton", "Merge Keys" } }) {
        ASSERT_TRUE(editor.button(QLatin1String(c.button))) << c.button;
        EXPECT_EQ(editor.button(QLatin1String(c.button))->toolTip(), QLatin1String(c.tip)) << c.button;
    }
    EXPECT_TRUE(editor.button(QStringLiteral("modeNormalButton"))->isChecked());

    // Alignment: applied to the paragraph and shown by exactly one button.
    QTest::mouseClick(editor.button(QStringLiteral("rightAlignButton")), Qt::LeftButton);
    EXPECT_EQ(editor.richEditor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QStringList lit;
    for (const char *name : { "leftAlignButton", "centerAlignButton", "rightAlignButton", "justifiedAlignButton" })
        if (editor.button(QLatin1String(name))->isChecked())
            lit << QLatin1String(name);
    EXPECT_EQ(lit, QStringList{ "rightAlignButton" });
    // Bold on the selection: the button shows it, and the body is rich.
    QTextCursor word(editor.richEditor()->document());
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    editor.richEditor()->setTextCursor(word);
    QTest::mouseClick(editor.button(QStringLiteral("boldButton")), Qt::LeftButton);
    EXPECT_TRUE(editor.button(QStringLiteral("boldButton"))->isChecked());
    EXPECT_EQ(t->mode(), CWTemplate::RichText);

    // The HTML editor: its own button on, the rich editor's tools away.
    QTest::mouseClick(editor.button(QStringLiteral("modeHtmlButton")), Qt::LeftButton);
    EXPECT_EQ(t->mode(), CWTemplate::Html);
    EXPECT_TRUE(editor.button(QStringLiteral("modeHtmlButton"))->isChecked());
    EXPECT_FALSE(editor.button(QStringLiteral("modeNormalButton"))->isChecked());
    EXPECT_TRUE(editor.button(QStringLiteral("boldButton"))->isHidden());
    EXPECT_FALSE(editor.sourceEditor()->toPlainText().isEmpty()) << "the body comes along";
    QTest::mouseClick(editor.button(QStringLiteral("modeNormalButton")), Qt::LeftButton);
    EXPECT_EQ(t->mode(), CWTemplate::RichText);
    EXPECT_FALSE(editor.button(QStringLiteral("boldButton"))->isHidden());
    editor.view()->hide();
}

TEST_F(Manager, TheEditorKeepsTheTemplatesFilesInTheirWindow)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("price list.pdf"));
    {
        QFile f(present);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536000, 'x'));
    }
    CWTemplate *t = add(QStringLiteral("T"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    CWTemplateEditorController editor;
    int saves = 0;
    editor.setSaveTemplate([&saves] { ++saves; });
    editor.loadWidgetsFromTemplate(t);
    CWAttachmentList *files = editor.attachmentView();
    EXPECT_FALSE(files->isVisible()) << "a template without files shows none";
    EXPECT_EQ(files->windowTitle(), QStringLiteral("Attachments"));
    EXPECT_EQ(files->addButton()->toolTip(), QStringLiteral("Add File"));
    EXPECT_FALSE(files->removeButton()->isEnabled());

    files->chooseFiles = [&] { return QStringList{ present, dir.filePath(QStringLiteral("gone.txt")) }; };
    QTest::mouseClick(files->addButton(), Qt::LeftButton);
    EXPECT_EQ(t->attachmentPaths(), (QStringList{ dir.filePath(QStringLiteral("gone.txt")), present }));
    EXPECT_TRUE(editor.hasPendingSave()) << "saved a moment after the change";
    QTreeWidgetItem *root = files->outline()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->text(0), QStringLiteral("Email File Attachment"));
    EXPECT_EQ(root->child(0)->text(1), QStringLiteral("1.5 MB"));
    EXPECT_EQ(root->child(1)->foreground(0).color(), QColor(Qt::red)) << "a missing file in red";

    // Removing: the file leaves the template; the last row is chosen.
    files->outline()->setCurrentItem(root->child(0));
    ASSERT_TRUE(files->removeButton()->isEnabled());
    QTest::mouseClick(files->removeButton(), Qt::LeftButton);
    EXPECT_EQ(t->attachmentPaths(), QStringList{ dir.filePath(QStringLiteral("gone.txt")) });

    // Shown again, a template with files opens its window.
    editor.loadWidgetsFromTemplate(nullptr);
    editor.loadWidgetsFromTemplate(t);
    EXPECT_TRUE(files->isVisible());
    EXPECT_EQ(saves, 1) << "the pending save ran when the template changed";

    // A file dropped on the list joins the template; a file row offers to be shown in the file manager.
    ASSERT_TRUE(files->dropFiles({ QUrl::fromLocalFile(present) }));
    EXPECT_EQ(t->attachmentPaths().size(), 2);
    root = files->outline()->topLevelItem(0);
    QTreeWidgetItem *presentRow = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == QStringLiteral("price list.pdf"))
            presentRow = root->child(i);
    ASSERT_TRUE(presentRow);
    files->outline()->setCurrentItem(presentRow);
    QMenu *menu = files->menuForItem(presentRow);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().value(0)->text(), QStringLiteral("Show in File Manager"));
    EXPECT_TRUE(menu->actions().value(0)->isEnabled());
    EXPECT_EQ(files->menuForItem(root), nullptr) << "the root is no file";

    struct Size
    {
        qint64 bytes;
        const char *text;
    };
    for (const Size &c : { Size{ 512, "0.5 KB" }, Size{ 0, "" }, Size{ 1536000, "1.5 MB" } })
        EXPECT_EQ(CWAttachmentList::sizeText(c.bytes), QString::fromLatin1(c.text));
    files->hide();
}

TEST_F(Manager, TheEditorsLinkSheetLinksTheSelectionToWebAndMailAddressesOnly)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    CWTemplateEditorController editor;
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    editor.richEditor()->setPlainText(QStringLiteral("our offer"));
    QTextCursor all(editor.richEditor()->document());
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor.richEditor()->setTextCursor(all);
    QTest::mouseClick(editor.button(QStringLiteral("hyperlinkButton")), Qt::LeftButton);
    ASSERT_TRUE(editor.linkPanel() && editor.linkPanel()->isVisible());
    EXPECT_EQ(editor.linkTextField()->placeholderText(), QStringLiteral("Enter an URL"));
    EXPECT_FALSE(editor.addLinkButton()->isEnabled());
    QTest::keyClicks(editor.linkTextField(), QStringLiteral("example.org/offer"));
    EXPECT_TRUE(editor.addLinkButton()->isEnabled());
    QTest::mouseClick(editor.addLinkButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.linkPanel()->isVisible());
    EXPECT_TRUE(t->htmlBody().contains(QStringLiteral("href=\"http://example.org/offer\""))) << t->htmlBody().toStdString();
    EXPECT_EQ(t->mode(), CWTemplate::RichText);
    // Addresses that would run or read something make no link.
    EXPECT_FALSE(editor.addLink(QStringLiteral("javascript://alert(1)')")));
    EXPECT_FALSE(editor.addLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(editor.addLink(QStringLiteral("mailto:ann@example.org")));
    editor.view()->hide();
}

} // namespace
