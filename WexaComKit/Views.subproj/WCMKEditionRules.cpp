#include "WCMKEditionRules.h"

#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"

#include "platform/foundation/Collation.h"

#include <algorithm>

namespace WCMKEditionRules {

QString chooseSender(const QString &currentSender, const QStringList &concernedInAdditionOrder)
{
    if (!currentSender.isEmpty() && concernedInAdditionOrder.contains(currentSender))
        return currentSender;
    return concernedInAdditionOrder.isEmpty() ? QString() : concernedInAdditionOrder.first();
}

int durationSeconds(const QTime &start, const QTime &end)
{
    const int seconds = start.secsTo(end);
    return seconds < 0 ? seconds + 24 * 3600 : seconds;
}

QTime endTime(const QTime &start, int seconds)
{
    return start.addSecs(seconds % (24 * 3600));
}

QString durationText(int seconds)
{
    const int s = qMax(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

bool searchNarrows(const QString &previous, const QString &text)
{
    return !previous.isEmpty() && text.startsWith(previous, Qt::CaseInsensitive);
}

bool searchMatches(const QString &flatText, const QString &text)
{
    return flatText.contains(text, Qt::CaseInsensitive);
}

void pickCategory(CategoryState &state, const QString &id, const QString &noCategory)
{
    if (id == noCategory)
        state.ids.clear();
    else
        state.ids.remove(noCategory);
    state.primary = id;
    state.ids.insert(id);
}

void tickCategory(CategoryState &state, const QString &id, const QString &noCategory)
{
    if (id == noCategory) {
        state.ids.clear();
        state.primary = id;
    } else {
        state.ids.remove(noCategory);
        if (state.ids.isEmpty())
            state.primary = id;
    }
    state.ids.insert(id);
}

void clearCategory(CategoryState &state, const QString &id, const QString &noCategory)
{
    state.ids.remove(id);
    if (state.ids.isEmpty()) {
        state.ids.insert(noCategory);
        state.primary = noCategory;
    }
    // Clearing the primary category while others stay leaves it primary.
}

CategoryState afterCategoriesChanged(const CategoryState &state, const QSet<QString> &existing,
                                     const QString &noCategory)
{
    CategoryState kept;
    for (const QString &id : state.ids) {
        if (id == noCategory || existing.contains(id))
            kept.ids.insert(id);
    }
    kept.primary = (state.primary == noCategory || existing.contains(state.primary)) ? state.primary : QString();
    if (kept.ids.isEmpty() || (kept.ids.size() == 1 && kept.ids.contains(noCategory))) {
        kept.ids = {noCategory};
        kept.primary = noCategory;
    } else if (kept.primary.isEmpty() || !kept.ids.contains(kept.primary)) {
        QStringList left(kept.ids.cbegin(), kept.ids.cend());
        left.removeAll(noCategory);
        left.sort();
        kept.ids.remove(noCategory);
        kept.primary = left.first();
    }
    return kept;
}

QStringList numberCandidates(const QString &typed, const QStringList &numbers)
{
    QStringList candidates;
    if (typed.isEmpty())
        return candidates;
    for (const QString &number : numbers) {
        if (number != typed && number.startsWith(typed) && !candidates.contains(number))
            candidates << number;
    }
    // In the order of the user's language, whatever the case of a letter
    // in a number ("0800-FLOWERS").
    const QCollator collator = platform::makeCollator(Qt::CaseInsensitive);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return candidates;
}

QHash<QString, QList<WCMKCoreRecord *>> groupByClassName(const QList<WCMKCoreRecord *> &records)
{
    QHash<QString, QList<WCMKCoreRecord *>> groups;
    for (WCMKCoreRecord *record : records) {
        if (record)
            groups[QString::fromLatin1(record->metaObject()->className())].append(record);
    }
    return groups;
}

QString fileSizeText(qint64 bytes)
{
    const float kilobytes = float(bytes) / 1024.0f;
    if (kilobytes > 1000.0f)
        return WCMKLocalized(QStringLiteral("%0.1f MB")).replace(QStringLiteral("%0.1f"),
                                                                 QString::number(kilobytes / 1024.0f, 'f', 1));
    if (kilobytes > 0.0f)
        return WCMKLocalized(QStringLiteral("%0.1f KB")).replace(QStringLiteral("%0.1f"),
                                                                 QString::number(kilobytes, 'f', 1));
    return {};
}

} // namespace WCMKEditionRules
