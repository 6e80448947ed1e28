#include "WCLKEventPrintController.h"

#include "platform/ui/Alert.h"
#include "platform/foundation/Paths.h"
#include "WBRKEvent.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKDayEventPrintController.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKWeekEventPrintController.h"
#include "WCLKPrintKeys.h"
#include "WCLKPrintRendering.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QSignalBlocker>
#include <QUrl>
#include <QDoubleValidator>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <map>

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("WCLKStrings", text);
}

constexpr std::array<Qt::Edge, 4> kSides = {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge};

int sideIndex(Qt::Edge side)
{
    return int(std::find(kSides.begin(), kSides.end(), side) - kSides.begin());
}

qreal marginOf(const QMarginsF &margins, Qt::Edge side)
{
    switch (side) {
    case Qt::LeftEdge:
        return margins.left();
    case Qt::TopEdge:
        return margins.top();
    case Qt::RightEdge:
        return margins.right();
    case Qt::BottomEdge:
        return margins.bottom();
    }
    return 0;
}

} // namespace

struct WCLKEventPrintController::Private
{
    WCLKEventPrintController *q = nullptr;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<WCLKMonthEventPrintController> month;
    std::unique_ptr<WCLKWeekEventPrintController> week;
    std::unique_ptr<WCLKDayEventPrintController> day;
    std::unique_ptr<WCLKCardsEventPrintController> cards;
    // The card pages of the last preview or print.
    std::unique_ptr<WEKPrintCanvas> canvas;
    QList<WBRKEvent *> events;
    Style style = MonthStyle;
    // The pages of each style, keyed on the style's first use.
    std::map<Style, WCLKKeyedRecords<WBRKEvent *>> pages;
    QStackedWidget *tabs = nullptr;
    QPageLayout layout;
    QList<WCLKCustomPaper> customPapers;

    QComboBox *paper = nullptr;
    QButtonGroup *orientation = nullptr;
    std::array<QLineEdit *, 4> marginFields{};
    std::array<QComboBox *, 4> unitPopups{};
    std::array<WCLKMarginUnit, 4> units{};
    QComboBox *stylePopup = nullptr;
    QPdfDocument *document = nullptr;
    QPdfView *pdfView = nullptr;
    QSlider *zoom = nullptr;
    QSpinBox *pageStepper = nullptr;
    QLabel *ofLabel = nullptr;
    QString previewFolder;
    QString previewPath;

    QRectF pageRect() const { return WCLKPageRect(layout); }
    const WCLKKeyedRecords<WBRKEvent *> &pagesOf(Style of);
    const QStringList &keys() { return pagesOf(style).keys; }
    // Lays the cards out anew for the page size (the settings may have changed).
    void layOutCards()
    {
        canvas.reset();
        if (style == CardsStyle)
            canvas = cards->createCardsCanvasView(QRectF(QPointF(), pageRect().size()));
    }
    int pageCount()
    {
        if (style == CardsStyle)
            return canvas ? int(canvas->pageCount()) : 0;
        return int(keys().size());
    }
    // Draws page `index` of the selected style at the painter's origin.
    void drawPage(int index, const QSizeF &size, QPainter &painter);
    QWidget *settingsViewOf(Style of) const
    {
        switch (of) {
        case DayStyle:
            return day->settingsView();
        case WeekStyle:
            return week->settingsView();
        case MonthStyle:
            return month->settingsView();
        case CardsStyle:
            break;
        }
        return cards->settingsView();
    }
    void updateStepper()
    {
        const QSignalBlocker blocker(pageStepper);
        pageStepper->setRange(1, std::max(1, pageCount()));
        ofLabel->setText(localized("of %1").arg(pageCount()));
    }
    double pointsOfField(int index) const
    {
        return WCLKConvertMargin(QLocale().toDouble(marginFields[std::size_t(index)]->text()), units[std::size_t(index)],
                                 WCLKMarginUnit::Points);
    }
    void showMargin(int index)
    {
        const qreal points = marginOf(layout.margins(QPageLayout::Point), kSides[std::size_t(index)]);
        marginFields[std::size_t(index)]->setText(
            QLocale().toString(WCLKConvertMargin(points, WCLKMarginUnit::Points, units[std::size_t(index)]), 'g', 6));
    }
    void resetUnitsToPoints()
    {
        for (int i = 0; i < 4; ++i) {
            units[std::size_t(i)] = WCLKMarginUnit::Points;
            const QSignalBlocker blocker(unitPopups[std::size_t(i)]);
            unitPopups[std::size_t(i)]->setCurrentIndex(0);
            showMargin(i);
        }
    }
    void build();
    void removePreview()
    {
        if (!previewPath.isEmpty())
            QFile::remove(previewPath);
    }
};

const WCLKKeyedRecords<WBRKEvent *> &WCLKEventPrintController::Private::pagesOf(Style of)
{
    auto found = pages.find(of);
    if (found != pages.end())
        return found->second;
    WCLKKeyedRecords<WBRKEvent *> &keyed = pages[of];
    for (WBRKEvent *event : events) {
        if (!event)
            continue;
        const QDateTime start = event->dtstart(), end = event->dtend();
        keyed.add(event, of == DayStyle    ? WCLKDayKeys(start, end)
                         : of == WeekStyle ? WCLKWeekKeys(start, end)
                                           : WCLKMonthKeys(start, end));
    }
    keyed.keys = of == WeekStyle ? WCLKOrderedWeekKeys(keyed.keys) : WCLKOrderedMonthOrDayKeys(keyed.keys);
    return keyed;
}

void WCLKEventPrintController::Private::drawPage(int index, const QSizeF &size, QPainter &painter)
{
    if (style == CardsStyle) {
        const WEKPrintCanvas *page = canvas ? canvas->pageAtIndex(index) : nullptr;
        if (!page)
            return;
        page->drawPage(painter);
        if (cards->displayPageNumber()) {
            painter.save();
            painter.setFont(WCLKCardsPrintController::fontsFor(cards->indexFont()).normal);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(QPointF(), size), Qt::AlignRight | Qt::AlignBottom, QString::number(index + 1));
            painter.restore();
        }
        return;
    }
    const WCLKKeyedRecords<WBRKEvent *> &keyed = pagesOf(style);
    const QString key = keyed.keys.value(index);
    const QRectF rect(QPointF(), size);
    const QList<WBRKEvent *> records = keyed.records.value(key);
    if (style == MonthStyle) {
        if (auto page = month->createMonthCanvasView(rect, key, records, index + 1))
            page->drawPage(painter);
        return;
    }
    const WCLKWeekEventPrintController &controller = style == DayStyle ? *day : *week;
    controller.createCanvasView(rect, key, records, index + 1)->drawPage(painter);
}

void WCLKEventPrintController::Private::build()
{
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("WCLKEventPrint"));
    window->setWindowTitle(localized("Print"));
    auto *top = new QHBoxLayout(window.get());
    auto *settings = new QVBoxLayout;
    top->addLayout(settings);

    auto *form = new QFormLayout;
    settings->addLayout(form);
    stylePopup = new QComboBox;
    stylePopup->addItem(localized("Cards"), int(CardsStyle));
    stylePopup->addItem(localized("Month"), int(MonthStyle));
    stylePopup->addItem(localized("Week"), int(WeekStyle));
    stylePopup->addItem(localized("Day"), int(DayStyle));
    form->addRow(localized("Style:"), stylePopup);
    paper = new QComboBox;
    for (const WCLKNamedPaper &named : WCLKNamedPapers())
        paper->addItem(named.title);
    if (!customPapers.isEmpty()) {
        paper->insertSeparator(paper->count());
        for (const WCLKCustomPaper &custom : customPapers)
            paper->addItem(custom.title);
    }
    form->addRow(localized("Paper:"), paper);
    auto *orientationRow = new QHBoxLayout;
    orientation = new QButtonGroup(window.get());
    auto *portrait = new QRadioButton(localized("Portrait"));
    auto *landscape = new QRadioButton(localized("Landscape"));
    orientation->addButton(portrait, 0);
    orientation->addButton(landscape, 1);
    portrait->setChecked(true);
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    form->addRow(localized("Orientation:"), orientationRow);

    auto *margins = new QGridLayout;
    const char *titles[] = {"Left:", "Top:", "Right:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        auto *field = new QLineEdit;
        field->setValidator(new QDoubleValidator(field));
        auto *unit = new QComboBox;
        for (WCLKMarginUnit u : {WCLKMarginUnit::Points, WCLKMarginUnit::Centimeters, WCLKMarginUnit::Inches})
            unit->addItem(WCLKMarginUnitTitle(u));
        marginFields[std::size_t(i)] = field;
        unitPopups[std::size_t(i)] = unit;
        margins->addWidget(new QLabel(localized(titles[i])), i, 0);
        margins->addWidget(field, i, 1);
        margins->addWidget(unit, i, 2);
        QObject::connect(field, &QLineEdit::editingFinished, q,
                         [this, i] { q->editMargin(kSides[std::size_t(i)], marginFields[std::size_t(i)]->text()); });
        QObject::connect(unit, &QComboBox::activated, q, [this, i](int index) {
            q->setMarginUnit(kSides[std::size_t(i)], WCLKMarginUnit(index));
        });
    }
    settings->addLayout(margins);
    tabs = new QStackedWidget;
    for (Style each : {CardsStyle, MonthStyle, WeekStyle, DayStyle})
        tabs->addWidget(settingsViewOf(each));
    settings->addWidget(tabs);
    settings->addStretch();
    auto *count = new QLabel(events.size() == 1 ? localized("1 Event")
                                                : localized("%1 Events").arg(events.size()));
    settings->addWidget(count);

    auto *previewSide = new QVBoxLayout;
    top->addLayout(previewSide, 1);
    document = new QPdfDocument(window.get());
    pdfView = new QPdfView;
    pdfView->setDocument(document);
    pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    pdfView->setMinimumSize(320, 400);
    previewSide->addWidget(pdfView, 1);
    auto *controls = new QHBoxLayout;
    auto *smallest = new QPushButton(QStringLiteral("−"));
    zoom = new QSlider(Qt::Horizontal);
    zoom->setRange(25, 200);
    zoom->setValue(50);
    auto *largest = new QPushButton(QStringLiteral("+"));
    pageStepper = new QSpinBox;
    ofLabel = new QLabel;
    controls->addWidget(smallest);
    controls->addWidget(zoom, 1);
    controls->addWidget(largest);
    controls->addWidget(pageStepper);
    controls->addWidget(ofLabel);
    previewSide->addLayout(controls);
    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(localized("Help"));
    auto *cancel = new QPushButton(localized("Cancel"));
    auto *printButton = new QPushButton(localized("Print"));
    printButton->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(printButton);
    previewSide->addLayout(buttons);

    QObject::connect(zoom, &QSlider::valueChanged, pdfView, [this](int value) { pdfView->setZoomFactor(value / 100.0); });
    pdfView->setZoomFactor(zoom->value() / 100.0);
    QObject::connect(smallest, &QPushButton::clicked, zoom, [this] { zoom->setValue(zoom->minimum()); });
    QObject::connect(largest, &QPushButton::clicked, zoom, [this] { zoom->setValue(zoom->maximum()); });
    QObject::connect(pageStepper, &QSpinBox::valueChanged, q, [this](int) { q->reloadPreview(); });
    QObject::connect(paper, &QComboBox::activated, q, [this] { q->selectPaper(paper->currentText()); });
    QObject::connect(orientation, &QButtonGroup::idClicked, q, [this](int id) {
        q->setOrientation(id == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    });
    QObject::connect(help, &QPushButton::clicked, q, &WCLKEventPrintController::showHelp);
    QObject::connect(cancel, &QPushButton::clicked, window.get(), &QWidget::close);
    QObject::connect(printButton, &QPushButton::clicked, q, &WCLKEventPrintController::print);
    QObject::connect(month.get(), &WCLKMonthEventPrintController::settingsChanged, q,
                     &WCLKEventPrintController::reloadPreview);
    QObject::connect(week.get(), &WCLKWeekEventPrintController::settingsChanged, q,
                     &WCLKEventPrintController::reloadPreview);
    QObject::connect(day.get(), &WCLKDayEventPrintController::settingsChanged, q,
                     &WCLKEventPrintController::reloadPreview);
    QObject::connect(cards.get(), &WCLKCardsEventPrintController::settingsChanged, q,
                     &WCLKEventPrintController::reloadPreview);
    QObject::connect(stylePopup, &QComboBox::activated, q,
                     [this](int index) { q->selectStyle(Style(stylePopup->itemData(index).toInt())); });
}

WCLKEventPrintController::WCLKEventPrintController(const QList<WBRKEvent *> &events, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->events = events;
    d->month = std::make_unique<WCLKMonthEventPrintController>();
    d->week = std::make_unique<WCLKWeekEventPrintController>();
    d->day = std::make_unique<WCLKDayEventPrintController>();
    d->cards = std::make_unique<WCLKCardsEventPrintController>();
    d->cards->setEvents(events);
    d->customPapers = WCLKReadCustomPapers();
    d->layout = WCLKPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {36, 36, 36, 36});
    d->build();
    d->resetUnitsToPoints();
    d->paper->setCurrentText(QStringLiteral("US Letter"));
    selectStyle(CardsStyle);
}

WCLKEventPrintController::~WCLKEventPrintController()
{
    // However the window goes, its preview file goes with it.
    if (d->document)
        d->document->close();
    d->removePreview();
    if (!d->previewFolder.isEmpty())
        QDir().rmdir(d->previewFolder);
}

QWidget *WCLKEventPrintController::window() const
{
    return d->window.get();
}

WCLKMonthEventPrintController *WCLKEventPrintController::monthController() const
{
    return d->month.get();
}

QPageLayout WCLKEventPrintController::pageLayout() const
{
    return d->layout;
}

bool WCLKEventPrintController::selectPaper(const QString &title)
{
    if (const auto named = WCLKPaperWithTitle(title)) {
        QPageLayout next = d->layout;
        next.setPageSize(QPageSize(named->sizeId));
        // A smaller paper keeps the margins only as far as they still fit.
        next.setMargins(WCLKClampMargins(WCLKPaperSize(next), d->layout.margins(QPageLayout::Point)));
        d->layout = next;
    } else {
        const auto custom = std::find_if(d->customPapers.cbegin(), d->customPapers.cend(),
                                         [&title](const WCLKCustomPaper &paper) { return paper.title == title; });
        if (custom == d->customPapers.cend())
            return false;
        d->layout.setPageSize(QPageSize(custom->size, QPageSize::Point, custom->title, QPageSize::ExactMatch));
        d->layout.setMargins(WCLKClampMargins(WCLKPaperSize(d->layout), custom->margins));
    }
    d->paper->setCurrentText(title);
    d->resetUnitsToPoints();
    reloadPreview();
    return true;
}

void WCLKEventPrintController::setOrientation(QPageLayout::Orientation orientation)
{
    d->zoom->setValue(d->zoom->minimum());
    d->layout.setOrientation(orientation);
    d->layout.setMargins(WCLKClampMargins(WCLKPaperSize(d->layout), d->layout.margins(QPageLayout::Point)));
    d->orientation->button(orientation == QPageLayout::Landscape ? 1 : 0)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        d->showMargin(i);
    reloadPreview();
}

WCLKMarginFault WCLKEventPrintController::editMargin(Qt::Edge side, const QString &text)
{
    const int edited = sideIndex(side);
    d->marginFields[std::size_t(edited)]->setText(text);
    const QMarginsF margins(d->pointsOfField(0), d->pointsOfField(1), d->pointsOfField(2), d->pointsOfField(3));
    const WCLKMarginFault fault = WCLKApplyMargins(d->layout, margins);
    if (fault != WCLKMarginFault::None) {
        d->showMargin(edited);
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        request.messageText = WCLKMarginFaultText(fault);
        request.informativeText = localized("The margins have been left as they were.");
        platform::Alert::show(request, d->window.get());
        return fault;
    }
    reloadPreview();
    return fault;
}

void WCLKEventPrintController::setMarginUnit(Qt::Edge side, WCLKMarginUnit unit)
{
    const auto index = std::size_t(sideIndex(side));
    const double value = QLocale().toDouble(d->marginFields[index]->text());
    d->marginFields[index]->setText(QLocale().toString(WCLKConvertMargin(value, d->units[index], unit), 'g', 6));
    d->units[index] = unit;
    const QSignalBlocker blocker(d->unitPopups[index]);
    d->unitPopups[index]->setCurrentIndex(int(unit));
}

QString WCLKEventPrintController::marginText(Qt::Edge side) const
{
    return d->marginFields[std::size_t(sideIndex(side))]->text();
}

WCLKWeekEventPrintController *WCLKEventPrintController::weekController() const
{
    return d->week.get();
}

WCLKDayEventPrintController *WCLKEventPrintController::dayController() const
{
    return d->day.get();
}

WCLKCardsEventPrintController *WCLKEventPrintController::cardsController() const
{
    return d->cards.get();
}

WCLKEventPrintController::Style WCLKEventPrintController::style() const
{
    return d->style;
}

void WCLKEventPrintController::selectStyle(Style style)
{
    d->style = style;
    d->stylePopup->setCurrentIndex(d->stylePopup->findData(int(style)));
    d->tabs->setCurrentWidget(d->settingsViewOf(style));
    d->zoom->setValue(d->zoom->minimum());
    for (int i = 0; i < 4; ++i)
        d->showMargin(i);
    d->updateStepper();
    {
        const QSignalBlocker blocker(d->pageStepper);
        d->pageStepper->setValue(1);
    }
    reloadPreview();
}

QStringList WCLKEventPrintController::pageKeys() const
{
    return d->style == CardsStyle ? QStringList() : d->keys();
}

int WCLKEventPrintController::pageCount() const
{
    return d->pageCount();
}

int WCLKEventPrintController::currentPage() const
{
    return d->pageStepper->value();
}

void WCLKEventPrintController::setCurrentPage(int page)
{
    d->pageStepper->setValue(page);
}

QString WCLKEventPrintController::previewPath() const
{
    return d->previewPath;
}

int WCLKEventPrintController::previewPageCount() const
{
    return d->document->pageCount();
}

void WCLKEventPrintController::reloadPreview()
{
    d->layOutCards();
    d->updateStepper();
    const int count = d->pageCount();
    if (count == 0)
        return; // nothing to show: the preview keeps what it had
    if (d->previewPath.isEmpty()) {
        QString error;
        d->previewFolder = platform::paths::privateTemporaryFolder(&error);
        if (!d->previewFolder.isEmpty())
            d->previewPath = platform::paths::createExclusiveTemporaryFile(QStringLiteral("WBRKEvent-XXXXXX.pdf"), &error);
        if (d->previewPath.isEmpty()) {
            qWarning("Cannot create the print preview file: %s", qPrintable(error));
            return;
        }
    }
    const int index = std::clamp(d->pageStepper->value(), 1, count) - 1;
    const QSizeF size = d->pageRect().size();
    d->document->close();
    const bool written = WCLKWritePdf(d->previewPath, d->layout, 1,
                                      [&](int, QPainter &painter) { d->drawPage(index, size, painter); }, true);
    if (!written) {
        platform::AlertRequest request;
        request.messageText = localized("Cannot create preview.");
        request.informativeText = localized("Please, try again.");
        platform::Alert::show(request, nullptr);
        return;
    }
    d->document->load(d->previewPath);
}

bool WCLKEventPrintController::printAll(QPrinter &printer) const
{
    printer.setFullPage(true);
    QPageLayout full = d->layout;
    full.setMargins({});
    printer.setPageLayout(full);
    printer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = d->pageRect();
    d->layOutCards();
    const int count = d->pageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(page.topLeft());
        d->drawPage(i, page.size(), painter);
        painter.restore();
    }
    return painter.end();
}

void WCLKEventPrintController::print()
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer, d->window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, printer](int result) {
        if (result == QDialog::Accepted)
            printAll(*printer);
        delete printer;
        reloadPreview();
    });
    dialog->open();
}

void WCLKEventPrintController::showHelp()
{
    // The application delegate answers help when it offers it.
    QObject *delegate = QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("applicationDelegate"));
    QUrl url;
    if (delegate && QMetaObject::invokeMethod(delegate, "helpURLForKey", Q_RETURN_ARG(QUrl, url),
                                              Q_ARG(QString, QStringLiteral("3.2_HELP_EVENT_PRINT")))
        && url.isValid()) {
        QMetaObject::invokeMethod(delegate, "openHelpURL", Q_ARG(QUrl, url));
        return;
    }
    platform::AlertRequest request;
    request.messageText = localized("Help not yet available");
    platform::Alert::show(request, d->window.get());
}
