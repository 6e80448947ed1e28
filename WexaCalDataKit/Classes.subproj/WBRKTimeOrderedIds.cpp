#include "WBRKTimeOrderedIds.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <atomic>

namespace WBRKTimeOrderedIds {

namespace {

// The last (milliseconds << 12 | sequence) handed out by the process. A new
// id takes the next value after it, or the current millisecond with a random
// start of sequence when the clock moved on: ids stay ordered when several
// are minted in one millisecond, when threads mint at once and when the
// clock steps back.
std::atomic<quint64> lastStamp{0};

constexpr int SequenceBits = 12;

quint64 nextStamp()
{
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch()) << SequenceBits;
    quint64 last = lastStamp.load(std::memory_order_relaxed);
    quint64 stamp;
    do {
        // The sequence starts in its lower half: a millisecond has room for
        // at least 2,048 ids before it borrows the next one.
        const quint64 fresh = now | QRandomGenerator::global()->bounded(1u << (SequenceBits - 1));
        stamp = fresh > last ? fresh : last + 1;
    } while (!lastStamp.compare_exchange_weak(last, stamp, std::memory_order_relaxed));
    return stamp;
}

} // namespace

QString format(qint64 msecsSinceEpoch, quint16 sequence, quint64 random)
{
    const quint64 ms = quint64(msecsSinceEpoch) & 0xFFFFFFFFFFFFull;
    const quint64 words[2] = {(ms << 16) | 0x7000u | (sequence & 0x0FFFu),
                              (random & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull};
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString text(36, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (int byte = 0; byte < 16; ++byte) {
        if (byte == 4 || byte == 6 || byte == 8 || byte == 10)
            *out++ = u'-';
        const unsigned value = unsigned(words[byte / 8] >> (56 - 8 * (byte % 8))) & 0xFFu;
        *out++ = digits[value >> 4];
        *out++ = digits[value & 0xF];
    }
    return text;
}

QString next()
{
    const quint64 stamp = nextStamp();
    return format(qint64(stamp >> SequenceBits), quint16(stamp & ((1u << SequenceBits) - 1)),
                  QRandomGenerator::global()->generate64());
}

} // namespace WBRKTimeOrderedIds
