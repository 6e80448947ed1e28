#include "WTKStatusWindowDelegate.h"

WTKStatusWindowDelegate::~WTKStatusWindowDelegate() = default;

void WTKStatusWindowDelegate::_escapeKeyPressed() {}
