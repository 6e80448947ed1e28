#include "WCMKChat.h"

#include "WCMKChatTranscript.h"
#include "WCMKConstants.h"
#include "WCMKCoreChat.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"

#include "platform/foundation/Log.h"

namespace {
[[maybe_unused]] const bool s_chatRegistered
    = WCMKRecord::registerKind<WCMKChat>(QStringLiteral("WCMKChat"), {});
} // namespace

QString WCMKChat::builtSummary() const
{
    return WCMKRecordText::localized("%@ %@ - %@")
        .arg(WCMKRecordText::orPlaceholder(storedValue(kWCMKSubjectProperty).toString(), "No Subject"),
            WCMKCoreChat::typeLabel(storedValue(kWCMKChatTypeProperty).toInt()),
            WCMKRecordText::duration(storedValue(kWCMKChatDurationProperty).toDouble(), false));
}

QString WCMKChat::durationProperty() const
{
    return kWCMKChatDurationProperty;
}

QString WCMKChat::representedFile() const
{
    return storedValue(kWCMKChatLogFilePathProperty).toString();
}

WCMKRecordManagerProtocol *WCMKChat::manager() const
{
    return WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreChat"));
}

void WCMKChat::fillWithLog(const QString &path)
{
    if (!WCMKChatTranscript::hasTranscriptExtension(path))
        return;
    QString error;
    WCMKChatTranscript::Refusal refusal = WCMKChatTranscript::Refusal::None;
    const std::optional<WCMKChatTranscript> transcript = WCMKChatTranscript::read(path, &error, &refusal);
    if (!transcript) {
        // Only the sequential form's read failures are logged; a keyed
        // archive that does not decode is dropped quietly, and so is an
        // archive that holds no transcript.
        if (refusal == WCMKChatTranscript::Refusal::Unreadable && !path.endsWith(QLatin1String(".ichat")))
            platform::log(QStringLiteral("An error occured wil dearchiving  %1").arg(error));
        return;
    }
    if (transcript->service != QLatin1String("AIM"))
        return;

    const QVariantMap times = transcript->timeProperties();
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        setValueForProperty(it.value(), it.key());

    QStringList people = transcript->contactIds();
    if (people.isEmpty())
        people << kWCMKOthersUniqueId;
    setValueForProperty(people, kWCMKRelatedPeopleProperty);
    setValueForProperty(qint64(0), kWCMKChatTypeProperty);
    setValueForProperty(path, kWCMKChatLogFilePathProperty);
    setValueForProperty(WCMKChatTranscript::subjectForPath(path), kWCMKSubjectProperty);
}
