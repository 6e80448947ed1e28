#pragma once

#include <QString>

// The helper's debug lines: written only while its default
// "PelmoraHelperDebugModeEnabled" was on when the Sunslate controller was
// made (it is read once, then).
void PHSetDebugLogEnabled(bool enabled);
bool PHIsDebugLogEnabled();
void PHDebugLog(const QString &text);

// Frames around the Sunslate's text areas, drawn while the default
// "PelmoraHelperUIDebugEnabled" was on when the Sunslate controller was made.
void PHSetUIDebugEnabled(bool enabled);
bool PHIsUIDebugEnabled();
