#pragma once

#include "WBRKOwnedRecord.h"

// An invitation about a task or an event: its title, date and the e-mail
// file that carried it (entity "Invitation").
class WBRKInvitation : public WBRKOwnedRecord
{
    Q_OBJECT

public:
    explicit WBRKInvitation(QObject *parent = nullptr) : WBRKOwnedRecord(parent) {}

    QString summary() const { return text(QStringLiteral("summary")); }
    void setSummary(const QString &summary) { setText(summary, QStringLiteral("summary")); }
    QString emailFilePath() const { return text(QStringLiteral("emailFilePath")); }
    void setEmailFilePath(const QString &path) { setText(path, QStringLiteral("emailFilePath")); }
};
