#pragma once

// The project steps a contact belongs to, as the edition panel offers them in
// its project pop-up. The projects live above this kit, so the host makes the
// selector (WABKContactDocumentProtocol::createProjectSelectorForContact) with
// the contact's steps already ticked; the panel hands it the pop-up, listens
// for changes and asks it to save with the contact.

#include <QObject>

class WCKPerson;
class WTKDetailsPopUpButton;

class WABKProjectStepSelector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WABKProjectStepSelector() override;

    // Takes the pop-up over: its menu lists every project with its steps,
    // each step with a check box, and its title names the ticked steps. The
    // pop-up is not owned and may go first.
    virtual void setPopUpButton(WTKDetailsPopUpButton *popUp) = 0;
    // Makes the contact a resource of exactly the ticked steps (of the listed
    // projects) and saves the project store.
    virtual void saveStepsToContact(const WCKPerson &contact) = 0;

Q_SIGNALS:
    // The user ticked or unticked a step.
    void stepsChanged();
};
