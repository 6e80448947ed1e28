#include "WABContactListHeader.h"

#include "WABBrowserArtwork.h"
#include "WCKMultiValue.h"
#include "WCKOrganizationGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "Pelmora/Controllers/WABStringTables.h"

namespace {

// The primary postal address on one line.
QString addressLine(const WCKPersonPtr &card)
{
    const auto addresses = card ? WCKMultiValue::fromVariant(card->valueForProperty(platform::kABAddressProperty))
                                : std::nullopt;
    if (!addresses)
        return {};
    const QString text = WCKPerson::prettyPrintFormattedAddress(WCKMultiValue::primaryValue(*addresses).toMap());
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(QStringLiteral(", "));
}

} // namespace

std::optional<WABContactListHeader::Content> WABContactListHeader::contentForNode(const WFKNodePtr &node,
                                                                                   WCKOrganizationGroup *enterprise)
{
    if (!node)
        return std::nullopt;
    if (enterprise) {
        const WCKPersonPtr card = enterprise->orgContact();
        Content content;
        content.title = card ? card->displayOrganizationAndUnitName() : QString();
        content.subtitle = addressLine(card);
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
    content.title = data.value(QStringLiteral("Name")).toString();
    // A step other than the whole process is named after its project too.
    const bool step = data.contains(QStringLiteral("stepObjectID"));
    if (step && !data.value(QStringLiteral("entireStep")).toBool()) {
        const WFKNodePtr project = node->nodeParent();
        const QString projectName = project ? project->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
        if (!projectName.isEmpty())
            content.title = QStringLiteral("%1 - %2").arg(projectName, content.title);
    }
    return content;
}

WABContactListHeader::WABContactListHeader(QWidget *parent)
    : WABListHeaderView(abString("Show Details"), parent)
{
}
