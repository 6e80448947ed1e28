// The preferences window driven with fake clients.

#include "FakePreferenceClients.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesIconBar.h"
#include "WPKPreferencesWindow.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class PreferencesWindow : public ::testing::Test
{
protected:
    QStringList journal;
    std::unique_ptr<WPKPreferenceController> controller = std::make_unique<WPKPreferenceController>();
    // A2 has help; the panes are 300, 200 and 120 high.
    FakeClient a1{QStringLiteral("A1"), QStringLiteral("A"), 300, &journal};
    HelpfulClient a2{QStringLiteral("A2"), QStringLiteral("A"), 200, &journal, QColor(220, 120, 60)};
    FakeClient b1{QStringLiteral("B1"), QStringLiteral("B"), 120, &journal, QColor(80, 170, 90)};

    void SetUp() override
    {
        a1.iconbarPrefItem()->setDescriptionList({QStringLiteral("Calendar"), QStringLiteral("Week starts on")});
        a2.iconbarPrefItem()->setDescriptionList({QStringLiteral("calendar colours")});
        b1.iconbarPrefItem()->setDescriptionList({QStringLiteral("Contacts")});
        // Registered out of category order: B1 first.
        controller->addPreferenceClient(&b1);
        controller->addPreferenceClient(&a1);
        controller->addPreferenceClient(&a2);
        controller->setCategoryOrder({QStringLiteral("A"), QStringLiteral("B")});
        controller->showPreferencesPanel();
    }
    void TearDown() override
    {
        controller.reset();
        platform::Alert::setResponder({});
    }
    void show(const char *identifier) { controller->setCurrentClientFromIdentifier(QString::fromLatin1(identifier)); }
    bool previous() const { return controller->previousAction()->isEnabled(); }
    bool next() const { return controller->nextAction()->isEnabled(); }
};

TEST_F(PreferencesWindow, PreviousAndNextWalkTheShowAllOrder)
{
    EXPECT_EQ(controller->orderedClients(), (QList<WPKPreferenceClient *>{&a1, &a2, &b1}));
    EXPECT_FALSE(previous());
    EXPECT_FALSE(next());
    show("A1");
    EXPECT_FALSE(previous());
    EXPECT_TRUE(next());
    controller->nextSegmentActivated();
    EXPECT_EQ(controller->getCurrentClient(), &a2);
    EXPECT_TRUE(previous());
    EXPECT_TRUE(next());
    controller->nextAction()->trigger();
    EXPECT_EQ(controller->getCurrentClient(), &b1);
    EXPECT_TRUE(previous());
    EXPECT_FALSE(next());
    controller->previousSegmentActivated();
    EXPECT_EQ(controller->getCurrentClient(), &a2);
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("A2 pane Preferences"));
    controller->showAllIcons();
    EXPECT_EQ(controller->getCurrentClient(), nullptr);
    EXPECT_EQ(controller->currentIdentifier(), QStringLiteral("WPKPreferencesShowAll"));
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("PelmoraTests Preferences"));
}

TEST_F(PreferencesWindow, UnorderedCategoryShowsByIdentifierOnly)
{
    FakeClient c1(QStringLiteral("C1"), QStringLiteral("C"), 100, &journal);
    controller->addPreferenceClient(&c1);
    for (WPKPreferencesIconBar *row : controller->showAllRows())
        EXPECT_FALSE(row->iconbarArray().contains(c1.iconbarPrefItem()));
    EXPECT_FALSE(controller->orderedClients().contains(&c1));
    show("C1");
    EXPECT_EQ(controller->getCurrentClient(), &c1);
    EXPECT_FALSE(previous());
    EXPECT_FALSE(next());
    show("nobody");
    EXPECT_EQ(controller->getCurrentClient(), nullptr);
    controller.reset(); // before the client goes
}

TEST_F(PreferencesWindow, ClientRegisteredLaterAppearsOnShowAll)
{
    FakeClient a3(QStringLiteral("A3"), QStringLiteral("A"), 100, &journal);
    controller->addPreferenceClient(&a3);
    ASSERT_FALSE(controller->showAllRows().isEmpty());
    EXPECT_TRUE(controller->showAllRows().first()->iconbarArray().contains(a3.iconbarPrefItem()));
    EXPECT_EQ(controller->orderedClients(), (QList<WPKPreferenceClient *>{&a1, &a2, &a3, &b1}));
    controller.reset();
}

TEST_F(PreferencesWindow, ResizingKeepsTheTopEdgeAndIsAnimatedWhileShown)
{
    WPKPreferencesWindow *window = controller->window();
    window->move(100, 150);
    show("A1");
    EXPECT_EVENTUALLY(!window->isAnimatingResize());
    const QRect tall = window->geometry();
    show("A2");
    // A shown window goes to its new size over a quarter second, not at once.
    EXPECT_TRUE(window->isAnimatingResize());
    EXPECT_EQ(window->height(), tall.height());
    EXPECT_EQ(window->targetSize(), QSize(tall.width(), tall.height() - 100));
    EXPECT_EVENTUALLY(!window->isAnimatingResize());
    const QRect shorter = window->geometry();
    EXPECT_EQ(shorter.top(), tall.top());
    EXPECT_EQ(shorter.width(), tall.width());
    EXPECT_EQ(tall.height() - shorter.height(), 100);
    // A hidden window takes its size at once.
    window->hide();
    show("A1");
    EXPECT_FALSE(window->isAnimatingResize());
    EXPECT_EQ(window->height(), tall.height());
    EXPECT_EQ(WPKPreferencesWindow::frameKeepingTopEdge(QRect(10, 20, 580, 400), 300), QRect(10, 20, 580, 300));
}

// The back/forward pair stands over its label, as the Show All item does.
TEST_F(PreferencesWindow, TheBrowsePairIsLabelled)
{
    auto *navigation = controller->window()->findChild<QWidget *>(QStringLiteral("NavigationSegmentedControl"));
    ASSERT_NE(navigation, nullptr);
    const QList<QLabel *> labels = navigation->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), QStringLiteral("Browse"));
    EXPECT_TRUE(labels.first()->isVisible());
    const QList<QToolButton *> segments = navigation->findChildren<QToolButton *>();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0]->defaultAction(), controller->previousAction());
    EXPECT_EQ(segments[1]->defaultAction(), controller->nextAction());
    EXPECT_LT(segments[0]->geometry().bottom(), labels.first()->geometry().top() + 1);
    show("A2");
    EXPECT_TRUE(segments[0]->isEnabled());
    QTest::mouseClick(segments[1], Qt::LeftButton);
    EXPECT_EQ(controller->getCurrentClient(), &b1);
    controller.reset();
}

TEST(PreferencesWindowPane, ThePaneSpansTheContentAreaAtTheHeightItAsks)
{
    const QSize newWidget(640, 480); // what a widget never sized reports
    const struct {
        const char *what;
        QSize size;
        bool sized;
        QSize hint, minimum;
        QRect frame;
    } cases[] = {
        {"narrower than the window, sized by its maker", QSize(520, 260), true, QSize(300, 200), QSize(0, 0),
         QRect(0, 0, 580, 260)},
        {"never sized: as high as its layout asks", newWidget, false, QSize(498, 445), QSize(480, 300),
         QRect(0, 0, 580, 445)},
        {"never sized, no layout", QSize(400, 120), false, QSize(), QSize(0, 0), QRect(0, 0, 580, 120)},
        {"sized lower than its minimum", QSize(580, 100), true, QSize(580, 300), QSize(200, 250),
         QRect(0, 0, 580, 250)},
        {"sized wider than the window", QSize(640, 460), true, QSize(500, 300), QSize(0, 0), QRect(0, 0, 640, 460)},
        {"wider minimum than the window", QSize(500, 200), true, QSize(), QSize(640, 0), QRect(0, 0, 640, 200)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WPKPreferencesWindow::paneFrame(c.size, c.sized, c.hint, c.minimum, 580), c.frame) << c.what;
}

// A pane laid out by its layout and never sized by its maker fills the
// window's width, and the buttons under it follow its height.
TEST_F(PreferencesWindow, APaneWithALayoutFillsTheWindow)
{
    class LaidOutClient : public FakeClient
    {
    public:
        using FakeClient::FakeClient;
        QWidget *preferencesClientView() override { return &pane; }
        QWidget pane;
    };
    LaidOutClient laidOut(QStringLiteral("L1"), QStringLiteral("B"), 0, &journal);
    auto *layout = new QVBoxLayout(&laidOut.pane);
    auto *box = new QTabWidget;
    box->setMinimumSize(300, 180);
    box->addTab(new QWidget, QStringLiteral("Tab"));
    layout->addWidget(box);
    controller->addPreferenceClient(&laidOut);
    show("L1");
    // The layouts the switch asked for run now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QWidget *content = controller->window()->centralWidget();
    EXPECT_EQ(laidOut.pane.geometry(), QRect(0, 0, content->width(), laidOut.pane.sizeHint().height()));
    EXPECT_EQ(box->width(), content->width() - layout->contentsMargins().left() - layout->contentsMargins().right());
    // Apply sits right under the pane.
    QPushButton *apply = nullptr;
    for (QPushButton *button : content->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Apply"))
            apply = button;
    ASSERT_NE(apply, nullptr);
    const int applyTop = apply->mapTo(content, QPoint(0, 0)).y();
    EXPECT_GT(applyTop, laidOut.pane.geometry().bottom());
    EXPECT_LT(applyTop, laidOut.pane.geometry().bottom() + 44);
    controller->showAllIcons();
    controller.reset();
}

TEST(PreferencesWindowPlace, TheTitleBarStaysInTheWorkArea)
{
    const QRect screen(0, 24, 1440, 876);
    const struct {
        QRect frame;
        QPoint opened;
        QPoint kept;
    } cases[] = {
        // Opened centred across, a third down; kept where it is when it fits.
        {QRect(0, 0, 600, 300), QPoint(420, 24 + 192), QPoint(0, 24)},
        {QRect(300, 500, 600, 300), QPoint(420, 24 + 192), QPoint(300, 500)},
        // Grown past the bottom: moved up until it fits.
        {QRect(300, 500, 600, 500), QPoint(420, 24 + 125), QPoint(300, 400)},
        // Taller than the screen: the title bar at the top of the work area.
        {QRect(300, -40, 600, 1000), QPoint(420, 24), QPoint(300, 24)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WPKPreferencesWindow::framePositionOnScreen(c.frame, screen), c.opened) << c.frame.y();
        EXPECT_EQ(WPKPreferencesWindow::framePositionKeptOnScreen(c.frame, screen), c.kept) << c.frame.y();
    }
}

TEST_F(PreferencesWindow, OpensOnScreenAndEscapeClosesIt)
{
    QWidget *window = controller->window();
    ASSERT_TRUE(window->isVisible());
    const QRect available = window->screen()->availableGeometry();
    EXPECT_GE(window->frameGeometry().top(), available.top()) << "the title bar is on the screen";
    EXPECT_GE(window->frameGeometry().left(), available.left());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    controller.reset();
}

TEST_F(PreferencesWindow, SearchMarksCaseSensitively)
{
    controller->searchField()->setText(QStringLiteral("calendar"));
    EXPECT_FALSE(a1.iconbarPrefItem()->fitsDescription()) << "\"Calendar\" is capitalised";
    EXPECT_TRUE(a2.iconbarPrefItem()->fitsDescription());
    EXPECT_FALSE(b1.iconbarPrefItem()->fitsDescription());
    controller->searchActivated(QStringLiteral("starts on"));
    EXPECT_TRUE(a1.iconbarPrefItem()->fitsDescription()) << "descriptions are joined by lines";
    for (WPKPreferencesIconBar *row : controller->showAllRows())
        EXPECT_TRUE(row->darker());
    controller->searchActivated(QString());
    for (FakeClient *client : {static_cast<FakeClient *>(&a1), static_cast<FakeClient *>(&a2), &b1})
        EXPECT_FALSE(client->iconbarPrefItem()->fitsDescription());
    for (WPKPreferencesIconBar *row : controller->showAllRows())
        EXPECT_FALSE(row->darker());
}

// Show All rebuilt while a search is typed (a client came) keeps the rows
// darkened and marks the newcomer by the same text.
TEST_F(PreferencesWindow, ASearchOutlivesARebuiltShowAll)
{
    controller->searchField()->setText(QStringLiteral("calendar"));
    FakeClient b2(QStringLiteral("B2"), QStringLiteral("B"), 100, &journal);
    b2.iconbarPrefItem()->setDescriptionList({QStringLiteral("calendar of contacts")});
    controller->addPreferenceClient(&b2);
    ASSERT_EQ(controller->showAllRows().size(), 2);
    EXPECT_TRUE(controller->showAllRows().last()->iconbarArray().contains(b2.iconbarPrefItem()));
    for (WPKPreferencesIconBar *row : controller->showAllRows())
        EXPECT_TRUE(row->darker());
    EXPECT_TRUE(b2.iconbarPrefItem()->fitsDescription());
    EXPECT_TRUE(a2.iconbarPrefItem()->fitsDescription());
    EXPECT_FALSE(b1.iconbarPrefItem()->fitsDescription());
    controller->searchField()->clear();
    for (WPKPreferencesIconBar *row : controller->showAllRows())
        EXPECT_FALSE(row->darker());
    EXPECT_FALSE(b2.iconbarPrefItem()->fitsDescription());
    controller.reset(); // before the client goes
}

TEST_F(PreferencesWindow, ApplyAndClosingSaveEveryClientInOrder)
{
    const QStringList everyClientSaved{QStringLiteral("B1:save"), QStringLiteral("A1:save"), QStringLiteral("A2:save")};
    // Apply closes the window as its close button does; both save once.
    const struct {
        const char *how;
        void (WPKPreferenceController::*act)();
    } cases[] = {{"Apply", &WPKPreferenceController::applyPreferences}, {"close", &WPKPreferenceController::close}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        show("A2");
        ASSERT_TRUE(controller->window()->isVisible());
        journal.clear();
        (controller.get()->*c.act)();
        EXPECT_EQ(journal, everyClientSaved);
        EXPECT_FALSE(controller->window()->isVisible());
        controller->showPreferencesPanel();
        EXPECT_EQ(controller->getCurrentClient(), &a2) << "the same page when opened again";
    }
}

TEST_F(PreferencesWindow, RestoreDefaultsAndDisplayCalls)
{
    journal.clear();
    show("A2");
    EXPECT_EQ(journal, (QStringList{QStringLiteral("A2:will"), QStringLiteral("A2:did")}));
    journal.clear();
    controller->restoreDefaults();
    EXPECT_EQ(journal, QStringList{QStringLiteral("A2:defaults")});
    // Opened again while it is current, the client hears it is about to be
    // shown; on the Show All page nobody does.
    controller->close();
    journal.clear();
    controller->showPreferencesPanel();
    EXPECT_EQ(journal, QStringList{QStringLiteral("A2:will")});
    controller->showAllIcons();
    controller->close();
    journal.clear();
    controller->showPreferencesPanel();
    EXPECT_EQ(journal, QStringList());
}

TEST_F(PreferencesWindow, HelpAlertForAClientWithoutHelp)
{
    QStringList asked;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request.messageText + QLatin1Char('|') + request.buttons.join(QLatin1Char(','));
        return platform::AlertAnswer{0, false};
    });
    show("A1");
    EXPECT_FALSE(controller->helpButton()->isEnabled());
    controller->showHelpForClient();
    // The alert does not hold the window's event loop: it is answered later.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Help not yet available|OK")});
}

TEST_F(PreferencesWindow, HelpOpensWebPagesAndFilesOfTheHelpOnly)
{
    QTemporaryDir dir;
    const QString help = dir.filePath(QStringLiteral("help"));
    QDir().mkpath(help);
    QFile page(help + QStringLiteral("/calendar.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QFile outside(dir.filePath(QStringLiteral("secret.html")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    const QString previousFolder = WPKPreferenceController::helpFolder();
    WPKPreferenceController::setHelpFolder(help);
    OpenedUrls urls;
    for (const char *scheme : {"http", "https", "file", "javascript", "smb"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");

    const struct {
        QUrl url;
        bool opens;
    } cases[] = {
        {QUrl(QStringLiteral("https://help.example.org/prefs.html")), true},
        {QUrl(QStringLiteral("http://help.example.org/prefs.html")), true},
        {QUrl::fromLocalFile(help + QStringLiteral("/calendar.html")), true},
        {QUrl::fromLocalFile(help + QStringLiteral("/../secret.html")), false},
        {QUrl::fromLocalFile(dir.filePath(QStringLiteral("secret.html"))), false},
        {QUrl(QStringLiteral("javascript:alert(1)")), false},
        {QUrl(QStringLiteral("smb://server/share/page.html")), false},
    };
    show("A2");
    for (const auto &c : cases) {
        urls.opened.clear();
        a2.url = c.url;
        controller->showHelpForClient();
        EXPECT_EQ(urls.opened.size(), c.opens ? 1 : 0) << c.url.toString().toStdString();
    }
    for (const char *scheme : {"http", "https", "file", "javascript", "smb"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    WPKPreferenceController::setHelpFolder(previousFolder);
}

class SharedA1 : public FakeClient
{
    Q_OBJECT
public:
    using FakeClient::FakeClient;
};

TEST_F(PreferencesWindow, OpenedOnAClientThroughItsSharedInstance)
{
    SharedA1 shared(QStringLiteral("S1"), QStringLiteral("B"), 150, &journal);
    controller->addPreferenceClient(&shared);
    SharedA1 other(QStringLiteral("S-other"), QStringLiteral("B"), 150, &journal);
    platform::ClassRegistry::registerClass(QStringLiteral("SharedA1"), [&shared] { return &shared; });
    controller->showPreferencesPanelWithClient(&other);
    EXPECT_EQ(controller->getCurrentClient(), &shared);
    platform::ClassRegistry::unregisterClass(QStringLiteral("SharedA1"));
    controller.reset();
}

TEST_F(PreferencesWindow, ShowAllRendering)
{
    controller->searchActivated(QString());
    QImage plain = galleryGrab(*controller->window());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("preferences-show-all"), plain));
    controller->searchActivated(QStringLiteral("Contacts"));
    QImage searched = galleryGrab(*controller->window());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("preferences-show-all-search"), searched));

    const QList<WPKPreferencesIconBar *> rows = controller->showAllRows();
    ASSERT_EQ(rows.size(), 2);
    auto at = [&](QWidget *w, QPoint p) { return w->mapTo(controller->window(), p); };
    // A1's icon (blue) on the first row; B1's (green) matches the search.
    const QPoint a1Icon = at(a1.iconbarPrefItem(), QPoint(42, 14));
    const QPoint b1Icon = at(b1.iconbarPrefItem(), QPoint(42, 14));
    const QColor a1Before = plain.pixelColor(a1Icon), a1After = searched.pixelColor(a1Icon);
    const QColor b1Before = plain.pixelColor(b1Icon), b1After = searched.pixelColor(b1Icon);
    EXPECT_GT(a1Before.blue(), 150);
    EXPECT_LT(a1After.value(), a1Before.value() - 40) << "veiled";
    EXPECT_GT(b1Before.green(), 140);
    EXPECT_EQ(b1After, b1Before) << "a matching icon is spared";
    // The first row is the grey one: a little darker than the second.
    const QPoint firstRow = at(rows[0], QPoint(560, 40)), secondRow = at(rows[1], QPoint(560, 40));
    EXPECT_LT(plain.pixelColor(firstRow).value(), plain.pixelColor(secondRow).value());
}

} // namespace

#include "PreferencesWindowTest.moc"

TEST_F(PreferencesWindow, AClientDeletedWhileShownLeavesTheWindowWorking)
{
    // A plug-in's client goes while its own pane is shown, then the window is used again.
    auto passing = std::make_unique<FakeClient>(QStringLiteral("A3"), QStringLiteral("A"), 150, &journal);
    controller->addPreferenceClient(passing.get());
    show("A3");
    ASSERT_EQ(controller->getCurrentClient(), passing.get());
    passing.reset();
    EXPECT_EQ(controller->getCurrentClient(), nullptr);
    controller->showAllIcons();
    EXPECT_EQ(controller->orderedClients(), (QList<WPKPreferenceClient *>{&a1, &a2, &b1}));
    EXPECT_EQ(controller->getPrefClientsFromCategory(QStringLiteral("A")), (QList<WPKPreferenceClient *>{&a1, &a2}));
    show("A2");
    EXPECT_EQ(controller->getCurrentClient(), &a2);
    controller->showAllIcons();
}
