#pragma once

// Internal to the object store.

#include "platform/objectstore/FixedSizePool.h"

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QVariant>

namespace platform {

// The attribute values of an object (or of a row), by attribute index, kept
// in blocks shared copy-on-write: a new object starts with its entity's
// default values without copying them, and a change copies only the block
// it falls in. Objects made by the thousand (expanded occurrences) set a
// handful of their dozens of attributes; a full copy of every value per
// object, most of it the same from one object to the next, was most of
// their cost.
class AttributeValues
{
public:
    AttributeValues() = default;
    explicit AttributeValues(const QList<QVariant> &values);
    AttributeValues(const AttributeValues &) = default;
    AttributeValues(AttributeValues &&) noexcept = default;
    // Values put over others (a rollback) move generation().
    AttributeValues &operator=(const AttributeValues &other);
    AttributeValues &operator=(AttributeValues &&other) noexcept;

    qsizetype size() const { return m_size; }
    const QVariant &at(qsizetype index) const
    {
        return m_blocks.at(index / kBlockSize)->values[index % kBlockSize];
    }
    // Nil past the end.
    QVariant value(qsizetype index) const { return index >= 0 && index < m_size ? at(index) : QVariant(); }
    // Whether the value at index is exactly this one (same type, a date in
    // the same zone): writing it would change nothing.
    bool holds(qsizetype index, const QVariant &value) const;
    void set(qsizetype index, const QVariant &value);
    // set() of a value known not to be held already (holds() said no): the
    // check is not made again.
    void replace(qsizetype index, const QVariant &value);
    // New values are nil.
    void resize(qsizetype size);
    // Makes the list `size` values long, each nil but where
    // read(index, QVariant &value) sets it, the indexes in order: a row read
    // from a store fills its values so, a block at a time, without the checks
    // a value set among others needs.
    template<class Read>
    void assign(qsizetype size, Read &&read);
    // As assign(), but a block of values the other list (of the same size)
    // holds already, as same(index, value) tells of each of its values, is
    // shared with it rather than made again: rows read together mostly differ
    // in a few values (names, dates) and agree in the rest (flags, empty
    // fields).
    template<class Same, class Read>
    void assignSharing(const AttributeValues &other, qsizetype size, Same &&same, Read &&read);
    // Takes the other's blocks that hold exactly the same values (same types,
    // dates in the same zone) in place of its own copies. Objects made one
    // after another from one template (the occurrences of an event) then
    // keep one copy of the values they have in common.
    void shareBlocksEqualTo(const AttributeValues &other);
    // Names these values: every change gives the list a stamp never used
    // before, and a copy carries its original's. Two lists with one stamp
    // hold the same values, so a reader can keep what it worked out from
    // them for as long as the stamp stays. 0 only for an empty list.
    quint64 stamp() const { return m_stamp; }
    // A number that moves whenever any list, of any thread, may hold other
    // values than before: a change, a new reading, values put over others,
    // or advance() (an object turned into a fault or gone). While it stays,
    // no object's values changed, and every stamp read stays right.
    static quint64 generation();
    static void advance();

private:
    void restamp();

    // Small blocks: an object that differs from the one before it in a few
    // values (dates) keeps little of its own.
    static constexpr qsizetype kBlockSize = 4;
    // From a pool: every object that changes a value takes a block of its own.
    struct Block : QSharedData, PoolAllocated<Block>
    {
        QVariant values[kBlockSize];
    };
    QList<QSharedDataPointer<Block>> m_blocks;
    qsizetype m_size = 0;
    quint64 m_stamp = 0;
};

template<class Read>
void AttributeValues::assign(qsizetype size, Read &&read)
{
    const qsizetype blocks = (size + kBlockSize - 1) / kBlockSize;
    m_blocks.clear();
    m_blocks.reserve(blocks);
    for (qsizetype b = 0; b < blocks; ++b) {
        auto *block = new Block;
        const qsizetype end = qMin(size, (b + 1) * kBlockSize);
        for (qsizetype i = b * kBlockSize; i < end; ++i)
            read(i, block->values[i - b * kBlockSize]);
        m_blocks.append(QSharedDataPointer<Block>(block));
    }
    m_size = size;
    restamp();
}

template<class Same, class Read>
void AttributeValues::assignSharing(const AttributeValues &other, qsizetype size, Same &&same, Read &&read)
{
    if (other.m_size != size) {
        assign(size, std::forward<Read>(read));
        return;
    }
    const qsizetype blocks = (size + kBlockSize - 1) / kBlockSize;
    m_blocks.clear();
    m_blocks.reserve(blocks);
    for (qsizetype b = 0; b < blocks; ++b) {
        const qsizetype end = qMin(size, (b + 1) * kBlockSize);
        const Block &theirs = *other.m_blocks.at(b);
        bool shared = true;
        for (qsizetype i = b * kBlockSize; shared && i < end; ++i)
            shared = same(i, theirs.values[i - b * kBlockSize]);
        if (shared) {
            m_blocks.append(other.m_blocks.at(b));
            continue;
        }
        auto *block = new Block;
        for (qsizetype i = b * kBlockSize; i < end; ++i)
            read(i, block->values[i - b * kBlockSize]);
        m_blocks.append(QSharedDataPointer<Block>(block));
    }
    m_size = size;
    restamp();
}

} // namespace platform

// A list of blocks, a count and a stamp: moved as its bytes.
Q_DECLARE_TYPEINFO(platform::AttributeValues, Q_RELOCATABLE_TYPE);

