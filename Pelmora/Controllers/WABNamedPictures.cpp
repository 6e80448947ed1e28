#include "WABNamedPictures.h"

#include "WABFilterRowArtwork.h"
#include "WABKPeoplePicker.h"
#include "WABLinkOverlay.h"
#include "WABModuleRegistration.h"
#include "WABShellArtwork.h"
#include "WABSourceListDelegate.h"

#include "WFKImageAdditions.h"

#include <QPainter>

namespace WABNamedPictures {

QStringList names()
{
    return {QStringLiteral("Person16"),     QStringLiteral("Me16"),     QStringLiteral("Company16"),
            QStringLiteral("Group16"),      QStringLiteral("SmartGroup16"), QStringLiteral("onetask"),
            QStringLiteral("oneevent"),     QStringLiteral("SingleCard"), QStringLiteral("MultipleCards32"),
            QStringLiteral("link.tiff"),    QStringLiteral("linkhighlighted.tiff"),
            QStringLiteral("ComCenterPhone"), QStringLiteral("ComCenterFax"), QStringLiteral("ComCenterEmail"),
            QStringLiteral("ComCenterDoc"), QStringLiteral("ComCenterChat"), QStringLiteral("ComCenterSms")};
}

QImage image(const QString &name)
{
    if (name == QLatin1String("Group16") || name == QLatin1String("SmartGroup16"))
        return WABSourceListDelegate::iconImage(name, QColor());
    // The cards a drag of contacts or of groups shows, as the people
    // pickers draw them.
    if (name == QLatin1String("SingleCard"))
        return WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts);
    if (name == QLatin1String("MultipleCards32"))
        return WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllGroups);
    // The drop area of a communication's link table, still and marching.
    if (name == QLatin1String("link.tiff") || name == QLatin1String("linkhighlighted.tiff"))
        return WABLinkOverlay::linkImage(name == QLatin1String("linkhighlighted.tiff"));
    if (name == QLatin1String("onetask") || name == QLatin1String("oneevent")
        || name.startsWith(QLatin1String("ComCenter")))
        return WABShellArtwork::image(name);
    if (names().contains(name))
        return WABFilterRowArtwork::image(name);
    return {};
}

void registerAll()
{
    for (const QString &name : names())
        WFKImageAdditions::setNamedImageMaker(name, [name] { return image(name); });
}

} // namespace WABNamedPictures

PELMORA_REGISTER_MODULE(WABNamedPictures, WABNamedPictures::registerAll)
