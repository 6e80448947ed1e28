#include "WABComCenterSmartFilter.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

platform::CodingPtr decodeFilter(platform::KeyedUnarchiver &coder)
{
    auto node = std::make_shared<WABComCenterSmartFilter>();
    coder.setDecodedObject(node);
    node->initWithCoder(coder);
    return node;
}

const bool s_registered = (WABComCenterSmartFilter::registerArchiveClasses(), true);

QVariantMap rule(const QString &key, int comparison, const QVariant &value = {})
{
    QVariantMap rule{{QStringLiteral("key"), key}, {QStringLiteral("comparison_key"), comparison}};
    if (value.isValid())
        rule.insert(QStringLiteral("value"), value);
    return rule;
}

QVariantMap choice(const QString &title, const QString &uid)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("uid"), uid}};
}

} // namespace

WABComCenterSmartFilterPtr WABComCenterSmartFilter::filterWithData(const QVariantMap &data)
{
    return std::make_shared<WABComCenterSmartFilter>(QVariant(data));
}

QString WABComCenterSmartFilter::archiveClassName() const
{
    return QStringLiteral("WABComCenterSmartFilter");
}

QStringList WABComCenterSmartFilter::archiveSuperclassNames() const
{
    return {QStringLiteral("WABSmartGroup"), QStringLiteral("WFKNode2"), QStringLiteral("WFKNode")};
}

void WABComCenterSmartFilter::encodeWithCoder(platform::KeyedArchiver &coder) const
{
    // The search text belongs to this run only, and the icon is drawn.
    QVariantMap data = nodeData().toMap();
    data.remove(QStringLiteral("Search"));
    data.remove(QStringLiteral("Image"));
    WFKNode2 stored{QVariant(data)};
    stored.WFKNode::encodeWithCoder(coder);
}

void WABComCenterSmartFilter::registerArchiveClasses()
{
    platform::KeyedUnarchiver::registerClass(QStringLiteral("WABComCenterSmartFilter"), decodeFilter);
}

WFKNodePtr WABComCenterSmartFilter::makeNodeWithData(const QVariant &data) const
{
    return std::make_shared<WABComCenterSmartFilter>(data);
}

QString WABComCenterSmartFilter::name() const
{
    return nodeData().toMap().value(QStringLiteral("Name")).toString();
}

QString WABComCenterSmartFilter::predicateFormat() const
{
    return nodeData().toMap().value(QStringLiteral("Predicate")).toString();
}

QVariantMap WABComCenterSmartFilter::userInfo() const
{
    return nodeData().toMap().value(QStringLiteral("UserInfo")).toMap();
}

QList<WABComCenterSmartFilterPtr> WABComCenterSmartFilter::defaultFilters()
{
    const auto make = [](const char *name, const QString &predicate, int conjonction, const QVariantList &rules,
                         const char *tooltip) {
        return filterWithData({
            {QStringLiteral("Name"), comString(name)},
            {QStringLiteral("Number"), 0},
            {QStringLiteral("Predicate"), predicate},
            {QStringLiteral("UserInfo"),
             QVariantMap{{QStringLiteral("Conjonction"), conjonction}, {QStringLiteral("InterpretedRules"), rules}}},
            {QStringLiteral("isSelectable"), true},
            {QStringLiteral("Tooltip"), comString(tooltip)},
        });
    };
    return {
        make("Today's Communications", QStringLiteral("date >= $0_start AND date <= $0_end"), 0,
             {rule(QStringLiteral("date"), 12)}, "List all communications that are dated as Today"),
        make("Modified in last 10 days",
             QStringLiteral("modificationDate >= $-10_start AND modificationDate <= $0_end"), 1,
             {rule(QStringLiteral("modificationDate"), 4, QStringLiteral("0")),
              rule(QStringLiteral("modificationDate"), 2, QStringLiteral("-10"))},
             "List all communications that have been modified in the last 10 days"),
        make("Last 15 days phone calls", QStringLiteral("(date >= $-15_start) AND (entity.name == \"Call\")"), 1,
             {rule(QStringLiteral("date"), 2, QStringLiteral("-15")),
              rule(QStringLiteral("entity.name"), 0, choice(comString("Phone Call"), QStringLiteral("Call")))},
             "List all phone calls dated in the last 15 days"),
        make("Sent emails of the last 3 days",
             QStringLiteral("(date >= $-3_start) AND (direction == 1) AND (entity.name == \"Email\")"), 1,
             {rule(QStringLiteral("date"), 2, QStringLiteral("-3")), rule(QStringLiteral("direction"), 101),
              rule(QStringLiteral("entity.name"), 0, choice(comString("Email"), QStringLiteral("Email")))},
             "List all emails send in the last 3 days"),
    };
}

QList<WABComCenterSmartFilterPtr> WABComCenterSmartFilter::readFile(const QString &path, ReadStatus *status,
                                                                    QString *error)
{
    const auto fail = [&](ReadStatus result, const QString &message) {
        if (status)
            *status = result;
        if (error)
            *error = message;
        return QList<WABComCenterSmartFilterPtr>{};
    };
    if (!QFileInfo::exists(path))
        return fail(ReadStatus::Missing, {});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ReadStatus::Unreadable, file.errorString());
    if (file.size() > kMaxFileSize)
        return fail(ReadStatus::Unreadable, QStringLiteral("the file is too large"));
    QString why;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(
        file.readAll(), {QStringLiteral("WABComCenterSmartFilter")}, &why);
    if (!root.isValid() || root.typeId() != QMetaType::QVariantList)
        return fail(ReadStatus::Unreadable, why.isEmpty() ? QStringLiteral("the file holds no list of filters") : why);
    QList<WABComCenterSmartFilterPtr> filters;
    for (const QVariant &item : root.toList()) {
        auto filter = std::dynamic_pointer_cast<WABComCenterSmartFilter>(item.value<platform::CodingPtr>());
        if (!filter || filter->nodeData().typeId() != QMetaType::QVariantMap)
            return fail(ReadStatus::Unreadable, QStringLiteral("the list holds something other than a filter"));
        filter->mutableDataMap()->insert(QStringLiteral("isSelectable"), true);
        filters << filter;
    }
    if (status)
        *status = ReadStatus::Read;
    return filters;
}

bool WABComCenterSmartFilter::writeFile(const QList<WABComCenterSmartFilterPtr> &filters, const QString &path,
                                        QString *error)
{
    QVariantList root;
    for (const WABComCenterSmartFilterPtr &filter : filters)
        root << QVariant::fromValue<platform::CodingPtr>(filter);
    const QByteArray data = platform::KeyedArchiver::archivedDataWithRootObject(root, platform::PlistFormat::Binary, error);
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString WABComCenterSmartFilter::keepAside(const QString &path)
{
    QString aside = path + QStringLiteral(".unreadable");
    if (QFileInfo::exists(aside))
        aside = path + QStringLiteral(".unreadable-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    return QFile::rename(path, aside) ? aside : QString();
}
