#include "WABKListEditorLogic.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"

using namespace platform;

WABKListEditorFamily wabkPhoneFamily()
{
    WABKListEditorFamily f;
    f.property = kABPhoneProperty;
    f.notificationName = QStringLiteral("WABKContactPhoneHasChangedNotification");
    f.pasteboardType = QStringLiteral("WABKInternalPhonePboardType");
    f.pasteboardMime = QStringLiteral("application/x-wabk-internal-phone");
    f.columnPrefix = QStringLiteral("PHONE");
    f.homeLabels = {kABPhoneHomeLabel, kABPhoneMobileLabel, kABPhoneMainLabel, kABPhoneHomeFAXLabel,
                    kABPhonePagerLabel};
    f.workLabels = {kABPhoneWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhoneMainWorkLabel, kABPhoneWorkFAXLabel,
                    kWCKPhonePagerWorkLabel};
    f.popupLabels = f.homeLabels + f.workLabels;
    f.popupLabels << kABOtherLabel;
    f.titleOrder = {kABWorkLabel,          kABPhoneMobileLabel,      kABPhoneMainLabel,      kABPhoneHomeFAXLabel,
                    kABPhonePagerLabel,    kABPhoneHomeLabel,        kWCKPhoneMobileWorkLabel, kWCKPhoneMainWorkLabel,
                    kABPhoneWorkFAXLabel,  kWCKPhonePagerWorkLabel,  kABOtherLabel};
    return f;
}

WABKListEditorFamily wabkEmailFamily()
{
    WABKListEditorFamily f;
    f.property = kABEmailProperty;
    f.notificationName = QStringLiteral("WABKContactEmailHasChangedNotification");
    f.pasteboardType = QStringLiteral("WABKInternalEmailPboardType");
    f.pasteboardMime = QStringLiteral("application/x-wabk-internal-email");
    f.columnPrefix = QStringLiteral("MAIL");
    f.popupLabels = {kABEmailHomeLabel, kABEmailWorkLabel, kABOtherLabel};
    f.titleOrder = {kABWorkLabel, kABEmailHomeLabel, kABOtherLabel};
    f.workLabels = {kABEmailWorkLabel};
    f.homeLabels = {kABEmailHomeLabel};
    return f;
}

QString wabkTitleForLabel(const QString &label)
{
    return WCKLocalizedPropertyOrLabel(label);
}

QStringList wabkTitlesForLabels(const QStringList &labels)
{
    QStringList titles;
    titles.reserve(labels.size());
    for (const QString &label : labels)
        titles << wabkTitleForLabel(label);
    return titles;
}

QString wabkLabelForTitle(const WABKListEditorFamily &family, const QString &title)
{
    for (const QString &label : family.titleOrder) {
        if (wabkTitleForLabel(label) == title)
            return label;
    }
    return title;
}

WABKLabelGroup wabkGroupOfLabel(const WABKListEditorFamily &family, const QString &label)
{
    if (family.workLabels.contains(label))
        return WABKLabelGroup::Work;
    if (family.homeLabels.contains(label))
        return WABKLabelGroup::Home;
    return WABKLabelGroup::Other;
}

WABKLabelGroup wabkGroupOfTitle(const WABKListEditorFamily &family, const QString &title)
{
    if (wabkTitlesForLabels(family.workLabels).contains(title))
        return WABKLabelGroup::Work;
    if (wabkTitlesForLabels(family.homeLabels).contains(title))
        return WABKLabelGroup::Home;
    return WABKLabelGroup::Other;
}

QString wabkFilterLabelOfGroup(WABKLabelGroup group)
{
    switch (group) {
    case WABKLabelGroup::Work:
        return kABWorkLabel;
    case WABKLabelGroup::Home:
        return kABHomeLabel;
    case WABKLabelGroup::Other:
        break;
    }
    return kABOtherLabel;
}

bool wabkRowPassesFilter(const WABKListEditorFamily &family, const QString &label, const QString &filterLabel)
{
    if (filterLabel.isEmpty())
        return true;
    return filterLabel == wabkFilterLabelOfGroup(wabkGroupOfLabel(family, label));
}

WABKFilteredRows wabkFilterRows(const WABKListEditorFamily &family, const ABMultiValue &values,
                                const QString &filterLabel)
{
    WABKFilteredRows rows;
    const QString primary = values.primaryIdentifier();
    for (int i = 0; i < values.count(); ++i) {
        if (!wabkRowPassesFilter(family, values.labelAtIndex(i), filterLabel))
            continue;
        if (!primary.isEmpty() && values.identifierAtIndex(i) == primary)
            rows.primaryRow = int(rows.indexes.size());
        rows.indexes << i;
    }
    return rows;
}

WABKLabelChange wabkLabelChange(const WABKListEditorFamily &family, const QString &filterLabel,
                                const QString &title)
{
    if (filterLabel.isEmpty())
        return {WABKLabelChange::Unfiltered, {}};
    if (filterLabel != kABWorkLabel && filterLabel != kABHomeLabel && filterLabel != kABOtherLabel)
        return {WABKLabelChange::Ignored, {}};
    const QString target = wabkFilterLabelOfGroup(wabkGroupOfTitle(family, title));
    if (target == filterLabel)
        return {WABKLabelChange::Stays, {}};
    return {WABKLabelChange::MovesOut, target};
}

int wabkNavigationButtonForTarget(const QString &target)
{
    if (target == kABWorkLabel)
        return 2;
    if (target == kABOtherLabel)
        return 3;
    return 1;
}

QByteArray wabkEncodeListPayload(const QStringList &values)
{
    return PropertyList::write(QVariant(values), PlistFormat::Xml);
}

QByteArray wabkEncodeItemsPayload(const QVariantList &items)
{
    return PropertyList::write(QVariant(items), PlistFormat::Xml);
}

std::optional<QVariantList> wabkDecodeItemsPayload(const QByteArray &data, qsizetype maxCount)
{
    const QVariant root = PropertyList::read(data);
    if (root.typeId() != QMetaType::QVariantList && root.typeId() != QMetaType::QStringList)
        return std::nullopt;
    const QVariantList items = root.toList();
    if (items.size() > maxCount)
        return std::nullopt;
    return items;
}

std::optional<QStringList> wabkDecodeListPayload(const QByteArray &data, qsizetype maxCount)
{
    const auto items = wabkDecodeItemsPayload(data, maxCount);
    if (!items)
        return std::nullopt;
    QStringList values;
    for (const QVariant &item : *items) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        values << item.toString();
    }
    return values;
}

QString wabkPlainTextOfList(const QStringList &values)
{
    QString text;
    for (const QString &value : values)
        text += value + QLatin1Char('\n');
    return text;
}
