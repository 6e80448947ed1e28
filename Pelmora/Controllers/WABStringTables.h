#pragma once

// The program's shared strings tables (key = English text).

#include "platform/foundation/LocalizedString.h"

#include <QString>

// A text of the table "ABStrings" (contacts and groups).
inline QString abString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("ABStrings"));
}

// A text of the table "ComStrings" (communications).
inline QString comString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("ComStrings"));
}

// A text of the table "NV4Strings" (the windows, menus and preferences).
inline QString nv4(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("NV4Strings"));
}

// A text of the table "TasksStrings" (tasks and attachments).
inline QString tasksString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("TasksStrings"));
}
