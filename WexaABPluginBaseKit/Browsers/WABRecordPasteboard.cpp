#include "WABRecordPasteboard.h"

#include "platform/foundation/PropertyList.h"

#include <QMimeData>
#include <QVariantList>

namespace WABRecordPasteboard {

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

} // namespace WABRecordPasteboard
