#include "WABContactReportingController.h"

#include "WABCardsComPrintController.h"
#include "WABComPrintController.h"
#include "WABRecordPrintGeometry.h"

#include "WABKCardsCanvasController.h"
#include "WABKContactPrintPages.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"
#include "WCKGlobals.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKCardsTaskPrintController.h"
#include "WCLKPrintPageSettings.h"
#include "WCMKCoreRecord.h"
#include "WEKPrintCanvas.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using WABKPrintGeometry::MarginUnit;

namespace {

QString printComString(const char *text)
{
    return QCoreApplication::translate("PrintComStrings", text);
}

void addProperties(WCLKCardsPrintController &cards, const QStringList &keys)
{
    for (const QString &key : keys)
        cards.setTicked(key, true);
}

} // namespace

WABContactReportingController::WABContactReportingController(QObject *parent)
    : QObject(parent)
{
    m_customPapers = WABKPrintGeometry::customPapers();
    buildPanel();
}

WABContactReportingController::~WABContactReportingController()
{
    // The layouts' settings views live in the panel: they go with their
    // layouts, before the panel.
    for (QWidget *view : {m_contactCards ? m_contactCards->settingsView() : nullptr,
                          m_taskCards ? m_taskCards->settingsView() : nullptr,
                          m_eventCards ? m_eventCards->settingsView() : nullptr,
                          m_comCards ? m_comCards->settingsView() : nullptr})
        if (view)
            view->setParent(nullptr);
}

void WABContactReportingController::buildPanel()
{
    m_panel = std::make_unique<QDialog>();
    m_panel->setObjectName(QStringLiteral("Reporting"));
    m_panel->setWindowTitle(printComString("Activities Report"));
    auto *top = new QVBoxLayout(m_panel.get());
    m_title = new QLabel;
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    top->addWidget(m_title);

    auto *middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    auto *sectionsColumn = new QVBoxLayout;
    middle->addLayout(sectionsColumn, 1);
    auto *contactBox = new QGroupBox(printComString("Contact"));
    contactBox->setObjectName(QStringLiteral("contactsBox"));
    contactBox->setLayout(new QVBoxLayout);
    sectionsColumn->addWidget(contactBox);
    auto *sectionsRow = new QHBoxLayout;
    sectionsColumn->addLayout(sectionsRow, 1);
    const char *titles[] = {"Tasks", "Events", "Communications"};
    for (int i = 0; i < 3; ++i) {
        Section &section = m_sections[std::size_t(i)];
        auto *column = new QVBoxLayout;
        auto *header = new QHBoxLayout;
        section.button = new QCheckBox(printComString(titles[i]));
        section.period = new QComboBox;
        for (int p = 0; p < WABRecordPrintGeometry::kReportPeriodCount; ++p)
            section.period->addItem(
                WABRecordPrintGeometry::reportPeriodTitle(static_cast<WABRecordPrintGeometry::ReportPeriod>(p)));
        header->addWidget(section.button);
        header->addWidget(section.period, 1);
        column->addLayout(header);
        section.box = new QWidget;
        section.box->setLayout(new QVBoxLayout);
        section.box->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(section.box, 1);
        sectionsRow->addLayout(column, 1);
        connect(section.button, &QCheckBox::toggled, this, [this] { applySections(); });
    }

    auto *page = new QFormLayout;
    middle->addLayout(page);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paperPopupButton"));
    for (const WABKPrintGeometry::Paper &paper : WABKPrintGeometry::standardPapers())
        m_paper->addItem(paper.title);
    if (!m_customPapers.isEmpty()) {
        m_paper->insertSeparator(m_paper->count());
        for (const WABKPrintGeometry::CustomPaper &paper : m_customPapers)
            m_paper->addItem(paper.name);
    }
    m_paper->setCurrentIndex(WABKPrintGeometry::paperIndexForName(WABKPrintGeometry::paperNameForSize(m_info.layout.pageSize())));
    page->addRow(printComString("Paper:"), m_paper);
    connect(m_paper, &QComboBox::activated, this, [this] { selectPaper(m_paper->currentText()); });
    auto *orientationRow = new QHBoxLayout;
    m_orientation = new QButtonGroup(m_panel.get());
    auto *portrait = new QRadioButton(printComString("Portrait"));
    auto *landscape = new QRadioButton(printComString("Landscape"));
    m_orientation->addButton(portrait, 0);
    m_orientation->addButton(landscape, 1);
    portrait->setChecked(true);
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    page->addRow(printComString("Orientation:"), orientationRow);
    connect(m_orientation, &QButtonGroup::idClicked, this,
            [this](int id) { setOrientation(id == 1 ? QPageLayout::Landscape : QPageLayout::Portrait); });
    const char *sides[] = {"Left:", "Top:", "Right:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        auto *field = new QLineEdit;
        field->setValidator(new QDoubleValidator(field));
        auto *unit = new QComboBox;
        for (MarginUnit u : {MarginUnit::Points, MarginUnit::Centimetres, MarginUnit::Inches})
            unit->addItem(WABKPrintGeometry::marginUnitTitle(u));
        row->addWidget(field);
        row->addWidget(unit);
        page->addRow(printComString(sides[i]), row);
        m_marginFields[std::size_t(i)] = field;
        m_unitPopups[std::size_t(i)] = unit;
        connect(field, &QLineEdit::editingFinished, this,
                [this, i] { editMargin(WCLKMarginSides[std::size_t(i)], m_marginFields[std::size_t(i)]->text()); });
        connect(unit, &QComboBox::activated, this,
                [this, i](int index) { setMarginUnit(WCLKMarginSides[std::size_t(i)], MarginUnit(index)); });
        m_units[std::size_t(i)] = MarginUnit::Points;
        showMargin(i);
    }

    auto *bottom = new QHBoxLayout;
    m_status = new QLabel(printComString("Building the report…"));
    m_status->setVisible(false);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(60);
    m_progress->setVisible(false);
    m_cancel = new QPushButton(printComString("Cancel"));
    m_print = new QPushButton(printComString("Print"));
    m_print->setDefault(true);
    bottom->addWidget(m_status);
    bottom->addWidget(m_progress);
    bottom->addStretch();
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_print);
    top->addLayout(bottom);
    connect(m_print, &QPushButton::clicked, this, &WABContactReportingController::printActivated);
    connect(m_cancel, &QPushButton::clicked, this, &WABContactReportingController::closeActivated);
}

QDialog *WABContactReportingController::reportPanel() const
{
    return m_panel.get();
}

QString WABContactReportingController::reportTitle() const
{
    return m_title->text();
}

QCheckBox *WABContactReportingController::tasksButton() const
{
    return m_sections[0].button;
}

QCheckBox *WABContactReportingController::eventsButton() const
{
    return m_sections[1].button;
}

QCheckBox *WABContactReportingController::comsButton() const
{
    return m_sections[2].button;
}

QComboBox *WABContactReportingController::tasksPeriodButton() const
{
    return m_sections[0].period;
}

QComboBox *WABContactReportingController::eventsPeriodButton() const
{
    return m_sections[1].period;
}

QComboBox *WABContactReportingController::comsPeriodButton() const
{
    return m_sections[2].period;
}

bool WABContactReportingController::inPeriod(int section, const QDateTime &date) const
{
    const auto period =
        static_cast<WABRecordPrintGeometry::ReportPeriod>(std::max(0, m_sections[std::size_t(section)].period->currentIndex()));
    return WABRecordPrintGeometry::isInReportPeriod(date, period,
                                                    m_now.isValid() ? m_now : QDateTime::currentDateTime());
}

void WABContactReportingController::startReportingForWindow(QWidget *window, WABContactReportOwner *owner)
{
    m_owner = owner;
    const WCKPersonPtr contact = owner ? owner->displayedContact() : nullptr;
    const QString name = contact ? contact->displayName() : QString();
    const auto place = [](QWidget *view, QWidget *box) { box->layout()->addWidget(view); };
    if (!m_contactCards) {
        m_contactCards = std::make_unique<WABKCardsCanvasController>();
        m_contactCards->setOwner(this);
        place(m_contactCards->settingsView(), m_panel->findChild<QGroupBox *>(QStringLiteral("contactsBox")));
        QStringList properties = m_contactCards->settings().properties;
        for (const QString &key : {kWCKURLsProperty, platform::kABAddressProperty, platform::kABEmailProperty,
                                   platform::kABPhoneProperty, kWCKJobTitleProperty, kWCKIdceeProperty,
                                   platform::kABOrganizationProperty})
            if (!properties.contains(key))
                properties << key;
        m_contactCards->setProperties(properties);
    }
    const auto titled = [&](WCLKCardsPrintController &cards, const QString &title) {
        cards.displayTitleButton()->setChecked(true);
        cards.titleTextField()->setEnabled(true);
        cards.titleTextField()->setText(title.arg(name));
    };
    if (!m_taskCards) {
        m_taskCards = std::make_unique<WCLKCardsTaskPrintController>();
        place(m_taskCards->settingsView(), m_sections[0].box);
        m_sections[0].button->setChecked(true);
        titled(*m_taskCards, QStringLiteral("Tasks Report for %1"));
        addProperties(*m_taskCards, {kWBRKSummaryProperty});
        m_taskCards->setTicked(kWBRKStatusProperty, false);
        addProperties(*m_taskCards, {kWBRKCompletedProperty, kWBRKPriorityProperty, kWBRKNoteProperty});
    }
    if (!m_eventCards) {
        m_eventCards = std::make_unique<WCLKCardsEventPrintController>();
        place(m_eventCards->settingsView(), m_sections[1].box);
        m_sections[1].button->setChecked(true);
        titled(*m_eventCards, QStringLiteral("Events Report for %1"));
        addProperties(*m_eventCards, {kWBRKLocationProperty, kWBRKNoteProperty});
    }
    if (!m_comCards) {
        m_comCards = std::make_unique<WABCardsComPrintController>();
        m_comCards->setContactNameResolver(WABContactDisplayName);
        place(m_comCards->settingsView(), m_sections[2].box);
        m_sections[2].button->setChecked(true);
        titled(*m_comCards, QStringLiteral("Communications Report for %1"));
    }
    m_title->setText(QStringLiteral("Activities Report for %1").arg(name));
    applySections();

    if (window) {
        m_panel->winId();
        if (QWidget *top = window->window(); top->windowHandle())
            m_panel->windowHandle()->setTransientParent(top->windowHandle());
        m_panel->setWindowModality(Qt::WindowModal);
    }
    m_panel->show();
}

void WABContactReportingController::applySections()
{
    for (const Section &section : m_sections) {
        const bool on = section.button->isChecked();
        section.period->setEnabled(on);
        section.box->setVisible(on);
    }
}

QList<WCKPersonPtr> WABContactReportingController::contactsArray() const
{
    const WCKPersonPtr contact = m_owner ? m_owner->displayedContact() : nullptr;
    return contact ? QList<WCKPersonPtr>{contact} : QList<WCKPersonPtr>{};
}

QObject *WABContactReportingController::categoryController() const
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
}

QList<WBRKTodo *> WABContactReportingController::tasksArray() const
{
    QList<WBRKTodo *> tasks = m_owner ? m_owner->tasksArray() : QList<WBRKTodo *>{};
    // Latest completion first; tasks never completed after them.
    std::stable_sort(tasks.begin(), tasks.end(), [](const WBRKTodo *a, const WBRKTodo *b) {
        const QDateTime x = a->completedDate(), y = b->completedDate();
        if (x.isValid() != y.isValid())
            return x.isValid();
        return x > y;
    });
    return tasks;
}

QStringList WABContactReportingController::paperTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_paper->count(); ++i)
        if (!m_paper->itemText(i).isEmpty())
            titles << m_paper->itemText(i);
    return titles;
}

bool WABContactReportingController::selectPaper(const QString &title)
{
    bool chosen = false;
    for (const WABKPrintGeometry::Paper &paper : WABKPrintGeometry::standardPapers()) {
        if (paper.title != title)
            continue;
        if (const auto size = WABKPrintGeometry::pageSizeForPaperName(paper.paperName)) {
            const QMarginsF kept = m_info.margins();
            m_info.layout.setPageSize(*size, QMarginsF());
            // The margins stay when they fit the new paper, else the default.
            if (!m_info.setMargins(kept))
                m_info.setMargins(QMarginsF(36, 36, 36, 36));
            chosen = true;
        }
        break;
    }
    if (!chosen) {
        for (const WABKPrintGeometry::CustomPaper &paper : m_customPapers) {
            if (paper.name != title)
                continue;
            m_info.layout.setPageSize(QPageSize(paper.size, QPageSize::Point, paper.name, QPageSize::ExactMatch),
                                      QMarginsF());
            if (!m_info.setMargins(paper.margins))
                m_info.setMargins(QMarginsF());
            chosen = true;
            break;
        }
    }
    if (chosen) {
        m_paper->setCurrentText(title);
        for (int i = 0; i < 4; ++i) {
            m_units[std::size_t(i)] = MarginUnit::Points;
            const QSignalBlocker blocker(m_unitPopups[std::size_t(i)]);
            m_unitPopups[std::size_t(i)]->setCurrentIndex(0);
        }
    }
    // The orientation applies in every case.
    setOrientation(m_orientation->checkedId() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return chosen;
}

void WABContactReportingController::setOrientation(QPageLayout::Orientation orientation)
{
    const QMarginsF kept = m_info.margins();
    m_info.layout.setOrientation(orientation);
    if (!m_info.setMargins(kept))
        m_info.setMargins(QMarginsF(36, 36, 36, 36));
    m_orientation->button(orientation == QPageLayout::Landscape ? 1 : 0)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        showMargin(i);
}

double WABContactReportingController::pointsOfField(int index) const
{
    return WABKPrintGeometry::convertMargin(QLocale().toDouble(m_marginFields[std::size_t(index)]->text()),
                                            m_units[std::size_t(index)], MarginUnit::Points);
}

void WABContactReportingController::showMargin(int index)
{
    const qreal points = WCLKMarginOnSide(m_info.margins(), WCLKMarginSides[std::size_t(index)]);
    m_marginFields[std::size_t(index)]->setText(QLocale().toString(
        WABKPrintGeometry::convertMargin(points, MarginUnit::Points, m_units[std::size_t(index)]), 'g', 6));
}

bool WABContactReportingController::editMargin(Qt::Edge side, const QString &text)
{
    const int edited = WCLKMarginSideIndex(side);
    m_marginFields[std::size_t(edited)]->setText(text);
    const QMarginsF margins(pointsOfField(0), pointsOfField(1), pointsOfField(2), pointsOfField(3));
    if (!m_info.setMargins(margins)) {
        // A line for each direction the margins fill; a negative margin
        // is refused without one.
        const QSizeF paper = m_info.paperSize();
        if (margins.left() + margins.right() >= paper.width())
            platform::log(printComString("Margin sizes are bigger than the paper width"));
        if (margins.top() + margins.bottom() >= paper.height())
            platform::log(printComString("Margin sizes are bigger than the paper height"));
        showMargin(edited);
        return false;
    }
    return true;
}

void WABContactReportingController::setMarginUnit(Qt::Edge side, MarginUnit unit)
{
    const auto index = std::size_t(WCLKMarginSideIndex(side));
    const double value = QLocale().toDouble(m_marginFields[index]->text());
    m_marginFields[index]->setText(
        QLocale().toString(WABKPrintGeometry::convertMargin(value, m_units[index], unit), 'g', 6));
    m_units[index] = unit;
    const QSignalBlocker blocker(m_unitPopups[index]);
    m_unitPopups[index]->setCurrentIndex(int(unit));
}

QString WABContactReportingController::marginText(Qt::Edge side) const
{
    return m_marginFields[std::size_t(WCLKMarginSideIndex(side))]->text();
}

WABContactReportingController::Pages WABContactReportingController::buildPages() const
{
    Pages result;
    const QSizeF size = m_info.printableRect().size();
    const QRectF rect(QPointF(), size);
    if (m_contactCards) {
        auto contactPages =
            WABKContactPrintPages::cardPages(contactsArray(), m_contactCards->settings(), size, categoryController());
        for (auto &page : contactPages) {
            result.pages << page.get();
            result.owned.push_back(std::shared_ptr<const WEKPage>(std::move(page)));
        }
        if (!contactPages.empty())
            result.sectionPageCounts << int(contactPages.size());
    }
    const auto addChain = [&](std::unique_ptr<WEKPrintCanvas> chain) {
        if (!chain)
            return; // the layout has nothing to print: its section is left out
        const QList<const WEKPage *> pages = chain->pages();
        result.pages += pages;
        result.sectionPageCounts << int(pages.size());
        result.owned.push_back(std::shared_ptr<const WEKPage>(std::move(chain)));
    };
    if (m_taskCards && m_sections[0].button->isChecked()) {
        QList<WBRKTodo *> tasks = tasksArray();
        tasks.removeIf([this](const WBRKTodo *task) {
            QDateTime date = task->completedDate();
            if (!date.isValid())
                date = task->due();
            if (!date.isValid())
                date = task->dtstart();
            return !inPeriod(0, date);
        });
        m_taskCards->setTasks(tasks);
        addChain(m_taskCards->createCardsCanvasView(rect));
    }
    if (m_eventCards && m_sections[1].button->isChecked()) {
        QList<WBRKEvent *> events = m_owner ? m_owner->eventsArray() : QList<WBRKEvent *>{};
        events.removeIf([this](const WBRKEvent *event) { return !inPeriod(1, event->dtstart()); });
        m_eventCards->setEvents(events);
        addChain(m_eventCards->createCardsCanvasView(rect));
    }
    if (m_comCards && m_sections[2].button->isChecked()) {
        QList<WABComCardRecord> records;
        for (const WCMKCoreRecord *record : m_owner ? m_owner->comsArray() : QList<WCMKCoreRecord *>{})
            if (record && inPeriod(2, record->date()))
                records << WABComCardRecordFromCoreRecord(*record);
        m_comCards->setRecords(records);
        addChain(m_comCards->createCardsCanvasView(rect));
    }
    return result;
}

bool WABContactReportingController::printReport(QPrinter &printer)
{
    m_status->setVisible(true);
    m_progress->setVisible(true);
    m_print->setEnabled(false);
    m_cancel->setEnabled(false);
    const Pages pages = buildPages();
    const QList<QRectF> frames =
        WABRecordPrintGeometry::stackedPageFrames(pages.sectionPageCounts, m_info.printableRect().size());
    const QRectF whole = frames.isEmpty() ? QRectF() : frames.first().united(frames.last());
    platform::log(QStringLiteral("--> finalFrame {{%1, %2}, {%3, %4}}")
                      .arg(whole.x())
                      .arg(whole.y())
                      .arg(whole.width())
                      .arg(whole.height()));
    platform::log(QStringLiteral("finalView contains %1 pages").arg(frames.size()));
    m_status->setVisible(false);
    m_progress->setVisible(false);
    m_print->setEnabled(true);
    m_cancel->setEnabled(true);
    printer.setPageLayout(m_info.layout);
    // Each page on a sheet of its own, in the order stacked.
    return WABKContactPrintPages::printPages(printer, pages.pages);
}

void WABContactReportingController::printActivated()
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(m_info.layout);
    auto *dialog = new QPrintDialog(printer, m_panel.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The printer goes with the dialog, also when the dialog is never
    // answered (the panel, or the program, closed while it shows).
    connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    connect(dialog, &QDialog::finished, this, [this, printer](int result) {
        if (result == QDialog::Accepted)
            printReport(*printer);
    });
    dialog->open();
}

void WABContactReportingController::closeActivated()
{
    m_panel->close();
}
