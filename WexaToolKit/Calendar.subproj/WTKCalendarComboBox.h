#pragma once

#include <QDateTime>
#include <QLineEdit>

#include <memory>

class QToolButton;
class WTKCalendarController;

// The toolkit's date field: a text field showing one date, a button at its
// right end that opens a small month calendar in a pop-up under the field,
// and a button at its left end that brings the date back to today. A date can
// be typed, picked or set by the today button; the field always ends up
// showing the calendar's date (or nothing, when it holds no date). A click
// on the text does not begin editing; Tab or a pick gives the field the
// keyboard. The
// calendar controller posts "WTKCalendarDateChanged" whenever its date is
// set; the field follows it.
class WTKCalendarComboBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit WTKCalendarComboBox(QWidget *parent = nullptr);
    ~WTKCalendarComboBox() override;

    // An invalid date empties the field.
    void setCalendarDate(const QDateTime &date);
    QDateTime calendarDate() const;
    void setWeekStartsOn(qint64 weekStartsOn);
    WTKCalendarController *calendarController() const;

    // The field's pattern after the user's short-date order: "dd/MM/yyyy",
    // "MM/dd/yyyy" or "yyyy/MM/dd". Reloading after the user's settings
    // changed rewrites the date shown.
    void reloadFormatter();
    QString formatterPattern() const;
    // An owner may install another pattern (for instance "dd-MM-yyyy").
    void setFormatterPattern(const QString &pattern);

    void setHUDMode(bool hud);
    bool HUDMode() const;

    void openPopup();
    void closePopup();
    bool isPopupVisible() const;
    QWidget *popupWindow() const;
    QToolButton *todayButton() const;
    QToolButton *dropDownButton() const;

Q_SIGNALS:
    // The date changed, by the user or by program.
    void calendarDateChanged(const QDateTime &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dateFromDateField();
    void updateDateField();
    void todaySelected();
    void showPopupState();

    struct Private;
    std::unique_ptr<Private> d;
};
