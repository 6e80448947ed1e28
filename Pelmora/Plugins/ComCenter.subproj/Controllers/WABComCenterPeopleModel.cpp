#include "WABComCenterPeopleModel.h"

#include "WCMKContactSource.h"
#include "WCMKCorePerson.h"

#include "WABFilterRowArtwork.h"
#include "WTKButtonCellBase.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QFont>
#include <QPixmap>

#include <algorithm>
#include <vector>


void WABComCenterPeopleModel::setPersons(const QList<platform::ManagedObject *> &persons)
{
    beginResetModel();
    m_hasContent = true;
    m_persons.clear();
    // Sorted by full name (a company's by its organization first, anyone's
    // organization after the person's name): each name is looked up and made
    // a sort key once, not at each comparison.
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, WCMKCorePerson *>> keyed;
    keyed.reserve(size_t(persons.size()));
    for (platform::ManagedObject *object : persons) {
        auto *person = qobject_cast<WCMKCorePerson *>(object);
        if (person && person->hasPerson())
            keyed.emplace_back(collator.sortKey(person->fullName()), person);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    m_persons.reserve(qsizetype(keyed.size()));
    for (const auto &item : keyed)
        m_persons << item.second;
    m_filter.contentDidChange();
    endResetModel();
    arrange();
}

void WABComCenterPeopleModel::clearContent()
{
    setPersons({});
    beginResetModel();
    m_hasContent = false;
    endResetModel();
}

void WABComCenterPeopleModel::setFilter(const QString &text, bool allWords, bool caseSensitive)
{
    // Other options make earlier narrowing meaningless.
    if (allWords != m_allWords || caseSensitive != m_caseSensitive)
        m_filter.contentDidChange();
    m_filterText = text;
    m_allWords = allWords;
    m_caseSensitive = caseSensitive;
    arrange();
}

void WABComCenterPeopleModel::arrange()
{
    beginResetModel();
    WABComCenterPeopleFilter::Candidates candidates;
    candidates.reserve(m_persons.size());
    for (const QPointer<WCMKCorePerson> &person : std::as_const(m_persons))
        candidates << (person && person->hasPerson() && WCMKContactSource::shared()
                           ? std::optional<QStringList>(WCMKContactSource::shared()->searchTexts(person->uniqueId()))
                           : std::nullopt);
    m_shown = m_filter.arrange(candidates, m_filterText, m_allWords, m_caseSensitive);
    endResetModel();
}

QString WABComCenterPeopleModel::iconNameOf(const QString &uniqueId)
{
    const WCMKContactSource *source = WCMKContactSource::shared();
    if (source && !uniqueId.isEmpty() && source->meUniqueId() == uniqueId)
        return QStringLiteral("Me16");
    if (source && source->isCompany(uniqueId))
        return QStringLiteral("Company16");
    return QStringLiteral("Person16");
}

QString WABComCenterPeopleModel::headerTitle() const
{
    return platform::localizedString(QStringLiteral("Contacts (%1)"), QStringLiteral("ComStrings")).arg(m_persons.size());
}

std::optional<QStringList> WABComCenterPeopleModel::personUniqueIdsAt(int row) const
{
    if (row == 0)
        return std::nullopt;
    WCMKCorePerson *person = personAt(row);
    return person ? QStringList{person->uniqueId()} : QStringList{};
}

WCMKCorePerson *WABComCenterPeopleModel::personAt(int row) const
{
    if (row < 1 || row > m_shown.size())
        return nullptr;
    return m_persons.value(m_shown.at(row - 1)).data();
}

int WABComCenterPeopleModel::rowOfPerson(const QString &uniqueId) const
{
    for (int row = 1; row <= m_shown.size(); ++row) {
        if (WCMKCorePerson *person = personAt(row); person && person->uniqueId() == uniqueId)
            return row;
    }
    return -1;
}

int WABComCenterPeopleModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_hasContent)
        return 0;
    return int(m_shown.size()) + 1;
}

QVariant WABComCenterPeopleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_hasContent)
        return {};
    if (index.row() == 0) {
        if (role == Qt::DisplayRole)
            return platform::localizedString(QStringLiteral("All"), QStringLiteral("ComStrings"));
        if (role == Qt::FontRole)
            return WTKButtonCellBase::systemFont(11, true);
        if (role == Qt::DecorationRole)
            return QPixmap::fromImage(WABFilterRowArtwork::image(QStringLiteral("contacts")));
        return {};
    }
    WCMKCorePerson *person = personAt(index.row());
    if (!person)
        return {};
    if (role == Qt::DisplayRole)
        return person->displayName();
    if (role == Qt::DecorationRole)
        return QPixmap::fromImage(WABFilterRowArtwork::image(iconNameOf(person->uniqueId())));
    if (role == Qt::ToolTipRole && WCMKContactSource::shared())
        return WCMKContactSource::shared()->emailAddresses(person->uniqueId()).join(QStringLiteral(", "));
    return {};
}
