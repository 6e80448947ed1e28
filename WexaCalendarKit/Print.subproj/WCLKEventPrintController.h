#pragma once

#include "WCLKPrintWindowController.h"

class WBRKEvent;
class WCLKCardsEventPrintController;
class WCLKCategoryController;
class WCLKDayEventPrintController;
class WCLKMonthEventPrintController;
class WCLKWeekEventPrintController;

// The event print window: the styles Cards, Month, Week and Day. The pages
// of the month, week and day styles are keyed (once per window) by the
// months, ISO weeks and days the events touch.
class WCLKEventPrintController : public WCLKPrintWindowController
{
    Q_OBJECT

public:
    explicit WCLKEventPrintController(const QList<WBRKEvent *> &events, QObject *parent = nullptr);
    ~WCLKEventPrintController() override;

    WCLKCardsEventPrintController *cardsController() const;
    WCLKMonthEventPrintController *monthController() const;
    WCLKWeekEventPrintController *weekController() const;
    WCLKDayEventPrintController *dayController() const;
    // Handed on to every style (not owned).
    void setCategoryController(const WCLKCategoryController *categories);

    // The styles by the tags of the style pop-up.
    enum Style { DayStyle = 1, WeekStyle = 2, MonthStyle = 3, CardsStyle = 5 };
    Style style() const;
    void selectStyle(Style style) { selectStyleTag(int(style)); }
    void selectMonthMode() { selectStyle(MonthStyle); }
    void selectWeekMode() { selectStyle(WeekStyle); }
    void selectDayMode() { selectStyle(DayStyle); }
    void selectCardMode() { selectStyle(CardsStyle); }

    // The keys of the month, week or day pages in order (none for cards).
    QStringList pageKeys() const;

protected:
    void prepareStylePages() override;
    bool hasKeyedStylePages() const override;
    int stylePageCount() const override;
    void drawStylePage(int index, const QSizeF &size, QPainter &painter) const override;
    void saveStyleSettings(int tag, QVariantMap &values) const override;
    void reloadStyleWidgets(int tag, const QVariantMap &values) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
