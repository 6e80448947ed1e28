#include "WTKControlValidationDelegate.h"

WTKControlValidationDelegate::~WTKControlValidationDelegate() = default;
