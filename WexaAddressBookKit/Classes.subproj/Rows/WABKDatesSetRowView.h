#pragma once

#include "WABKRolloverLabelEditableRowView.h"
#include "WABKSetRowView.h"

class QDateEdit;

// A date entry: the date in long form in read mode, day, month and year
// fields in edit mode.
class WABKRolloverLabelDateRowView : public WABKRolloverLabelEditableRowView
{
    Q_OBJECT
public:
    explicit WABKRolloverLabelDateRowView(const QRect &frame, QWidget *parent = nullptr);

    void setDate(const QDate &date);
    QDate date() const;
    QDateEdit *dateEditor() const { return m_dateEdit; }
    void setEdited(bool flag) override;
    QWidget *firstEditControl() const override;

protected:
    bool usesLineEditor() const override { return false; }
    void layoutControls() override;

private:
    QDateEdit *m_dateEdit = nullptr;
    bool m_hasDate = false;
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

