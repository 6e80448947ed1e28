#include "WABSmartListDatasource.h"

#include "WABKStrings.h"
#include "WABSmartListConversion.h"
#include "WABSmartListRuleTable.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKSmartListAllRowsView.h"
#include "WTKSmartListMaker.h"
#include "WTKSmartListRowController.h"

#include "platform/ui/Alert.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>

using namespace platform;

WABSmartListDatasource::WABSmartListDatasource(const QDateTime &now, QObject *parent)
    : WTKSmartListDatasource(WABSmartListRuleTable::createDefaultABArray(now), parent)
{
    WTKSmartListMaker *maker = smartListMaker();
    maker->setSmartTitleLabel(WABKLocalized(QStringLiteral("Smart Group Name:")));
    maker->setPopUpLeftLabel(WABKLocalized(QStringLiteral("Contains cards which match")));
    maker->setPopUpRightLabel(WABKLocalized(QStringLiteral("of the following conditions:")));
    maker->setWarningString(WABKLocalized(QStringLiteral("Smart Group cannot be edited in Apple AddressBook")));
    maker->setWarningImage(warningImage());
    // Rows come and go; their count fields are limited as they arrive.
    maker->smartListView()->contentView()->installEventFilter(this);
    limitIntervalFields();
}

WABSmartListDatasource::~WABSmartListDatasource() = default;

QImage WABSmartListDatasource::warningImage()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x21, 0x1c));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 3, 2, 7), 1, 1);
    p.drawEllipse(QRectF(7, 11, 2, 2));
    return image;
}

void WABSmartListDatasource::setEditionData(const ABSearchElement &element)
{
    const QVariantList rows = interpretSmartDataForEditing(QVariant::fromValue(element));
    setSmartListRowWithData(rows, WABSmartListConversion::matchesAll(element));
    WTKSmartListMaker *maker = smartListMaker();
    // The toolkit's rows find pop-up entries by "uid"; the Type entries
    // carry a "value" instead.
    const QList<WTKSmartListRowController *> editorRows = maker->rowsArray();
    for (qsizetype i = 0; i < rows.size() && i < editorRows.size(); ++i) {
        const QVariantMap wanted = rows.at(i).toMap().value(QStringLiteral("value")).toMap();
        if (wanted.contains(QStringLiteral("uid")) || !wanted.contains(QStringLiteral("value")))
            continue;
        const QVariantList entries =
            editorRows.at(i)->selectedComparison().value(QStringLiteral("popupvalues")).toList();
        for (qsizetype j = 0; j < entries.size(); ++j)
            if (entries.at(j).toMap().value(QStringLiteral("value")) == wanted.value(QStringLiteral("value")))
                editorRows.at(i)->selectPopUpItem(int(j));
    }
    limitIntervalFields();
    // What OK would write now; when it differs, the rows dropped something.
    const ABSearchElement shown = WABSmartListConversion::elementForRules(maker->rules());
    m_incomplete = !element.isNull() && shown.toMap() != element.toMap();
}

void WABSmartListDatasource::propertyActivated()
{
    smartListMaker()->propertyActivated();
}

QVariantList WABSmartListDatasource::interpretSmartDataForEditing(const QVariant &smartData)
{
    return WABSmartListConversion::rowsForElement(smartData.value<ABSearchElement>());
}

void WABSmartListDatasource::rulesSet()
{
    WABSmartListConversion::RuleError error = WABSmartListConversion::RuleError::None;
    m_lastElement = WABSmartListConversion::elementForRules(rules(), &error);
    if (error == WABSmartListConversion::RuleError::IntervalOutOfRange) {
        AlertRequest request;
        request.messageText = WABKLocalized(QStringLiteral("The smart group was not changed."));
        request.informativeText =
            WABKLocalized(QStringLiteral("An interval must be a whole number from 0 to %1.")).arg(
                WABSmartListConversion::kMaxIntervalCount);
        Alert::show(request, smartListMaker()->panel());
        return;
    }
    if (delegate() && !m_lastElement.isNull())
        delegate()->smartPanelClosedWithData(QVariant::fromValue(m_lastElement));
}

bool WABSmartListDatasource::shouldShowWarningForProperties(const QStringList &titles)
{
    if (m_incomplete)
        return true;
    const QStringList warned{QStringLiteral("Type"),
                             WCKLocalizedPropertyOrLabel(kWCKRatingProperty),
                             WCKLocalizedPropertyOrLabel(kWCKLabelProperty),
                             WCKLocalizedPropertyOrLabel(kWCKUnitTwoProperty),
                             WCKLocalizedPropertyOrLabel(kWCKUnitThreeProperty),
                             WCKLocalizedPropertyOrLabel(kWCKCustomFieldProperty),
                             WCKLocalizedPropertyOrLabel(kWCKIdceeProperty),
                             kABAddressCountryKey,
                             WCKLocalizedPropertyOrLabel(kABJobTitleProperty)};
    for (const QString &title : titles)
        if (warned.contains(title))
            return true;
    return false;
}

bool WABSmartListDatasource::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        limitIntervalFields();
    return WTKSmartListDatasource::eventFilter(watched, event);
}

void WABSmartListDatasource::limitIntervalFields()
{
    for (WTKSmartListRowController *row : smartListMaker()->rowsArray()) {
        QLineEdit *field = row->unitValueField();
        if (field && !field->validator())
            field->setValidator(new QIntValidator(0, int(WABSmartListConversion::kMaxIntervalCount), field));
    }
}
