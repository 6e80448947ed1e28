// The communication and project print windows: record count, templates in
// the kind's store, the preview of one page with its label and margin
// frame, the printout's pages, and the window releasing itself.

#include "WABCardsComPrintController.h"
#include "WABCardsProjectPrintController.h"
#include "WABComPrintController.h"
#include "WABPrintTemplateStore.h"
#include "WABProjectPrintController.h"
#include "WABRecordPrintLauncher.h"
#include "WCLKPrintTemplateModel.h"
#include "WTKPDFView.h"

#include "WCMKConstants.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/ShownMessageBox.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

WABComCardRecord call(int n)
{
    WABComCardRecord r;
    r.kind = WABComKind::Call;
    r.subject = QStringLiteral("Call %1").arg(n);
    r.date = QDateTime(QDate(2026, 3, 1 + n), QTime(10, 0));
    r.values = {{kWCMKCallDurationProperty, 3725}, {kWCMKCallModeProperty, 2}};
    r.comment = QStringLiteral("Asked for the quote of week %1").arg(n);
    return r;
}

QList<WABComCardRecord> calls(int count)
{
    QList<WABComCardRecord> records;
    for (int i = 0; i < count; ++i)
        records << call(i + 1);
    return records;
}

void clearStores()
{
    WABComPrintModel::resetSharedInstance();
    WABProjectPrintModel::resetSharedInstance();
    QDir folder(paths::applicationSupportFolder());
    for (const QString &name : folder.entryList({QStringLiteral("*PrintTemplate*")}, QDir::Files))
        folder.remove(name);
}

class RecordPrintWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearStores();
        Alert::setResponder([this](const AlertRequest &request) {
            alerts << request.messageText;
            return AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        // Alerts are answered on the event loop: let them come before the
        // fixture they write into goes.
        QCoreApplication::processEvents();
        Alert::setResponder({});
        clearStores();
    }
    QStringList alerts;
};

bool hasLabel(QWidget *window, const QString &text)
{
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->text() == text)
            return true;
    return false;
}

QString pdfText(const QString &path, int page)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    return document.getAllText(page).text();
}

} // namespace

TEST_F(RecordPrintWindow, CountLabelPerKind)
{
    struct Case
    {
        int count;
        const char *label;
    };
    for (const Case &c : {Case{0, "0 Communications"}, Case{1, "1 Communication"}, Case{3, "3 Communications"}}) {
        WABComPrintController window(calls(c.count), nullptr);
        EXPECT_TRUE(hasLabel(window.window(), QString::fromLatin1(c.label))) << c.label;
    }
    WABProjectPrintController one(QList<WABProjectCardRecord>{WABProjectCardRecord{}}, nullptr);
    EXPECT_TRUE(hasLabel(one.window(), QStringLiteral("1 Project")));
    WABProjectPrintController two(QList<WABProjectCardRecord>(2), nullptr);
    EXPECT_TRUE(hasLabel(two.window(), QStringLiteral("2 Projects")));
}

TEST_F(RecordPrintWindow, TemplatesSaveApplyAndSaveAsInTheKindsStore)
{
    WABPrintTemplateStore *store = WABComPrintModel::sharedInstance();
    ASSERT_TRUE(store->primaryStore());
    WABComPrintController window(calls(2), store);
    window.cardsController()->setTicked(kWCMKSmsContentProperty, true);
    window.setMarginUnit(Qt::LeftEdge, WCLKMarginUnit::Centimeters);
    EXPECT_EQ(window.editMargin(Qt::LeftEdge, QStringLiteral("2")), WCLKMarginFault::None);
    EXPECT_NEAR(window.pageLayout().margins(QPageLayout::Point).left(), 56.6929133858, 1e-6);

    ASSERT_EQ(window.saveTemplateAs(QStringLiteral("Weekly")), WCLKTemplateNameProblem::None);
    ManagedObject *weekly = window.appliedTemplate();
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->entity()->name(), QStringLiteral("ComCardTemplate"));
    EXPECT_FALSE(window.isModified(weekly)); // a new template is current and unmarked
    EXPECT_DOUBLE_EQ(weekly->valueForKey(QStringLiteral("leftMargin")).toDouble(), 2.0);
    EXPECT_EQ(weekly->valueForKey(QStringLiteral("leftUnit")).toInt(), 1);
    EXPECT_TRUE(weekly->valueForKey(QStringLiteral("hasSmsContent")).toBool());
    EXPECT_TRUE(weekly->valueForKey(QStringLiteral("hasSubject")).toBool());
    EXPECT_FALSE(weekly->valueForKey(QStringLiteral("hasComment")).toBool());

    // Names are checked exactly.
    EXPECT_EQ(window.saveTemplateAs(QStringLiteral("Weekly")), WCLKTemplateNameProblem::Taken);
    EXPECT_EQ(window.saveTemplateAs(QString()), WCLKTemplateNameProblem::Empty);
    EXPECT_EQ(window.saveTemplateAs(QStringLiteral("weekly")), WCLKTemplateNameProblem::None);
    window.applyTemplate(weekly);

    // A change marks the current template, and its picture shows it.
    auto *popup = window.window()->findChild<QComboBox *>(QStringLiteral("templatePopup"));
    ASSERT_TRUE(popup);
    const auto picture = [popup] {
        const int index = popup->findText(QStringLiteral("Weekly"));
        return index < 0 ? QImage() : popup->itemIcon(index).pixmap(16, 16).toImage();
    };
    const QImage clean = picture();
    EXPECT_FALSE(clean.isNull());
    window.cardsController()->displayLineButton()->click();
    EXPECT_TRUE(window.isModified(weekly));
    EXPECT_NE(picture(), clean);
    EXPECT_TRUE(window.saveTemplate());
    EXPECT_FALSE(window.isModified(weekly));
    EXPECT_EQ(picture(), clean);
    EXPECT_TRUE(weekly->valueForKey(QStringLiteral("displayLine")).toBool());

    // Another window applies it from the store without marking it.
    WABComPrintController other(calls(2), store);
    ASSERT_EQ(other.templates().size(), 2);
    ManagedObject *stored = nullptr;
    for (ManagedObject *t : other.templates())
        if (t->valueForKey(QStringLiteral("name")).toString() == QStringLiteral("Weekly"))
            stored = t;
    ASSERT_TRUE(stored);
    other.applyTemplate(stored);
    EXPECT_FALSE(other.isModified(stored));
    EXPECT_EQ(other.marginText(Qt::LeftEdge), QStringLiteral("2"));
    EXPECT_NEAR(other.pageLayout().margins(QPageLayout::Point).left(), 56.6929133858, 1e-6);
    EXPECT_TRUE(other.cardsController()->isTicked(kWCMKSmsContentProperty));
    EXPECT_TRUE(other.cardsController()->displayLineButton()->isChecked());
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

QStringList windowLog;

// A store that cannot take the new template (its file is gone from the
// coordinator) is logged with the window's class and action, and its error
// is shown; the template keeps what was written into it, and is applied.
TEST_F(RecordPrintWindow, AFailedTemplateSaveIsLoggedAndShown)
{
    struct Case
    {
        const char *className;
        std::function<std::unique_ptr<WABRecordPrintController>()> make;
        WABPrintTemplateStore *store;
    };
    WABPrintTemplateStore *coms = WABComPrintModel::sharedInstance();
    WABPrintTemplateStore *projects = WABProjectPrintModel::sharedInstance();
    const Case cases[] = {
        {"WABComPrintController", [coms] { return std::make_unique<WABComPrintController>(calls(2), coms); }, coms},
        {"WABProjectPrintController",
         [projects] { return std::make_unique<WABProjectPrintController>(QList<WABProjectCardRecord>(1), projects); },
         projects},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.store->primaryStore());
        const std::unique_ptr<WABRecordPrintController> window = c.make();
        ASSERT_TRUE(c.store->persistentStoreCoordinator()->removePersistentStore(c.store->primaryStore()));
        windowLog.clear();
        alerts.clear();
        platform::setLogSink([](const QString &line) { windowLog << line; });
        window->setMarginUnit(Qt::LeftEdge, WCLKMarginUnit::Centimeters);
        ASSERT_EQ(window->editMargin(Qt::LeftEdge, QStringLiteral("2")), WCLKMarginFault::None);
        EXPECT_EQ(window->saveTemplateAs(QStringLiteral("Unsaved")), WCLKTemplateNameProblem::None) << c.className;
        platform::setLogSink(nullptr);
        QCoreApplication::processEvents();
        const QString log = windowLog.join(QLatin1Char('|'));
        EXPECT_TRUE(log.contains(QStringLiteral("%1,templateOKActivated: error when adding a persistent store:"
                                                "This context has no persistent store to save to.\n"
                                                "{domain = NSCocoaErrorDomain; code = 134070; "
                                                "sqlite = 0}")
                                     .arg(QLatin1String(c.className))))
            << log.toStdString();
        EXPECT_EQ(alerts, QStringList{QStringLiteral("This context has no persistent store to save to.")}) << alerts.join(QLatin1Char('|')).toStdString();
        ManagedObject *unsaved = window->appliedTemplate();
        ASSERT_TRUE(unsaved) << c.className;
        EXPECT_EQ(unsaved->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("Unsaved"));
        EXPECT_DOUBLE_EQ(unsaved->valueForKey(QStringLiteral("leftMargin")).toDouble(), 2.0);
        EXPECT_EQ(unsaved->valueForKey(QStringLiteral("leftUnit")).toInt(), 1);
        EXPECT_EQ(window->marginText(Qt::LeftEdge), QStringLiteral("2"));
    }
}

// The store's error is presented by the program, in an alert of its own:
// on no window, so neither the print window nor the card it may be a sheet
// on is held by it.
TEST_F(RecordPrintWindow, AFailedTemplateSaveIsPresentedOnNoWindow)
{
    WABPrintTemplateStore *store = WABComPrintModel::sharedInstance();
    ASSERT_TRUE(store->primaryStore());
    WABComPrintController window(calls(1), store);
    window.window()->show();
    ASSERT_TRUE(store->persistentStoreCoordinator()->removePersistentStore(store->primaryStore()));
    Alert::setResponder({}); // the real dialog, to see where it stands
    platform::setLogSink([](const QString &) {});
    EXPECT_EQ(window.saveTemplateAs(QStringLiteral("Unsaved")), WCLKTemplateNameProblem::None);
    platform::setLogSink(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownMessageBox() != nullptr; }));
    QMessageBox *box = shownMessageBox();
    EXPECT_EQ(box->text(), QStringLiteral("This context has no persistent store to save to."));
    EXPECT_EQ(box->parentWidget(), nullptr);
    box->done(0);
    QCoreApplication::processEvents();
}

TEST_F(RecordPrintWindow, TemplateMarginsThatDoNotFitAreBroughtWithinThePaper)
{
    WABPrintTemplateStore *store = WABProjectPrintModel::sharedInstance();
    WABProjectPrintController window(QList<WABProjectCardRecord>(1), store);
    ASSERT_EQ(window.saveTemplateAs(QStringLiteral("Wide")), WCLKTemplateNameProblem::None);
    ManagedObject *wide = window.appliedTemplate();
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->entity()->name(), QStringLiteral("ProjectCardTemplate"));
    // Stored by another program or an older copy: 5 inches a side on Letter.
    for (const char *side : {"left", "right"}) {
        wide->setValueForKey(5.0, QString::fromLatin1(side) + QStringLiteral("Margin"));
        wide->setValueForKey(2, QString::fromLatin1(side) + QStringLiteral("Unit"));
    }
    window.applyTemplate(wide);
    const QRectF page = window.pageLayout().paintRect(QPageLayout::Point);
    EXPECT_GT(page.width(), 0);
    EXPECT_GT(page.height(), 0);
}

TEST_F(RecordPrintWindow, PreviewShowsOnePageWithItsLabelAndMarginFrame)
{
    WABComPrintController window(calls(5), nullptr);
    WABCardsComPrintController *cards = window.cardsController();
    cards->selectAll();
    cards->displayOnePerPageButton()->click();
    cards->displayPageNumberButton()->click();
    ASSERT_EQ(window.pageCount(), 5);
    window.setCurrentPage(2);
    ASSERT_EQ(window.currentPage(), 2);
    EXPECT_EQ(window.previewPageCount(), 1);
    const QString path = window.previewPath();
    EXPECT_TRUE(pdfText(path, 0).contains(QStringLiteral("- 2/5 -")));
    EXPECT_TRUE(pdfText(path, 0).contains(QStringLiteral("Call 2")));

    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    // The page as printed on white paper.
    QImage sheet(612, 792, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, document.render(0, QSize(612, 792)));
    }
    saveGalleryImage(QStringLiteral("recprint-com-preview-page2"), sheet);
    // The light frame one point outside the 36-point margins, nothing
    // beyond it.
    const auto darkest = [&](int x0, int x1, int y) {
        int value = 255;
        for (int x = x0; x <= x1; ++x)
            value = std::min(value, qGray(sheet.pixel(x, y)));
        return value;
    };
    EXPECT_LT(darkest(33, 36, 300), 245);
    EXPECT_GT(darkest(33, 36, 300), 120); // light grey, not black
    EXPECT_EQ(darkest(5, 30, 300), 255);
    EXPECT_LT(darkest(575, 578, 300), 245);

    // Page numbers off: no label.
    cards->displayPageNumberButton()->click();
    EXPECT_FALSE(pdfText(window.previewPath(), 0).contains(QStringLiteral("2/5")));
    window.window()->resize(1000, 700);
    saveGalleryImage(QStringLiteral("recprint-com-window"), window.window()->grab().toImage());
}

TEST_F(RecordPrintWindow, ThePageFieldAndStepperShowTheirPage)
{
    WABComPrintController window(calls(5), nullptr);
    window.cardsController()->displayOnePerPageButton()->click();
    ASSERT_EQ(window.pageCount(), 5);
    auto *stepper = window.window()->findChild<QSpinBox *>(QStringLiteral("pageStepper"));
    ASSERT_TRUE(stepper);
    EXPECT_TRUE(hasLabel(window.window(), QStringLiteral("of 5")));
    EXPECT_EQ(stepper->minimum(), 1);
    EXPECT_EQ(stepper->maximum(), 5);

    // A number outside the pages, negative ones too, shows the first page.
    const struct {
        const char *typed;
        int page;
    } cases[] = {{"4", 4}, {"0", 1}, {"3", 3}, {"-2", 1}, {"2", 2}, {"9", 1}};
    for (const auto &c : cases) {
        stepper->selectAll();
        QTest::keyClicks(stepper, QString::fromLatin1(c.typed));
        QTest::keyClick(stepper, Qt::Key_Return);
        EXPECT_EQ(window.currentPage(), c.page) << c.typed;
        EXPECT_EQ(stepper->text(), QString::number(c.page)) << c.typed;
        EXPECT_TRUE(pdfText(window.previewPath(), 0).contains(QStringLiteral("Call %1").arg(c.page))) << c.typed;
    }

    // The arrows step up to the last page and back down to the first.
    for (int i = 0; i < 6; ++i)
        stepper->stepUp();
    EXPECT_EQ(window.currentPage(), 5);
    EXPECT_TRUE(pdfText(window.previewPath(), 0).contains(QStringLiteral("Call 5")));
    for (int i = 0; i < 6; ++i)
        stepper->stepDown();
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_TRUE(pdfText(window.previewPath(), 0).contains(QStringLiteral("Call 1")));
}

TEST_F(RecordPrintWindow, PrintoutHasEveryPageOnASheetOfItsOwn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WABComPrintController window(calls(3), nullptr);
    window.cardsController()->displayOnePerPageButton()->click();
    window.cardsController()->displayPageNumberButton()->click();
    ASSERT_EQ(window.pageCount(), 3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("cards.pdf")));
    ASSERT_TRUE(window.printAll(printer));
    QPdfDocument document;
    ASSERT_EQ(document.load(printer.outputFileName()), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QString text = document.getAllText(page).text();
        EXPECT_TRUE(text.contains(QStringLiteral("Call %1").arg(page + 1))) << page;
        // The page label is the preview's: the paper never carries it.
        EXPECT_FALSE(text.contains(QStringLiteral("/3 -"))) << page;
    }
    EXPECT_TRUE(pdfText(window.previewPath(), 0).contains(QStringLiteral("- 1/3 -")));
}

TEST_F(RecordPrintWindow, ClosingReleasesTheWindowAndItsPreview)
{
    QPointer<WABComPrintController> window = new WABComPrintController(calls(1), nullptr);
    window->showWindow();
    const QString preview = window->previewPath();
    ASSERT_TRUE(QFileInfo::exists(preview));
    window->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(QFileInfo::exists(preview));
}

TEST_F(RecordPrintWindow, WindowsAreFoundByClassName)
{
    for (const char *name : {"WABComPrintController", "WABProjectPrintController"}) {
        QObject *launcher = ClassRegistry::sharedInstance(QString::fromLatin1(name));
        ASSERT_TRUE(qobject_cast<WABRecordPrintLauncher *>(launcher)) << name;
        // Nothing of the kind to print: no window.
        QObject *made = reinterpret_cast<QObject *>(1);
        ASSERT_TRUE(QMetaObject::invokeMethod(launcher, "printRecords", Q_RETURN_ARG(QObject *, made),
                                              Q_ARG(QObjectList, QObjectList{launcher}), Q_ARG(QWidget *, nullptr)));
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(RecordPrintWindow, ProjectWindowPreview)
{
    WABProjectCardRecord project;
    project.summary = QStringLiteral("Office move");
    project.end = QDateTime(QDate(2026, 5, 1), QTime(12, 0));
    project.hasProcess = true;
    project.processName = QStringLiteral("Relocation");
    project.steps.resize(2);
    project.steps[0].summary = QStringLiteral("Pack");
    project.steps[1].summary = QStringLiteral("Move");
    WABProjectPrintController window(QList<WABProjectCardRecord>{project}, nullptr);
    window.cardsController()->selectAll();
    ASSERT_EQ(window.pageCount(), 1);
    const QString text = pdfText(window.previewPath(), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Office move")));
    EXPECT_TRUE(text.contains(QStringLiteral("Step #2 - Move")));
    EXPECT_TRUE(text.contains(QStringLiteral("Relocation - 2 steps")));
    window.window()->resize(1000, 700);
    saveGalleryImage(QStringLiteral("recprint-project-window"), window.window()->grab().toImage());
}

TEST_F(RecordPrintWindow, CustomPapersComeFromTheProgramsList)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Pelmora/CustomPapers.plist");
    QDir().mkpath(QFileInfo(path).path());
    const QVariantMap mine{{QStringLiteral("width"), 500}, {QStringLiteral("height"), 700},
                           {QStringLiteral("left"), 10},   {QStringLiteral("right"), 20},
                           {QStringLiteral("top"), 30},    {QStringLiteral("bottom"), 40}};
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{QStringLiteral("Mine"), mine}}, PlistFormat::Xml));
    WABProjectPrintController window(QList<WABProjectCardRecord>(1), nullptr);
    QFile::remove(path);
    ASSERT_TRUE(window.selectPaper(QStringLiteral("Mine")));
    EXPECT_EQ(window.pageLayout().fullRect(QPageLayout::Point).size(), QSizeF(500, 700));
    EXPECT_EQ(window.pageLayout().margins(QPageLayout::Point), QMarginsF(10, 30, 20, 40));
    EXPECT_EQ(window.marginText(Qt::TopEdge), QStringLiteral("30"));
}

// The preview's zoom: the toolkit's page view, the slider from the page
// fitted (1) to 5, the smallest and largest buttons at its ends; a new
// preview keeps the zoom chosen.
// While a preview is made a small spinner turns beside the zoom; it is
// hidden once the preview is there.
TEST_F(RecordPrintWindow, TheBuildIndicatorIsASmallSpinnerShownWhileBuilding)
{
    WABComPrintController window(calls(3), nullptr);
    auto *spinner = window.window()->findChild<QProgressBar *>(QStringLiteral("progressBuildIndicator"));
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->minimumSize(), QSize(16, 16));
    EXPECT_EQ(spinner->maximumSize(), QSize(16, 16));
    EXPECT_EQ(spinner->maximum(), 0); // turning, with no figure
    window.window()->show();
    bool shownWhileBuilding = false;
    QObject::connect(&window, &WCLKPrintWindowController::previewBuildingChanged, spinner,
                     [&](bool building) { shownWhileBuilding |= building && spinner->isVisible(); });
    window.reloadPreview();
    EXPECT_TRUE(shownWhileBuilding);
    EXPECT_FALSE(spinner->isVisible());
}

TEST_F(RecordPrintWindow, ThePreviewZoomsFromThePageFittedToFiveTimes)
{
    WABComPrintController window(calls(3), nullptr);
    window.cardsController()->selectAll();
    auto *view = window.window()->findChild<WTKPDFView *>(QStringLiteral("pdfView"));
    auto *slider = window.window()->findChild<QSlider *>(QStringLiteral("zoomSlider"));
    ASSERT_TRUE(view && slider);
    EXPECT_EQ(slider->minimum(), 1 * WTKPDFView::kSliderScale);
    EXPECT_EQ(slider->maximum(), 5 * WTKPDFView::kSliderScale);
    EXPECT_EQ(slider->value(), slider->minimum());
    EXPECT_EQ(view->pageCount(), 1);
    QPushButton *smallest = nullptr, *largest = nullptr;
    for (QPushButton *button : window.window()->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("−"))
            smallest = button;
        else if (button->text() == QStringLiteral("+"))
            largest = button;
    }
    ASSERT_TRUE(smallest && largest);
    largest->click();
    EXPECT_EQ(slider->value(), 5 * WTKPDFView::kSliderScale);
    window.setCurrentPage(2);
    EXPECT_EQ(slider->value(), 5 * WTKPDFView::kSliderScale) << "paging keeps the zoom";
    smallest->click();
    EXPECT_EQ(slider->value(), 1 * WTKPDFView::kSliderScale);
}

// A template of another style (a list template of the same store) applies
// its page settings only: "Cards" stays, the style pop-up is free, a paper
// the window does not list leaves the paper as it is, and the page is shown
// whole again.
TEST_F(RecordPrintWindow, AListTemplateAppliesItsPageSettingsOnly)
{
    WABPrintTemplateStore *store = WABComPrintModel::sharedInstance();
    ASSERT_TRUE(store->primaryStore());
    WABComPrintController window(calls(2), store);
    ManagedObject *list = store->managedObjectContext()->insertNewObjectForEntityForName(QStringLiteral("ComListTemplate"));
    ASSERT_TRUE(list);
    list->setValueForKey(QStringLiteral("Plain list"), QStringLiteral("name"));
    list->setValueForKey(QDateTime(QDate(2026, 1, 5), QTime(9, 0)), QStringLiteral("date"));
    list->setValueForKey(QStringLiteral("Nowhere paper"), QStringLiteral("paperSize"));
    list->setValueForKey(false, QStringLiteral("paperOrientationIsHorizontal"));
    for (const char *side : {"left", "top", "right", "bottom"}) {
        list->setValueForKey(1.0, QString::fromLatin1(side) + QStringLiteral("Margin"));
        list->setValueForKey(2, QString::fromLatin1(side) + QStringLiteral("Unit"));
    }
    const QSizeF paper = window.pageLayout().fullRect(QPageLayout::Point).size();
    auto *slider = window.window()->findChild<QSlider *>(QStringLiteral("zoomSlider"));
    auto *style = window.window()->findChild<QComboBox *>(QStringLiteral("stylePopup"));
    ASSERT_TRUE(slider && style);
    slider->setValue(slider->maximum());
    window.applyTemplate(list);
    EXPECT_EQ(slider->value(), slider->minimum());
    EXPECT_EQ(window.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(window.marginText(Qt::LeftEdge), QStringLiteral("1"));
    EXPECT_NEAR(window.pageLayout().margins(QPageLayout::Point).left(), 72, 1e-6);
    EXPECT_EQ(window.pageLayout().fullRect(QPageLayout::Point).size(), paper.transposed()) << "the same paper, turned";
    EXPECT_EQ(style->currentText(), QStringLiteral("Cards"));
    EXPECT_TRUE(style->isEnabled());
    EXPECT_FALSE(window.isModified(list));
    store->managedObjectContext()->rollback();
}

// The template pop-up lists the store's templates as they are when it opens:
// one saved meanwhile in another print window of the kind is there.
TEST_F(RecordPrintWindow, TheTemplatePopUpListsATemplateSavedInAnotherWindow)
{
    WABPrintTemplateStore *store = WABComPrintModel::sharedInstance();
    ASSERT_TRUE(store->primaryStore());
    WABComPrintController first(calls(2), store);
    WABComPrintController second(calls(3), store);
    auto *popup = second.window()->findChild<QComboBox *>(QStringLiteral("templatePopup"));
    ASSERT_TRUE(popup);
    ASSERT_EQ(first.saveTemplateAs(QStringLiteral("Monthly")), WCLKTemplateNameProblem::None);
    EXPECT_EQ(popup->findText(QStringLiteral("Monthly")), -1) << "not asked yet";
    second.window()->show();
    popup->showPopup();
    EXPECT_GE(popup->findText(QStringLiteral("Monthly")), 2);
    EXPECT_EQ(popup->currentIndex(), 0) << "still no template chosen";
    popup->hidePopup();
}
