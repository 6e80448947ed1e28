#pragma once

#include "WCLKPrintPageSettings.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;
class WBRKEvent;
class WCLKCardsEventPrintController;
class WCLKDayEventPrintController;
class WCLKMonthEventPrintController;
class WCLKWeekEventPrintController;

// The event print window: paper, orientation and margins on the left with
// the settings of the chosen style, a live PDF preview of one page on the
// right, and Print, Cancel and Help. Margins are kept in points; each field
// shows its side in the unit of its pop-up. The preview file lives in the
// user's private temporary folder and is removed with the window.
class WCLKEventPrintController : public QObject
{
    Q_OBJECT

public:
    explicit WCLKEventPrintController(const QList<WBRKEvent *> &events, QObject *parent = nullptr);
    ~WCLKEventPrintController() override;

    QWidget *window() const;
    WCLKMonthEventPrintController *monthController() const;
    WCLKWeekEventPrintController *weekController() const;
    WCLKDayEventPrintController *dayController() const;
    WCLKCardsEventPrintController *cardsController() const;

    // The styles by the tags of the style pop-up.
    enum Style { DayStyle = 1, WeekStyle = 2, MonthStyle = 3, CardsStyle = 5 };
    Style style() const;
    // Selects the style in the pop-up and applies it: its settings show, its
    // pages are keyed (once per window) and the preview goes to its first page.
    void selectStyle(Style style);
    void selectMonthMode() { selectStyle(MonthStyle); }
    void selectWeekMode() { selectStyle(WeekStyle); }
    void selectDayMode() { selectStyle(DayStyle); }
    void selectCardMode() { selectStyle(CardsStyle); }

    QPageLayout pageLayout() const;
    // Chooses a paper by its pop-up title (a named or a custom paper); the
    // margin fields go back to points. False for an unknown title.
    bool selectPaper(const QString &title);
    void setOrientation(QPageLayout::Orientation orientation);
    // Types a value into a margin field (in the field's unit) and ends the
    // editing: the four margins are checked against the paper and applied, or
    // refused with a message and the field restored.
    WCLKMarginFault editMargin(Qt::Edge side, const QString &text);
    void setMarginUnit(Qt::Edge side, WCLKMarginUnit unit);
    QString marginText(Qt::Edge side) const;

    // The keys of the month, week or day pages in order (none for cards),
    // the number of pages of the selected style, and the page the preview
    // shows (1-based).
    QStringList pageKeys() const;
    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    QString previewPath() const;
    int previewPageCount() const;

    // Prints every page of the selected style on the printer, one page per sheet. False when the
    // printer cannot be painted on.
    bool printAll(QPrinter &printer) const;

public Q_SLOTS:
    // Rebuilds the preview of the current page.
    void reloadPreview();
    // Runs the print dialog on the window, then prints.
    void print();
    void showHelp();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
