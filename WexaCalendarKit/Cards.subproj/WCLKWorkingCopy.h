#pragma once

#include "platform/foundation/KeyValueCoding.h"

#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <optional>

// The copy of a task or event a card edits: its values by key, taken from
// the shown record when editing starts. Controls bound to it announce their
// changes through valueChanged(key); the card writes the changed keys back
// to the record when the edit is saved, and drops the copy otherwise.
class WCLKWorkingCopy : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT
public:
    explicit WCLKWorkingCopy(const QVariantMap &values = {}, QObject *parent = nullptr);

    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    QVariantMap values() const { return m_values; }
    // The keys set to a value other than the one taken at the start.
    QStringList changedKeys() const;
    bool hasChanges() const { return !changedKeys().isEmpty(); }

    // Values the program filled in for the user (a new record's category,
    // status or step taken from the selection) are no edit of theirs: after
    // markUntouched() only values set since then count as touched.
    void markUntouched() { m_untouched = m_values; }
    bool isTouched() const;

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    QVariantMap m_original;
    QVariantMap m_values;
    // The values when the user's editing started; empty: the original ones.
    std::optional<QVariantMap> m_untouched;
};
