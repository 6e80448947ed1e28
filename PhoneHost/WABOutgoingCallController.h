#pragma once

// Logs the calls the phone plug-ins place: a plug-in reports that it is
// ready, that the call is placed, that the conversation ended or that the
// call failed; each placed call becomes a call record of the communication
// store (outgoing, with the plug-in's device type, the number as dialled,
// the contact or "OTHERS" as recipient, and its duration once it ended).

#include "WABPhoneError.h"
#include "WCKPerson.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class WABPhonePluginBase;
#include "WCMKCoreCall.h"

class WABOutgoingCallController : public QObject
{
    Q_OBJECT
public:
    static WABOutgoingCallController *sharedInstance();

    void pluginGetsReadyToDial(WABPhonePluginBase *plugin);
    void pluginDidBeginDialing(WABPhonePluginBase *plugin, const WCKPersonPtr &person, const QString &labelUid,
                               const QString &dialedNumber);
    void pluginDidFinishConversation(WABPhonePluginBase *plugin, const WCKPersonPtr &person, const QString &dialedNumber);
    void pluginDidFailToCall(WABPhonePluginBase *plugin, const WCKPersonPtr &person, const QString &dialing,
                             const WABPhoneError &error);
    // The next call gets a record of its own.
    void resetRecordInformations();
    // The call panel for a call the plug-in did not start.
    void displayCallPanel(const WCKPersonPtr &person, const QString &labelUid, bool dial, WABPhonePluginBase *plugin);

    // The record of the call in progress (nullptr when none).
    WCMKCoreCall *currentRecord() const { return m_record; }
    // The clock of the durations (tests).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void readyToDial(WABPhonePluginBase *plugin);
    void callBegan(WABPhonePluginBase *plugin, const QString &dialedNumber);
    void callEnded(WABPhonePluginBase *plugin);
    void callFailed(WABPhonePluginBase *plugin, const QString &message);

private:
    WABOutgoingCallController() = default;
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    QPointer<WCMKCoreCall> m_record;
    QPointer<WABPhonePluginBase> m_plugin;
    QDateTime m_began;
    std::function<QDateTime()> m_clock;
};
