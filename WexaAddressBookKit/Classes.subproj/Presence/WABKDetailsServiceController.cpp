#include "WABKDetailsServiceController.h"

#include "WABKExternalActions.h"
#include "WABKMultipleServiceController.h"
#include "WABKPresenceArtwork.h"
#include "WABKPresenceGroundView.h"

#include "SkypeService.h"
#include "WCKAddressBook.h"

#include "platform/foundation/NotificationCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

struct WABKDetailsServiceController::Views {
    // The host's window may delete the strip with itself.
    QPointer<QWidget> strip;
    QLabel *image = nullptr;
    QLabel *text = nullptr;
    QToolButton *buttons[3] = {};
};

WABKDetailsServiceController::WABKDetailsServiceController(WABKPresenceService service, WABKPresenceSource *source,
                                                           QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_views(std::make_unique<Views>())
{
    auto *strip = new WABKPresenceGroundView;
    strip->setMinimumHeight(32);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);
    m_views->strip = strip;
    m_views->image = new QLabel(strip);
    m_views->image->setFixedSize(16, 16);
    m_views->text = new QLabel(strip);
    QFont small = m_views->text->font();
    small.setPixelSize(11);
    m_views->text->setFont(small);
    layout->addWidget(m_views->image);
    layout->addWidget(m_views->text, 1);
    const WABKChatKind kinds[3] = {WABKChatKind::Text, WABKChatKind::Audio, WABKChatKind::Video};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(strip);
        button->setAutoRaise(true);
        button->setFixedSize(28, 21);
        button->setIcon(QIcon(QPixmap::fromImage(wabkChatServiceImage(kinds[i]))));
        button->setIconSize(QSize(24, 17));
        button->setEnabled(false);
        layout->addWidget(button);
        m_views->buttons[i] = button;
    }
    connect(m_views->buttons[0], &QToolButton::clicked, this, &WABKDetailsServiceController::startTextButtonActivated);
    connect(m_views->buttons[1], &QToolButton::clicked, this, &WABKDetailsServiceController::startAudioButtonActivated);
    connect(m_views->buttons[2], &QToolButton::clicked, this, &WABKDetailsServiceController::startVideoButtonActivated);
    setSource(source);
}

void WABKDetailsServiceController::setSource(WABKPresenceSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &WABKPresenceSource::personStatusChanged, this, &WABKDetailsServiceController::statusChanged);
        connect(m_source, &WABKPresenceSource::personInfoChanged, this, &WABKDetailsServiceController::statusChanged);
    }
    // Shown only while the user is logged in to the service.
    setShown(m_source && m_source->myStatus() == 4);
}

WABKDetailsServiceController::~WABKDetailsServiceController()
{
    // The host may have taken the strip into its view; it goes with us
    // unless the host's window took it first.
    delete m_views->strip.data();
}

QWidget *WABKDetailsServiceController::statusView() const { return m_views->strip; }
QLabel *WABKDetailsServiceController::statusImage() const { return m_views->image; }
QLabel *WABKDetailsServiceController::statusTextField() const { return m_views->text; }
QToolButton *WABKDetailsServiceController::textButton() const { return m_views->buttons[0]; }
QToolButton *WABKDetailsServiceController::audioButton() const { return m_views->buttons[1]; }
QToolButton *WABKDetailsServiceController::videoButton() const { return m_views->buttons[2]; }

void WABKDetailsServiceController::setMultipleService(WABKMultipleServiceController *multiple)
{
    m_multiple = multiple;
}

void WABKDetailsServiceController::setShown(bool shown)
{
    // The parent (an adjusting view) follows through its show/hide events;
    // one that only answers adjustSubviews is asked directly.
    // A strip not placed yet is not made a window of its own.
    if (!m_views->strip || !m_views->strip->parentWidget())
        return;
    m_views->strip->setVisible(shown);
    QWidget *parent = m_views->strip->parentWidget();
    if (parent->metaObject()->indexOfMethod("adjustSubviews()") >= 0)
        QMetaObject::invokeMethod(parent, "adjustSubviews");
}

void WABKDetailsServiceController::setPerson(const WCKPersonPtr &person)
{
    m_person = person;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const WCKPersonPtr me = book ? book->me() : nullptr;
    const bool isMe = person && me && me->uniqueId() == person->uniqueId();
    if (!person || isMe || !m_source || m_source->myStatus() != 4) {
        m_screenName.clear();
        setShown(false);
        return;
    }
    // The first of the contact's names that is among the preferred people.
    m_screenName.clear();
    const QStringList preferred = m_source->preferredScreenNames();
    for (const QString &candidate : m_source->screenNamesForPerson(*person))
        if (preferred.contains(candidate)) {
            m_screenName = candidate;
            break;
        }
    if (m_screenName.isEmpty()) {
        setShown(false);
        return;
    }
    setShown(true);
    updateWidgets(m_source->infoForScreenName(m_screenName));
}

void WABKDetailsServiceController::statusChanged(const QString &screenName)
{
    // Only the screen name shown here counts.
    if (!m_source || m_screenName.isEmpty() || screenName != m_screenName)
        return;
    updateWidgets(m_source->infoForScreenName(screenName));
}

void WABKDetailsServiceController::updateWidgets(const WABKPresenceInfo &info)
{
    if (!m_views->strip)
        return;
    const WABKPresenceDisplay display = wabkPresenceDisplay(info, m_service, m_clock());
    const bool enabled[3] = {display.textEnabled, display.audioEnabled, display.videoEnabled};
    for (int i = 0; i < 3; ++i)
        m_views->buttons[i]->setEnabled(enabled[i]);
    QImage image;
    if (display.changesImage) {
        const QImage serviceImage = m_source ? m_source->imageForStatus(info.status) : QImage();
        image = !serviceImage.isNull() || m_service == WABKPresenceService::Skype
                    ? serviceImage
                    : wabkChatStatusImage(display.imageName);
        m_views->image->setPixmap(QPixmap::fromImage(image));
    }
    if (display.changesText) {
        m_views->text->setText(display.text);
        QPalette palette = m_views->text->palette();
        palette.setColor(QPalette::WindowText, display.textColor);
        m_views->text->setPalette(palette);
    }
    if (m_multiple) {
        const auto half = m_service == WABKPresenceService::Skype ? WABKMultipleServiceController::First
                                                                  : WABKMultipleServiceController::Second;
        m_multiple->updateHalf(half, display, image, this);
    }
}

void WABKDetailsServiceController::startTextButtonActivated()
{
    startChat(WABKChatKind::Text);
}

void WABKDetailsServiceController::startAudioButtonActivated()
{
    startChat(WABKChatKind::Audio);
}

void WABKDetailsServiceController::startVideoButtonActivated()
{
    startChat(WABKChatKind::Video);
}

void WABKDetailsServiceController::startChat(WABKChatKind kind)
{
    if (m_screenName.isEmpty())
        return;
    // Instant messaging opens the chat address; Skype asks its client.
    if (m_service == WABKPresenceService::InstantMessaging)
        WABKExternalActions::openUrl(wabkChatUrl(m_screenName, kind));
    else if (m_source)
        m_source->startChat(kind, m_screenName);
}

// Instant messaging.

namespace {
QPointer<WABKPresenceSource> &aimSource()
{
    static QPointer<WABKPresenceSource> source;
    return source;
}
} // namespace

WABKAIMDetailsServiceController::WABKAIMDetailsServiceController(QObject *parent)
    : WABKDetailsServiceController(WABKPresenceService::InstantMessaging, defaultSource(), parent)
{
}

void WABKAIMDetailsServiceController::setDefaultSource(WABKPresenceSource *source)
{
    aimSource() = source;
}

WABKPresenceSource *WABKAIMDetailsServiceController::defaultSource()
{
    return aimSource();
}

// Skype: the bridge's dictionaries and notifications as a presence source.

namespace {

class SkypeBridgeSource : public WABKPresenceSource
{
public:
    SkypeBridgeSource()
    {
        platform::NotificationCenter *center = SkypeService::notificationCenter();
        if (!center)
            return;
        const auto forward = [this](void (WABKPresenceSource::*signal)(const QString &)) {
            return [this, signal](const platform::Notification &note) {
                Q_EMIT(this->*signal)(note.userInfo.value(SkypePersonScreenNameKey).toString());
            };
        };
        center->addObserver(this, SkypePersonStatusChangedNotification, nullptr,
                            forward(&WABKPresenceSource::personStatusChanged));
        center->addObserver(this, SkypePersonInfoChangedNotification, nullptr,
                            forward(&WABKPresenceSource::personInfoChanged));
    }
    ~SkypeBridgeSource() override
    {
        if (platform::NotificationCenter *center = SkypeService::notificationCenter())
            center->removeObserver(this);
    }

    static SkypeService *service() { return SkypeService::serviceWithName(QStringLiteral("Skype")); }

    int myStatus() const override { return service() ? service()->myStatus() : 0; }
    QStringList screenNamesForPerson(const WCKPerson &person) const override
    {
        const platform::ABPersonPtr ab = person.abPerson();
        return ab ? SkypeService::screenNamesForPerson(ab.get()) : QStringList();
    }
    QStringList preferredScreenNames() const override
    {
        QStringList names;
        if (SkypeService *skype = service())
            for (const QVariantMap &entry : skype->infoForPreferredScreenNames())
                names << entry.value(SkypePersonScreenNameKey).toString();
        return names;
    }
    WABKPresenceInfo infoForScreenName(const QString &screenName) const override
    {
        WABKPresenceInfo info;
        SkypeService *skype = service();
        if (!skype)
            return info;
        const QVariantMap map = skype->infoForScreenName(screenName);
        info.status = map.value(SkypePersonStatusKey).toInt();
        info.statusMessage = map.value(SkypePersonStatusMessageKey).toString();
        info.idleSince = map.value(SkypePersonIdleSinceKey).toDateTime();
        const QStringList capabilities = map.value(SkypePersonCapabilitiesKey).toStringList();
        info.canText = capabilities.contains(SkypeCapabilityText);
        info.canAudio = capabilities.contains(SkypeCapabilityAudioConference);
        info.canVideo = capabilities.contains(SkypeCapabilityVideoConference);
        info.audioVideoBusy = map.value(SkypePersonAVBusyKey).toBool();
        return info;
    }
    QImage imageForStatus(int status) const override { return SkypeService::imageForStatus(status); }
    bool startChat(WABKChatKind kind, const QString &screenName) override
    {
        SkypeService *skype = SkypeService::sharedInstance();
        if (!skype)
            return false;
        switch (kind) {
        case WABKChatKind::Text:
            return skype->chatWith(screenName);
        case WABKChatKind::Audio:
            return skype->callTo(screenName);
        case WABKChatKind::Video:
            return skype->videoChatWith(screenName);
        }
        return false;
    }
};

} // namespace

WABKSkypeDetailsServiceController::WABKSkypeDetailsServiceController(QObject *parent)
    : WABKDetailsServiceController(WABKPresenceService::Skype, nullptr, parent)
    , m_bridge(std::make_unique<SkypeBridgeSource>())
{
    setSource(m_bridge.get());
}

WABKSkypeDetailsServiceController::~WABKSkypeDetailsServiceController() = default;
