#include "WCMKChat.h"

#include "WCMKChatTranscript.h"
#include "WCMKConstants.h"
#include "WCMKContactSource.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Log.h"

#include <QFileInfo>

WCMKChat::WCMKChat()
{
    registerFlatStringKeys();
}

WCMKChat::WCMKChat(const QVariantMap &dictionary)
    : WCMKRecord(dictionary)
{
    registerFlatStringKeys();
}

void WCMKChat::registerFlatStringKeys() {}

QVariant WCMKChat::valueForProperty(const QString &property) const
{
    if (property == kWCMKDurationProperty)
        return storedValue(kWCMKChatDurationProperty);
    if (property == kWCMKSummaryProperty) {
        const QString summary = storedValue(kWCMKSummaryProperty).toString();
        if (!summary.isEmpty())
            return summary;
        const qint64 type = storedValue(kWCMKChatTypeProperty).toLongLong();
        const char *typeKey = type == 2 ? "Video" : type == 1 ? "Audio" : "Text";
        return QStringLiteral("%1 %2 - %3").arg(textOr(storedValue(kWCMKSubjectProperty), "No Subject"),
                                                WCMKLocalized(QString::fromLatin1(typeKey)),
                                                durationText(qint64(storedValue(kWCMKChatDurationProperty).toDouble()), false));
    }
    return WCMKRecord::valueForProperty(property);
}

bool WCMKChat::setValueForProperty(const QVariant &value, const QString &property)
{
    return WCMKRecord::setValueForProperty(value, property == kWCMKDurationProperty ? kWCMKChatDurationProperty : property);
}

bool WCMKChat::isOpenable() const
{
    const QString path = storedValue(kWCMKChatLogFilePathProperty).toString();
    return !path.isEmpty() && QFileInfo::exists(path);
}

void WCMKChat::fillWithLog(const QString &path)
{
    if (!WCMKChatTranscript::hasTranscriptExtension(path))
        return;
    QString error;
    const std::optional<WCMKChatTranscript> transcript = WCMKChatTranscript::read(path, &error);
    if (!transcript) {
        if (!error.isEmpty())
            platform::log(QStringLiteral("An error occured wil dearchiving  %1").arg(error));
        return;
    }
    if (transcript->service != QLatin1String("AIM"))
        return;

    const QList<WCMKChatTranscript::Message> &messages = transcript->messages;
    if (!messages.isEmpty() && messages.first().date.isValid()) {
        const QDateTime first = messages.first().date;
        setValueForProperty(first, kWCMKDateProperty);
        if (messages.last().date.isValid())
            setValueForProperty(first.msecsTo(messages.last().date) / 1000.0, kWCMKChatDurationProperty);
    }

    QStringList people;
    for (const QString &screenName : transcript->screenNames())
        people += WCMKContactSource::shared()->uniqueIdsWithInstantAddress(platform::kABAIMInstantProperty, screenName);
    if (people.isEmpty())
        people << kWCMKOthersUniqueId;
    setValueForProperty(people, kWCMKRelatedPeopleProperty);
    setValueForProperty(qint64(0), kWCMKChatTypeProperty);
    setValueForProperty(path, kWCMKChatLogFilePathProperty);
    setValueForProperty(WCMKChatTranscript::subjectForPath(path), kWCMKSubjectProperty);
}
