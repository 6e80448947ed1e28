#include "WABProjectListRules.h"
#include "WABAppearanceSettings.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectListModel.h"
#include "WABCategorySortDescriptor.h"
#include "WABTableColumns.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace platform;

namespace WABProjectListRules {

int statusFlag(const QVariant &status, qint64 statusMode)
{
    if (!status.isValid() || status.isNull())
        return Off;
    const int code = status.toInt();
    if (code == WABProjectCompleted)
        return On;
    if (code == WABProjectInProgress && statusMode == 1)
        return Mixed;
    return Off;
}

int statusForFlag(int flag, qint64 statusMode)
{
    if (flag == On)
        return WABProjectCompleted;
    if (flag == Mixed && statusMode == 1)
        return WABProjectInProgress;
    return WABProjectNotStartedYet;
}

int nextFlag(int flag, qint64 statusMode)
{
    if (flag == On)
        return Off;
    return statusMode == 1 && flag == Off ? Mixed : On;
}

int nextStatus(int current, qint64 statusMode)
{
    if (statusMode == 1) {
        if (current == WABProjectInProgress)
            return WABProjectCompleted;
        if (current == WABProjectCompleted)
            return WABProjectNotStartedYet;
        return WABProjectInProgress;
    }
    return current == WABProjectCompleted ? WABProjectNotStartedYet : WABProjectCompleted;
}

QString overdueImageName(int status, const QDateTime &dtend, int box, const QDateTime &now)
{
    if (box == 1 || box == -1)
        return {};
    if (status == WABProjectOnHold)
        return QStringLiteral("onHoldProjectBlack16");
    if (status == WABProjectDelayed)
        return QStringLiteral("delayedProjectBlack16");
    if (status == WABProjectCompleted || status == WABProjectCancelled)
        return {};
    if (dtend.isValid() && dtend < now)
        return QStringLiteral("overdueProject16");
    return {};
}

QString beforeDueText(int status, int beforedue, bool hasDueDate, int box)
{
    if (box == 1 || box == -1)
        return {};
    switch (status) {
    case WABProjectCompleted:
    case WABProjectCancelled:
    case WABProjectOnHold:
    case WABProjectDelayed:
        return {};
    default:
        break;
    }
    if (beforedue >= 2)
        return WABProjectLocalizedString(QStringLiteral("%d days")).replace(QLatin1String("%d"), QString::number(beforedue));
    if (beforedue == 1)
        return WABProjectLocalizedString(QStringLiteral("1 day"));
    if (beforedue == 0)
        return WABProjectLocalizedString(QStringLiteral("Last day"));
    if (!hasDueDate)
        return {};
    return WABProjectLocalizedString(QStringLiteral("Overdue (%d days)"))
        .replace(QLatin1String("%d"), QString::number(-beforedue));
}

QString statusLine(int selected, int listed, bool searching)
{
    const QString found = searching ? WABProjectLocalizedString(QStringLiteral(" found")) : QString();
    if (listed <= 0)
        return WABProjectLocalizedString(QStringLiteral("No project"));
    if (selected >= 1) {
        const QString plural = selected == 1 ? QString() : WABProjectLocalizedString(QStringLiteral("s"));
        return WABProjectLocalizedString(QStringLiteral("%1 project%2 of %3%4"))
            .arg(QString::number(selected), plural, QString::number(listed), found);
    }
    const QString plural = listed == 1 ? QString() : WABProjectLocalizedString(QStringLiteral("s"));
    return WABProjectLocalizedString(QStringLiteral("%1 project%2%3")).arg(QString::number(listed), plural, found);
}

Predicate statusFilterPredicate(int segment)
{
    switch (segment) {
    case 1:
        return Predicate::predicateWithFormat(QStringLiteral("status != %d"), {int(WABProjectCompleted)});
    case 2:
        return Predicate::predicateWithFormat(QStringLiteral("status == %d"), {int(WABProjectInProgress)});
    case 3:
        return Predicate::predicateWithFormat(QStringLiteral("status == %d"), {int(WABProjectCompleted)});
    default:
        return {};
    }
}

QString cleanSearchText(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    return text.trimmed().replace(spaces, QStringLiteral(" "));
}

QStringList searchWords(const QString &cleanText)
{
    if (cleanText.isEmpty())
        return {};
    const QChar quote = QLatin1Char('"');
    if (cleanText.size() > 1 && cleanText.startsWith(quote) && cleanText.endsWith(quote)) {
        QString phrase = cleanText;
        phrase.remove(quote);
        phrase = phrase.trimmed();
        return phrase.isEmpty() ? QStringList() : QStringList{phrase};
    }
    QString words = cleanText;
    if (words.startsWith(quote))
        words.remove(quote);
    return words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

Predicate searchPredicate(const QString &text, bool allWords, bool caseSensitive)
{
    const QStringList words = searchWords(cleanSearchText(text));
    if (words.isEmpty())
        return {};
    const ComparisonOptions options = caseSensitive
        ? ComparisonOptions(ComparisonOption::None)
        : ComparisonOptions(ComparisonOption::CaseInsensitive) | ComparisonOption::DiacriticInsensitive;
    QList<Predicate> fields;
    for (const char *key : {"summary", "objective", "location", "url", "note"}) {
        QList<Predicate> matches;
        for (const QString &word : words)
            matches.append(Predicate::comparisonPredicate(Expression::keyPath(QString::fromLatin1(key)),
                                                          Expression::constantValue(word),
                                                          ComparisonNode::Contains, ComparisonNode::Direct, options));
        fields.append(matches.size() == 1 ? matches.first()
                      : allWords          ? Predicate::andPredicateWithSubpredicates(matches)
                                          : Predicate::orPredicateWithSubpredicates(matches));
    }
    return Predicate::orPredicateWithSubpredicates(fields);
}

QStringList restoredColumns(const QStringList &all, const QStringList &saved)
{
    if (saved.isEmpty())
        return all;
    QStringList shown;
    for (const QString &identifier : saved)
        if (all.contains(identifier) && !shown.contains(identifier))
            shown.append(identifier);
    if (!shown.contains(QStringLiteral("summary")) && all.contains(QStringLiteral("summary")))
        shown.prepend(QStringLiteral("summary"));
    return shown;
}

DoubleAction doubleAction(const QString &columnIdentifier, qint64 actionIndex)
{
    if (columnIdentifier == QLatin1String("status"))
        return DoubleAction::None;
    switch (actionIndex) {
    case 0: return DoubleAction::Edit;
    case 1: return DoubleAction::Open;
    case 2: return DoubleAction::QuickEdit;
    default: return DoubleAction::None;
    }
}

bool columnMayHide(const QString &identifier)
{
    return identifier != QLatin1String("summary");
}

QStringList defaultShownColumns(const QStringList &all)
{
    QStringList shown;
    for (const QString &identifier : all)
        if (identifier != QLatin1String("hasNote") && !WABProjectListModel::isCustomFieldColumn(identifier))
            shown.append(identifier);
    return shown;
}

QList<SortDescriptor> sortAfterClick(const QList<SortDescriptor> &current, const QString &key)
{
    return WABTableColumns::sortAfterClick(current, sortDescriptorForKey(key, true));
}

SortDescriptor sortDescriptorForKey(const QString &key, bool ascending)
{
    const bool text = key == QLatin1String("summary") || key == QLatin1String("location")
        || key == QLatin1String("url") || WABProjectListModel::isCustomFieldColumn(key);
    return SortDescriptor(key, ascending, text ? SortDescriptor::CaseInsensitive : SortDescriptor::Default);
}

namespace {

const QLatin1String kCategoryKey("primaryCategoryId");

qsizetype categoryPlace(const QList<SortDescriptor> &descriptors)
{
    for (qsizetype i = 0; i < descriptors.size(); ++i)
        if (descriptors.at(i).key == kCategoryKey)
            return i;
    return -1;
}

} // namespace

bool sortsByCategory(const QList<SortDescriptor> &descriptors)
{
    return categoryPlace(descriptors) >= 0;
}

QList<SortDescriptor> keyValueSortPart(const QList<SortDescriptor> &descriptors)
{
    const qsizetype place = categoryPlace(descriptors);
    return place < 0 ? descriptors : descriptors.mid(0, place);
}

QVariantList sortedProjects(const QVariantList &projects, const QList<SortDescriptor> &descriptors)
{
    // Each project's values are read once: the category's place in the
    // store's order of project categories (then the unique id, as the
    // category order breaks ties), the key's value for the other keys.
    const qsizetype place = categoryPlace(descriptors);
    WABCategorySortDescriptor categories(kCategoryKey, true, 64);
    const WABCategorySortDescriptor::Ranking ranks
        = place >= 0 ? categories.ranking() : WABCategorySortDescriptor::Ranking();
    const int none = ranks.value(QStringLiteral("0"), -1);
    QList<SortDescriptor> byValue = descriptors;
    for (SortDescriptor &descriptor : byValue)
        descriptor.key.clear();
    struct Entry
    {
        qsizetype index;
        QVariantList values;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(projects.size()));
    for (qsizetype i = 0; i < projects.size(); ++i) {
        Entry entry{i, {}};
        for (qsizetype d = 0; d < descriptors.size(); ++d) {
            if (d != place) {
                entry.values.append(valueForKeyPath(projects.at(i), descriptors.at(d).key));
                continue;
            }
            const int rank = ranks.isEmpty() ? 0 : ranks.value(valueForKey(projects.at(i), kCategoryKey).toString(), none);
            entry.values.append(QVariant(QVariantList{rank, valueForKey(projects.at(i), QStringLiteral("uniqueId")).toString()}));
        }
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [&byValue](const Entry &a, const Entry &b) {
        for (qsizetype d = 0; d < byValue.size(); ++d)
            if (const int result = byValue.at(d).compareObject(a.values.at(d), b.values.at(d)))
                return result < 0;
        return false;
    });
    QVariantList sorted;
    sorted.reserve(projects.size());
    for (const Entry &entry : entries)
        sorted.append(projects.at(entry.index));
    return sorted;
}

QList<SortDescriptor> defaultSortDescriptors()
{
    return {SortDescriptor(QStringLiteral("summary"), true, SortDescriptor::CaseInsensitive),
            SortDescriptor(QStringLiteral("uniqueId"))};
}

namespace {

const QStringList &inMemoryKeys()
{
    static const QStringList keys{QStringLiteral("beforedue"), QStringLiteral("showAttendees.@count")};
    return keys;
}

} // namespace

QVariant storedSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    return WABTableColumns::storedSortDescriptors(descriptors, inMemoryKeys());
}

QList<SortDescriptor> restoredSortDescriptors(const QVariant &stored, const QStringList &knownKeys)
{
    QList<SortDescriptor> restored;
    for (const SortDescriptor &descriptor : WABTableColumns::sortDescriptors(stored, inMemoryKeys()))
        if (knownKeys.contains(descriptor.key) || descriptor.key == QLatin1String("uniqueId")
            || WABProjectListModel::isCustomFieldColumn(descriptor.key))
            restored.append(descriptor);
    return restored.isEmpty() ? defaultSortDescriptors() : restored;
}

int middleSplitPosition(int proposed, int height)
{
    if (proposed < 100)
        return 100;
    if (proposed > height - 150)
        return height;
    if (proposed > height - 270)
        return height - 270;
    return proposed;
}

StepsViewStart stepsViewAtStart(const QVariant &kept, int windowHeight)
{
    StepsViewStart start;
    bool ok = false;
    const double height = kept.toDouble(&ok);
    if (!kept.isValid() || !ok)
        return start;
    if (height < 260) {
        start.shown = false;
        start.height = 260;
    } else if (height < windowHeight - 150) {
        start.height = int(height);
    } else {
        start.reset = true;
    }
    return start;
}

qreal segmentWidth(const QString &key, const QString &localized, qreal fallback)
{
    if (localized == key)
        return fallback;
    bool ok = false;
    const qreal width = localized.trimmed().toDouble(&ok);
    return ok && width > 0 && width < 1000 ? width : fallback;
}

QColor alternateRowColor(const QVariant &state, const QVariant &storedColor)
{
    if (state.toInt() != 1)
        return {};
    return WABAppearanceSettings::decodeRowColor(storedColor, WABAppearanceSettings::alternateRowBlue());
}

std::optional<QString> categoryIdForChoice(const QString &text, const QList<QPair<QString, QString>> &categories,
                                           const QString &noneName)
{
    const QString chosen = text.trimmed();
    if (chosen.isEmpty() || chosen == QLatin1String("0") || chosen == noneName)
        return QStringLiteral("0");
    for (const auto &category : categories)
        if (category.first == chosen)
            return category.first;
    // By its name: the exact spelling first, then regardless of case.
    for (const auto &category : categories)
        if (category.second == chosen)
            return category.first;
    for (const auto &category : categories)
        if (category.second.compare(chosen, Qt::CaseInsensitive) == 0)
            return category.first;
    return std::nullopt;
}

MenuItemAnswer menuItemAnswer(const QByteArray &selector, const MenuState &state, int tag, const QString &categoryId)
{
    MenuItemAnswer answer;
    if (selector == "changePriority:")
        answer.checked = false;
    const bool marks = selector == "markProjectWithLabelActivated:" || selector == "markProjectWithLabelMenuItemActivated:";
    const QString archiveTitle = state.box == 0 ? QStringLiteral("Archive Project") : QStringLiteral("Unarchive Project");
    if (state.selected <= 0) {
        static const QList<QByteArray> needSelection{"completeProject:", "edit:", "quickEdit:", "delete:",
                                                     "openInSeparateWindow:", "markProjectWithLabelActivated:",
                                                     "archiveProject:", "print:", "export:", "changePriority:"};
        answer.enabled = !needSelection.contains(selector);
        return answer;
    }
    if (state.selected >= 2) {
        if (selector == "quickEdit:") {
            answer.enabled = false;
        } else if (marks) {
            answer.checked = false;
            answer.enabled = !state.quickEdited;
        } else if (selector == "archiveProject:") {
            answer.titleKey = archiveTitle;
            answer.enabled = state.box != -1;
        } else if (selector == "completeProject:") {
            answer.enabled = !state.quickEdited;
        }
        return answer;
    }
    if (marks) {
        answer.checked = !categoryId.isEmpty() && state.categoryIds.contains(categoryId);
        answer.enabled = !state.quickEdited && state.box == 0;
    } else if (selector == "quickEdit:" || selector == "edit:") {
        answer.enabled = state.box == 0;
    } else if (selector == "archiveProject:") {
        answer.enabled = !state.quickEdited && state.box != -1;
        if (answer.enabled)
            answer.titleKey = archiveTitle;
    } else if (selector == "delete:") {
        answer.enabled = state.box != -1;
    } else if (selector == "completeProject:") {
        answer.enabled = !state.quickEdited && state.box == 0;
    } else if (selector == "changePriority:") {
        answer.checked = tag == state.priority;
        answer.enabled = state.box == 0;
    }
    return answer;
}

} // namespace WABProjectListRules
