#pragma once

#include "WCMKCoreRecord.h"

// A chat ("Chat" rows); its transcript is the "File" row `logFile`.
class WCMKCoreChat : public WCMKCoreRecord
{
    Q_OBJECT
public:
    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4chat"); }
    QString metadataFolderName() const override { return QStringLiteral("Chats"); }

    platform::ManagedObject *logFile() const { return objectForKey(QStringLiteral("logFile")); }
    void setLogFile(platform::ManagedObject *file) { setObjectForKey(file, QStringLiteral("logFile")); }
    QString logFilePath() const;
    int type() const { return primitiveValueForKey(QStringLiteral("type")).toInt(); }

    // Fills the chat from a transcript file (".ichat" keyed archive, ".chat" sequential archive).
    void fillWithLog(const QString &path);

    static QString typeLabel(int type);
    QString summary() const override;
    QString mainPartSummary() const override;
    QString secondPartSummary() const override;
    QString subPartSummary() const override;
    bool isOpenable() const override;
    bool isQuickLookable() const override { return isOpenable(); }
    QUrl quickLookURL() const override;
    QVariantMap dictionaryRepresentation() const override;

protected:
    const QSet<QString> &summaryKeys() const override;
    const QHash<QString, QString> &ownPropertyTable() const override;
};
