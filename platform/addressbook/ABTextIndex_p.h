#pragma once

// The texts of one property of the persons of a book (with a key, that key's
// texts in the dictionary entries of the property), each text once with the
// number of records that hold it, ordered by their case-folded form so that
// every text beginning with a prefix, case-blind, lies in one run.
//
// The book marks the records it changes; the index reads only those again
// before it answers. Used under the book's lock.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace platform {

class ABRecord;

class ABTextIndex
{
public:
    ABTextIndex(const QString &property, const QString &key) : m_property(property), m_key(key) {}

    const QString &property() const { return m_property; }
    const QString &key() const { return m_key; }

    // The texts a record holds for this index (empty for a record that is not a person).
    QStringList textsOfRecord(const ABRecord *record) const;

    // A record's texts change: what it held before is dropped, what it holds
    // now (none for nullptr) is added.
    void setRecord(const QString &uniqueId, const ABRecord *record);

    void markChanged(const QString &uniqueId) { m_changed.insert(uniqueId); }
    bool hasChanges() const { return !m_changed.isEmpty(); }
    // The marked ids, cleared; the caller reads each record again.
    QSet<QString> takeChanges() { return std::exchange(m_changed, {}); }

    // Distinct texts beginning with prefix, compared code point by code point
    // after simple case folding (as QString::startsWith with Qt::CaseInsensitive).
    QStringList textsWithPrefix(const QString &prefix) const;

    // Each code point folded on its own, so the folded text has the same
    // prefixes as a case-blind comparison.
    static QString folded(const QString &text);

private:
    QString m_property;
    QString m_key;
    // (folded text, text) -> number of occurrences.
    std::map<std::pair<QString, QString>, int> m_texts;
    QHash<QString, QStringList> m_byRecord;
    QSet<QString> m_changed;
};

} // namespace platform
