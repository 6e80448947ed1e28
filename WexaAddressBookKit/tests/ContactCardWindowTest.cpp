// The contact card window: its panes, the edit swap with the edition panel,
// the frames of the swap and the close rules, driven with a document
// delegate of the test's own.

#include "ContactCardFixture.h"

#include "WABKAdjustView.h"
#include "WABKIdentityRowView.h"
#include "WABKCardLogic.h"
#include "WABKEditionView.h"
#include "WABKLiveResizeWatcher.h"
#include "WABKStrings.h"

#include "FakeMapEngine.h"
#include "MapController.h"
#include "WCKGlobals.h"
#include "WTKIconWindow.h"
#include "WTKSpinningIndicator.h"
#include "WTKSplitView.h"
#include "WTKStarSlider.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

using namespace cardtest;
using namespace WABKCardLogic;

TEST(ContactCardFrames, EnteringKeepsTheTopEdgeAndFitsTheEditionView)
{
    const QRect window(100, 200, 400, 520);
    const QRect frame = editionWindowFrame(window, QSize(560, 440), 22, 3);
    EXPECT_EQ(frame.topLeft(), window.topLeft());
    EXPECT_EQ(frame.width(), 560 + 2 * 3);
    // Top bar, the edition view, the origin line and 5 points.
    EXPECT_EQ(frame.height(), 22 + 440 + 21 + 5);
    // Leaving restores the saved size, the top edge where it is now.
    const QRect moved(150, 260, frame.width(), frame.height());
    EXPECT_EQ(restoredWindowFrame(moved, window.size()), QRect(150, 260, 400, 520));
}

TEST(ContactCardFrames, ThePresenceStripTakesABandAtTheBottom)
{
    const QRect details(0, 0, 400, 300);
    EXPECT_EQ(adjustedDetailsFrame(details, QSize(400, 353), false), QRect(0, 0, 400, 353));
    EXPECT_EQ(adjustedDetailsFrame(details, QSize(400, 353), true), QRect(0, 0, 400, 313));
}

TEST(ContactCardRules, CloseAndPromptOutcomes)
{
    EXPECT_EQ(closeAction(false, false), CloseAction::Close);
    EXPECT_EQ(closeAction(false, true), CloseAction::Close);
    EXPECT_EQ(closeAction(true, false), CloseAction::Ask);
    EXPECT_EQ(closeAction(true, true), CloseAction::SaveAndClose);
    struct Case {
        int button;
        bool save, close, writesDefault;
    };
    for (const Case &c : {Case{0, true, true, true}, Case{1, false, true, true}, Case{2, false, false, false},
                          Case{-1, false, false, false}, Case{7, false, false, false}}) {
        const PromptOutcome outcome = promptOutcome(c.button);
        EXPECT_EQ(outcome.save, c.save) << c.button;
        EXPECT_EQ(outcome.close, c.close) << c.button;
        EXPECT_EQ(outcome.writeSuppressionDefault, c.writesDefault) << c.button;
    }
}

TEST(ContactCardRules, MenuValidation)
{
    CardState display;
    display.delegateAllowsEdit = true;
    CardState editing = display;
    editing.editing = true;
    CardState changed = editing;
    changed.documentEdited = true;
    CardState readOnly = display;
    readOnly.readOnly = true;
    CardState refused;
    EXPECT_FALSE(isCommandEnabled(CardCommand::Save, display));
    EXPECT_FALSE(isCommandEnabled(CardCommand::Save, editing));
    EXPECT_TRUE(isCommandEnabled(CardCommand::Save, changed));
    EXPECT_TRUE(isCommandEnabled(CardCommand::Edit, display));
    EXPECT_FALSE(isCommandEnabled(CardCommand::Edit, editing));
    EXPECT_FALSE(isCommandEnabled(CardCommand::Edit, readOnly));
    EXPECT_FALSE(isCommandEnabled(CardCommand::Edit, refused));
    EXPECT_FALSE(isCommandEnabled(CardCommand::MarkWithLabel, readOnly));
    EXPECT_TRUE(isCommandEnabled(CardCommand::MarkWithLabel, display));
    CardState reachable;
    reachable.phoneCount = 1;
    EXPECT_TRUE(isCommandEnabled(CardCommand::Dial, reachable));
    EXPECT_FALSE(isCommandEnabled(CardCommand::SendMail, reachable));
}

TEST_F(ContactCard, BuildsTheCardPaneAndBindsTheContact)
{
    EXPECT_EQ(card->contactWindow()->size(), QSize(400, 400));
    EXPECT_EQ(card->cardOriginTextField()->text(), WABKLocalized(QStringLiteral("Contact")));
    EXPECT_TRUE(card->editionButton()->isEnabled());
    EXPECT_EQ(card->contactDetailsView()->object(), contact);
    EXPECT_TRUE(card->contactWindow()->windowTitle().startsWith(contact->displayName()));
    EXPECT_EQ(card->selectedObjects(), QList<WCKPersonPtr>{contact});
    EXPECT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Card);
    card->setOriginString(QStringLiteral("Shared by Ana"), QImage());
    EXPECT_EQ(card->originString(), QStringLiteral("Shared by Ana"));
    card->setOriginString(QString(), QImage());
    EXPECT_EQ(card->originString(), QStringLiteral("Shared by Ana"));

    WABKContactKeyNoteController empty;
    EXPECT_TRUE(empty.selectedObjects().isEmpty());
    WABKContactKeyNoteController readOnly(QString(), true);
    EXPECT_FALSE(readOnly.editionButton()->isEnabled());
}

// The title follows the shown contact's name when it changes elsewhere.
TEST_F(ContactCard, TheTitleFollowsTheContactsName)
{
    ASSERT_TRUE(contact->setValueForProperty(QStringLiteral("Zelda"), platform::kABFirstNameProperty));
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->contactWindow()->windowTitle().contains(QLatin1String("Zelda")); }))
        << card->contactWindow()->windowTitle().toStdString();
    EXPECT_TRUE(card->contactWindow()->windowTitle().startsWith(contact->displayName()));
}

TEST_F(ContactCard, ARefusingDelegateSpringsTheButtonBack)
{
    delegate.allowEdit = false;
    card->editionButton()->click();
    EXPECT_FALSE(card->isEdited());
    EXPECT_FALSE(card->editionButton()->isChecked());
    EXPECT_EQ(card->contactEdition(), nullptr);
    EXPECT_EQ(delegate.log, QStringList{QStringLiteral("should")});
    EXPECT_EQ(delegate.lastDocument, card.get());
    EXPECT_EQ(card->contactWindow()->size(), QSize(400, 400));
}

TEST_F(ContactCard, EditingSwapsInThePanelAndBack)
{
    card->contactWindow()->setGeometry(120, 90, 430, 500);
    const QRect before = card->contactWindow()->geometry();
    card->editionButton()->click();
    ASSERT_TRUE(card->isEdited());
    EXPECT_TRUE(card->editionButton()->isChecked());
    // The host made the editable copy; commands act on it now.
    ASSERT_TRUE(card->editedContact());
    EXPECT_NE(card->editedContact(), contact);
    EXPECT_EQ(card->currentContact(), card->editedContact());
    EXPECT_EQ(delegate.log.mid(0, 2), (QStringList{QStringLiteral("should"), QStringLiteral("will")}));
    QWidget *editionView = card->contactEdition()->editionView();
    EXPECT_EQ(editionView->parentWidget(), card->contactWindow()->contentView());
    const QRect editing = card->contactWindow()->geometry();
    EXPECT_EQ(editing.top(), before.top());
    EXPECT_EQ(editing, editionWindowFrame(before, editionView->size(), 22));
    // The window keeps the panel's size while editing.
    EXPECT_EQ(card->contactWindow()->minimumSize(), card->contactWindow()->maximumSize());

    // Nothing changed: leaving saves nothing and restores the size.
    card->editionButton()->click();
    EXPECT_FALSE(card->isEdited());
    EXPECT_EQ(card->contactEdition(), nullptr);
    EXPECT_EQ(card->editedContact(), nullptr);
    EXPECT_FALSE(delegate.log.contains(QStringLiteral("save")));
    EXPECT_EQ(card->contactWindow()->geometry(), before);
    EXPECT_EQ(card->contactWindow()->minimumSize(), QSize(400, 400));
}

// A shown card changes size in steps: "Loading..." holds the place of the
// view going away until the window has its new size, then the other view
// takes it; the same on the way back.
TEST_F(ContactCard, EditingGoesThroughTheLoadingPageWhileTheWindowResizes)
{
    WTKIconWindow *window = card->contactWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QSize before = window->size();

    card->editionButton()->click();
    ASSERT_TRUE(card->isEdited());
    QWidget *loading = card->loadingView();
    ASSERT_TRUE(loading);
    QWidget *editionView = card->contactEdition()->editionView();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->findChild<QLabel *>()->text(), WABKLocalized(QStringLiteral("Loading...")));
    EXPECT_FALSE(editionView->isVisible()) << "the panel shows before the window has its size";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isChangingFrame(); }));
    EXPECT_NE(window->size(), before);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(editionView->isVisible());
    EXPECT_EQ(editionView->parentWidget(), window->contentView());

    card->editionButton()->click();
    ASSERT_FALSE(card->isEdited());
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(card->contactDetailsView()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isChangingFrame(); }));
    EXPECT_EQ(window->size(), before);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(card->contactDetailsView()->isVisible());

    // Entering and leaving before the window has settled ends on the card.
    card->editionButton()->click();
    card->editionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isChangingFrame(); }));
    EXPECT_FALSE(card->isEdited());
    EXPECT_EQ(window->size(), before);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(card->contactDetailsView()->isVisible());
}

// While the host fills the Activities, the loading page shows a 32-point
// wheel that turns, centred on its white page; it stops once the outline
// is shown again.
TEST_F(ContactCard, TheActivitiesLoadingPageTurnsItsWheelWhileItShows)
{
    WTKIconWindow *window = card->contactWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    card->showLoadingView();
    WTKSpinningIndicator *wheel = card->activitiesProgressIndicator();
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->isVisible());
    EXPECT_EQ(wheel->size(), QSize(32, 32));
    const QWidget *page = wheel->parentWidget();
    EXPECT_NEAR(wheel->geometry().center().x(), page->rect().center().x(), 1);
    EXPECT_NEAR(wheel->geometry().center().y(), page->rect().center().y(), 1);
    EXPECT_TRUE(wheel->isAnimating());
    const int first = wheel->step();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel->step() != first; }, 2000));
    const QImage drawn = wheel->grab().toImage();
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += qAlpha(drawn.pixel(x, y)) > 100 && qGray(drawn.pixel(x, y)) < 200 ? 1 : 0;
    EXPECT_GT(inked, 20) << "the wheel draws its spokes";

    card->showActivities();
    EXPECT_FALSE(wheel->isAnimating());
}

TEST_F(ContactCard, LeavingAChangedEditSavesThenWritesRoles)
{
    edit(true);
    const WCKPersonPtr copy = card->editedContact();
    delegate.log.clear();
    card->saveDocument();
    EXPECT_FALSE(card->isEdited());
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("save"), QStringLiteral("roles")}));
    ASSERT_EQ(delegate.saved.size(), 1);
    EXPECT_EQ(delegate.saved.first(), copy);
    EXPECT_FALSE(card->isDocumentEdited());
}

TEST_F(ContactCard, ClosingWithoutChangesUnsavesWithoutPrompt)
{
    edit(false);
    delegate.log.clear();
    EXPECT_TRUE(requestClose());
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(delegate.log, QStringList{QStringLiteral("unsave")});
    // The closed window stays with the card until the host lets it go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(card->contactWindow());
    EXPECT_FALSE(card->contactWindow()->isVisible());
    card->setDisplayedContact(contact);
}

TEST_F(ContactCard, TheClosePromptsAnswers)
{
    struct Case {
        int button;
        bool ticked;
        bool closes;
        QString lastCall;
        bool defaultAfter;
    };
    const QList<Case> cases{
        {0, false, true, QStringLiteral("roles"), false},
        {0, true, true, QStringLiteral("roles"), true},
        {1, false, true, QStringLiteral("unsave"), false},
        // "Don't Save" with the box ticked stores it too: later closes save.
        {1, true, true, QStringLiteral("unsave"), true},
        {2, true, false, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button * 10 + c.ticked);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            WABKContactKeyNoteController::kDontWarnAgainKey);
        makeCard();
        edit(true);
        delegate.log.clear();
        prompts.clear();
        answer = platform::AlertAnswer{c.button, c.ticked};
        EXPECT_EQ(requestClose(), c.closes);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_EQ(prompts.first().messageText,
                  QStringLiteral("Do you want to save the changes you made to the contact?"));
        EXPECT_EQ(prompts.first().buttons.size(), 3);
        EXPECT_EQ(prompts.first().suppressionText, QStringLiteral("Don't warn me again and always save changes."));
        EXPECT_EQ(delegate.log.isEmpty() ? QString() : delegate.log.last(), c.lastCall);
        if (c.button == 0) {
            EXPECT_EQ(delegate.log.first(), QStringLiteral("save"));
        }
        // Cancel stays in edit mode; Save leaves it.
        if (c.button != 1) {
            EXPECT_EQ(card->isEdited(), !c.closes);
        }
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().boolForKey(
                      WABKContactKeyNoteController::kDontWarnAgainKey),
                  c.defaultAfter);
    }
}

TEST_F(ContactCard, TheDontWarnDefaultSavesSilently)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WABKContactKeyNoteController::kDontWarnAgainKey);
    edit(true);
    delegate.log.clear();
    EXPECT_TRUE(requestClose());
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("save"), QStringLiteral("roles")}));
}

TEST_F(ContactCard, PanesSwitchFromTheNavigationBar)
{
    card->showActivities();
    EXPECT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Activities);
    ASSERT_TRUE(card->miniContactDetailsView());
    EXPECT_EQ(card->miniContactDetailsView()->object(), contact);
    card->showCardPane();
    EXPECT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Card);
}

TEST_F(ContactCard, TheIdentityStripSitsOverTheLowerPanesBehindALockedDivider)
{
    EXPECT_FALSE(card->contactDescriptionView());
    card->showActivities();
    auto *split = qobject_cast<WTKSplitView *>(card->contactDescriptionView());
    ASSERT_TRUE(split);
    EXPECT_EQ(split->orientation(), Qt::Vertical);
    ASSERT_EQ(split->count(), 2);
    EXPECT_EQ(split->widget(0), card->miniContactDetailsView());
    // A press on the divider is ignored.
    EXPECT_FALSE(split->handlePress(QPoint(5, split->widget(0)->height() + 1), 1));
    // A taller window gives the room to the lower panes, not to the strip.
    card->contactWindow()->resize(420, 520);
    card->contactWindow()->show();
    QCoreApplication::processEvents();
    const int strip = split->widget(0)->height();
    card->contactWindow()->resize(420, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(split->widget(0)->height(), strip);
}

// The identity strip over the Activities and Maps panes takes the card's
// template, its identity row too: a field the template leaves out is not
// shown there outside edit mode.
TEST_F(ContactCard, TheIdentityStripLeavesOutTheFieldsTheTemplateLeavesOut)
{
    struct Case { const char *name; std::optional<QStringList> attributes; bool middleShown; };
    const Case cases[] = {
        {"without withMiddle", QStringList{QStringLiteral("withEmail")}, false},
        {"with withMiddle", QStringList{QStringLiteral("withMiddle")}, true},
        {"no template", std::nullopt, true},
    };
    for (const Case &c : cases) {
        auto shown = WCKEditableCopyPerson::copyOfPerson(*contact);
        shown->setValueForProperty(QStringLiteral("Maria"), platform::kABMiddleNameProperty);
        makeCard();
        card->contactDetailsView()->setTemplateAttributes(c.attributes);
        card->setDisplayedContact(shown);
        card->showActivities();
        WABKDetailsView *strip = card->miniContactDetailsView();
        ASSERT_TRUE(strip && strip->identityRow()) << c.name;
        EXPECT_EQ(strip->identityRow()->templateAttributes(), c.attributes) << c.name;
        QLineEdit *middle = strip->identityRow()->field(WABKDetails::MiddleName);
        EXPECT_EQ(middle->text(), QStringLiteral("Maria")) << c.name;
        EXPECT_EQ(!middle->isHidden(), c.middleShown) << c.name;
    }
}

// A host that shows another record on an open card (a peer sending its
// contact again) gets the identity strip of the Activities and Maps panes
// with it, not the name of the record shown before.
TEST_F(ContactCard, TheIdentityStripFollowsTheContactShownLater)
{
    for (const bool maps : {false, true}) {
        SCOPED_TRACE(maps ? "maps" : "activities");
        makeCard();
        maps ? card->displayMapPane() : card->showActivities();
        auto next = WCKEditableCopyPerson::copyOfPerson(*contact);
        next->setValueForProperty(QStringLiteral("Quentin"), platform::kABFirstNameProperty);
        card->setDisplayedContact(next);
        WABKDetailsView *strip = card->miniContactDetailsView();
        ASSERT_TRUE(strip && strip->identityRow());
        EXPECT_EQ(strip->object(), next);
        EXPECT_EQ(strip->identityRow()->field(WABKDetails::FirstName)->text(), QStringLiteral("Quentin"));
        EXPECT_EQ(card->contactDetailsView()->identityRow()->field(WABKDetails::FirstName)->text(),
                  QStringLiteral("Quentin"));
        // Only unbinding (no contact) leaves the strip as it was.
        card->setDisplayedContact(nullptr);
        EXPECT_EQ(card->displayedContact(), next);
    }
}

TEST(ContactCardFrames, SplitViewDividerLimits)
{
    struct Case {
        double proposed, width, expected;
    };
    for (const Case &c : {Case{100, 800, 300}, Case{450, 800, 450}, Case{700, 800, 560}, Case{400, 500, 300}})
        EXPECT_EQ(constrainedDividerPosition(c.proposed, c.width), c.expected) << c.proposed << " " << c.width;

    QSplitter split(Qt::Horizontal);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    WABKContactKeyNoteController::applyDividerLimits(&split);
    split.resize(800, 300);
    split.show();
    for (const QList<int> &sizes : {QList<int>{100, 700}, QList<int>{790, 10}, QList<int>{450, 350}}) {
        split.setSizes(sizes);
        QCoreApplication::processEvents();
        const int divider = split.widget(0)->width();
        EXPECT_GE(divider, 300);
        EXPECT_LE(divider, 800 - 240);
    }
}

TEST(ContactCardLiveResize, EndsOnceWhenTheWindowKeepsItsSize)
{
    QWidget window;
    WABKLiveResizeWatcher watcher(&window, 50);
    QSignalSpy ended(&watcher, &WABKLiveResizeWatcher::liveResizeEnded);
    QMoveEvent move(QPoint(10, 10), QPoint(0, 0));
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_FALSE(watcher.isResizing());
    // A drag of the window's edge: a run of sizes, then the size holds.
    for (int width = 400; width <= 440; width += 10) {
        QResizeEvent resize(QSize(width, 300), QSize(width - 10, 300));
        QCoreApplication::sendEvent(&window, &resize);
    }
    EXPECT_TRUE(watcher.isResizing());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(ended.wait(5000));
    // Nothing more is reported within the wait: the end comes once.
    QTest::qWait(150);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(watcher.isResizing());
}

TEST_F(ContactCard, TheMapIsDrawnAgainWhenALiveResizeEnds)
{
    card->displayMapPane();
    auto *maps = qobject_cast<MapController *>(card->contactMapController());
    ASSERT_TRUE(maps);
    // No engine of the build is loaded; the test's own answers nothing and
    // keeps the requests it is given.
    EXPECT_TRUE(maps->mapPluginsArray().isEmpty());
    FakeMapEngine engine;
    maps->setSelectedPlugIn(&engine);
    ASSERT_FALSE(maps->isSearching());
    // Not while another pane shows, nor in edit mode.
    card->showActivities();
    card->windowDidEndLiveResize();
    EXPECT_FALSE(maps->isSearching());
    card->displayMapPane();
    card->editionButtonActivated();
    ASSERT_TRUE(card->isEdited());
    card->windowDidEndLiveResize();
    EXPECT_FALSE(maps->isSearching());
    card->editionButtonActivated();
    ASSERT_FALSE(card->isEdited());
    ASSERT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Maps);
    EXPECT_FALSE(maps->isSearching());

    // The window shown on the Maps pane, then resized: drawn again once the
    // size has held, not before.
    WTKIconWindow *window = card->contactWindow();
    window->show();
    window->resize(window->width() + 30, window->height());
    EXPECT_FALSE(maps->isSearching());
    EXPECT_TRUE(QTest::qWaitFor([&] { return maps->isSearching(); }, 5000));
    // The request reached the engine (on the map pane's request thread).
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.requests().size() == 1; }, 5000));
    maps->setSelectedPlugIn(nullptr);
}

TEST_F(ContactCard, ARatingAllowedByTheHostChangesOnTheCard)
{
    auto *stars = qobject_cast<WTKStarSlider *>(card->contactDetailsView()->view(kWCKRatingProperty));
    ASSERT_TRUE(stars);
    contact->setValueForProperty(2, kWCKRatingProperty);
    card->setDisplayedContact(contact);
    EXPECT_EQ(stars->value(), 2);
    // Not allowed: the stars stay put outside edit mode and write nothing.
    stars->setValue(4);
    EXPECT_EQ(contact->valueForProperty(kWCKRatingProperty).toInt(), 2);

    delegate.allowRating = true;
    card->setDisplayedContact(contact);
    EXPECT_TRUE(stars->reallyEnabled());
    stars->setValue(5);
    EXPECT_EQ(contact->valueForProperty(kWCKRatingProperty).toInt(), 5);
}

TEST(ContactCardAdjustView, TheStripShownOrHiddenMovesTheDetailsView)
{
    WABKAdjustView view;
    view.resize(400, 353);
    auto *details = new QWidget;
    view.setDetailsView(details);
    EXPECT_EQ(details->geometry(), QRect(0, 0, 400, 353));
    auto *strip = new QWidget;
    view.setStatusView(strip);
    EXPECT_EQ(details->geometry(), QRect(0, 0, 400, 313));
    EXPECT_EQ(strip->geometry(), QRect(0, 313, 400, 40));
    strip->hide();
    EXPECT_EQ(details->geometry(), QRect(0, 0, 400, 353));
    strip->show();
    EXPECT_EQ(details->geometry(), QRect(0, 0, 400, 313));
}
