#include "WABCategorySorter.h"

#include "WABCategory.h"

#include "platform/foundation/Coding.h"
#include "platform/foundation/Collation.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QCollator>

#include <algorithm>

namespace {

const QString kNameSorterClass = QStringLiteral("WABCategoryControllerSortDescriptor");
const QString kPlainSorterClass = QStringLiteral("NSSortDescriptor");
const QString kKey = QStringLiteral("NSKey");
const QString kAscending = QStringLiteral("NSAscending");
const QString kSelector = QStringLiteral("NSSelector");

// The archived sorter: the name sorter is our own class, the manual order a
// plain sort descriptor on "index".
class ArchivedSorter : public platform::Coding
{
public:
    QString className;
    QString key;
    QString selector;
    bool ascending = true;

    QString archiveClassName() const override { return className; }
    QStringList archiveSuperclassNames() const override
    {
        return className == kPlainSorterClass ? QStringList() : QStringList{ kPlainSorterClass };
    }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override
    {
        coder.encodeObject(key, kKey);
        coder.encodeBool(ascending, kAscending);
        coder.encodeObject(selector, kSelector);
    }
};

platform::CodingPtr decodeSorter(platform::KeyedUnarchiver &coder, const QString &className)
{
    auto sorter = std::make_shared<ArchivedSorter>();
    sorter->className = className;
    sorter->key = coder.decodeObject(kKey).toString();
    sorter->ascending = coder.decodeBool(kAscending);
    sorter->selector = coder.decodeObject(kSelector).toString();
    return sorter;
}

void registerDecoders()
{
    static const bool registered = [] {
        for (const QString &name : { kNameSorterClass, kPlainSorterClass })
            platform::KeyedUnarchiver::registerClass(
                name, [name](platform::KeyedUnarchiver &coder) { return decodeSorter(coder, name); });
        return true;
    }();
    Q_UNUSED(registered);
}

int compareNames(const QString &a, const QString &b)
{
    static thread_local QCollator collator = [] {
        QCollator made = platform::makeCollator();
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b);
}

} // namespace

int WABCategorySorter::compare(const WABCategory *a, const WABCategory *b) const
{
    const bool aNone = a->isNoneCategory();
    const bool bNone = b->isNoneCategory();
    if (aNone || bNone)
        return aNone == bNone ? 0 : (aNone ? -1 : 1);
    int order = 0;
    if (m_key == Key::Name)
        order = compareNames(a->name(), b->name());
    else
        order = a->compare(b);
    if (order != 0)
        return order;
    return a->uniqueId().compare(b->uniqueId());
}

void WABCategorySorter::sort(QList<WABCategory *> &categories) const
{
    std::stable_sort(categories.begin(), categories.end(),
                     [this](const WABCategory *a, const WABCategory *b) { return compare(a, b) < 0; });
}

QByteArray WABCategorySorter::archived() const
{
    ArchivedSorter sorter;
    if (m_key == Key::Name) {
        sorter.className = kNameSorterClass;
        sorter.key = QStringLiteral("name");
        sorter.selector = QStringLiteral("localizedCaseInsensitiveCompare:");
    } else {
        sorter.className = kPlainSorterClass;
        sorter.key = QStringLiteral("index");
        sorter.selector = QStringLiteral("compare:");
    }
    return platform::KeyedArchiver::archivedDataWithRootObject(&sorter);
}

std::optional<WABCategorySorter> WABCategorySorter::fromArchive(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    registerDecoders();
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(
        data, { kNameSorterClass, kPlainSorterClass });
    const auto sorter = std::dynamic_pointer_cast<ArchivedSorter>(root.value<platform::CodingPtr>());
    if (!sorter)
        return std::nullopt;
    if (sorter->key == QLatin1String("name"))
        return nameSorter();
    if (sorter->key == QLatin1String("index"))
        return indexSorter();
    return std::nullopt;
}
