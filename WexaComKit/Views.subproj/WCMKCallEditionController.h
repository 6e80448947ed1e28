#pragma once

#include "WCMKRecordEditionProtocol.h"

class QComboBox;
class QLineEdit;
class WCMKTimeFields;
class WTKCompleteTextField;

// The panel of a call: number, day, start, end and length, device, mode.
class WCMKCallEditionController : public WCMKRecordEditionProtocol
{
    Q_OBJECT
public:
    explicit WCMKCallEditionController(QObject *parent = nullptr);
    ~WCMKCallEditionController() override;

    QTabWidget *editionView() override;
    bool loadEditionViewWithRecord(WCMKCoreRecord *record) override;
    QString problemWithEditionViewValues() const override;
    void modifyRecordFromEditionViewValues(WCMKCoreRecord *record) override;

    // The number's completing field and its text.
    WTKCompleteTextField *phoneNumberField() const { return m_phoneNumberField; }
    QLineEdit *phoneNumber() const { return m_phoneNumber; }
    WCMKTimeFields *times() const { return m_times; }
    QComboBox *deviceType() const { return m_deviceType; }
    QComboBox *callMode() const { return m_callMode; }

private:
    QTabWidget *m_panel = nullptr;
    WTKCompleteTextField *m_phoneNumberField = nullptr;
    QLineEdit *m_phoneNumber = nullptr;
    WCMKTimeFields *m_times = nullptr;
    QComboBox *m_deviceType = nullptr;
    QComboBox *m_callMode = nullptr;
    bool m_loading = false;
};
