#pragma once

// The peak resident memory of the test process itself, for tests that show a
// hostile input cannot make it grow without bound: reset the peak, run the
// case, read the peak again.

#include <QFile>

namespace testing_memory {

// A "Name:   N kB" line of /proc/self/status in bytes, or -1.
inline qint64 statusBytes(const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts a new peak from the present resident size (Linux 4.0 and later).
inline bool resetPeakResidentSize()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

inline qint64 peakResidentSize()
{
    return statusBytes("VmHWM");
}

inline qint64 residentSize()
{
    return statusBytes("VmRSS");
}

} // namespace testing_memory
