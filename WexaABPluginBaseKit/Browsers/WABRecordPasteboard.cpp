#include "WABRecordPasteboard.h"

#include "platform/foundation/PropertyList.h"

#include <QMimeData>
#include <QVariantList>

namespace WABRecordPasteboard {

namespace {

std::optional<QStringList> stringList(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = value.toList();
    if (list.size() > maximumRecords)
        return std::nullopt;
    QStringList strings;
    for (const QVariant &entry : list) {
        if (entry.typeId() != QMetaType::QString || entry.toString().size() > maximumTextLength)
            return std::nullopt;
        strings << entry.toString();
    }
    return strings;
}

} // namespace

QMimeData *mimeData(const QList<Entry> &entries, const QString &icsType, const QString &categoryType)
{
    QString text;
    QVariantList icsTexts;
    QVariantList categories;
    for (const Entry &entry : entries) {
        text += entry.text;
        if (entry.ics.isEmpty())
            continue;
        icsTexts << entry.ics;
        // The property list has no null: an empty text stands for none.
        categories << entry.categoryId;
    }
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(icsType, platform::PropertyList::write(icsTexts, platform::PlistFormat::Xml));
    if (!categoryType.isEmpty())
        data->setData(categoryType, platform::PropertyList::write(categories, platform::PlistFormat::Xml));
    return data;
}

std::optional<Lists> read(const QMimeData *data, const QString &icsType, const QString &categoryType)
{
    if (!data || !data->hasFormat(icsType))
        return std::nullopt;
    const std::optional<QStringList> texts = stringList(platform::PropertyList::read(data->data(icsType)));
    if (!texts)
        return std::nullopt;
    Lists lists{*texts, std::nullopt};
    if (!categoryType.isEmpty() && data->hasFormat(categoryType)) {
        lists.categoryIds = stringList(platform::PropertyList::read(data->data(categoryType)));
        if (!lists.categoryIds)
            return std::nullopt;
    }
    return lists;
}

} // namespace WABRecordPasteboard
