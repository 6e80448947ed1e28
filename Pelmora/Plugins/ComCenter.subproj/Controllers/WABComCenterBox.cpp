#include "WABComCenterBox.h"

#include "WCMKRecordManager.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

#include <algorithm>

QList<WABComCenterBox> WABComCenterBox::boxesForSource(const QString &source)
{
    QList<WABComCenterBox> boxes;
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    for (const QString &label : manager->labelsForSource(source)) {
        const QString key = manager->nicerLabelForSource(source, label);
        boxes << WABComCenterBox{source, label,
                                 platform::localizedString(key.isEmpty() ? label : key, QStringLiteral("ComStrings")),
                                 manager->imageForSource(source, label)};
    }
    return boxes;
}

QList<WABComCenterBox> WABComCenterBox::arrangeLabels(QList<WABComCenterBox> boxes)
{
    if (boxes.size() < 4)
        return boxes;
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(boxes.begin() + 3, boxes.end(), [&collator](const WABComCenterBox &a, const WABComCenterBox &b) {
        return collator.compare(a.nicerLabel, b.nicerLabel) < 0;
    });
    return boxes;
}
