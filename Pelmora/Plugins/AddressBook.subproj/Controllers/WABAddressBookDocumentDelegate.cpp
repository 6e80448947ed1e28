#include "WABAddressBookDocumentDelegate.h"

#include "WABAddressBookController.h"
#include "WABAddressBookDetailsViewController.h"
#include "WABContactProjectStepSelector.h"
#include "WABKDetailsView.h"
#include "WABProjectLocalModel.h"
#include "WCKEditableCopyPerson.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"

#include <QVariant>

WABAddressBookDocumentDelegate::WABAddressBookDocumentDelegate(WABAddressBookController *list)
    : m_list(list)
{
}

WABAddressBookDocumentDelegate *WABAddressBookDocumentDelegate::sharedInstance()
{
    static WABAddressBookDocumentDelegate *instance = new WABAddressBookDocumentDelegate(nullptr);
    // The list can be replaced (tests): the delegate follows the current one.
    instance->m_list = WABAddressBookController::sharedInstance();
    return instance;
}

QString WABAddressBookDocumentDelegate::localOrigin()
{
    return platform::localizedString(QStringLiteral("Local AddressBook"), QStringLiteral("ABStrings"));
}

QObject *WABAddressBookDocumentDelegate::categoryController()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
}

std::unique_ptr<WABKProjectStepSelector>
WABAddressBookDocumentDelegate::createProjectSelectorForContact(const WCKPerson &contact)
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    if (!model)
        return nullptr;
    return std::make_unique<WABContactProjectStepSelector>(model, contact.uniqueId());
}

bool WABAddressBookDocumentDelegate::shouldEditDocument(QObject *document)
{
    // One editor per contact: not while the list's details pane edits it.
    if (!m_list || !document)
        return true;
    WABAddressBookDetailsViewController *details = m_list->detailsViewController();
    if (!details || !details->contactDetailsView() || !details->contactDetailsView()->isEdited())
        return true;
    const auto shown = document->property("displayedContact").value<WCKPersonPtr>();
    return !(shown && details->owner() && details->owner()->uniqueId() == shown->uniqueId());
}

void WABAddressBookDocumentDelegate::willEditDocument(QObject *document)
{
    const auto shown = document ? document->property("displayedContact").value<WCKPersonPtr>() : WCKPersonPtr();
    if (!shown)
        return;
    const WCKPersonPtr copy = WCKEditableCopyPerson::copyOfPerson(*shown);
    document->setProperty("editedContact", QVariant::fromValue(copy));
}

void WABAddressBookDocumentDelegate::saveDocument(QObject *document)
{
    if (!m_list || !document)
        return;
    const auto edited = document->property("editedContact").value<WCKPersonPtr>();
    const auto shown = document->property("displayedContact").value<WCKPersonPtr>();
    if (edited)
        m_list->saveEditedContact(edited, shown);
}
