#pragma once

#include <QObject>

class WTKDetailsPopUpButton;

// The project steps a task or event belongs to, chosen in its window's
// "Projects" pop-up while it is edited. The program's projects module makes
// it (through the window's document delegate); the calendar kit only shows
// the pop-up and says when to store the choice.
class WCLKProjectStepSelector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The pop-up it fills and titles with the steps ticked.
    virtual void setPopUpButton(WTKDetailsPopUpButton *popUp) = 0;
    // Makes the saved record a resource of exactly the steps ticked.
    virtual void saveStepsToRecord(QObject *record) = 0;

Q_SIGNALS:
    // A step was ticked or unticked.
    void stepsChanged();
};
