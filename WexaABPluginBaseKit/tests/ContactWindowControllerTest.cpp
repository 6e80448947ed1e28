#include "WABContactBrowserLogic.h"
#include "WABContactKeynote.h"
#include "WABContactWindowController.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKContactKeyNoteController.h"
#include "WABKDetailsView.h"
#include "WTKIconWindow.h"
#include "MapController.h"
#include "MapData.h"

#include "platform/foundation/ClassRegistry.h"
#include "CachedPerson.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ResponderChain.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using WABContactBrowser::CascadeState;

// A card that counts what the controller asks of it and can refuse to close
// (as an edited card whose save prompt is cancelled).
class Card : public WABContactKeynote
{
public:
    using WABContactKeynote::WABContactKeynote;
    void reloadSpotLightView() override { ++reloads; }
    void showActivities() override { ++activities; }
    void showMapAddress(const QVariantMap &address) override { mapped << address; }
    QMenu *templateMenu() const override { return templates.get(); }
    std::unique_ptr<QMenu> templates = std::make_unique<QMenu>();
    bool refuseClose = false;
    QList<QVariantMap> mapped;
    int reloads = 0;
    int activities = 0;

protected:
    bool windowShouldClose() override { return !refuseClose; }
};

// A controller over a fixed screen and a store of the contacts it was given.
class Windows : public WABContactWindowController
{
public:
    Windows()
    {
        setScreenGeometryProvider([] { return QRect(0, 0, 1000, 800); });
        setTerminator([this] { ++terminations; });
    }
    QHash<QString, WCKPersonPtr> store;
    std::optional<QStringList> localAttributes;
    int made = 0;
    int terminations = 0;

    Card *card(const WCKPersonPtr &contact) const { return static_cast<Card *>(windowControllerForContact(contact)); }

protected:
    std::unique_ptr<WABContactKeynote> createKeynoteController(const Options &options) override
    {
        ++made;
        auto card = std::make_unique<Card>(options.readOnly);
        card->window()->resize(300, 400);
        return card;
    }
    WCKPersonPtr contactForUniqueId(const QString &uniqueId) const override { return store.value(uniqueId); }
    // Unset, the store registered by class name answers, as for a plug-in's windows.
    std::optional<QStringList> localTemplateAttributes() const override
    {
        return localAttributes ? localAttributes : WABContactWindowController::localTemplateAttributes();
    }
};

// The contact template store's new-contact template, reached by class name.
class LocalTemplateStore : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList localAttributes() const { return attributes; }
    QStringList attributes;
};

WCKPersonPtr person(const QString &first)
{
    return cachedPerson(first);
}

TEST(ContactWindowCascade, PlacesWindowsDownTheScreenAndRestartsShiftedThenWraps)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize window(300, 400);
    CascadeState state;
    struct Expect { int x, y, restarts; };
    // 100,120,...: fits while 400 <= 800 - deltay, i.e. deltay <= 400.
    const Expect expected[] = {
        {100, 100, 0}, {120, 120, 0}, {140, 140, 0}, {160, 160, 0}, {180, 180, 0}, {200, 200, 0},
        {220, 220, 0}, {240, 240, 0}, {260, 260, 0}, {280, 280, 0}, {300, 300, 0}, {320, 320, 0},
        {340, 340, 0}, {360, 360, 0}, {380, 380, 0}, {400, 400, 0},
        {130, 100, 1}, {150, 120, 1},
    };
    for (const Expect &e : expected) {
        const QPoint at = WABContactBrowser::placeWindow(state, screen, window);
        EXPECT_EQ(at, QPoint(e.x, e.y));
        EXPECT_EQ(state.windowDeltaCount, e.restarts);
    }

    // Many restarts never push a window past the screen's right edge.
    for (int i = 0; i < 2000; ++i) {
        const QPoint at = WABContactBrowser::placeWindow(state, screen, window);
        ASSERT_LE(at.x() + window.width(), screen.right() + 1) << i;
        ASSERT_LE(at.y() + window.height(), screen.bottom() + 1) << i;
    }

    // An offset screen moves the cascade with it.
    CascadeState second;
    EXPECT_EQ(WABContactBrowser::placeWindow(second, QRect(1000, 50, 1000, 800), window), QPoint(1100, 150));
}

TEST(ContactWindowController, OpensOneWindowPerContactAndSwitchesToEditing)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"));

    windows.openInSeparateWindow({ann, bob}, nullptr);
    ASSERT_EQ(windows.made, 2);
    Card *annCard = windows.card(ann);
    ASSERT_TRUE(annCard);
    EXPECT_EQ(annCard->displayedContact(), ann);
    EXPECT_TRUE(annCard->window()->isVisible());
    EXPECT_EQ(annCard->window()->pos(), QPoint(100, 100));
    EXPECT_EQ(windows.card(bob)->window()->pos(), QPoint(120, 120));

    // Again: nothing new; for editing the open card enters edit mode.
    windows.openInSeparateWindow({ann}, nullptr);
    EXPECT_EQ(windows.made, 2);
    EXPECT_FALSE(windows.editedContact(ann));
    windows.editInSeparateWindow({ann}, nullptr);
    EXPECT_EQ(windows.made, 2);
    EXPECT_TRUE(windows.editedContact(ann));
    EXPECT_EQ(windows.card(ann), annCard);

    // A new contact opened for editing starts in edit mode; read-only never.
    const WCKPersonPtr cy = person(QStringLiteral("Cy"));
    windows.editInSeparateWindowWithContact(cy, QStringLiteral("Office"), QImage(), nullptr);
    EXPECT_TRUE(windows.editedContact(cy));
    EXPECT_EQ(windows.card(cy)->originString(), QStringLiteral("Office"));
    // Asked again for editing, the card being edited stays in edit mode.
    windows.editInSeparateWindowWithContact(cy, QStringLiteral("Office"), QImage(), nullptr);
    EXPECT_TRUE(windows.editedContact(cy));
    const WCKPersonPtr di = person(QStringLiteral("Di"));
    windows.openInSeparateReadOnlyWindowWithContact(di, QString(), QImage(), nullptr);
    EXPECT_TRUE(windows.card(di)->isReadOnly());
    windows.card(di)->editContact();
    EXPECT_FALSE(windows.editedContact(di));

    EXPECT_FALSE(windows.windowControllerForContact(nullptr));
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

// A document delegate that tells where its contacts come from.
class OriginDelegate : public WABKContactDocumentProtocol
{
public:
    QString contactOrigin() override { return QStringLiteral("Local Address Book"); }
    bool shouldEditDocument(QObject *) override { return true; }
    void willEditDocument(QObject *) override {}
    void saveDocument(QObject *) override {}
};

// Opened with a document delegate, a card shows the delegate's origin.
TEST(ContactWindowController, ACardShowsTheOriginItsDelegateTells)
{
    Windows windows;
    OriginDelegate delegate;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    windows.openInSeparateWindow({ann}, &delegate);
    ASSERT_TRUE(windows.card(ann));
    EXPECT_EQ(windows.card(ann)->originString(), QStringLiteral("Local Address Book"));
    // Beside it, the application's own address-book picture.
    EXPECT_FALSE(windows.card(ann)->originImage().isNull());
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

// The category pop-up of a card gives the contact its primary category and
// tells the lists so from the category store.
TEST(ContactWindowController, ACardsCategoryChoiceIsToldFromTheCategoryStore)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    windows.openInSeparateWindow({ann}, nullptr);
    ASSERT_TRUE(windows.card(ann));
    QObject store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const void *heardFrom = nullptr;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("WABLabelChangedNotification"),
        nullptr, [&heardFrom](const platform::Notification &notification) { heardFrom = notification.sender; });
    auto *popUp = new QComboBox(windows.card(ann)->window());
    popUp->addItem(QStringLiteral("Work"), QStringLiteral("c7"));
    popUp->setCurrentIndex(0);
    windows.labelButtonActivated(popUp);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
    EXPECT_EQ(ann->primaryCategoryId(), QStringLiteral("c7"));
    EXPECT_EQ(heardFrom, &store);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

TEST(ContactWindowController, TemplateAttributesFromOptionsOrTheLocalStore)
{
    Windows windows;
    windows.localAttributes = QStringList{QStringLiteral("Phone")};
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"));
    windows.openInSeparateWindowWithContact(ann, QString(), QImage(), nullptr);
    EXPECT_EQ(windows.card(ann)->detailsView()->templateAttributes(), windows.localAttributes);
    windows.openInSeparateReadOnlyWindowWithContact(bob, QString(), QImage(), nullptr,
                                                    QStringList{QStringLiteral("Email")});
    EXPECT_EQ(windows.card(bob)->detailsView()->templateAttributes(), QStringList{QStringLiteral("Email")});
    windows.forceClosingAllWindows();
    QApplication::processEvents();

    // A controller that supplies no template of its own (the sharing
    // plug-in's) shows the template store's, and nothing without a store.
    Windows plain;
    LocalTemplateStore store;
    store.attributes = {QStringLiteral("withEmail"), QStringLiteral("withPhones")};
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactTemplateController"), [&store] { return &store; });
    plain.openInSeparateReadOnlyWindowWithContact(ann, QString(), QImage(), nullptr);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactTemplateController"));
    plain.openInSeparateWindowWithContact(bob, QString(), QImage(), nullptr);
    EXPECT_EQ(plain.card(ann)->detailsView()->templateAttributes(), store.attributes);
    EXPECT_FALSE(plain.card(bob)->detailsView()->templateAttributes().has_value());
    plain.forceClosingAllWindows();
    QApplication::processEvents();
}

TEST(ContactWindowController, CloseAllStopsAtTheFirstEditedWindow)
{
    Windows windows;
    EXPECT_TRUE(windows.closeAllWindows());

    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"));
    const WCKPersonPtr cy = person(QStringLiteral("Cy"));
    windows.openInSeparateWindow({ann}, nullptr);
    windows.editInSeparateWindow({bob}, nullptr);
    windows.openInSeparateWindow({cy}, nullptr);

    EXPECT_FALSE(windows.closeAllWindows());
    QApplication::processEvents();
    EXPECT_EQ(windows.openContactIds(), (QStringList{bob->uniqueId(), cy->uniqueId()}));
    EXPECT_EQ(windows.terminations, 0);

    windows.forceClosingWindowsForContacts({bob, cy});
    QApplication::processEvents();
    EXPECT_TRUE(windows.openContactIds().isEmpty());
    EXPECT_EQ(windows.terminations, 0);
}

TEST(ContactWindowController, CloseAllEditedTerminatesOnceClosedButNotAfterACancelledPrompt)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"));
    windows.editInSeparateWindow({ann, bob}, nullptr);

    // The user cancels the save prompt of ann's card: the quit is off, and a
    // later close of another card must not end the program.
    windows.card(ann)->refuseClose = true;
    windows.card(bob)->refuseClose = true;
    windows.closeAllEditedWindows();
    EXPECT_FALSE(windows.mustCloseAllWindow());
    EXPECT_EQ(windows.openContactIds().size(), 2);
    windows.card(bob)->refuseClose = false;
    windows.card(bob)->window()->close();
    QApplication::processEvents();
    EXPECT_EQ(windows.terminations, 0);

    // Closed this time: the quit goes on.
    windows.card(ann)->refuseClose = false;
    windows.closeAllEditedWindows();
    EXPECT_EQ(windows.terminations, 0) << "asked again once the quit under way has returned";
    QApplication::processEvents();
    EXPECT_EQ(windows.terminations, 1);
    EXPECT_TRUE(windows.openContactIds().isEmpty());

    windows.quitCancelled();
    EXPECT_FALSE(windows.mustCloseAllWindow());
}

// The application delegate of a program: its quit sequence.
class ContactWindowsQuitDelegate : public QObject
{
    Q_OBJECT
public:
    int terminations = 0;
public Q_SLOTS:
    void terminate(QObject *) { ++terminations; }
};

// Windows that were given no quit of their own (a plug-in's) hand the quit
// they held up to the program's own sequence, not to the bare event loop.
TEST(ContactWindowController, WithoutATerminatorTheQuitGoesToTheProgramsOwnSequence)
{
    ContactWindowsQuitDelegate program;
    platform::ResponderChain::setApplicationDelegate(&program);
    {
        Windows windows;
        windows.setTerminator({});
        const WCKPersonPtr ann = person(QStringLiteral("Ann"));
        windows.editInSeparateWindow({ann}, nullptr);
        windows.card(ann)->refuseClose = true;
        windows.closeAllEditedWindows();
        windows.card(ann)->refuseClose = false;
        windows.closeAllEditedWindows();
        QApplication::processEvents();
        EXPECT_EQ(program.terminations, 1);
        EXPECT_TRUE(windows.openContactIds().isEmpty());
        windows.quitCancelled();
    }
    platform::ResponderChain::setApplicationDelegate(nullptr);
}

TEST(ContactWindowController, ListsStoredPersonsAndReloadsOnlyOpenKnownContacts)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr gone = person(QStringLiteral("Gone"));
    const WCKPersonPtr closed = person(QStringLiteral("Closed"));
    ASSERT_TRUE(WABContactBrowser::isPersonUniqueId(ann->uniqueId())) << ann->uniqueId().toStdString();
    EXPECT_FALSE(WABContactBrowser::isPersonUniqueId(QStringLiteral("1234:ABGroup")));
    windows.store.insert(ann->uniqueId(), ann);
    windows.store.insert(closed->uniqueId(), closed);
    windows.openInSeparateWindow({ann, gone}, nullptr);

    EXPECT_EQ(windows.contactControllerDictionary(), QList<WCKPersonPtr>{ann});

    platform::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("WABTaskReloadNotification"), nullptr,
        QStringList{ann->uniqueId(), gone->uniqueId(), closed->uniqueId()});
    EXPECT_EQ(windows.card(ann)->reloads, 1);
    EXPECT_EQ(windows.card(gone)->reloads, 0); // the store no longer knows it

    windows.reloadSLViewForAllContacts();
    EXPECT_EQ(windows.card(gone)->reloads, 1);

    windows.card(ann)->editContact();
    windows.showActivitiesForContacts({ann, gone, closed});
    EXPECT_EQ(windows.card(ann)->activities, 0); // in edit mode
    EXPECT_EQ(windows.card(gone)->activities, 1);

    windows.setOriginWithMode(QStringLiteral("sharing"), QStringLiteral("Shared by Kim"), gone);
    EXPECT_EQ(windows.card(gone)->originString(), QStringLiteral("Shared by Kim"));
    const QStringList modes{QStringLiteral("local"), QStringLiteral("sharing"), QStringLiteral("yp"),
                            QStringLiteral("wp"), QStringLiteral("other")};
    const QStringList images{QStringLiteral("smallAB"), QStringLiteral("All16RDV"), QStringLiteral("yp16"),
                             QStringLiteral("wp16"), QString()};
    for (qsizetype i = 0; i < modes.size(); ++i)
        EXPECT_EQ(WABContactBrowser::originImageNameForMode(modes[i]), images[i]);

    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

TEST(ContactWindowController, RendersAnOpenCard)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    ann->setValueForProperty(QStringLiteral("Lee"), platform::kABLastNameProperty);
    windows.openInSeparateWindowWithContact(ann, QStringLiteral("Local address book"), QImage(), nullptr);
    QWidget *window = windows.card(ann)->window();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    saveGalleryImage(QStringLiteral("contact-window-card"), image);
    ASSERT_EQ(image.size(), window->size());
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 20); // the origin line is drawn at the top
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

// The contact template store as the windows reach it by class name.
class TemplateStore : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList allAttributes() const { return all; }
    Q_INVOKABLE QStringList attributesForContactId(const QString &uniqueId) const { return byContact.value(uniqueId); }
    QStringList all;
    QHash<QString, QStringList> byContact;
};

} // namespace

// A card's "Map of..." reaches the window controller with the card's window:
// only that contact's window maps the address.
TEST(ContactWindowController, MapsAnAddressInTheWindowItCameFrom)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"));
    windows.openInSeparateWindow({ann, bob}, nullptr);
    const QVariantMap office{{platform::kABAddressCityKey, QStringLiteral("Lyon")}};
    QWidget elsewhere;
    for (QWidget *window : {static_cast<QWidget *>(&elsewhere), static_cast<QWidget *>(nullptr)})
        QMetaObject::invokeMethod(&windows, "showMapAddress", Qt::DirectConnection, Q_ARG(QVariantMap, office),
                                  Q_ARG(QWidget *, window));
    EXPECT_TRUE(windows.card(ann)->mapped.isEmpty());
    EXPECT_TRUE(windows.card(bob)->mapped.isEmpty());
    QMetaObject::invokeMethod(&windows, "showMapAddress", Qt::DirectConnection, Q_ARG(QVariantMap, office),
                              Q_ARG(QWidget *, windows.card(bob)->window()));
    EXPECT_TRUE(windows.card(ann)->mapped.isEmpty());
    EXPECT_EQ(windows.card(bob)->mapped, QList<QVariantMap>{office});
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

// Counts the plain mouse moves a widget receives.
class MoveCounter : public QObject
{
public:
    int moves = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            ++moves;
        return false;
    }
};

// A full card opened by the controller passes the pointer's moves over its
// window on to its inspector, so the row under the pointer can highlight;
// a plain card has no such window and is left alone.
TEST(ContactWindowController, AFullCardsWindowPassesPointerMovesToItsInspector)
{
    class FullCards : public Windows
    {
    public:
        QTemporaryDir noMapEngines;

    protected:
        std::unique_ptr<WABContactKeynote> createKeynoteController(const Options &) override
        {
            ++made;
            return std::make_unique<WABContactKeynote>(
                std::make_unique<WABKContactKeyNoteController>(noMapEngines.path()));
        }
    } windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    WABContactKeynote *keynote = windows.openInSeparateWindowWithContact(ann, QString(), QImage(), nullptr);
    ASSERT_TRUE(keynote && keynote->card());
    auto *window = qobject_cast<WTKIconWindow *>(keynote->window());
    ASSERT_TRUE(window);
    QWidget *inspector = keynote->detailsView()->contactDetailsView();
    ASSERT_TRUE(inspector);
    EXPECT_EQ(window->trackingDetailsView(), inspector);

    MoveCounter counter;
    inspector->installEventFilter(&counter);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    EXPECT_EQ(counter.moves, 1) << "a move over the window's top reaches the inspector";
    inspector->removeEventFilter(&counter);

    Windows plain;
    WABContactKeynote *plainCard = plain.openInSeparateWindowWithContact(ann, QString(), QImage(), nullptr);
    ASSERT_TRUE(plainCard);
    EXPECT_FALSE(qobject_cast<WTKIconWindow *>(plainCard->window()));
    windows.forceClosingAllWindows();
    plain.forceClosingAllWindows();
    QApplication::processEvents();
}

// The full card shows its Maps pane on the address asked for: the row the
// list already has for one of the person's addresses (never a second row),
// a new row for another address.
TEST(ContactWindowController, TheFullCardMapsTheAddressAskedFor)
{
    using namespace platform;
    const QVariantMap paris{{kABAddressStreetKey, QStringLiteral("12 Rue Haute")},
                            {kABAddressCityKey, QStringLiteral("Paris")}};
    const QVariantMap lyon{{kABAddressStreetKey, QStringLiteral("3 Quai Bon")},
                           {kABAddressCityKey, QStringLiteral("Lyon")}};
    const QVariantMap nice{{kABAddressStreetKey, QStringLiteral("8 Rue Vive")},
                           {kABAddressCityKey, QStringLiteral("Nice")}};
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    ABMutableMultiValue addresses;
    addresses.addValue(paris, kABWorkLabel);
    addresses.addValue(lyon, kABHomeLabel);
    ann->setValueForProperty(addresses.toVariant(), kABAddressProperty);

    QTemporaryDir noMapEngines;
    auto full = std::make_unique<WABKContactKeyNoteController>(noMapEngines.path());
    WABKContactKeyNoteController *card = full.get();
    WABContactKeynote keynote(std::move(full));
    keynote.setDisplayedContact(ann);

    const auto shownLine = [&] {
        auto *maps = qobject_cast<MapController *>(card->contactMapController());
        const MapDataPtr data = maps ? maps->mapData() : nullptr;
        return data ? WCKPerson::prettyPrintAddress(data->addressDictionary()) : QString();
    };
    const struct
    {
        QVariantMap address;
        int rows;
    } cases[] = {{lyon, 2}, {paris, 2}, {nice, 3}, {nice, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(WCKPerson::prettyPrintAddress(c.address).toStdString());
        keynote.showMapAddress(c.address);
        EXPECT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Maps);
        auto *maps = qobject_cast<MapController *>(card->contactMapController());
        ASSERT_TRUE(maps);
        EXPECT_EQ(maps->addressCount(), c.rows);
        EXPECT_EQ(shownLine(), WCKPerson::prettyPrintAddress(c.address));
    }
    keynote.closeWithoutAsking();
    QApplication::processEvents();
}

// Opening a window's template menu ticks the items of the attributes the
// store gives its contact; another window's menu is left alone.
TEST(ContactWindowController, TemplateMenuTicksTheContactsAttributes)
{
    EXPECT_EQ(WABContactBrowser::templateMenuStates({"withAll", "withEmail", "withPhones"}, {"withPhones", "other"}),
              (QList<bool>{false, false, true}));
    EXPECT_TRUE(WABContactBrowser::templateMenuStates({}, {"withPhones"}).isEmpty());

    TemplateStore store;
    store.all = {QStringLiteral("withAll"), QStringLiteral("withEmail"), QStringLiteral("withPhones")};
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactTemplateController"), [&store] { return &store; });
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"));
    store.byContact.insert(ann->uniqueId(), {QStringLiteral("withEmail"), QStringLiteral("withPhones")});
    windows.openInSeparateWindow({ann, bob}, nullptr);
    for (Card *card : {windows.card(ann), windows.card(bob)})
        for (const char *title : {"All", "E-mail", "Phones"})
            card->templates->addAction(QString::fromLatin1(title));
    const auto ticks = [](Card *card) {
        QList<bool> on;
        for (QAction *item : card->templates->actions())
            on << item->isChecked();
        return on;
    };
    Q_EMIT windows.card(ann)->templates->aboutToShow();
    EXPECT_EQ(ticks(windows.card(ann)), (QList<bool>{false, true, true}));
    EXPECT_EQ(ticks(windows.card(bob)), (QList<bool>{false, false, false}));
    // A control inside the window asks for the same.
    store.byContact.insert(ann->uniqueId(), {QStringLiteral("withAll")});
    auto *control = new QWidget(windows.card(ann)->window());
    windows.templatePopupNotification(control);
    EXPECT_EQ(ticks(windows.card(ann)), (QList<bool>{true, false, false}));

    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactTemplateController"));
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}


namespace {

// A plug-in that draws pictures by name, as the sharing plug-in does.
class PicturePlugin : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QImage imageNamed(const QString &name) const
    {
        asked << name;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }
    mutable QStringList asked;
};

} // namespace

// The origin picture of an open card follows the mode; "sharing" takes the
// sharing plug-in's own picture and a mode whose plug-in is absent none.
TEST(ContactWindowController, TheOriginPictureComesFromThePluginOfItsMode)
{
    Windows windows;
    const WCKPersonPtr ann = person(QStringLiteral("Ann"));
    windows.openInSeparateWindow({ann}, nullptr);
    ASSERT_TRUE(windows.card(ann));
    PicturePlugin sharing;
    platform::ClassRegistry::registerClass(QStringLiteral("WABRDVController"), [&sharing] { return &sharing; });
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPJController"));

    windows.setOriginWithMode(QStringLiteral("sharing"), QStringLiteral("Bob's contacts"), ann);
    EXPECT_EQ(windows.card(ann)->originString(), QStringLiteral("Bob's contacts"));
    EXPECT_EQ(sharing.asked, QStringList{QStringLiteral("All16RDV")});
    EXPECT_EQ(windows.card(ann)->originImage().pixelColor(8, 8), QColor(Qt::red));

    struct Case { const char *mode; };
    for (const Case &c : {Case{"yp"}, Case{"wp"}, Case{"other"}}) {
        windows.setOriginWithMode(QString::fromLatin1(c.mode), QStringLiteral("x"), ann);
        EXPECT_TRUE(windows.card(ann)->originImage().isNull()) << c.mode;
    }
    EXPECT_EQ(sharing.asked.size(), 1);
    // "local" is the application's own picture, with no plug-in asked.
    windows.setOriginWithMode(QStringLiteral("local"), QStringLiteral("Local Address Book"), ann);
    EXPECT_FALSE(windows.card(ann)->originImage().isNull());
    EXPECT_EQ(sharing.asked.size(), 1);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABRDVController"));
    windows.forceClosingAllWindows();
    QApplication::processEvents();
}

#include "ContactWindowControllerTest.moc"
