#pragma once

#include "WABKRolloverLabelEditableRowView.h"
#include "WABKSetRowView.h"

#include "WTKDateUnitTransformers.h"
#include "WTKLabelDateWidgetProtocol.h"

#include <array>

class QCheckBox;
class QLabel;
class WTKARUnitTextField;

// A date entry: the date in long form in read mode; in edit mode the
// toolkit's day, month and year fields in the order of the user's short
// dates, each shown and read through its unit transformer. An edit of one
// field rebuilds the whole date from the three, which the group stores.
class WABKRolloverLabelDateRowView : public WABKRolloverLabelEditableRowView
{
    Q_OBJECT
public:
    explicit WABKRolloverLabelDateRowView(const QRect &frame, QWidget *parent = nullptr);
    // With a check button: in edit mode the box shows before the date
    // fields, which show only while it is on.
    WABKRolloverLabelDateRowView(const QRect &frame, bool withCheckButton, QWidget *parent = nullptr);
    ~WABKRolloverLabelDateRowView() override;

    // The check button; nullptr for a row made without one.
    QCheckBox *checkBoxButton() const { return m_checkBox; }

    void setDate(const QDate &date);
    QDate date() const;
    WTKARUnitTextField *dayField() const { return m_fields.day; }
    WTKARUnitTextField *monthField() const { return m_fields.month; }
    WTKARUnitTextField *yearField() const { return m_fields.year; }
    // The three fields in on-screen order.
    QList<WTKARUnitTextField *> dateFieldsInOrder() const;
    void setEdited(bool flag) override;
    QList<QWidget *> keyViewOrder() const override;
    // A new date is typed from its day on.
    QWidget *newRowFocusControl() const override;

protected:
    bool usesLineEditor() const override { return false; }
    void layoutControls() override;
    void showPrimary(bool primary) override;

private:
    // What the unit transformers read of the row: its three fields.
    struct Fields : WTKLabelDateWidgetProtocol {
        WTKARUnitTextField *day = nullptr;
        WTKARUnitTextField *month = nullptr;
        WTKARUnitTextField *year = nullptr;
        QLineEdit *dayTextField() const override;
        QLineEdit *monthTextField() const override;
        QLineEdit *yearTextField() const override;
        void setDayTextFieldMaxValue(qint64 maxValue) override;
    };
    void showDate();
    // The date fields follow the edit mode and the check button.
    void showDateFields();
    void fieldEdited(WTKARUnitTextField *field, const WTKDateUnitTransformer &transformer);

    Fields m_fields;
    QCheckBox *m_checkBox = nullptr;
    std::array<QLabel *, 2> m_separators{};
    DayValueTransformer m_dayTransformer;
    MonthValueTransformer m_monthTransformer;
    YearValueTransformer m_yearTransformer;
    QDateTime m_date; // invalid: no date
};

// The other dates of a contact (anniversaries and custom-labelled dates).
// "Remember as Task" announces the date for the task list.
class WABKDatesSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    static constexpr const char *dateActionNotification = "WABKContactDetailsViewDateActionNotification";

    explicit WABKDatesSetRowView(const QRect &frame, QWidget *parent = nullptr);

    bool checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    void updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    QList<QPair<QString, WABKDetails::Action>> menuItems() const override;
    WABKDetails::Action actionForIndex(qint64 index) const override;
    void runAction(WABKDetails::Action action, int index) override;

    // The long date text without time.
    static QString longDateText(const QVariant &value);

protected:
    WABKRolloverLabelEditableRowView *makeEntryRow() override;
    void fillEntryRow(WABKRolloverLabelEditableRowView *row, int index) override;
    QString displayText(const QVariant &value) const override;
    QString plainText(int index) const override;
    QVariant newValue() const override;
};

