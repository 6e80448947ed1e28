#pragma once

#include "WABSimplePhonePlugin.h"

#include <QUrl>

// Calls through the desktop's application for "sip:" addresses: each call
// opens a "sip:" URL of the prefix and the number.
class WABFenwardePhonePlugin : public WABSimplePhonePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "Fenwarde.json")
public:
    WABFenwardePhonePlugin();
    void callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number) override;

    // "sip:" and the text percent-escaped from its UTF-8 form; "/",
    // "?" and "#" are escaped too, so no part of the text becomes a host, a
    // query or a fragment.
    static QUrl sipUrl(const QString &text);
    // Whether the desktop names an application for URLs of the scheme.
    static bool hasSchemeHandler(const QString &scheme);
};
