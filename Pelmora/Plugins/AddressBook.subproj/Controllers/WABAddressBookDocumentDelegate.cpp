#include "WABAddressBookDocumentDelegate.h"

#include "WABAddressBookController.h"
#include "WABAddressBookDetailsViewController.h"
#include "WABKDetailsView.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectSelectorController.h"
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

QString WABAddressBookDocumentDelegate::contactOrigin()
{
    return platform::localizedString(QStringLiteral("Local AddressBook"), QStringLiteral("ABStrings"));
}

QObject *WABAddressBookDocumentDelegate::categoryController()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
}

QObject *WABAddressBookDocumentDelegate::createProjectControllerForDocument(QObject *document)
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    if (!model)
        return nullptr;
    auto *selector = new WABProjectSelectorController(model);
    const auto contact = document ? document->property("displayedContact").value<WCKPersonPtr>() : WCKPersonPtr();
    if (WABProjectLocalManager *manager = model->projectManager(); manager && contact) {
        QList<WABProjectStep *> steps;
        for (platform::ManagedObject *object : manager->findContactsWithUniqueId(contact->uniqueId()))
            if (auto *resource = qobject_cast<WABProjectResource *>(object); resource && resource->step())
                steps.append(resource->step());
        selector->setSelectedSteps(steps);
    }
    return selector;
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
