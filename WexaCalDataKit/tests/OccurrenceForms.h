#pragma once

#include "WBRKEventManager.h"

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
