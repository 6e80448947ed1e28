#include "WABContactProjectStepSelector.h"

#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectSelectorController.h"
#include "WCKEditableCopyPerson.h"

#include "platform/addressbook/ABGlobals.h"

WABContactProjectStepSelector::WABContactProjectStepSelector(WABProjectLocalModel *model, const QString &contactId,
                                                             QObject *parent)
    : WABKProjectStepSelector(parent)
    , m_selector(new WABProjectSelectorController(model, this))
{
    Q_ASSERT(model);
    QList<WABProjectStep *> steps;
    if (WABProjectLocalManager *manager = model->projectManager(); manager && !contactId.isEmpty()) {
        for (platform::ManagedObject *object : manager->findContactsWithUniqueId(contactId))
            if (auto *resource = qobject_cast<WABProjectResource *>(object); resource && resource->step())
                steps.append(resource->step());
    }
    m_selector->setSelectedSteps(steps);
    connect(m_selector, &WABProjectSelectorController::selectionChanged, this,
            &WABKProjectStepSelector::stepsChanged);
}

WABContactProjectStepSelector::~WABContactProjectStepSelector() = default;

void WABContactProjectStepSelector::setPopUpButton(WTKDetailsPopUpButton *popUp)
{
    m_selector->setPopUpButton(popUp);
}

void WABContactProjectStepSelector::saveStepsToContact(const WCKPerson &contact)
{
    // Steps take a contact as a contact record and keep only its unique id.
    const WCKPersonPtr record = WCKEditableCopyPerson::personWithDictionary(
        {{platform::kABUIDProperty, contact.uniqueId()}});
    m_selector->saveStepsToObject(QVariant::fromValue(record));
}
