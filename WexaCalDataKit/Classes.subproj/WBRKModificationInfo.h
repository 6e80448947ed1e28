#pragma once

#include "WBRKOwnedRecord.h"

// Who changed a task or an event, in which version, and when (entity
// "ModificationInfo").
class WBRKModificationInfo : public WBRKOwnedRecord
{
    Q_OBJECT

public:
    explicit WBRKModificationInfo(QObject *parent = nullptr) : WBRKOwnedRecord(parent) {}

    QString modifierUniqueId() const { return text(QStringLiteral("modifierUniqueId")); }
    void setModifierUniqueId(const QString &id) { setText(id, QStringLiteral("modifierUniqueId")); }
    QString versionInfo() const { return text(QStringLiteral("versionInfo")); }
    void setVersionInfo(const QString &info) { setText(info, QStringLiteral("versionInfo")); }
};
