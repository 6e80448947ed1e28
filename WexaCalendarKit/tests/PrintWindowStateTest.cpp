#include "CalendarViewsFixture.h"
#include "PrintTestHelpers.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKEventPrintController.h"
#include "WCLKPrintTemplateModel.h"
#include "WCLKTaskPrintController.h"
#include "WCLKTemplateMenuImage.h"

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/ui/LocalePaper.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QFile>
#include <QComboBox>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PrintPageRectTest, CentringMovesThePageNotItsSize)
{
    // Letter portrait (612 x 792) with margins left 100, top 50, right 0, bottom 0.
    const QPageLayout layout = WCLKPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {100, 50, 0, 0});
    struct Case {
        Qt::Orientations centred;
        QRectF expected;
    };
    const Case cases[] = {
        {{}, QRectF(100, 50, 512, 742)},
        {Qt::Horizontal, QRectF(50, 50, 512, 742)},
        {Qt::Vertical, QRectF(100, 25, 512, 742)},
        {Qt::Horizontal | Qt::Vertical, QRectF(50, 25, 512, 742)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCLKPrintedPageRect(layout, c.centred), c.expected) << int(c.centred);

    // The page asked of the preview stays among the pages there are.
    const std::tuple<int, int, int> pages[] = {{3, 5, 3}, {9, 5, 5}, {0, 5, 1}, {-2, 5, 1}, {4, 0, 1}};
    for (const auto &[requested, count, shown] : pages)
        EXPECT_EQ(WCLKPageToShow(requested, count), shown) << requested << " of " << count;

    // A typed page number: the card pages go to the first page from beyond
    // their range, the other styles to the nearest end.
    struct Typed {
        int typed, count;
        bool firstWhenOutside;
        int shown;
    };
    const Typed typed[] = {{3, 5, true, 3}, {9, 5, true, 1}, {0, 5, true, 1}, {5, 5, true, 5},
                           {3, 5, false, 3}, {9, 5, false, 5}, {0, 5, false, 1}, {2, 0, true, 1}};
    for (const Typed &t : typed)
        EXPECT_EQ(WCLKTypedPage(t.typed, t.count, t.firstWhenOutside), t.shown)
            << t.typed << " of " << t.count << (t.firstWhenOutside ? " cards" : "");
}

class PrintWindowStateTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
        for (int day = 1; day <= 3; ++day) {
            const QString title = QStringLiteral("Meeting %1").arg(day);
            events.append(timed(title, paris(QDate(2025, 3, day), 9), paris(QDate(2025, 3, day), 10)));
        }
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        CalendarViewsFixture::TearDown();
    }
    static QString previewText(const WCLKPrintWindowController &window)
    {
        QPdfDocument preview;
        if (preview.load(window.previewPath()) != QPdfDocument::Error::None)
            return {};
        // Without spaces and line breaks, which the text extraction may add.
        return preview.getAllText(0).text().remove(QRegularExpression(QStringLiteral("\\s")));
    }
    // The leftmost column with ink on the first printed page.
    static int leftmostInk(WCLKPrintWindowController &window)
    {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        if (!window.printAll(printer))
            return -1;
        QPdfDocument printed;
        if (printed.load(printer.outputFileName()) != QPdfDocument::Error::None)
            return -1;
        const QImage page = pdfPageOnPaper(printed, 0);
        for (int x = 0; x < page.width(); ++x) {
            if (hasInk(page, QRect(x, 0, 1, page.height())))
                return x;
        }
        return -1;
    }
    QList<WBRKEvent *> events;
};

TEST_F(PrintWindowStateTest, EventWindowOpensInLandscapeTaskWindowInPortrait)
{
    WCLKEventPrintController events(this->events);
    EXPECT_EQ(events.pageLayout().orientation(), QPageLayout::Landscape);
    for (QRadioButton *cell : events.window()->findChildren<QRadioButton *>()) {
        if (cell->text() == QLatin1String("Landscape") || cell->text() == QLatin1String("Portrait")) {
            EXPECT_EQ(cell->isChecked(), cell->text() == QLatin1String("Landscape")) << qPrintable(cell->text());
        }
    }
    // On the locale's paper, the long side across.
    const QSizeF paper = platform::localePaperSize().size(QPageSize::Point);
    EXPECT_EQ(WCLKPaperSize(events.pageLayout()), QSizeF(paper.height(), paper.width()));

    WCLKTaskPrintController tasks({});
    EXPECT_EQ(tasks.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrintWindowStateTest, CardPagesAreCentredWhenPrinted)
{
    WCLKEventPrintController window(events);
    window.setOrientation(QPageLayout::Portrait);
    ASSERT_EQ(window.editMargin(Qt::RightEdge, QStringLiteral("0")), WCLKMarginFault::None);
    ASSERT_EQ(window.editMargin(Qt::LeftEdge, QStringLiteral("100")), WCLKMarginFault::None);
    auto *horizontal = window.window()->findChild<QCheckBox *>(QStringLiteral("centreHorizontally"));
    ASSERT_TRUE(horizontal);
    EXPECT_TRUE(window.mayCentre());
    EXPECT_TRUE(horizontal->isEnabled());

    const int atMargin = leftmostInk(window);
    ASSERT_GE(atMargin, 100);
    window.setCentred(Qt::Horizontal, true);
    EXPECT_NEAR(leftmostInk(window), atMargin - 50, 2) << "centred: half of the 100-point difference";

    // Month pages are never centred: the boxes are off limits and printing ignores them.
    window.selectMonthMode();
    EXPECT_FALSE(window.mayCentre());
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_TRUE(window.isCentred(Qt::Horizontal)) << "the setting is kept for the card style";
    EXPECT_GE(leftmostInk(window), 99);
}

TEST_F(PrintWindowStateTest, TemplatesKeepTheCentringAndShowTheirState)
{
    auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WCLKPrintCalendarElementV2Model());
    ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
    platform::ManagedObjectContext context(coordinator);
    WCLKEventPrintController window(events);
    window.setDataSource(&context);
    window.setCentred(Qt::Vertical, true);
    ASSERT_EQ(window.saveTemplateAs(QStringLiteral("Centred")), WCLKTemplateNameProblem::None);
    platform::ManagedObject *saved = window.appliedTemplate();
    EXPECT_FALSE(saved->valueForKey(QStringLiteral("isHorizontallyCentered")).toBool());
    EXPECT_TRUE(saved->valueForKey(QStringLiteral("isVerticallyCentered")).toBool());

    WCLKEventPrintController other(events);
    other.setDataSource(&context);
    other.applyTemplate(other.templates().constFirst());
    EXPECT_TRUE(other.isCentred(Qt::Vertical));
    EXPECT_FALSE(other.isCentred(Qt::Horizontal));
    EXPECT_FALSE(other.isModified(other.appliedTemplate()));

    // The pop-up shows the name with the card picture; a change brings the
    // modified picture, saving the plain one back.
    auto *popup = other.window()->findChild<QComboBox *>(QStringLiteral("templatePopup"));
    ASSERT_TRUE(popup);
    const auto shown = [popup] { return popup->itemIcon(popup->currentIndex()).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    EXPECT_EQ(popup->currentText(), QStringLiteral("Centred"));
    EXPECT_EQ(shown(), WCLKTemplateMenuImage(QStringLiteral("CECardTemplate"), false));
    other.setCentred(Qt::Horizontal, true);
    EXPECT_TRUE(other.isModified(other.appliedTemplate()));
    EXPECT_EQ(popup->currentText(), QStringLiteral("Centred")) << "the name stays as it is";
    const QImage modified = shown();
    EXPECT_EQ(modified, WCLKTemplateMenuImage(QStringLiteral("CECardTemplate"), true));
    // The mark is orange in the lower right corner, absent from the plain picture.
    const QColor mark = modified.pixelColor(11, 12);
    EXPECT_GT(mark.red(), 200);
    EXPECT_LT(mark.blue(), 80);
    EXPECT_NE(WCLKTemplateMenuImage(QStringLiteral("CECardTemplate"), false).pixelColor(11, 12), mark);
    popup->resize(180, popup->sizeHint().height());
    saveGalleryImage(QStringLiteral("calendar-print-template-modified"), popup->grab().toImage());
    ASSERT_TRUE(other.saveTemplate());
    EXPECT_EQ(shown(), WCLKTemplateMenuImage(QStringLiteral("CECardTemplate"), false));

    // Each style has its own picture.
    QSet<QString> pictures;
    for (const char *entity : {"CEDayTemplate", "CEWeekTemplate", "CEMonthTemplate", "CECardTemplate", "CEListTemplate"}) {
        const QImage picture = WCLKTemplateMenuImage(QLatin1String(entity), false);
        ASSERT_FALSE(picture.isNull()) << entity;
        pictures.insert(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes())).toBase64()));
    }
    EXPECT_EQ(pictures.size(), 5);
    EXPECT_TRUE(WCLKTemplateMenuImage(QStringLiteral("Person"), false).isNull());
}

TEST_F(PrintWindowStateTest, PreviewIsBuiltOneAtATime)
{
    WCLKEventPrintController window(events);
    auto *print = window.window()->findChild<QPushButton *>(QStringLiteral("printButton"));
    auto *stepper = window.window()->findChild<QSpinBox *>(QStringLiteral("pageStepper"));
    ASSERT_TRUE(print && stepper);
    struct Seen {
        bool building, printEnabled, stepperEnabled;
    };
    QList<Seen> seen;
    int builds = 0;
    QObject::connect(&window, &WCLKPrintWindowController::previewBuildingChanged, &window, [&](bool building) {
        seen.append({window.isBuildingPreview(), print->isEnabled(), stepper->isEnabled()});
        if (building) {
            ++builds;
            window.reloadPreview(); // dropped: a preview is being made
        }
    });
    window.reloadPreview();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(seen[0].building);
    EXPECT_FALSE(seen[0].printEnabled);
    EXPECT_TRUE(seen[0].stepperEnabled) << "card pages stay steppable";
    EXPECT_FALSE(seen[1].building);
    EXPECT_TRUE(seen[1].printEnabled);
    EXPECT_FALSE(window.isBuildingPreview());

    seen.clear();
    window.selectMonthMode();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.first().stepperEnabled) << "month pages are not stepped while one is made";
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(stepper->isEnabled());
}

TEST_F(PrintWindowStateTest, CardPageFieldKeepsThePageShown)
{
    WCLKEventPrintController window(events);
    window.cardsController()->displayOnePerPageButton()->click();
    ASSERT_EQ(window.pageCount(), 3);
    window.setCurrentPage(3);
    EXPECT_EQ(window.currentPage(), 3);
    EXPECT_TRUE(previewText(window).contains(QStringLiteral("Meeting3")));

    // A setting that lays the cards out again keeps the page.
    window.cardsController()->displayLineButton()->click();
    EXPECT_EQ(window.currentPage(), 3);
    EXPECT_TRUE(previewText(window).contains(QStringLiteral("Meeting3")));
    // A card page beyond the last shows the first.
    window.setCurrentPage(2);
    window.setCurrentPage(9);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_TRUE(previewText(window).contains(QStringLiteral("Meeting1")));
    window.setCurrentPage(3);

    // Fewer pages: the field follows the page the preview shows.
    window.cardsController()->displayOnePerPageButton()->click();
    ASSERT_EQ(window.pageCount(), 1);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_TRUE(previewText(window).contains(QStringLiteral("Meeting1")));
}

// A style whose pages are keyed for the first time starts on its first
// page; coming back to a style keyed before keeps the stepper's page, within
// that style's pages.
TEST_F(PrintWindowStateTest, AStyleKeyedBeforeKeepsTheStepperPage)
{
    WCLKEventPrintController window(events);
    window.selectDayMode();
    ASSERT_EQ(window.pageCount(), 3);
    window.setCurrentPage(3);
    window.selectWeekMode();
    EXPECT_EQ(window.currentPage(), 1) << "the week pages are keyed anew";
    ASSERT_EQ(window.pageCount(), 2);
    window.setCurrentPage(2);
    window.selectDayMode();
    EXPECT_EQ(window.currentPage(), 2);
    EXPECT_TRUE(previewText(window).contains(QStringLiteral("Meeting2")));
    window.setCurrentPage(3);
    window.selectMonthMode();
    EXPECT_EQ(window.currentPage(), 1) << "the month pages are keyed anew";
    window.selectDayMode();
    EXPECT_EQ(window.currentPage(), 1) << "one month page held the stepper at 1";
    // Card pages always start from the first.
    window.setCurrentPage(3);
    window.selectCardMode();
    EXPECT_EQ(window.currentPage(), 1);
}

// The style pop-up shows each style with the picture its templates wear.
TEST_F(PrintWindowStateTest, StylePopUpShowsEachStylesPicture)
{
    WCLKEventPrintController window(events);
    auto *styles = window.window()->findChild<QComboBox *>(QStringLiteral("stylePopup"));
    ASSERT_NE(styles, nullptr);
    const QStringList entities = {"CECardTemplate", "CEMonthTemplate", "CEWeekTemplate", "CEDayTemplate"};
    ASSERT_EQ(styles->count(), entities.size());
    for (int i = 0; i < styles->count(); ++i) {
        SCOPED_TRACE(entities[i].toStdString());
        const QImage shown = styles->itemIcon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = WCLKTemplateMenuImage(entities[i], false).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, expected);
    }
}

// The close control is refused while a preview is being made; once the
// window is closed the controller goes, and its preview file with it.
TEST_F(PrintWindowStateTest, ClosingWaitsForThePreviewThenReleasesTheWindow)
{
    QPointer<WCLKEventPrintController> window = new WCLKEventPrintController(events);
    window->showWindow();
    ASSERT_TRUE(window->window()->isVisible());
    const QString preview = window->previewPath();
    ASSERT_TRUE(QFile::exists(preview));
    bool closedWhileBuilding = true;
    QObject::connect(window, &WCLKPrintWindowController::previewBuildingChanged, window, [&](bool building) {
        if (building)
            closedWhileBuilding = window->window()->close();
    });
    window->reloadPreview();
    EXPECT_FALSE(closedWhileBuilding);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->window()->isVisible());

    QObject::disconnect(window, &WCLKPrintWindowController::previewBuildingChanged, nullptr, nullptr);
    EXPECT_TRUE(window->window()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the controller goes with its window";
    EXPECT_FALSE(QFile::exists(preview));
}

// A list template, which no style reads, applies its common settings and
// holds the window to the style already selected; the window passes its
// data source's context, coordinator and model on.
TEST_F(PrintWindowStateTest, AListTemplateKeepsTheStyleAndLocksItsPopUp)
{
    auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WCLKPrintCalendarElementV2Model());
    ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
    platform::ManagedObjectContext context(coordinator);
    platform::ManagedObject *list = context.insertNewObjectForEntityForName(QStringLiteral("CEListTemplate"));
    ASSERT_TRUE(list);
    list->setValueForKey(QStringLiteral("Old list"), QStringLiteral("name"));
    list->setValueForKey(QDateTime(QDate(2020, 1, 1), QTime(12, 0), QTimeZone::utc()), QStringLiteral("date"));
    list->setValueForKey(true, QStringLiteral("isVerticallyCentered"));
    list->setValueForKey(true, QStringLiteral("paperOrientationIsHorizontal"));
    ASSERT_TRUE(context.save(nullptr));

    WCLKEventPrintController window(events);
    EXPECT_EQ(window.managedObjectContext(), nullptr);
    EXPECT_EQ(window.managedObjectModel(), nullptr);
    window.setDataSource(&context);
    EXPECT_EQ(window.managedObjectContext(), &context);
    EXPECT_EQ(window.persistentStoreCoordinator(), coordinator);
    EXPECT_EQ(window.managedObjectModel(), coordinator->managedObjectModel());

    auto *stylePopup = window.window()->findChild<QComboBox *>(QStringLiteral("stylePopup"));
    ASSERT_TRUE(stylePopup);
    const QVariant style = stylePopup->currentData();
    ASSERT_EQ(window.templates().size(), 1);
    window.applyTemplate(window.templates().constFirst());
    EXPECT_EQ(window.appliedTemplate(), list);
    EXPECT_TRUE(window.isCentred(Qt::Vertical)) << "its common settings apply";
    EXPECT_EQ(stylePopup->currentData(), style) << "the selected style stays";
    EXPECT_FALSE(stylePopup->isEnabled()) << "the template holds the window";
    EXPECT_FALSE(window.isModified(list));
    window.detachTemplate();
    EXPECT_TRUE(stylePopup->isEnabled());
}
