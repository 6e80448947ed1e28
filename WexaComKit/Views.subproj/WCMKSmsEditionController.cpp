#include "WCMKSmsEditionController.h"

#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"
#include "WCMKDatePopUp.h"
#include "WCMKKindPanel_p.h"
#include "WTKCompleteTextField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

WCMKSmsEditionController::WCMKSmsEditionController(QObject *parent)
    : WCMKRecordEditionProtocol(parent)
{
}

WCMKSmsEditionController::~WCMKSmsEditionController()
{
    delete m_panel;
}

QTabWidget *WCMKSmsEditionController::editionView()
{
    if (m_panel)
        return m_panel;
    m_panel = new QTabWidget;
    m_phoneNumberField = WCMKKindPanel::numberField();
    m_phoneNumber = m_phoneNumberField->lineEdit();
    m_date = WCMKKindPanel::datePopUp();
    m_deviceType = WCMKKindPanel::popUp(kWCMKSmsDeviceTypeProperty);
    m_smsType = WCMKKindPanel::popUp(kWCMKSmsTypeProperty);
    m_content = new QPlainTextEdit;
    WCMKKindPanel::addFormPage(m_panel, QStringLiteral("Sms"), QStringLiteral("SMS"),
                               {{QStringLiteral("Phone Number"), m_phoneNumberField},
                                {QStringLiteral("Date"), m_date},
                                {QStringLiteral("Device"), m_deviceType},
                                {QStringLiteral("Type"), m_smsType},
                                {QStringLiteral("Content"), m_content}});
    WCMKKindPanel::watch(this, {m_phoneNumberField, m_date, m_deviceType, m_smsType, m_content}, &m_loading);
    return m_panel;
}

bool WCMKSmsEditionController::loadEditionViewWithRecord(WCMKCoreRecord *record)
{
    editionView();
    m_loading = true;
    m_phoneNumber->setText(record ? record->valueForKey(QStringLiteral("phoneNumber")).toString() : QString());
    if (record && record->valueForKey(QStringLiteral("content")).isValid())
        m_content->setPlainText(record->valueForKey(QStringLiteral("content")).toString());
    m_date->showMoment(record ? record->valueForProperty(kWCMKDateProperty).toDateTime() : QDateTime());
    const auto select = [record](QComboBox *box, const char *key) {
        const int index = record ? record->valueForKey(QString::fromLatin1(key)).toInt() : 0;
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
    };
    select(m_deviceType, "deviceType");
    select(m_smsType, "type");
    m_loading = false;
    return true;
}

QString WCMKSmsEditionController::problemWithEditionViewValues() const
{
    if (m_date && !m_date->date().isValid())
        return WCMKLocalized(QStringLiteral("The communication needs a date."));
    return {};
}

void WCMKSmsEditionController::modifyRecordFromEditionViewValues(WCMKCoreRecord *record)
{
    editionView();
    record->setValueForKey(m_phoneNumber->text().isEmpty() ? QVariant() : QVariant(m_phoneNumber->text()),
                           QStringLiteral("phoneNumber"));
    record->setValueForProperty(m_date->moment(), kWCMKDateProperty);
    record->setValueForKey(m_deviceType->currentIndex(), QStringLiteral("deviceType"));
    record->setValueForKey(m_smsType->currentIndex(), QStringLiteral("type"));
    record->setValueForKey(m_content->toPlainText(), QStringLiteral("content"));
}
