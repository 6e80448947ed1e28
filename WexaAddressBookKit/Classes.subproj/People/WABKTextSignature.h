#pragma once

// A short summary of a searched text: which code units and which pairs of
// adjacent code units it holds, each kept as one bit of a small set. A text
// holding a word holds each of the word's units and pairs, so a text whose
// set misses one of the word's bits cannot hold it: most texts a search
// leaves out are told apart by a few ANDs, without reading them. A text
// whose set has every bit may still not hold the word (bits are shared by
// several units or pairs): the text itself then decides.

#include <QStringView>

#include <array>

class WABKTextSignature
{
public:
    // A word as texts' signatures are asked about it: only the parts of the
    // set its units and pairs fill.
    class Word
    {
    public:
        explicit Word(QStringView word);

        // Whether a text of that signature may hold this word; false means
        // it does not.
        bool mayHold(const WABKTextSignature &text) const { return text.mayHold(*this); }
        // Whether mayHold's answer is the text's own: a word of one code
        // unit that has a bit to itself (a letter or a digit).
        bool decides() const { return m_decides; }

    private:
        friend class WABKTextSignature;
        quint64 m_units = 0;
        int m_count = 0; // parts of m_parts used
        bool m_decides = false;
        std::array<quint8, 8> m_parts{};
        std::array<quint64, 8> m_masks{};
    };

    WABKTextSignature() = default;
    explicit WABKTextSignature(QStringView text);

    // Whether a text of this signature may hold the word; false means it
    // does not.
    bool mayHold(const Word &word) const
    {
        if ((m_units & word.m_units) != word.m_units)
            return false;
        for (int i = 0; i < word.m_count; ++i)
            if ((m_pairs[word.m_parts[i]] & word.m_masks[i]) != word.m_masks[i])
                return false;
        return true;
    }

private:
    quint64 m_units = 0;
    std::array<quint64, 8> m_pairs{};
};
