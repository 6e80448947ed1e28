// The peer of the calendar import benchmark: KCalendarCore on the file the
// benchmark imports.
//
//     calendarimport_peer FILE ROUNDS FOLDER
//
// Each round times, by the wall clock, a load of FILE into a new in-memory
// calendar (FileStorage::load, the road KDE's programs take for a calendar
// file), then separately a load followed by a save of that calendar into a
// file of its own in FOLDER. One untimed load comes first: the first parse
// in a process pays for the heap's first use, and the benchmark's other sides
// take an untimed round too. Prints one line per timing:
//
//     load EVENTS SECONDS
//     loadsave EVENTS SECONDS
//
// and exits non-zero when a load or a save fails.

#include <KCalendarCore/FileStorage>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Loads path into a new calendar; null when the load fails.
KCalendarCore::MemoryCalendar::Ptr loaded(const QString &path)
{
    KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
    KCalendarCore::FileStorage storage(calendar, path, new KCalendarCore::ICalFormat);
    if (!storage.load())
        return {};
    return calendar;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: calendarimport_peer FILE ROUNDS FOLDER\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    const int rounds = QByteArray(argv[2]).toInt();
    const QString saved = QDir(QFile::decodeName(argv[3])).filePath(QStringLiteral("peer-saved.ics"));
    if (!loaded(path)) // the heap's first use, untimed
        return 1;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        KCalendarCore::MemoryCalendar::Ptr calendar = loaded(path);
        const double load = secondsSince(start);
        if (!calendar)
            return 1;
        const int events = int(calendar->rawEvents().size());
        calendar.clear(); // its freeing is no part of either timing
        std::printf("load %d %.6f\n", events, load);

        QFile::remove(saved);
        start = Clock::now();
        calendar = loaded(path);
        bool ok = bool(calendar);
        if (ok) {
            KCalendarCore::FileStorage storage(calendar, saved, new KCalendarCore::ICalFormat);
            ok = storage.save();
        }
        const double loadSave = secondsSince(start);
        if (!ok)
            return 1;
        std::printf("loadsave %d %.6f\n", int(calendar->rawEvents().size()), loadSave);
        std::fflush(stdout);
    }
    return 0;
}
