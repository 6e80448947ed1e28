#pragma once

#include "WCLKProjectStepSelector.h"

#include <QList>

class WABProjectLocalModel;
class WABProjectSelectorController;
class WABProjectStep;

// The "Projects" pop-up of a task or event window over the projects
// module's selector: the steps that hold the record (the source of an
// occurrence) start ticked, and saving makes the record a resource of
// exactly the steps ticked.
class WABCalendarRecordStepSelector : public WCLKProjectStepSelector
{
    Q_OBJECT
public:
    // The record: a task or an event; none for a record not stored yet.
    WABCalendarRecordStepSelector(WABProjectLocalModel *model, QObject *record, QObject *parent = nullptr);
    ~WABCalendarRecordStepSelector() override;

    void setPopUpButton(WTKDetailsPopUpButton *popUp) override;
    void saveStepsToRecord(QObject *record) override;
    void setSelectedSteps(const QVariantList &steps) override;

    WABProjectSelectorController *selector() const { return m_selector; }

    // The record whose steps an occurrence shares: its source.
    static QObject *stepsHolder(QObject *record);
    // The steps that hold a task or an event (through its holder), once each.
    static QList<WABProjectStep *> stepsHolding(WABProjectLocalModel *model, QObject *record);

private:
    WABProjectSelectorController *m_selector; // a child
};
