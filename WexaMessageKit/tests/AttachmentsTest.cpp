// The attachment drawer and the HTML preview of the composition window,
// driven through their widgets.

#include "MessageFixture.h"

#include "WMEKAttachmentDrawer.h"
#include "WMEKAttachmentModel.h"
#include "WMEKDocumentBgView.h"
#include "WMEKHtmlPreview.h"
#include "WMEKHtmlPreviewPane.h"
#include "WMEKMessageEditorController.h"
#include "WTKSplitView.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/FileActions.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>
#include <QUrl>

namespace {

TEST(AttachmentText, AttachedFilesOpenAsDocumentsOnlyAndRevealTheirPlace)
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("notes.txt"));
    const QString program = dir.filePath(QStringLiteral("run.sh"));
    for (const QString &path : { document, program }) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    WMEKAttachmentDrawer drawer;
    drawer.openFile(document);
    drawer.openFile(program);
    EXPECT_EQ(opened, (QList<QUrl>{ QUrl::fromLocalFile(document) })) << "a program brought by a message never runs";
    opened.clear();
    drawer.revealFile(document);
    // Without a file manager on the bus its folder opens.
    EXPECT_FALSE(opened.isEmpty());
    platform::FileActions::setUrlOpener({});
}

TEST(AttachmentText, SizeAndCount)
{
    const struct
    {
        qint64 bytes;
        const char *text;
    } sizes[] = {
        { 2048, "2.0 KB" },
        { 1200000, "1.1 MB" }, // 1171.9 KB is above 1000
        { 1024000, "1000.0 KB" }, // exactly 1000 KB stays in KB
        { 1, "0.0 KB" },
        { 0, "" },
        { -1, "" }, // unreadable
    };
    for (const auto &c : sizes)
        EXPECT_EQ(wmekAttachmentSizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    EXPECT_EQ(wmekAttachmentCountText(0), QStringLiteral("No files"));
    EXPECT_EQ(wmekAttachmentCountText(1), QStringLiteral("1 attached file"));
    EXPECT_EQ(wmekAttachmentCountText(3), QStringLiteral("3 attached files"));
}

class Attachments : public MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const auto &[name, size] : { std::pair{ "a.txt", 2048 }, { "b.pdf", 1200000 }, { "c.png", 0 } }) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
            files << f.fileName();
        }
        drawer = document->ui().attachments;
        drawer->chooseFiles = [this] { return chosen; };
        drawer->openFile = [this](const QString &p) { opened << p; };
        drawer->revealFile = [this](const QString &p) { revealed << p; };
        // Closing an edited window would ask to save: answer "Don't Save".
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{ 1, false }; });
    }
    QString status() const { return drawer->attachmentStatusTextField()->text(); }
    void selectFile(int i)
    {
        QTreeView *view = drawer->attachmentOutlineView();
        view->selectionModel()->setCurrentIndex(drawer->model()->fileIndex(i), QItemSelectionModel::ClearAndSelect);
    }
    QStringList sentFiles() const
    {
        return document->createEmail()->valueForProperty(kWCMKEmailFilesProperty).toStringList();
    }

    QTemporaryDir dir;
    QStringList files, chosen, opened, revealed;
    WMEKAttachmentDrawer *drawer = nullptr;
};

TEST_F(Attachments, AddAndRemoveThroughTheButtonsKeepCountAndSelection)
{
    EXPECT_EQ(status(), QStringLiteral("No files"));
    EXPECT_FALSE(drawer->attachmentRemoveButton()->isEnabled());
    chosen = { files[0] };
    QTest::mouseClick(drawer->attachmentAddButton(), Qt::LeftButton);
    EXPECT_EQ(status(), QStringLiteral("1 attached file"));
    EXPECT_TRUE(document->isDocumentEdited());
    // The same file twice is listed and sent twice.
    chosen = { files[1], files[0] };
    QTest::mouseClick(drawer->attachmentAddButton(), Qt::LeftButton);
    EXPECT_EQ(status(), QStringLiteral("3 attached files"));
    EXPECT_EQ(sentFiles(), (QStringList{ files[0], files[1], files[0] }));

    // Removing the middle file selects the last one.
    selectFile(1);
    EXPECT_TRUE(drawer->attachmentRemoveButton()->isEnabled());
    QTest::mouseClick(drawer->attachmentRemoveButton(), Qt::LeftButton);
    EXPECT_EQ(document->attachments(), (QStringList{ files[0], files[0] }));
    EXPECT_EQ(drawer->attachmentOutlineView()->selectionModel()->selectedRows(),
              QModelIndexList{ drawer->model()->fileIndex(1) });
    // The Delete key removes too.
    drawer->attachmentOutlineView()->setFocus();
    QTest::keyClick(drawer->attachmentOutlineView(), Qt::Key_Delete);
    EXPECT_EQ(status(), QStringLiteral("1 attached file"));
    selectFile(0);
    QTest::mouseClick(drawer->attachmentRemoveButton(), Qt::LeftButton);
    EXPECT_EQ(status(), QStringLiteral("No files"));
    EXPECT_FALSE(drawer->attachmentRemoveButton()->isEnabled());
    EXPECT_TRUE(sentFiles().isEmpty());
}

TEST_F(Attachments, RootRowIsNeverSelectedAndNeverOffersAMenu)
{
    drawer->addAttachedFiles({ files[0] });
    QTreeView *view = drawer->attachmentOutlineView();
    view->resize(260, 200);
    const QRect root = view->visualRect(drawer->model()->rootIndex());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, root.center());
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_FALSE(drawer->attachmentRemoveButton()->isEnabled());
    EXPECT_EQ(drawer->menuForRow(0), nullptr);
}

TEST_F(Attachments, MissingFilesStayListedRedAndCannotBeOpenedOrRevealed)
{
    drawer->addAttachedFiles({ files[0], files[1] });
    ASSERT_TRUE(QFile::remove(files[1]));
    const QModelIndex gone = drawer->model()->fileIndex(1);
    EXPECT_EQ(gone.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(gone.data(WMEKAttachmentModel::SizeTextRole).toString().isEmpty());
    EXPECT_EQ(drawer->model()->fileIndex(0).data(WMEKAttachmentModel::SizeTextRole).toString(), QStringLiteral("2.0 KB"));
    // Its path is still sent.
    EXPECT_EQ(sentFiles(), (QStringList{ files[0], files[1] }));

    selectFile(1);
    QMenu *menu = drawer->menuForRow(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().constFirst()->isEnabled());
    drawer->activateSelected();
    EXPECT_TRUE(opened.isEmpty());

    selectFile(0);
    menu = drawer->menuForRow(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, drawer->menuForRow(1)) << "the menu is made once";
    ASSERT_TRUE(menu->actions().constFirst()->isEnabled());
    menu->actions().constFirst()->trigger();
    EXPECT_EQ(revealed, QStringList{ files[0] });
    drawer->activateSelected();
    EXPECT_EQ(opened, QStringList{ files[0] });

    // Return and Enter open the selected files as a double click does; the
    // missing one stays shut.
    opened.clear();
    QTreeView *view = drawer->attachmentOutlineView();
    view->selectionModel()->select(drawer->model()->fileIndex(1), QItemSelectionModel::Select);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{ files[0] });
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, (QStringList{ files[0], files[0] }));
    view->clearSelection();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2) << "nothing selected, nothing opens";
}

TEST_F(Attachments, DropsAcceptOnlyLocalFileNamesAndAreNoEdit)
{
    WMEKAttachmentModel *model = drawer->model();
    QMimeData text;
    text.setText(files[0]);
    EXPECT_FALSE(model->canDropMimeData(&text, Qt::CopyAction, -1, -1, {}));
    EXPECT_FALSE(model->dropMimeData(&text, Qt::CopyAction, -1, -1, {}));

    QMimeData urls;
    urls.setUrls({ QUrl::fromLocalFile(files[2]), QUrl(QStringLiteral("https://example.org/x.pdf")) });
    // Dropped on a file row, it still goes to the end of the root's files.
    drawer->addAttachedFiles({ files[0] });
    ASSERT_TRUE(model->dropMimeData(&urls, Qt::CopyAction, 0, 0, model->fileIndex(0)));
    EXPECT_EQ(document->attachments(), (QStringList{ files[0], files[2] }));
    EXPECT_EQ(status(), QStringLiteral("2 attached files"));
    EXPECT_FALSE(document->isDocumentEdited());

    // A long list scrolls to the files a drop brought.
    QTreeView *view = drawer->attachmentOutlineView();
    view->resize(240, 80);
    drawer->addAttachedFiles({ files[0], files[1], files[0], files[1], files[0], files[1] });
    view->scrollToTop();
    QMimeData last;
    last.setUrls({ QUrl::fromLocalFile(files[1]) });
    ASSERT_TRUE(model->dropMimeData(&last, Qt::CopyAction, -1, -1, model->rootIndex()));
    const QRect shown = view->visualRect(model->fileIndex(model->fileCount() - 1));
    EXPECT_TRUE(view->viewport()->rect().contains(shown)) << "the dropped file is in sight";
}

// A file manager's drag that proposes a move is taken as a copy: the message
// names the file where it lies, so its source must not delete it.
TEST_F(Attachments, ADropProposedAsAMoveIsTakenAsACopy)
{
    QTreeView *view = drawer->attachmentOutlineView();
    view->resize(240, 120);
    QMimeData urls;
    urls.setUrls({ QUrl::fromLocalFile(files[1]) });
    view->window()->show();
    const QPointF at = view->viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &urls, Qt::LeftButton, Qt::ShiftModifier);
    enter.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &urls, Qt::LeftButton, Qt::ShiftModifier);
    move.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_NE(move.dropAction(), Qt::MoveAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &urls, Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(document->attachments(), (QStringList{ files[1] }));
}

TEST_F(Attachments, ToolbarItemTogglesTheDrawerAndLoadedFilesOpenIt)
{
    const WMEKDocumentUi &u = document->ui();
    QMainWindow *w = document->emailWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_FALSE(u.attachmentDrawer->isVisible());
    u.items.value(QStringLiteral("AttachmentItem"))->trigger();
    EXPECT_TRUE(u.attachmentDrawer->isVisible());
    u.items.value(QStringLiteral("AttachmentItem"))->trigger();
    EXPECT_FALSE(u.attachmentDrawer->isVisible());

    WCMKEmail email;
    email.setValueForProperty(QStringList{ files[0], files[1] }, kWCMKEmailFilesProperty);
    document->loadEmail(email);
    EXPECT_TRUE(u.attachmentDrawer->isVisible());
    EXPECT_EQ(status(), QStringLiteral("2 attached files"));
    // A template with files replaces the list and leaves the drawer open.
    QVariantMap t = templateOf(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("<p>x</p>"));
    t.insert(QStringLiteral("attachmentPaths"), QStringList{ files[2] });
    document->loadTemplate(t);
    EXPECT_TRUE(u.attachmentDrawer->isVisible());
    EXPECT_EQ(document->attachments(), QStringList{ files[2] });
    w->close();
}

TEST_F(Attachments, DrawerIsDrawn)
{
    drawer->addAttachedFiles({ files[0], files[1], files[2] });
    QFile::remove(files[2]);
    QMainWindow *w = document->emailWindow();
    w->resize(1000, 520);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    document->attachmentActivated();
    QWidget &d = *document->ui().attachmentDrawer;
    selectFile(0);
    QApplication::processEvents();
    const QImage image = galleryGrab(d);
    saveGalleryImage(QStringLiteral("message-attachment-drawer"), image);

    QTreeView *view = drawer->attachmentOutlineView();
    const QPoint origin = view->viewport()->mapTo(&d, QPoint(0, 0));
    // The missing file's row holds red text; the others none.
    const auto redIn = [&](int file) {
        const QRect r = view->visualRect(drawer->model()->fileIndex(file)).translated(origin);
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    EXPECT_GT(redIn(2), 10);
    EXPECT_EQ(redIn(1), 0);
    // The size text sits at the right end of the row.
    const QRect row = view->visualRect(drawer->model()->fileIndex(1)).translated(origin);
    bool dark = false;
    for (int x = row.right() - 40; x < row.right(); ++x)
        dark |= image.pixelColor(x, row.center().y()).lightness() < 160;
    EXPECT_TRUE(dark) << "size text drawn at the right";
    w->close();
}

TEST_F(Attachments, HtmlPreviewFollowsTheSourceAndDetaches)
{
    const WMEKDocumentUi &u = document->ui();
    WMEKHtmlPreviewPane *pane = u.htmlPreviewPane;
    ASSERT_NE(pane, nullptr);
    auto *browser = qobject_cast<QTextBrowser *>(pane->preview()->widget());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(pane->isAutomatic());
    EXPECT_TRUE(pane->isAttached());

    u.bodyHtmlCodeTextView->setPlainText(QStringLiteral("<p>first</p>"));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("first"));
    // Automatic off: typing leaves the page until Refresh.
    QTest::mouseClick(pane->htmlAutomaticButton(), Qt::LeftButton);
    EXPECT_FALSE(pane->isAutomatic());
    EXPECT_FALSE(pane->htmlAutomaticButton()->isChecked());
    u.bodyHtmlCodeTextView->setPlainText(QStringLiteral("<p>second</p>"));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("first"));
    QTest::mouseClick(pane->htmlRefreshButton(), Qt::LeftButton);
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("second"));

    // Detached, the same view sits in the panel with its page.
    QMainWindow *w = document->emailWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(pane->previewButton(), Qt::LeftButton);
    EXPECT_FALSE(pane->isAttached());
    EXPECT_EQ(pane->previewButton()->text(), QStringLiteral("Attach Preview"));
    EXPECT_TRUE(pane->htmlPanel()->isVisible());
    EXPECT_TRUE(pane->htmlBox()->isAncestorOf(browser));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("second"));
    QTest::mouseClick(pane->attachButton(), Qt::LeftButton);
    EXPECT_TRUE(pane->isAttached());
    EXPECT_EQ(pane->previewButton()->text(), QStringLiteral("Detach"));
    EXPECT_FALSE(pane->htmlPanel()->isVisible());
    EXPECT_TRUE(pane->isAncestorOf(browser));
    EXPECT_FALSE(pane->htmlBox()->isAncestorOf(browser));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("second"));
    // A detached preview closes with its message.
    QTest::mouseClick(pane->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(pane->htmlPanel()->isVisible());
    w->close();
    EXPECT_FALSE(pane->htmlPanel()->isVisible());
}

// The message window shown on an HTML template.
QMainWindow *showHtmlTemplate(WMEKDocument &document, const WCKPersonPtr &recipient)
{
    document.loadRecipients({ recipient });
    document.loadTemplate({ { QStringLiteral("name"), QStringLiteral("News") },
                            { QStringLiteral("uniqueId"), QStringLiteral("News-id") },
                            { QStringLiteral("subject"), QStringLiteral("News") },
                            { QStringLiteral("htmlBody"), QStringLiteral("<p>Spring</p>") },
                            { QStringLiteral("textBody"), QStringLiteral("Spring") },
                            { QStringLiteral("mode"), 2 } });
    QMainWindow *w = document.emailWindow();
    w->resize(1100, 640);
    w->show();
    return w;
}

// A split view with a blank divider whose second pane, the preview, lies
// under the first across its width; a double click on the divider folds the
// preview away, a second brings it back at the height it had.
void expectAFoldingPreviewUnder(QSplitter *splitter, QWidget *source, QWidget *preview)
{
    auto *split = qobject_cast<WTKSplitView *>(splitter);
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(split->isVisible());
    EXPECT_EQ(split->splitterMode(), int(WTKSplitterBlank));
    EXPECT_EQ(split->direction(), 1);
    ASSERT_EQ(split->count(), 2);
    EXPECT_EQ(split->widget(0), source);
    EXPECT_EQ(split->widget(1), preview);
    EXPECT_GE(preview->geometry().top(), source->geometry().bottom()) << "the preview is under the source";
    EXPECT_EQ(preview->width(), split->width());
    const int height = split->sizes().value(1);
    ASSERT_GT(height, 0);
    QSplitterHandle *divider = split->handle(1);
    QTest::mouseDClick(divider, Qt::LeftButton, {}, divider->rect().center());
    EXPECT_EQ(split->sizes().value(1), 0);
    EXPECT_GT(split->sizes().value(0), 0) << "the source keeps the window";
    QTest::mouseDClick(divider, Qt::LeftButton, {}, divider->rect().center());
    EXPECT_EQ(split->sizes().value(1), height);
}

// The composition window's HTML split view lies between the sources and
// the preview under them and folds the preview by its divider.
TEST_F(Attachments, ADoubleClickOnTheHtmlDividerFoldsThePreviewAway)
{
    const WMEKDocumentUi &u = document->ui();
    QMainWindow *w = showHtmlTemplate(*document, contact(bob));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    ASSERT_NE(u.bodyHtmlSplitView, nullptr);
    expectAFoldingPreviewUnder(u.bodyHtmlSplitView, u.bodyHtmlSplitView->widget(0), u.htmlPreviewPane);
    w->close();
}

// While its template is edited in HTML, the message shows the source with
// its preview under it, folding by its divider. A preview detached there,
// and the link sheet, close with the message.
TEST_F(Attachments, TheTemplatesHtmlSourceHasItsPreviewUnderItAndBothCloseWithTheMessage)
{
    QMainWindow *w = showHtmlTemplate(*document, contact(bob));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    document->setTemplateEditing(true);
    QApplication::processEvents();
    WMEKMessageEditorController *editor = document->messageEditorController();
    ASSERT_TRUE(editor->isHtml());
    saveGalleryImage(QStringLiteral("message-template-html-panes"), galleryGrab(*w));
    expectAFoldingPreviewUnder(editor->bodyHtmlSplitView(), editor->bodyHtmlCodeTextView(), editor->htmlPreviewPane());

    WMEKHtmlPreviewPane *pane = editor->htmlPreviewPane();
    QTest::mouseClick(pane->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(pane->htmlPanel()->isVisible());
    editor->hyperlinkActivated();
    ASSERT_TRUE(editor->linkPanel()->isVisible());
    w->close();
    EXPECT_FALSE(pane->htmlPanel()->isVisible());
    EXPECT_FALSE(editor->linkPanel()->isVisible());
}

TEST_F(Attachments, WindowWithDrawerAndHtmlPreviewIsDrawn)
{
    const WMEKDocumentUi &u = document->ui();
    document->loadRecipients({ contact(bob) });
    QVariantMap t = templateOf(QStringLiteral("News"), QStringLiteral("News for ${contact.firstName}"),
                               QStringLiteral("<h1 style=\"color:#c00000\">Spring news</h1><p>Dear ${contact.firstName},</p>"),
                               QStringLiteral("Dear ${contact.firstName},"), 2);
    t.insert(QStringLiteral("attachmentPaths"), QStringList{ files[0], files[1] });
    document->loadTemplate(t);
    QMainWindow *w = document->emailWindow();
    w->resize(1100, 640);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    ASSERT_TRUE(u.bodyHtmlSplitView->isVisible());
    ASSERT_TRUE(u.attachmentDrawer->isVisible());
    const QImage image = galleryGrab(*w);
    saveGalleryImage(QStringLiteral("message-window-attachments-html"), image);

    // The merged heading is rendered red in the preview under the source.
    QWidget *preview = u.htmlPreviewPane->preview()->widget();
    const QRect area(preview->mapTo(w, QPoint(0, 0)), preview->size());
    int red = 0;
    for (int y = area.top(); y < area.top() + 80 && y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 30);
    // The drawer sits at the window's right, right of the message.
    EXPECT_GT(u.attachmentDrawer->geometry().left(), u.background->geometry().right());
    w->close();
}

} // namespace
