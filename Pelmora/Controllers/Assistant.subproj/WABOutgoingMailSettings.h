#pragma once

#include <QString>

#include "WABMailSettings.h"

#include <functional>

class QObject;

// How e-mails are sent, as the assistant asks it: stored by the mail
// preferences' own storage (WABMailSettings), user defaults for the server
// and switches, the password in the user's secret store under the service
// "SMTPAuthentification" with the login as account. A login is kept only for
// a connection with TLS, so credentials never cross the network in the clear.
struct WABOutgoingMailSettings
{
    int sender = 0; // 0 the desktop's mail program, 1 an SMTP server
    QString server;
    bool needsLogin = false;
    bool tls = false;
    QString login;
    QString password;
    // Whether password is the login's own (typed, or read from the secret
    // store): only then does an empty one remove the stored item.
    bool passwordKnown = true;

    // From the user defaults (not the password).
    static WABOutgoingMailSettings load();
    // Why these settings cannot be kept (a login without TLS), or empty.
    QString problem() const;
    // Writes the defaults and stores (or removes) the password; done gets the
    // outcome later, on context's thread: false with the secret store's error
    // when the password could not be stored.
    void save(QObject *context, std::function<void(bool ok, const QString &error)> done) const;

    // Replaces the secret store's write (tests make it fail); empty restores it.
    using PasswordWriter = WABMailSettings::PasswordWriter;
    static void setPasswordWriter(PasswordWriter writer);
};
