#include "WABKTextSignature.h"

namespace {

// Letters and digits (what folded texts mostly hold) have a bit each; the
// other units share the remaining 28.
constexpr unsigned kOwnBits = 36;

inline unsigned unitBit(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return unsigned(c - u'a');
    if (c >= u'0' && c <= u'9')
        return 26 + unsigned(c - u'0');
    return kOwnBits + (quint32(c) * 0x9E3779B1u >> 16) % (64 - kOwnBits);
}

// One of 512 bits for the pair (a, b).
inline unsigned pairBit(char16_t a, char16_t b)
{
    return ((quint32(a) * 0x9E3779B1u) ^ quint32(b)) * 0x85EBCA6Bu >> 23;
}

} // namespace

WABKTextSignature::WABKTextSignature(QStringView text)
{
    const char16_t *const units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        m_units |= quint64(1) << unitBit(units[i]);
        if (i + 1 < size) {
            const unsigned bit = pairBit(units[i], units[i + 1]);
            m_pairs[bit / 64] |= quint64(1) << (bit % 64);
        }
    }
}

WABKTextSignature::Word::Word(QStringView word)
{
    const WABKTextSignature whole(word);
    m_units = whole.m_units;
    m_decides = word.size() == 1 && unitBit(word.front().unicode()) < kOwnBits;
    for (std::size_t part = 0; part < whole.m_pairs.size(); ++part)
        if (whole.m_pairs[part]) {
            m_parts[std::size_t(m_count)] = quint8(part);
            m_masks[std::size_t(m_count)] = whole.m_pairs[part];
            ++m_count;
        }
}
