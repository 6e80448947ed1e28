#include "WCMKCoreChat.h"

#include "WCMKChatManager.h"

#include <QFileInfo>
#include <QUrl>

WCMKRecordManagerProtocol *WCMKCoreChat::kindManager() const
{
    return WCMKChatManager::sharedInstance();
}

const QHash<QString, QString> &WCMKCoreChat::ownPropertyTable() const
{
    static const QHash<QString, QString> table{
        {kWCMKChatTypeProperty, QStringLiteral("type")},
        {kWCMKChatLogFilePathProperty, QStringLiteral("logFile.path")},
        {kWCMKChatDurationProperty, QStringLiteral("duration")},
    };
    return table;
}

QString WCMKCoreChat::logFilePath() const
{
    platform::ManagedObject *file = logFile();
    return file ? file->valueForKey(QStringLiteral("path")).toString() : QString();
}

QString WCMKCoreChat::typeLabel(int type)
{
    return WCMKLocalized(type == 2 ? QStringLiteral("Video") : type == 1 ? QStringLiteral("Audio") : QStringLiteral("Text"));
}

QString WCMKCoreChat::mainPartSummary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreChat::secondPartSummary() const
{
    return QStringLiteral("%1 - %2").arg(typeLabel(type()), durationText(duration(), false));
}

QString WCMKCoreChat::subPartSummary() const
{
    return textOr(comment(), "No Comment");
}

QString WCMKCoreChat::summary() const
{
    return QStringLiteral("%1 %2 - %3 %4")
        .arg(mainPartSummary(), typeLabel(type()), durationText(duration(), false), subPartSummary());
}

bool WCMKCoreChat::isOpenable() const
{
    const QString path = logFilePath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

QUrl WCMKCoreChat::quickLookURL() const
{
    return isOpenable() ? QUrl::fromLocalFile(logFilePath()) : QUrl();
}

QVariantMap WCMKCoreChat::dictionaryRepresentation() const
{
    QVariantMap dictionary = WCMKCoreRecord::dictionaryRepresentation();
    dictionary.insert(QStringLiteral("type"), qint64(type()));
    if (date().isValid())
        dictionary.insert(QStringLiteral("end"), date().addMSecs(qint64(duration() * 1000)));
    return dictionary;
}
