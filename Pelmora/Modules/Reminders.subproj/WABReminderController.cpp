#include "WABReminderController.h"

#include "WABAlarmFiring.h"
#include "WABReminderMail.h"
#include "WABReminderMenus.h"
#include "WABReminderPlacement.h"
#include "WABReminderPreferencesPane.h"
#include "WABServices.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKReminderController.h"
#include "WCLKReminderDataSource.h"
#include "WCMKEmail.h"
#include "WEMKSendEmailController.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WMEKDocDelegateProtocol.h"
#include "WPKIconbarPrefItem.h"
#include "WTKInfoWindow.h"
#include "WTKScreenCornerView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

using WABAlarmFiring::localized;

const QString kColorKey = QStringLiteral("WindowReminderColor");
const QString kPositionKey = QStringLiteral("WindowReminderPosition");
const QString kBounceKey = QStringLiteral("BounceIconReminder");
const QString kWithFileKey = QStringLiteral("ReminderTemplateWithFile");
const QString kTemplatePathKey = QStringLiteral("3_ReminderTemplatePath");

using platform::defaults;

// How long the attention request may last at most: the desktop offers no way
// to withdraw one, so each ends by itself.
constexpr int kAttentionMs = 4000;

// Cancels the attention request when the firing ends, however it ends.
class AttentionRequest
{
public:
    AttentionRequest(const WABReminderOutputs &outputs, bool wanted)
        : m_outputs(outputs)
        , m_active(wanted && outputs.requestAttention)
    {
        if (m_active)
            m_outputs.requestAttention();
    }
    ~AttentionRequest()
    {
        if (m_active && m_outputs.cancelAttention)
            m_outputs.cancelAttention();
    }
    AttentionRequest(const AttentionRequest &) = delete;
    AttentionRequest &operator=(const AttentionRequest &) = delete;

private:
    const WABReminderOutputs &m_outputs;
    bool m_active;
};

template <class Manager>
Manager *managerOf(const QString &model, const char *operation)
{
    QObject *answer = nullptr;
    WABServices::send(model, operation, Q_RETURN_ARG(QObject *, answer));
    return qobject_cast<Manager *>(answer);
}

WBRKAlarm *alarmIn(platform::ManagedObjectContext *context, const platform::ManagedObjectID &id, bool *reachable)
{
    *reachable = context && WFKManagedObjectContextAdditions::canContainObjectWithID(context, id);
    if (!*reachable)
        return nullptr;
    return qobject_cast<WBRKAlarm *>(WFKManagedObjectContextAdditions::existingObjectWithID(context, id));
}

} // namespace

WABReminderOutputs WABReminderOutputs::desktop()
{
    WABReminderOutputs outputs;
    outputs.playSoundFile = platform::Sound::playFile;
    outputs.playThemeSound = platform::Sound::playThemeSound;
    outputs.isSpeaking = platform::Speech::isSpeaking;
    outputs.speak = platform::Speech::speak;
    outputs.requestAttention = [] { QApplication::alert(nullptr, kAttentionMs); };
    outputs.cancelAttention = [] { };
    outputs.createSender = []() -> std::unique_ptr<WEMKSendEmailController> {
        // The application's mail templates choose the sender from the mail
        // preferences.
        auto *templates = dynamic_cast<WMEKDocDelegateProtocol *>(
            platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")));
        return templates ? templates->createSendEmailController() : nullptr;
    };
    outputs.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    outputs.screenGeometry = [] {
        const QList<QScreen *> screens = QGuiApplication::screens();
        return screens.isEmpty() ? QRect() : screens.first()->geometry();
    };
    return outputs;
}

WABReminderStores WABReminderStores::find()
{
    return {managerOf<WBRKTodoManager>(QStringLiteral("WABTaskLocalModel"), "todoManager"),
            managerOf<WBRKEventManager>(QStringLiteral("WABEventLocalModel"), "eventManager")};
}

void WABReminderStores::save() const
{
    if (tasks)
        tasks->saveToArchive();
    if (events)
        events->saveToArchive();
}

WABReminderController *WABReminderController::sharedInstance()
{
    static WABReminderController *instance = [] {
        registerDefaults();
        return new WABReminderController;
    }();
    return instance;
}

WABReminderController::WABReminderController()
    : m_outputs(WABReminderOutputs::desktop())
{
}

WABReminderController::~WABReminderController()
{
    for (Sending &sending : m_sendings)
        sending.sender->setDelegate(nullptr);
}

void WABReminderController::setOutputs(WABReminderOutputs outputs)
{
    m_outputs = std::move(outputs);
}

QColor WABReminderController::defaultWindowColor()
{
    QColor color;
    color.setRgbF(0.2196078431372549f, 0.24313725490196078f, 0.5607843137254902f, 0.6f);
    return color;
}

QStringList WABReminderController::colorComponents(const QColor &color)
{
    QStringList out;
    for (float value : {color.redF(), color.greenF(), color.blueF(), color.alphaF()})
        out << QString::asprintf("%f", double(value));
    return out;
}

void WABReminderController::registerDefaults()
{
    defaults().registerDefaults({{kColorKey, QVariant(colorComponents(defaultWindowColor()))}});
}

QColor WABReminderController::windowColorFromDefaults()
{
    const QVariantList parts = defaults().arrayForKey(kColorKey);
    if (parts.size() != 4)
        return defaultWindowColor();
    float values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toString().toFloat(&ok);
        if (!ok)
            return defaultWindowColor();
    }
    QColor color;
    color.setRgbF(std::clamp(values[0], 0.f, 1.f), std::clamp(values[1], 0.f, 1.f), std::clamp(values[2], 0.f, 1.f),
                  std::clamp(values[3], 0.f, 1.f));
    return color;
}

// --- Preferences ------------------------------------------------------------------------------

void WABReminderController::setupPreferences()
{
    if (m_prefIconbarItem)
        return;
    m_prefIconbarItem = new WPKIconbarPrefItem(QStringLiteral("ReminderId"));
    m_prefIconbarItem->setCategoryName(platform::localizedString(QStringLiteral("Tasks & Events"),
                                                                 QStringLiteral("NV4Strings")));
    m_prefIconbarItem->setTitle(platform::localizedString(QStringLiteral("Reminders"), QStringLiteral("NV4Strings")));
    m_prefIconbarItem->setImage(WABReminderPreferencesPane::iconImage());
}

WPKIconbarPrefItem *WABReminderController::iconbarPrefItem()
{
    setupPreferences();
    return m_prefIconbarItem;
}

QWidget *WABReminderController::preferencesClientView()
{
    if (!m_pane) {
        m_pane = new WABReminderPreferencesPane;
        connect(m_pane->testButton(), &QAbstractButton::clicked, this, &WABReminderController::testButtonActivated);
        // First display without a saved corner: the defaults are saved.
        if (!defaults().objectForKey(kPositionKey).isValid()) {
            defaultsActivated(nullptr);
            savePreferences();
        } else {
            loadPreferences();
        }
    }
    return m_pane;
}

WABReminderPreferencesPane *WABReminderController::pane() const
{
    return m_pane;
}

void WABReminderController::defaultsActivated(QObject *)
{
    if (!m_pane)
        return;
    if (m_pane->templatePopUp()->count() > 0)
        m_pane->templatePopUp()->setCurrentIndex(0);
    m_pane->templateSwitch()->setChecked(false);
    m_pane->setWindowColor(defaultWindowColor());
    m_pane->cornerView()->setWindowMode(0);
    m_pane->bounceCheck()->setChecked(false);
}

void WABReminderController::loadPreferences()
{
    if (!m_pane)
        return;
    platform::UserDefaults &settings = defaults();
    m_pane->cornerView()->setWindowMode(int(settings.integerForKey(kPositionKey)));
    const QVariant path = settings.objectForKey(kTemplatePathKey);
    if (path.isValid()) {
        const int index = m_pane->templatePopUp()->findData(path);
        if (index >= 0)
            m_pane->templatePopUp()->setCurrentIndex(index);
    }
    m_pane->templateSwitch()->setChecked(settings.boolForKey(kWithFileKey));
    m_pane->bounceCheck()->setChecked(settings.boolForKey(kBounceKey));
    m_pane->setWindowColor(windowColorFromDefaults());
}

void WABReminderController::savePreferences()
{
    if (!m_pane)
        return;
    platform::UserDefaults &settings = defaults();
    settings.setObject(QVariant(colorComponents(m_pane->windowColor())), kColorKey);
    settings.setBool(m_pane->bounceCheck()->isChecked(), kBounceKey);
    settings.setInteger(m_pane->cornerView()->windowMode(), kPositionKey);
    const QVariant path = m_pane->templatePopUp()->currentData();
    if (path.isValid() && !path.toString().isEmpty())
        settings.setObject(path, kTemplatePathKey);
    else
        settings.removeObjectForKey(kTemplatePathKey);
    settings.setBool(m_pane->templateSwitch()->isChecked(), kWithFileKey);
}

void WABReminderController::testButtonActivated()
{
    WCLKReminderController *reminder = WCLKReminderController::createTest();
    reminder->setWindowColor(m_pane ? m_pane->windowColor() : windowColorFromDefaults());
    reminder->setWindowPosition(m_pane ? m_pane->cornerView()->windowMode() : 0);
    reminder->setWindowDelta(QSizeF());
    reminder->showRemindWindow();
    Q_EMIT reminderWindowShown(reminder);
}

// --- Firing -----------------------------------------------------------------------------------

void WABReminderController::startAlarm(const QVariantMap &userInfo)
{
    platform::UserDefaults &settings = defaults();
    const AttentionRequest attention(m_outputs, settings.boolForKey(kBounceKey));

    const auto id = userInfo.value(QStringLiteral("ReminderObjectID")).value<platform::ManagedObjectID>();
    const WABReminderStores stores = WABReminderStores::find();
    WBRKAlarm *alarm = nullptr;
    bool reachable = false;
    if (!id.isNull() && stores.events)
        alarm = alarmIn(stores.events->managedObjectContext(), id, &reachable);
    if (!id.isNull() && !reachable && stores.tasks)
        alarm = alarmIn(stores.tasks->managedObjectContext(), id, &reachable);
    if (!alarm) {
        QStringList info;
        for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it)
            info << it.key();
        platform::log(QStringLiteral("%1 Can't find the alarm matching the objectID:%2\nuserInfo:%3")
                          .arg(QStringLiteral("-[WABReminderController startAlarm:]"),
                               id.URIRepresentation().toString(), info.join(QLatin1String(", "))));
        return;
    }

    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    switch (WABAlarmFiring::actionForMode(alarm->mode().toInt())) {
    case WABAlarmFiring::Action::WindowAndSound: {
        displayMessageWithReminder(alarm);
        const QString audio = alarm->audioPath();
        if (WABAlarmFiring::speaks(audio)) {
            if (owner && !(m_outputs.isSpeaking && m_outputs.isSpeaking()) && m_outputs.speak)
                m_outputs.speak(WABAlarmFiring::speechText(owner->summary(), owner->note()));
        } else if (!audio.isEmpty()) {
            if (!(m_outputs.playSoundFile && m_outputs.playSoundFile(audio)) && m_outputs.playThemeSound)
                m_outputs.playThemeSound(QFileInfo(audio).completeBaseName());
        }
        break;
    }
    case WABAlarmFiring::Action::Window:
        displayMessageWithReminder(alarm);
        break;
    case WABAlarmFiring::Action::Email:
        sendMailWithReminder(alarm);
        break;
    case WABAlarmFiring::Action::Open:
        openAfterAsking(alarm);
        break;
    case WABAlarmFiring::Action::Nothing:
        break;
    }

    alarm->setFired(true);
    WBRKAlarmManager::sharedInstance()->removeAlarm(alarm);
    stores.save();
}

void WABReminderController::openAfterAsking(WBRKAlarm *alarm)
{
    const QUrl target = WABAlarmFiring::openableTarget(alarm->filePath());
    if (!target.isValid()) {
        platform::log(QStringLiteral("[REMINDER] not opened: not an existing document or a web or mail link"));
        return;
    }
    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = WABAlarmFiring::openQuestion(target);
    request.informativeText = WABAlarmFiring::openQuestionDetail(owner ? owner->summary() : QString());
    request.buttons = {localized("Open"), localized("Cancel")};
    // Asked without waiting: the firing goes on and the answer comes later.
    platform::Alert::show(request, nullptr, [this, target](const platform::AlertAnswer &answer) {
        if (answer.button == 0 && m_outputs.openUrl)
            m_outputs.openUrl(target);
    });
}

QSizeF WABReminderController::nextWindowDelta(int position) const
{
    const QRect screen = m_outputs.screenGeometry ? m_outputs.screenGeometry() : QRect();
    return WABReminderPlacement::deltaAmongShownWindows(position, screen);
}

WCLKReminderController *WABReminderController::displayMessageWithReminder(WBRKAlarm *alarm)
{
    const int position = int(defaults().integerForKey(kPositionKey));
    const QSizeF delta = nextWindowDelta(position);
    QMenu *files = filesMenuFor(alarm);
    QMenu *contacts = contactsMenuFor(alarm);
    auto *reminder = new WCLKReminderController(alarm, files, contacts);
    // The menus go with the window.
    for (QMenu *menu : {files, contacts}) {
        if (menu)
            menu->setParent(reminder->window(), menu->windowFlags());
    }
    reminder->setDataSource(
        dynamic_cast<WCLKReminderDataSource *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalModel"))));
    reminder->setWindowColor(windowColorFromDefaults());
    reminder->setWindowPosition(position);
    reminder->setWindowDelta(delta);
    if (const QRect screen = m_outputs.screenGeometry ? m_outputs.screenGeometry() : QRect(); screen.isValid())
        reminder->window()->setScreenGeometry(screen);
    reminder->showRemindWindow();
    Q_EMIT reminderWindowShown(reminder);
    return reminder;
}

QMenu *WABReminderController::filesMenuFor(WBRKAlarm *alarm)
{
    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    if (!owner)
        return nullptr;
    QStringList attachments;
    const bool isTask = qobject_cast<WBRKTodo *>(owner) != nullptr;
    WABServices::send(QStringLiteral("WABAttachmentModel"), isTask ? "attachedFilesForTask" : "attachedFilesForEvent",
                      Q_RETURN_ARG(QStringList, attachments), Q_ARG(QObject *, owner));
    return WABReminderMenus::filesMenu(attachments, localized("File Attachment"),
                                       [this](const QString &attachment) { openAttachment(attachment); });
}

QMenu *WABReminderController::contactsMenuFor(WBRKAlarm *alarm)
{
    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    return WABReminderMenus::contactsMenu(owner ? owner->attendees() : QList<WBRKAttendee *>(),
                                          WABReminderMenus::addressBookLookup(), localized("Linked Contacts"),
                                          localized("Unknown person"),
                                          [this](const QString &uniqueId) { openContact(uniqueId); });
}

void WABReminderController::openAttachment(const QString &attachment)
{
    const QUrl url = WABAlarmFiring::openableTarget(attachment);
    if (url.isValid() && m_outputs.openUrl)
        m_outputs.openUrl(url);
}

void WABReminderController::openContact(const QString &uniqueId)
{
    WABServices::send(QStringLiteral("WABContactLocalWindowController"), "openInSeparateWindowWithContactId",
                      Q_ARG(QString, uniqueId));
}

// --- Reminder e-mail --------------------------------------------------------------------------

bool WABReminderController::sendMailWithReminder(WBRKAlarm *alarm)
{
    if (alarm->email().isEmpty()) {
        platform::AlertRequest request;
        request.messageText = localized("Could not send reminder by email.");
        request.informativeText = localized("The recipient is missing...");
        request.buttons = {localized("OK")};
        platform::Alert::show(request, nullptr);
        return false;
    }
    // An address that is not on the user's own card was chosen by whoever
    // made the alarm, which may be the sender of an imported calendar, a
    // received invitation or a sharing peer: the user says whether it goes.
    if (!WABReminderMail::isOwnAddress(alarm->email())) {
        askBeforeMailing(alarm);
        return false;
    }
    return mailReminder(alarm);
}

void WABReminderController::askBeforeMailing(WBRKAlarm *alarm)
{
    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = WABAlarmFiring::filled(localized("Send the reminder by email to %@?"), {alarm->email()});
    request.informativeText = WABAlarmFiring::filled(
        localized("The reminder of \"%@\" is to be mailed to an address that is not on your own card. It may come "
                  "from an imported calendar or a received invitation."),
        {owner ? owner->summary() : QString()});
    request.buttons = {localized("Send"), localized("Don't Send")};
    // Asked without waiting: the firing goes on and the answer comes later,
    // when the alarm may be gone.
    platform::Alert::show(request, nullptr, [this, alarm = QPointer<WBRKAlarm>(alarm)](const platform::AlertAnswer &answer) {
        if (answer.button == 0 && alarm)
            mailReminder(alarm);
    });
}

bool WABReminderController::mailReminder(WBRKAlarm *alarm)
{
    QString calendarFile;
    if (defaults().boolForKey(kWithFileKey)) {
        QString why;
        calendarFile = WABReminderMail::writeCalendarFile(WABAlarmFiring::ownerOf(alarm), &why);
        // An e-mail naming a file that is not there would tell the user a
        // reminder went out with its attachment: none is sent.
        if (calendarFile.isEmpty()) {
            platform::log(QStringLiteral("[REMINDER] calendar file not written: %1").arg(why));
            showMailFailure(WABAlarmFiring::filled(localized("The calendar file to attach could not be written: %@"), {why}));
            return false;
        }
    }
    std::unique_ptr<WEMKSendEmailController> sender = m_outputs.createSender ? m_outputs.createSender() : nullptr;
    if (!sender) {
        if (!calendarFile.isEmpty())
            QFile::remove(calendarFile);
        showMailFailure(localized("Outgoing server not defined !"));
        return false;
    }
    // Reminders go from the address of the user's own card: without one, a
    // server has nobody to send from, and the user is told rather than the
    // reminder going nowhere.
    const QString from = WABReminderMail::meAddress();
    if (from.isEmpty() && sender->needsSenderAddress()) {
        if (!calendarFile.isEmpty())
            QFile::remove(calendarFile);
        platform::log(QStringLiteral("[REMINDER] no sender address: the user has no own card with an e-mail address"));
        showMailFailure(localized("Reminders are sent from the email address of your own card. Choose your card with "
                                  "\"Make This My Card\" and give it an email address."));
        return false;
    }
    WEMKSendEmailController *server = sender.get();
    m_sendings.push_back({std::move(sender), calendarFile});
    m_lastSender = server;
    server->setDelegate(this);
    server->sendEmail(WABReminderMail::emailFor(alarm, calendarFile, from));
    return true;
}

void WABReminderController::messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &)
{
    platform::log(QStringLiteral("[REMINDER] will send email..."));
}

void WABReminderController::messageServerDidSendEmail(WEMKSendEmailController *server, const WCMKEmail &)
{
    platform::log(QStringLiteral("[REMINDER] did send email..."));
    finishSending(server);
}

WEMKSendEmailController *WABReminderController::emailSender() const
{
    return m_lastSender.data();
}

void WABReminderController::finishSending(WEMKSendEmailController *server)
{
    // The sender is still inside its own call: it goes once that returns.
    QTimer::singleShot(0, this, [this, server] {
        for (auto it = m_sendings.begin(); it != m_sendings.end(); ++it) {
            if (it->sender.get() != server)
                continue;
            it->sender->setDelegate(nullptr);
            if (!it->calendarFile.isEmpty())
                QFile::remove(it->calendarFile);
            m_sendings.erase(it);
            return;
        }
    });
}

void WABReminderController::messageServerDidFailWithError(WEMKSendEmailController *server, const WEMKError &error)
{
    platform::log(QStringLiteral("[REMINDER] send error : %1").arg(error.failureReason));
    QString detail = error.failureReason;
    if (!error.recoverySuggestion.isEmpty())
        detail += QLatin1Char('\n') + error.recoverySuggestion;
    showMailFailure(detail);
    finishSending(server);
}

void WABReminderController::showMailFailure(const QString &detail)
{
    platform::AlertRequest request;
    request.messageText = localized("Could not send reminder by email.");
    request.informativeText = detail;
    request.buttons = {localized("OK")};
    platform::Alert::show(request, nullptr);
}
