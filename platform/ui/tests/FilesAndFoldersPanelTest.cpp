// The open panel that chooses files and folders alike: driven as a person
// would, through its list, its name field and its Open button.

#include "platform/ui/FilesAndFoldersPanel.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct FilesAndFoldersPanelParts
{
    QAbstractItemView *list = nullptr;
    QLineEdit *name = nullptr;
    QPushButton *open = nullptr;
};

FilesAndFoldersPanelParts filesAndFoldersPanelParts(platform::FilesAndFoldersPanel &panel)
{
    FilesAndFoldersPanelParts parts;
    // The view shown: the detailed one unless the list was asked for.
    for (const char *name : {"treeView", "listView"}) {
        auto *view = panel.findChild<QAbstractItemView *>(QLatin1String(name));
        if (view && view->isVisible() && !parts.list)
            parts.list = view;
    }
    parts.name = panel.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (auto *buttons = panel.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
        parts.open = buttons->button(QDialogButtonBox::Open);
    return parts;
}

QModelIndex filesAndFoldersPanelRow(QAbstractItemView *list, const QString &name)
{
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex index = list->model()->index(row, 0, root);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

TEST(FilesAndFoldersPanel, OpenAnswersTheSelectedFilesAndFoldersAndADoubleClickOpensAFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Photos")));
    QFile notes(home.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes\n");
    notes.close();
    const QString photos = home.filePath(QStringLiteral("Photos"));

    enum class Gesture { SelectAndOpen, TypeAndOpen, DoubleClick };
    const struct
    {
        const char *name;
        Gesture gesture;
        QStringList items;
        QStringList answered; // nothing: the panel stays open
    } cases[] = {
        {"a file and a folder selected", Gesture::SelectAndOpen, {"notes.txt", "Photos"},
         {home.filePath("notes.txt"), photos}},
        {"a folder alone", Gesture::SelectAndOpen, {"Photos"}, {photos}},
        {"a folder's name typed", Gesture::TypeAndOpen, {"Photos"}, {photos}},
        {"a double click on a folder", Gesture::DoubleClick, {"Photos"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::FilesAndFoldersPanel panel(nullptr, QStringLiteral("Task File Attachment"), home.path());
        panel.setLabelText(QFileDialog::LookIn, QStringLiteral("Select the files your want to attach to this task"));
        panel.resize(640, 400);
        EXPECT_TRUE(panel.testOption(QFileDialog::DontUseNativeDialog));
        QSignalSpy answers(&panel, &QFileDialog::filesSelected);
        panel.show();
        const FilesAndFoldersPanelParts parts = filesAndFoldersPanelParts(panel);
        ASSERT_NE(parts.list, nullptr);
        ASSERT_NE(parts.name, nullptr);
        ASSERT_NE(parts.open, nullptr);
        EXPECT_EVENTUALLY(filesAndFoldersPanelRow(parts.list, QStringLiteral("notes.txt")).isValid()
                          && filesAndFoldersPanelRow(parts.list, QStringLiteral("Photos")).isValid());
        switch (c.gesture) {
        case Gesture::SelectAndOpen:
            // A click on the first, Control and a click on the others (the
            // list takes the focus as a click in it gives it).
            parts.list->setFocus();
            for (const QString &item : c.items) {
                const QModelIndex row = filesAndFoldersPanelRow(parts.list, item);
                QTest::mouseClick(parts.list->viewport(), Qt::LeftButton,
                                  item == c.items.first() ? Qt::NoModifier : Qt::ControlModifier,
                                  parts.list->visualRect(row).center());
            }
            EXPECT_EQ(parts.list->selectionModel()->selectedRows().size(), c.items.size());
            EXPECT_TRUE(parts.name->text().contains(c.items.last())) << "the name field names the folder too";
            EXPECT_TRUE(parts.open->isEnabled());
            if (c.items.size() > 1)
                saveGalleryImage(QStringLiteral("files-and-folders-panel"), galleryGrab(panel));
            parts.open->click();
            break;
        case Gesture::TypeAndOpen:
            parts.name->setText(c.items.first());
            parts.open->click();
            break;
        case Gesture::DoubleClick: {
            const QModelIndex folder = filesAndFoldersPanelRow(parts.list, c.items.first());
            const QPoint centre = parts.list->visualRect(folder).center();
            QTest::mouseClick(parts.list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(parts.list->viewport(), Qt::LeftButton, {}, centre);
            EXPECT_EVENTUALLY_EQ(QDir(panel.directory()).absolutePath(), QDir(photos).absolutePath());
            break;
        }
        }
        if (c.answered.isEmpty()) {
            EXPECT_TRUE(panel.isVisible());
            EXPECT_EQ(answers.count(), 0);
            continue;
        }
        EXPECT_FALSE(panel.isVisible());
        ASSERT_EQ(answers.count(), 1);
        QStringList got = answers.first().first().toStringList();
        got.sort();
        QStringList expected = c.answered;
        expected.sort();
        EXPECT_EQ(got, expected);
        EXPECT_EQ(panel.result(), QDialog::Accepted);
    }
}

} // namespace
