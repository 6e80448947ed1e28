#include "WCLKMonthEventPrintController.h"

#include "WCLKPrintKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

struct WCLKMonthEventPrintController::Private
{
    std::unique_ptr<QWidget> view;
    QComboBox *font = nullptr;
    QCheckBox *categories = nullptr;
    QCheckBox *calendars = nullptr;
    QCheckBox *pageNumber = nullptr;
    QCheckBox *title = nullptr;
    QLineEdit *titleText = nullptr;
    int firstWeekday = 0;
    const WCLKCategoryController *categoryController = nullptr;
};

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("WCLKStrings", text);
}

// Only a box that is fully on counts; the mixed state is off.
bool isOn(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

WCLKMonthEventPrintController::WCLKMonthEventPrintController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->view = std::make_unique<QWidget>();
    d->view->setObjectName(QStringLiteral("WCLKEventMonthPrint"));
    auto *form = new QFormLayout(d->view.get());
    d->font = new QComboBox;
    d->font->addItems({localized("Small"), localized("Normal")});
    d->font->setCurrentIndex(1);
    form->addRow(localized("Font size:"), d->font);
    d->categories = new QCheckBox(localized("Print categories"));
    d->calendars = new QCheckBox(localized("Print calendars"));
    d->pageNumber = new QCheckBox(localized("Print page numbers"));
    d->title = new QCheckBox(localized("Add title:"));
    d->titleText = new QLineEdit;
    d->titleText->setEnabled(false);
    form->addRow(d->categories);
    form->addRow(d->calendars);
    form->addRow(d->pageNumber);
    form->addRow(d->title, d->titleText);

    for (QCheckBox *box : {d->categories, d->calendars, d->pageNumber})
        connect(box, &QCheckBox::clicked, this, &WCLKMonthEventPrintController::settingsChanged);
    connect(d->font, &QComboBox::activated, this, &WCLKMonthEventPrintController::settingsChanged);
    connect(d->title, &QCheckBox::clicked, this, [this] {
        d->titleText->setEnabled(isOn(d->title));
        if (d->titleText->isEnabled())
            d->titleText->setFocus();
        Q_EMIT settingsChanged();
    });
    connect(d->titleText, &QLineEdit::editingFinished, this, &WCLKMonthEventPrintController::settingsChanged);
}

WCLKMonthEventPrintController::~WCLKMonthEventPrintController() = default;

QWidget *WCLKMonthEventPrintController::settingsView() const { return d->view.get(); }
QComboBox *WCLKMonthEventPrintController::fontPopupButton() const { return d->font; }
QCheckBox *WCLKMonthEventPrintController::showCategoriesButton() const { return d->categories; }
QCheckBox *WCLKMonthEventPrintController::showCalendarsButton() const { return d->calendars; }
QCheckBox *WCLKMonthEventPrintController::showPageNumberButton() const { return d->pageNumber; }
QCheckBox *WCLKMonthEventPrintController::showTitleButton() const { return d->title; }
QLineEdit *WCLKMonthEventPrintController::titleTextField() const { return d->titleText; }

void WCLKMonthEventPrintController::setFirstWeekday(int firstWeekday)
{
    d->firstWeekday = firstWeekday;
}

void WCLKMonthEventPrintController::setCategoryController(const WCLKCategoryController *categories)
{
    d->categoryController = categories;
}

std::unique_ptr<WCLKEventCalendarMonthlyPrintView> WCLKMonthEventPrintController::createMonthCanvasView(
    const QRectF &rect, const QString &key, const QList<WBRKEvent *> &events, int pageNumber) const
{
    const QDate month = WCLKDateOfMonthKey(key);
    if (!month.isValid())
        return nullptr;
    auto page = std::make_unique<WCLKEventCalendarMonthlyPrintView>(rect);
    page->setCalendarDate(month, d->firstWeekday);
    page->setFontSize(d->font->currentIndex() == 0 ? 6 : 8);
    page->setDataSource(this);
    page->setToday(QDate::currentDate());
    page->setPageNumber(pageNumber);
    page->setEvents(events);
    return page;
}

bool WCLKMonthEventPrintController::showCategories() const { return isOn(d->categories); }
bool WCLKMonthEventPrintController::showCalendars() const { return isOn(d->calendars); }
bool WCLKMonthEventPrintController::displayPageNumber() const { return isOn(d->pageNumber); }

QString WCLKMonthEventPrintController::monthTitleForCalendarView(const WCLKEventCalendarMonthlyPrintView &view) const
{
    const QDate month = view.grid().month;
    if (!month.isValid())
        return {};
    QString title = QLocale().standaloneMonthName(month.month());
    const QString text = d->titleText->text();
    if (isOn(d->title) && !text.isEmpty())
        title += QStringLiteral(" - ") + text;
    return title;
}

QString WCLKMonthEventPrintController::calendarViewDayNameAtIndex(const WCLKEventCalendarMonthlyPrintView &,
                                                                  int index) const
{
    // Qt numbers Monday 1 ... Sunday 7; the columns start at the first weekday (0 Sunday).
    const int weekday = (d->firstWeekday + index) % 7;
    return QLocale().standaloneDayName(weekday == 0 ? 7 : weekday);
}

const WCLKCategoryController *WCLKMonthEventPrintController::categoryController() const
{
    return d->categoryController;
}
