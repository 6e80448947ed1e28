// The search form: refused searches, the kind switch, countries and states,
// and a search that starts a run and lands in the history.

#include "ControllerTestSupport.h"
#include "DirectoryServer.h"

#include "PJHistoryManagedObject.h"
#include "WABPJGroupController.h"
#include "WABPJResultArea.h"
#include "WABPJSearchView.h"
#include "WABKDetailsView.h"
#include "WABPJDetailsViewController.h"
#include "WABPJArtwork.h"

#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class FormTest : public ControllerFixture
{
protected:
    WABPJSearchView *form() { return controller->searchView(); }
    void selectCountry(const QString &code)
    {
        const int index = form()->countryPopUp->findData(code);
        ASSERT_GE(index, 0) << code.toStdString();
        form()->countryPopUp->setCurrentIndex(index);
        controller->countryPopUp(index);
    }
    void selectKind(int kind)
    {
        form()->typeOfSearchPopUp->setCurrentIndex(kind);
        controller->typeOfSearchPopUp(kind);
    }
    int searches() { return int(store->arrangedEntries().size()) - 2; }
};

TEST_F(FormTest, RefusedSearchesMarkTheLabelBeepAndMakeNoEntry)
{
    struct Case
    {
        const char *name;
        int kind;
        const char *country;
        QString first, second, city;
        bool firstRed, secondRed, cityRed;
    };
    const QList<Case> cases{
        {"white without a last name", 0, "us", QStringLiteral("Ann"), QString(), QStringLiteral("X"), false, true, false},
        {"yellow without a business", 1, "us", QString(), QStringLiteral("Tools"), QString(), true, false, false},
        {"yellow without a city in a country without states", 1, "fr", QStringLiteral("Acme"), QString(), QString(),
         false, false, true},
        {"white, neither last name nor city, no states", 0, "de", QString(), QString(), QString(), false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int beepsBefore = beeps;
        selectKind(c.kind);
        selectCountry(QLatin1String(c.country));
        form()->firstField->setText(c.first);
        form()->secondField->setText(c.second);
        form()->fourthField->setText(c.city);
        controller->find();
        EXPECT_EQ(beeps, beepsBefore + 1);
        EXPECT_EQ(searches(), 0);
        EXPECT_EQ(WABPJSearchView::isLabelRed(form()->titleFirst), c.firstRed);
        EXPECT_EQ(WABPJSearchView::isLabelRed(form()->titleSecond), c.secondRed);
        EXPECT_EQ(WABPJSearchView::isLabelRed(form()->titleFourth), c.cityRed);
        EXPECT_TRUE(form()->findButton->isEnabled());
    }
}

TEST_F(FormTest, KindSwitchKeepsTheTextsAndMovesTheRequiredMark)
{
    form()->firstField->setText(QStringLiteral("one"));
    form()->secondField->setText(QStringLiteral("two"));
    selectKind(1);
    EXPECT_EQ(form()->titleFirst->text(), QStringLiteral("Business:"));
    EXPECT_EQ(form()->titleSecond->text(), QStringLiteral("Activity:"));
    EXPECT_FALSE(form()->requiredFirst->isHidden());
    EXPECT_TRUE(form()->requiredSecond->isHidden());
    EXPECT_EQ(form()->firstField->text(), QStringLiteral("one"));
    EXPECT_EQ(form()->secondField->text(), QStringLiteral("two"));
    selectKind(0);
    EXPECT_EQ(form()->titleFirst->text(), QStringLiteral("First Name:"));
    EXPECT_TRUE(form()->requiredFirst->isHidden());
    EXPECT_FALSE(form()->requiredSecond->isHidden());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("YPTypeOfSearchIndex")), 0);
}

TEST_F(FormTest, CountriesAndStates)
{
    // The first state in sorted order is preselected; a country without
    // states clears the state code and requires the city.
    selectCountry(QStringLiteral("us"));
    EXPECT_EQ(form()->statePopUp->currentText(), QStringLiteral("Alabama"));
    EXPECT_EQ(controller->stateCode(), QStringLiteral("AL"));
    EXPECT_TRUE(form()->statePopUp->isEnabled());
    EXPECT_TRUE(form()->requiredFourth->isHidden());
    selectCountry(QStringLiteral("fr"));
    EXPECT_EQ(controller->stateCode(), QString());
    EXPECT_FALSE(controller->stateCode().isNull());
    EXPECT_FALSE(form()->statePopUp->isEnabled());
    EXPECT_FALSE(form()->requiredFourth->isHidden());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("YPCountryCode")),
              QStringLiteral("fr"));

    // Only the covered countries are listed; none covered leaves the fallback.
    controller->setCoveredCountries(QStringList{QStringLiteral("de"), QStringLiteral("ca")});
    EXPECT_EQ(form()->countryPopUp->count(), 2);
    EXPECT_EQ(form()->countryPopUp->itemText(0), QStringLiteral("Canada"));
    controller->setCoveredCountries(QStringList());
    ASSERT_EQ(form()->countryPopUp->count(), 1);
    EXPECT_EQ(form()->countryPopUp->itemData(0).toString(), QStringLiteral("us"));
}

TEST_F(FormTest, CoveredCountriesArriveWithoutHoldingUpTheForm)
{
    DirectoryServer server;
    server.route("/dir/availableCountries.plist",
                 DirectoryServer::Answer{"<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>de</string>"
                                         "<string>ca</string></array></plist>",
                                         "application/xml", false});
    controller->setServiceAddress(server.baseAddress());
    // The form is there at once with every country, then narrowed.
    EXPECT_GT(form()->countryPopUp->count(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form()->countryPopUp->count() == 2; }, 60000));
    EXPECT_EQ(form()->countryPopUp->itemData(1).toString(), QStringLiteral("de"));
}

TEST_F(FormTest, StoredCountryNotListedSelectsTheFirstAndStoresIt)
{
    controller.reset();
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("zz"), QStringLiteral("YPCountryCode"));
    controller = std::make_unique<WABPJController>(store.get());
    EXPECT_EQ(controller->searchView()->countryPopUp->currentIndex(), 0);
    EXPECT_EQ(controller->country(), QStringLiteral("au"));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("YPCountryCode")),
              QStringLiteral("au"));
}

TEST_F(FormTest, SearchStartsARunAndLandsInTheHistory)
{
    DirectoryServer server;
    server.route("/dir/white.php?", directoryAnswer(3, 3, 0, 3));
    controller->setServiceAddress(server.baseAddress());
    controller->historyList()->groupView();
    selectKind(0);
    selectCountry(QStringLiteral("us"));
    form()->firstField->setText(QStringLiteral("Ann   Marie"));
    form()->secondField->setText(QStringLiteral("Lee"));
    form()->thirdField->setText(QStringLiteral("  62701"));
    controller->find();
    EXPECT_EQ(beeps, 0);
    ASSERT_EQ(searches(), 1);
    PJHistoryManagedObject *entry = store->arrangedEntries().last();
    EXPECT_EQ(entry->firstname(), QStringLiteral("Ann Marie"));
    EXPECT_EQ(WABPJSearchView::completions(form()->secondField), QStringList{QStringLiteral("Lee")});
    EXPECT_TRUE(WABPJSearchView::completions(form()->fourthField).isEmpty());
    EXPECT_EQ(entry->zip(), QStringLiteral("  62701"));
    EXPECT_EQ(entry->state(), QStringLiteral("AL"));
    EXPECT_EQ(entry->country(), QStringLiteral("us"));
    EXPECT_FALSE(controller->canSearch());
    EXPECT_EQ(controller->pluginNode()->mutableDataMap()->value(QStringLiteral("Number")).toString(), QStringLiteral("1"));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return entry->status() == PJHistoryManagedObject::Finished && controller->canSearch(); }, 60000));
    EXPECT_EQ(entry->contacts().size(), 3);
    // The total report selects the entry, so its results are shown.
    EXPECT_EQ(controller->historyList()->selectedEntry(), entry);
    EXPECT_EQ(controller->displayedContacts().size(), 3);
}

TEST_F(FormTest, RefreshRunsAPastSearchAgain)
{
    DirectoryServer server;
    server.route("/dir/yellow.php?", directoryAnswer(2, 2, 0, 2));
    controller->setServiceAddress(server.baseAddress());
    PJHistoryManagedObject *entry = store->insertSearch();
    entry->setSearchtype(1);
    entry->setText(QStringLiteral("business"), QStringLiteral("Acme"));
    entry->setSearchdate(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    entry->setNumberresults(7);
    store->save();
    controller->historyList()->selectEntry(entry);
    ASSERT_TRUE(controller->historyList()->refreshButton()->isEnabled());
    controller->historyList()->refreshButtonActivated();
    EXPECT_EQ(entry->numberresults(), 0);
    EXPECT_EQ(entry->status(), PJHistoryManagedObject::Searching);
    EXPECT_GT(entry->searchdate().date().year(), 2020);
    EXPECT_FALSE(controller->resultArea()->reloadButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->status() == PJHistoryManagedObject::Finished; }, 60000));
    QList<QByteArray> searches;
    for (const QByteArray &request : server.requests()) {
        if (request.startsWith("/dir/yellow.php"))
            searches.append(request);
    }
    ASSERT_EQ(searches.size(), 1);
    EXPECT_TRUE(searches.first().startsWith("/dir/yellow.php?businessName=Acme&"));
    EXPECT_EQ(entry->numberresults(), 2);
    EXPECT_EQ(controller->displayedContacts().size(), 2);
    EXPECT_TRUE(controller->resultArea()->reloadButton()->isEnabled());
    EXPECT_TRUE(controller->historyList()->refreshButton()->isEnabled());
}

TEST_F(FormTest, FormRendering)
{
    selectCountry(QStringLiteral("us"));
    form()->secondField->setText(QStringLiteral("Lee"));
    QWidget *view = controller->displayView();
    view->resize(560, 420);
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("Listfinder_form"), image);
    // The form's box is centred: its left edge sits half the spare width in.
    EXPECT_EQ(form()->box()->pos(), WABPJSearchView::boxOrigin(form()->size()));
    // The panel leaves a 26-point strip below it in the search tab.
    EXPECT_EQ(form()->geometry(), QRect(0, 0, 560, 420 - 26));
    EXPECT_EQ(WABPJSearchView::boxOrigin(QSize(512, 374)), QPoint(18, 25));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

// What the contacts module asks of the source: the node's own picture and
// the card view in the details pane that follows the pointer.
TEST_F(FormTest, TheModuleFindsTheNodePictureAndTheTrackingDetailsView)
{
    const QVariant image = controller->pluginNode()->mutableDataMap()->value(QStringLiteral("Image"));
    ASSERT_TRUE(image.canConvert<QImage>());
    EXPECT_EQ(image.value<QImage>().size(), QSize(16, 16));
    EXPECT_EQ(image.value<QImage>(), WABPJArtwork::namedImage(QStringLiteral("wp_yp16")));

    WABKDetailsView *details = controller->resultArea()->detailsViewController()->contactDetailsView();
    QObject *tracking = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "trackingDetailsView", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, tracking)));
    ASSERT_TRUE(details);
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking, details->contactDetailsView());
}

} // namespace
