#include "WABEventCellLook.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WBRKEvent.h"
#include "WBRKSubscribeInfo.h"
#include "WBRKTypeTokens.h"
#include "WFKColorAdditions.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Painting.h"

namespace WABEventCellLook {

Settings Settings::fromUserDefaults()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    Settings settings;
    settings.colorBackground = defaults.boolForKey(QStringLiteral("WABLabelControllerColorBackground"));
    settings.brightness = defaults.objectForKey(QStringLiteral("WABLabelControllerColorBrightness")).toDouble();
    settings.colorIcon = defaults.boolForKey(QStringLiteral("WABLabelControllerColorIcon"));
    settings.colorText = defaults.boolForKey(QStringLiteral("WABLabelControllerColorText"));
    return settings;
}

Colour colourOf(const WBRKEvent *event, const WABCategoryController *categories)
{
    Colour colour;
    if (!event)
        return colour;
    if (const auto *info = qobject_cast<const WBRKSubscribeInfo *>(event->subscribeInfo())) {
        colour.subscribed = true;
        colour.noCategory = false;
        colour.color = WFKColorAdditions::colorWithHexadecimalCode(info->note());
        return colour;
    }
    if (!categories)
        return colour;
    // An empty or unknown id, or a category of another kind, finds the
    // "No Category" entry: named in the list, but it colours nothing.
    const QString id = event->primaryCategoryId();
    WABCategory *category = categories->categoryForUniqueId(id, WABCategory::eventCategoryType);
    if (!category)
        return colour;
    colour.categoryName = category->name();
    colour.category = category;
    if (id.isEmpty() || id == QLatin1String("0") || category == categories->noneCategory())
        return colour;
    colour.noCategory = false;
    colour.color = category->color();
    return colour;
}

std::optional<QColor> rowBackground(const Colour &colour, const Settings &settings)
{
    if (!settings.colorBackground || colour.noCategory || !colour.color.isValid())
        return std::nullopt;
    return WFKColorAdditions::highlightWithLevel(colour.color, settings.brightness);
}

QColor textColor(const Colour &colour, bool quickEdited, const Settings &settings)
{
    if (quickEdited)
        return platform::namedGray();
    if (!settings.colorText || !colour.color.isValid())
        return QColor(Qt::black);
    // A light colour would not read on white: it is darkened.
    const QColor &c = colour.color;
    const double white = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    return white > 0.6 ? WFKColorAdditions::shadowWithLevel(c, 0.4) : c;
}

QColor iconColor(const Colour &colour, const Settings &settings)
{
    if (colour.noCategory || !settings.colorIcon)
        return {};
    return colour.color;
}

QString typeFamily(const QString &type)
{
    // In the order the tokens are tested: the first that starts the type wins.
    static const QList<std::pair<QString, QString>> families{
        {kWBRKTypePhoneCall, QStringLiteral("PhoneCall")},
        {kWBRKTypePhoneCallConference, QStringLiteral("PhoneCallConference")},
        {kWBRKTypeSms, QStringLiteral("Sms")},
        {kWBRKTypeMms, QStringLiteral("Mms")},
        {kWBRKTypeFax, QStringLiteral("Fax")},
        {kWBRKTypeFaxInvoice, QStringLiteral("FaxInvoice")},
        {kWBRKTypeFaxEstimate, QStringLiteral("FaxEstimate")},
        {kWBRKTypeChat, QStringLiteral("Chat")},
        {kWBRKTypeChatAudio, QStringLiteral("ChatAudio")},
        {kWBRKTypeChatVideo, QStringLiteral("ChatVideo")},
        {kWBRKTypeMeeting, QStringLiteral("Meeting")},
        {kWBRKTypeBirthday, QStringLiteral("Birthday")},
        {kWBRKTypeAllDay, QStringLiteral("AllDay")},
        {kWBRKTypeEmail, QStringLiteral("Email")},
        {kWBRKTypeEmailing, QStringLiteral("Emailing")},
        {kWBRKTypeDocument, QStringLiteral("Document")},
        {kWBRKTypeDocumentInvoice, QStringLiteral("DocumentInvoice")},
        {kWBRKTypeDocumentEstimate, QStringLiteral("DocumentEstimate")},
        {kWBRKTypeDocumentParcel, QStringLiteral("DocumentParcel")},
        {kWBRKTypeNoneStar, QStringLiteral("NoTypeStar")},
        {kWBRKTypeNoneFlag, QStringLiteral("NoTypeFlag")},
        {kWBRKTypeNoneCurrency, QStringLiteral("NoTypeDollar")},
        {kWBRKTypeNoneFour, QStringLiteral("NoTypeFour")},
        {kWBRKTypeNoneFive, QStringLiteral("NoTypeFive")},
    };
    for (const auto &[token, family] : families)
        if (type.startsWith(token))
            return family;
    return {};
}

} // namespace WABEventCellLook
