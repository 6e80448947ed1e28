#include "WCMKPersonCompletion.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QHash>

namespace WCMKPersonCompletion {

QString title(const QString &first, const QString &second)
{
    return QStringLiteral("%1 (%2)").arg(first, second);
}

QList<Entry> entries(const QString &typed, const QList<Candidate> &candidates, bool byAddress)
{
    QHash<QString, Entry> byTitle;
    for (const Candidate &candidate : candidates) {
        if (!byAddress && candidate.searchValue == typed)
            continue;
        for (const QString &address : candidate.emails) {
            if (byAddress && !address.startsWith(typed, Qt::CaseSensitive))
                continue;
            const QString text = byAddress ? title(address, candidate.fullName) : title(candidate.fullName, address);
            byTitle.insert(text, Entry{text, candidate.person, address});
        }
    }
    QList<Entry> out = byTitle.values();
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(out.begin(), out.end(),
              [&](const Entry &a, const Entry &b) { return collator.compare(a.title, b.title) < 0; });
    return out;
}

} // namespace WCMKPersonCompletion
