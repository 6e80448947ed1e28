#include "WABManualPhonePlugin.h"

WABManualPhonePlugin::WABManualPhonePlugin()
    : WABSimplePhonePlugin(QStringLiteral("F5DD1926-A1DC-460D-AAD8-25130ACAEB53"), QStringLiteral("Manual Dialing"),
                           QStringLiteral("ManualStrings"), QStringLiteral("WABPhoneManualPluginPrefix"),
                           WABPhonePluginIcon(QColor(120, 128, 140), QStringLiteral("123")))
{
}

void WABManualPhonePlugin::callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number)
{
    WABPhonePluginBase::callPerson(person, labelUid, number);
    setDeviceType(0);
    reportBeginDialing(labelUid);
}
