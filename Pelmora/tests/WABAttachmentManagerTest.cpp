// The attachments of a record: what each attachment string is, the sizes and
// colours the outline shows, typed and dropped additions, loading and saving
// through the attachment model, the outline's menu, and the rendered outline.

#include "WABAttachmentFiles.h"
#include "WABAttachmentManager.h"
#include "WABAttachmentPreview.h"
#include "WABAttachmentTreeModel.h"
#include "WABFileAttachmentOutlineView.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WTKCompletionTextField.h"
#include "WTKActionTextFieldCell.h"
#include "WTKImageTextCell.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/FilePreviewPanel.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/zip/ZipArchive.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace files = WABAttachmentFiles;

TEST(AttachmentStrings, KindsFiltersAndNames)
{
    struct Case
    {
        QString attachment;
        bool isURL;
        bool inFiles;
        bool inURLs;
        QString name;
    };
    const Case cases[] = {
        {"http://example.org/report", true, false, true, "http://example.org/report"},
        {"message:<1234@example.org>", true, true, false, "message:<1234@example.org>"},
        {"/home/ann/Letters/offer.pdf", false, true, false, "offer.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attachment.toStdString());
        EXPECT_EQ(files::attachedFileIsURL(c.attachment), c.isURL);
        EXPECT_TRUE(files::attachmentMatchesType(c.attachment, files::AllTypes));
        EXPECT_EQ(files::attachmentMatchesType(c.attachment, files::FileTypes), c.inFiles);
        EXPECT_EQ(files::attachmentMatchesType(c.attachment, files::URLTypes), c.inURLs);
        EXPECT_FALSE(files::attachmentMatchesType(c.attachment, 3));
        EXPECT_EQ(files::displayNameForFile(c.attachment), c.name);
    }
    const QStringList all{cases[0].attachment, cases[1].attachment, cases[2].attachment};
    EXPECT_EQ(files::filterUsingType(all, files::FileTypes), QStringList({cases[1].attachment, cases[2].attachment}));
    EXPECT_EQ(files::filterUsingType(all, files::URLTypes), QStringList{cases[0].attachment});
}

TEST(AttachmentStrings, SizesShownBesideFiles)
{
    const struct
    {
        qint64 bytes;
        QString shown;
    } cases[] = {
        {1536, "1.5 KB"},
        {1048576, "1.0 MB"},
        {1000 * 1024, "1000.0 KB"},
        {0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::sizeTitleForBytes(c.bytes), c.shown) << c.bytes;
}

TEST(AttachmentStrings, TypedAddresses)
{
    const struct
    {
        QString typed;
        std::optional<QString> added;
    } cases[] = {
        {"www.example.org", QString("http://www.example.org")},
        {"ftp://files.example.org/a", QString("ftp://files.example.org/a")},
        {"message:<1@example.org>", QString("http://message:<1@example.org>")},
        {"file:///etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::addressToAddForTypedText(c.typed), c.added) << c.typed.toStdString();
    EXPECT_EQ(files::addressToVisitForTypedText("www.example.org"), QUrl("http://www.example.org"));
    EXPECT_EQ(files::addressToVisitForTypedText("message:<1@example.org>"), QUrl("message:<1@example.org>"));
    EXPECT_EQ(files::addressToVisitForTypedText(""), std::nullopt);
}

// A stand-in for the program's attachment model: one list per task.
class AttachmentModelStandIn : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QStringList attachedFilesForTask(QObject *task) { return lists.value(task); }
    Q_INVOKABLE void clearAttachedFilesForTask(QObject *task)
    {
        lists.remove(task);
        calls.append(QStringLiteral("clear"));
    }
    Q_INVOKABLE void addAttachedFileToTask(const QString &file, QObject *task)
    {
        lists[task].append(file);
        calls.append(QStringLiteral("add ") + file);
    }
    Q_INVOKABLE bool save()
    {
        calls.append(QStringLiteral("save"));
        return true;
    }

    QHash<QObject *, QStringList> lists;
    QStringList calls;
};

class AttachmentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        task = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        task->setUniqueId(QStringLiteral("T1"));
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"), [this] { return &model; });
        outline.resize(260, 140);
        manager.setFilesOutlineView(&outline);
    }
    void TearDown() override { platform::ClassRegistry::unregisterClass(QStringLiteral("WABAttachmentModel")); }

    QString file(const QString &name, qint64 bytes)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'x'));
        return out.fileName();
    }
    QModelIndex row(int i) const { return manager.treeModel()->index(i, 0, manager.treeModel()->groupIndex(0)); }
    void select(int i)
    {
        outline.selectionModel()->select(row(i), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    WTKImageTextCell cellFor(const QModelIndex &index) const
    {
        WTKImageTextCell cell;
        manager.willDisplayCell(cell, index);
        return cell;
    }

    QTemporaryDir dir;
    std::unique_ptr<WBRKTodoManager> tasks;
    WBRKTodo *task = nullptr;
    AttachmentModelStandIn model;
    WABAttachmentManager manager;
    WABFileAttachmentOutlineView outline;
};

TEST_F(AttachmentManagerTest, LoadsEditsAndSavesTheOwnersListThroughTheModel)
{
    model.lists[task] = {QStringLiteral("/a.txt"), QStringLiteral("http://example.org")};
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    EXPECT_TRUE(manager.attachedFiles().isEmpty()) << "setting the owner does not load";
    manager.load();
    EXPECT_EQ(manager.attachedFiles(), model.lists[task]);

    manager.addAttachedFile(QStringLiteral("/b.pdf"));
    manager.addAttachedFile(QStringLiteral("/b.pdf"));
    manager.removeAttachedFile(QStringLiteral("/a.txt"));
    EXPECT_EQ(model.lists[task].size(), 2) << "nothing reaches the model before save";
    manager.save();
    EXPECT_EQ(model.calls, QStringList({"clear", "add http://example.org", "add /b.pdf", "save"}));

    manager.setOwner(QStringLiteral("not a record"));
    manager.load();
    EXPECT_TRUE(manager.attachedFiles().isEmpty());
}

TEST_F(AttachmentManagerTest, TheAddressSheetAddsTheTypedAddressAndVisitsItFromTheFieldsLeftButton)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    manager.addURL();
    QLineEdit *field = manager.addURLSheetTextField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(manager.addURLSheetPanel()->isVisible());
    // The field's own left button, titled for the visit, opens the typed
    // address (with "http://" put before a bare one) and nothing while the
    // field is empty.
    auto *actionField = qobject_cast<WTKCompletionTextField *>(field);
    ASSERT_NE(actionField, nullptr);
    EXPECT_EQ(actionField->cell()->toolTip(), QStringLiteral("Visit the web page"));
    field->resize(320, field->sizeHint().height());
    const qreal leftWidth = actionField->cell()->LEFT_BUTTON_WIDTH();
    ASSERT_GT(leftWidth, 0);
    EXPECT_EQ(actionField->cell()->toolTipRect(), QRectF(0, 0, leftWidth, actionField->cell()->LEFT_BUTTON_HEIGHT()));
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] { platform::FileActions::setUrlOpener({}); });
    const QPoint onTheButton(int(4 + leftWidth / 2), field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, {}, onTheButton);
    EXPECT_TRUE(opened.isEmpty());
    field->setText(QStringLiteral("www.example.org"));
    QTest::mouseClick(field, Qt::LeftButton, {}, onTheButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org"))});
    saveGalleryImage(QStringLiteral("attachment-url-sheet"), galleryGrab(*manager.addURLSheetPanel()));

    manager.addURLOK();
    EXPECT_FALSE(manager.addURLSheetPanel()->isVisible());
    EXPECT_EQ(manager.attachedFiles(), QStringList{QStringLiteral("http://www.example.org")});
    manager.addURL();
    EXPECT_TRUE(field->text().isEmpty()) << "each sheet starts empty";
    manager.addURLCancel();
}

TEST_F(AttachmentManagerTest, TheAddressSheetComesDownOnTheWindowInFront)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    QWidget first;
    QWidget second;
    for (QWidget *window : {&first, &second}) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        manager.addURL();
        EXPECT_EQ(manager.addURLSheetPanel()->parentWidget(), window);
        EXPECT_TRUE(manager.addURLSheetPanel()->isWindow());
        manager.addURLCancel();
    }
}

TEST_F(AttachmentManagerTest, ADropOfFilesWithTheirUrlsAddsEachOnce)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    const QString letter = file(QStringLiteral("letter.txt"), 10);
    const QString scan = file(QStringLiteral("scan.pdf"), 10);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(letter), QUrl::fromLocalFile(scan), QUrl(QStringLiteral("https://example.org/a"))});
    ASSERT_TRUE(manager.validateDrop(&drop));
    EXPECT_TRUE(manager.treeModel()->dropMimeData(&drop, Qt::CopyAction, -1, -1, {}));
    EXPECT_TRUE(manager.treeModel()->dropMimeData(&drop, Qt::CopyAction, -1, -1, {}));
    EXPECT_EQ(manager.attachedFiles(), QStringList({letter, scan, QStringLiteral("https://example.org/a")}));
    EXPECT_EQ(manager.treeModel()->rowCount(manager.treeModel()->groupIndex(0)), 3);

    QMimeData card;
    card.setUrls({QUrl::fromLocalFile(letter)});
    card.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD\r\nEND:VCARD\r\n");
    EXPECT_FALSE(manager.validateDrop(&card)) << "records are not attachments";
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(manager.validateDrop(&text));
    manager.setOwner({});
    EXPECT_FALSE(manager.validateDrop(&drop)) << "no owner, no drop";
}

// Wherever a drag hovers, its drop goes to the end of the list: that end is
// brought into view, not the row under the pointer.
TEST_F(AttachmentManagerTest, ADragOverTheOutlineShowsTheEndOfTheList)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    for (int i = 0; i < 30; ++i)
        manager.addAttachedFile(QStringLiteral("https://example.org/%1").arg(i));
    manager.reloadOutline();
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
    outline.scrollToTop();
    ASSERT_FALSE(outline.viewport()->rect().contains(outline.visualRect(row(29))));

    QMimeData drag;
    drag.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("letter.txt")))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_TRUE(outline.viewport()->rect().contains(outline.visualRect(row(29))));
}

TEST_F(AttachmentManagerTest, FilterGroupRowAndRowLooks)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    const QString small = file(QStringLiteral("small.txt"), 1536);
    const QString big = file(QStringLiteral("big.pdf"), 1048576);
    const QString missing = dir.filePath(QStringLiteral("gone.doc"));
    for (const QString &attachment : {small, big, missing, QStringLiteral("http://example.org"),
                                      QStringLiteral("message:<1@example.org>")})
        manager.addAttachedFile(attachment);
    manager.reloadOutline();

    const WTKImageTextCell heading = cellFor(manager.treeModel()->groupIndex(0));
    EXPECT_EQ(heading.stringValue(), QStringLiteral("All Attachments (5)"));
    EXPECT_TRUE(heading.font().bold());
    EXPECT_FALSE(manager.outlineViewShouldSelectItem(&outline, manager.treeModel()->groupIndex(0)).value());

    const struct
    {
        int row;
        QString second;
        QColor text;
    } looks[] = {
        {0, "1.5 KB", Qt::black}, {1, "1.0 MB", Qt::black}, {2, "Missed", Qt::red}, {3, "", Qt::black},
        {4, "", Qt::black}, // a "message:" link is an address here: never "Missed"
    };
    for (const auto &look : looks) {
        const WTKImageTextCell cell = cellFor(row(look.row));
        EXPECT_EQ(cell.secondPartTitle(), look.second) << look.row;
        EXPECT_EQ(cell.textColor(), look.text) << look.row;
        EXPECT_FALSE(cell.font().bold());
    }

    manager.setFilteredTypes(files::FileTypes);
    manager.reloadOutline();
    EXPECT_EQ(manager.treeModel()->rowCount(manager.treeModel()->groupIndex(0)), 4) << "the message: link stays";
    EXPECT_EQ(cellFor(manager.treeModel()->groupIndex(0)).stringValue(), QStringLiteral("All Attachments (5)"))
        << "the heading counts the unfiltered list";
    manager.setFilteredTypes(files::URLTypes);
    manager.reloadOutline();
    EXPECT_EQ(row(0).data(WABAttachmentTreeModel::AttachmentRole).toString(), QStringLiteral("http://example.org"));
}

TEST_F(AttachmentManagerTest, ContextualMenuFollowsTheSelectedFile)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    const QString pdf = file(QStringLiteral("scan.pdf"), 10);
    const QString doc = file(QStringLiteral("notes.doc"), 10);
    for (const QString &attachment : {pdf, doc, QStringLiteral("http://example.org"), dir.filePath("gone.pdf")})
        manager.addAttachedFile(attachment);
    manager.reloadOutline();

    // A fax plug-in is there to send the fax kinds (without one the item is
    // off, checked below).
    QObject fax;
    platform::ClassRegistry::registerClass(QStringLiteral("WABFaxController"), [&fax] { return &fax; });
    const struct
    {
        int row;
        bool reveal, email, fax;
    } cases[] = {
        {0, true, true, true}, {1, true, true, false}, {2, false, false, false}, {3, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        select(c.row);
        std::unique_ptr<QMenu> menu(manager.contextualMenu());
        const QList<QAction *> items = menu->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->isEnabled(), c.reveal);
        EXPECT_EQ(items[1]->isEnabled(), c.email);
        EXPECT_EQ(items[2]->isEnabled(), c.fax);
        if (c.reveal) {
            EXPECT_EQ(items[0]->data().toString(), manager.attachedFiles().at(c.row));
        }
    }
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABFaxController"));
    select(0);
    {
        std::unique_ptr<QMenu> menu(manager.contextualMenu());
        EXPECT_FALSE(menu->actions().at(2)->isEnabled()) << "no fax plug-in sends it";
    }
    QAction quicklook;
    quicklook.setObjectName(QStringLiteral("quicklook"));
    select(0);
    EXPECT_TRUE(manager.validateMenuItem(&quicklook));
    select(2);
    EXPECT_FALSE(manager.validateMenuItem(&quicklook)) << "addresses are never fetched for a preview";
}

TEST_F(AttachmentManagerTest, QuickLookTogglesThePreviewPanelForTheSelectedFile)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    const QString notes = file(QStringLiteral("notes.txt"), 10);
    manager.addAttachedFile(notes);
    manager.addAttachedFile(QStringLiteral("https://example.org"));
    manager.reloadOutline();
    platform::FilePreviewPanel *panel = platform::FilePreviewPanel::sharedPanel();
    panel->close();

    select(0);
    outline.quicklook(nullptr); // the outline hands the command to its delegate
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->file(), notes);
    EXPECT_EQ(panel->kind(), platform::FilePreviewPanel::Kind::Text);
    manager.spaceKeyPressedForOutlineView(&outline);
    EXPECT_FALSE(panel->isVisible());

    select(1);
    manager.spaceKeyPressedForOutlineView(&outline);
    EXPECT_FALSE(panel->isVisible()) << "an address is not previewed";
}

TEST_F(AttachmentManagerTest, DeletingRowsAndGroups)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    manager.addAttachedFile(QStringLiteral("/a"));
    manager.addAttachedFile(QStringLiteral("/b"));
    manager.addCategory(QStringLiteral("Drafts"));
    manager.reloadOutline();
    manager.outlineViewDeleteItems(&outline, {row(0), manager.treeModel()->groupIndex(1),
                                              manager.treeModel()->groupIndex(0)});
    EXPECT_EQ(manager.attachedFiles(), QStringList{QStringLiteral("/b")});
    EXPECT_EQ(manager.categories(), QStringList{WABAttachmentManager::kAllAttachments})
        << "the first group is never removed";
}

TEST_F(AttachmentManagerTest, TextPreviewsUpToTheirLimit)
{
    // A readable rich-text file of a given size: its text, then padding.
    const auto rtfOfSize = [&](const QString &name, qint64 bytes) {
        QByteArray text = "{\\rtf1\\ansi Dear Ada,\\par ";
        text += QByteArray(bytes - text.size() - 1, ' ') + '}';
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    };
    const struct
    {
        QString path;
        WABAttachmentPreview::Kind kind;
    } cases[] = {
        {file("fits.txt", 999999), WABAttachmentPreview::Kind::RenderedText},
        {file("large.txt", 1000000), WABAttachmentPreview::Kind::Icon},
        {file("large.css", 1000000), WABAttachmentPreview::Kind::Icon},
        {rtfOfSize("fits.rtf", 999999), WABAttachmentPreview::Kind::RenderedText},
        {rtfOfSize("large.rtf", 1000000), WABAttachmentPreview::Kind::Icon},
        {rtfOfSize("large.doc", 1000000), WABAttachmentPreview::Kind::Icon},
        // A web page is rendered whatever its size.
        {file("large.html", 1000000), WABAttachmentPreview::Kind::RenderedText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const WABAttachmentPreview preview = WABAttachmentPreview::forAttachment(c.path);
        EXPECT_EQ(preview.kind, c.kind);
        if (c.kind == WABAttachmentPreview::Kind::Icon)
            EXPECT_TRUE(preview.title.startsWith(QStringLiteral("Modified: "))) << preview.title.toStdString();
    }
    const WABAttachmentPreview address = WABAttachmentPreview::forAttachment("https://tracker.example.org/pixel");
    EXPECT_EQ(address.kind, WABAttachmentPreview::Kind::Address);
}

// The dates under a preview are written as the program writes every date:
// in the time zone the user chose, which need not be the machine's.
TEST_F(AttachmentManagerTest, PreviewDatesAreInTheProgramsTimeZone)
{
    const QDateTime modified(QDate(2026, 3, 4), QTime(10, 30), Qt::UTC);
    const QString picture = file(QStringLiteral("photo.bin"), 10);
    const QString large = file(QStringLiteral("large.txt"), 1000000);
    for (const QString &path : {picture, large}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // A zone five hours away from the machine's at that moment.
    const int machineOffset = modified.toLocalTime().offsetFromUtc();
    const QTimeZone chosen = QTimeZone(machineOffset + (machineOffset < 0 ? 5 : -5) * 3600);
    const QTimeZone before = WFKCalendar::defaultTimeZone();
    WFKCalendar::setDefaultTimeZone(chosen);
    const auto restore = qScopeGuard([&] { WFKCalendar::setDefaultTimeZone(before); });

    const QString shown = WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(modified);
    ASSERT_NE(shown, QLocale().toString(modified.toLocalTime(), QLocale::ShortFormat));
    EXPECT_EQ(WABAttachmentPreview::forAttachment(large).title, QStringLiteral("Modified: ") + shown);
    EXPECT_TRUE(WABAttachmentPreview::forAttachment(picture).title.endsWith(QStringLiteral("\nModified: ") + shown))
        << WABAttachmentPreview::forAttachment(picture).title.toStdString();
}

// Rich documents show their first page, their text laid out; what cannot be
// read shows its icon, and a binary Word file says why.
TEST_F(AttachmentManagerTest, RichDocumentsPreviewTheirFirstPage)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\f0 Dear \\b Ada\\b0 ,\\par Caf\\'e9 at noon.}";
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Letter.rtfd")));
    write(QStringLiteral("Letter.rtfd/TXT.rtf"), rtf);
    const QByteArray body = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                            "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Dear Ada,</w:t></w:r>"
                            "</w:p><w:p><w:r><w:t>Caf\xc3\xa9 at noon.</w:t></w:r></w:p></w:body></w:document>";
    const QString docx = dir.filePath(QStringLiteral("Letter.docx"));
    ASSERT_TRUE(platform::zip::createArchive(docx, {{QStringLiteral("word/document.xml"), body}}));
    const QString noBody = dir.filePath(QStringLiteral("Empty.docx"));
    ASSERT_TRUE(platform::zip::createArchive(noBody, {{QStringLiteral("word/styles.xml"), "<styles/>"}}));

    const struct
    {
        QString path;
        WABAttachmentPreview::Kind kind;
        bool saysNoReader;
    } cases[] = {
        {write(QStringLiteral("Letter.rtf"), rtf), WABAttachmentPreview::Kind::RenderedText, false},
        {dir.filePath(QStringLiteral("Letter.rtfd")), WABAttachmentPreview::Kind::RenderedText, false},
        {docx, WABAttachmentPreview::Kind::RenderedText, false},
        {write(QStringLiteral("Saved as rich text.doc"), rtf), WABAttachmentPreview::Kind::RenderedText, false},
        {write(QStringLiteral("Not rich text.rtf"), "plain words"), WABAttachmentPreview::Kind::Icon, false},
        {noBody, WABAttachmentPreview::Kind::Icon, false},
        {write(QStringLiteral("Binary.doc"), QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0')),
         WABAttachmentPreview::Kind::Icon, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const WABAttachmentPreview preview = WABAttachmentPreview::forAttachment(c.path);
        EXPECT_EQ(preview.kind, c.kind);
        EXPECT_EQ(preview.title.endsWith(WABAttachmentPreview::noWordReaderLine()), c.saysNoReader) << preview.title.toStdString();
        if (c.kind != WABAttachmentPreview::Kind::RenderedText)
            continue;
        EXPECT_EQ(preview.image.size(), WABAttachmentPreview::kPageSize);
        // Text is drawn at the top left of the white page, its lines 5
        // points in from the side and nothing above them.
        int dark = 0;
        int left = preview.image.width(), top = preview.image.height();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < preview.image.width(); ++x)
                if (qGray(preview.image.pixel(x, y)) < 128) {
                    ++dark;
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        EXPECT_GT(dark, 50);
        EXPECT_GE(left, 5);
        EXPECT_LE(left, 9);
        EXPECT_LE(top, 8);
    }
    saveGalleryImage(QStringLiteral("attachment-preview-rtf"), WABAttachmentPreview::forAttachment(cases[0].path).image);

    // The words, their order, their accents and their bold survive.
    const auto plain = [](const QString &html) {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText().simplified();
    };
    const std::optional<QString> fromRtf = WABAttachmentPreview::htmlFromRtfFile(cases[0].path);
    const std::optional<QString> fromWord = WABAttachmentPreview::htmlFromWordXml(body);
    ASSERT_TRUE(fromRtf && fromWord);
    EXPECT_EQ(plain(*fromRtf), QStringLiteral("Dear Ada, Caf\u00e9 at noon."));
    EXPECT_EQ(plain(*fromWord), QStringLiteral("Dear Ada, Caf\u00e9 at noon."));
    EXPECT_TRUE(fromWord->contains(QStringLiteral("<b>Dear Ada,</b>")));
    EXPECT_TRUE(fromRtf->contains(QRegularExpression(QStringLiteral("font-weight:bold[^>]*>Ada<"))));
}

// The picture, then the display name: red only for a file that is not there.
TEST_F(AttachmentManagerTest, AttributedStringsNameTheAttachmentAfterItsPicture)
{
    const struct
    {
        QString attachment;
        QString name;
        bool red;
    } cases[] = {
        {file(QStringLiteral("letter.txt"), 10), QStringLiteral("letter.txt"), false},
        {QStringLiteral("/nowhere/gone.pdf"), QStringLiteral("gone.pdf"), true},
        {QStringLiteral("https://example.org/a/b"), QStringLiteral("https://example.org/a/b"), false},
        {QStringLiteral("message:%3Cid@example.org%3E"), QStringLiteral("message:%3Cid@example.org%3E"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attachment.toStdString());
        const std::unique_ptr<QTextDocument> text = WABAttachmentManager::attributedStringForFile(c.attachment);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(), QChar(QChar::ObjectReplacementCharacter) + QLatin1Char(' ') + c.name);
        QTextCursor atName(text.get());
        atName.movePosition(QTextCursor::End);
        const QTextCharFormat format = atName.charFormat();
        EXPECT_EQ(format.foreground().color(), c.red ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(format.font().pointSizeF(), 11);
    }
}

TEST_F(AttachmentManagerTest, RenderedOutlineShowsAMissingFileInRed)
{
    manager.setOwner(QVariant::fromValue<QObject *>(task));
    manager.addAttachedFile(file(QStringLiteral("Quarterly report.pdf"), 1536));
    manager.addAttachedFile(QStringLiteral("https://example.org/minutes"));
    manager.addAttachedFile(dir.filePath(QStringLiteral("Contract draft.doc")));
    manager.reloadOutline();
    outline.resize(320, 100);
    outline.show();
    const QImage image = galleryGrab(outline);
    saveGalleryImage(QStringLiteral("attachments-outline-missing-file"), image);

    // Red text pixels right of the icon, in a row.
    auto redPixels = [&](const QModelIndex &index) {
        const QRect rect = outline.visualRect(index).adjusted(24, 0, 0, 0).intersected(image.rect());
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        return count;
    };
    EXPECT_GT(redPixels(row(2)), 20) << "the missing file's name and \"Missed\" are red";
    EXPECT_EQ(redPixels(row(0)), 0);
    EXPECT_EQ(redPixels(row(1)), 0);
}

} // namespace

#include "WABAttachmentManagerTest.moc"
