#include "PHDebugLog.h"

#include "platform/foundation/Log.h"

namespace {
bool phDebugLogEnabled = false;
bool phUIDebugEnabled = false;
}

void PHSetUIDebugEnabled(bool enabled)
{
    phUIDebugEnabled = enabled;
}

bool PHIsUIDebugEnabled()
{
    return phUIDebugEnabled;
}

void PHSetDebugLogEnabled(bool enabled)
{
    phDebugLogEnabled = enabled;
}

bool PHIsDebugLogEnabled()
{
    return phDebugLogEnabled;
}

void PHDebugLog(const QString &text)
{
    if (phDebugLogEnabled)
        platform::log(text);
}
