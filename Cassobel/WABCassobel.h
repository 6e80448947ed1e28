#pragma once

// Voice calls through a modem on a serial device ("WABCassobelDevice",
// /dev/ttyACM0 unless set) with Hayes AT commands: reset the modem, dial with
// tone or pulse and a trailing ";" so it returns to command mode, then hang
// it up so the user talks on a telephone set on the same line.

#include "WABPhonePluginBase.h"

#include <QByteArray>
#include <QPointer>
#include <QTimer>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QSlider>

class WABCassobel : public WABPhonePluginBase
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "Cassobel.json")
    Q_PROPERTY(int command READ command)
    Q_PROPERTY(bool deviceOpen READ isDeviceOpen)
    Q_PROPERTY(QString preferedLabelUid READ preferedLabelUid)
    Q_PROPERTY(int guardInterval READ guardInterval WRITE setGuardInterval)
public:
    // What the plug-in waits for.
    // InitCheck: the preferences' initialisation button, with no call behind it.
    enum Command { Nothing = 0, InitReply = 1, DialReply = 2, Closed = 3, InitCheck = 4 };

    WABCassobel();
    ~WABCassobel() override;

    static QString devicePath();
    bool canBeUsed() const override;
    QString status() const override;
    void callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number) override;
    void terminateCall() override;

    void loadPreferences() override;
    // The preferences' initialisation button: resets the modem and shows
    // whether it answered; does nothing while a call holds the device.
    void phoneModemInitActivated();

    QString preferedLabelUid() const { return m_preferedLabelUid; }
    int command() const { return m_command; }
    bool isDeviceOpen() const { return m_port; }
    // The wait for the modem's answer to its initialisation (8 s).
    int guardInterval() const { return m_guard.interval(); }
    void setGuardInterval(int milliseconds) { m_guard.setInterval(milliseconds); }

protected:
    void buildPreferencesView(QWidget *view) override;

private:
    void phoneInit();
    void modemDidAnswer();
    void handleLine(const QString &line);
    void ringTheBell();
    void shutTheBell();
    void dialingTimeout();
    void initialisationFailed();
    void reportFailure();
    bool write(const QByteArray &bytes);
    void showStatus(bool on, const QString &text);

    QString m_preferedLabelUid;
    QPointer<QSerialPort> m_port;
    QTimer m_guard;
    QByteArray m_buffer;
    int m_command = Nothing;
    QPointer<QLabel> m_statusText;
    QPointer<QSlider> m_volumeSlider;
    QPointer<QLineEdit> m_deviceField;
    QPointer<QButtonGroup> m_dialingMode;
    QPointer<QCheckBox> m_releaseBox;
};
