// The map pane driven as a host drives it, with a hand-driven engine: the
// request cycle, the error page, the controls, and what is done with the map.

#include "FakeMapEngine.h"
#include "MapAddressListModel.h"
#include "MapCanvas.h"
#include "MapController.h"

#include <QTextBrowser>
#include <QTextDocument>
#include "MapPages.h"
#include "MapEngineFixture.h"
#include "MapPageRequest.h"
#include "MapToolBarView.h"
#include "WTKBorderView.h"
#include "WTKListGeometry.h"
#include "WTKTableView.h"
#include "WCMKConstants.h"
#include "WFKColorAdditions.h"
#include "WCMKEmail.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/testmain/UrlCatcher.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QPrinter>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace maptest;

namespace {

QUrl pageRequest(double latitude, double longitude, const QString &name, const QList<MapMarker> &neighbours = {},
                 QSize size = QSize(360, 240))
{
    QString query = QStringLiteral("lang=en") + MapPageRequest::item("sizeX", QString::number(size.width()))
                    + MapPageRequest::item("sizeY", QString::number(size.height()))
                    + MapPageRequest::item("latitude", QString::number(latitude, 'f', 6))
                    + MapPageRequest::item("longitude", QString::number(longitude, 'f', 6))
                    + MapPageRequest::item("fullname", name);
    for (int i = 0; i < neighbours.size(); ++i) {
        const QString n = QString::number(i + 1);
        query += MapPageRequest::item("latitude" + n, QString::number(neighbours[i].latitude, 'f', 6))
                 + MapPageRequest::item("longitude" + n, QString::number(neighbours[i].longitude, 'f', 6))
                 + MapPageRequest::item("fullname" + n, neighbours[i].fullName);
    }
    return MapPageRequest::pageUrl(QUrl("http://pages.invalid"), "/googleMapDisplay.php", query);
}

MapDataPtr mapDataFor(const QVariantMap &home)
{
    auto data = MapData::create();
    data->setAddressDictionary(home);
    data->setGoogleAddressDictionary(home);
    return data;
}

// A pane in the contacts layout over one hand-driven engine, with two
// addresses, and every alert answered and recorded.
struct PaneFixture : ::testing::Test
{
    QTemporaryDir emptyFolder;
    FakeMapEngine engine;
    std::unique_ptr<MapController> pane;
    QStringList alerts;
    MapDataPtr first = mapDataFor(address("12 Rue <b>Haute</b>", "Lyon", "69001", "France", "fr"));
    MapDataPtr second = mapDataFor(address("3 Place Basse", "Lyon", "69002", "France", "fr"));

    void SetUp() override
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            return platform::AlertAnswer{0, false};
        });
        // No tile server: the pane draws its markers on the plain ground.
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("none:{z}/{x}/{y}"),
                                                                 QStringLiteral("MapTileServerURL"));
        pane = std::make_unique<MapController>(emptyFolder.path());
        pane->addEngine(&engine);
        pane->loadContactNMInterface();
        pane->mapView()->resize(640, 420);
        pane->setMapData(first);
        pane->setMapData(second);
    }
    void TearDown() override
    {
        pane.reset();
        platform::Alert::setResponder({});
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("MapTileServerURL"));
    }
    void waitForRequests(int count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.requests().size() >= count; }, 5000));
    }
    // Shows the pane with the error page of the first address; answers the
    // page's view and the browser link's text (null without one).
    void showErrorPage(QTextBrowser *&browser, QTextCursor &link)
    {
        pane->mapView()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->mapView()));
        pane->highlightMapAtIndex(0);
        waitForRequests(1);
        engine.reportError(QStringLiteral("Not found"), QStringLiteral("Nothing there"), engine.requests().at(0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isSearching(); }, 2000));
        browser = pane->mapView()->findChild<QTextBrowser *>();
        ASSERT_TRUE(browser);
        link = browser->document()->find(QStringLiteral("Show Map with Web Browser"));
    }
    QComboBox *pulldown(const char *name) { return pane->mapView()->findChild<QComboBox *>(QString::fromLatin1(name)); }
    WTKTableView *addressList() { return pane->mapView()->findChild<WTKTableView *>(QStringLiteral("mapAddressNavigView")); }
    // Whether the address list spins its progress square on a row, in the
    // address's column.
    bool rowShowsWaiting(int row)
    {
        WTKTableView *list = addressList();
        return list->progressedRowIndexSet().contains(row) && list->progressedColumn() == 0;
    }
};

} // namespace

TEST_F(PaneFixture, ARequestWhileBusyWaitsAndALateAnswerIsDropped)
{
    int finished = 0;
    QObject::connect(pane.get(), &MapController::requestFinished, [&] { ++finished; });
    pane->highlightMapAtIndex(0);
    waitForRequests(1);
    EXPECT_TRUE(pane->isSearching());
    const QVariantMap running = engine.requests().at(0);
    EXPECT_EQ(running.value(MapRequestKey::mapData).value<MapDataPtr>(), first);
    EXPECT_TRUE(rowShowsWaiting(0));
    EXPECT_FALSE(rowShowsWaiting(1));

    // The user picks the second address, then a small map: one request
    // waits, the newest, and nothing more runs.
    pane->highlightMapAtIndex(1);
    pane->displaySizePulldownActivated(145);
    // Nothing more runs within the wait.
    QTest::qWait(50);
    EXPECT_EQ(engine.requests().size(), 1);

    // The answer for the first address ends that request without showing it,
    // and the waiting request for the second runs.
    engine.answer(running, pageRequest(45.76, 4.83, "First"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 2000));
    EXPECT_FALSE(pane->isShowingMap());
    waitForRequests(2);
    const QVariantMap next = engine.requests().at(1);
    EXPECT_EQ(next.value(MapRequestKey::mapData).value<MapDataPtr>(), second);
    EXPECT_EQ(next.value(MapRequestKey::displaySize).toSizeF(), QSizeF(145, 145));
    EXPECT_TRUE(pane->isSearching());
    EXPECT_FALSE(rowShowsWaiting(0));
    EXPECT_TRUE(rowShowsWaiting(1));

    // A second copy of the old answer changes nothing.
    engine.answer(running, pageRequest(45.76, 4.83, "First"));
    // The old answer changes nothing within the wait.
    QTest::qWait(10);
    EXPECT_TRUE(pane->isSearching());

    engine.answer(next, pageRequest(45.75, 4.84, "Second"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isSearching(); }, 2000));
    EXPECT_TRUE(pane->isShowingMap());
    EXPECT_TRUE(pane->URLfound());
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(rowShowsWaiting(1)); // the answer ends the waiting
    EXPECT_EQ(engine.requests().size(), 2);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.0_GoogleMapSize"));
}

// The row whose map is asked for draws the table's progress square at the
// right end of its address, and only while the request runs.
TEST_F(PaneFixture, TheAskedRowDrawsItsProgressSquareUntilTheAnswer)
{
    pane->mapView()->show();
    WTKTableView *list = addressList();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const QRect square = WTKProgressSquareRect(row).intersected(list->viewport()->rect());
    ASSERT_FALSE(square.isEmpty());
    // The square with a little of the row left of it, whose ground each line
    // of the square shows unless something is drawn over it.
    const auto squareImage = [&] { return list->viewport()->grab(square.adjusted(-4, 0, 0, 0)).toImage(); };
    const auto spokes = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QColor ground = image.pixelColor(0, y);
            for (int x = 4; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                                 + std::abs(c.blue() - ground.blue()) > 30 ? 1 : 0;
            }
        }
        return count;
    };
    ASSERT_EQ(spokes(squareImage()), 0);

    pane->highlightMapAtIndex(0);
    waitForRequests(1);
    ASSERT_TRUE(rowShowsWaiting(0));
    EXPECT_EQ(list->progressedRowIndexSet(), QSet<int>{0});
    EXPECT_GT(spokes(squareImage()), 0) << "the selected row spins";
    saveGalleryImage(QStringLiteral("map-pane-address-busy"), galleryGrab(*pane->mapView()));

    engine.answer(engine.requests().at(0), pageRequest(45.76, 4.83, "First"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isSearching(); }, 2000));
    EXPECT_TRUE(list->progressedRowIndexSet().isEmpty());
    // The square is gone: the row's ground shows there again.
    EXPECT_EQ(spokes(squareImage()), 0);
}

TEST_F(PaneFixture, AnErrorBecomesAnEscapedPage)
{
    pane->highlightMapAtIndex(0);
    waitForRequests(1);
    engine.reportError(QStringLiteral("<script>x()</script>Not found"), QStringLiteral("A & B"), engine.requests().at(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isSearching(); }, 2000));
    const QString html = pane->pageHtml();
    EXPECT_FALSE(pane->isShowingMap());
    EXPECT_FALSE(pane->URLfound());
    EXPECT_FALSE(html.contains(QLatin1String("<script>")));
    EXPECT_TRUE(html.contains(QLatin1String("&lt;script&gt;x()&lt;/script&gt;Not found")));
    EXPECT_TRUE(html.contains(QLatin1String("12 Rue &lt;b&gt;Haute&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QLatin1String("Show Map with Web Browser")));
    saveGalleryImage(QStringLiteral("map-pane-error"), galleryGrab(*pane->mapView()));
}

// The error page's link to the browser is not underlined until the pointer
// is over it, and no longer once it leaves.
TEST_F(PaneFixture, TheErrorPagesLinkIsUnderlinedUnderThePointer)
{
    QTextBrowser *browser = nullptr;
    QTextCursor link;
    ASSERT_NO_FATAL_FAILURE(showErrorPage(browser, link));
    ASSERT_FALSE(link.isNull());
    ASSERT_TRUE(link.charFormat().isAnchor());
    const auto underlined = [&] {
        QTextCursor inside(browser->document());
        inside.setPosition(link.selectionStart() + 3);
        return inside.charFormat().fontUnderline();
    };
    EXPECT_FALSE(underlined());
    QTextCursor middle(browser->document());
    middle.setPosition(link.selectionStart() + 3);
    const QPoint over = browser->cursorRect(middle).center();

    QTest::mouseMove(browser->viewport(), over);
    EXPECT_TRUE(QTest::qWaitFor(underlined, 2000));
    // The rest of the page is left as it was.
    QTextCursor title(browser->document());
    title.setPosition(browser->document()->find(QStringLiteral("Not found")).selectionStart() + 1);
    EXPECT_FALSE(title.charFormat().fontUnderline());
    QTest::mouseMove(browser->viewport(), QPoint(2, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !underlined(); }, 2000));
}

// A click on the error page's link opens the browser's map of the address,
// not at once but a second after the click.
TEST_F(PaneFixture, AClickedPageLinkOpensInTheBrowserASecondLater)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QTextBrowser *browser = nullptr;
    QTextCursor link;
    ASSERT_NO_FATAL_FAILURE(showErrorPage(browser, link));
    ASSERT_FALSE(link.isNull());
    QTextCursor middle(browser->document());
    middle.setPosition(link.selectionStart() + 3);
    const QPoint over = browser->cursorRect(middle).center();

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, over);
    EXPECT_TRUE(catcher.opened.isEmpty()) << "opened with the click";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.opened.isEmpty(); }, 10000));
    EXPECT_GE(clock.elapsed(), 990);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), pane->browserUrl());
    EXPECT_TRUE(pane->browserUrl().toString().contains(QLatin1String("12+Rue")));
}

TEST_F(PaneFixture, NeighbourControlsFollowTheEngine)
{
    pane->highlightMapAtIndex(0);
    waitForRequests(1);
    engine.answer(engine.requests().at(0), pageRequest(45.76, 4.83, "First"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isSearching(); }, 2000));
    pane->neighborsNumberPulldownActivated(3);
    EXPECT_EQ(pane->displayMode(), MapController::MapWithNeighbors);
    waitForRequests(2);
    EXPECT_EQ(engine.requests().at(1).value(MapRequestKey::displayMode).toInt(), 2);
    EXPECT_EQ(engine.requests().at(1).value(MapRequestKey::neighborsNumber).toInt(), 3);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey("3.0_GoogleNeighborsNumber"), 3);
    pane->neighborsNumberPulldownActivated(0);
    EXPECT_EQ(pane->displayMode(), MapController::SingleMap);

    // An engine that answers with pictures: the controls are off and a
    // stray activation does nothing.
    engine.setSearchMode(2);
    pane->setSelectedPlugIn(&engine);
    EXPECT_FALSE(pulldown("neighborsNumberPulldown")->isEnabled());
    EXPECT_FALSE(pulldown("neighborsDistancePulldown")->isEnabled());
    pane->neighborsNumberPulldownActivated(5);
    pane->neighborsDistancePulldownActivated(50);
    EXPECT_EQ(pane->displayMode(), MapController::SingleMap);
    EXPECT_EQ(pane->neighborsNumber(), 0);
    engine.setSearchMode(1);
    pane->setSelectedPlugIn(&engine);
    EXPECT_TRUE(pulldown("neighborsNumberPulldown")->isEnabled());
}

TEST_F(PaneFixture, SavingPrintingAndMailingTheDrawnMap)
{
    pane->highlightMapAtIndex(0);
    waitForRequests(1);
    engine.answer(engine.requests().at(0), pageRequest(45.76, 4.83, "First"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isShowingMap(); }, 2000));
    QTemporaryDir out;

    const QString tiff = out.filePath("map.tiff");
    ASSERT_TRUE(pane->saveMapToFile(tiff));
    EXPECT_EQ(QImageReader(tiff).format(), QByteArray("tiff"));
    EXPECT_EQ(QImage(tiff).size(), QSize(360, 240));

    const QString jpeg = pane->writeMailAttachment();
    ASSERT_TRUE(jpeg.endsWith("/map.jpg"));
    EXPECT_EQ(QImageReader(jpeg).format(), QByteArray("jpeg"));

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath("map.pdf"));
    ASSERT_TRUE(pane->printMap(printer));
    EXPECT_GT(QFileInfo(out.filePath("map.pdf")).size(), 1000);

    const int before = int(WMEKDocumentController::documents().size());
    pane->sendEmailWithMap();
    ASSERT_EQ(WMEKDocumentController::documents().size(), before + 1);
    const auto email = WMEKDocumentController::documents().last()->createEmail();
    EXPECT_EQ(email->valueForProperty(kWCMKEmailFilesProperty).toStringList(), QStringList{jpeg});
    EXPECT_TRUE(email->valueForProperty(kWCMKEmailTitleProperty).toString().startsWith("Map of 12 Rue"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PaneFixture, SavingWorksInPictureModeAndFailuresAreTold)
{
    engine.setSearchMode(2);
    pane->setSelectedPlugIn(&engine);
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    pane->setMapImage(picture);
    QTemporaryDir out;
    ASSERT_TRUE(pane->saveMapToFile(out.filePath("picture.tiff")));
    EXPECT_EQ(QImage(out.filePath("picture.tiff")).pixel(5, 5), QColor(Qt::blue).rgb());

    EXPECT_FALSE(pane->saveMapToFile(out.filePath("missing-folder/picture.tiff")));
    pane->setMapImage(QImage());
    EXPECT_TRUE(pane->writeMailAttachment().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.size() >= 2; }, 2000));
    EXPECT_EQ(alerts, (QStringList{"The map could not be saved.", "The map could not be attached to a message."}));
}

TEST(MapPaneLinks, OnlyWebAndMailLinksLeave)
{
    UrlCatcher catcher;
    for (const char *scheme : {"http", "https", "mailto", "file", "smb"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    EXPECT_TRUE(MapController::openPageLink(QUrl("https://maps.example/maps?q=a")));
    EXPECT_TRUE(MapController::openPageLink(QUrl("mailto:someone@example.com")));
    EXPECT_FALSE(MapController::openPageLink(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(MapController::openPageLink(QUrl("smb://host/share")));
    for (const char *scheme : {"http", "https", "mailto", "file", "smb"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_EQ(catcher.opened.size(), 2);
}

TEST(MapPaneTiles, FixtureTilesAndTheCentreMarker)
{
    // Every tile of the test server is plain green.
    QImage green(256, 256, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    MapTestServer server([&](const QByteArray &) {
        MapTestReply reply;
        reply.body = png;
        reply.contentType = "image/png";
        return reply;
    });
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(server.url().toString() + "/tiles/{z}/{x}/{y}.png", "MapTileServerURL");

    QTemporaryDir emptyFolder;
    FakeMapEngine engine;
    MapController pane(emptyFolder.path());
    pane.addEngine(&engine);
    pane.loadZoomNMInterface();
    pane.mapView()->resize(420, 320);
    pane.setMapData(mapDataFor(address("1 Quai Fleuri", "Annecy")));
    pane.mappify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.requests().size() == 1; }, 5000));
    MapMarker neighbour;
    neighbour.latitude = 45.903;
    neighbour.longitude = 6.132;
    neighbour.fullName = QStringLiteral("Ann Neighbour");
    engine.answer(engine.requests().at(0), pageRequest(45.899, 6.129, "Centre Contact", {neighbour}, QSize(400, 280)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.isShowingMap(); }, 2000));
    // Every tile has come once both far corners are green.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage drawn = pane.mapImage();
            return drawn.pixelColor(5, 5) == QColor(0, 160, 0) && drawn.pixelColor(394, 274) == QColor(0, 160, 0);
        },
        5000));
    const QImage map = pane.mapImage();
    ASSERT_EQ(map.size(), QSize(400, 280));
    EXPECT_EQ(map.pixelColor(200, 140), MapCanvas::contactMarkerColor());
    EXPECT_EQ(map.pixelColor(390, 270), QColor(0, 160, 0));
    EXPECT_GT(server.targets().size(), 0);
    EXPECT_TRUE(server.targets().first().startsWith("/tiles/"));
    defaults.removeObjectForKey("MapTileServerURL");
    saveGalleryImage(QStringLiteral("map-pane-map"), galleryGrab(*pane.mapView()));
    saveGalleryImage(QStringLiteral("map-drawn"), map);
}

TEST(MapPaneLayouts, EmptyAndLoadingPages)
{
    QTemporaryDir emptyFolder;
    LogCapture log;
    MapController pane(emptyFolder.path());
    EXPECT_TRUE(log.contains(QStringLiteral("there are no loadable plug ins")));
    pane.loadContactInterface();
    pane.mapView()->resize(520, 300);
    pane.setMapData(mapDataFor(address("1 Main St", "Springfield", "12345", "USA", "us")));
    pane.setMapData(mapDataFor(address("1 Main St", "Springfield", "12345", "USA", "us")));
    EXPECT_EQ(pane.addressCount(), 2);
    // The address list keeps the mail-like background in an inactive window too.
    const auto *addressList = pane.mapView()->findChild<WTKTableView *>(QStringLiteral("mapAddressNavigView"));
    ASSERT_TRUE(addressList);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        EXPECT_EQ(addressList->palette().color(group, QPalette::Base), WFKColorAdditions::mailLikeBackgroundColor());
    // Its rows are 40 high, the address's three lines inside, and one point
    // apart.
    for (int row = 0; row < 2; ++row) {
        const QRect rect = addressList->visualRect(addressList->model()->index(row, 0));
        EXPECT_EQ(rect.top(), row * 41) << row;
        EXPECT_EQ(rect.height(), 41) << row;
    }
    pane.mappify(); // no engine: nothing happens
    EXPECT_FALSE(pane.isSearching());
    EXPECT_TRUE(pane.pageHtml().contains(QLatin1String("No Map")));
    saveGalleryImage(QStringLiteral("map-pane-empty"), galleryGrab(*pane.mapView()));
    pane.displayLoadingPage();
    EXPECT_TRUE(pane.pageHtml().contains(QLatin1String("Loading Map...")));
    // The waiting picture follows the heading, 32 points wide, served by the pane itself.
    EXPECT_TRUE(pane.pageHtml().contains(MapPages::waitImageName));
    const auto browsers = pane.mapView()->findChildren<QTextBrowser *>();
    ASSERT_EQ(browsers.size(), 1);
    const QVariant wait = browsers.first()->document()->resource(QTextDocument::ImageResource,
                                                                 QUrl(MapPages::waitImageName));
    ASSERT_TRUE(wait.canConvert<QImage>());
    EXPECT_EQ(wait.value<QImage>().width(), 32);
    EXPECT_FALSE(MapPages::emptyPage().contains(MapPages::waitImageName));
    saveGalleryImage(QStringLiteral("map-pane-loading"), galleryGrab(*pane.mapView()));
    pane.clear();
    EXPECT_EQ(pane.addressCount(), 0);
}

// The address list stands in a left view whose light gray (2/3) line at the
// right parts it from the white view under the pages; the bar above is grey
// 232 with a light gray line along its lower edge, the title bar below.
TEST(MapPaneLayouts, TheListAndTheBarsDrawTheirBorders)
{
    QTemporaryDir emptyFolder;
    MapController pane(emptyFolder.path());
    pane.loadContactInterface();
    pane.mapView()->resize(520, 300);
    const QColor lightGray(170, 170, 170);
    const QImage picture = galleryGrab(*pane.mapView());

    const auto *left = pane.mapView()->findChild<WTKBorderView *>(QStringLiteral("mapLeftView"));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->borderMode(), WTKBorderRightLineMode);
    ASSERT_TRUE(left->findChild<WTKTableView *>(QStringLiteral("mapAddressNavigView")));
    const QPoint leftEdge = left->mapTo(pane.mapView(), QPoint(left->width() - 1, left->height() / 2));
    EXPECT_EQ(picture.pixelColor(leftEdge), lightGray);

    const auto *pages = pane.mapView()->findChild<WTKBorderView *>(QStringLiteral("topBorderView"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->borderMode(), WTKBorderFillMode);
    EXPECT_EQ(pages->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(pages->findChild<QTextBrowser *>());

    // The list layout ends in its title bar: a gradient under a darker top line.
    const auto *title = pane.mapView()->findChild<WTKBorderView *>(QStringLiteral("mapTitleView"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->borderMode(), WTKBorderTitleBarMode);
    EXPECT_EQ(title->geometry(), QRect(0, 280, 520, 20));

    const QList<MapToolBarView *> bars = pane.mapView()->findChildren<MapToolBarView *>();
    ASSERT_EQ(bars.size(), 1);
    for (const MapToolBarView *bar : bars) {
        const QPoint line = bar->mapTo(pane.mapView(), QPoint(bar->width() - 3, bar->height() - 1));
        const QPoint inside = bar->mapTo(pane.mapView(), QPoint(bar->width() - 3, bar->height() / 2));
        EXPECT_EQ(picture.pixelColor(line), lightGray);
        EXPECT_EQ(picture.pixelColor(inside), QColor(232, 232, 232));
    }
}

// The contacts module's layout sets the list and the map on its border view:
// a white line over a gray one (white 0.5) shows under them. The card's
// layout has none.
TEST(MapPaneLayouts, TheContactsModuleLayoutStandsOnItsBorderView)
{
    QTemporaryDir emptyFolder;
    {
        MapController card(emptyFolder.path());
        card.loadContactInterface();
        EXPECT_FALSE(card.mapView()->findChild<WTKBorderView *>(QStringLiteral("borderView")));
    }
    MapController pane(emptyFolder.path());
    pane.loadContactNMInterface();
    pane.mapView()->resize(520, 300);
    const auto *border = pane.mapView()->findChild<WTKBorderView *>(QStringLiteral("borderView"));
    ASSERT_TRUE(border);
    EXPECT_EQ(border->borderMode(), WTKBorderRaisedBottomLinesMode);
    EXPECT_TRUE(border->findChild<WTKTableView *>(QStringLiteral("mapAddressNavigView")));
    const QImage picture = galleryGrab(*pane.mapView());
    const QRect r = border->geometry();
    const int x = r.x() + r.width() / 2;
    EXPECT_EQ(picture.pixelColor(x, r.bottom() - 2), QColor(128, 128, 128));
    EXPECT_EQ(picture.pixelColor(x, r.bottom() - 1), QColor(Qt::white));
    saveGalleryImage(QStringLiteral("map-pane-contacts-module"), picture);
}

namespace {
// A host whose own views cover the top of the map.
class CoveringHost : public QObject, public MapControllerDelegate
{
public:
    QRectF mapOffset() const override { return QRectF(0, 0, 0, 24); }
};
} // namespace

TEST(MapPaneHost, TheOffsetComesFromAHostStillThere)
{
    QTemporaryDir emptyFolder;
    LogCapture log;
    MapController pane(emptyFolder.path());
    EXPECT_TRUE(pane.offset().isNull());
    {
        CoveringHost host;
        pane.setDelegate(&host);
        EXPECT_EQ(pane.offset(), QRectF(0, 0, 0, 24));
    }
    EXPECT_EQ(pane.delegate(), nullptr);
    EXPECT_TRUE(pane.offset().isNull());
}

TEST(MapPaneEngines, TheEngineMenuChoosesAndRemembers)
{
    QTemporaryDir emptyFolder;
    FakeMapEngine google(QStringLiteral("Fake Google")), other(QStringLiteral("Other"));
    MapController pane(emptyFolder.path());
    pane.addEngine(&google);
    pane.addEngine(&other);
    pane.loadZoomNMInterface();
    auto data = mapDataFor(address("1 Quai Fleuri", "Annecy"));
    data->addMap(QStringLiteral("/maps/old.png"), 0, QStringLiteral("Other"));
    pane.setMapData(data);

    QMenu *engines = pane.mapView()->findChild<QToolButton *>()->menu()->actions().first()->menu();
    ASSERT_EQ(engines->actions().size(), 2);
    engines->actions().at(1)->trigger();
    EXPECT_EQ(pane.selectedPlugIn(), &other);
    EXPECT_TRUE(other.useCache());
    EXPECT_EQ(data->nodeData().toMap().value("Engine").toString(), QStringLiteral("Other"));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey("3_MapEngineIndex"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.requests().size() == 1; }, 5000));
    EXPECT_TRUE(google.requests().isEmpty());

    // Flushing forgets the map files recorded for the address.
    pane.flushCache();
    MapData again;
    again.setAddressDictionary(address("1 Quai Fleuri", "Annecy"));
    EXPECT_TRUE(again.mapPathAtIndex(0, "Other").isEmpty());
    platform::UserDefaults::standardUserDefaults().removeObjectForKey("3_MapEngineIndex");
}
