#include "WABListDisplay.h"

#include "WBRKCalendarElement.h"
#include "WTKViewArtwork.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QPainter>

WABListDisplaySettings WABListDisplaySettings::fromUserDefaults()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    WABListDisplaySettings settings;
    settings.strikeCompletedTasks = defaults.boolForKey(QStringLiteral("TaskStripped"));
    settings.strikeCancelledTasks = defaults.boolForKey(QStringLiteral("3.2_TaskCancelledStripped"));
    settings.lightenCompletedTasks = defaults.boolForKey(QStringLiteral("TaskLightened"));
    settings.lightenCancelledTasks = defaults.boolForKey(QStringLiteral("3.2_TaskCancelledLightened"));
    settings.warnFromStartDate = defaults.integerForKey(QStringLiteral("WarningDateRef")) != 0;
    settings.strikePastEvents = defaults.boolForKey(QStringLiteral("EventStripped"));
    settings.strikeCancelledEvents = defaults.boolForKey(QStringLiteral("3.8_EventCancelledStriked"));
    return settings;
}

WABListRowSize WABListRowSize::forSetting(const QString &setting)
{
    if (setting.isEmpty() || setting == QLatin1String("0"))
        return { 11, 18 };
    if (setting == QLatin1String("1"))
        return { 13, 20 };
    return { 15, 24 };
}

WABListDisplay::EditAnswer WABListDisplay::shouldEditColumn(const WBRKCalendarElement *record,
                                                            const QString &column,
                                                            const QString &informativeKey) const
{
    if (!record || !editableColumns().contains(column))
        return EditAnswer::NotEditable;
    if (record->isInvitation()) {
        platform::AlertRequest request;
        const QString table = stringsTable();
        request.messageText = platform::localizedString(invitationMessageKey(), table);
        request.informativeText = platform::localizedString(
            informativeKey.isEmpty() ? invitationInformativeKey() : informativeKey, table);
        request.buttons = { platform::localizedString(QStringLiteral("OK"), table) };
        // Raised from a table callback: no nested event loop here.
        platform::Alert::show(request, nullptr);
        return EditAnswer::RefusedInvitation;
    }
    return EditAnswer::Editable;
}

bool WABListDisplay::shouldTypeSelect(const std::optional<QString> &sortColumn) const
{
    return sortColumn && !nonTypeSelectColumns().contains(*sortColumn);
}

QImage WABListDisplay::labelOnImage(const QImage &image, const QColor &color, bool colorIconsEnabled)
{
    if (!color.isValid() || !colorIconsEnabled)
        return image;
    // The dot sits in the icon's lower right, where every list of the application draws it.
    return dotOnImage(image, color, QRectF(7, 7, 9, 9));
}

QImage WABListDisplay::dotOnImage(const QImage &icon, const QColor &color, const QRectF &dot, qreal opacity,
                                  const QImage &gloss)
{
    QImage result(16, 16, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRect(0, 0, 16, 16), icon);
    painter.setPen(Qt::NoPen);
    QColor fill = color;
    fill.setAlphaF(float(fill.alphaF() * opacity));
    painter.setBrush(fill);
    painter.drawEllipse(dot);
    painter.drawImage(dot, gloss.isNull() ? WTKViewArtwork::toolkitImage(QStringLiteral("Mask.tiff")) : gloss,
                      QRectF(0, 0, 9, 9));
    return result;
}
