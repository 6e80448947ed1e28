#include "WABComCenterResult.h"

#include "platform/ui/PaletteColors.h"

#include "WABComCategoryRecord.h"
#include "WABComCenterCategories.h"
#include "WABComCenterLayout.h"
#include "WABComCenterResultDelegate.h"
#include "WABComCenterResultsModel.h"
#include "WABComCenterSearch.h"

#include "WABComCenterArtwork.h"
#include "WABBrowserArtwork.h"
#include "WCMKKindArtwork.h"
#include "WCLKCardImages.h"
#include "WABComTableView.h"
#include "WABMetalButton.h"
#include "WABMetalOnOffButton.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WABListAppearance.h"
#include "WTKColumnsManagement.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKSpinningIndicator.h"

#include "WCMKCoreRecord.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using platform::defaults;

const QStringList kDefaultColumns{QStringLiteral("direction"), QStringLiteral("readStatus"), QStringLiteral("summary"),
                                  QStringLiteral("date")};

} // namespace

WABComCenterResult::WABComCenterResult(const QString &columnsKey, QObject *parent)
    : QObject(parent)
    , m_columnsKey(columnsKey)
    , m_model(new WABComCenterResultsModel(this))
    , m_duration(&WABComCenterLayout::sumDurationWithRecords)
{
    m_model->setCategoryColors(&WABComCenterCategories::colorForCategoryId);
}

WABComCenterResult::~WABComCenterResult()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_calendar.data();
    delete m_view.data();
}

WTKEnhancedCalendarView *WABComCenterResult::calendarView()
{
    if (m_calendar)
        return m_calendar;
    const qint64 firstDay = defaults().integerForKey(QStringLiteral("3_FirstDay"));
    m_calendar = new WTKEnhancedCalendarView(QRect(0, 26, 248, 238), firstDay == 1);
    m_calendar->setObjectName(QStringLiteral("WABComCenterCalendar"));
    m_calendar->setLeopardInterface(true);
    m_calendar->setDrawBottomSeparator(false);
    m_calendar->setWeekStartsOn(firstDay);
    m_calendar->setUseISOWeekNumber(defaults().integerForKey(QStringLiteral("3_WeekNumberMode")) == 1);
    m_calendar->setCalendarDate(QDateTime::currentDateTime());
    m_calendar->setActivateMode(kWTKEnhancedCalendarAllMode);
    m_calendar->setEnabled(false);
    m_calendar->setDelegate(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WTKCalendarDateChanged"), m_calendar->calendarController(),
        [this](const platform::Notification &) { comCalendarDateChanged(); });
    return m_calendar;
}

bool WABComCenterResult::isAllMode() const
{
    return !m_calendar || m_calendar->activateMode() == kWTKEnhancedCalendarAllMode;
}

QString WABComCenterResult::calendarMode() const
{
    return m_calendar ? m_calendar->activateMode() : kWTKEnhancedCalendarAllMode;
}

void WABComCenterResult::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_calendar)
        return;
    const QList<QDateTime> period = m_calendar->periodeCalendarDate();
    const QDateTime remembered = period.isEmpty() ? m_calendar->calendarDate() : period.first();
    m_calendar->clearPeriodeCalendarDate();
    if (mode == kWTKEnhancedCalendarAllMode) {
        m_calendar->setEnabled(false);
        m_start = m_end = QDateTime();
        applyFilter();
        setSelectedNodeName(m_nodeName);
        return;
    }
    m_calendar->setEnabled(true);
    // The calendar reports the date it now shows, which sets the period.
    m_calendar->setCalendarDate(remembered);
    comCalendarDateChanged();
}

void WABComCenterResult::comCalendarDateChanged()
{
    if (!m_calendar || isAllMode())
        return;
    const WABComCenterLayout::Period period =
        WABComCenterLayout::periodForDates(m_calendar->periodeCalendarDate(), m_calendar->calendarDate());
    if (period.start == m_start && period.end == m_end)
        return;
    m_start = period.start;
    m_end = period.end;
    applyFilter();
    setSelectedNodeName(m_nodeName);
}

void WABComCenterResult::nextMonth()
{
    if (!isAllMode())
        m_calendar->nextMonth();
}

void WABComCenterResult::previousMonth()
{
    if (!isAllMode())
        m_calendar->previousMonth();
}

void WABComCenterResult::nextYear()
{
    if (!isAllMode())
        m_calendar->nextYear();
}

void WABComCenterResult::previousYear()
{
    if (!isAllMode())
        m_calendar->previousYear();
}

void WABComCenterResult::todayActivated()
{
    if (m_calendar)
        m_calendar->setCalendarDate(QDateTime::currentDateTime());
}

void WABComCenterResult::shouldApplyPreferences(bool reload)
{
    if (!m_calendar)
        return;
    m_calendar->setWeekStartsOn(defaults().integerForKey(QStringLiteral("3_FirstDay")));
    m_calendar->setUseISOWeekNumber(defaults().integerForKey(QStringLiteral("3_WeekNumberMode")) == 1);
    if (!reload)
        return;
    // The grid is filled again from the new first day; a week period follows.
    m_calendar->clearPeriodeCalendarDate();
    m_calendar->setCalendarDate(m_calendar->calendarDate());
    comCalendarDateChanged();
    m_calendar->update();
}

void WABComCenterResult::setDurationText(std::function<QString(const QList<platform::ManagedObject *> &)> duration)
{
    m_duration = std::move(duration);
    m_shownDurationArrangement.reset();
}

void WABComCenterResult::setRowsExpandable(bool expandable)
{
    m_model->setRowsExpandable(expandable);
}

void WABComCenterResult::setExpanded(platform::ManagedObject *record, bool expanded)
{
    if (!m_model->rowsExpandable())
        return;
    m_model->setExpanded(record, expanded);
    updateRowHeights();
}

void WABComCenterResult::updateRowHeights()
{
    if (!m_table || !m_model->rowsExpandable())
        return;
    const int rows = m_model->rowCount();
    for (int row : std::as_const(m_tallRows))
        if (row < rows)
            m_table->setRowHeight(row, compactRowHeight);
    m_tallRows = m_model->expandedRows();
    for (int row : std::as_const(m_tallRows))
        m_table->setRowHeight(row, expandedRowHeight);
}

void WABComCenterResult::setAlternateRowColor(const QColor &color)
{
    m_alternateRowColor = color;
    if (!m_table)
        return;
    m_table->setBgAlternateColor(color);
    m_table->viewport()->update();
}

QWidget *WABComCenterResult::resultView()
{
    if (m_view)
        return m_view;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("WABComCenterResultView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The title band: the list's title, and at its right the button that
    // shows or hides the details pane.
    auto *band = new QWidget(view);
    band->setObjectName(QStringLiteral("WABComCenterResultBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#WABComCenterResultBand { background: %1; }")
                            .arg(platform::backgroundFor(QColor(0xd6, 0xdd, 0xe5), QGuiApplication::palette()).name()));
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 4, 0);
    bandLayout->setSpacing(0);
    m_title = new QLabel(band);
    m_title->setObjectName(QStringLiteral("WABComCenterResultTitle"));
    // The list's own name until a source (or a period) names what it shows.
    m_title->setText(platform::localizedString(QStringLiteral("Communication Results"), QStringLiteral("ComStrings")));
    m_title->setContentsMargins(6, 3, 6, 3);
    m_title->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }")
                             .arg(platform::textFor(QColor(0x33, 0x33, 0x33), QGuiApplication::palette()).name()));
    bandLayout->addWidget(m_title, 1);
    if (m_detailsButtonShown) {
        auto *details = new QToolButton(band);
        details->setObjectName(QStringLiteral("WABComCenterResultDetailsButton"));
        details->setAutoRaise(true);
        details->setFocusPolicy(Qt::NoFocus);
        details->setFixedSize(16, 17);
        details->setIconSize(QSize(16, 17));
        details->setToolTip(platform::localizedString(QStringLiteral("Show/Hide Details View"), QStringLiteral("NV4Strings")));
        connect(details, &QToolButton::clicked, this, &WABComCenterResult::detailsButtonClicked);
        bandLayout->addWidget(details);
        m_detailsButton = details;
        setDetailsShown(m_detailsShown);
    }
    layout->addWidget(band);
    band->setVisible(m_titleBandShown);

    m_table = new WABComTableView(view);
    m_table->setObjectName(QStringLiteral("WABComCenterResultTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new WABComCenterResultDelegate(m_table));
    m_table->setDelegate(this);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->verticalHeader()->hide();
    if (m_model->rowsExpandable()) {
        m_table->verticalHeader()->setMinimumSectionSize(compactRowHeight);
        m_table->verticalHeader()->setDefaultSectionSize(compactRowHeight);
        // Rows move with each arrangement: the tall ones are set again.
        connect(m_model, &QAbstractItemModel::modelReset, this, &WABComCenterResult::updateRowHeights);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &WABComCenterResult::updateRowHeights);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &WABComCenterResult::updateRowHeights);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &WABComCenterResult::updateRowHeights);
    } else {
        m_table->verticalHeader()->setDefaultSectionSize(WABComCenterResultDelegate::twoLineHeight(m_table->fontMetrics()));
    }
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->setShowGrid(false);
    // The toolkit's own vertical lines between the columns, the plain header
    // corner (the managed list's pull-down takes its place below) and the
    // communication card under the dragged rows.
    m_table->setVerticalSeparatorEnabled(true);
    m_table->activateNMCorner();
    m_table->setDragImage(WCLKCardImages::image(QStringLiteral("ComCard")));
    if (m_alternateRowColor)
        m_table->setBgAlternateColor(*m_alternateRowColor);
    m_table->setColumnWidth(WABComCenterResultsModel::Direction, 64);
    m_table->setColumnWidth(WABComCenterResultsModel::ReadStatus, 22);
    m_table->setColumnWidth(WABComCenterResultsModel::Summary, 220);
    m_table->setColumnWidth(WABComCenterResultsModel::Date, 120);
    m_table->setColumnWidth(WABComCenterResultsModel::HasNote, 22);
    for (const QString &identifier : WABComCenterResultsModel::columnIdentifiers())
        m_table->setColumnHidden(WABComCenterResultsModel::columnForIdentifier(identifier), !kDefaultColumns.contains(identifier));
    // The header's corner pull-down shows and hides the columns the user may
    // hide; its reset shows all but the sender, recipients and note columns.
    WTKColumnsManagement::Callbacks columns;
    columns.columnShouldHide = [](int column) -> std::optional<bool> {
        return canHideColumn(WABComCenterResultsModel::columnIdentifiers().value(column));
    };
    columns.resetTableColumnsToDefaults = [](const QList<int> &all) -> std::optional<QList<int>> {
        QList<int> shown;
        for (int column : all) {
            const QString identifier = WABComCenterResultsModel::columnIdentifiers().value(column);
            if (identifier != QLatin1String("sender") && identifier != QLatin1String("recipients")
                && identifier != QLatin1String("hasNote"))
                shown << column;
        }
        return shown;
    };
    columns.didAddManagedTableColumn = [this](int column) {
        if (m_model->rowCount() > 0)
            m_table->scrollTo(m_model->index(m_table->rowAt(0) < 0 ? 0 : m_table->rowAt(0), column));
    };
    m_table->columnsManagement().setCallbacks(std::move(columns));
    if (m_columnsManaged)
        m_table->activateColumnsManagement(true, 1);
    // Every header is the toolkit's cell: with a top line where the columns
    // are managed, of the plain style otherwise; the read-state and note
    // columns show a picture for a title.
    if (WTKTableHeaderView *header = m_table->tableHeaderView()) {
        header->setHeaderStyle(m_columnsManaged ? WTKTableHeaderStyleTopLine : WTKTableHeaderStyleNone);
        const auto picture = [](const std::function<void(QPainter &, const QRect &)> &draw) {
            QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            draw(painter, QRect(3, 3, 8, 8));
            return image;
        };
        if (WTKTableHeaderCell *cell = header->headerCell(WABComCenterResultsModel::ReadStatus)) {
            cell->setHeaderImage(picture([](QPainter &painter, const QRect &rect) {
                WABComCenterArtwork::drawReadMark(painter, rect, WABComCenterReadState::State::Unread);
            }));
            cell->setAlignment(Qt::AlignCenter);
        }
        if (WTKTableHeaderCell *cell = header->headerCell(WABComCenterResultsModel::HasNote)) {
            cell->setHeaderImage(picture([](QPainter &painter, const QRect &rect) {
                WABComCenterArtwork::drawNoteMark(painter, rect.adjusted(-1, -1, 1, 1));
            }));
            cell->setAlignment(Qt::AlignCenter);
        }
    }
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        sortOnColumn(WABComCenterResultsModel::columnIdentifiers().value(logical));
    });
    showSortIndicator();
    layout->addWidget(m_table, 1);
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);

    layout->addWidget(buildBar(view));

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_selectionHeld && m_selectionHeld())
            return;
        updateStatus();
        Q_EMIT selectionChanged(selectedObjects());
    });
    // Every new arrangement (other records, a search, a period, or the
    // values read again after the store changed, as a category set from the
    // category panel does) keeps selected the records it still shows, and
    // the current one.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_selectionBeforeReset.clear();
        for (platform::ManagedObject *record : selectedObjects())
            m_selectionBeforeReset << record;
        m_currentBeforeReset = m_model->recordAt(m_table->selectionModel()->currentIndex().row());
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        QList<platform::ManagedObject *> kept;
        for (const QPointer<platform::ManagedObject> &record : std::as_const(m_selectionBeforeReset))
            if (record)
                kept << record.data();
        m_selectionBeforeReset.clear();
        selectRecords(kept);
        if (const int current = m_currentBeforeReset ? m_model->rowOfRecord(m_currentBeforeReset) : -1; current >= 0)
            m_table->selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
        m_currentBeforeReset.clear();
        updateStatus();
        Q_EMIT selectionChanged(selectedObjects());
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        updateStatus();
        Q_EMIT selectionChanged(selectedObjects());
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (auto *record = m_model->recordAt(index.row()))
            Q_EMIT recordActivated(record, QGuiApplication::keyboardModifiers());
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        const QModelIndex index = m_table->indexAt(position);
        if (index.isValid() && !m_table->selectionModel()->isRowSelected(index.row(), {}))
            m_table->selectRow(index.row());
        Q_EMIT actionsMenuRequested(m_table->viewport()->mapToGlobal(position));
    });
    m_view = view;
    if (const std::optional<QColor> color = std::exchange(m_rowColor, std::nullopt))
        setColorForTableView(*color);
    if (const std::optional<QString> size = std::exchange(m_rowSize, std::nullopt))
        setRowSizeForTableView(*size);
    updateStatus();
    return view;
}

void WABComCenterResult::setColorForTableView(const QColor &color)
{
    // The list not built yet (the start builds it only when it is shown)
    // takes the colour when it is.
    if (!m_view) {
        m_rowColor = color;
        return;
    }
    WABApplyListAlternateColor(tableView(), color);
}

void WABComCenterResult::setRowSizeForTableView(const QString &sizeCode)
{
    if (!m_view) {
        m_rowSize = sizeCode;
        return;
    }
    WABComTableView *table = tableView();
    WABApplyListRowSize(table, sizeCode);
    // The summary, date and number cells draw two lines: a row holds both
    // in the font chosen, or the second is drawn over the next row.
    const int twoLines = WABComCenterResultDelegate::twoLineHeight(QFontMetrics(table->font()));
    if (table->verticalHeader()->defaultSectionSize() < twoLines)
        table->verticalHeader()->setDefaultSectionSize(twoLines);
    table->viewport()->update();
}

void WABComCenterResult::setDetailsShown(bool shown)
{
    m_detailsShown = shown;
    if (m_detailsButton)
        m_detailsButton->setIcon(QIcon(QPixmap::fromImage(
            shown ? WABBrowserArtwork::hideDetailsImage() : WABBrowserArtwork::showDetailsImage())));
}

void WABComCenterResult::setShowTabsButtonState(bool on)
{
    if (m_showTabsButton)
        m_showTabsButton->setState(on);
}

void WABComCenterResult::setDrawBackgroundBar(int draw)
{
    m_drawBackgroundBar = draw == 1;
    applyBarBackground();
}

void WABComCenterResult::applyBarBackground()
{
    if (!m_bar)
        return;
    m_bar->setAttribute(Qt::WA_StyledBackground, m_drawBackgroundBar);
    m_bar->setStyleSheet(m_drawBackgroundBar ? QStringLiteral("#WABComCenterResultBar { background: %1; }")
                                                   .arg(platform::backgroundFor(QColor(0xe4, 0xe8, 0xec),
                                                                                QGuiApplication::palette())
                                                            .name())
                                             : QString());
    m_bar->update();
}

QWidget *WABComCenterResult::buildBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("WABComCenterResultBar"));
    m_bar = bar;
    applyBarBackground();
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 6, 2);
    layout->setSpacing(2);
    const auto comText = [](const char *key) { return platform::localizedString(key, QStringLiteral("ComStrings")); };
    if (m_barButtons.add) {
        WTKPopUpButton *add = WTKPopUpButtonMetalExtensions::addMetalWithMenuButton().release();
        add->setParent(bar);
        add->setObjectName(QStringLiteral("addRecordButton"));
        add->setToolTip(comText("Add Communication"));
        using C = WABComCenterCommands::Command;
        const std::pair<C, const char *> kinds[] = {{C::AddChat, "WCMKCoreChat"},
                                                    {C::AddFax, "WCMKCoreFax"},
                                                    {C::AddMailing, "WCMKCoreDocument"},
                                                    {C::AddCall, "WCMKCoreCall"},
                                                    {C::AddSms, "WCMKCoreSms"}};
        for (const auto &[command, kind] : kinds) {
            // The pop-up's SMS item, added after the four others, reads "SMS".
            QAction *item = add->menu()->addAction(QIcon(WCMKKindArtwork::sourceIcon(QString::fromLatin1(kind))),
                                                   command == C::AddSms ? comText("SMS")
                                                                        : WABComCenterCommands::commandTitle(command));
            item->setShortcut(WABComCenterCommands::commandShortcut(command));
            item->setShortcutVisibleInContextMenu(true);
            connect(item, &QAction::triggered, this, [this, command = command] { Q_EMIT addRequested(command); });
        }
        layout->addWidget(add);
    }
    if (m_barButtons.remove) {
        m_removeButton = WABMetalButton::removeMetalButton().release();
        m_removeButton->setParent(bar);
        m_removeButton->setObjectName(QStringLiteral("removeRecordButton"));
        m_removeButton->setToolTip(comText("Remove Communication"));
        m_removeButton->setEnabled(false);
        connect(m_removeButton, &QAbstractButton::clicked, this, [this] {
            if (const QList<platform::ManagedObject *> selected = selectedObjects(); !selected.isEmpty())
                Q_EMIT deleteRequested(selected);
        });
        layout->addWidget(m_removeButton);
    }
    // The actions pop-up offers the list's context menu, made anew each time.
    if (m_barButtons.actions) {
    WTKPopUpButton *actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    actions->setParent(bar);
    actions->setObjectName(QStringLiteral("actionsRecordButton"));
    QMenu *menu = actions->menu();
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const QList<QAction *> items = menu->actions();
        for (qsizetype i = 1; i < items.size(); ++i) {
            menu->removeAction(items.at(i));
            if (items.at(i)->parent() == menu)
                delete items.at(i);
        }
        Q_EMIT actionsMenuAboutToShow(menu);
    });
    layout->addWidget(actions);
    }
    if (m_barButtons.links) {
        m_showTabsButton = WABMetalOnOffButton::showTabsMetalButton().release();
        m_showTabsButton->setParent(bar);
        m_showTabsButton->setObjectName(QStringLiteral("showTabsButton"));
        m_showTabsButton->setToolTip(comText("Show/Hide Links"));
        connect(m_showTabsButton, &QAbstractButton::clicked, this, &WABComCenterResult::linksButtonClicked);
        layout->addWidget(m_showTabsButton);
    }
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("WABComCenterResultStatus"));
    m_status->setContentsMargins(6, 0, 0, 0);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setTextInteractionFlags(Qt::NoTextInteraction);
    m_status->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                                .arg(platform::textFor(QColor(0x33, 0x33, 0x33), QGuiApplication::palette()).name()));
    layout->addWidget(m_status, 1);
    // The wheel of a loading list, hidden while idle.
    m_loadProgress = new WTKSpinningIndicator(bar);
    m_loadProgress->setObjectName(QStringLiteral("WABComCenterResultLoadProgress"));
    m_loadProgress->setFixedSize(16, 16);
    m_loadProgress->hide();
    layout->insertWidget(layout->indexOf(m_status), m_loadProgress);
    return bar;
}

WABComTableView *WABComCenterResult::tableView()
{
    resultView();
    return m_table;
}

void WABComCenterResult::showLoading()
{
    if (!m_status)
        return;
    m_status->setText(platform::localizedString(QStringLiteral("Loading data..."), QStringLiteral("ComStrings")));
    if (m_loadProgress) {
        m_loadProgress->show();
        m_loadProgress->startAnimation();
    }
    // Drawn at once: the records are read on this thread right after.
    m_status->parentWidget()->repaint();
}

WTKSpinningIndicator *WABComCenterResult::loadProgress() const
{
    return m_loadProgress;
}

void WABComCenterResult::stopQueryAnimation()
{
    if (!m_loadProgress)
        return;
    m_loadProgress->stopAnimation();
    m_loadProgress->hide();
}

void WABComCenterResult::setRecords(const QList<platform::ManagedObject *> &records)
{
    m_model->setRecords(records);
    updateStatus();
}

void WABComCenterResult::setSelectedNodeName(const QString &name)
{
    resultView();
    m_nodeName = name;
    const bool all = isAllMode();
    m_title->setText(WABComCenterLayout::periodTitle(name, all, all ? QList<QDateTime>{} : m_calendar->periodeCalendarDate(),
                                                     all ? QDateTime() : m_calendar->calendarDate()));
}

QString WABComCenterResult::title() const
{
    return m_title ? m_title->text() : QString();
}

QString WABComCenterResult::statusText() const
{
    return m_status ? m_status->text() : QString();
}

QString WABComCenterResult::searchActivated(const QString &text)
{
    const bool allWords = defaults().integerForKey(QStringLiteral("WABComCenterControllerSearchFieldSyntaxTag")) != 0;
    const bool caseSensitive = defaults().boolForKey(QStringLiteral("WABComCenterControllerSearchFieldIsCaseSensitive"));
    const QStringList words = WABComCenterSearch::words(text);
    m_searchPredicate = WABComCenterSearch::predicateForWords(words, QStringLiteral("flatStringRepresentation"),
                                                              allWords, caseSensitive);
    // Spaces only are a search all the same: for an empty word, found nowhere.
    m_search = {words, allWords, caseSensitive, words.isEmpty() && !text.isEmpty()};
    applyFilter();
    QString normal = WABComCenterSearch::normalized(text);
    normal.remove(QLatin1Char('"'));
    return normal;
}

void WABComCenterResult::applyFilter()
{
    // The model tests the words on texts it folds once per record.
    m_model->setDateRange(m_start, m_end);
    m_model->setSearch(m_search);
    updateStatus();
}

QList<WABCategoryPanelRecordPtr> WABComCenterResult::categoryPanelRecordsForResponder(QObject *responder)
{
    if (!responder || responder != m_table)
        return {};
    // Kept for the store after a change: the records the panel changed are
    // the ones stored, whatever the list shows by the time it reports.
    const QList<platform::ManagedObject *> selected = selectedObjects();
    if (!selected.isEmpty()) {
        m_panelRecords.clear();
        for (platform::ManagedObject *record : selected)
            m_panelRecords << record;
    }
    return WABComCategoryRecord::recordsOf(selected);
}

void WABComCenterResult::categoryPanelDidChangeRecordsOfResponder(QObject *responder)
{
    if (!responder || responder != m_table)
        return;
    QList<platform::ManagedObject *> changed;
    for (const QPointer<platform::ManagedObject> &record : std::as_const(m_panelRecords))
        if (record)
            changed << record.data();
    WABComCenterCategories::storeRecords(changed);
}

void WABComCenterResult::delete_(QObject *)
{
    if (const QList<platform::ManagedObject *> selected = selectedObjects(); !selected.isEmpty())
        Q_EMIT deleteRequested(selected);
}

std::optional<WABComCenterCommands::Command> WABComCenterResult::menuCommandForSelector(const QByteArray &selector)
{
    using C = WABComCenterCommands::Command;
    if (selector == "edit:")
        return C::Edit;
    if (selector == "openInSeparateWindow:")
        return C::OpenInSeparateWindow;
    if (selector == "quicklook:")
        return C::QuickLook;
    if (selector == "print:" || selector == "printRecord:")
        return C::Print;
    return std::nullopt;
}

bool WABComCenterResult::answersCommand(const QByteArray &selector) const
{
    if (menuCommandForSelector(selector))
        return m_menuCommands.enabled && m_menuCommands.perform;
    if (selector == "markComWithLabelActivated:")
        return bool(m_menuCommands.markWithCategory);
    return true;
}

void WABComCenterResult::performMenuCommand(WABComCenterCommands::Command command)
{
    if (m_menuCommands.enabled && m_menuCommands.perform && m_menuCommands.enabled(command))
        m_menuCommands.perform(command);
}

void WABComCenterResult::edit(QObject *) { performMenuCommand(WABComCenterCommands::Command::Edit); }
void WABComCenterResult::openInSeparateWindow(QObject *)
{
    performMenuCommand(WABComCenterCommands::Command::OpenInSeparateWindow);
}
void WABComCenterResult::quicklook(QObject *) { performMenuCommand(WABComCenterCommands::Command::QuickLook); }
void WABComCenterResult::print(QObject *) { performMenuCommand(WABComCenterCommands::Command::Print); }
void WABComCenterResult::printRecord(QObject *) { performMenuCommand(WABComCenterCommands::Command::Print); }

void WABComCenterResult::markComWithLabelActivated(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (item && m_menuCommands.markWithCategory && !selectedObjects().isEmpty())
        m_menuCommands.markWithCategory(item);
}

bool WABComCenterResult::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (const std::optional<WABComCenterCommands::Command> command = menuCommandForSelector(selector))
        return m_menuCommands.enabled && m_menuCommands.enabled(*command);
    if (selector == "markComWithLabelActivated:") {
        // Ticked only for one record holding the item's category.
        const QList<platform::ManagedObject *> selected = selectedObjects();
        const auto *one = selected.size() == 1 ? qobject_cast<WCMKCoreRecord *>(selected.first()) : nullptr;
        const QString categoryId = platform::valueForKey(item->data(), QStringLiteral("uniqueId")).toString();
        item->setCheckable(true);
        item->setChecked(one && !categoryId.isEmpty() && one->categoryIds().contains(categoryId));
        return !selected.isEmpty();
    }
    if (selector != "delete:")
        return true;
    const QList<platform::ManagedObject *> selected = selectedObjects();
    return std::any_of(selected.cbegin(), selected.cend(), [](platform::ManagedObject *object) {
        const auto *record = qobject_cast<WCMKCoreRecord *>(object);
        return record && record->isEditable();
    });
}

QList<platform::ManagedObject *> WABComCenterResult::selectedObjects() const
{
    QList<platform::ManagedObject *> records;
    if (!m_table)
        return records;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        if (auto *record = m_model->recordAt(index.row()))
            records << record;
    }
    return records;
}

void WABComCenterResult::selectRecords(const QList<platform::ManagedObject *> &records)
{
    if (!m_table)
        return;
    QItemSelection selection;
    for (platform::ManagedObject *record : records) {
        const int row = m_model->rowOfRecord(record);
        if (row >= 0)
            selection.select(m_model->index(row, 0), m_model->index(row, WABComCenterResultsModel::ColumnCount - 1));
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void WABComCenterResult::updateStatus()
{
    if (!m_status)
        return;
    const QList<platform::ManagedObject *> selected = selectedObjects();
    const int shown = m_model->rowCount();
    QString duration;
    if (m_duration && !selected.isEmpty()) {
        duration = m_duration(selected);
    } else if (m_duration) {
        // The status is rewritten several times for one arrangement.
        if (m_shownDurationArrangement != m_model->arrangement()) {
            m_shownDuration = m_duration(m_model->arrangedRecords());
            m_shownDurationArrangement = m_model->arrangement();
        }
        duration = m_shownDuration;
    }
    m_status->setText(WABComCenterLayout::statusText(int(selected.size()), shown, duration));
    if (m_removeButton)
        m_removeButton->setEnabled(!selected.isEmpty());
}

bool WABComCenterResult::canHideColumn(const QString &identifier)
{
    return identifier != QLatin1String("direction") && identifier != QLatin1String("summary")
        && identifier != QLatin1String("date");
}

void WABComCenterResult::setColumnHidden(const QString &identifier, bool hidden)
{
    const int column = WABComCenterResultsModel::columnForIdentifier(identifier);
    if (column < 0 || (hidden && !canHideColumn(identifier)))
        return;
    tableView()->setColumnHidden(column, hidden);
}

QStringList WABComCenterResult::shownColumnIdentifiers() const
{
    QStringList shown;
    if (!m_table)
        return shown;
    const QHeaderView *header = m_table->horizontalHeader();
    const QStringList identifiers = WABComCenterResultsModel::columnIdentifiers();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown << identifiers.value(logical);
    }
    return shown;
}

void WABComCenterResult::setSortKeys(const QString &highlightedColumnKey, const QString &orderKey)
{
    m_highlightedColumnKey = highlightedColumnKey;
    m_orderKey = orderKey;
}

void WABComCenterResult::sortOnColumn(const QString &identifier)
{
    const int column = WABComCenterResultsModel::columnForIdentifier(identifier);
    if (column < 0)
        return;
    // A new column sorts ascending, the sorted one turns round.
    const bool ascending = column == m_model->sortColumn() ? !m_model->sortAscending() : true;
    m_model->setSortColumn(column, ascending);
    showSortIndicator();
}

void WABComCenterResult::showSortIndicator()
{
    if (m_table)
        m_table->horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortAscending() ? Qt::AscendingOrder
                                                                                                   : Qt::DescendingOrder);
}

void WABComCenterResult::saveColumns() const
{
    if (!m_table || !m_columnsManaged)
        return;
    if (!m_highlightedColumnKey.isEmpty()) {
        defaults().setObject(WABComCenterResultsModel::columnIdentifiers().value(m_model->sortColumn()), m_highlightedColumnKey);
        defaults().setObject(m_model->sortAscending() ? QStringLiteral("NSAscendingSortIndicator")
                                                      : QStringLiteral("NSDescendingSortIndicator"),
                             m_orderKey);
    }
    // Only the shown columns are written: a column the user hid stays hidden.
    const QStringList shown = shownColumnIdentifiers();
    QVariantList widths;
    for (const QString &identifier : shown)
        widths << m_table->columnWidth(WABComCenterResultsModel::columnForIdentifier(identifier));
    defaults().setObject(shown, m_columnsKey);
    defaults().setObject(widths, m_columnsKey + QStringLiteral("Size"));
}

void WABComCenterResult::loadColumns()
{
    if (!m_columnsManaged)
        return;
    const QStringList saved = defaults().objectForKey(m_columnsKey).toStringList();
    if (saved.isEmpty())
        return;
    WABComTableView *table = tableView();
    const QVariantList widths = defaults().objectForKey(m_columnsKey + QStringLiteral("Size")).toList();
    QHeaderView *header = table->horizontalHeader();
    const QStringList identifiers = WABComCenterResultsModel::columnIdentifiers();
    for (int logical = 0; logical < identifiers.size(); ++logical) {
        const QString &identifier = identifiers.at(logical);
        // The three main columns are always shown, even when a list lacks them.
        header->setSectionHidden(logical, !saved.contains(identifier) && canHideColumn(identifier));
    }
    for (int target = 0; target < saved.size(); ++target) {
        const int logical = int(identifiers.indexOf(saved.at(target)));
        if (logical < 0)
            continue;
        const int from = header->visualIndex(logical);
        if (target >= header->count()) {
            // The saved list names columns this table lacks: the column
            // cannot take its saved place; the others are placed still.
            if (m_columnRestoreLogged)
                platform::log(QStringLiteral("List of columns are : (%1) but required column is : %2")
                                  .arg(saved.join(QStringLiteral(", ")), identifiers.at(logical)));
            continue;
        }
        if (from >= 0 && from != target)
            header->moveSection(from, target);
        bool ok = false;
        const int width = widths.value(target).toInt(&ok);
        if (ok && width > 0)
            table->setColumnWidth(logical, width);
    }
    if (!m_highlightedColumnKey.isEmpty()) {
        const int sorted = WABComCenterResultsModel::columnForIdentifier(defaults().stringForKey(m_highlightedColumnKey));
        if (sorted >= 0)
            m_model->setSortColumn(sorted, !defaults().stringForKey(m_orderKey).contains(QLatin1String("Descending")));
        showSortIndicator();
    }
}

bool WABComCenterResult::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_table && watched == m_table->viewport()) {
        // The summary cell's action button acts without changing the selection.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint position = mouse->position().toPoint();
        const QModelIndex index = m_table->indexAt(position);
        if (mouse->button() == Qt::LeftButton && index.column() == WABComCenterResultsModel::Summary
            && m_model->rowsExpandable()
            && WABComCenterResultDelegate::actionButtonRect(m_table->visualRect(index)).contains(position)) {
            // The info button of an expandable row toggles its expansion.
            platform::ManagedObject *record = m_model->recordAt(index.row());
            setExpanded(record, !m_model->isExpanded(record));
            return true;
        }
        if (mouse->button() == Qt::LeftButton && index.column() == WABComCenterResultsModel::Summary
            && index.data(WABComCenterResultsModel::OpenableRole).toBool()
            && WABComCenterResultDelegate::openButtonRect(m_table->visualRect(index), m_model->rowsExpandable())
                   .contains(position)) {
            Q_EMIT summaryButtonClicked(m_model->recordAt(index.row()), m_table->viewport()->mapToGlobal(position),
                                        mouse->modifiers());
            return true;
        }
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && !selectedObjects().isEmpty()) {
            if (m_deleteKeyGuard && !m_deleteKeyGuard(selectedObjects()))
                QApplication::beep();
            else
                Q_EMIT deleteRequested(selectedObjects());
            return true;
        }
        if ((key == Qt::Key_Right || key == Qt::Key_Left) && m_model->rowsExpandable()) {
            // The arrows expand and collapse the selected row.
            const QModelIndex current = m_table->selectionModel()->currentIndex();
            const QModelIndexList selected = m_table->selectionModel()->selectedRows();
            const int row = current.isValid() && m_table->selectionModel()->isRowSelected(current.row(), {})
                                ? current.row()
                                : (selected.isEmpty() ? -1 : selected.last().row());
            if (row >= 0)
                setExpanded(m_model->recordAt(row), key == Qt::Key_Right);
            return true;
        }
        if (key == Qt::Key_Space) {
            Q_EMIT spaceKeyPressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
