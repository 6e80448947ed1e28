#pragma once

#include "WABTaskPreferences.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The controls of the Tasks preference pane. It shows and reads back a
// WABTaskPreferences; the period field keeps digits only.
class WABTaskPreferenceView : public QWidget
{
    Q_OBJECT

public:
    explicit WABTaskPreferenceView(QWidget *parent = nullptr);
    ~WABTaskPreferenceView() override;

    void setValues(const WABTaskPreferences &values);
    WABTaskPreferences values() const;

    QCheckBox *deleteButton() const { return m_delete; }
    QLineEdit *deletePeriodField() const { return m_period; }
    QComboBox *completedMarkingPopUp() const { return m_completed; }
    QComboBox *overduePopUp() const { return m_overdue; }
    QLabel *completedExample() const { return m_completedExample; }
    QButtonGroup *filesMatrix() const { return m_files; }

Q_SIGNALS:
    // A control that stores its value at once changed.
    void deleteChanged();
    void markingChanged();
    void filesChanged();

private:
    void refreshExamples();

    QCheckBox *m_badge = nullptr;
    QCheckBox *m_colorWithLabel = nullptr;
    QCheckBox *m_delete = nullptr;
    QLineEdit *m_period = nullptr;
    QComboBox *m_overdue = nullptr;
    QComboBox *m_completed = nullptr;
    QComboBox *m_cancelled = nullptr;
    QLabel *m_completedExample = nullptr;
    QLabel *m_cancelledExample = nullptr;
    QComboBox *m_warning = nullptr;
    QComboBox *m_status = nullptr;
    QButtonGroup *m_files = nullptr;
    // The overdue tag last shown: kept while no item of the pop-up has it.
    int m_shownOverdueTag = WABTaskPreferences::registeredOverdueTag;
};
