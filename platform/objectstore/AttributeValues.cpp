#include "platform/objectstore/AttributeValues.h"

#include <QDateTime>
#include <QTimeZone>

#include <atomic>

namespace platform {

namespace {

// Equal and interchangeable: QVariant's own comparison calls two dates in
// different zones equal when they name one instant, and compares containers
// element by element with that rule; only plain values qualify here.
bool identical(const QVariant &a, const QVariant &b)
{
    // Asked for every value set: the type is read once, and dates are
    // compared in place rather than copied out.
    const QMetaType type = a.metaType();
    if (type != b.metaType())
        return false;
    // The most common types are compared in place, as their own operator==
    // (which QVariant's comparison ends in) compares them.
    switch (type.id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Bool:
        return *static_cast<const bool *>(a.constData()) == *static_cast<const bool *>(b.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(a.constData()) == *static_cast<const qlonglong *>(b.constData());
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::QByteArray:
        return a == b;
    case QMetaType::QDateTime: {
        const QDateTime &x = *static_cast<const QDateTime *>(a.constData());
        const QDateTime &y = *static_cast<const QDateTime *>(b.constData());
        // Only a zoned date has a zone of its own to compare: asking a local
        // date for its zone looks the system's up again (a file check each
        // time), and for the others the kind of time (local, UTC, fixed
        // offset) and the offset from UTC already say all there is.
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc()
            && (x.timeSpec() != Qt::TimeZone || x.timeZone() == y.timeZone());
    }
    default:
        return false;
    }
}

} // namespace

AttributeValues::AttributeValues(const QList<QVariant> &values)
{
    resize(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).isValid())
            set(i, values.at(i));
    }
}

bool AttributeValues::holds(qsizetype index, const QVariant &value) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    return identical(at(index), value);
}

void AttributeValues::set(qsizetype index, const QVariant &value)
{
    // Writing back the value already there (a flag set to what it was)
    // leaves a shared block shared.
    if (!holds(index, value))
        replace(index, value);
}

void AttributeValues::replace(qsizetype index, const QVariant &value)
{
    Q_ASSERT(index >= 0 && index < m_size);
    // Detaches the list of blocks, then the block, when they are shared.
    m_blocks[index / kBlockSize]->values[index % kBlockSize] = value;
    restamp();
}

namespace {

// Shared by every thread's lists: a stamp names one set of values wherever
// a copy of it goes, and the last one handed out is the generation.
std::atomic<quint64> lastStamp{0};

} // namespace

void AttributeValues::restamp()
{
    m_stamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

quint64 AttributeValues::generation()
{
    return lastStamp.load(std::memory_order_relaxed);
}

void AttributeValues::advance()
{
    lastStamp.fetch_add(1, std::memory_order_relaxed);
}

// A copy keeps its original's stamp (a rollback gives back the stamp of the
// values it restores), but the list it overwrites held other values.
AttributeValues &AttributeValues::operator=(const AttributeValues &other)
{
    m_blocks = other.m_blocks;
    m_size = other.m_size;
    m_stamp = other.m_stamp;
    advance();
    return *this;
}

AttributeValues &AttributeValues::operator=(AttributeValues &&other) noexcept
{
    m_blocks = std::move(other.m_blocks);
    m_size = other.m_size;
    m_stamp = other.m_stamp;
    advance();
    return *this;
}

void AttributeValues::shareBlocksEqualTo(const AttributeValues &other)
{
    if (m_size != other.m_size)
        return;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        const Block *mine = m_blocks.at(i).constData();
        const Block *theirs = other.m_blocks.at(i).constData();
        if (mine == theirs)
            continue;
        const qsizetype length = qMin(kBlockSize, m_size - i * kBlockSize);
        bool same = true;
        for (qsizetype j = 0; same && j < length; ++j)
            same = identical(mine->values[j], theirs->values[j]);
        if (same)
            m_blocks[i] = other.m_blocks.at(i);
    }
}

void AttributeValues::resize(qsizetype size)
{
    if (size < 0)
        size = 0;
    if (size == m_size)
        return; // shared blocks stay shared
    const qsizetype blocks = (size + kBlockSize - 1) / kBlockSize;
    if (size < m_size) {
        m_blocks.resize(blocks);
        // Values past the end are nil, as new ones must be when it grows.
        for (qsizetype i = size; i < blocks * kBlockSize; ++i)
            m_blocks[i / kBlockSize]->values[i % kBlockSize] = QVariant();
    } else {
        m_blocks.reserve(blocks);
        while (m_blocks.size() < blocks)
            m_blocks.append(QSharedDataPointer<Block>(new Block));
    }
    m_size = size;
    restamp();
}

} // namespace platform
