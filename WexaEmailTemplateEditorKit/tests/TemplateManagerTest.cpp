// The template manager's sources, counts, commands and drops, the template
// editor's saving and mode switches, and the manager drawn.

#include "ManagerFixture.h"

#include "CWAttachmentList.h"
#include "CWSourceCell.h"
#include "WFKColorAdditions.h"
#include "CWTemplate.h"
#include "CWTemplateEditorController.h"
#include "CWTemplateEntities.h"
#include "CWTemplateManager.h"
#include "CWTemplatePreviewOperation.h"
#include "CWTemplateStore.h"
#include "CWTemplateTextCell.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FileActions.h"
#include "WTKSLOutlineView.h"
#include "WTKSegmentedControl.h"
#include "WTKSplitView.h"
#include "WTKSplitViewHandler.h"
#include "platform/testmain/MouseDrag.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QGuiApplication>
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
    EXPECT_EQ(copy->name(), QStringLiteral("Invite copy"));
    // A template without a name gives a copy named as a new template is.
    CWTemplate *nameless = add(QString(), 0);
    CWTemplate *namelessCopy = manager.duplicate(nameless);
    EXPECT_EQ(namelessCopy->name(), QStringLiteral("Template Name"));
    manager.deleteTemplates({ nameless, namelessCopy });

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
    // Nothing is left waiting that could save a second time.
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(editor.hasPendingSave());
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
    CWTemplate *t = addWithBodies(QStringLiteral("T"), 1, QStringLiteral("<p>Hello <b>you</b></p>"), QStringLiteral("Hello you"));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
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
    EXPECT_EQ(list.pixelColor(badge.left() + 3, badge.center().y()), WFKColorAdditions::mailLikeBulleColor());
    EXPECT_EQ(list.pixelColor(htmlRow.left() + 2, htmlRow.center().y()), WFKColorAdditions::mailLikeBackgroundColor());
    EXPECT_EQ(list.pixelColor(allRow.left() + 2, allRow.center().y()), QColor(103, 122, 212));
    bool drawnPicture = false;
    const QRect picture = CWSourceCell::imageRect(htmlRow, false);
    for (int x = picture.left(); x <= picture.right(); ++x)
        drawnPicture = drawnPicture || list.pixelColor(x, picture.center().y()) != WFKColorAdditions::mailLikeBackgroundColor();
    EXPECT_TRUE(drawnPicture) << "the HTML row shows its picture";
    // The GROUPS header is written in the group text colour: its darkest
    // ink is that colour, as far as the text's smoothing lets it be.
    const QRect groupsRow = sources->visualRect(sources->model()->index(manager.rowOf(CWSourceItem::GroupsHeader), 0));
    QColor ink = WFKColorAdditions::mailLikeBackgroundColor();
    for (int y = groupsRow.top(); y <= groupsRow.bottom(); ++y)
        for (int x = groupsRow.left(); x <= groupsRow.right(); ++x)
            if (list.pixelColor(x, y).lightness() < ink.lightness())
                ink = list.pixelColor(x, y);
    const QColor group = WFKColorAdditions::groupTextColor();
    EXPECT_LE(std::abs(ink.red() - group.red()) + std::abs(ink.green() - group.green()) + std::abs(ink.blue() - group.blue()), 12)
        << "the header's ink " << ink.name().toStdString() << ", the group text colour " << group.name().toStdString();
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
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

    // The grip in the templates' bar moves the source list's divider within
    // its limits, and the width is kept; the divider itself stays locked.
    auto *grip = view->findChild<WTKSplitViewHandler *>(QStringLiteral("templateSplitHandler"));
    ASSERT_NE(grip, nullptr);
    auto *outer = qobject_cast<WTKSplitView *>(view);
    ASSERT_NE(outer, nullptr);
    const struct
    {
        int dx, width;
    } drags[] = { { -60, 200 }, { 400, 300 }, { -400, 100 } };
    for (const auto &d : drags) {
        dragWidgetBy(grip, QPoint(d.dx, 0));
        EXPECT_EQ(split->sizes().value(0), d.width) << "dragged by " << d.dx;
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("CWSourceTemplateWidth")), d.width);
        EXPECT_TRUE(outer->isLocked());
    }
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
    // Closed by the user, the window stays closed for the next template
    // with files; the Attachments button brings it back.
    files->close();
    CWTemplate *other = add(QStringLiteral("U"), 0);
    auto *otherFile = store.managedObjectContext()->insertNewObject<CWBasicAttachment>(QStringLiteral("BasicAttachment"));
    otherFile->setPath(present);
    otherFile->setTemplate(other);
    editor.loadWidgetsFromTemplate(other);
    EXPECT_FALSE(files->isVisible());
    QTest::mouseClick(editor.button(QStringLiteral("attachmentsButton")), Qt::LeftButton);
    EXPECT_TRUE(files->isVisible());
    editor.loadWidgetsFromTemplate(t);

    // Files dragged over the list are taken, a web address is not.
    const auto dragTaken = [files](const QUrl &url) {
        QMimeData mime;
        mime.setUrls({ url });
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Handed to the list's filter itself: an event sent through the
        // application would leave the drag manager aiming at the viewport.
        static_cast<QObject *>(files)->eventFilter(files->outline()->viewport(), &enter);
        return enter.isAccepted();
    };
    EXPECT_TRUE(dragTaken(QUrl::fromLocalFile(present)));
    EXPECT_FALSE(dragTaken(QUrl(QStringLiteral("https://example.org/page"))));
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

// "Attachments" brings the files' window to the front whether it is open or
// not; the window keeps out of sight while the program is in the background
// and comes back with it, unless it was closed.
TEST_F(Manager, TheFilesWindowComesToTheFrontAndHidesWithTheProgram)
{
    CWTemplateEditorController editor;
    CWAttachmentList *files = editor.attachmentView();
    QPushButton *button = editor.button(QStringLiteral("attachmentsButton"));
    ASSERT_NE(button, nullptr);
    CWTemplate *t = add(QStringLiteral("T"), 0);
    ASSERT_TRUE(manager.saveTemplate());
    editor.loadWidgetsFromTemplate(t);
    ASSERT_TRUE(button->isEnabled());
    ASSERT_FALSE(files->isVisible());
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(files->isVisible()) << "press " << press;
    }
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(files->isVisible());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(files->isVisible());
    files->close();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(files->isVisible()) << "closed, it stays closed";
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

// The HTML editor: one pane at a time, chosen by its segmented control; the
// page follows the source only while Automatic is on, else at a refresh.
TEST_F(Manager, TheHtmlEditorShowsOnePaneAtATimeAndItsPageFollowsWhenAsked)
{
    CWTemplate *t = add(QStringLiteral("T"), 2);
    t->setHtmlBody(QStringLiteral("<p>first page</p>"));
    t->setTextBody(QStringLiteral("first text"));
    CWTemplateEditorController editor;
    editor.view()->resize(900, 500);
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    WTKSegmentedControl *segments = editor.htmlTextSegmentedControl();
    ASSERT_TRUE(segments);
    EXPECT_TRUE(segments->isVisible());
    EXPECT_EQ(segments->labelForSegment(1), QStringLiteral("Text"));
    EXPECT_EQ(segments->toolTip(), QStringLiteral("HTML/Plain Text Panes"));
    EXPECT_EQ(editor.htmlTabs()->currentWidget(), editor.sourceEditor());
    EXPECT_TRUE(editor.button(QStringLiteral("previewButton"))->isVisible());
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed(), QStringLiteral("first page"));

    // A click on each segment shows its pane.
    QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(segments->width() * 3 / 4, segments->height() / 2));
    EXPECT_EQ(editor.htmlTabs()->currentWidget(), editor.textEditor());
    EXPECT_TRUE(editor.textEditor()->isVisible());
    EXPECT_FALSE(editor.sourceEditor()->isVisible());
    QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(segments->width() / 4, segments->height() / 2));
    EXPECT_EQ(editor.htmlTabs()->currentWidget(), editor.sourceEditor());

    // Automatic (on at first): the page follows each edit.
    auto *automatic = editor.view()->findChild<QPushButton *>(QStringLiteral("automaticButton"));
    auto *refresh = editor.view()->findChild<QPushButton *>(QStringLiteral("refreshButton"));
    ASSERT_TRUE(automatic && refresh);
    EXPECT_TRUE(editor.isAutomatic());
    EXPECT_TRUE(automatic->isChecked());
    editor.sourceEditor()->setPlainText(QStringLiteral("<p>second page</p>"));
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed(), QStringLiteral("second page"));
    // Off: the page keeps what it showed until Refresh.
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_FALSE(editor.isAutomatic());
    EXPECT_FALSE(automatic->isChecked());
    editor.sourceEditor()->setPlainText(QStringLiteral("<p>third page</p>"));
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed(), QStringLiteral("second page"));
    EXPECT_EQ(t->htmlBody(), QStringLiteral("<p>third page</p>")) << "the body is written all the same";
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed(), QStringLiteral("third page"));
    // The page of another template shows as soon as it is loaded.
    CWTemplate *other = add(QStringLiteral("U"), 2);
    other->setHtmlBody(QStringLiteral("<p>other page</p>"));
    editor.loadWidgetsFromTemplate(other);
    EXPECT_EQ(editor.htmlPreview()->toPlainText().trimmed(), QStringLiteral("other page"));
    // The page keeps its buttons in its panel.
    editor.attachWebViewButtonActivated();
    EXPECT_TRUE(editor.previewPanel()->isAncestorOf(refresh));
    editor.attachWebViewButtonActivated();

    // Pressing the current editor's button again leaves it on; the rich
    // editor has neither the pane switch nor the preview button.
    QTest::mouseClick(editor.button(QStringLiteral("modeHtmlButton")), Qt::LeftButton);
    EXPECT_TRUE(editor.button(QStringLiteral("modeHtmlButton"))->isChecked());
    EXPECT_EQ(other->mode(), CWTemplate::Html);
    QTest::mouseClick(editor.button(QStringLiteral("modeNormalButton")), Qt::LeftButton);
    EXPECT_FALSE(segments->isVisible());
    EXPECT_FALSE(editor.button(QStringLiteral("previewButton"))->isVisible());
    QTest::mouseClick(editor.button(QStringLiteral("modeNormalButton")), Qt::LeftButton);
    EXPECT_TRUE(editor.button(QStringLiteral("modeNormalButton"))->isChecked());
    EXPECT_FALSE(editor.button(QStringLiteral("modeHtmlButton"))->isChecked());
    editor.view()->hide();
}

// The sender box offers the addresses it is given and writes the one chosen.
TEST_F(Manager, TheSenderBoxOffersTheGivenAddressesAndWritesTheChosenOne)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    t->setValueForKey(QStringLiteral("typed@example.org"), QStringLiteral("from"));
    CWTemplateEditorController editor;
    int saves = 0;
    editor.setSaveTemplate([&saves] { ++saves; });
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    editor.setSenderAddresses({QStringLiteral("ann@example.org"), QStringLiteral("ann@work.example")});
    QComboBox *sender = editor.senderComboBox();
    ASSERT_TRUE(sender);
    ASSERT_EQ(sender->count(), 2);
    EXPECT_EQ(sender->itemText(1), QStringLiteral("ann@work.example"));
    EXPECT_EQ(editor.fromField()->text(), QStringLiteral("typed@example.org")) << "the template's sender stays shown";
    // No addresses: the offered ones stay.
    editor.setSenderAddresses({});
    EXPECT_EQ(sender->count(), 2);

    // From a sender that is not offered, the arrow key goes to the first
    // address offered, then to the next.
    sender->setFocus();
    QTest::keyClick(sender, Qt::Key_Down);
    EXPECT_EQ(t->from(), QStringLiteral("ann@example.org"));
    QTest::keyClick(sender, Qt::Key_Down);
    EXPECT_EQ(t->from(), QStringLiteral("ann@work.example"));
    EXPECT_TRUE(editor.hasPendingSave());
    // Typed over: the typed text is the sender.
    editor.fromField()->selectAll();
    QTest::keyClicks(editor.fromField(), QStringLiteral("me@example.net"));
    EXPECT_EQ(t->from(), QStringLiteral("me@example.net"));
    EXPECT_TRUE(QTest::qWaitFor([&saves] { return saves > 0; }, 5000));
    EXPECT_EQ(saves, 1);
    editor.view()->hide();
}

// The rich editor: a click on a link opens it on the desktop and leaves the
// text as it is; files dragged over it are refused.
TEST_F(Manager, TheRichEditorOpensAClickedLinkAndRefusesDraggedFiles)
{
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] { platform::FileActions::setUrlOpener({}); });
    CWTemplate *t = add(QStringLiteral("T"), 1);
    t->setHtmlBody(QStringLiteral("<p><a href=\"http://example.org/offer\">our offer</a> today</p>"));
    CWTemplateEditorController editor;
    editor.view()->resize(700, 400);
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.view()));
    QTextEdit *rich = editor.richEditor();
    const QString before = rich->toHtml();
    QTextCursor inLink(rich->document());
    inLink.setPosition(3);
    const QPoint onLink = rich->cursorRect(inLink).center();
    ASSERT_FALSE(rich->anchorAt(onLink).isEmpty());
    QTest::mouseClick(rich->viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://example.org/offer"))});
    EXPECT_EQ(rich->toHtml(), before);
    // A click on the plain words opens nothing.
    QTextCursor plain(rich->document());
    plain.setPosition(rich->document()->characterCount() - 3);
    QTest::mouseClick(rich->viewport(), Qt::LeftButton, {}, rich->cursorRect(plain).center());
    EXPECT_EQ(opened.size(), 1);

    // A dragged file is refused; dragged text is taken.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/price list.pdf"))});
    files.setText(QStringLiteral("/tmp/price list.pdf"));
    QDragEnterEvent enterFiles(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(rich->viewport(), &enterFiles);
    EXPECT_FALSE(enterFiles.isAccepted());
    QDropEvent dropFiles(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(rich->viewport(), &dropFiles);
    EXPECT_FALSE(rich->toPlainText().contains(QStringLiteral("price list"))) << rich->toPlainText().toStdString();
    QMimeData words;
    words.setText(QStringLiteral("more words"));
    QDragEnterEvent enterWords(QPoint(5, 5), Qt::CopyAction, &words, Qt::LeftButton, {});
    QCoreApplication::sendEvent(rich->viewport(), &enterWords);
    EXPECT_TRUE(enterWords.isAccepted());
    editor.view()->hide();
}

// The editor's bars: the toolbar light grey lightened by 0.3 with a white
// line on top and a grey one at the bottom; the fields' band a gradient of
// light grey lightened by 0.3 to 0.7 over a grey line.
TEST_F(Manager, TheEditorsBarsAreDrawnInTheirGreys)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    CWTemplateEditorController editor;
    editor.view()->resize(700, 420);
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.view()));
    QWidget *toolbar = editor.view()->findChild<QWidget *>(QStringLiteral("toolbarView"));
    QWidget *band = editor.view()->findChild<QWidget *>(QStringLiteral("editionView"));
    ASSERT_TRUE(toolbar && band);
    const QImage bar = toolbar->grab().toImage();
    const int x = bar.width() - 3; // right of the buttons
    const auto grey = [](const QImage &image, int px, int py) { return qGray(image.pixel(px, py)); };
    EXPECT_EQ(grey(bar, x, 0), 250);
    EXPECT_NEAR(grey(bar, x, bar.height() / 2), 196, 1);
    EXPECT_NEAR(grey(bar, x, bar.height() - 1), 128, 1);
    const QImage fields = band->grab().toImage();
    const int fx = fields.width() - 2;
    EXPECT_NEAR(grey(fields, fx, 0), 196, 2);
    EXPECT_NEAR(grey(fields, fx, fields.height() - 2), 230, 2);
    EXPECT_LT(grey(fields, fx, 1), grey(fields, fx, fields.height() / 2));
    EXPECT_NEAR(grey(fields, fx, fields.height() - 1), 128, 1);
    editor.view()->hide();
}

// A plain template's text shows as it was typed: what looks like a tag in
// it ("<ann@example.org>") stays, and survives the next edit.
TEST_F(Manager, APlainTemplatesTextShowsAsTypedWithWhatLooksLikeTags)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    t->setTextBody(QStringLiteral("Reply to <ann@example.org>\n<bold>not bold</bold>"));
    CWTemplateEditorController editor;
    editor.loadWidgetsFromTemplate(t);
    EXPECT_EQ(editor.richEditor()->toPlainText(), t->textBody());
    editor.richEditor()->moveCursor(QTextCursor::End);
    editor.richEditor()->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(t->textBody(), QStringLiteral("Reply to <ann@example.org>\n<bold>not bold</bold>!"));
    EXPECT_EQ(t->mode(), CWTemplate::PlainText);
}

// The files' window is a HUD panel: a dark ground, the root in bold white,
// the HUD scroller and no horizontal one.
TEST_F(Manager, TheFilesWindowIsAHudPanel)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    CWTemplateEditorController editor;
    editor.loadWidgetsFromTemplate(t);
    CWAttachmentList *files = editor.attachmentView();
    files->resize(280, 300);
    files->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(files));
    const QImage image = galleryGrab(*files);
    saveGalleryImage(QStringLiteral("template-files"), image);
    EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() - 40)), 60) << "a dark ground";
    QTreeWidgetItem *root = files->outline()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->foreground(0).color(), QColor(Qt::white));
    EXPECT_TRUE(root->font(0).bold());
    EXPECT_FALSE(root->icon(0).isNull()) << "the root shows its paper clip";
    EXPECT_EQ(files->outline()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(files->outline()->verticalScrollBar()->inherits("WTKScroller"));
    // The root's text is drawn light on the dark ground.
    const QRect rootRect = files->outline()->visualItemRect(root);
    const QImage list = files->outline()->viewport()->grab().toImage();
    int lightest = 0;
    for (int x = rootRect.left(); x < rootRect.right(); ++x)
        lightest = std::max(lightest, qGray(list.pixel(x, rootRect.center().y())));
    EXPECT_GT(lightest, 200);
    // Its triangle is the toolkit's white HUD one: light pixels left of the title.
    const QRectF triangle = WTKSLOutlineView::disclosureTriangleRect(
        QRect(0, rootRect.y(), files->outline()->indentation(), rootRect.height()));
    int lightInTriangle = 0;
    for (int y = int(triangle.top()); y < int(triangle.bottom()); ++y)
        for (int x = int(triangle.left()); x < int(triangle.right()); ++x)
            lightInTriangle += qGray(list.pixel(x, y)) > 180 ? 1 : 0;
    EXPECT_GT(lightInTriangle, 4);
    files->hide();
}

// The source's tags turn blue as their closing bracket is typed: an opening
// "<" alone stays uncoloured, a later "<" starts the tag afresh, and a tag
// closed on a later line colours the line it opened on.
TEST_F(Manager, TheSourcesTagsTurnBlueWhenTheyClose)
{
    CWTemplate *t = add(QStringLiteral("T"), 2);
    CWTemplateEditorController editor;
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    QPlainTextEdit *source = editor.sourceEditor();
    // The blue characters of the source, "1" for blue, line by line.
    const auto blueMap = [source] {
        QStringList lines;
        for (QTextBlock b = source->document()->firstBlock(); b.isValid(); b = b.next()) {
            QString line(b.text().size(), QLatin1Char('0'));
            for (const QTextLayout::FormatRange &r : b.layout()->formats())
                if (r.format.foreground().color() == QColor(Qt::blue))
                    for (int i = r.start; i < r.start + r.length && i < line.size(); ++i)
                        line[i] = QLatin1Char('1');
            lines << line;
        }
        return lines.join(QLatin1Char('|'));
    };
    struct Case
    {
        const char *typed, *blue;
    };
    for (const Case &c : { Case{ "a<b", "000" },
                           Case{ "a<b>c", "01110" },
                           Case{ "<b>word</b>", "11100001111" },
                           Case{ "x <a <b> y", "0000011100" },
                           Case{ "<p\nclass='x'", "00|000000000" },
                           Case{ "<p\nclass='x'>t", "11|11111111110" } }) {
        source->clear();
        source->setFocus();
        // Typed key by key, as a user does: colours follow each keystroke.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(source, Qt::Key_Return);
            else
                QTest::keyClicks(source, QString(ch));
        }
        EXPECT_EQ(blueMap(), QString::fromUtf8(c.blue)) << c.typed;
    }
    editor.view()->hide();
}

// The rich editor's button does nothing for a template it already shows:
// only the HTML editor's template changes editor (and mode) with it.
TEST_F(Manager, TheRichButtonLeavesAPlainTemplatePlain)
{
    CWTemplate *t = add(QStringLiteral("T"), 0);
    t->setTextBody(QStringLiteral("Plain words"));
    CWTemplateEditorController editor;
    editor.view()->show();
    editor.loadWidgetsFromTemplate(t);
    QTest::mouseClick(editor.button(QStringLiteral("modeNormalButton")), Qt::LeftButton);
    EXPECT_EQ(t->mode(), CWTemplate::PlainText);
    EXPECT_FALSE(editor.hasPendingSave());
    EXPECT_TRUE(editor.button(QStringLiteral("modeNormalButton"))->isChecked());
    QTest::mouseClick(editor.button(QStringLiteral("modeHtmlButton")), Qt::LeftButton);
    EXPECT_EQ(t->mode(), CWTemplate::Html);
    QTest::mouseClick(editor.button(QStringLiteral("modeNormalButton")), Qt::LeftButton);
    EXPECT_EQ(t->mode(), CWTemplate::RichText);
    EXPECT_TRUE(editor.hasPendingSave());
    editor.view()->hide();
}

} // namespace

// Emptying the editor empties the HTML panes too: nothing of the last HTML
// template stays in them, and they take no typing until a template comes;
// the next HTML template shows its own bodies and is edited again.
TEST_F(Manager, EmptyingTheEditorClearsAndLocksTheHtmlPanes)
{
    CWTemplate *first = addWithBodies(QStringLiteral("First"), 2, QStringLiteral("<p>first page</p>"), QStringLiteral("first text"));
    CWTemplateEditorController editor;
    editor.loadWidgetsFromTemplate(first);
    EXPECT_EQ(editor.sourceEditor()->toPlainText(), QStringLiteral("<p>first page</p>"));
    EXPECT_FALSE(editor.sourceEditor()->isReadOnly());
    EXPECT_FALSE(editor.textEditor()->isReadOnly());

    editor.loadWidgetsFromTemplate(nullptr);
    for (QPlainTextEdit *pane : {editor.sourceEditor(), editor.textEditor()}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        EXPECT_TRUE(pane->toPlainText().isEmpty());
        EXPECT_TRUE(pane->isReadOnly());
    }
    EXPECT_EQ(first->htmlBody(), QStringLiteral("<p>first page</p>")) << "emptying writes nothing back";
    EXPECT_EQ(first->textBody(), QStringLiteral("first text"));
    EXPECT_FALSE(editor.hasPendingSave());

    CWTemplate *second = add(QStringLiteral("Second"), 2);
    second->setHtmlBody(QStringLiteral("<p>second page</p>"));
    editor.loadWidgetsFromTemplate(second);
    EXPECT_EQ(editor.sourceEditor()->toPlainText(), QStringLiteral("<p>second page</p>"));
    EXPECT_EQ(editor.textEditor()->toPlainText(), QStringLiteral("Second"));
    EXPECT_FALSE(editor.sourceEditor()->isReadOnly());
    editor.textEditor()->setPlainText(QStringLiteral("second text"));
    EXPECT_EQ(second->textBody(), QStringLiteral("second text"));
    EXPECT_EQ(first->textBody(), QStringLiteral("first text"));
}
