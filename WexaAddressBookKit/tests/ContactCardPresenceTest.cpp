// The presence strips with a presence source written here: the status
// table, idle texts, capabilities and audio-video busy, the choice of the
// screen name, the user's own card, notifications for other names, chat
// addresses and the combined view.

#include "ContactCardFixture.h"

#include "WABKAdjustView.h"
#include "WABKDetailsServiceController.h"
#include "WABKMultipleServiceController.h"
#include "WABKPresenceArtwork.h"

#include "SkypeService.h"
#include "SkypeTransport.h"
#include "WCKGlobals.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTimeZone>
#include <QToolButton>

using namespace cardtest;

namespace {

class TestPresence : public WABKPresenceSource
{
public:
    int myStatus() const override { return loggedIn ? 4 : 1; }
    QStringList screenNamesForPerson(const WCKPerson &) const override { return names; }
    QStringList preferredScreenNames() const override { return preferred; }
    WABKPresenceInfo infoForScreenName(const QString &screenName) const override
    {
        asked << screenName;
        return infos.value(screenName);
    }
    bool loggedIn = true;
    QStringList names;
    QStringList preferred;
    QHash<QString, WABKPresenceInfo> infos;
    mutable QStringList asked;
};

const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

WABKPresenceInfo available(const QString &message = {})
{
    WABKPresenceInfo info;
    info.status = 4;
    info.statusMessage = message;
    info.canText = info.canAudio = info.canVideo = true;
    return info;
}

} // namespace

TEST(ContactCardPresenceLogic, StatusTable)
{
    struct Case {
        int status;
        QString message;
        WABKPresenceService service;
        bool changesText;
        QString text;
        QColor color;
        QString image;
        bool buttons;
    };
    const auto IM = WABKPresenceService::InstantMessaging;
    const auto Skype = WABKPresenceService::Skype;
    const QList<Case> cases{
        {1, {}, IM, true, QStringLiteral("Offline"), platform::namedGray(), QStringLiteral("chat_disconnected"), false},
        {3, QStringLiteral("At lunch"), IM, true, QStringLiteral("At lunch"), Qt::black, QStringLiteral("chat_away"), true},
        {3, {}, IM, true, QStringLiteral("Away"), platform::namedGray(), QStringLiteral("chat_away"), true},
        {4, QStringLiteral("Free"), IM, true, QStringLiteral("Free"), Qt::black, QStringLiteral("chat_available"), true},
        {4, {}, IM, true, QStringLiteral("Online"), platform::namedDarkGray(), QStringLiteral("chat_available"), true},
        // Instant messaging leaves texts alone for an unknown status ...
        {6, {}, IM, false, QString(), QColor(), QString(), true},
        // ... Skype takes it for offline.
        {6, {}, Skype, true, QStringLiteral("Offline"), platform::namedGray(), QStringLiteral("chat_disconnected"), false},
        {0, {}, Skype, true, QStringLiteral("Offline"), platform::namedGray(), QStringLiteral("chat_disconnected"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        WABKPresenceInfo info = available(c.message);
        info.status = c.status;
        const WABKPresenceDisplay display = wabkPresenceDisplay(info, c.service, kNow);
        EXPECT_EQ(display.changesText, c.changesText);
        if (c.changesText) {
            EXPECT_EQ(display.text, c.text);
            EXPECT_EQ(display.textColor, c.color);
        }
        EXPECT_EQ(display.imageName, c.image);
        EXPECT_EQ(display.textEnabled, c.buttons);
        EXPECT_EQ(display.audioEnabled, c.buttons);
        EXPECT_EQ(display.videoEnabled, c.buttons);
    }
}

TEST(ContactCardPresenceLogic, IdleTexts)
{
    const auto IM = WABKPresenceService::InstantMessaging;
    const auto Skype = WABKPresenceService::Skype;
    EXPECT_EQ(wabkIdleText(0, IM), QStringLiteral("Idle"));
    EXPECT_EQ(wabkIdleText(299, IM), QStringLiteral("Idle"));
    EXPECT_EQ(wabkIdleText(300, IM), QStringLiteral("Idle (5 m)"));
    EXPECT_EQ(wabkIdleText(3725, IM), QStringLiteral("Idle (62 m)"));
    EXPECT_EQ(wabkIdleText(3725, Skype), QStringLiteral("Idle (1h 2 m)"));
    EXPECT_EQ(wabkIdleText(3599, Skype), QStringLiteral("Idle (59 m)"));
    // Mended: a day or more shows the days instead of the previous text.
    EXPECT_EQ(wabkIdleText(86400, IM), QStringLiteral("Idle (1 d)"));
    EXPECT_EQ(wabkIdleText(3 * 86400 + 5, Skype), QStringLiteral("Idle (3 d)"));

    WABKPresenceInfo idle = available();
    idle.status = 2;
    idle.idleSince = kNow.addSecs(-300);
    const WABKPresenceDisplay display = wabkPresenceDisplay(idle, IM, kNow);
    EXPECT_EQ(display.text, QStringLiteral("Idle (5 m)"));
    EXPECT_EQ(display.textColor, QColor(Qt::black));
    // A missing idle date counts as now.
    idle.idleSince = QDateTime();
    EXPECT_EQ(wabkPresenceDisplay(idle, IM, kNow).text, QStringLiteral("Idle"));
}

TEST(ContactCardPresenceLogic, CapabilitiesAndAudioVideoBusy)
{
    WABKPresenceInfo info = available();
    info.canAudio = false;
    WABKPresenceDisplay display = wabkPresenceDisplay(info, WABKPresenceService::InstantMessaging, kNow);
    EXPECT_TRUE(display.textEnabled);
    EXPECT_FALSE(display.audioEnabled);
    EXPECT_TRUE(display.videoEnabled);
    info = available();
    info.audioVideoBusy = true;
    display = wabkPresenceDisplay(info, WABKPresenceService::Skype, kNow);
    EXPECT_TRUE(display.textEnabled);
    EXPECT_FALSE(display.audioEnabled);
    EXPECT_FALSE(display.videoEnabled);
}

TEST(ContactCardPresenceLogic, ChatAddressesArePercentEncoded)
{
    EXPECT_EQ(wabkChatUrl(QStringLiteral("dora.vidal"), WABKChatKind::Text).toString(),
              QStringLiteral("ichat:compose?service=AIM&id=dora.vidal&style=im"));
    const QUrl tricky = wabkChatUrl(QStringLiteral("a&style=x #b"), WABKChatKind::Video);
    EXPECT_TRUE(tricky.isValid());
    EXPECT_EQ(tricky.toString(QUrl::FullyEncoded),
              QStringLiteral("ichat:compose?service=AIM&id=a%26style%3Dx%20%23b&style=videochat"));
    EXPECT_FALSE(wabkChatUrl(QString(), WABKChatKind::Audio).isValid());
}

class ContactCardPresence : public ContactCard
{
protected:
    void SetUp() override
    {
        ContactCard::SetUp();
        source.names = {QStringLiteral("dora.home"), QStringLiteral("dora.vidal")};
        source.preferred = {QStringLiteral("someone"), QStringLiteral("dora.vidal")};
        source.infos.insert(QStringLiteral("dora.vidal"), available(QStringLiteral("In the office")));
        WABKAIMDetailsServiceController::setDefaultSource(&source);
        pane.resize(400, 353);
        pane.setDetailsView(new QWidget);
    }
    void TearDown() override
    {
        WABKAIMDetailsServiceController::setDefaultSource(nullptr);
        ContactCard::TearDown();
    }
    // A strip placed in an adjusting pane, as the card places it.
    std::unique_ptr<WABKAIMDetailsServiceController> placedStrip()
    {
        auto strip = std::make_unique<WABKAIMDetailsServiceController>();
        strip->setClock([] { return kNow; });
        pane.setStatusView(strip->statusView());
        return strip;
    }
    TestPresence source;
    WABKAdjustView pane;
};

TEST_F(ContactCardPresence, TheFirstPreferredScreenNameIsShown)
{
    auto strip = placedStrip();
    strip->setPerson(contact);
    EXPECT_EQ(strip->screenName(), QStringLiteral("dora.vidal"));
    EXPECT_FALSE(strip->statusView()->isHidden());
    EXPECT_EQ(strip->statusTextField()->text(), QStringLiteral("In the office"));
    EXPECT_FALSE(strip->statusImage()->pixmap().isNull());
    EXPECT_TRUE(strip->audioButton()->isEnabled());
    // The pane leaves the band to the strip.
    EXPECT_EQ(pane.detailsView()->height(), 353 - 40);

    // Nobody preferred: hidden, and the details view takes the pane.
    source.preferred = {QStringLiteral("someone")};
    strip->setPerson(contact);
    EXPECT_TRUE(strip->statusView()->isHidden());
    EXPECT_EQ(pane.detailsView()->height(), 353);
}

TEST_F(ContactCardPresence, HiddenForNoContactTheUsersOwnCardOrWhenLoggedOut)
{
    auto strip = placedStrip();
    strip->setPerson(nullptr);
    EXPECT_TRUE(strip->statusView()->isHidden());
    ASSERT_TRUE(store->setMe(contact));
    strip->setPerson(contact);
    EXPECT_TRUE(strip->statusView()->isHidden());
    ASSERT_TRUE(store->setMe(nullptr));
    strip->setPerson(contact);
    EXPECT_FALSE(strip->statusView()->isHidden());
    source.loggedIn = false;
    strip->setPerson(contact);
    EXPECT_TRUE(strip->statusView()->isHidden());
}

TEST_F(ContactCardPresence, NotificationsForOtherScreenNamesAreIgnored)
{
    auto strip = placedStrip();
    strip->setPerson(contact);
    WABKPresenceInfo away = available();
    away.status = 3;
    source.infos.insert(QStringLiteral("dora.vidal"), away);
    source.infos.insert(QStringLiteral("someone"), available(QStringLiteral("Elsewhere")));
    source.asked.clear();
    Q_EMIT source.personStatusChanged(QStringLiteral("someone"));
    EXPECT_TRUE(source.asked.isEmpty());
    EXPECT_EQ(strip->statusTextField()->text(), QStringLiteral("In the office"));
    Q_EMIT source.personInfoChanged(QStringLiteral("dora.vidal"));
    EXPECT_EQ(strip->statusTextField()->text(), QStringLiteral("Away"));
    EXPECT_EQ(strip->statusTextField()->palette().color(QPalette::WindowText), platform::namedGray());
}

TEST_F(ContactCardPresence, ChatButtonsOpenTheChatAddress)
{
    auto strip = placedStrip();
    strip->setPerson(contact);
    strip->textButton()->click();
    strip->videoButton()->click();
    EXPECT_EQ(opened, (QList<QUrl>{wabkChatUrl(QStringLiteral("dora.vidal"), WABKChatKind::Text),
                                   wabkChatUrl(QStringLiteral("dora.vidal"), WABKChatKind::Video)}));
}

namespace {

// The Skype client as the bridge sees it: it accepts the bridge, records
// the commands sent and replies only when the test feeds it text.
class FakeSkypeTransport : public SkypeTransport
{
public:
    bool isSkypeRunning() const override { return true; }
    bool isSkypeAvailable() const override { return true; }
    void connectToSkype() override {}
    void disconnectFromSkype() override {}
    std::optional<QString> sendSkypeCommand(const QString &command) override
    {
        sent << command;
        return std::nullopt;
    }
    QStringList sent;
};

class SkypePresence : public ContactCard
{
protected:
    void SetUp() override
    {
        ContactCard::SetUp();
        if (HasFatalFailure())
            return;
        auto made = std::make_unique<FakeSkypeTransport>();
        transport = made.get();
        SkypeService::setSharedInstance(std::make_unique<SkypeService>(std::move(made)));
        skype = SkypeService::sharedInstance();
        Q_EMIT transport->attachResponse(1);
        // Logged in, with Dora among the friends, available and able to talk.
        for (const char *reply : {"CONNSTATUS ONLINE", "USERSTATUS ONLINE", "USERS doravidal, someone_else",
                                  "USER doravidal ONLINESTATUS ONLINE", "USER doravidal MOOD_TEXT On a call soon",
                                  "USER doravidal HASCALLEQUIPMENT TRUE", "USER someone_else ONLINESTATUS AWAY"})
            skype->enqueueResponse(QString::fromLatin1(reply));
        transport->sent.clear();
    }
    void TearDown() override
    {
        strip.reset();
        SkypeService::setSharedInstance(nullptr);
        ContactCard::TearDown();
    }
    // A strip placed in an adjusting pane, as the card places it.
    WABKSkypeDetailsServiceController &shownStrip()
    {
        strip = std::make_unique<WABKSkypeDetailsServiceController>();
        strip->setClock([] { return kNow; });
        pane.setStatusView(strip->statusView());
        strip->setPerson(contact);
        return *strip;
    }
    WABKAdjustView pane;
    FakeSkypeTransport *transport = nullptr;
    SkypeService *skype = nullptr;
    std::unique_ptr<WABKSkypeDetailsServiceController> strip;
};

} // namespace

TEST_F(SkypePresence, TheBridgeFeedsTheStrip)
{
    WABKSkypeDetailsServiceController &s = shownStrip();
    EXPECT_EQ(s.screenName(), QStringLiteral("doravidal"));
    EXPECT_FALSE(s.statusView()->isHidden());
    EXPECT_EQ(s.statusTextField()->text(), QStringLiteral("On a call soon"));
    // Skype's own status picture, audio from the call equipment, no video.
    EXPECT_FALSE(s.statusImage()->pixmap().isNull());
    EXPECT_TRUE(s.textButton()->isEnabled());
    EXPECT_TRUE(s.audioButton()->isEnabled());
    EXPECT_FALSE(s.videoButton()->isEnabled());

    // A change of Dora's status reaches the strip; another name's does not.
    skype->enqueueResponse(QStringLiteral("USER someone_else MOOD_TEXT Elsewhere"));
    EXPECT_EQ(s.statusTextField()->text(), QStringLiteral("On a call soon"));
    skype->enqueueResponse(QStringLiteral("USER doravidal ONLINESTATUS LOGGEDOUT"));
    EXPECT_EQ(s.statusTextField()->text(), QStringLiteral("Offline"));
    EXPECT_FALSE(s.audioButton()->isEnabled());
}

TEST_F(SkypePresence, ChatButtonsAskTheSkypeClient)
{
    WABKSkypeDetailsServiceController &s = shownStrip();
    s.textButton()->click();
    s.audioButton()->click();
    ASSERT_EQ(transport->sent.size(), 2);
    EXPECT_EQ(transport->sent.at(0), QStringLiteral("CHAT CREATE doravidal"));
    EXPECT_TRUE(transport->sent.at(1).endsWith(QStringLiteral("CALL doravidal"))) << transport->sent.at(1).toStdString();
    // Nothing goes to a desktop address.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SkypePresence, HiddenWhenLoggedOutOrNotAFriend)
{
    skype->enqueueResponse(QStringLiteral("USERSTATUS OFFLINE"));
    EXPECT_TRUE(shownStrip().statusView()->isHidden());
    skype->enqueueResponse(QStringLiteral("USERSTATUS ONLINE"));
    EXPECT_FALSE(shownStrip().statusView()->isHidden());
    // A contact whose Skype name is nobody's on the friends list.
    auto stranger = WCKEditableCopyPerson::copyOfPerson(*contact);
    stranger->setValueForProperty(abtest::multi({{platform::kABHomeLabel, QStringLiteral("nobody_here")}}), kWCKIMSkypeProperty);
    strip->setPerson(stranger);
    EXPECT_TRUE(strip->statusView()->isHidden());
}

TEST_F(ContactCardPresence, TheCombinedViewGetsTheServicesHalf)
{
    WABKMultipleServiceController multiple;
    auto strip = placedStrip();
    strip->setMultipleService(&multiple);
    WABKPresenceInfo noAudio = available();
    noAudio.canAudio = false;
    source.infos.insert(QStringLiteral("dora.vidal"), noAudio);
    strip->setPerson(contact);
    using Half = WABKMultipleServiceController::Half;
    EXPECT_EQ(multiple.textField(Half::Second)->text(), QStringLiteral("Online"));
    EXPECT_TRUE(multiple.textField(Half::First)->text().isEmpty());
    EXPECT_TRUE(multiple.item(Half::Second, WABKChatKind::Text)->isEnabled());
    EXPECT_EQ(multiple.itemTarget(Half::Second, WABKChatKind::Text), strip.get());
    // No audio: the item is off and aims at nobody.
    EXPECT_FALSE(multiple.item(Half::Second, WABKChatKind::Audio)->isEnabled());
    EXPECT_EQ(multiple.itemTarget(Half::Second, WABKChatKind::Audio), nullptr);
    multiple.item(Half::Second, WABKChatKind::Text)->trigger();
    EXPECT_EQ(opened.size(), 1);
}

// The combined view stands on the same light band as a service strip, and
// its pull-downs use the small 11-point font.
TEST(ContactCardPresenceArtwork, TheCombinedViewHasTheStripsGroundAndSmallPullDowns)
{
    WABKMultipleServiceController multiple;
    WABKAIMDetailsServiceController strip;
    for (QWidget *view : {multiple.statusView(), strip.statusView()}) {
        view->resize(240, 36);
        const QImage image = view->grab().toImage();
        // Below the top line the band runs from near white down to a cool grey.
        const QColor top = image.pixelColor(120, 2), bottom = image.pixelColor(120, image.height() - 1);
        EXPECT_GT(top.lightness(), bottom.lightness());
        EXPECT_GT(bottom.blue(), bottom.red()) << "a cool grey";
        EXPECT_EQ(image.pixelColor(120, 0), QColor(190, 195, 202)) << "the top line";
    }
    for (const WABKChatKind kind : {WABKChatKind::Text, WABKChatKind::Audio, WABKChatKind::Video})
        EXPECT_EQ(multiple.popUpButton(kind)->font().pointSize(), 11);
}

TEST_F(ContactCardPresence, TheCardShowsTheStripOfItsContact)
{
    WABKContactKeyNoteController shown;
    shown.setDisplayedContact(contact);
    shown.contactWindow()->show();
    QCoreApplication::processEvents();
    auto *adjust = qobject_cast<WABKAdjustView *>(shown.contactDetailsView()->parentWidget());
    ASSERT_TRUE(adjust);
    ASSERT_TRUE(adjust->statusView());
    EXPECT_FALSE(adjust->statusView()->isHidden());
    EXPECT_EQ(shown.contactDetailsView()->height(), adjust->height() - 40);
    const QImage image = galleryGrab(*shown.contactWindow());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-card-presence"), image));
    // The strip's green ball of an available contact.
    const QRect strip(adjust->statusView()->mapTo(shown.contactWindow(), QPoint(0, 0)), adjust->statusView()->size());
    EXPECT_GT(abdtest::countNear(image, strip, wabkChatStatusColor(QStringLiteral("chat_available")), 25), 20);
    // Without a source (Linux has no instant-messaging service) it stays hidden.
    WABKAIMDetailsServiceController::setDefaultSource(nullptr);
    WABKContactKeyNoteController plain;
    plain.setDisplayedContact(contact);
    plain.contactWindow()->show();
    QCoreApplication::processEvents();
    auto *plainAdjust = qobject_cast<WABKAdjustView *>(plain.contactDetailsView()->parentWidget());
    EXPECT_TRUE(plainAdjust->statusView()->isHidden());
    EXPECT_EQ(plain.contactDetailsView()->height(), plainAdjust->height());
}

TEST(ContactCardPresenceArtwork, StatusBallsHaveTheirColours)
{
    for (const char *name : {"chat_available", "chat_away", "chat_idle", "chat_disconnected"}) {
        const QImage image = wabkChatStatusImage(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull()) << name;
        const QColor centre = image.pixelColor(8, 9);
        const QColor expected = wabkChatStatusColor(QString::fromLatin1(name));
        EXPECT_LT(qAbs(centre.hue() - expected.hue()) % 360, 25) << name;
    }
    EXPECT_TRUE(wabkChatStatusImage(QStringLiteral("other")).isNull());
}
