#include "WABKProjectStepSelector.h"

WABKProjectStepSelector::~WABKProjectStepSelector() = default;
