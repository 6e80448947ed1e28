#pragma once

#include "WABSimplePhonePlugin.h"

// Manual dialling: the call is only recorded; the user dials the prefix and
// the number on a telephone.
class WABManualPhonePlugin : public WABSimplePhonePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "Manual.json")
public:
    WABManualPhonePlugin();
    void callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number) override;
};
