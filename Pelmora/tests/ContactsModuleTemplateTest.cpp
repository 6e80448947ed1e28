// The new-contact template: which field groups a card shows, kept in
// contactTemplate.plist with the contacts' own templates, and its
// preference pane (check list, preview card, custom labels).

#include "WABContactCustomLabelModel.h"
#include "WABContactTemplateController.h"
#include "WABContactTemplatePane.h"
#include "WABCustomLabelSheet.h"

#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WTKRowView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ContactsModuleTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WABContactCustomLabelModel::setSharedInstance(
            std::make_unique<WABContactCustomLabelModel>(dir.filePath(QStringLiteral("ContactCustomLabel.coredata"))));
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("WABContactTemplateChangedNotification"), nullptr,
            [this](const platform::Notification &) { ++changes; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        WABContactCustomLabelModel::setSharedInstance(nullptr);
    }

    QString path() const { return dir.filePath(QStringLiteral("contactTemplate.plist")); }
    QVariantMap file() const { return platform::PropertyList::readFile(path()).toMap(); }

    static QStringList checked(WABContactTemplatePane &pane)
    {
        QStringList out;
        const QStringList all = WABContactTemplateController::allAttributes();
        for (int row = 0; row < pane.templateModel()->rowCount(); ++row)
            if (pane.templateModel()->item(row)->checkState() == Qt::Checked)
                out << all.at(row);
        return out;
    }

    static bool hiddenInPreview(WABContactTemplatePane &pane, const QString &key)
    {
        auto *row = qobject_cast<WTKRowView *>(pane.previewView()->rowForKey(key));
        return row && row->mustBeHidden();
    }

    QTemporaryDir dir;
    QObject observer;
    int changes = 0;
};

} // namespace

TEST_F(ContactsModuleTemplateTest, WithoutAFileEveryContactShowsEveryGroup)
{
    const QStringList all = WABContactTemplateController::allAttributes();
    ASSERT_EQ(all.size(), 20);
    EXPECT_EQ(all.first(), "withPhonetic");
    EXPECT_EQ(all.at(11), "withPhones");
    EXPECT_EQ(all.last(), "withCustomFields");
    EXPECT_EQ(WABContactTemplateController::allLocalizedAttributes().at(9), "Company Id.");

    // No file, then a file that is no property list, then one without "DefaultTemplate".
    for (const QByteArray &content : {QByteArray(), QByteArray("not a property list"),
                                      platform::PropertyList::write(QVariantMap{{"A:ABPerson", QStringList{"withEmail"}}},
                                                                    platform::PlistFormat::Xml)}) {
        SCOPED_TRACE(content.left(20).toStdString());
        QFile::remove(path());
        if (!content.isEmpty()) {
            QFile out(path());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        WABContactTemplateController controller(path());
        EXPECT_EQ(controller.localAttributes(), all);
        EXPECT_EQ(controller.attributesForContactId(QStringLiteral("B:ABPerson")), all);
    }
}

TEST_F(ContactsModuleTemplateTest, SavedTemplateAndContactTemplatesComeBackAtTheNextStart)
{
    {
        WABContactTemplateController controller(path());
        controller.setAttributesForContactId({"withEmail", "withPhones"}, QStringLiteral("A:ABPerson"));
        // A contact's template is written at once; the new-contact template only on saving.
        EXPECT_EQ(file().value("A:ABPerson").toStringList(), (QStringList{"withEmail", "withPhones"}));
        EXPECT_FALSE(file().contains("DefaultTemplate"));
        controller.noneActivated();
        EXPECT_TRUE(controller.localAttributes().isEmpty());
        // The contact keeps its own; others follow the new-contact template.
        EXPECT_EQ(controller.attributesForContactId(QStringLiteral("A:ABPerson")),
                  (QStringList{"withEmail", "withPhones"}));
        EXPECT_TRUE(controller.attributesForContactId(QStringLiteral("B:ABPerson")).isEmpty());
        controller.savePreferences();
    }
    ASSERT_TRUE(file().contains("DefaultTemplate"));
    EXPECT_TRUE(file().value("DefaultTemplate").toList().isEmpty());

    WABContactTemplateController next(path());
    EXPECT_TRUE(next.localAttributes().isEmpty());
    EXPECT_EQ(next.attributesForContactId(QStringLiteral("A:ABPerson")), (QStringList{"withEmail", "withPhones"}));
    WABContactTemplatePane pane(&next);
    EXPECT_TRUE(checked(pane).isEmpty());
    EXPECT_TRUE(hiddenInPreview(pane, kABEmailProperty));

    // Rereading the file keeps the template being edited.
    next.allActivated();
    {
        WABContactTemplateController other(path());
        other.setAttributesForContactId({"withChat"}, QStringLiteral("C:ABPerson"));
    }
    next.suicideReload();
    EXPECT_EQ(next.attributesForContactId(QStringLiteral("C:ABPerson")), QStringList{"withChat"});
    EXPECT_EQ(next.localAttributes(), WABContactTemplateController::allAttributes());
    // "DefaultTemplate" is no contact.
    next.setAttributesForContactId({"withChat"}, QStringLiteral("DefaultTemplate"));
    EXPECT_TRUE(file().value("DefaultTemplate").toList().isEmpty());
}

TEST_F(ContactsModuleTemplateTest, ACheckBoxTogglesItsOwnRowAndThePreviewFollows)
{
    WABContactTemplateController controller(path());
    WABContactTemplatePane pane(&controller);
    const QStringList all = WABContactTemplateController::allAttributes();
    EXPECT_EQ(checked(pane), all);
    EXPECT_FALSE(hiddenInPreview(pane, kABEmailProperty));

    // The selection stays on the first row; the click is on "Email".
    pane.templateTable()->selectRow(0);
    const int email = int(all.indexOf("withEmail"));
    pane.templateModel()->item(email)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(controller.localAttributes().contains("withEmail"));
    EXPECT_TRUE(controller.localAttributes().contains("withPhonetic"));
    EXPECT_TRUE(hiddenInPreview(pane, kABEmailProperty));
    EXPECT_FALSE(hiddenInPreview(pane, kABPhoneProperty));
    EXPECT_EQ(changes, 1);

    // Twice: the same groups, the toggled one last.
    pane.templateModel()->item(email)->setCheckState(Qt::Checked);
    EXPECT_EQ(controller.localAttributes().last(), "withEmail");
    QStringList sorted = controller.localAttributes();
    EXPECT_EQ(sorted.size(), 20);
    EXPECT_FALSE(hiddenInPreview(pane, kABEmailProperty));
    EXPECT_EQ(changes, 2);

    pane.noneButton()->click();
    EXPECT_TRUE(checked(pane).isEmpty());
    EXPECT_TRUE(hiddenInPreview(pane, kABPhoneProperty));
    pane.allButton()->click();
    EXPECT_EQ(checked(pane), all);
    controller.noneActivated();
    controller.defaultsActivated(nullptr);
    EXPECT_EQ(controller.localAttributes(), all);
    EXPECT_EQ(changes, 6);
    // Nothing reached the file.
    EXPECT_FALSE(QFile::exists(path()));

    // The category row is never part of the preview.
    auto *categories = qobject_cast<WTKRowView *>(pane.previewView()->rowForKey(kWCKLabelProperty));
    if (categories)
        EXPECT_TRUE(categories->mustBeHidden());
}

TEST_F(ContactsModuleTemplateTest, TheLabelSheetKeepsEachLabelOnceForItsProperty)
{
    struct Case { int tag; QString property; };
    const Case cases[] = {{0, kABEmailProperty},        {1, kABPhoneProperty},       {2, kABURLsProperty},
                          {3, QStringLiteral("chat")},  {4, kABOtherDatesProperty},  {5, kWCKCustomFieldProperty},
                          {6, kABRelatedNamesProperty}, {7, kABEmailProperty},       {-1, kABEmailProperty}};
    for (const Case &c : cases)
        EXPECT_EQ(WABContactTemplateController::propertyForTag(c.tag), c.property) << c.tag;

    WABContactTemplateController controller(path());
    WABContactTemplatePane pane(&controller);
    WABCustomLabelSheet *sheet = pane.labelSheet();
    pane.addLabelActivated();
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    EXPECT_EQ(sheet->selectedTag(), 0);
    sheet->propertyPopUp()->setCurrentIndex(3);
    sheet->labelField()->setText(QStringLiteral("Matrix"));
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(WABContactCustomLabelModel::sharedInstance()->labelsForProperty(QStringLiteral("chat")),
              QStringList{"Matrix"});
    ASSERT_EQ(pane.labelsModel()->rowCount(), 1);
    EXPECT_EQ(pane.labelsModel()->item(0, 1)->text(), "Matrix");

    // Again for the same property: kept once. The sheet opens empty each time.
    pane.addLabelActivated();
    EXPECT_TRUE(sheet->labelField()->text().isEmpty());
    EXPECT_EQ(sheet->selectedTag(), 0);
    sheet->propertyPopUp()->setCurrentIndex(3);
    sheet->labelField()->setText(QStringLiteral("Matrix"));
    sheet->okButton()->click();
    EXPECT_EQ(pane.labelsModel()->rowCount(), 1);
    // Cancelled: nothing kept.
    pane.addLabelActivated();
    sheet->labelField()->setText(QStringLiteral("Pager"));
    sheet->reject();
    EXPECT_TRUE(WABContactCustomLabelModel::sharedInstance()->labelsForProperty(kABEmailProperty).isEmpty());
}

TEST_F(ContactsModuleTemplateTest, NewCardsTakeTheRegisteredTemplate)
{
    const QString name = QStringLiteral("WABContactTemplateController");
    // The program's own registration (when a test ran the modules' set-up) comes back afterwards.
    const bool wasRegistered = platform::ClassRegistry::isRegistered(name);
    platform::ClassRegistry::unregisterClass(name);
    EXPECT_FALSE(WABContactTemplateController::registeredLocalAttributes().has_value());
    WABContactTemplateController controller(path());
    controller.toggleAttributeAtRow(0);
    platform::ClassRegistry::registerClass(name, [&controller] { return &controller; });
    const auto attributes = WABContactTemplateController::registeredLocalAttributes();
    platform::ClassRegistry::unregisterClass(name);
    if (wasRegistered)
        platform::ClassRegistry::registerClass(name, [] { return WABContactTemplateController::sharedInstance(); });
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(*attributes, controller.localAttributes());
    EXPECT_FALSE(attributes->contains("withPhonetic"));
}

TEST_F(ContactsModuleTemplateTest, PaneRendering)
{
    WABContactTemplateController controller(path());
    controller.toggleAttributeAtRow(int(WABContactTemplateController::allAttributes().indexOf("withPhones")));
    QWidget *view = controller.preferencesClientView();
    view->resize(720, 480);
    view->show();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("ContactsModuleTemplatePane"), image);
    view->hide();
    // The check list keeps its light blue list background below its rows.
    QTableView *table = controller.pane()->templateTable();
    const QRect below(table->mapTo(view, QPoint(4, table->height() - 12)), QSize(table->width() - 30, 8));
    int blue = 0;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x)
            blue += image.pixelColor(x, y) == QColor(231, 237, 246) ? 1 : 0;
    EXPECT_GT(blue, below.width() * below.height() / 2);
}
