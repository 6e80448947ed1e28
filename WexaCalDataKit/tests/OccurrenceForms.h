#pragma once

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include <gtest/gtest.h>

#include <string>

// A fixture that derives from this first runs its tests once with event
// stores of each occurrence form: the stores it makes without naming a form
// take the test's. Both forms must give every caller the same answers.
class BothOccurrenceForms : public ::testing::WithParamInterface<WBRKEventManager::OccurrenceForm>
{
public:
    BothOccurrenceForms()
        : m_previous(WBRKEventManager::defaultOccurrenceForm())
    {
        WBRKEventManager::setDefaultOccurrenceForm(GetParam());
    }
    ~BothOccurrenceForms() { WBRKEventManager::setDefaultOccurrenceForm(m_previous); }

    static std::string formName(const ::testing::TestParamInfo<WBRKEventManager::OccurrenceForm> &info)
    {
        return info.param == WBRKEventManager::OccurrenceForm::Full ? "Full" : "Compact";
    }

private:
    WBRKEventManager::OccurrenceForm m_previous;
};

#define INSTANTIATE_FOR_BOTH_OCCURRENCE_FORMS(Fixture)                                                       \
    INSTANTIATE_TEST_SUITE_P(Forms, Fixture,                                                                 \
        ::testing::Values(WBRKEventManager::OccurrenceForm::Full, WBRKEventManager::OccurrenceForm::Compact), \
        BothOccurrenceForms::formName)

// A repeating source in the primary store of `manager`: an hour from
// `start` in Paris time, its rule flags set from `rule`.
inline WBRKEvent *insertRepeatingEvent(WBRKEventManager &manager, const QString &rule, const QDateTime &start,
    const QString &uid, const QString &summary)
{
    auto *context = manager.managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, manager.primaryStore());
    event->setUniqueId(uid);
    event->setSummary(summary);
    event->setDtstart(start, QTimeZone("Europe/Paris"), false);
    event->setDtend(start.addSecs(3600), QTimeZone("Europe/Paris"), false);
    event->setRecurrence(rule);
    event->setHasRecurrenceRule(WBRKCalendarElement::isRuleSet(rule));
    event->setIsInfiniteRecurrenceRule(WBRKCalendarElement::isRuleInfinite(rule));
    return event;
}
