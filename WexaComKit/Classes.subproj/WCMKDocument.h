#pragma once

#include "WCMKRecord.h"

// A document sent or received; its main date follows the direction.
class WCMKDocument : public WCMKRecord
{
public:
    WCMKDocument() = default;
    explicit WCMKDocument(const QVariantMap &dictionary)
        : WCMKRecord(dictionary)
    { }

    QString className() const override { return QStringLiteral("WCMKDocument"); }
    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4document"); }
    // Whether one of the document's files may be opened (never a program or a desktop entry).
    bool isOpenable() const override;
    WCMKRecordManagerProtocol *manager() const override;
    // The paths of "DOCUMENT-FILEPATHES".
    QStringList filePaths() const;

protected:
    QString builtSummary() const override;
    bool isOfKind(const WCMKRecord &other) const override
    {
        return dynamic_cast<const WCMKDocument *>(&other);
    }
};
