#include "WABAttachmentTable.h"

#include "platform/foundation/PropertyList.h"

#include <QFileInfo>

namespace {

constexpr WABAttachmentTable::Kind allKinds[] = {WABAttachmentTable::Kind::Contact, WABAttachmentTable::Kind::Task,
                                                 WABAttachmentTable::Kind::Event};

QStringList stringsOf(const QVariant &list)
{
    QStringList strings;
    if (list.typeId() != QMetaType::QVariantList && list.typeId() != QMetaType::QStringList)
        return strings;
    const QVariantList elements = list.toList();
    for (const QVariant &element : elements) {
        if (element.typeId() == QMetaType::QString)
            strings.append(element.toString());
    }
    return strings;
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

} // namespace

QString WABAttachmentTable::tableKey(Kind kind)
{
    switch (kind) {
    case Kind::Contact:
        return QStringLiteral("ContactsAttachments");
    case Kind::Task:
        return QStringLiteral("TasksAttachments");
    case Kind::Event:
        return QStringLiteral("EventsAttachments");
    }
    Q_UNREACHABLE();
    return {};
}

WABAttachmentTable::WABAttachmentTable()
{
    for (Kind kind : allKinds)
        m_root.insert(tableKey(kind), QVariantMap());
}

WABAttachmentTable::LoadResult WABAttachmentTable::load(const QString &path, QString *error)
{
    *this = WABAttachmentTable();
    if (!QFileInfo::exists(path))
        return LoadResult::Missing;
    QString problem;
    const QVariant content = platform::PropertyList::readFile(path, &problem);
    if (content.typeId() != QMetaType::QVariantMap) {
        if (error)
            *error = problem.isEmpty() ? QStringLiteral("%1 does not hold a dictionary").arg(path) : problem;
        return LoadResult::Unreadable;
    }
    m_root = content.toMap();
    for (Kind kind : allKinds) {
        if (m_root.value(tableKey(kind)).typeId() != QMetaType::QVariantMap)
            m_root.insert(tableKey(kind), QVariantMap());
    }
    return LoadResult::Loaded;
}

bool WABAttachmentTable::save(const QString &path, QString *error) const
{
    return platform::PropertyList::writeFile(path, m_root, platform::PlistFormat::Xml, error);
}

QStringList WABAttachmentTable::items(Kind kind, const QString &uniqueId) const
{
    const QVariantMap entry = m_root.value(tableKey(kind)).toMap().value(uniqueId).toMap();
    QStringList result = stringsOf(entry.value(allAttachmentsTitle));
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        if (it.key() == allAttachmentsTitle || !isList(it.value()))
            continue;
        for (const QString &item : stringsOf(it.value())) {
            if (!result.contains(item))
                result.append(item);
        }
    }
    return result;
}

void WABAttachmentTable::setItems(Kind kind, const QString &uniqueId, const QStringList &items)
{
    QVariantMap table = m_root.value(tableKey(kind)).toMap();
    QVariantMap entry = table.value(uniqueId).toMap();
    // Lists under older titles now live under the fixed one.
    for (auto it = entry.begin(); it != entry.end();) {
        if (isList(it.value()))
            it = entry.erase(it);
        else
            ++it;
    }
    entry.insert(allAttachmentsTitle, QVariant(items));
    table.insert(uniqueId, entry);
    m_root.insert(tableKey(kind), table);
}

int WABAttachmentTable::add(Kind kind, const QString &uniqueId, const QString &item)
{
    QStringList list = items(kind, uniqueId);
    if (!list.contains(item))
        list.append(item);
    setItems(kind, uniqueId, list);
    return int(list.size());
}

int WABAttachmentTable::remove(Kind kind, const QString &uniqueId, const QString &item)
{
    const QVariantMap table = m_root.value(tableKey(kind)).toMap();
    if (!table.contains(uniqueId))
        return 0;
    QStringList list = items(kind, uniqueId);
    list.removeAll(item);
    setItems(kind, uniqueId, list);
    return int(list.size());
}

void WABAttachmentTable::clear(Kind kind, const QString &uniqueId)
{
    QVariantMap table = m_root.value(tableKey(kind)).toMap();
    if (table.remove(uniqueId))
        m_root.insert(tableKey(kind), table);
}
