// The contact print window: styles by tag, margins and units, printing from
// a copy of the settings, the preview cache, and print templates in a store
// of the "PrintContact" model.

#include "MergeFixture.h"
#include "WABKCardsCanvasController.h"
#include "WABKContactPrintController.h"
#include "WABKContactTemplateModel.h"
#include "WABKEnveloppePrintController.h"
#include "WABKLabelsController.h"
#include "WABKListContactPrintController.h"
#include "WABKPDFView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"

using namespace mergetest;
using W = WABKContactPrintController;

namespace {

class TemplateSource : public QObject
{
    Q_OBJECT
public:
    explicit TemplateSource(platform::ManagedObjectContext *context) : m_context(context) {}
    Q_INVOKABLE platform::ManagedObjectContext *managedObjectContext() const { return m_context; }

private:
    platform::ManagedObjectContext *m_context;
};

int pdfPages(const QByteArray &data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

class PrintWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
        contacts = {named(QStringLiteral("Anna"), QStringLiteral("Berg")), named(QStringLiteral("Bruno"), QStringLiteral("Costa")),
                    named(QStringLiteral("Chloé"), QStringLiteral("Dumas"))};
    }
    void TearDown() override { platform::Alert::setResponder({}); }

    void openStore()
    {
        auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WABKPrintContactModel());
        ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
        context = std::make_unique<platform::ManagedObjectContext>(coordinator);
        source = std::make_unique<TemplateSource>(context.get());
    }

    QList<WCKPersonPtr> contacts;
    std::unique_ptr<platform::ManagedObjectContext> context;
    std::unique_ptr<TemplateSource> source;
};

} // namespace

TEST_F(PrintWindow, StylesAreChosenByTag)
{
    W window(contacts);
    EXPECT_EQ(window.selectedStyle(), W::Cards);
    EXPECT_EQ(window.contactCountText(), QStringLiteral("3 Contacts"));
    struct Case {
        void (W::*select)();
        int tag;
        bool toolbar;
    } cases[] = {{&W::selectLabelMode, W::Labels, false}, {&W::selectEnvelopMode, W::Envelopes, true},
                 {&W::selectListMode, W::Lists, false},   {&W::selectCardMode, W::Cards, false}};
    for (const Case &c : cases) {
        (window.*c.select)();
        EXPECT_EQ(window.selectedStyle(), c.tag);
        EXPECT_EQ(window.pdfView()->allowsToolbar(), c.toolbar) << c.tag;
        EXPECT_GT(pdfPages(window.previewPdf()), 0) << c.tag;
    }
    EXPECT_EQ(W({contacts.front()}).contactCountText(), QStringLiteral("1 Contact"));

    // The defaults name the pop-up position a new window opens with.
    platform::UserDefaults::standardUserDefaults().setInteger(3, QStringLiteral("IndexContactStyle"));
    EXPECT_EQ(W(contacts).selectedStyle(), W::Labels);
    platform::UserDefaults::standardUserDefaults().setInteger(9, QStringLiteral("IndexContactStyle"));
    EXPECT_EQ(W(contacts).selectedStyle(), W::Cards);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("IndexContactStyle"));
}

TEST_F(PrintWindow, MarginsReachingThePaperAreRefused)
{
    W window(contacts);
    ASSERT_TRUE(window.selectPaper(QStringLiteral("A4")));
    EXPECT_TRUE(window.setMargins(QMarginsF(72, 36, 72, 36)));
    // 300 + 300 points on a 595-point wide sheet.
    EXPECT_FALSE(window.setMargins(QMarginsF(300, 36, 300, 36)));
    EXPECT_EQ(window.printInfo().margins(), QMarginsF(72, 36, 72, 36));
    EXPECT_EQ(window.marginFields(), QMarginsF(72, 36, 72, 36));
    // Units: 72 points show as 2.54 cm and back.
    window.setMarginUnit(0, WABKPrintGeometry::MarginUnit::Centimetres);
    EXPECT_NEAR(window.marginFields().left(), 2.54, 1e-6);
    window.setMarginUnit(0, WABKPrintGeometry::MarginUnit::Points);
    EXPECT_NEAR(window.marginFields().left(), 72, 1e-6);
}

TEST_F(PrintWindow, PrintingLeavesTheWindowsGeometryAndCacheIsPrivate)
{
    W window(contacts);
    window.selectEnvelopMode();
    const QRectF before = window.printInfo().printableRect();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("envelopes.pdf"));
    {
        QPdfWriter writer(path);
        EXPECT_TRUE(window.printOn(writer));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPages(file.readAll()), 3);
    window.selectLabelMode();
    QPdfWriter labels(dir.filePath(QStringLiteral("labels.pdf")));
    EXPECT_TRUE(window.printOn(labels));
    EXPECT_EQ(window.printInfo().printableRect(), before);

    // The preview cache lies in the private temporary folder, mode 0700.
    ASSERT_FALSE(window.previewPath().isEmpty());
    EXPECT_TRUE(QFile::exists(window.previewPath()));
    const QFileInfo folder(QFileInfo(QFileInfo(window.previewPath()).absolutePath()).absolutePath());
    EXPECT_TRUE(folder.fileName().contains(QLatin1Char('-'))) << folder.filePath().toStdString();
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    const QString cache = window.previewPath();
    window.cancelButtonActivated();
    EXPECT_FALSE(QFile::exists(cache));
}

TEST_F(PrintWindow, TemplateCommandsNeedADataSource)
{
    W window(contacts);
    EXPECT_FALSE(window.templatesEnabled());
    EXPECT_FALSE(window.templatePopUpButton()->isEnabled());
    EXPECT_EQ(window.templateSaveAs(QStringLiteral("Mine")), nullptr);
}

TEST_F(PrintWindow, TemplatesSaveLoadAndDeletePerStyle)
{
    openStore();
    W window(contacts, source.get());
    ASSERT_TRUE(window.templatesEnabled());
    window.selectPaper(QStringLiteral("US Letter"));
    window.setLandscape(true);
    ASSERT_TRUE(window.setMargins(QMarginsF(20, 30, 40, 50)));

    window.selectCardMode();
    window.cardsController()->setProperties({kWCKPhoneProperty, kWCKNoteProperty});
    window.cardsController()->twoColumnsButton()->setChecked(true);
    platform::ManagedObject *cards = window.templateSaveAs(QStringLiteral("Phones"));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->entity()->name(), QStringLiteral("ContactCardTemplate"));
    EXPECT_EQ(window.templateSaveAs(QStringLiteral("Phones")), nullptr); // names are unique

    window.templateNoSettings();
    window.selectListMode();
    WABKPrintGeometry::ListColumns columns = WABKPrintGeometry::defaultListColumns();
    columns.locks[1] = true;
    ASSERT_TRUE(columns.setWidth(0, 40));
    window.listController()->setColumns(columns);
    platform::ManagedObject *list = window.templateSaveAs(QStringLiteral("Table"));
    ASSERT_NE(list, nullptr);

    window.templateNoSettings();
    window.selectEnvelopMode();
    ASSERT_TRUE(window.enveloppeController()->chooseSize(QStringLiteral("International Envelopes"), QStringLiteral("ISO DL")));
    window.enveloppeController()->rotateEnveloppeCW();
    window.pdfView()->modeButton()->setChecked(true);
    window.pdfView()->setPaperPosition(2);
    platform::ManagedObject *envelope = window.templateSaveAs(QStringLiteral("DL"));
    ASSERT_NE(envelope, nullptr);

    window.templateNoSettings();
    window.selectLabelMode();
    window.labelsController()->selectLayout(QStringLiteral("US Letter"), QStringLiteral("2 x 5 (4 x 2 in)"));
    window.labelsController()->setLabelText(QStringLiteral("${contact.lastname}"));
    window.labelsController()->setAPersonPerPage(true);
    platform::ManagedObject *labels = window.templateSaveAs(QStringLiteral("Sheet"));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(window.templates().size(), 4);

    // A fresh window loads each template into its controls.
    W other(contacts, source.get());
    other.templateChange(cards);
    EXPECT_EQ(other.selectedStyle(), W::Cards);
    EXPECT_FALSE(other.stylePopupButton()->isEnabled());
    EXPECT_EQ(other.paperTitle(), QStringLiteral("US Letter"));
    EXPECT_EQ(other.printInfo().layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(other.printInfo().margins(), QMarginsF(20, 30, 40, 50));
    EXPECT_EQ(other.cardsController()->settings().properties, (QStringList{kWCKPhoneProperty, kWCKNoteProperty}));
    EXPECT_TRUE(other.cardsController()->settings().twoColumns);
    EXPECT_FALSE(other.isModified(cards)) << "loading marks nothing modified";

    other.templateChange(list);
    EXPECT_EQ(other.selectedStyle(), W::Lists);
    EXPECT_EQ(other.listController()->columns().properties, columns.properties);
    EXPECT_EQ(other.listController()->columns().widths, columns.widths);
    EXPECT_EQ(other.listController()->columns().locks, columns.locks);

    other.templateChange(envelope);
    EXPECT_EQ(other.selectedStyle(), W::Envelopes);
    EXPECT_EQ(other.enveloppeController()->selectedEnveloppeTemplateAttributes().value(QStringLiteral("ABEnvelopeName")),
              QStringLiteral("ISO DL"));
    EXPECT_EQ(other.enveloppeController()->rotateCount(), 1);
    EXPECT_EQ(other.pdfView()->paperPosition(), 2);
    EXPECT_EQ(other.enveloppeController()->blocks().sender, window.enveloppeController()->blocks().sender);

    other.templateChange(labels);
    EXPECT_EQ(other.selectedStyle(), W::Labels);
    EXPECT_EQ(other.labelsController()->layout().name, QStringLiteral("2 x 5 (4 x 2 in)"));
    EXPECT_TRUE(other.labelsController()->settings().onePersonPerPage);
    EXPECT_EQ(other.labelsController()->settings().text, QStringLiteral("${contact.lastname}"));
    EXPECT_FALSE(other.isModified(labels));

    // A change after loading marks the template; saving clears the mark.
    other.labelsController()->setLabelText(QStringLiteral("${contact.firstname}"));
    other.labelsController()->reloadOwner();
    EXPECT_TRUE(other.isModified(labels));
    EXPECT_TRUE(other.templateSave());
    EXPECT_FALSE(other.isModified(labels));
    EXPECT_EQ(labels->valueForKey(QStringLiteral("labelText")), QStringLiteral("${contact.firstname}"));

    EXPECT_TRUE(other.templateDelete());
    EXPECT_EQ(other.templates().size(), 3);
    EXPECT_EQ(other.templateObject(), nullptr);
}

TEST_F(PrintWindow, LoadedMarginsThatReachThePaperAreRefused)
{
    openStore();
    W window(contacts, source.get());
    window.selectPaper(QStringLiteral("A4"));
    ASSERT_TRUE(window.setMargins(QMarginsF(36, 36, 36, 36)));
    platform::ManagedObject *t = window.templateSaveAs(QStringLiteral("Wide"));
    ASSERT_NE(t, nullptr);
    t->setValueForKey(400.0, QStringLiteral("leftMargin"));
    t->setValueForKey(400.0, QStringLiteral("rightMargin"));
    W other(contacts, source.get());
    other.templateChange(t);
    EXPECT_GT(other.printInfo().printableRect().width(), 0);
    EXPECT_EQ(other.printInfo().margins().left() + other.printInfo().margins().right(), 72);
}

TEST_F(PrintWindow, ListColumnCommandsKeepTheColumnsWhole)
{
    W window(contacts);
    window.selectListMode();
    WABKListContactPrintController *list = window.listController();
    list->selectAllButtonActivated();
    EXPECT_EQ(list->columns().count(), 36);
    EXPECT_TRUE(list->columns().isConsistent());
    EXPECT_EQ(list->columns().total(), 100);
    EXPECT_EQ(list->attributesTableView()->rowCount(), 36);
    EXPECT_GT(pdfPages(window.previewPdf()), 0);
    list->clearButtonActivated();
    EXPECT_EQ(list->attributesTableView()->rowCount(), 0);
    list->addColumnActivated();
    EXPECT_EQ(list->columns().widths, QList<int>{100});
    // A lone column has nobody to give its width to.
    EXPECT_FALSE(list->setWidth(0, 50));
    EXPECT_EQ(list->attributesTableView()->item(0, 1)->text(), QStringLiteral("100"));
    list->addColumnActivated();
    list->setLocked(1, true);
    EXPECT_FALSE(list->setWidth(0, 50));
    EXPECT_EQ(list->columns().widths, (QList<int>{90, 10}));
}

TEST_F(PrintWindow, EnvelopeSizesFillTheBlocksInTheShownUnit)
{
    W window(contacts);
    WABKEnveloppePrintController *envelopes = window.enveloppeController();
    envelopes->setUnits(1);
    ASSERT_TRUE(envelopes->chooseSize(QStringLiteral("International Envelopes"), QStringLiteral("ISO DL")));
    EXPECT_EQ(envelopes->blocks().sender, QRectF(5, 5, 132, 33));
    EXPECT_EQ(envelopes->blocks().recipient, QRectF(77, 44, 110, 55));
    envelopes->setUnits(0);
    // The fields show two decimals.
    EXPECT_NEAR(envelopes->blocks().sender.left(), 14.17322826385498, 0.005);
    EXPECT_NEAR(envelopes->blocks().recipient.width(), 0.5 * 220 * 2.83464566929, 0.005);
    EXPECT_FALSE(envelopes->chooseSize(QStringLiteral("International Envelopes"), QStringLiteral("ISO Z9")));
    for (int i = 0; i < 4; ++i)
        envelopes->rotateEnveloppeCW();
    EXPECT_EQ(envelopes->rotateCount(), 0);
    envelopes->rotateEnveloppeCCW();
    EXPECT_EQ(envelopes->rotateCount(), 3);
}

TEST_F(PrintWindow, WindowToGallery)
{
    W window(contacts);
    window.selectEnvelopMode();
    window.window()->resize(1000, 720);
    window.window()->show();
    QCoreApplication::processEvents();
    QDir().mkpath(galleryDirectory());
    const QImage image = window.window()->grab().toImage();
    image.save(galleryDirectory() + QStringLiteral("/contact-print-window.png"));
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(window.pdfView()->modeButton()->isVisible());
}

#include "ContactPrintWindowTest.moc"
