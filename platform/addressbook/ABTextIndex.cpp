#include "platform/addressbook/ABTextIndex_p.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABRecord.h"

namespace platform {

QString ABTextIndex::folded(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            out.append(QChar(QChar::highSurrogate(f)));
            out.append(QChar(QChar::lowSurrogate(f)));
        } else {
            out.append(QChar(char16_t(f)));
        }
    }
    return out;
}

QStringList ABTextIndex::textsOfRecord(const ABRecord *record) const
{
    QStringList texts;
    if (!record || record->className() != kABPersonRecordType)
        return texts;
    const QVariant value = record->valueForProperty(m_property);
    auto take = [&](const QVariant &entry) {
        const QVariant subject = m_key.isEmpty() ? entry : entry.toMap().value(m_key);
        if (subject.typeId() == QMetaType::QString) {
            const QString text = subject.toString();
            if (!text.isEmpty())
                texts.append(text);
        }
    };
    if (const auto mv = ABMultiValue::fromVariant(value)) {
        for (int i = 0; i < mv->count(); ++i)
            take(mv->valueAtIndex(i));
    } else if (m_key.isEmpty()) {
        take(value);
    }
    return texts;
}

void ABTextIndex::setRecord(const QString &uniqueId, const ABRecord *record)
{
    for (const QString &text : m_byRecord.take(uniqueId)) {
        const auto it = m_texts.find({folded(text), text});
        if (it != m_texts.end() && --it->second == 0)
            m_texts.erase(it);
    }
    const QStringList texts = textsOfRecord(record);
    if (texts.isEmpty())
        return;
    for (const QString &text : texts)
        ++m_texts[{folded(text), text}];
    m_byRecord.insert(uniqueId, texts);
}

QStringList ABTextIndex::textsWithPrefix(const QString &prefix) const
{
    QStringList found;
    const QString start = folded(prefix);
    for (auto it = m_texts.lower_bound({start, QString()}); it != m_texts.end() && it->first.first.startsWith(start);
         ++it)
        found.append(it->first.second);
    return found;
}

} // namespace platform
