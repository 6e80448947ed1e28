#pragma once

#include "WBRKAlarmManager.h"
#include "WEMKSendEmailController.h"
#include "WEMKSendEmailDelegateProtocol.h"
#include "WPKPreferenceClient.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class WABReminderPreferencesPane;
class WBRKAlarm;
class WBRKEventManager;
class WBRKTodoManager;
class WCLKReminderController;

// What firing an alarm does outside the stores and windows: sounds, speech,
// the attention request, the e-mail sender, the desktop's opener. The
// defaults use the desktop; tests and the helper put their own.
struct WABReminderOutputs
{
    std::function<bool(const QString &path)> playSoundFile;
    std::function<bool(const QString &name)> playThemeSound;
    std::function<bool()> isSpeaking;
    std::function<bool(const QString &text)> speak;
    // Every request is followed by one cancel, whatever happens between.
    std::function<void()> requestAttention;
    std::function<void()> cancelAttention;
    // A sender for one reminder e-mail, or nullptr when none is set up.
    std::function<std::unique_ptr<WEMKSendEmailController>()> createSender;
    std::function<bool(const QUrl &url)> openUrl;
    // The screen reminder windows are placed on (Qt coordinates).
    std::function<QRect()> screenGeometry;

    static WABReminderOutputs desktop();
};

// The task and event stores alarms live in: those of the task and event
// models, found by class name ("WABTaskLocalModel" todoManager,
// "WABEventLocalModel" eventManager). Either may be missing.
struct WABReminderStores
{
    WBRKTodoManager *tasks = nullptr;
    WBRKEventManager *events = nullptr;

    static WABReminderStores find();
    // Saves the task store, then the event store.
    void save() const;
};

// Turns a due alarm into what the user sees, hears or receives (the reminder
// window with a sound or speech, an e-mail, or a document opened after
// asking), marks it fired and saves; and the "Reminders" preference pane.
class WABReminderController : public WPKPreferenceClient,
                              public WBRKAlarmProtocol,
                              public WEMKSendEmailDelegateProtocol
{
    Q_OBJECT

public:
    static WABReminderController *sharedInstance();
    ~WABReminderController() override;

    void setOutputs(WABReminderOutputs outputs);
    const WABReminderOutputs &outputs() const { return m_outputs; }

    // Registers the default reminder colour.
    static void registerDefaults();
    static QColor defaultWindowColor();
    // The colour of "WindowReminderColor" (four "%f" numbers), or the default.
    static QColor windowColorFromDefaults();
    static QStringList colorComponents(const QColor &color);

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }

    // WPKPreferenceClient
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    void loadPreferences();
    WABReminderPreferencesPane *pane() const;
    // A sample reminder window with the pane's colour at its corner.
    void testButtonActivated();

    // WBRKAlarmProtocol: the alarm of the timer's user info fires.
    void startAlarm(const QVariantMap &userInfo) override;

    // The reminder window of an alarm, placed after the windows shown.
    WCLKReminderController *displayMessageWithReminder(WBRKAlarm *alarm);
    // The offset the next reminder window gets from its corner.
    QSizeF nextWindowDelta(int position) const;
    // The reminder e-mail of an alarm; false when none went to a sender (yet:
    // an address not on the user's own card is sent once the user agrees).
    bool sendMailWithReminder(WBRKAlarm *alarm);
    // The sender of the last reminder e-mail.
    WEMKSendEmailController *emailSender() const;
    // Reminder e-mails handed to a sender and not answered yet.
    int pendingEmailCount() const { return int(m_sendings.size()); }

    // Menu actions of the reminder windows.
    void openAttachment(const QString &attachment);
    void openContact(const QString &uniqueId);

    // WEMKSendEmailDelegateProtocol
    void messageServerWillSendEmail(WEMKSendEmailController *server, const WCMKEmail &email) override;
    void messageServerDidSendEmail(WEMKSendEmailController *server, const WCMKEmail &email) override;
    void messageServerDidFailWithError(WEMKSendEmailController *server, const WEMKError &error) override;

Q_SIGNALS:
    void reminderWindowShown(WCLKReminderController *reminder);

private:
    WABReminderController();
    QMenu *filesMenuFor(WBRKAlarm *alarm);
    QMenu *contactsMenuFor(WBRKAlarm *alarm);
    void openAfterAsking(WBRKAlarm *alarm);
    // Mails the reminder once the user says so.
    void askBeforeMailing(WBRKAlarm *alarm);
    // Writes the calendar file when asked for and hands the e-mail to a
    // sender; false (the user told) when it cannot.
    bool mailReminder(WBRKAlarm *alarm);
    void showMailFailure(const QString &detail);

    WABReminderOutputs m_outputs;
    WPKIconbarPrefItem *m_prefIconbarItem = nullptr; // owned by the pane's window once shown
    QPointer<WABReminderPreferencesPane> m_pane;
    // One sending per reminder e-mail: a later e-mail never cuts an earlier
    // one short. Each goes, with its calendar file, once its sender answers.
    struct Sending
    {
        std::unique_ptr<WEMKSendEmailController> sender;
        QString calendarFile;
    };
    void finishSending(WEMKSendEmailController *server);
    std::vector<Sending> m_sendings;
    QPointer<WEMKSendEmailController> m_lastSender;
};
