#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaBlueToothGSMKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaBlueToothGSMKit itself and its own tests can include it.
//

#include "BTModemCommandManager.h"
#include "WBTModemController.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

class QBluetoothServiceDiscoveryAgent;

struct WBTModemController::Private
{
    WBTModemController *q = nullptr;
    Environment environment;
    bool usable = false;

    QString mainBTDevice;
    QString mainDeviceName = QStringLiteral("No Bluetooth Device Connected");
    QPointer<QIODevice> device;
    QPointer<QBluetoothServiceDiscoveryAgent> discovery;
    bool shouldCloseBTDeviceConnection = false;
    // When a replaced phone has released its channel (see setMainBTDevice).
    QDeadlineTimer channelReleaseWait{0};
    QTimer reconnectionTimer;
    QTimer ringTimer;
    QTimer commandTimer;

    QString manufacturer, model, phone;
    std::unique_ptr<BTModemCommandManager> commandMgr;
    QVariantMap lastIncomingCall, lastOutgoingCall;
    int lastCallDirection = -1; // which of the two is lastCall; -1 none
    // Invalid until the first event: a call right after the start is not lost.
    QDateTime lastIncomingCallDate, lastCallerIDDate, lastOutgoingCallDate;

    QVariantMap commands;
    QVariantMap profiles;
    int initCommandCounter = -1;

    // Bytes read but not yet a whole line; the phone's "> " prompt of a text
    // message ends no line.
    QByteArray buffer;
    bool awaitingPrompt = false;
    // A line-state query made by the ring watch, and the calls it listed
    // (direction and state fields of each "+CLCC: ").
    bool lineStateCheck = false;
    QList<std::pair<int, int>> listedCalls;

    std::function<QDateTime()> clock;
    int commandTimeoutMs = 10000;
    int ringTimeoutMs = 10000;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    bool moreThan8SecondsAgo(const QDateTime &date) const { return !date.isValid() || date.msecsTo(now()) > 8000; }
    QString command(const char *name) const { return commands.value(QString::fromLatin1(name)).toString(); }
    bool currentCommandIs(const char *name) const;
    bool phoneHasCallEvents() const;
    QVariantMap newCallRecord(int direction) const;

    void post(const QString &name, const QVariantMap &userInfo = {});
    void loadTables();
    void channelOpened(QIODevice *opened, const QString &name);
    void deviceLost();
    void dataReceived();
    void processLine(const QString &line);
    void finalResult(bool answered);
    void commandTimedOut();
    void sendMessageBody();
    void readCallerNumber(const QString &line, const QString &number);
    void setDurationUntilNow(QVariantMap &record) const;
    void closeCall(int direction);
    void talking();
    void ringDetected();
    void decideLineState(bool answered);
    void readLineStateEntry(const QString &line);
    void openBluetoothChannel();
};
