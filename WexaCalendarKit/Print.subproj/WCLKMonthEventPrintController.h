#pragma once

#include "WCLKEventCalendarMonthlyPrintView.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class WCLKPrintStyleSettings;

// The "Month" style of the event print window: its settings view and the
// month pages it makes. It is the data source of every page it made, so
// pages follow the settings as they stand when they draw.
class WCLKMonthEventPrintController : public QObject, public WCLKEventCalendarMonthlyPrintViewDataSource
{
    Q_OBJECT

public:
    explicit WCLKMonthEventPrintController(QObject *parent = nullptr);
    ~WCLKMonthEventPrintController() override;

    // The settings view, owned by the controller until a window takes it.
    QWidget *settingsView() const;
    QComboBox *fontPopupButton() const;
    QCheckBox *showCategoriesButton() const;
    QCheckBox *showCalendarsButton() const;
    QCheckBox *showPageNumberButton() const;
    QCheckBox *showTitleButton() const;
    QLineEdit *titleTextField() const;
    WCLKPrintStyleSettings *settings() const;

    // 0 Sunday ... 6 Saturday. Unless set, each page starts its weeks as
    // the Dates preferences say (WCLKStoredColumnWeekStart).
    void setFirstWeekday(int firstWeekday);
    void setCategoryController(const WCLKCategoryController *categories);
    // The clock that tells the day the pages shade as today (in the
    // program's time zone); the system clock unless set.
    void setClock(std::function<QDateTime()> clock);

    // A new page for the month key "yyyyMM" with its events; null for a
    // malformed key. pageNumber is 1-based.
    std::unique_ptr<WCLKEventCalendarMonthlyPrintView> createMonthCanvasView(const QRectF &rect, const QString &key,
                                                                              const QList<WBRKEvent *> &events,
                                                                              int pageNumber = 1) const;

    bool showCategories() const override;
    bool showCalendars() const override;
    bool displayPageNumber() const override;
    QString monthTitleForCalendarView(const WCLKEventCalendarMonthlyPrintView &view) const override;
    QString calendarViewDayNameAtIndex(const WCLKEventCalendarMonthlyPrintView &view, int index) const override;
    // The short name of a column's weekday (the page prints full names).
    QString calendarViewShortDayNameAtIndex(const WCLKEventCalendarMonthlyPrintView &view, int index) const;
    const WCLKCategoryController *categoryController() const override;

Q_SIGNALS:
    // A setting changed: the window rebuilds its preview.
    void settingsChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
