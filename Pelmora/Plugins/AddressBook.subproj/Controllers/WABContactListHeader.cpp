#include "WABContactListHeader.h"

#include "AddressValueTransformer.h"
#include "WABBrowserArtwork.h"
#include "WCKOrganizationGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "Pelmora/Controllers/WABStringTables.h"

std::optional<WABContactListHeader::Content> WABContactListHeader::contentForNode(const WFKNodePtr &node,
                                                                                   WCKOrganizationGroup *enterprise)
{
    if (!node)
        return std::nullopt;
    if (enterprise) {
        const WCKPersonPtr card = enterprise->orgContact();
        Content content;
        content.title = card ? card->displayOrganizationAndUnitName() : QString();
        // The primary address on one line, "No Address" without one.
        content.subtitle = AddressValueTransformer().transformedValue(
            card ? card->valueForProperty(platform::kABAddressProperty) : QVariant());
        const QByteArray picture = card ? card->imageData() : QByteArray();
        content.image = QImage::fromData(picture);
        if (content.image.isNull())
            content.image = WABBrowserArtwork::organizationImage();
        return content;
    }
    const QVariantMap data = node->nodeData().toMap();
    if (!data.value(QStringLiteral("isStepOrProject")).toBool())
        return std::nullopt;
    Content content;
    content.image = WABBrowserArtwork::projectImage();
    content.subtitle = data.value(QStringLiteral("Description")).toString();
    // The project's summary as stored; a step other than the whole process
    // is named after its project and itself.
    const QString project = data.value(QStringLiteral("projectSummary")).toString();
    const bool step = data.contains(QStringLiteral("stepObjectID"));
    content.title = step && !data.value(QStringLiteral("entireStep")).toBool()
                        ? QStringLiteral("%1 - %2").arg(project, data.value(QStringLiteral("stepSummary")).toString())
                        : project;
    return content;
}

WABContactListHeader::WABContactListHeader(QWidget *parent)
    : WABListHeaderView(abString("Show Details"), parent)
{
}
