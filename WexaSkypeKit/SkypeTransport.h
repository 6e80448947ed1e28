#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The link to the Skype client's desktop programming interface: text
// commands out, replies and notifications in. The client calls back through
// the signals, on the main thread.
class SkypeTransport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isSkypeRunning() const = 0;
    virtual bool isSkypeAvailable() const = 0;
    virtual void connectToSkype() = 0;
    virtual void disconnectFromSkype() = 0;
    // The reply when the client answers at once, nothing otherwise.
    virtual std::optional<QString> sendSkypeCommand(const QString &command) = 0;
    // Brings the client's window to the front (where a chat just made
    // shows); the error's description when that failed, nothing otherwise.
    virtual std::optional<QString> activateSkype() { return std::nullopt; }

Q_SIGNALS:
    void notificationReceived(const QString &text);
    // 1 accepted, 0 refused.
    void attachResponse(int code);
    void becameAvailable();
    void becameUnavailable();
};

// No Skype client on this system offers the desktop interface: the client is
// never running and nothing is ever sent.
class SkypeUnavailableTransport : public SkypeTransport
{
    Q_OBJECT
public:
    using SkypeTransport::SkypeTransport;

    bool isSkypeRunning() const override { return false; }
    bool isSkypeAvailable() const override { return false; }
    void connectToSkype() override { }
    void disconnectFromSkype() override { }
    std::optional<QString> sendSkypeCommand(const QString &) override { return std::nullopt; }
};
