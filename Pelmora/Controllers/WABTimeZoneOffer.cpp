#include "WABTimeZoneOffer.h"

#include "WABServices.h"

#include "WFKCalendar.h"
#include "WFKTimeZoneArchive.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

namespace WABTimeZoneOffer {

namespace {

const QString askKey = QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents");

QString text(const char *key)
{
    return platform::localizedString(QLatin1String(key), QStringLiteral("NV4Strings"));
}

} // namespace

void offerIfChanged(QWidget *parent)
{
    platform::UserDefaults &settings = platform::defaults();
    const QTimeZone system = QTimeZone::systemTimeZone();
    const QTimeZone current = WFKCalendar::defaultTimeZone();
    if (!settings.boolForKey(QStringLiteral("3_EventTimeZoneSupport")) || !settings.boolForKey(askKey)
        || system.id() == current.id())
        return;
    platform::AlertRequest request;
    request.messageText = text("Your computer's timezone has changed");
    // The format's three %@ are the default zone's name and twice the system's.
    QString informative = text("The time zone in Date & Time preferences was changed from \"%@\" to "
                               "\"%@\".\n\nDo you want to change the default time zone to \"%@\"?");
    for (const QByteArray &name : {current.id(), system.id(), system.id()}) {
        const qsizetype at = informative.indexOf(QLatin1String("%@"));
        if (at >= 0)
            informative.replace(at, 2, QString::fromUtf8(name));
    }
    request.informativeText = informative;
    request.buttons = {text("OK"), text("Cancel")};
    request.suppressionText = text("Do not ask me");
    const platform::AlertAnswer answer = platform::Alert::run(request, parent);
    settings.setBool(!answer.suppressed, askKey);
    if (answer.button == 0)
        adopt(system);
}

void adopt(const QTimeZone &zone)
{
    platform::UserDefaults &settings = platform::defaults();
    WFKCalendar::setDefaultTimeZone(zone);
    const QByteArray archive = WFKTimeZoneArchive::archivedTimeZone(zone);
    if (archive.isEmpty())
        platform::log(QStringLiteral("_commonApplicationIsStarting can't archive [NSTimeZone systemTimeZone]!"));
    else
        settings.setObject(archive, QStringLiteral("35_LocalTimeZoneData"));
    settings.synchronize();
    for (const char *name : {"WABEventLocalController", "WABHalvernController"})
        WABServices::send(QString::fromLatin1(name), "shouldApplyEventsPreferences", Q_ARG(bool, true));
}

} // namespace WABTimeZoneOffer
