#include "WCMKCallEditionController.h"

#include "WCMKContactsModuleSelection.h"

#include "WCMKConstants.h"
#include "WCMKDatePopUp.h"
#include "WCMKCoreRecord.h"
#include "WCMKKindPanel_p.h"
#include "WCMKTimeFields.h"
#include "WTKCompleteTextField.h"
#include "WTKTimeTextField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

WCMKCallEditionController::WCMKCallEditionController(QObject *parent)
    : WCMKRecordEditionProtocol(parent)
{
}

WCMKCallEditionController::~WCMKCallEditionController()
{
    delete m_panel;
}

QTabWidget *WCMKCallEditionController::editionView()
{
    if (m_panel)
        return m_panel;
    m_panel = new QTabWidget;
    m_phoneNumberField = WCMKKindPanel::numberField();
    m_phoneNumber = m_phoneNumberField->lineEdit();
    m_times = new WCMKTimeFields(true, this);
    connect(m_times, &WCMKTimeFields::edited, this, [this] {
        if (!m_loading)
            Q_EMIT documentEdited();
    });
    m_deviceType = WCMKKindPanel::popUp(kWCMKCallDeviceTypeProperty);
    m_callMode = WCMKKindPanel::popUp(kWCMKCallModeProperty);
    WCMKKindPanel::addFormPage(m_panel, QStringLiteral("Call"), QStringLiteral("Call"),
                               {{QStringLiteral("Phone Number"), m_phoneNumberField},
                                {QStringLiteral("Date"), m_times->date()},
                                {QStringLiteral("Start"), m_times->start()},
                                {QStringLiteral("End"), m_times->end()},
                                {QStringLiteral("Duration"), m_times->duration()},
                                {QStringLiteral("Device"), m_deviceType},
                                {QStringLiteral("Mode"), m_callMode}});
    WCMKKindPanel::watch(this, {m_phoneNumberField, m_times->date(), m_deviceType, m_callMode}, &m_loading);
    return m_panel;
}

bool WCMKCallEditionController::loadEditionViewWithRecord(WCMKCoreRecord *record)
{
    editionView();
    m_loading = true;
    QString number = record ? record->valueForProperty(kWCMKCallPhoneNumberProperty).toString() : QString();
    // Without a number of its own the call starts from the number of the
    // one contact selected in the contacts module.
    if (number.isEmpty())
        number = WCMKContactsModuleSelection::offeredPhoneNumber();
    m_phoneNumber->setText(number);
    m_times->load(record ? record->valueForProperty(kWCMKDateProperty).toDateTime() : QDateTime(),
                  record ? record->valueForProperty(kWCMKCallDurationProperty).toInt() : 0);
    WCMKKindPanel::selectStored(m_deviceType, record, kWCMKCallDeviceTypeProperty);
    WCMKKindPanel::selectStored(m_callMode, record, kWCMKCallModeProperty);
    m_loading = false;
    return true;
}

void WCMKCallEditionController::modifyRecordFromEditionViewValues(WCMKCoreRecord *record)
{
    editionView();
    WCMKKindPanel::storeText(record, kWCMKCallPhoneNumberProperty, m_phoneNumber->text());
    record->setValueForProperty(m_times->startDate(), kWCMKDateProperty);
    record->setValueForProperty(m_times->durationSeconds(), kWCMKCallDurationProperty);
    record->setValueForProperty(m_deviceType->currentIndex(), kWCMKCallDeviceTypeProperty);
    record->setValueForProperty(m_callMode->currentIndex(), kWCMKCallModeProperty);
}

QString WCMKCallEditionController::problemWithEditionViewValues() const
{
    return m_times ? m_times->problem() : QString();
}
