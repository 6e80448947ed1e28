#pragma once

#include <QObject>
#include <QVariantList>

#include <memory>

class WCLKDetailsView;
class WCLKDocumentProtocol;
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
    // Ticks those steps in place of the record's own (a new record made for
    // a step); no change for a chooser that cannot.
    virtual void setSelectedSteps(const QVariantList &steps) { Q_UNUSED(steps); }

    // Shows the "Projects" row of an inspector being edited, its pop-up
    // filled by the chooser the document makes for the record; none, and
    // the row left hidden, when the document offers no projects.
    static std::unique_ptr<WCLKProjectStepSelector> showInInspector(WCLKDetailsView *inspector,
                                                                    WCLKDocumentProtocol *document, QObject *record);
    // Hides that row again once the edit ends.
    static void hideInInspector(WCLKDetailsView *inspector);

Q_SIGNALS:
    // A step was ticked or unticked.
    void stepsChanged();
};
