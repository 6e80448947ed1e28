#include "WABSmartGroup.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WCKAddressBook.h"
#include "WCKGroup.h"

namespace {

QString uidOf(const WFKNode &node)
{
    return node.nodeData().toMap().value(QStringLiteral("UID")).toString();
}

constexpr qint16 contactCategoryType = 1;

class WABSmartGroupPanelRecord : public WABCategoryPanelRecord
{
public:
    explicit WABSmartGroupPanelRecord(QString id)
        : m_id(std::move(id))
    {
    }
    qint16 categoryType() const override { return contactCategoryType; }
    QSet<QString> categoryIds() const override { return {m_id}; }
    QString primaryCategoryId() const override { return m_id; }
    bool canChangeCategories() const override { return false; }
    void setPrimaryCategoryId(const QString &) override {}
    void addCategoriesIds(const QSet<QString> &) override {}
    void removeCategoriesIds(const QSet<QString> &) override {}

private:
    QString m_id;
};

} // namespace

WABCategoryPanelRecordPtr WABSmartGroup::categoryPanelRecord() const
{
    return std::make_shared<WABSmartGroupPanelRecord>(primaryCategoryId());
}

QList<WCKPersonPtr> WABPeopleWithIds(const QList<WCKPersonPtr> &sortedPeople, QSet<QString> ids)
{
    QList<WCKPersonPtr> result;
    for (const WCKPersonPtr &person : sortedPeople) {
        if (ids.isEmpty())
            break;
        if (person && ids.remove(person->uniqueId()))
            result << person;
    }
    return result;
}

bool WABPersonHasNoContactCategory(const WCKPerson &person)
{
    const QSet<QString> ids = person.categoryIds();
    if (ids.isEmpty())
        return true;
    WABCategoryController *store = WABCategoryController::sharedInstance();
    if (!store)
        return false;
    for (const QString &id : ids) {
        if (id == QLatin1String("0"))
            continue;
        // Lookups answer "No Category" for ids that are unknown or not for contacts.
        const WABCategory *category = store->categoryForUniqueId(id, contactCategoryType);
        if (category && category->uniqueId() != QLatin1String("0"))
            return false;
    }
    return true;
}

std::shared_ptr<WABSmartGroup> WABSmartGroup::nodeWithData(const QVariantMap &data)
{
    return std::make_shared<WABSmartGroup>(QVariant(data));
}

QString WABSmartGroup::primaryCategoryId() const { return uidOf(*this); }

void WABSmartGroup::incrementCountBy(int amount)
{
    if (QVariantMap *data = mutableDataMap())
        data->insert(QStringLiteral("Number"), data->value(QStringLiteral("Number")).toInt() + amount);
}

const QString WABSmartGroup::separatorUid = QStringLiteral("<?$Separator$?>");

const std::shared_ptr<WABSmartGroup> &WABSmartGroup::separator()
{
    static const std::shared_ptr<WABSmartGroup> node = nodeWithData({{QStringLiteral("UID"), separatorUid}});
    return node;
}

QList<WCKPersonPtr> WABSmartGroup::queryWithObject(const QList<WCKPersonPtr> &sortedPeople) const
{
    const QString uid = uidOf(*this);
    QList<WCKPersonPtr> result;
    const bool noCategory = uid == QLatin1String("0");
    for (const WCKPersonPtr &person : sortedPeople) {
        if (!person)
            continue;
        // "No Category" also lists those that carry no category of contacts.
        if (person->categoryIds().contains(uid) || (noCategory && WABPersonHasNoContactCategory(*person)))
            result << person;
    }
    return result;
}

WFKNodePtr WABSmartGroup::makeNodeWithData(const QVariant &data) const
{
    return std::make_shared<WABSmartGroup>(data);
}

std::shared_ptr<WABSmartTigerGroup> WABSmartTigerGroup::nodeWithData(const QVariantMap &data)
{
    return std::make_shared<WABSmartTigerGroup>(QVariant(data));
}

QList<WCKPersonPtr> WABSmartTigerGroup::queryWithObject(const QList<WCKPersonPtr> &sortedPeople) const
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto group = store ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uidOf(*this))) : nullptr;
    if (!group)
        return {};
    QSet<QString> ids;
    for (const WCKPersonPtr &member : group->members())
        ids.insert(member->uniqueId());
    return WABPeopleWithIds(sortedPeople, ids);
}

std::shared_ptr<WABSmartProjectGroup> WABSmartProjectGroup::nodeWithData(const QVariantMap &data)
{
    return std::make_shared<WABSmartProjectGroup>(QVariant(data));
}

QList<WCKPersonPtr> WABSmartProjectGroup::queryWithObject(const QList<WCKPersonPtr> &sortedPeople) const
{
    const QStringList ids = nodeData().toMap().value(QStringLiteral("predicate")).toStringList();
    return WABPeopleWithIds(sortedPeople, QSet<QString>(ids.begin(), ids.end()));
}
