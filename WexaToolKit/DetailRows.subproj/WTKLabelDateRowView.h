#pragma once

#include "WTKCheckBoxButton.h"
#include "WTKLabelDateWidgetProtocol.h"
#include "WTKRowView.h"

#include <QList>

class QLabel;
class WTKARAMPMTextField;
class WTKARUnitTextField;
class WTKRollOverButton;

// The order of the day, month and year fields for a short-date pattern: a
// pattern starting with y or Y gives year, month, day; with M month, day,
// year; anything else day, month, year.
enum class WTKDateFieldOrder { YearMonthDay, MonthDayYear, DayMonthYear };
WTKDateFieldOrder wtkDateFieldOrder(const QString &shortDatePattern);

// The check box of a date row: ticked, the date is set.
class WTKCheckBoxDateButton : public WTKCheckBoxButton
{
    Q_OBJECT
public:
    explicit WTKCheckBoxDateButton(const QRect &frame, QWidget *parent = nullptr);
};

// A label, an optional check box and day, month and year fields in the
// order of the user's short-date pattern, with separators and a hidden
// marker button. The fields are bound by the owner through the date
// transformers, which read the row through WTKLabelDateWidgetProtocol.
class WTKLabelDateRowView : public WTKRowView, public WTKLabelDateWidgetProtocol
{
    Q_OBJECT
public:
    WTKLabelDateRowView(const QRect &frame, bool checkButton = false, qreal leftWidth = 90, bool largeHeight = false,
                        QWidget *parent = nullptr);
    // The same with an explicit short-date pattern (tests and owners that
    // know theirs); an empty pattern asks the shared short-date formatter.
    WTKLabelDateRowView(const QRect &frame, bool checkButton, qreal leftWidth, bool largeHeight,
                        const QString &shortDatePattern, QWidget *parent = nullptr);
    ~WTKLabelDateRowView() override;

    QLineEdit *dayTextField() const override;
    QLineEdit *monthTextField() const override;
    QLineEdit *yearTextField() const override;
    WTKARUnitTextField *dayField() const { return m_day; }
    WTKARUnitTextField *monthField() const { return m_month; }
    WTKARUnitTextField *yearField() const { return m_year; }
    WTKCheckBoxDateButton *checkBoxButton() const { return m_checkBox; }
    WTKRollOverButton *markerButton() const { return m_marker; }
    QLabel *label() const;
    // The check box when there is one, else the first date field.
    QWidget *firstKeyView() const;
    // The date fields in display order.
    QList<WTKARUnitTextField *> dateFieldsInOrder() const;
    WTKDateFieldOrder dateOrder() const { return m_order; }

    void setDayTextFieldMaxValue(qint64 maxValue) override;
    void showComponents() override;
    void hideComponents() override;
    WTKDateReferenceRowViewDelegate *delegate() const override { return m_delegate; }
    void setDelegate(WTKDateReferenceRowViewDelegate *delegate) { m_delegate = delegate; }

    void setEdited(bool flag) override;
    void setCanBeEdited(bool flag) override;
    bool canBeHidden() const override;
    bool mustBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

protected:
    // Chains Tab through the check box and the date fields in date order.
    virtual void chainKeyViews();
    // The views that move with the check box.
    QList<QWidget *> dateViews() const;
    // Views that keep their distance to the row's bottom when it changes height.
    QList<QWidget *> bottomAnchoredViews() const;
    bool m_built = false;

private:
    void build(const QRect &frame, bool checkButton, qreal leftWidth, bool largeHeight, const QString &pattern);

    WTKDateFieldOrder m_order = WTKDateFieldOrder::DayMonthYear;
    WTKCheckBoxDateButton *m_checkBox = nullptr;
    WTKARUnitTextField *m_day = nullptr;
    WTKARUnitTextField *m_month = nullptr;
    WTKARUnitTextField *m_year = nullptr;
    QLabel *m_separatorOne = nullptr;
    QLabel *m_separatorTwo = nullptr;
    WTKRollOverButton *m_marker = nullptr;
    WTKDateReferenceRowViewDelegate *m_delegate = nullptr;
};

// The date row followed by "at", hour and minute fields and, when the short
// date-and-time format shows AM/PM, an AM/PM field.
class WTKLabelDateTimeRowView : public WTKLabelDateRowView
{
    Q_OBJECT
public:
    explicit WTKLabelDateTimeRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                     QWidget *parent = nullptr);
    // With explicit patterns (empty: the shared formatters').
    WTKLabelDateTimeRowView(const QRect &frame, qreal leftWidth, const QString &shortDatePattern,
                            const QString &dateTimePattern, QWidget *parent = nullptr);

    QLineEdit *hourTextField() const override;
    QLineEdit *minuteTextField() const override;
    QLineEdit *AMPMTextField() const override;
    WTKARUnitTextField *hourField() const { return m_hour; }
    WTKARUnitTextField *minuteField() const { return m_minute; }
    WTKARAMPMTextField *ampmField() const { return m_ampm; }
    QLabel *atTextField() const { return m_at; }
    // The ":" between the hour and the minute fields.
    QLabel *separatorTimeField() const { return m_separatorTime; }
    QWidget *lastKeyView() const;

    void setEdited(bool flag) override;
    void setCanBeEdited(bool flag) override;
    bool canBeHidden() const override;

protected:
    void chainKeyViews() override;

private:
    void buildTime(qreal leftWidth, const QString &dateTimePattern);

    QLabel *m_at = nullptr;
    QLabel *m_separatorTime = nullptr;
    WTKARUnitTextField *m_hour = nullptr;
    WTKARUnitTextField *m_minute = nullptr;
    WTKARAMPMTextField *m_ampm = nullptr;
};

// A label and hour and minute fields, with an optional seconds field.
class WTKLabelDurationRowView : public WTKRowView, public WTKLabelDateWidgetProtocol
{
    Q_OBJECT
public:
    explicit WTKLabelDurationRowView(const QRect &frame, bool seconds = false, qreal leftWidth = 90,
                                     QWidget *parent = nullptr);

    QLineEdit *hourTextField() const override;
    QLineEdit *minuteTextField() const override;
    QLineEdit *secondTextField() const override;
    WTKARUnitTextField *hourField() const { return m_hour; }
    WTKARUnitTextField *minuteField() const { return m_minute; }
    WTKARUnitTextField *secondField() const { return m_second; }
    QWidget *firstKeyView() const;
    QWidget *lastKeyView() const;

    void setEdited(bool flag) override;
    void setCanBeEdited(bool flag) override;
    bool canBeHidden() const override;
    void adjustFrameUsingRightControl() override;

private:
    WTKARUnitTextField *m_hour = nullptr;
    WTKARUnitTextField *m_minute = nullptr;
    WTKARUnitTextField *m_second = nullptr;
    QList<QWidget *> m_bottomViews;
    bool m_built = false;
};
