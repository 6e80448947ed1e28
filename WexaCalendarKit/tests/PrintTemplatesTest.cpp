#include "CalendarViewsFixture.h"
#include "platform/ui/LocalePaper.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/testmain/ShownMessageBox.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKEventPrintController.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKPrintStyleSettings.h"
#include "WCLKPrintTemplateModel.h"
#include "WCLKTaskPrintController.h"
#include "WCLKCardsTaskPrintController.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include "platform/ui/ResponderChain.h"
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QStringList loggedLines;
void keepLine(const QString &line) { loggedLines.append(line); }
} // namespace

// An event print window over an in-memory store of print templates.
class PrintTemplatesTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
        auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WCLKPrintCalendarElementV2Model());
        ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
        context = std::make_unique<platform::ManagedObjectContext>(coordinator);
        events = {timed("Winter course", paris(QDate(2025, 1, 30), 9), paris(QDate(2025, 3, 2), 17))};
        window = std::make_unique<WCLKEventPrintController>(events);
        window->setDataSource(context.get());
    }
    void TearDown() override
    {
        window.reset();
        context.reset();
        platform::Alert::setResponder({});
        CalendarViewsFixture::TearDown();
    }
    QStringList names() const
    {
        QStringList result;
        for (platform::ManagedObject *object : window->templates())
            result.append(object->valueForKey("name").toString());
        return result;
    }
    QList<WBRKEvent *> events;
    std::unique_ptr<platform::ManagedObjectContext> context;
    std::unique_ptr<WCLKEventPrintController> window;
};

TEST_F(PrintTemplatesTest, SavedTemplatesAreListedNewestFirst)
{
    for (const char *name : {"A", "B", "C"})
        EXPECT_EQ(window->saveTemplateAs(QString::fromLatin1(name)), WCLKTemplateNameProblem::None);
    EXPECT_EQ(names(), (QStringList{"C", "B", "A"}));
    const QStringList menu = window->templateMenuTitles();
    EXPECT_EQ(menu.mid(2, 3), (QStringList{"C", "B", "A"})) << menu.join(", ").toStdString();

    // Names are checked exactly.
    QDialog *sheet = window->beginSaveAs();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(window->saveAsAccepted());
    EXPECT_EQ(window->saveAsMessage(), "Please, enter a name for the template");
    sheet->findChild<QLineEdit *>()->setText("B");
    EXPECT_FALSE(window->saveAsAccepted());
    EXPECT_EQ(window->saveAsMessage(), "Please, enter another name for the template");
    sheet->findChild<QLineEdit *>()->setText("b");
    EXPECT_TRUE(window->saveAsAccepted());
    EXPECT_EQ(window->saveTemplateAs("B"), WCLKTemplateNameProblem::Taken);
    EXPECT_EQ(window->saveTemplateAs("b"), WCLKTemplateNameProblem::None);
    // A name that looks like query text is only a name.
    EXPECT_EQ(window->saveTemplateAs("x' OR name LIKE '*"), WCLKTemplateNameProblem::None);
    EXPECT_EQ(names().first(), "x' OR name LIKE '*");
}

TEST_F(PrintTemplatesTest, CommonAttributesAndTheirApplication)
{
    window->selectMonthMode();
    window->setMarginUnit(Qt::LeftEdge, WCLKMarginUnit::Centimeters);
    ASSERT_EQ(window->editMargin(Qt::LeftEdge, "2"), WCLKMarginFault::None);
    window->monthController()->showCalendarsButton()->click();
    window->setOrientation(QPageLayout::Portrait);
    ASSERT_EQ(window->saveTemplateAs("Months"), WCLKTemplateNameProblem::None);
    platform::ManagedObject *saved = window->appliedTemplate();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->entity()->name(), "CEMonthTemplate");
    EXPECT_EQ(saved->valueForKey("leftMargin").toDouble(), 2);
    EXPECT_EQ(saved->valueForKey("leftUnit").toInt(), 1);
    EXPECT_EQ(saved->valueForKey("paperOrientationIsHorizontal").toBool(), true) << "true means portrait";
    // The window starts on the locale's paper.
    const auto paper = WCLKPaperWithName(WCLKPaperNameOfSize(platform::localePaperSize()));
    ASSERT_TRUE(paper);
    EXPECT_EQ(saved->valueForKey("paperSize").toString(), paper->title);
    EXPECT_EQ(saved->valueForKey("displayCalendars").toBool(), true);

    // Another window applies it: 2 cm on the left, the month style and its settings.
    WCLKEventPrintController other(events);
    other.setDataSource(context.get());
    ASSERT_EQ(other.templates().size(), 1);
    other.applyTemplate(other.templates().first());
    EXPECT_EQ(other.style(), WCLKEventPrintController::MonthStyle);
    EXPECT_EQ(other.pageLayout().orientation(), QPageLayout::Portrait) << "the window opened in landscape";
    EXPECT_NEAR(other.pageLayout().margins(QPageLayout::Point).left(), 56.69, 0.01);
    EXPECT_EQ(other.marginText(Qt::LeftEdge), "2");
    EXPECT_TRUE(other.monthController()->showCalendars());
    EXPECT_FALSE(other.isModified(other.appliedTemplate())) << "applying does not mark";

    // Margins that do not fit the paper are fitted, never a negative page,
    // and the log says which way they did not fit.
    saved->setValueForKey(900.0, "rightMargin");
    saved->setValueForKey(0, "rightUnit");
    loggedLines.clear();
    platform::setLogSink(keepLine);
    other.applyTemplate(saved);
    platform::setLogSink(nullptr);
    const QRectF page = WCLKPageRect(other.pageLayout());
    EXPECT_GT(page.width(), 0);
    EXPECT_GT(page.height(), 0);
    ASSERT_EQ(loggedLines.size(), 1) << loggedLines.join('|').toStdString();
    EXPECT_TRUE(loggedLines.first().endsWith("Margin sizes are bigger than the paper width"));
    saved->setValueForKey(36.0, "rightMargin");
    loggedLines.clear();
    platform::setLogSink(keepLine);
    other.applyTemplate(saved);
    platform::setLogSink(nullptr);
    EXPECT_TRUE(loggedLines.filter("Margin sizes").isEmpty()) << "margins that fit log nothing";
}

TEST_F(PrintTemplatesTest, ModifiedMarkPagingAndCancelledSaveAs)
{
    window->selectMonthMode();
    ASSERT_EQ(window->saveTemplateAs("Plain"), WCLKTemplateNameProblem::None);
    platform::ManagedObject *plain = window->appliedTemplate();
    ASSERT_EQ(window->pageCount(), 3);
    window->setCurrentPage(2);
    window->setCurrentPage(3);
    EXPECT_FALSE(window->isModified(plain)) << "moving between pages";
    window->setMarginUnit(Qt::TopEdge, WCLKMarginUnit::Inches);
    EXPECT_FALSE(window->isModified(plain)) << "a unit alone changes no margin";
    window->setMarginUnit(Qt::TopEdge, WCLKMarginUnit::Points);

    ASSERT_EQ(window->editMargin(Qt::TopEdge, "50"), WCLKMarginFault::None);
    EXPECT_TRUE(window->isModified(plain));
    EXPECT_TRUE(window->templateMenuTitles().contains("Plain")) << "the picture shows the change, not the name";

    // Cancelling Save As only closes the sheet: the change not saved stays
    // in the window and the template stays applied and marked.
    const qreal storedTop = plain->valueForKey("topMargin").toDouble();
    ASSERT_NE(storedTop, 50);
    QDialog *sheet = window->beginSaveAs();
    ASSERT_TRUE(sheet);
    sheet->findChild<QLineEdit *>()->setText("Other");
    window->cancelSaveAs();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(window->pageLayout().margins(QPageLayout::Point).top(), 50);
    EXPECT_EQ(window->marginText(Qt::TopEdge), "50");
    EXPECT_EQ(window->appliedTemplate(), plain);
    EXPECT_TRUE(window->isModified(plain));
    EXPECT_EQ(plain->valueForKey("topMargin").toDouble(), storedTop) << "nothing written by a cancel";
    EXPECT_EQ(names(), QStringList{"Plain"});
    window->applyTemplate(plain);
    EXPECT_TRUE(window->isModified(plain)) << "applying again does not make it clean";
    EXPECT_EQ(window->pageLayout().margins(QPageLayout::Point).top(), storedTop);
    ASSERT_EQ(window->editMargin(Qt::TopEdge, "50"), WCLKMarginFault::None);

    EXPECT_TRUE(window->saveTemplate());
    EXPECT_FALSE(window->isModified(plain));
    EXPECT_EQ(plain->valueForKey("topMargin").toDouble(), 50);

    // No settings keeps the settings and frees the style pop-up.
    window->detachTemplate();
    EXPECT_FALSE(window->appliedTemplate());
    EXPECT_EQ(window->pageLayout().margins(QPageLayout::Point).top(), 50);
}

TEST_F(PrintTemplatesTest, TaskCardTemplatesKeepTheDateGrouping)
{
    WCLKTaskPrintController tasks({});
    tasks.setDataSource(context.get());
    tasks.cardsController()->displayGroupButton()->click();
    ASSERT_EQ(tasks.saveTemplateAs("Grouped"), WCLKTemplateNameProblem::None);
    EXPECT_EQ(tasks.appliedTemplate()->entity()->name(), "CECardTemplate");
    EXPECT_TRUE(tasks.appliedTemplate()->valueForKey("displayDateGroup").toBool());
    tasks.cardsController()->displayGroupButton()->click();
    tasks.applyTemplate(tasks.appliedTemplate());
    EXPECT_TRUE(tasks.cardsController()->displayGroupButton()->isChecked());
}

// A store that cannot be saved: the window logs its class and the action,
// presents the store's own error as the program presents a failed save, and
// keeps the written values in the template and its own settings as they are.
TEST_F(PrintTemplatesTest, AFailedSaveIsLoggedAndShownAndKeepsTheValues)
{
    QStringList shown;
    platform::Alert::setResponder([&shown](const platform::AlertRequest &request) {
        if (request.style == platform::AlertRequest::Style::Critical)
            shown.append(request.messageText);
        return platform::AlertAnswer{0, false};
    });
    const std::shared_ptr<platform::PersistentStoreCoordinator> coordinator = context->persistentStoreCoordinator();
    ASSERT_EQ(coordinator->persistentStores().size(), 1);
    ASSERT_TRUE(coordinator->removePersistentStore(coordinator->persistentStores().constFirst()));

    window->setMarginUnit(Qt::LeftEdge, WCLKMarginUnit::Centimeters);
    ASSERT_EQ(window->editMargin(Qt::LeftEdge, "2"), WCLKMarginFault::None);
    loggedLines.clear();
    platform::setLogSink(keepLine);
    EXPECT_EQ(window->saveTemplateAs("Unsaved"), WCLKTemplateNameProblem::None);
    ASSERT_EQ(window->editMargin(Qt::LeftEdge, "3"), WCLKMarginFault::None);
    EXPECT_FALSE(window->saveTemplate());
    platform::setLogSink(nullptr);
    QCoreApplication::processEvents();

    const QString log = loggedLines.join('|');
    EXPECT_TRUE(log.contains("WCLKEventPrintController templateOKActivated:")) << log.toStdString();
    EXPECT_TRUE(log.contains("WCLKEventPrintController templateSaveActivated:")) << log.toStdString();
    const QString storeMessage = QStringLiteral("This context has no persistent store to save to.");
    EXPECT_EQ(shown, (QStringList{storeMessage, storeMessage})) << "one critical alert per failed save";
    platform::ManagedObject *unsaved = window->appliedTemplate();
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->valueForKey("name").toString(), "Unsaved");
    EXPECT_DOUBLE_EQ(unsaved->valueForKey("leftMargin").toDouble(), 3.0);
    EXPECT_EQ(unsaved->valueForKey("leftUnit").toInt(), 1);
    EXPECT_EQ(window->marginText(Qt::LeftEdge), "3");
}

// The program's Save command reaches the window: offered only while the
// applied template has unsaved changes, it then saves the template.
TEST_F(PrintTemplatesTest, SaveCommandSavesTheChangedTemplate)
{
    QAction save;
    platform::ResponderChain::bindAction(&save, "saveDocument:");
    QWidget *from = window->window();
    EXPECT_FALSE(platform::ResponderChain::validateAction(&save, from)) << "no template applied";
    ASSERT_EQ(window->saveTemplateAs("Plain"), WCLKTemplateNameProblem::None);
    platform::ManagedObject *plain = window->appliedTemplate();
    EXPECT_FALSE(platform::ResponderChain::validateAction(&save, from)) << "nothing changed yet";
    ASSERT_EQ(window->editMargin(Qt::LeftEdge, "60"), WCLKMarginFault::None);
    EXPECT_TRUE(platform::ResponderChain::validateAction(&save, from));
    ASSERT_TRUE(platform::ResponderChain::sendAction("saveDocument:", &save, from));
    EXPECT_FALSE(window->isModified(plain));
    EXPECT_EQ(plain->valueForKey("leftMargin").toDouble(), 60);
    EXPECT_FALSE(platform::ResponderChain::validateAction(&save, from));
}

// The Save As sheet's message has a warning sign beside it, shown with it.
TEST_F(PrintTemplatesTest, SaveAsMessageWearsItsSign)
{
    ASSERT_EQ(window->saveTemplateAs("Plain"), WCLKTemplateNameProblem::None);
    QDialog *sheet = window->beginSaveAs();
    ASSERT_NE(sheet, nullptr);
    auto *sign = sheet->findChild<QLabel *>("templateMessageImageView");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->pixmap().isNull());
    auto *name = sheet->findChild<QLineEdit *>();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(sign->isVisibleTo(sheet)) << "an empty name";
    name->setText("Plain");
    EXPECT_EQ(window->saveAsMessage(), "Please, enter another name for the template");
    EXPECT_TRUE(sign->isVisibleTo(sheet));
    name->setText("plain");
    EXPECT_TRUE(window->saveAsMessage().isEmpty());
    EXPECT_FALSE(sign->isVisibleTo(sheet));
    window->cancelSaveAs();
}

// The task window knows card and list templates only: other templates of the
// store are listed without a picture.
TEST_F(PrintTemplatesTest, TaskWindowGivesNoPictureToOtherStyles)
{
    window->selectMonthMode();
    ASSERT_EQ(window->saveTemplateAs("Month"), WCLKTemplateNameProblem::None);
    WCLKTaskPrintController tasks({});
    tasks.setDataSource(context.get());
    ASSERT_EQ(tasks.saveTemplateAs("Cards"), WCLKTemplateNameProblem::None);
    auto *popup = tasks.window()->findChild<QComboBox *>("templatePopup");
    ASSERT_NE(popup, nullptr);
    const int month = popup->findText("Month");
    const int cards = popup->findText("Cards");
    ASSERT_GE(month, 0);
    ASSERT_GE(cards, 0);
    EXPECT_TRUE(popup->itemIcon(month).isNull());
    EXPECT_FALSE(popup->itemIcon(cards).isNull());
}

// A list template's columns change as sets: adding is a union, removing a
// difference, each announced as a change of "columns".
TEST_F(PrintTemplatesTest, ListTemplateColumnsChangeAsSets)
{
    auto *list = qobject_cast<WCLKCEListTemplate *>(context->insertNewObjectForEntityForName("CEListTemplate"));
    ASSERT_TRUE(list);
    QList<platform::ManagedObject *> columns;
    for (int i = 0; i < 3; ++i)
        columns.append(context->insertNewObjectForEntityForName("CEListColumn"));
    QList<platform::SetMutation> announced;
    QObject::connect(list, &platform::ManagedObject::setMutated, list,
                     [&announced](const QString &key, platform::SetMutation mutation) {
                         if (key == "columns")
                             announced.append(mutation);
                     });
    const auto held = [list] {
        const QList<platform::ManagedObject *> objects = list->objectsForKey("columns");
        return QSet<platform::ManagedObject *>(objects.cbegin(), objects.cend());
    };
    list->addColumnsObject(columns[0]);
    list->addColumns({columns[0], columns[1], columns[2]});
    EXPECT_EQ(held(), (QSet<platform::ManagedObject *>{columns[0], columns[1], columns[2]}));
    list->removeColumns({columns[0], columns[2]});
    EXPECT_EQ(held(), QSet<platform::ManagedObject *>{columns[1]});
    list->removeColumnsObject(columns[1]);
    EXPECT_TRUE(held().isEmpty());
    EXPECT_EQ(columns[1]->objectForKey("listTemplate"), nullptr) << "the column leaves the template";
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.first(), platform::SetMutation::Union);
    EXPECT_EQ(announced.last(), platform::SetMutation::Minus);
    EXPECT_EQ(announced.count(platform::SetMutation::Union), 3) << "an object already held is not added again";
    EXPECT_EQ(announced.count(platform::SetMutation::Minus), 3);
}

// The failed save's alert stands on no window, as the program's other store
// errors do: the print window may itself be a sheet on a card.
TEST_F(PrintTemplatesTest, AFailedSaveIsPresentedOnNoWindow)
{
    window->window()->show();
    const std::shared_ptr<platform::PersistentStoreCoordinator> coordinator = context->persistentStoreCoordinator();
    ASSERT_TRUE(coordinator->removePersistentStore(coordinator->persistentStores().constFirst()));
    platform::Alert::setResponder({}); // the real dialog, to see where it stands
    platform::setLogSink([](const QString &) {});
    EXPECT_EQ(window->saveTemplateAs("Unsaved"), WCLKTemplateNameProblem::None);
    platform::setLogSink(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownMessageBox() != nullptr; }));
    QMessageBox *box = shownMessageBox();
    EXPECT_EQ(box->text(), "This context has no persistent store to save to.");
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->done(0);
    QCoreApplication::processEvents();
}
