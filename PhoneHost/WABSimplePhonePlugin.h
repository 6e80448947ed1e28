#pragma once

// The shape the small plug-ins share (SIP and manual dialling): always
// usable, "Available", the number prefix from their own user default, and
// the end of a call reported to the host.

#include "WABPhonePluginBase.h"

class WABSimplePhonePlugin : public WABPhonePluginBase
{
    Q_OBJECT
public:
    // The strings table holds the plug-in's texts ("Available" and its name).
    WABSimplePhonePlugin(const QString &uniqueId, const QString &nameKey, const QString &stringsTable,
                         const QString &prefixKey, const QIcon &icon);

    bool canBeUsed() const override { return true; }
    QString status() const override;
    void terminateCall() override;

protected:
    QString localized(const QString &key) const;
    // The call's record gets the device type; then the host learns the call is placed.
    void setDeviceType(int deviceType);
    void reportBeginDialing(const QString &labelUid);

private:
    QString m_table;
};

// The plug-ins' icons: a rounded tile of a colour with a handset and a word.
QIcon WABPhonePluginIcon(const QColor &colour, const QString &word);
