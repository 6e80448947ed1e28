#include "WCMKFaxEditionController.h"

#include "WCMKContactsModuleSelection.h"

#include "platform/addressbook/ABGlobals.h"

#include "WCMKConstants.h"
#include "WCMKCoreFax.h"
#include "WCMKDatePopUp.h"
#include "WCMKEditionSaving.h"
#include "WCMKKindPanel_p.h"
#include "WTKCompleteTextField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

WCMKFaxEditionController::WCMKFaxEditionController(QObject *parent)
    : WCMKDocumentEditionController(parent)
{
}

void WCMKFaxEditionController::buildKindPage()
{
    m_faxDate = WCMKKindPanel::datePopUp();
    m_faxNumberField = WCMKKindPanel::numberField();
    m_faxNumber = m_faxNumberField->lineEdit();
    m_faxName = new QLineEdit;
    m_faxType = WCMKKindPanel::popUp(kWCMKFaxDeviceTypeProperty);
    WCMKKindPanel::addFormPage(m_panel, QStringLiteral("Fax"), QStringLiteral("Fax"),
                               {{QStringLiteral("Date"), m_faxDate},
                                {QStringLiteral("Fax Number"), m_faxNumberField},
                                {QStringLiteral("Device Name"), m_faxName},
                                {QStringLiteral("Device"), m_faxType},
                                {QStringLiteral("Title"), m_title}});
    WCMKKindPanel::watch(this, {m_faxDate, m_faxNumberField, m_faxName, m_faxType, m_title}, &m_loading);
}

bool WCMKFaxEditionController::loadEditionViewWithRecord(WCMKCoreRecord *record)
{
    editionView();
    m_loading = true;
    const auto text = [record](const QString &property) {
        return record ? record->valueForProperty(property).toString() : QString();
    };
    m_faxName->setText(text(kWCMKFaxDeviceNameProperty));
    QString number = text(kWCMKFaxPhoneNumberProperty);
    // Without a number of its own the fax starts from the one selected
    // contact's work fax, else home fax, else main number.
    if (number.isEmpty())
        number = WCMKContactsModuleSelection::offeredPhoneNumber({platform::kABPhoneWorkFAXLabel, platform::kABPhoneHomeFAXLabel});
    m_faxNumber->setText(number);
    m_title->setText(text(kWCMKDocumentTitleProperty));
    WCMKKindPanel::selectStored(m_faxType, record, kWCMKFaxDeviceTypeProperty);
    m_faxDate->showMoment(record ? record->valueForProperty(kWCMKDateProperty).toDateTime() : QDateTime());
    loadFiles(record);
    m_loading = false;
    return true;
}

QString WCMKFaxEditionController::problemWithEditionViewValues() const
{
    if (m_faxDate && !m_faxDate->date().isValid())
        return WCMKLocalized(QStringLiteral("The communication needs a date."));
    return {};
}

void WCMKFaxEditionController::modifyRecordFromEditionViewValues(WCMKCoreRecord *record)
{
    editionView();
    if (m_faxNumber->text().isEmpty()) {
        if (auto *fax = qobject_cast<WCMKCoreFax *>(record))
            fax->setPhoneNumber(QString());
    } else {
        record->setValueForProperty(m_faxNumber->text(), kWCMKFaxPhoneNumberProperty);
    }
    WCMKKindPanel::storeText(record, kWCMKDocumentTitleProperty, m_title->text());
    WCMKKindPanel::storeText(record, kWCMKFaxDeviceNameProperty, m_faxName->text());
    record->setValueForProperty(m_faxType->currentIndex(), kWCMKFaxDeviceTypeProperty);
    record->setValueForProperty(m_faxDate->moment(), record->valueForProperty(kWCMKDirectionProperty).toInt() != 0
                                          ? kWCMKDocumentSendingDateProperty
                                          : kWCMKDocumentReceptionDateProperty);
    WCMKEditionSaving::writeAttachedFiles(record, m_files);
}
