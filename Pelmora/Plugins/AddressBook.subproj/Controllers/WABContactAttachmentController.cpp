#include "WABContactAttachmentController.h"

#include "WABContactLocalWindowController.h"

#include "WCKPerson.h"

#include "Pelmora/Controllers/WABStringTables.h"

WABContactAttachmentController::WABContactAttachmentController(QObject *parent)
    : WABRecordAttachmentController(Texts{QStringLiteral("ABStrings"), filterKey, abString("No Contact Selected"),
                                          abString("No Name"), tasksString("Contact File Attachment"),
                                          tasksString("Select the files your want to attach to this contact"),
                                          abString("Add an File"), QStringLiteral("ABStrings")},
                                    parent)
{
}

bool WABContactAttachmentController::acceptsOwnerValue(const QVariant &owner) const
{
    return owner.canConvert<WCKPersonPtr>() && owner.value<WCKPersonPtr>() != nullptr;
}

QString WABContactAttachmentController::ownerTitle() const
{
    const WCKPersonPtr person = owner().value<WCKPersonPtr>();
    return person ? person->displayName() : QString();
}

void WABContactAttachmentController::attachmentsDidChange()
{
    if (const WCKPersonPtr person = owner().value<WCKPersonPtr>())
        WABContactLocalWindowController::sharedInstance()->reloadSLViewForContact(person);
}
