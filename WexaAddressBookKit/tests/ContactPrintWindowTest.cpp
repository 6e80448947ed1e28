// The contact print window: styles by tag, margins and units, printing from
// a copy of the settings, the preview cache, and print templates in a store
// of the "PrintContact" model.

#include "EnvelopView.h"
#include "MergeFixture.h"
#include "WABKCardsCanvasController.h"
#include "WABKContactPrintController.h"
#include "WABKContactTemplateModel.h"
#include "WABKFontSizeComboBox.h"
#include "WABKEnveloppePrintController.h"
#include "WABKLabelsController.h"
#include "WABKListContactPrintController.h"
#include "WABKCentredPage.h"
#include "WABKColorWell.h"
#include "WABKMergeResources.h"
#include "WABKPDFView.h"
#include "WABKPictureChooser.h"
#include "WFKColorAdditions.h"

#include "platform/foundation/HexColor.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QSlider>
#include <QSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QTableWidget>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <functional>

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

// Page 1 of the preview at one pixel a point, on white.
QImage renderedPreview(const QByteArray &data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QImage image = document.render(0, document.pagePointSize(0).toSize());
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, image);
    return onWhite;
}

bool inkIn(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                return true;
    return false;
}

QString anotherFamily()
{
    for (const QString &family : QFontDatabase::families())
        if (!family.startsWith(QLatin1String("Helvetica")) && QFontInfo(QFont(family)).family() == family)
            return family;
    return {};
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

TEST_F(PrintWindow, HelpWithoutTheProgramsPageSaysSo)
{
    QStringList asked;
    platform::Alert::setResponder([&asked](const platform::AlertRequest &request) {
        asked << request.messageText + QLatin1Char('|') + request.buttons.join(QLatin1Char(','));
        return platform::AlertAnswer{0, false};
    });
    W window(contacts);
    auto *help = window.window()->findChild<QPushButton *>(QStringLiteral("helpButton"));
    ASSERT_NE(help, nullptr);
    help->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Help not yet available|OK")});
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

namespace {

QStringList g_printLog;
// The text of a logged line, after its date, program and thread.
void keepPrintLogLine(const QString &line) { g_printLog << line.mid(line.indexOf(QLatin1String("] ")) + 2); }

} // namespace

// A refused set of margins is logged for each length of the sheet it
// reaches, the width, the height or both; margins that fit log nothing.
TEST_F(PrintWindow, RefusedMarginsLogEachLengthTheyReach)
{
    const QString width = QStringLiteral("Margin sizes are bigger than the paper width");
    const QString height = QStringLiteral("Margin sizes are bigger than the paper height");
    struct Case
    {
        const char *name;
        QMarginsF margins; // on A4, 595 by 842 points
        QStringList logged;
    };
    const Case cases[] = {
        {"fit", QMarginsF(72, 36, 72, 36), {}},
        {"width", QMarginsF(300, 36, 300, 36), {width}},
        {"height", QMarginsF(36, 421, 36, 421), {height}},
        {"both", QMarginsF(300, 500, 300, 500), {width, height}},
    };
    W window(contacts);
    ASSERT_TRUE(window.selectPaper(QStringLiteral("A4")));
    platform::setLogSink(&keepPrintLogLine);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_printLog.clear();
        EXPECT_EQ(window.setMargins(c.margins), c.logged.isEmpty());
        EXPECT_EQ(g_printLog, c.logged);
    }
    platform::setLogSink(nullptr);
    EXPECT_EQ(window.printInfo().margins(), QMarginsF(72, 36, 72, 36));
}

// The old default setters only log that they are gone; the cards keep the
// fields they had.
TEST_F(PrintWindow, TheOldDefaultSettersOnlyLogThatTheyAreGone)
{
    W window(contacts);
    const auto fields = window.cardsController()->settings().properties;
    platform::setLogSink(&keepPrintLogLine);
    g_printLog.clear();
    window.setDefaultProperties(QVariantList{QStringLiteral("First")});
    window.setDefaultWithPhoto(true);
    platform::setLogSink(nullptr);
    EXPECT_EQ(g_printLog, (QStringList{QStringLiteral("***** DEPRECATED setDefaultProperties ******"),
                                       QStringLiteral("***** DEPRECATED setDefaultWithPhoto ******")}));
    EXPECT_EQ(window.cardsController()->settings().properties, fields);
}

// A new paper shows its margins in points, and a later change of unit
// converts from points, not from the unit shown before.
TEST_F(PrintWindow, ANewPaperShowsPointsAndConvertsFromThem)
{
    W window(contacts);
    ASSERT_TRUE(window.selectPaper(QStringLiteral("A4")));
    ASSERT_TRUE(window.setMargins(QMarginsF(72, 36, 72, 36)));
    window.setMarginUnit(0, WABKPrintGeometry::MarginUnit::Centimetres);
    ASSERT_NEAR(window.marginFields().left(), 2.54, 1e-6);
    ASSERT_TRUE(window.selectPaper(QStringLiteral("A5")));
    EXPECT_EQ(window.marginUnit(0), WABKPrintGeometry::MarginUnit::Points);
    EXPECT_NEAR(window.marginFields().left(), 72, 1e-6);
    window.setMarginUnit(0, WABKPrintGeometry::MarginUnit::Inches);
    EXPECT_NEAR(window.marginFields().left(), 1, 1e-6);
}

// Each style turns on the settings it prints with, takes the zoom back to
// its smallest, and pages its preview but the list, which previews its
// first page alone.
TEST_F(PrintWindow, EachStyleTurnsOnItsSettings)
{
    QList<WCKPersonPtr> many;
    for (int i = 0; i < 90; ++i)
        many << named(QStringLiteral("Person"), QString::number(i));
    W window(many);
    QWidget *w = window.window();
    auto enabled = [w](const char *name) {
        QWidget *widget = w->findChild<QWidget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget && widget->isEnabled();
    };
    auto *slider = w->findChild<QSlider *>();
    ASSERT_NE(slider, nullptr);
    const struct
    {
        int tag;
        bool paper, margins, units, centring, pages;
    } cases[] = {{W::Cards, true, true, true, true, true},
                 {W::Lists, true, true, true, true, false},
                 {W::Envelopes, true, false, false, false, true},
                 {W::Labels, false, false, true, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        slider->setValue(slider->maximum());
        window.selectStyle(c.tag);
        EXPECT_EQ(slider->value(), slider->minimum());
        EXPECT_EQ(enabled("paperPopupButton"), c.paper);
        EXPECT_EQ(enabled("paperOrientationMatrix"), c.paper);
        for (const char *side : {"left", "top", "right", "bottom"}) {
            EXPECT_EQ(enabled((std::string(side) + "MargeTextField").c_str()), c.margins) << side;
            EXPECT_EQ(enabled((std::string(side) + "MargePopupButton").c_str()), c.units) << side;
        }
        EXPECT_EQ(enabled("horizontalCenterButton"), c.centring);
        EXPECT_EQ(enabled("verticalCenterButton"), c.centring);
        EXPECT_EQ(enabled("pageStepper"), c.pages);
        EXPECT_EQ(enabled("pageTextField"), c.pages);
    }
    // The list's printout has every page, its preview the first.
    window.selectListMode();
    EXPECT_EQ(pdfPages(window.previewPdf()), 1);
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("list.pdf")));
    ASSERT_TRUE(window.printOn(writer));
    QFile printed(dir.filePath(QStringLiteral("list.pdf")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_GT(pdfPages(printed.readAll()), 1);
    // Each style shows its own picture in the pop-up.
    QList<QImage> pictures;
    for (int i = 0; i < window.stylePopupButton()->count(); ++i) {
        const QIcon icon = window.stylePopupButton()->itemIcon(i);
        ASSERT_FALSE(icon.isNull()) << i;
        const QImage picture = icon.pixmap(16, 16).toImage();
        EXPECT_FALSE(pictures.contains(picture)) << i;
        pictures << picture;
    }
}

// A preview built again keeps the envelope or label sheet shown while it
// still exists; cards start again at their first page.
TEST_F(PrintWindow, ARebuiltPreviewKeepsTheEnvelopeShown)
{
    W window(contacts);
    QSpinBox *stepper = window.pdfView()->pageStepper();
    ASSERT_NE(stepper, nullptr);
    const struct
    {
        int tag;
        int after;
    } cases[] = {{W::Envelopes, 2}, {W::Cards, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        window.selectStyle(c.tag);
        ASSERT_GE(stepper->maximum(), 2);
        stepper->setValue(2);
        window.reloadPreview();
        EXPECT_EQ(stepper->value(), c.after);
        EXPECT_EQ(window.pdfView()->pageTextField()->text(), QString::number(c.after));
    }
}

// A page typed past the last: the last envelope or sheet, but the first
// card page.
TEST_F(PrintWindow, APageTypedPastTheEndShowsTheLastEnvelope)
{
    W window(contacts);
    QLineEdit *field = window.pdfView()->pageTextField();
    const struct
    {
        int tag;
        const char *typed;
        int shown;
    } cases[] = {{W::Envelopes, "9", 3}, {W::Envelopes, "2", 2}, {W::Cards, "9", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        window.selectStyle(c.tag);
        field->setText(QLatin1String(c.typed));
        Q_EMIT field->returnPressed();
        EXPECT_EQ(window.pdfView()->pageStepper()->value(), c.shown) << c.tag;
        EXPECT_EQ(field->text(), QString::number(c.shown)) << c.tag;
    }
}

// Labels stay on the sheet shown while the rebuilt preview still has it;
// fewer sheets than that page bring the stepper and the page field back
// to the first, and the total follows.
TEST_F(PrintWindow, FewerLabelSheetsThanThePageShownGoBackToTheFirst)
{
    W window(contacts);
    window.selectStyle(W::Labels);
    QSpinBox *stepper = window.pdfView()->pageStepper();
    QLabel *total = window.pdfView()->totalPageTextField();
    ASSERT_TRUE(stepper && total);
    // One contact a sheet: three sheets.
    window.labelsController()->setAPersonPerPage(true);
    ASSERT_EQ(stepper->maximum(), 3);
    EXPECT_TRUE(total->text().contains(QLatin1String("3"))) << total->text().toStdString();
    stepper->setValue(3);
    window.reloadPreview();
    EXPECT_EQ(stepper->value(), 3);
    // Every contact on one sheet.
    window.labelsController()->setAPersonPerPage(false);
    EXPECT_EQ(stepper->maximum(), 1);
    EXPECT_EQ(stepper->value(), 1);
    EXPECT_EQ(window.pdfView()->pageTextField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(total->text().contains(QLatin1String("1"))) << total->text().toStdString();
    EXPECT_FALSE(total->text().contains(QLatin1String("3"))) << total->text().toStdString();
}

// The envelope bar: only while the pointer is over the preview and the
// style allows it; its switch and buttons say what they do.
TEST_F(PrintWindow, TheEnvelopeBarShowsUnderThePointerWhenAllowed)
{
    W window(contacts);
    window.window()->show();
    WABKPDFView *view = window.pdfView();
    auto enter = [view] {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(view, &event);
    };
    auto leave = [view] {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(view, &event);
    };
    window.selectEnvelopMode();
    EXPECT_FALSE(view->modeButton()->isVisible()) << "not before the pointer comes";
    enter();
    EXPECT_TRUE(view->modeButton()->isVisible());
    leave();
    EXPECT_FALSE(view->modeButton()->isVisible());
    window.selectCardMode();
    enter();
    EXPECT_FALSE(view->modeButton()->isVisible()) << "cards allow no bar";
    // Back to envelopes with the pointer still over the view.
    window.selectEnvelopMode();
    EXPECT_TRUE(view->modeButton()->isVisible());
    EXPECT_EQ(view->modeButton()->text(), QStringLiteral("Show paper reference"));
    EXPECT_EQ(view->leftModeButton()->toolTip(), QStringLiteral("Put envelop to the left"));
    EXPECT_EQ(view->middleModeButton()->toolTip(), QStringLiteral("Put envelop to the middle"));
    EXPECT_EQ(view->rightModeButton()->toolTip(), QStringLiteral("Put envelop to the right"));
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

// Cancelled, a window its opener gave a parent goes, its preview cache
// with it.
TEST_F(PrintWindow, ACancelledWindowGoes)
{
    QObject opener;
    QPointer<W> window = new W(contacts);
    window->setParent(&opener);
    window->showWindow();
    const QString cache = window->previewPath();
    ASSERT_TRUE(QFile::exists(cache));
    window->cancelButtonActivated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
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

// A template keeps each margin in the unit it shows, and a new one is loaded
// at once: chosen, its style fixed, shown from the smallest zoom.
TEST_F(PrintWindow, ANewTemplateIsLoadedAndKeepsItsMarginUnits)
{
    openStore();
    W window(contacts, source.get());
    window.selectListMode();
    for (int side = 0; side < 4; ++side)
        window.setMarginUnit(side, WABKPrintGeometry::MarginUnit::Centimetres);
    ASSERT_TRUE(window.setMargins(QMarginsF(2, 2, 2, 2)));
    QSlider *zoom = window.pdfView()->zoomSlider();
    ASSERT_NE(zoom, nullptr);
    zoom->setValue(zoom->maximum());
    ASSERT_GT(zoom->value(), zoom->minimum());
    platform::ManagedObject *saved = window.templateSaveAs(QStringLiteral("Two centimetres"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(window.templateObject(), saved);
    EXPECT_FALSE(window.stylePopupButton()->isEnabled());
    EXPECT_EQ(zoom->value(), zoom->minimum());
    EXPECT_FALSE(window.isModified(saved));
    EXPECT_EQ(window.templatePopUpButton()->currentText(), QStringLiteral("Two centimetres"));

    W other(contacts, source.get());
    other.templateChange(saved);
    EXPECT_EQ(other.marginFields(), QMarginsF(2, 2, 2, 2));
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(other.marginUnit(side), WABKPrintGeometry::MarginUnit::Centimetres) << side;
    const QMarginsF points = other.printInfo().margins();
    for (qreal v : {points.left(), points.top(), points.right(), points.bottom()})
        EXPECT_NEAR(v, 56.6929133858, 1e-6);
    EXPECT_FALSE(other.isModified(saved));
    other.setLandscape(true);
    EXPECT_TRUE(other.isModified(saved)) << "a change after loading marks it";
}

// What keeps a name from being a new template's.
TEST(PrintTemplateName, EmptyOrTakenNamesAreRefused)
{
    const QStringList taken = {QStringLiteral("Wide")};
    const struct
    {
        const char *name;
        const char *problem;
    } cases[] = {{"", "Please, enter a name for the template"},
                 {"   ", "Please, enter a name for the template"}, // saving it would make nothing
                 {"Wide", "Please, enter another name for the template"},
                 {"wide", ""}, // letter case counts
                 {"Narrow", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(W::templateNameProblem(QLatin1String(c.name), taken), QLatin1String(c.problem)) << c.name;
}

// The template pop-up shows each template with its style's picture, another
// while it has changes; Save is on only then; the delete question says what
// it does, and Cancel keeps the template.
TEST_F(PrintWindow, TemplatesShowTheirStyleAndAskBeforeDeleting)
{
    openStore();
    W window(contacts, source.get());
    window.selectEnvelopMode();
    platform::ManagedObject *envelope = window.templateSaveAs(QStringLiteral("DL"));
    ASSERT_NE(envelope, nullptr);
    QComboBox *popup = window.templatePopUpButton();
    const int item = popup->findText(QStringLiteral("DL"));
    ASSERT_GT(item, 0);
    const QImage plain = popup->itemIcon(item).pixmap(16, 16).toImage();
    EXPECT_FALSE(plain.isNull());
    QAction save;
    platform::ResponderChain::bindAction(&save, "saveDocument:");
    EXPECT_FALSE(window.validateMenuItem(&save)) << "nothing to save yet";

    // Paging the envelopes marks the template.
    window.pdfView()->pageStepper()->setValue(2);
    EXPECT_TRUE(window.isModified(envelope));
    EXPECT_TRUE(window.validateMenuItem(&save));
    const int marked = popup->currentIndex();
    EXPECT_NE(popup->itemIcon(marked).pixmap(16, 16).toImage(), plain);

    QList<platform::AlertRequest> asked;
    int answer = 1; // Cancel
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request;
        return platform::AlertAnswer{answer, false};
    });
    EXPECT_FALSE(window.templateDelete());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().messageText, QStringLiteral("Are you sure you want to delete the print template “DL”?"));
    EXPECT_EQ(asked.front().informativeText, QStringLiteral("This action cannot be undone"));
    EXPECT_EQ(asked.front().buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_EQ(window.templateObject(), envelope);
    answer = 0;
    EXPECT_TRUE(window.templateDelete());
    EXPECT_EQ(window.templateObject(), nullptr);
    EXPECT_TRUE(window.templates().isEmpty());
}

// The labels start at 13 points, shown as "13 pt"; a typed size keeps its
// fraction in the labels and in the template saved, and a saved 12.5 comes
// back as 12.
TEST_F(PrintWindow, TheLabelSizeKeepsATypedFractionAndComesBackWhole)
{
    openStore();
    W window(contacts, source.get());
    WABKLabelsController *labels = window.labelsController();
    auto *size = labels->settingsView()->findChild<WABKFontSizeComboBox *>();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->currentText(), QStringLiteral("13 pt"));
    EXPECT_EQ(labels->settings().font.pointSize(), 13);
    window.selectLabelMode();
    size->lineEdit()->setText(QStringLiteral("12.5 pt"));
    Q_EMIT size->lineEdit()->editingFinished();
    EXPECT_EQ(labels->settings().font.pointSizeF(), 12.5);
    platform::ManagedObject *t = window.templateSaveAs(QStringLiteral("Sheet"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->valueForKey(QStringLiteral("fontSize")).toDouble(), 12.5);
    W other(contacts, source.get());
    other.templateChange(t);
    EXPECT_EQ(other.labelsController()->settings().font.pointSizeF(), 12);
}

// The cards pane's two buttons, each showing the check box it leaves,
// tick every field or none.
TEST_F(PrintWindow, TheCardsAllAndNoneButtonsTickEveryField)
{
    W window(contacts);
    QWidget *pane = window.cardsController()->settingsView();
    auto *all = pane->findChild<QPushButton *>(QStringLiteral("allButton"));
    auto *none = pane->findChild<QPushButton *>(QStringLiteral("noneButton"));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(none, nullptr);
    const QImage ticked = all->icon().pixmap(16, 16).toImage(), empty = none->icon().pixmap(16, 16).toImage();
    EXPECT_FALSE(ticked.isNull());
    EXPECT_NE(ticked, empty);
    all->click();
    EXPECT_EQ(window.cardsController()->settings().properties.size(), WABKCardsCanvasController::fieldAttributes().size());
    none->click();
    EXPECT_TRUE(window.cardsController()->settings().properties.isEmpty());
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

// The remove button works while one column row is chosen, also after an
// edit of that row reloads the table: a lock ticked, a width typed.
TEST_F(PrintWindow, TheRemoveButtonFollowsTheChosenColumnRow)
{
    W window(contacts);
    window.selectListMode();
    WABKListContactPrintController *list = window.listController();
    QTableWidget *table = list->attributesTableView();
    EXPECT_FALSE(list->removeButton()->isEnabled());
    table->selectRow(2);
    EXPECT_TRUE(list->removeButton()->isEnabled());
    const struct
    {
        const char *edit;
        std::function<void()> run;
    } edits[] = {
        {"lock ticked", [&] { table->item(2, 2)->setCheckState(Qt::Checked); }},
        {"lock unticked", [&] { table->item(2, 2)->setCheckState(Qt::Unchecked); }},
        {"width typed", [&] { table->item(2, 1)->setText(QStringLiteral("30")); }},
        {"width refused", [&] { table->item(2, 1)->setText(QStringLiteral("0")); }},
    };
    for (const auto &e : edits) {
        e.run();
        EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1) << e.edit;
        EXPECT_TRUE(list->removeButton()->isEnabled()) << e.edit;
    }
    EXPECT_TRUE(list->columns().locks == (QList<bool>{false, false, false, false}));
    EXPECT_EQ(list->columns().widths.at(2), 30);
    list->removeButton()->click();
    EXPECT_EQ(list->columns().count(), 3);
    table->clearSelection();
    EXPECT_FALSE(list->removeButton()->isEnabled());
}

// The list's font item starts at the stored "IndexContactFont"; a ticked
// title with a text heads the table, in Helvetica 2 points larger with the
// large font; unticked, or ticked without a text, there is no title.
TEST_F(PrintWindow, TheListsFontStartsAtTheStoredChoiceAndSizesTheTitle)
{
    const QString title = QStringLiteral("Staff list");
    auto titleHeight = [&](const QByteArray &pdf) -> qreal {
        QByteArray copy = pdf;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        const QString text = document.getAllText(0).text();
        const qsizetype at = text.indexOf(title);
        if (at < 0)
            return 0;
        return document.getSelectionAtIndex(0, int(at), int(title.size())).boundingRectangle().height();
    };
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    QList<qreal> heights;
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        defaults.setInteger(stored, QStringLiteral("IndexContactFont"));
        W window(contacts);
        window.selectListMode();
        WABKListContactPrintController *list = window.listController();
        auto *font = list->settingsView()->findChild<QComboBox *>(QStringLiteral("fontPopupButton"));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->currentIndex(), stored);
        EXPECT_EQ(list->settings().largeFont, stored == 1);
        auto *showTitle = list->settingsView()->findChild<QCheckBox *>(QStringLiteral("showTitleButton"));
        auto *titleText = list->settingsView()->findChild<QLineEdit *>(QStringLiteral("titleTextField"));
        ASSERT_TRUE(showTitle && titleText);
        EXPECT_FALSE(titleText->isEnabled());
        showTitle->setChecked(true);
        EXPECT_TRUE(titleText->isEnabled());
        window.reloadPreview();
        EXPECT_EQ(titleHeight(window.previewPdf()), 0) << "a title needs a text";
        titleText->setText(title);
        window.reloadPreview();
        heights << titleHeight(window.previewPdf());
        EXPECT_GT(heights.last(), 0);
        showTitle->setChecked(false);
        window.reloadPreview();
        EXPECT_EQ(titleHeight(window.previewPdf()), 0) << "unticked";
    }
    defaults.removeObjectForKey(QStringLiteral("IndexContactFont"));
    ASSERT_EQ(heights.size(), 2);
    EXPECT_NEAR(heights.at(1) / heights.at(0), 15.0 / 13.0, 0.06);
}

TEST_F(PrintWindow, EnvelopeSizesFillTheBlocksInTheShownUnit)
{
    W window(contacts);
    WABKEnveloppePrintController *envelopes = window.enveloppeController();
    // The sizes come as a menu of their groups; ISO C6 is chosen at first.
    EXPECT_EQ(envelopes->layoutPopUpButton()->currentText(), QStringLiteral("ISO C6"));
    {
        QMenu menu;
        envelopes->fillSizeMenu(&menu);
        QStringList groups, ticked;
        for (QAction *group : menu.actions()) {
            ASSERT_NE(group->menu(), nullptr) << group->text().toStdString();
            groups << group->text();
            for (QAction *size : group->menu()->actions())
                if (size->isChecked())
                    ticked << group->text() + QLatin1Char('/') + size->text();
        }
        EXPECT_TRUE(groups.contains(QStringLiteral("International Envelopes"))) << groups.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(groups.removeDuplicates(), 0);
        EXPECT_EQ(ticked, QStringList{QStringLiteral("International Envelopes/ISO C6")});
    }
    // Both blocks start in the system font at 13 points.
    for (const QFont &font : {envelopes->settings().senderFont, envelopes->settings().recipientFont}) {
        EXPECT_EQ(font.pointSize(), 13);
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QGuiApplication::font()).family());
    }
    envelopes->setUnits(1);
    ASSERT_TRUE(envelopes->chooseSize(QStringLiteral("International Envelopes"), QStringLiteral("ISO DL")));
    EXPECT_EQ(envelopes->blocks().sender, QRectF(5, 5, 132, 33));
    EXPECT_EQ(envelopes->blocks().recipient, QRectF(77, 44, 110, 55));
    envelopes->setUnits(0);
    // The fields show two decimals.
    EXPECT_NEAR(envelopes->blocks().sender.left(), 14.17322826385498, 0.005);
    EXPECT_NEAR(envelopes->blocks().recipient.width(), 0.5 * 220 * 2.83464566929, 0.005);
    // The envelope's own measures show in the unit too.
    auto measure = [&window](const char *name) {
        auto *field = window.window()->findChild<QLineEdit *>(QLatin1String(name));
        return field ? field->text() : QStringLiteral("(none)");
    };
    EXPECT_EQ(measure("envelopWidthTextField"), QStringLiteral("623.62"));
    EXPECT_EQ(measure("envelopHeightTextField"), QStringLiteral("311.81"));
    envelopes->setUnits(1);
    EXPECT_EQ(measure("envelopWidthTextField"), QStringLiteral("220.00"));
    EXPECT_FALSE(envelopes->chooseSize(QStringLiteral("International Envelopes"), QStringLiteral("ISO Z9")));
    for (int i = 0; i < 4; ++i)
        envelopes->rotateEnveloppeCW();
    EXPECT_EQ(envelopes->rotateCount(), 0);
    envelopes->rotateEnveloppeCCW();
    EXPECT_EQ(envelopes->rotateCount(), 3);
}

// No place is chosen at first; showing the paper reference then puts the
// envelope in the middle and turns the middle button on.
TEST_F(PrintWindow, ThePaperReferenceStartsWithTheEnvelopeInTheMiddle)
{
    W window(contacts);
    window.selectEnvelopMode();
    WABKPDFView *view = window.pdfView();
    EXPECT_EQ(view->paperPosition(), -1);
    view->modeButton()->setChecked(true);
    EXPECT_EQ(view->paperPosition(), 1);
    const QList<const WEKPage *> printed = window.buildPages(true);
    ASSERT_FALSE(printed.isEmpty());
    const QRectF envelope = static_cast<const EnvelopView *>(printed.front())->envelopeRect();
    EXPECT_EQ(envelope.x(), std::trunc((window.printInfo().paperSize().width() - envelope.width()) / 2));
}

// Without the paper reference the preview shows the envelope alone and the
// printout puts it in the middle of the sheet; with it, both show it where
// its position button says.
TEST_F(PrintWindow, TheEnvelopeLiesWhereThePaperReferenceSays)
{
    W window(contacts);
    window.selectEnvelopMode();
    WABKPDFView *view = window.pdfView();
    const QSizeF paper = window.printInfo().paperSize();
    const struct
    {
        bool reference;
        int position;
        double x; // of the envelope, as a share of the room left on the sheet
        bool previewOnPaper;
    } cases[] = {{false, 0, 0.5, false}, {false, 2, 0.5, false}, {true, 0, 0, true}, {true, 1, 0.5, true}, {true, 2, 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.reference << " " << c.position);
        view->modeButton()->setChecked(c.reference);
        view->setPaperPosition(c.position);
        window.reloadPreview();
        QByteArray copy = window.previewPdf();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        const QList<const WEKPage *> printed = window.buildPages(true);
        ASSERT_FALSE(printed.isEmpty());
        const QRectF envelope = static_cast<const EnvelopView *>(printed.front())->envelopeRect();
        EXPECT_EQ(envelope.x(), std::trunc(c.x * (paper.width() - envelope.width())));
        const QSizeF page = document.pagePointSize(0);
        if (c.previewOnPaper) {
            EXPECT_NEAR(page.width(), paper.width(), 1);
            EXPECT_NEAR(page.height(), paper.height(), 1);
        } else {
            EXPECT_NEAR(page.width(), envelope.width(), 1);
            EXPECT_NEAR(page.height(), envelope.height(), 1);
        }
    }
}

// A saved layout the sheet no longer holds keeps its name in the pop-up and
// prints as the sheet's first layout; a saved sheet the catalogue lacks
// leaves the sheet shown.
TEST_F(PrintWindow, ALayoutNoLongerInTheCatalogueKeepsItsName)
{
    W window(contacts);
    WABKLabelsController *labels = window.labelsController();
    QComboBox *paper = labels->paperFormatPopUpButton();
    QComboBox *layouts = labels->layoutNamePopUpButton();
    ASSERT_GT(layouts->count(), 1);
    const QString sheet = paper->currentText();
    const QString first = layouts->itemText(0);
    const QString second = layouts->itemText(1);
    ASSERT_TRUE(labels->selectLayout(sheet, second));
    EXPECT_FALSE(labels->selectLayout(sheet, QStringLiteral("9 x 99 (gone)")));
    EXPECT_EQ(layouts->currentText(), QStringLiteral("9 x 99 (gone)"));
    EXPECT_EQ(labels->layout().name, first);
    EXPECT_FALSE(labels->selectLayout(QStringLiteral("No such sheet"), second));
    EXPECT_EQ(paper->currentText(), sheet);
    // The saved layout's name is still chosen on the sheet kept.
    EXPECT_EQ(layouts->currentText(), second);
    EXPECT_EQ(labels->layout().name, second);
}

TEST_F(PrintWindow, CentringPlacesPrintedCardsAndListsInTheMiddle)
{
    W window(contacts);
    const QSizeF printable = window.printInfo().printableRect().size();
    struct Case
    {
        int style;
        bool horizontally, vertically;
    } cases[] = {{W::Cards, true, false}, {W::Cards, false, true}, {W::Cards, true, true},
                 {W::Lists, false, true}, {W::Lists, true, true}};
    for (const Case &c : cases) {
        window.selectStyle(c.style);
        window.setCentred(false, false);
        const QImage plain = renderedPreview(window.previewPdf());
        window.setCentred(c.horizontally, c.vertically);
        const QList<const WEKPage *> pages = window.buildPages(true);
        ASSERT_FALSE(pages.isEmpty());
        const auto *moved = dynamic_cast<const WABKCentredPage *>(pages.front());
        ASSERT_NE(moved, nullptr) << c.style;
        EXPECT_EQ(moved->frame().size(), printable);
        // The used extent sits in the middle along each axis asked for.
        const QSizeF used = WABKCentredPage::contentSize(moved->page());
        EXPECT_NEAR(moved->offset().x(), c.horizontally ? (printable.width() - used.width()) / 2 : 0, 1e-6) << c.style;
        EXPECT_NEAR(moved->offset().y(), c.vertically ? (printable.height() - used.height()) / 2 : 0, 1e-6) << c.style;
        if (c.horizontally) {
            EXPECT_GT(moved->offset().x(), c.style == W::Cards ? 20 : 5) << c.style;
        }
        // A table's footer (page numbers) stands low on its page: it moves less.
        if (c.vertically) {
            EXPECT_GT(moved->offset().y(), c.style == W::Cards ? 100 : 10) << c.style;
        }
        const QPointF printed = moved->offset(); // the pages go with the next build
        // The preview is made with the centring off, but for a list's
        // centring across: cards show at the margins, a list moves only
        // sideways.
        const auto *previewed = dynamic_cast<const WABKCentredPage *>(window.buildPages(false).front());
        ASSERT_NE(previewed, nullptr) << c.style;
        EXPECT_TRUE(previewed->isOutlined());
        const bool across = c.style == W::Lists && c.horizontally;
        EXPECT_NEAR(previewed->offset().x(), across ? printed.x() : 0, 1e-6) << c.style;
        EXPECT_EQ(previewed->offset().y(), 0) << c.style;
        const QImage shown = renderedPreview(window.previewPdf());
        if (across)
            EXPECT_NE(shown, plain) << c.style;
        else
            EXPECT_EQ(shown, plain) << c.style;
        // The first card's name stays at the top left of the printable area.
        if (c.style == W::Cards) {
            EXPECT_TRUE(inkIn(shown, QRect(38, 38, 30, 14)));
        }
    }
    // Envelopes and labels keep their own place on the sheet.
    window.selectEnvelopMode();
    EXPECT_FALSE(window.buildPages(false).isEmpty());
    EXPECT_EQ(dynamic_cast<const WABKCentredPage *>(window.buildPages(false).front()), nullptr);
    // Without centring a list stays at the top left: printed as it is, and
    // previewed in its outline without moving.
    window.selectListMode();
    window.setCentred(false, false);
    EXPECT_EQ(dynamic_cast<const WABKCentredPage *>(window.buildPages(true).front()), nullptr);
    const auto *outlined = dynamic_cast<const WABKCentredPage *>(window.buildPages(false).front());
    ASSERT_NE(outlined, nullptr);
    EXPECT_TRUE(outlined->isOutlined());
    EXPECT_EQ(outlined->offset(), QPointF());
}

TEST_F(PrintWindow, FontsColoursAndPicturesPrintAndKeepInTemplates)
{
    openStore();
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    // A family other than the defaults, as the font database names it.
    const QString family = anotherFamily();
    ASSERT_FALSE(family.isEmpty());

    W window(contacts, source.get());
    window.selectLabelMode();
    WABKLabelsController *labels = window.labelsController();
    labels->setLabelsFontFamily(family);
    labels->setLabelsFontColor(QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(labels->setLabelsImagePath(picture));
    EXPECT_EQ(labels->labelsImageChooser()->nameField()->text(), QStringLiteral("logo.png"));
    EXPECT_TRUE(labels->labelsImageChooser()->removeButton()->isEnabled());
    EXPECT_EQ(labels->settings().font.family(), family);
    EXPECT_EQ(labels->settings().color, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(labels->settings().image.size(), QSize(30, 30));
    platform::ManagedObject *sheet = window.templateSaveAs(QStringLiteral("Sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->valueForKey(QStringLiteral("fontName")), family);
    EXPECT_EQ(sheet->valueForKey(QStringLiteral("fontColor")), QStringLiteral("#123456"));
    EXPECT_EQ(sheet->valueForKey(QStringLiteral("imagePath")), picture);

    window.templateNoSettings();
    window.selectEnvelopMode();
    WABKEnveloppePrintController *envelopes = window.enveloppeController();
    envelopes->enveloppeFontNamePopUpButton()->setCurrentFont(QFont(family));
    envelopes->enveloppeRecipientFontColorWell()->setColor(Qt::blue);
    envelopes->enveloppeFontColorWell()->setColor(Qt::darkGreen);
    EXPECT_TRUE(envelopes->setSenderImagePath(picture));
    EXPECT_EQ(envelopes->settings().senderFont.family(), family);
    EXPECT_EQ(envelopes->settings().recipientColor, QColor(Qt::blue));
    EXPECT_FALSE(envelopes->settings().image.isNull());
    // The sender's controls follow the sender switch.
    envelopes->printMeSwitchButton()->setChecked(false);
    EXPECT_FALSE(envelopes->enveloppeFontColorWell()->isEnabled());
    EXPECT_FALSE(envelopes->enveloppeImageChooser()->isEnabled());
    envelopes->printMeSwitchButton()->setChecked(true);
    EXPECT_TRUE(envelopes->enveloppeImageChooser()->isEnabled());
    platform::ManagedObject *envelope = window.templateSaveAs(QStringLiteral("Envelope"));
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(envelope->valueForKey(QStringLiteral("recipientFontColor")), QStringLiteral("#0000FF"));
    EXPECT_EQ(envelope->valueForKey(QStringLiteral("fontName")), family);

    window.templateNoSettings();
    window.selectListMode();
    WABKListContactPrintController *list = window.listController();
    list->colorWell(QStringLiteral("headerColor"))->setColor(QColor(0xFF, 0xCC, 0x00));
    list->colorWell(QStringLiteral("fontColor"))->setColor(QColor(0x33, 0x33, 0x99));
    EXPECT_EQ(list->settings().headerColor, QColor(0xFF, 0xCC, 0x00));
    platform::ManagedObject *table = window.templateSaveAs(QStringLiteral("Table"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->valueForKey(QStringLiteral("headerColor")), QStringLiteral("#FFCC00"));
    EXPECT_EQ(table->valueForKey(QStringLiteral("alternateColor")),
              platform::hexadecimalCode(WFKColorAdditions::alternateRowBlueColor()));
    // The header tint reaches the page.
    const QImage page = renderedPreview(window.previewPdf());
    bool tinted = false;
    for (int y = 0; y < page.height() / 3 && !tinted; ++y)
        tinted = QColor(page.pixel(page.width() / 2, y)) == QColor(0xFF, 0xCC, 0x00);
    EXPECT_TRUE(tinted);

    // A fresh window takes all of them back.
    W other(contacts, source.get());
    other.templateChange(sheet);
    EXPECT_EQ(other.labelsController()->settings().font.family(), family);
    EXPECT_EQ(other.labelsController()->settings().color, QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(other.labelsController()->settings().image.isNull());
    other.templateChange(envelope);
    EXPECT_EQ(other.enveloppeController()->settings().senderFont.family(), family);
    EXPECT_EQ(other.enveloppeController()->settings().recipientColor, QColor(Qt::blue));
    EXPECT_EQ(other.enveloppeController()->settings().senderColor, QColor(Qt::darkGreen));
    EXPECT_FALSE(other.enveloppeController()->settings().image.isNull());
    other.templateChange(table);
    EXPECT_EQ(other.listController()->settings().headerColor, QColor(0xFF, 0xCC, 0x00));
    EXPECT_EQ(other.listController()->settings().fontColor, QColor(0x33, 0x33, 0x99));
    EXPECT_FALSE(other.isModified(table));

    // A picture that cannot be read counts as none; removing it clears it.
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_FALSE(labels->setLabelsImagePath(broken));
    EXPECT_TRUE(labels->settings().image.isNull());
    EXPECT_EQ(labels->labelsImageChooser()->nameField()->text(), WABKMergeResources::localized(QStringLiteral("none")));
    EXPECT_FALSE(labels->labelsImageChooser()->removeButton()->isEnabled());
    labels->setLabelsImagePath(picture);
    labels->labelsImageChooser()->removeButton()->click();
    EXPECT_TRUE(labels->settings().image.isNull());
    EXPECT_TRUE(labels->labelsImageChooser()->path().isEmpty());
    // Removed, the labels' picture reads "None"; the envelope's "none".
    EXPECT_EQ(labels->labelsImageChooser()->nameField()->text(), QStringLiteral("None"));
    WABKPictureChooser *sender = window.enveloppeController()->enveloppeImageChooser();
    sender->setPath(picture);
    sender->removeButton()->click();
    EXPECT_EQ(sender->nameField()->text(), QStringLiteral("none"));

    // A chosen file that is no picture gives no picture. The envelope
    // forgets the file ("none", nothing to remove); the labels keep its
    // path, name it and can remove it.
    const QString notAPicture = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const struct
    {
        WABKPictureChooser *chooser;
        QString path, name;
        bool removable;
    } chosen[] = {{sender, QString(), QStringLiteral("none"), false},
                  {labels->labelsImageChooser(), notAPicture, QStringLiteral("notes.png"), true}};
    for (const auto &c : chosen) {
        EXPECT_FALSE(c.chooser->setChosenPath(notAPicture));
        EXPECT_TRUE(c.chooser->image().isNull());
        EXPECT_EQ(c.chooser->path(), c.path);
        EXPECT_EQ(c.chooser->nameField()->text(), c.name);
        EXPECT_EQ(c.chooser->removeButton()->isEnabled(), c.removable);
    }
    labels->labelsImageChooser()->removeButton()->click();
    EXPECT_TRUE(labels->labelsImageChooser()->path().isEmpty());
    EXPECT_FALSE(labels->labelsImageChooser()->removeButton()->isEnabled());
}

// The template pop-up lists, as it opens, what another print window saved
// or deleted meanwhile.
TEST_F(PrintWindow, TheTemplatePopUpListsAnotherWindowsTemplatesAsItOpens)
{
    openStore();
    W first(contacts, source.get());
    W second(contacts, source.get());
    ASSERT_NE(first.templateSaveAs(QStringLiteral("Shared")), nullptr);
    QComboBox *popup = second.templatePopUpButton();
    EXPECT_EQ(popup->findText(QStringLiteral("Shared")), -1);
    popup->showPopup();
    EXPECT_GT(popup->findText(QStringLiteral("Shared")), 0);
    popup->hidePopup();

    second.templateChange(second.templates().value(0));
    ASSERT_NE(second.templateObject(), nullptr);
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    EXPECT_TRUE(first.templateDelete());
    popup->showPopup();
    EXPECT_EQ(popup->findText(QStringLiteral("Shared")), -1);
    EXPECT_EQ(second.templateObject(), nullptr) << "the deleted template is no longer the chosen one";
    popup->hidePopup();
}

TEST_F(PrintWindow, ListWellsAndPropertyPopUps)
{
    W window(contacts);
    window.selectListMode();
    WABKListContactPrintController *list = window.listController();
    // Separator and tint wells work while their check box is on.
    for (const auto &[box, well] : {std::pair{list->verticalButton(), "verticalSeparatorColor"},
                                    std::pair{list->horizontalButton(), "horizontalSeparatorColor"},
                                    std::pair{list->alternateButton(), "alternateColor"}}) {
        box->setChecked(false);
        EXPECT_FALSE(list->colorWell(QLatin1String(well))->isEnabled()) << well;
        box->setChecked(true);
        EXPECT_TRUE(list->colorWell(QLatin1String(well))->isEnabled()) << well;
    }
    // A column's pop-up offers its own property and those no column shows.
    const QStringList offered = list->offeredProperties(0);
    EXPECT_TRUE(offered.contains(list->columns().properties.at(0)));
    EXPECT_FALSE(offered.contains(list->columns().properties.at(1)));
    EXPECT_EQ(offered.size(), 36 - 3);
    auto *popup = qobject_cast<QComboBox *>(list->attributesTableView()->cellWidget(0, 0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->count(), 36);
    EXPECT_EQ(popup->currentData().toString(), list->columns().properties.at(0));
    // The property and width cells are written at 11 points.
    EXPECT_EQ(popup->font().pixelSize(), 11);
    EXPECT_EQ(list->attributesTableView()->item(0, 1)->font().pixelSize(), 11);
    EXPECT_FALSE(list->setColumnProperty(0, list->columns().properties.at(1))) << "a property shows once";
    EXPECT_TRUE(list->setColumnProperty(0, QStringLiteral("emailHome")));
    EXPECT_EQ(list->columns().properties.at(0), QStringLiteral("emailHome"));
    EXPECT_EQ(list->columns().widths.at(0), 30) << "the width stays";
    EXPECT_FALSE(list->setColumnProperty(0, QStringLiteral("no such property")));
}

TEST_F(PrintWindow, WindowToGallery)
{
    W window(contacts);
    window.window()->resize(1000, 760);
    window.window()->show();
    QDir().mkpath(galleryDirectory());
    const std::pair<int, const char *> styles[] = {
        {W::Envelopes, "contact-print-window.png"},
        {W::Labels, "contact-print-window-labels.png"},
        {W::Lists, "contact-print-window-list.png"},
        {W::Cards, "contact-print-window-cards.png"}};
    for (const auto &[style, name] : styles) {
        window.selectStyle(style);
        QCoreApplication::processEvents();
        const QImage image = window.window()->grab().toImage();
        image.save(galleryDirectory() + QStringLiteral("/") + QLatin1String(name));
        EXPECT_FALSE(image.isNull());
    }
    // The labels' size box, beside the font pop-up, shows its "13 pt" whole.
    window.selectStyle(W::Labels);
    QCoreApplication::processEvents();
    const auto *size = window.labelsController()->settingsView()->findChild<QComboBox *>(QStringLiteral("labelsFontSizeComboBox"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->currentText(), QStringLiteral("13 pt"));
    EXPECT_GE(size->lineEdit()->width(), size->lineEdit()->fontMetrics().horizontalAdvance(size->currentText()))
        << size->lineEdit()->width();
    window.selectEnvelopMode();
    // The envelope bar shows while the pointer is over the preview.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(window.pdfView(), &enter);
    EXPECT_TRUE(window.pdfView()->modeButton()->isVisible());
    // The bar lies across the bottom of the preview, below the page, not on it.
    QCoreApplication::processEvents();
    const WABKPDFView *view = window.pdfView();
    const QRect bar = view->modeButton()->parentWidget()->geometry();
    EXPECT_EQ(bar, WABKPDFView::toolbarFrame(view->size()));
    ASSERT_FALSE(view->drawnSheetRect().isEmpty());
    EXPECT_LT(view->drawnSheetRect().bottom(), bar.top());
    EXPECT_TRUE(QRectF(view->rect()).contains(view->drawnSheetRect()));
    window.pdfView()->grab().save(galleryDirectory() + QStringLiteral("/contact-print-envelope-bar.png"));
}

// Every action of the bar is announced once; the positions stay one at a
// time, and the switch only turns them on and off.
TEST(PrintPreviewBar, AnnouncesEachActionOnce)
{
    WABKPDFView view;
    view.resize(513, 462);
    QObject context;
    int announced = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, WABKPDFViewSomethingChangedNotification, &view, [&announced](const auto &) { ++announced; });
    const auto announcedBy = [&announced](const std::function<void()> &action) {
        const int before = announced;
        action();
        return announced - before;
    };
    EXPECT_FALSE(view.leftModeButton()->isEnabled());
    EXPECT_EQ(announcedBy([&] { view.modeButton()->click(); }), 1);
    EXPECT_TRUE(view.middleModeButton()->isEnabled());
    EXPECT_EQ(announcedBy([&] { view.leftModeButton()->click(); }), 1);
    EXPECT_EQ(announcedBy([&] { view.middleModeButton()->click(); }), 1);
    EXPECT_EQ(view.paperPosition(), 1);
    EXPECT_FALSE(view.leftModeButton()->isChecked());
    EXPECT_FALSE(view.rightModeButton()->isChecked());
    // A view nobody re-aimed announces its quarter turns too.
    EXPECT_EQ(announcedBy([&] { view.rotateCWButton()->click(); }), 1);
    EXPECT_EQ(announcedBy([&] { view.rotateCCWButton()->click(); }), 1);
    // Off: the positions are disabled and keep their states.
    EXPECT_EQ(announcedBy([&] { view.modeButton()->click(); }), 1);
    EXPECT_FALSE(view.middleModeButton()->isEnabled());
    EXPECT_TRUE(view.middleModeButton()->isChecked());
}

// In the print window the quarter turns turn the envelope, once a click.
TEST_F(PrintWindow, TheBarsQuarterTurnsTurnTheEnvelope)
{
    W window(contacts);
    window.selectEnvelopMode();
    WABKEnveloppePrintController *envelopes = window.enveloppeController();
    const QSizeF upright = window.buildPages(false).front()->frame().size();
    window.pdfView()->rotateCWButton()->click();
    EXPECT_EQ(envelopes->rotateCount(), 1);
    EXPECT_EQ(window.buildPages(false).front()->frame().size(), upright.transposed());
    window.pdfView()->rotateCCWButton()->click();
    window.pdfView()->rotateCCWButton()->click();
    EXPECT_EQ(envelopes->rotateCount(), 3);
}

// The envelope bar's panel: 10 points in from each side, 5 above the
// bottom edge, 34 high.
TEST(PrintPreviewBar, LiesAcrossTheBottomOfThePreview)
{
    EXPECT_EQ(WABKPDFView::toolbarFrame(QSize(513, 462)), QRect(10, 462 - 39, 493, 34));
    EXPECT_EQ(WABKPDFView::toolbarFrame(QSize(300, 200)), QRect(10, 161, 280, 34));
}

#include "ContactPrintWindowTest.moc"

// The font size boxes of the label and envelope panes offer the usual sizes
// and take a typed size; text that is no size leaves the last one.
TEST(PrintFontSizeBox, OffersTheUsualSizesAndTakesATypedOne)
{
    EXPECT_EQ(WABKFontSizeComboBox::offeredSizes(),
              (QList<int>{6, 8, 9, 10, 12, 13, 14, 16, 18, 20, 24, 36, 48, 72}));
    const struct {
        const char *text;
        std::optional<double> size;
    } cases[] = {{"18", 18}, {" 12.6 ", 12.6}, {"12.5", 12.5}, {"11 pt", 11}, {"13 pt", 13}, {"0", std::nullopt},
                 {"0.5", std::nullopt}, {"-4", std::nullopt}, {"1000", std::nullopt}, {"abc", std::nullopt},
                 {"", std::nullopt}, {"nan", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(WABKFontSizeComboBox::sizeFromText(QString::fromLatin1(c.text)), c.size) << c.text;

    WABKFontSizeComboBox box;
    EXPECT_EQ(box.count(), 14);
    EXPECT_EQ(box.value(), 13);
    QList<double> changes;
    QObject::connect(&box, &WABKFontSizeComboBox::valueChanged, [&](double size) { changes << size; });
    box.setCurrentIndex(box.findText(QStringLiteral("24")));
    Q_EMIT box.textActivated(QStringLiteral("24"));
    box.lineEdit()->setText(QStringLiteral("17"));
    Q_EMIT box.lineEdit()->editingFinished();
    box.lineEdit()->setText(QStringLiteral("big"));
    Q_EMIT box.lineEdit()->editingFinished();
    EXPECT_EQ(changes, (QList<double>{24, 17}));
    EXPECT_EQ(box.value(), 17);
    EXPECT_EQ(box.currentText(), QStringLiteral("17")) << "the refused text is put back";
    // A fraction is kept as typed; the whole points are what the envelopes take.
    box.lineEdit()->setText(QStringLiteral("12.5 pt"));
    Q_EMIT box.lineEdit()->editingFinished();
    EXPECT_EQ(box.pointSize(), 12.5);
    EXPECT_EQ(box.value(), 12);
}

// A list longer than a page prints every page with its number against the
// number of pages the whole printout took, not the first page's estimate.
TEST_F(PrintWindow, EveryPrintedListPageCountsThePagesOfTheWholeList)
{
    QList<WCKPersonPtr> many;
    for (int i = 0; i < 200; ++i)
        many << named(QStringLiteral("Person%1").arg(i), QStringLiteral("Doe"));
    W window(many);
    window.selectListMode();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    {
        QPdfWriter writer(path);
        ASSERT_TRUE(window.printOn(writer));
    }
    QPdfDocument printed;
    ASSERT_EQ(printed.load(path), QPdfDocument::Error::None);
    const int pages = printed.pageCount();
    ASSERT_GT(pages, 2);
    QStringList seen;
    for (int i = 0; i < pages; ++i) {
        QStringList lines;
        for (const QString &line : printed.getAllText(i).text().split(QLatin1Char('\n')))
            lines << line.trimmed();
        const QString number = QStringLiteral("%1/%2").arg(i + 1).arg(pages);
        EXPECT_TRUE(lines.contains(number)) << i << ": " << lines.mid(0, 3).join(QLatin1Char('|')).toStdString();
        seen << lines.filter(QStringLiteral("Person")).mid(0, 1);
    }
    // Every page goes on with the list where the page before stopped.
    ASSERT_EQ(seen.size(), pages);
    EXPECT_TRUE(seen.first().contains(QLatin1String("Person0"))) << seen.first().toStdString();
    EXPECT_EQ(seen.removeDuplicates(), 0);
}
