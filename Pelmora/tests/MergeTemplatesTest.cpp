// The merge template list: its file, the default set, reordering by drag,
// the Merge preference pane and what its save does.

#include "WABDocumentMergeController.h"
#include "WABFusion.h"
#include "WABMergeOpenPanel.h"
#include "WABMergePreferencesPane.h"
#include "WABMergeTemplateList.h"
#include "WABMergeTemplateModel.h"
#include "WTKIChatTextCellDelegate.h"

#include "WCKEditableCopyPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Entry = WABMergeTemplateList::Entry;

QStringList names(const QList<Entry> &entries)
{
    QStringList list;
    for (const Entry &entry : entries)
        list << entry.name;
    return list;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MergeTemplateList, DefaultSetIsWrittenOnceAndListedEachTime)
{
    QTemporaryDir dir;
    const WCKPersonPtr ada = WCKEditableCopyPerson::personWithDictionary(
        {{platform::kABUIDProperty, QStringLiteral("ADA:ABPerson")}, {platform::kABFirstNameProperty, QStringLiteral("Ada")}});
    const QString folder = dir.filePath(QStringLiteral("Templates/Merge"));
    const QList<Entry> first = WABMergeTemplateList::installDefaultSet(folder);
    ASSERT_EQ(first.size(), 19);
    EXPECT_EQ(first.first().name, QStringLiteral("Apologize letter (Word)"));
    EXPECT_EQ(first.at(1).name, QStringLiteral("Apologize letter (OpenDocument)"));
    EXPECT_EQ(first.at(2).name, QStringLiteral("Apologize letter (rtf)"));
    EXPECT_EQ(first.last().name, QStringLiteral("Invoice"));
    EXPECT_EQ(first.last().file, folder + QStringLiteral("/Invoice.ods"));

    // Each document is one the engines read: the packages open, "mimetype"
    // first, and the letters carry merge keys.
    for (const Entry &entry : first) {
        SCOPED_TRACE(entry.name.toStdString());
        ASSERT_TRUE(QFileInfo(entry.file).isFile());
        const QString suffix = QFileInfo(entry.file).suffix();
        if (suffix == QLatin1String("rtf")) {
            EXPECT_TRUE(readAll(entry.file).startsWith("{\\rtf1"));
            // Braces are escaped in RTF text; the engine reads the key through them.
            RTFFusion engine;
            engine.setFilePath(entry.file);
            engine.setSelectedPath(dir.filePath(QStringLiteral("merged.rtf")));
            QFile::remove(engine.selectedPath());
            QString error;
            ASSERT_TRUE(engine.fusionForContact(ada.get(), &error)) << error.toStdString();
            EXPECT_TRUE(readAll(engine.selectedPath()).contains("Dear Ada,"));
            continue;
        }
        const std::optional<QStringList> members = platform::zip::memberNames(entry.file);
        ASSERT_TRUE(members.has_value());
        const QString body = suffix == QLatin1String("docx") ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml");
        EXPECT_TRUE(members->contains(body));
        if (suffix != QLatin1String("docx"))
            EXPECT_EQ(members->first(), QStringLiteral("mimetype"));
        EXPECT_TRUE(platform::zip::readMember(entry.file, body)->contains("${contact.fullname}"));
    }

    // Installing again lists the set twice and keeps a document the user changed.
    QFile changed(first.at(2).file);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("{\\rtf1 mine}");
    changed.close();
    const QList<Entry> second = WABMergeTemplateList::installDefaultSet(folder);
    EXPECT_EQ(second, first);
    EXPECT_EQ(readAll(first.at(2).file), QByteArray("{\\rtf1 mine}"));
}

TEST(MergeTemplateList, FileRoundTripAndAFailedWriteSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mergeTemplatesPath.plist"));
    EXPECT_FALSE(WABMergeTemplateList::read(path).has_value()) << "no file: no list";
    const QList<Entry> entries{{QStringLiteral("Offer"), QStringLiteral("/t/offer.docx")},
                               {QStringLiteral("Old"), QStringLiteral("/t/old.doc")}};
    ASSERT_TRUE(WABMergeTemplateList::write(path, entries));
    EXPECT_EQ(WABMergeTemplateList::read(path), entries);
    const QVariantList stored = platform::PropertyList::readFile(path).toList();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.first().toMap().value(QStringLiteral("templateDisplay")).toString(),
              QStringLiteral("Offer<!--NB-->offer.docx"));

    // At start: the file's list; without a file the default set, and still no file.
    const QString folder = dir.filePath(QStringLiteral("defaults"));
    EXPECT_EQ(WABMergeTemplateList::loadOrInstallDefaults(path, folder), entries);
    const QString missing = dir.filePath(QStringLiteral("none.plist"));
    EXPECT_EQ(WABMergeTemplateList::loadOrInstallDefaults(missing, folder).size(), 19);
    EXPECT_FALSE(QFileInfo::exists(missing));

    QString error;
    EXPECT_FALSE(WABMergeTemplateList::write(dir.filePath(QStringLiteral("gone/list.plist")), entries, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile garbage(dir.filePath(QStringLiteral("garbage.plist")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("<plist><dict/></plist>");
    garbage.close();
    EXPECT_FALSE(WABMergeTemplateList::read(garbage.fileName()).has_value());
}

TEST(MergeTemplateList, DraggedRowsLandTogetherInOrder)
{
    struct Case
    {
        QList<int> rows;
        int drop;
        QList<int> order;
        int first, count;
    };
    const QList<Case> cases{
        {{0, 2}, 4, {1, 3, 0, 2, 4}, 2, 2},
        {{3, 4}, 0, {3, 4, 0, 1, 2}, 0, 2},
        {{1}, 1, {0, 1, 2, 3, 4}, 1, 1},
        {{1, 3}, 5, {0, 2, 4, 1, 3}, 3, 2},
        {{4, 4, 9, -1}, 0, {4, 0, 1, 2, 3}, 0, 1}, // repeats and strangers ignored
    };
    for (const Case &c : cases) {
        QList<int> list{0, 1, 2, 3, 4};
        const WABMergeTemplateList::Block block = WABMergeTemplateList::moveRows(list, c.rows, c.drop);
        EXPECT_EQ(list, c.order);
        EXPECT_EQ(block.first, c.first);
        EXPECT_EQ(block.count, c.count);
    }
}

TEST(MergeTemplateModel, RowsNamesAndADropInsideTheList)
{
    QTemporaryDir dir;
    QFile present(dir.filePath(QStringLiteral("here.odt")));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    WABMergeTemplateModel model;
    for (const char *name : {"A", "B", "C", "D"})
        model.addTemplate(QString::fromLatin1(name), present.fileName());
    model.addTemplate(QString(), dir.filePath(QStringLiteral("gone.docx")));
    EXPECT_EQ(model.index(4).data().toString(), QStringLiteral("Unnamed template"));
    EXPECT_EQ(model.index(4).data(WABMergeTemplateModel::SubtitleRole).toString(), QStringLiteral("Missed File"));
    EXPECT_EQ(model.index(0).data(WABMergeTemplateModel::SubtitleRole).toString(), QStringLiteral("here.odt"));

    QSignalSpy dropped(&model, &WABMergeTemplateModel::rowsDropped);
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(0), model.index(2)}));
    // The rows travel as a property list of their numbers under the list's own type.
    EXPECT_EQ(platform::PropertyList::read(data->data(QStringLiteral("WABDocumentMergeType"))).toList(),
              (QVariantList{0, 2}));
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 4, 0, {}));
    EXPECT_EQ(names(model.entries()), (QStringList{"B", "D", "A", "C", "Unnamed template"}));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.first(), (QVariantList{2, 2}));
    // Other data is refused.
    QMimeData text;
    text.setText(QStringLiteral("0"));
    EXPECT_FALSE(model.dropMimeData(&text, Qt::MoveAction, 0, 0, {}));

    // Rows dragged from another list (or with their source taken off) are no
    // move of this one.
    WABMergeTemplateModel other;
    for (const char *name : {"X", "Y"})
        other.addTemplate(QString::fromLatin1(name), present.fileName());
    const QStringList before = names(model.entries());
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(1)}));
    EXPECT_FALSE(model.canDropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(model.dropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
    QMimeData rowsOnly;
    rowsOnly.setData(WABMergeTemplateModel::mimeType(), data->data(WABMergeTemplateModel::mimeType()));
    EXPECT_FALSE(model.dropMimeData(&rowsOnly, Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(names(model.entries()), before);
    EXPECT_TRUE(other.dropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(names(other.entries()), (QStringList{"Y", "X"}));
}

// The open panel that asks for a template's name: the strip under the file
// list holds the right-aligned caption and the field at their places, grows
// with the panel, answers the name typed, and goes again when cleaned.
TEST(MergeOpenPanel, TheNameStripAsksForTheTemplatesName)
{
    QTemporaryDir dir;
    WABMergeOpenPanel panel;
    panel.setDirectory(dir.path());
    EXPECT_EQ(panel.getTemplateName(), QString());
    panel.createAccessoryView();
    QWidget *strip = panel.accessoryView();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(panel.isAncestorOf(strip));
    QLabel *caption = panel.encodingTextField();
    EXPECT_EQ(caption->text(), QStringLiteral("Template name:"));
    EXPECT_EQ(caption->geometry(), QRect(10, 10, 150, 20));
    EXPECT_TRUE(caption->alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(caption->textInteractionFlags(), Qt::NoTextInteraction);
    QLineEdit *name = panel.templateNameTextField();
    EXPECT_EQ(name->geometry(), QRect(170, 10, 150, 20));
    EXPECT_FALSE(name->isReadOnly());

    panel.resize(700, 480);
    panel.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(strip->height(), 40);
    EXPECT_GT(strip->width(), 400) << "the strip follows the panel's width";
    saveGalleryImage(QStringLiteral("MergeOpenPanel"), panel.grab().toImage());
    name->setText(QStringLiteral("Offer letter"));
    EXPECT_EQ(panel.getTemplateName(), QStringLiteral("Offer letter"));

    // Made again, the strip is replaced, not added a second time.
    panel.createAccessoryView();
    EXPECT_EQ(panel.findChildren<QLineEdit *>(QStringLiteral("templateNameTextField")).size(), 1);
    EXPECT_EQ(panel.getTemplateName(), QString());
    panel.cleanAccessoryView();
    EXPECT_EQ(panel.accessoryView(), nullptr);
    EXPECT_TRUE(panel.findChildren<QLineEdit *>(QStringLiteral("templateNameTextField")).isEmpty());
    EXPECT_EQ(panel.getTemplateName(), QString());
    panel.hide();
}

class MergePreferences : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            return platform::AlertAnswer{answer, false};
        });
        controller = WABDocumentMergeController::sharedInstance();
        kept = controller->templates();
        QFile file(dir.filePath(QStringLiteral("letter.odt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        controller->setTemplates({{QStringLiteral("Letter"), file.fileName()},
                                  {QStringLiteral("Gone"), dir.filePath(QStringLiteral("gone.rtf"))}});
    }
    void TearDown() override
    {
        controller->setTemplates(kept);
        platform::Alert::setResponder({});
    }

    QTemporaryDir dir;
    QStringList alerts;
    int answer = 0;
    WABDocumentMergeController *controller = nullptr;
    QList<Entry> kept;
};

TEST_F(MergePreferences, EditNeedsOneRowAndTheSheetAddsAndChanges)
{
    WABMergePreferencesPane *pane = controller->preferencesPane();
    QListView *list = pane->prefTableView();
    EXPECT_FALSE(pane->prefEditButton()->isEnabled());
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(pane->prefEditButton()->isEnabled());
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
    EXPECT_FALSE(pane->prefEditButton()->isEnabled());
    EXPECT_TRUE(pane->prefRemoveButton()->isEnabled());

    pane->resize(420, 300);
    saveGalleryImage(QStringLiteral("MergePreferencesPane"), pane->grab().toImage());

    pane->addActivated();
    EXPECT_FALSE(pane->sheetOKButton()->isEnabled()) << "no file chosen yet";
    pane->setSheetFile(dir.filePath(QStringLiteral("letter.odt")));
    EXPECT_EQ(pane->sheetFileTextField()->text(), QStringLiteral("letter.odt"));
    pane->sheetOKButton()->click();
    EXPECT_EQ(names(controller->templates()), (QStringList{"Letter", "Gone", "Unnamed template"}));
    // The added template is the selection, ready to be changed.
    EXPECT_EQ(list->selectionModel()->selectedRows(), (QModelIndexList{list->model()->index(2, 0)}));
    EXPECT_TRUE(pane->prefEditButton()->isEnabled());

    pane->editActivated();
    EXPECT_EQ(pane->sheetNameTextField()->text(), QStringLiteral("Unnamed template"));
    pane->sheetNameTextField()->setText(QStringLiteral("Thanks"));
    pane->sheetOKButton()->click();
    EXPECT_EQ(names(controller->templates()), (QStringList{"Letter", "Gone", "Thanks"}));

    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    pane->prefRemoveButton()->click();
    EXPECT_EQ(names(controller->templates()), (QStringList{"Letter", "Thanks"}));
}

// The pane lists each template as a chat cell: the file's icon, the name,
// and under it the file's name, or "Missed File" for a file that has gone
// (which keeps a plain document icon).
TEST_F(MergePreferences, TemplatesShowAsChatCellsWithTheFileUnderTheName)
{
    QListView *list = controller->preferencesPane()->prefTableView();
    auto *cell = qobject_cast<WTKIChatTextCellDelegate *>(list->itemDelegate());
    ASSERT_NE(cell, nullptr);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.widget = list;
    option.rect = QRect(0, 0, 300, 36);
    const struct {
        int row;
        const char *name, *subtitle;
    } rows[] = {{0, "Letter", "letter.odt"}, {1, "Gone", "Missed File"}};
    for (const auto &row : rows) {
        QImage image(300, 36, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        cell->paint(&painter, option, list->model()->index(row.row, 0));
        EXPECT_EQ(cell->cell().stringValue(), QLatin1String(row.name));
        EXPECT_EQ(cell->cell().subtitle(), QLatin1String(row.subtitle));
        EXPECT_FALSE(cell->cell().image().isNull()) << row.name;
    }
}

TEST_F(MergePreferences, SaveWritesTheListAndRefillsTheSheet)
{
    const QString path = WABMergeTemplateList::listFilePath();
    QFile::remove(path);
    controller->templateModel()->addTemplate(QStringLiteral("Added"), dir.filePath(QStringLiteral("letter.odt")));
    controller->savePreferences();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(names(*WABMergeTemplateList::read(path)), (QStringList{"Letter", "Gone", "Added"}));
    QComboBox *popUp = controller->mergeTemplatePopUpButton();
    // The templates, then a separator and "Add Template...".
    ASSERT_EQ(popUp->count(), 5);
    EXPECT_EQ(popUp->itemText(2), QStringLiteral("Added"));
    EXPECT_EQ(popUp->itemText(4), QStringLiteral("Add Template..."));

    // A list that cannot be written is reported.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/blocked")));
    controller->savePreferences();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"The merge templates could not be saved"});
    QDir(path).removeRecursively();
}

TEST_F(MergePreferences, TheDefaultsButtonAddsTheSetWhenConfirmed)
{
    answer = 1;
    controller->defaultsActivated(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"Are you sure you want to add the default merge documents?"});
    EXPECT_EQ(controller->templates().size(), 2);
    answer = 0;
    controller->defaultsActivated(nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(controller->templates().size(), 21);
    EXPECT_EQ(controller->templates().at(2).name, QStringLiteral("Apologize letter (Word)"));
}

} // namespace
