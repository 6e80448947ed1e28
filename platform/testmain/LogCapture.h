#pragma once

// Collects what platform::log writes while it lives, for tests that check
// what was logged.

#include "platform/foundation/Log.h"

#include <QString>
#include <QStringList>

class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        platform::setLogSink([](const QString &line) { lines().append(line); });
    }
    ~LogCapture() { platform::setLogSink(nullptr); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    bool contains(const QString &text) const
    {
        for (const QString &line : lines())
            if (line.contains(text))
                return true;
        return false;
    }
};
