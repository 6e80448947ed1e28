#pragma once

#include "WABKProjectStepSelector.h"

class WABProjectLocalModel;
class WABProjectSelectorController;

// The contact editor's project pop-up over the projects module's selector:
// the steps that hold the contact start ticked, a tick or untick is reported
// as a change, and saving makes the contact a resource of exactly the ticked
// steps.
class WABContactProjectStepSelector : public WABKProjectStepSelector
{
    Q_OBJECT
public:
    WABContactProjectStepSelector(WABProjectLocalModel *model, const QString &contactId, QObject *parent = nullptr);
    ~WABContactProjectStepSelector() override;

    void setPopUpButton(WTKDetailsPopUpButton *popUp) override;
    void saveStepsToContact(const WCKPerson &contact) override;

    WABProjectSelectorController *selector() const { return m_selector; }

private:
    WABProjectSelectorController *m_selector; // a child
};
