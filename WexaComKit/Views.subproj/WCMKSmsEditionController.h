#pragma once

#include "WCMKRecordEditionProtocol.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class WCMKDatePopUp;
class WTKCompleteTextField;

// The panel of a text message: number, day, device, message type and text.
class WCMKSmsEditionController : public WCMKRecordEditionProtocol
{
    Q_OBJECT
public:
    explicit WCMKSmsEditionController(QObject *parent = nullptr);
    ~WCMKSmsEditionController() override;

    QTabWidget *editionView() override;
    bool loadEditionViewWithRecord(WCMKCoreRecord *record) override;
    QString problemWithEditionViewValues() const override;
    void modifyRecordFromEditionViewValues(WCMKCoreRecord *record) override;

    // The number's completing field and its text.
    WTKCompleteTextField *phoneNumberField() const { return m_phoneNumberField; }
    QLineEdit *phoneNumber() const { return m_phoneNumber; }
    WCMKDatePopUp *date() const { return m_date; }
    QComboBox *deviceType() const { return m_deviceType; }
    QComboBox *smsType() const { return m_smsType; }
    QPlainTextEdit *smsContent() const { return m_content; }

private:
    QTabWidget *m_panel = nullptr;
    WTKCompleteTextField *m_phoneNumberField = nullptr;
    QLineEdit *m_phoneNumber = nullptr;
    WCMKDatePopUp *m_date = nullptr;
    QComboBox *m_deviceType = nullptr;
    QComboBox *m_smsType = nullptr;
    QPlainTextEdit *m_content = nullptr;
    bool m_loading = false;
};
