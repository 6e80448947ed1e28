#include "platform/objectstore/AttributeValues.h"

#include <QDateTime>
#include <QTimeZone>

namespace platform {

namespace {

// Equal and interchangeable: QVariant's own comparison calls two dates in
// different zones equal when they name one instant, and compares containers
// element by element with that rule; only plain values qualify here.
bool identical(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    switch (a.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return a == b;
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc()
            && x.timeZone() == y.timeZone();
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

void AttributeValues::set(qsizetype index, const QVariant &value)
{
    Q_ASSERT(index >= 0 && index < m_size);
    QList<QVariant> &block = m_blocks[index / kBlockSize];
    QVariant &slot = block[index % kBlockSize];
    slot = value;
}

void AttributeValues::shareBlocksEqualTo(const AttributeValues &other)
{
    const qsizetype blocks = qMin(m_blocks.size(), other.m_blocks.size());
    for (qsizetype i = 0; i < blocks; ++i) {
        const QList<QVariant> &mine = m_blocks.at(i);
        const QList<QVariant> &theirs = other.m_blocks.at(i);
        if (mine.constData() == theirs.constData() || mine.size() != theirs.size())
            continue;
        bool same = true;
        for (qsizetype j = 0; same && j < mine.size(); ++j)
            same = identical(mine.at(j), theirs.at(j));
        if (same)
            m_blocks[i] = theirs;
    }
}

void AttributeValues::resize(qsizetype size)
{
    if (size < 0)
        size = 0;
    if (size == m_size)
        return; // a shared list stays shared
    const qsizetype blocks = (size + kBlockSize - 1) / kBlockSize;
    if (m_blocks.size() != blocks)
        m_blocks.resize(blocks);
    for (qsizetype i = 0; i < blocks; ++i) {
        const qsizetype length = qMin(kBlockSize, size - i * kBlockSize);
        if (m_blocks.at(i).size() != length)
            m_blocks[i].resize(length);
    }
    m_size = size;
}

} // namespace platform
