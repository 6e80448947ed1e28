#include "WABMergedDocumentRecords.h"

#include "WABImportSupport.h"

#include "WABAttachmentModel.h"

#include "WCMKConstants.h"
#include "WCMKCoreDocument.h"
#include "WCMKCorePerson.h"
#include "WCMKDocumentManager.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QDateTime>

namespace WABMergedDocumentRecords {

WCMKCoreDocument *recordDocument(const QString &path, const QString &templateTitle, const WCKPerson &contact,
                                 const void *poster, const char *subjectTable)
{
    WCMKDocumentManager *documents = WCMKDocumentManager::sharedInstance();
    platform::ManagedObjectContext *context = documents->managedObjectContext();
    if (!context)
        return nullptr;
    // One Person row per contact: the one the store has, else a new one.
    platform::ManagedObject *recipient =
        WCMKRecordManager::sharedInstance()->personsForUniqueIds({contact.uniqueId()}, true).value(0);
    auto *document = context->insertNewObject<WCMKCoreDocument>(QStringLiteral("Document"));
    if (recipient)
        document->setObjects({recipient}, QStringLiteral("recipients"));
    document->setSender(WCMKCorePerson::mePerson(context));
    // "%@ sent to %@": the placeholders are filled in order, and a value
    // that itself holds "%@" is never read as a placeholder.
    QString subject = *subjectTable ? WABImportSupport::localized("%@ sent to %@", subjectTable)
                                    : QStringLiteral("%@ sent to %@");
    qsizetype from = 0;
    for (const QString &value : {templateTitle, contact.displayName()}) {
        const qsizetype at = subject.indexOf(QLatin1String("%@"), from);
        if (at < 0)
            break;
        subject.replace(at, 2, value);
        from = at + value.size();
    }
    document->setValueForProperty(subject, kWCMKSubjectProperty);
    document->setValueForProperty(QDateTime::currentDateTime(), kWCMKDocumentSendingDateProperty);
    document->setValueForProperty(templateTitle, kWCMKDocumentTitleProperty);
    // Every path's Documents read as public: 0 is also the store's default.
    document->setValueForProperty(0, kWCMKDocumentPrivacyProperty);
    document->setValueForProperty(1, kWCMKDirectionProperty);
    platform::ManagedObject *file = context->insertNewObjectForEntityForName(QStringLiteral("File"));
    file->setValueForKey(path, QStringLiteral("path"));
    document->setObjects({file}, QStringLiteral("files"));
    if (!documents->storeRecord(document))
        return nullptr;
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("AsynchronousNewRecords"), poster);
    return document;
}

bool attachDocument(const QString &path, const WCKPerson &contact, WABAttachmentModel *model)
{
    if (!model)
        return false;
    model->addAttachedFileToContact(path, contact.uniqueId());
    return model->save();
}

} // namespace WABMergedDocumentRecords
