#pragma once

#include "WCMKDocumentEditionController.h"

class WTKCompleteTextField;

// The panel of a fax: date, number, device name and type, title and the
// attached files of a document. Its date is the sending date of an outgoing
// fax and the reception date of an incoming one.
class WCMKFaxEditionController : public WCMKDocumentEditionController
{
    Q_OBJECT
public:
    explicit WCMKFaxEditionController(QObject *parent = nullptr);

    bool loadEditionViewWithRecord(WCMKCoreRecord *record) override;
    QString problemWithEditionViewValues() const override;
    void modifyRecordFromEditionViewValues(WCMKCoreRecord *record) override;

    WCMKDatePopUp *faxDate() const { return m_faxDate; }
    // The number's completing field and its text.
    WTKCompleteTextField *faxNumberField() const { return m_faxNumberField; }
    QLineEdit *faxNumber() const { return m_faxNumber; }
    QLineEdit *faxName() const { return m_faxName; }
    QComboBox *faxType() const { return m_faxType; }

protected:
    void buildKindPage() override;

private:
    WCMKDatePopUp *m_faxDate = nullptr;
    WTKCompleteTextField *m_faxNumberField = nullptr;
    QLineEdit *m_faxNumber = nullptr;
    QLineEdit *m_faxName = nullptr;
    QComboBox *m_faxType = nullptr;
};
