#pragma once

#include "WABKLabelledListEditor.h"

#include <QDate>

class WTKCalendarController;

// The other dates of a contact (anniversaries and dates of the user's own
// labels): a labelled list whose dates are never typed but picked in a
// month calendar beside the table. A pick changes the selected row's date
// and counts as an edit.
class WABKDatesEditor : public WABKLabelledListEditor
{
    Q_OBJECT
public:
    explicit WABKDatesEditor(QObject *parent = nullptr);
    ~WABKDatesEditor() override;

    static WABKListEditorFamily family();

    // The toolkit's small month calendar beside the table.
    WTKCalendarController *calendar() const { return m_calendar; }
    // The calendar's pick for the selected row (what a click does).
    void pickDate(const QDate &date);
    QDate dateAtRow(int row) const;

    void add() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    QVariant newValue() const override;
    QString textOfValue(const QVariant &value) const override;
    std::optional<QVariant> valueForText(const QString &text) const override;
    void editValueAtRow(int row) override;
    QString newRowLabel() const override;

private:
    void showSelectedDate();
    int selectedRow() const;

    WTKCalendarController *m_calendar = nullptr; // owned by its view, in the editor's view
    QObject m_calendarObserver;
    bool m_showingDate = false;
};
