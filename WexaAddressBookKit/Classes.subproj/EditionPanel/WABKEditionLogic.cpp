#include "WABKEditionLogic.h"

#include "ArrayAdditions.h"

#include <QSet>

#include <algorithm>

const std::array<WABKEditionTab, WABKEditionTabCount> &wabkEditionTabs()
{
    static const std::array<WABKEditionTab, WABKEditionTabCount> tabs{{
        {"TabIdentity", 0},
        {"TabEmail", 1},
        {"TabPhone", 2},
        {"TabAddresses", 3},
        {"TabChatURL", 4},
        {"TabDates", 5},
        {"TabRelations", 6},
        {"TabCustoms", 8},
        {"TabNote", 7},
    }};
    return tabs;
}

int wabkEditionPageOfButton(int button)
{
    return button >= 0 && button < WABKEditionTabCount ? wabkEditionTabs()[size_t(button)].page : -1;
}

int wabkEditionButtonOfPage(int page)
{
    for (int button = 0; button < WABKEditionTabCount; ++button) {
        if (wabkEditionTabs()[size_t(button)].page == page)
            return button;
    }
    return -1;
}

QList<int> wabkEditionLightLines(int drawMode)
{
    QList<int> lines;
    if (drawMode != 0 && drawMode != 5)
        lines << 326;
    if (drawMode == 6)
        lines << 149;
    if (drawMode == 4)
        lines << 139 << 124;
    return lines;
}

QString wabkMailAndPhoneLine(const QString &email, const QString &phone)
{
    QString line = email;
    if (!phone.isEmpty()) {
        if (!line.isEmpty())
            line += QStringLiteral(" - ");
        line += phone;
    }
    return line;
}

QString wabkComposedName(const QStringList &parts)
{
    QString name;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        if (!name.isEmpty() && !name.endsWith(QLatin1Char(' ')))
            name += QLatin1Char(' ');
        name += part;
    }
    return name;
}

namespace {
constexpr qint64 kShowAsMask = 7;
constexpr qint64 kShowAsCompany = 1;
} // namespace

bool wabkDataHoldsPicture(const QByteArray &data)
{
    const QByteArray text = data.trimmed();
    return !text.isEmpty() && text != "null" && text != "(null)";
}

bool wabkFlagsShowAsCompany(qint64 flags)
{
    return (flags & kShowAsMask) == kShowAsCompany;
}

qint64 wabkFlagsWithShowAsCompany(qint64 flags, bool company)
{
    return (flags & ~kShowAsMask) | (company ? kShowAsCompany : 0);
}

int wabkCaseInsensitiveCompare(const QString &a, const QString &b)
{
    const int order = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void wabkSortCaseInsensitive(QStringList &list)
{
    // Each text is folded once, not at every comparison.
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(list.size());
    for (const QString &text : std::as_const(list))
        keyed.append({text.toCaseFolded(), text});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        list[i] = keyed.at(i).second;
}

QStringList wabkPrefixList(const QStringList &fixed, const QStringList &used)
{
    QStringList list;
    for (const QStringList *source : {&fixed, &used}) {
        for (const QString &prefix : *source) {
            if (!prefix.isEmpty() && !list.contains(prefix))
                list << prefix;
        }
    }
    wabkSortCaseInsensitive(list);
    return list;
}

WABKPrefixCompletion wabkCompletedPrefix(const QString &typed, const QStringList &sortedPrefixes)
{
    if (typed.isEmpty())
        return {typed, true};
    const auto compare = [](const QString &a, const QString &b) { return wabkCaseInsensitiveCompare(a, b); };
    if (WFKAdditions::indexOfObject(sortedPrefixes, typed, compare, 0) != WFKNotFound)
        return {typed, true};
    const qsizetype index = WFKAdditions::insertionIndexOfObject(sortedPrefixes, typed, compare, 0, false);
    if (index != WFKNotFound && index < sortedPrefixes.size()
        && sortedPrefixes.at(index).startsWith(typed, Qt::CaseInsensitive))
        return {sortedPrefixes.at(index), false};
    return {typed, true};
}

QStringList wabkNameCompletionCandidates(const QStringList &values, const QString &typed)
{
    QStringList candidates;
    QSet<QString> seen;
    for (const QString &value : values) {
        if (!value.isEmpty() && value != typed && !seen.contains(value)) {
            seen.insert(value);
            candidates << value;
        }
    }
    wabkSortCaseInsensitive(candidates);
    return candidates;
}

QString wabkWebTabTitle(const QString &format, const QString &nobody, const QString &first, const QString &last)
{
    if (first.isEmpty() && last.isEmpty())
        return nobody;
    const QString both = QStringLiteral("%@ %@");
    QString title = format;
    if ((first.isEmpty() || last.isEmpty()) && title.contains(both))
        return title.replace(both, first.isEmpty() ? last : first);
    // Each place in turn, a name never read as a place.
    qsizetype from = 0;
    for (const QString &name : {first, last}) {
        const qsizetype place = title.indexOf(QStringLiteral("%@"), from);
        if (place < 0)
            break;
        title.replace(place, 2, name);
        from = place + name.size();
    }
    // A translation that parts the two places: an empty one goes with the
    // space beside it.
    return title.simplified();
}

QUrl wabkWebLinkURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const bool hasScheme = trimmed.contains(QStringLiteral("://"))
                           || trimmed.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
    const QUrl url(hasScheme ? trimmed : QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    if (!url.isValid() || (url.host().isEmpty() && url.scheme() != QLatin1String("mailto")))
        return {};
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    return allowed.contains(url.scheme().toLower()) ? url : QUrl();
}
