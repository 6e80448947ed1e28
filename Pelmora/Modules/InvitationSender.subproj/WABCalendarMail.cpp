#include "WABCalendarMail.h"
#include "WABInvitationFile.h"

#include "WBRKCalendarElement.h"
#include "WBRKTodo.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>

namespace WABCalendarMail {

WMEKDocument *mail(const QList<WBRKCalendarElement *> &records)
{
    QStringList files;
    QString subject;
    for (WBRKCalendarElement *record : records) {
        if (!record || record->isDeleted())
            continue;
        const QString text = record->icsStringRepresentation();
        if (text.isEmpty())
            continue;
        QString error;
        const QString path = WABInvitationFile::write(qobject_cast<WBRKTodo *>(record) != nullptr, text, &error);
        if (path.isEmpty()) {
            platform::log(QStringLiteral("WABCalendarMail: the file of %1 could not be written: %2")
                              .arg(record->uniqueId(), error));
            platform::AlertRequest request;
            request.messageText = QCoreApplication::translate("InvitSenderStrings", "The message could not be made");
            request.informativeText = error;
            platform::Alert::run(request);
            return nullptr;
        }
        files << path;
        if (subject.isEmpty())
            subject = record->summary();
    }
    if (files.isEmpty())
        return nullptr;
    WCMKEmail email;
    email.setValueForProperty(subject, kWCMKEmailTitleProperty);
    WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true, &email);
    if (document)
        document->setAttachments(files);
    return document;
}

} // namespace WABCalendarMail
