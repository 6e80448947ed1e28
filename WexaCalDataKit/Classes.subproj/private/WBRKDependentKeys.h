#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// The values of a kind of element that are worked out from others
// ("durationAsString" from the start and the end...), with the keys each
// follows. Asked both ways: which keys a derived value follows, and which
// derived values a change of a key changes too, so that a view bound to a
// derived value is told when it changes.
class WBRKDependentKeys
{
public:
    WBRKDependentKeys(std::initializer_list<std::pair<QString, QStringList>> table);

    // The keys that say whether and how an element repeats, which its
    // repeat texts and images follow.
    static const QStringList &ruleKeys();

    // The keys `derivedKey` follows; empty for a key that follows none.
    QSet<QString> affecting(const QString &derivedKey) const;
    // The derived keys that follow `key`, in the table's order.
    const QStringList &following(const QString &key) const;

private:
    QHash<QString, QSet<QString>> m_affecting;
    QHash<QString, QStringList> m_following;
};
