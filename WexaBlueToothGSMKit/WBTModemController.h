#pragma once

// A mobile phone used as a modem: identified by its manufacturer and model,
// initialised from the "Profiles" table, driven with the AT commands of the
// "Commands" table, and watched for the codes it sends on its own to follow
// incoming and outgoing calls. Everything is reported as notifications on
// the default centre (names "WBT...", the controller as object) carrying
// call records.
//
// The phone is reached over any QIODevice: a Bluetooth RFCOMM socket to the
// phone's dial-up networking service, or a serial device (/dev/rfcommN).

#include <QDateTime>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class QIODevice;
class QWidget;

class WBTModemController : public QObject
{
    Q_OBJECT
public:
    // Where a phone may be reached; see create().
    struct Environment
    {
        bool hasBluetoothAdapter = false;
        QString serialDevice; // a serial device the user set ("WBTSerialDevice")
    };

    // The shared controller over this machine's adapter and settings.
    static WBTModemController *sharedInstance();
    static Environment currentEnvironment();

    explicit WBTModemController(const Environment &environment, QObject *parent = nullptr);
    ~WBTModemController() override;

    // False when neither a Bluetooth adapter nor a serial device was there at
    // creation: creation stopped, every command is dropped.
    bool isUsable() const;

    // Choosing and opening the phone.
    bool selectPhoneDeviceWithUI(QWidget *parent = nullptr);
    QString mainBTDevice() const; // the phone's Bluetooth address; empty for none
    void setMainBTDevice(const QString &address);
    bool openModemConnection();
    // Starts talking to a phone on an open device (which the controller takes).
    void openOnDevice(QIODevice *device, const QString &deviceName);
    void closeModemConnection();

    QString mainDeviceName() const;
    QString manufacturer() const;
    void setManufacturer(const QString &manufacturer);
    QString model() const;
    void setModel(const QString &model);
    QString phone() const;
    void setPhone(const QString &phone);
    // The current call is the last call of one direction, or none.
    QVariantMap lastCall() const;
    // Makes the record the last call of its "direction" (0 incoming,
    // 1 outgoing) and the current call; an empty record leaves none.
    void setLastCall(const QVariantMap &call);
    QVariantMap lastIncomingCall() const;
    void setLastIncomingCall(const QVariantMap &call);
    QVariantMap lastOutgoingCall() const;
    void setLastOutgoingCall(const QVariantMap &call);

    // Commands. Numbers are reduced to their dialling characters first; a
    // number with none left sends nothing.
    void dial(const QString &number);
    void hook();
    void hangup();
    void answer();
    void sendSMS(const QString &text, const QString &number);
    void pushCommand(const QString &text);
    QStringList pendingCommands() const;
    bool executeCommand();
    bool sendData(const QByteArray &data);

    void readSollicitedCode(const QString &line);
    void readUnSollicitedCode(const QString &line);

    // Test seams: the clock of the 8-second rules, and the timers (a command's
    // answer 10 s, the ring watch 10 s, reconnection 15 s).
    void setClock(std::function<QDateTime()> clock);
    void setTimings(int commandTimeoutMs, int ringTimeoutMs, int reconnectMs);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
