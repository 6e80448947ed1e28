#include "WCMKDetailsLayout.h"

#include "WCMKConstants.h"

namespace WCMKDetailsLayout {

namespace {

QList<QPair<QString, int>> numbered(const QStringList &titles)
{
    QList<QPair<QString, int>> items;
    for (int i = 0; i < titles.size(); ++i)
        items.append({titles[i], i});
    return items;
}

} // namespace

QList<QPair<QString, int>> popUpItems(const QString &key)
{
    if (key == kWCMKDirectionProperty)
        return numbered({QStringLiteral("Incoming"), QStringLiteral("Outgoing")});
    if (key == kWCMKChatTypeProperty)
        return numbered({QStringLiteral("Text"), QStringLiteral("Audio"), QStringLiteral("Video")});
    if (key == kWCMKFaxDeviceTypeProperty)
        return numbered({QStringLiteral("Dedicated Fax"), QStringLiteral("Modem/Fax"), QStringLiteral("Cellular Phone")});
    if (key == kWCMKCallDeviceTypeProperty)
        return numbered({QStringLiteral("Phone"), QStringLiteral("Modem/Fax"), QStringLiteral("Cellular Phone"),
                         QStringLiteral("Ovolab Phlink"), QStringLiteral("Skype"), QStringLiteral("SIP")});
    if (key == kWCMKCallModeProperty)
        return numbered({QStringLiteral("None"), QStringLiteral("Calling Out"), QStringLiteral("Answered"),
                         QStringLiteral("Closed"), QStringLiteral("Busy"), QStringLiteral("Missed"),
                         QStringLiteral("Declined"), QStringLiteral("Left Message")});
    if (key == kWCMKDocumentPrivacyProperty)
        return numbered({QStringLiteral("Public"), QStringLiteral("Restricted"), QStringLiteral("Do not diffuse"),
                         QStringLiteral("Top secret")});
    if (key == kWCMKSmsTypeProperty)
        return numbered({QStringLiteral("Text"), QStringLiteral("Multimedia")});
    if (key == kWCMKSmsDeviceTypeProperty)
        return numbered({QStringLiteral("Phone"), QStringLiteral("Bluetooth"), QStringLiteral("Pager"),
                         QStringLiteral("Other")});
    return {};
}

QList<KeyStop> keyLoopForEntity(const QString &entity)
{
    const auto c = [](const QString &key) { return KeyStop{KeyStop::Control, key}; };
    const auto date = [](const QString &key) { return KeyStop{KeyStop::DateRow, key}; };
    const auto duration = [](const QString &key) { return KeyStop{KeyStop::DurationRow, key}; };
    const KeyStop subject = c(kWCMKSubjectProperty);
    const KeyStop categories = c(kWCMKCategoryProperty);
    const KeyStop mainDate = date(kWCMKDateProperty);
    const KeyStop comment = c(kWCMKCommentProperty);
    if (entity == QLatin1String("Call"))
        return {subject, c(kWCMKCallPhoneNumberProperty), categories, mainDate, duration(kWCMKCallDurationProperty),
                c(kWCMKCallDeviceNameProperty), c(kWCMKCallDeviceTypeProperty), c(kWCMKCallModeProperty), comment};
    if (entity == QLatin1String("Chat"))
        return {subject, categories, mainDate, duration(kWCMKChatDurationProperty), c(kWCMKChatTypeProperty),
                c(kWCMKChatLogFilePathProperty), comment};
    if (entity == QLatin1String("Document"))
        return {subject, c(kWCMKDocumentTitleProperty), categories, mainDate, date(kWCMKDocumentSendingDateProperty),
                date(kWCMKDocumentReceptionDateProperty), c(kWCMKDocumentPrivacyProperty),
                c(kWCMKDocumentRevisionProperty), c(kWCMKDocumentRegisteredProperty), comment};
    if (entity == QLatin1String("Sms"))
        return {subject, c(kWCMKSmsPhoneNumberProperty), categories, mainDate, c(kWCMKSmsTypeProperty),
                c(kWCMKSmsDeviceTypeProperty), comment};
    if (entity == QLatin1String("Fax"))
        return {subject, c(kWCMKDocumentTitleProperty), categories, mainDate, c(kWCMKFaxPhoneNumberProperty),
                c(kWCMKFaxDeviceTypeProperty), comment};
    return {comment, subject};
}

bool keyLoopCloses(const QString &entity)
{
    static const QStringList closing{QStringLiteral("Call"), QStringLiteral("Chat"), QStringLiteral("Document"),
                                     QStringLiteral("Sms"), QStringLiteral("Fax")};
    return closing.contains(entity);
}

QRect scrollFrame(const QSize &viewSize, bool showsMessagePanel)
{
    const int panel = showsMessagePanel ? kMessagePanelHeight : 0;
    return QRect(0, 0, viewSize.width(), viewSize.height() - panel);
}

QRect messageButtonFrame(int panelWidth, int buttonWidth)
{
    // 4 points from the panel's bottom, 24 high, in a 34-point panel.
    return QRect(panelWidth - buttonWidth - 15, kMessagePanelHeight - 4 - 24, buttonWidth, 24);
}

QRect messageLabelFrame(int panelWidth, int buttonWidth)
{
    return QRect(10, 0, panelWidth - buttonWidth - 15, kMessagePanelHeight);
}

} // namespace WCMKDetailsLayout
