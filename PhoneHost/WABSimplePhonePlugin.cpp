#include "WABSimplePhonePlugin.h"

#include "WABOutgoingCallController.h"

#include "WCMKConstants.h"
#include "WCMKCoreCall.h"

#include "platform/foundation/LocalizedString.h"

#include <QPainter>
#include <QPainterPath>

WABSimplePhonePlugin::WABSimplePhonePlugin(const QString &uniqueId, const QString &nameKey,
                                           const QString &stringsTable, const QString &prefixKey, const QIcon &icon)
    : m_table(stringsTable)
{
    setUniqueId(uniqueId);
    setName(localized(nameKey));
    setIcon(icon);
    setPrefixDefaultsKey(prefixKey);
}

QString WABSimplePhonePlugin::localized(const QString &key) const
{
    return platform::localizedString(key, m_table);
}

QString WABSimplePhonePlugin::status() const
{
    return localized(QStringLiteral("Available"));
}

void WABSimplePhonePlugin::terminateCall()
{
    WABPhonePluginBase::terminateCall();
    WABOutgoingCallController::sharedInstance()->pluginDidFinishConversation(this, calledContact(), dialedNumber());
}

void WABSimplePhonePlugin::setDeviceType(int deviceType)
{
    if (WCMKCoreCall *call = currentCall())
        call->setValueForProperty(deviceType, kWCMKCallDeviceTypeProperty);
}

void WABSimplePhonePlugin::reportBeginDialing(const QString &labelUid)
{
    WABOutgoingCallController::sharedInstance()->pluginDidBeginDialing(this, calledContact(), labelUid,
                                                                       phoneNumberPrefix() + dialedNumber());
}

QIcon WABPhonePluginIcon(const QColor &colour, const QString &word)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(115));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
    // The handset: two ear pieces joined by a handle.
    QPainterPath handset;
    handset.moveTo(16, 14);
    handset.cubicTo(10, 20, 10, 28, 16, 34);
    handset.moveTo(48, 14);
    handset.cubicTo(54, 20, 54, 28, 48, 34);
    handset.moveTo(16, 14);
    handset.quadTo(32, 6, 48, 14);
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(handset);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 36, 64, 24), Qt::AlignCenter, word);
    return QIcon(pixmap);
}
