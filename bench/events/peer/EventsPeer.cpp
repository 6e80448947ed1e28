// The peer of the events benchmark's expansion: KCalendarCore walking the
// recurring events of the benchmark's file over the same year.
//
//     events_peer FILE ROUNDS FROM TO
//
// FILE is loaded once into a memory calendar (FileStorage::load) and its
// events without a rule are taken out, untimed: the benchmark's sides expand
// the recurring events alone. Each round then times, by the wall clock, an
// OccurrenceIterator over [FROM, TO] (ISO dates in UTC) that visits every
// occurrence and reads its start. One untimed round comes first, as the
// benchmark's sides take one. Prints one line per round:
//
//     expand OCCURRENCES SECONDS

#include <KCalendarCore/Event>
#include <KCalendarCore/FileStorage>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/OccurrenceIterator>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <chrono>
#include <cstdio>

namespace {

// Occurrences the iterator visits in [from, to].
int walk(const KCalendarCore::MemoryCalendar &calendar, const QDateTime &from, const QDateTime &to)
{
    int count = 0;
    qint64 sum = 0;
    KCalendarCore::OccurrenceIterator it(calendar, from, to);
    while (it.hasNext()) {
        it.next();
        sum += it.occurrenceStartDate().toSecsSinceEpoch();
        ++count;
    }
    return sum == 42 ? count + 1 : count; // keeps the reads
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: events_peer FILE ROUNDS FROM TO\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    const int rounds = QByteArray(argv[2]).toInt();
    const QDateTime from = QDateTime::fromString(QString::fromLatin1(argv[3]), Qt::ISODate).toUTC();
    const QDateTime to = QDateTime::fromString(QString::fromLatin1(argv[4]), Qt::ISODate).toUTC();
    KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(QTimeZone::utc()));
    KCalendarCore::FileStorage storage(calendar, path, new KCalendarCore::ICalFormat);
    if (!storage.load() || !from.isValid() || !to.isValid())
        return 1;
    for (const KCalendarCore::Event::Ptr &event : calendar->rawEvents()) {
        if (!event->recurs())
            calendar->deleteEvent(event);
    }
    walk(*calendar, from, to); // the heap's first use, untimed
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const int occurrences = walk(*calendar, from, to);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("expand %d %.6f\n", occurrences, seconds);
    }
    return 0;
}
