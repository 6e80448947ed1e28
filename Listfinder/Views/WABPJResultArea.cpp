#include "WABPJResultArea.h"

#include "WABKExternalActions.h"

#include "PJHistoryManagedObject.h"
#include "WABPJArtwork.h"
#include "WABPJController.h"
#include "WABPJDetailsViewController.h"
#include "WABPJMenuRules.h"
#include "WABPJResultLogic.h"
#include "WABPJServices.h"
#include "WABPJStrings.h"

#include "WABExportPanel.h"
#include "WABFilterRowArtwork.h"
#include "WABHBox.h"
#include "WABHeaderArtwork.h"
#include "WABHeaderPictures.h"
#include "WABHeaderView.h"
#include "WABKContactPrintController.h"
#include "WABListAppearance.h"
#include "WABMetalButton.h"
#include "WABNMGroupView.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WABKPeoplePicker.h"
#include "WTKColumnsManagement.h"
#include "WTKMetalTextField.h"
#include "WTKTableView.h"
#include "WTKURLButton.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using platform::defaults;

constexpr int kResultColumnMinimumWidth = 90;

// The type column shows the pictures the contact lists show: "Company16"
// for a company (the three low bits of its flags are 1), else "Person16".
QImage typeImage(bool company)
{
    return WABFilterRowArtwork::image(company ? QStringLiteral("Company16") : QStringLiteral("Person16"));
}

} // namespace

// ----- model

WABPJResultModel::WABPJResultModel(WABPJResultArea *area)
    : QAbstractTableModel(area)
    , m_area(area)
{
}

int WABPJResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_area->displayedContacts().size());
}

int WABPJResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(WABPJResultLogic::columnIdentifiers().size());
}

QVariant WABPJResultModel::data(const QModelIndex &index, int role) const
{
    const QList<WCKPersonPtr> contacts = m_area->displayedContacts();
    if (index.row() < 0 || index.row() >= contacts.size())
        return {};
    const WCKPerson &person = *contacts.at(index.row());
    const QString identifier = WABPJResultLogic::columnIdentifiers().value(index.column());
    if (identifier == kWCKPersonFlags) {
        if (role == Qt::DecorationRole)
            return QPixmap::fromImage(typeImage(person.isCompany()));
        return {};
    }
    if (role == Qt::DisplayRole) {
        const QString text = WABPJResultLogic::cellText(person, identifier);
        return identifier == kWCKPhoneProperty ? WCKPerson::prettyPrintPhoneNumber(text) : text;
    }
    return {};
}

QVariant WABPJResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const QString identifier = WABPJResultLogic::columnIdentifiers().value(section);
    if (role == Qt::DisplayRole)
        return identifier == kWCKPersonFlags ? QString() : WABPJResultLogic::columnTitle(identifier);
    if (role == Qt::ToolTipRole)
        return WABPJResultLogic::columnTitle(identifier);
    if (role == Qt::DecorationRole && identifier == kWCKPersonFlags)
        return QPixmap::fromImage(WABHeaderArtwork::image(u"flagged_header"_s, 14));
    return {};
}

Qt::ItemFlags WABPJResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList WABPJResultModel::mimeTypes() const
{
    return {u"WABPJUIDPerson"_s, u"text/uri-list"_s};
}

QMimeData *WABPJResultModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    return m_area->dragData(rows);
}

// ----- area

WABPJResultArea::WABPJResultArea(WABPJController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    m_sortingProperty = defaults().stringForKey(u"3.0_YPContactTableViewHighlightedColumn"_s);
    m_descending = WABPJResultLogic::descendingFromStoredOrder(defaults().stringForKey(u"YPContactTableViewOrder"_s));
    build();
}

WABPJResultArea::~WABPJResultArea() = default;

void WABPJResultArea::build()
{
    resize(512, 400);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, this);
    m_split = split;
    split->setHandleWidth(1);
    outer->addWidget(split);

    auto *resultView = new QWidget(split);
    auto *column = new QVBoxLayout(resultView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new WABHeaderView(resultView);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 6, 8, 6);
    m_icon = new QLabel(header);
    m_icon->setFixedSize(32, 32);
    headerLayout->addWidget(m_icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = new QLabel(header);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(13);
    m_title->setFont(titleFont);
    // The title over a white copy of itself one point lower: engraved.
    auto *engraving = new QGraphicsDropShadowEffect(m_title);
    engraving->setBlurRadius(0);
    engraving->setOffset(0, 1);
    engraving->setColor(Qt::white);
    m_title->setGraphicsEffect(engraving);
    texts->addWidget(m_title);
    auto *subtitleRow = new QHBoxLayout;
    m_subtitle = new QLabel(header);
    subtitleRow->addWidget(m_subtitle);
    // The toolkit's link: it opens the address it is given when clicked.
    m_moreResults = new WTKURLButton(header);
    m_moreResults->setTitle(yp("More results"));
    // As high as the subtitle's line and one point above it.
    m_subtitle->setContentsMargins(0, 1, 0, 0);
    m_moreResults->setFixedSize(100, m_subtitle->fontMetrics().height());
    m_moreResults->hide();
    subtitleRow->addWidget(m_moreResults, 0, Qt::AlignTop);
    subtitleRow->addStretch(1);
    texts->addLayout(subtitleRow);
    headerLayout->addLayout(texts, 1);
    m_reload = new QPushButton(QString::fromUtf8("\u21BB"), header);
    m_reload->setFixedHeight(20);
    m_reload->setToolTip(yp("Reload Search"));
    headerLayout->addWidget(m_reload);
    header->setFixedHeight(header->sizeHint().height());

    m_model = new WABPJResultModel(this);
    m_table = new WTKTableView(resultView);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->setAcceptDrops(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(18);
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    // The type column is exactly its picture's 24 points wide (the style's
    // smallest section is wider).
    m_table->horizontalHeader()->setMinimumSectionSize(24);
    m_table->setColumnWidth(0, 24);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_table->setColumnWidth(c, kResultColumnMinimumWidth);
    // The text columns keep room for a word: dragged (or restored) narrower,
    // they stop at their minimum. The type column is fixed.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        QHeaderView *header = m_table->horizontalHeader();
        if (logical > 0 && size > 0 && size < kResultColumnMinimumWidth && !header->isSectionHidden(logical))
            header->resizeSection(logical, kResultColumnMinimumWidth);
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->horizontalHeader()->setSectionsMovable(true);
    // The toolkit's column lines and scrollers, the contact card under
    // dragged rows, and the header's corner menu that shows and hides the
    // columns (the names and the person flags stay).
    m_table->setVerticalSeparatorEnabled(true);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setDragImage(WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    WTKColumnsManagement::Callbacks columns;
    columns.columnShouldHide = [](int column) -> std::optional<bool> {
        return WABPJResultLogic::columnCanHide(WABPJResultLogic::columnIdentifiers().value(column));
    };
    m_table->columnsManagement().setCallbacks(std::move(columns));
    m_table->activateColumnsManagement(true, 1);
    // Header cells with their top line; the type column shows the status
    // flag in place of its title ("Type" on hovering).
    WABHeaderPictures::apply(m_table, WABPJResultLogic::columnIdentifiers(), [](const QString &identifier) {
        return identifier == kWCKPersonFlags ? u"flagged_header"_s : QString();
    });
    // The header strip and the table under the pane's "Contacts" title.
    auto *frame = new WABNMGroupView(yp("Contacts"), m_table, resultView);
    frame->addHeaderView(header);
    column->addWidget(frame, 1);
    // The contact lists' appearance as the preferences keep it.
    setAlternateRowColor(defaults().integerForKey(u"ContactAlternateRowButtonState"_s) == 1
                             ? WABListDecodeRowColor(defaults().objectForKey(u"ContactAlternateRowColor"_s),
                                                     WABListAlternateRowBlue())
                             : QColor());
    setRowSize(defaults().stringForKey(u"ContactFontSizeIndex"_s));
    restoreTableSettings();
    // Phone numbers take new formats at once.
    platform::NotificationCenter::defaultCenter().addObserver(
        m_table, u"WABPhoneFormattersChangedNotification"_s, nullptr,
        [this](const platform::Notification &) { m_table->viewport()->update(); });

    // The bar below: the import button, then the status text at the right.
    auto *bottom = new WABHBox(resultView);
    bottom->setFixedHeight(22);
    bottom->setDrawBackground(true);
    m_import = WABMetalButton::importMetalButton().release();
    bottom->addRaisedView(m_import);
    m_import->setToolTip(yp("Import Contacts Into your Address Book"));
    m_import->setEnabled(false);
    auto *rest = new QWidget(bottom);
    rest->resize(10, 10);
    m_status = new WTKMetalTextField(bottom);
    m_status->resize(200, 17);
    m_status->move(m_status->x(), 3);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setTextInteractionFlags(Qt::NoTextInteraction);
    bottom->setTrailingView(m_status);
    bottom->layoutViews();
    column->addWidget(bottom);

    m_details = new WABPJDetailsViewController(this);
    m_details->displayOwners({});
    QWidget *pane = m_details->contactView();
    pane->setParent(split);
    const qint64 step = defaults().integerForKey(u"3.6_ContactDetailSizeIndex"_s);
    const int detailsWidth = 280 + (step >= 0 && step <= 2 ? int(step) * 50 : 0);
    split->addWidget(resultView);
    split->addWidget(pane);
    split->setSizes({qMax(100, width() - detailsWidth), detailsWidth});
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // The divider stays where the details width puts it.
    split->handle(1)->setEnabled(false);

    m_menu = new QMenu(this);
    m_menu->addAction(yp("Export Contact(s)"), this, &WABPJResultArea::exportSelected);
    m_menu->addAction(yp("Import Contact(s)"), this, &WABPJResultArea::copyContact);
    m_menu->addSeparator();
    // The phone commands on the one chosen result: its primary number in
    // large type, or a call through the phone controller.
    m_menu->addAction(yp("Large Type"), this, [this] {
        const QList<WCKPersonPtr> selected = selectedContacts();
        if (selected.size() == 1)
            WABKExternalActions::showNumberInLargeType(WABPJResultLogic::cellText(*selected.first(), kWCKPhoneProperty));
    });
    m_menu->addAction(yp("Dial..."), this, [this] {
        const QList<WCKPersonPtr> selected = selectedContacts();
        if (selected.size() == 1)
            WABKExternalActions::dialContact(selected.first());
    });

    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QList<WCKPersonPtr> selected = selectedContacts();
        const QList<QAction *> actions = m_menu->actions();
        const bool one = selected.size() == 1;
        const bool hasPhone = one && !WABPJResultLogic::cellText(*selected.first(), kWCKPhoneProperty).isEmpty();
        const bool hasEmail = one && !WABPJResultLogic::cellText(*selected.first(), kWCKEmailProperty).isEmpty();
        const QByteArray menuActions[] = {"export:", "copyContact:", "", "_largeTypeActivated:", "dial:"};
        for (int i = 0; i < actions.size() && i < 5; ++i) {
            if (!menuActions[i].isEmpty())
                actions.at(i)->setEnabled(WABPJMenuRules::resultCommandEnabled(menuActions[i], int(selected.size()), hasPhone, hasEmail));
        }
        m_menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &WABPJResultArea::sortByColumn);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABPJResultArea::selectionChanged);
    connect(m_table, &QTableView::doubleClicked, this, &WABPJResultArea::openInSeparateWindow);
    connect(m_import, &QAbstractButton::clicked, this, &WABPJResultArea::copyContact);
    connect(m_reload, &QPushButton::clicked, m_controller, &WABPJController::findFromExistingHistory);
}

bool WABPJResultArea::isOpenableMoreResultsUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http"_L1 || scheme == "https"_L1);
}

void WABPJResultArea::showEntry(PJHistoryManagedObject *entry)
{
    m_entry = entry;
    m_all = entry ? entry->contacts() : QList<WCKPersonPtr>();
    m_displayed = m_all;
    updateHeader();
    m_model->reset();
    m_table->clearSelection();
    selectionChanged();
}

void WABPJResultArea::updateHeader()
{
    if (!m_entry)
        return;
    const QString name = m_entry->fullDisplayName();
    m_title->setText(yp("Search of %@").replace(u"%@"_s, name));
    QString subtitle = QLocale().toString(m_entry->searchdate().toLocalTime(), QLocale::ShortFormat);
    if (m_entry->numberresults() > 0) {
        const qint64 count = m_entry->contacts().isEmpty() ? m_entry->numberresults() : m_entry->contacts().size();
        subtitle += yp(" - %d contact(s) found(s)").replace(u"%d"_s, QString::number(count));
    }
    m_subtitle->setText(subtitle);
    const QUrl more(m_entry->moreresultsurl());
    const bool showMore = !m_entry->moreresultsurl().isEmpty() && isOpenableMoreResultsUrl(more);
    m_moreResults->setButtonURL(showMore ? more : QUrl());
    m_moreResults->setVisible(showMore);
    // The link keeps its short title; where it leads shows on hovering it.
    m_moreResults->setToolTip(showMore ? more.toDisplayString() : QString());
    m_icon->setPixmap(QPixmap::fromImage(WABPJArtwork::bookImage(m_entry->searchtype(), 32)));
    m_reload->setEnabled(m_entry->status() != PJHistoryManagedObject::Searching);
}

void WABPJResultArea::entryResultsChanged(bool stopped)
{
    if (!m_entry)
        return;
    m_all = m_entry->contacts();
    m_displayed = m_all;
    m_model->reset();
    updateHeader();
    m_reload->setEnabled(stopped);
}

QList<WCKPersonPtr> WABPJResultArea::selectedContacts() const
{
    QList<WCKPersonPtr> out;
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        if (row >= 0 && row < m_displayed.size())
            out.append(m_displayed.at(row));
    }
    return out;
}

void WABPJResultArea::selectRows(const QList<int> &rows)
{
    QItemSelection selection;
    for (int row : rows)
        selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void WABPJResultArea::selectionChanged()
{
    const QList<WCKPersonPtr> selected = selectedContacts();
    m_details->displayOwners(selected);
    m_import->setEnabled(!selected.isEmpty());
    if (selected.isEmpty() && !m_status->text().isEmpty())
        m_status->setText(u"%1 %2"_s.arg(m_displayed.size()).arg(yp("contact(s) found")));
}

void WABPJResultArea::narrow(const QString &text)
{
    if (!m_entry)
        return;
    const QList<WCKPersonPtr> before = selectedContacts();
    const WABPJResultLogic::NarrowResult result = WABPJResultLogic::narrow(
        {m_all, m_displayed, m_entry->search(), text,
         defaults().integerForKey(u"WABContactControllerSearchFieldSyntaxTag"_s) != 0,
         defaults().boolForKey(u"WABContactControllerSearchFieldIsCaseSensitive"_s)});
    m_displayed = result.displayed;
    m_model->reset();
    if (m_displayed.size() == 1) {
        selectRows({0});
    } else {
        QList<int> rows;
        for (const WCKPersonPtr &person : before) {
            const qsizetype row = m_displayed.indexOf(person);
            if (row >= 0)
                rows.append(int(row));
        }
        selectRows(rows);
    }
    m_entry->setSearch(result.storedSearch);
}

void WABPJResultArea::sortByColumn(int column)
{
    const QString identifier = WABPJResultLogic::columnIdentifiers().value(column);
    if (identifier.isEmpty())
        return;
    if (identifier == m_sortingProperty) {
        m_descending = !m_descending;
        std::reverse(m_displayed.begin(), m_displayed.end());
        std::reverse(m_all.begin(), m_all.end());
    } else {
        m_sortingProperty = identifier;
        WABPJResultLogic::sortContacts(m_displayed, identifier, m_descending);
        WABPJResultLogic::sortContacts(m_all, identifier, m_descending);
    }
    if (m_entry)
        m_entry->setContacts(m_all);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    defaults().setObject(m_sortingProperty, u"3.0_YPContactTableViewHighlightedColumn"_s);
    m_model->reset();
}

QStringList WABPJResultArea::columnsInTableOrder() const
{
    const QStringList identifiers = WABPJResultLogic::columnIdentifiers();
    QHeaderView *header = m_table->horizontalHeader();
    QStringList out;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            out.append(identifiers.value(logical));
    }
    return out;
}

void WABPJResultArea::setColumnHidden(const QString &identifier, bool hidden)
{
    const int c = int(WABPJResultLogic::columnIdentifiers().indexOf(identifier));
    if (c < 0 || (hidden && !WABPJResultLogic::columnCanHide(identifier)))
        return;
    m_table->setColumnHidden(c, hidden);
}

void WABPJResultArea::storeTableSettings()
{
    defaults().setObject(WABPJResultLogic::storedOrderName(m_descending), u"YPContactTableViewOrder"_s);
    QVariantList columns, widths;
    const QStringList identifiers = WABPJResultLogic::columnIdentifiers();
    for (const QString &identifier : columnsInTableOrder()) {
        columns.append(identifier);
        widths.append(m_table->columnWidth(int(identifiers.indexOf(identifier))));
    }
    defaults().setObject(columns, u"3.0_YPContactTableViewColumns"_s);
    defaults().setObject(widths, u"YPContactTableViewColumnsSize"_s);
}

void WABPJResultArea::restoreTableSettings()
{
    const QVariant stored = defaults().objectForKey(u"3.0_YPContactTableViewColumns"_s);
    if (stored.metaType().id() != QMetaType::QVariantList && stored.metaType().id() != QMetaType::QStringList)
        return;
    const QStringList order = stored.toStringList();
    const QVariantList widths = defaults().arrayForKey(u"YPContactTableViewColumnsSize"_s);
    const QStringList identifiers = WABPJResultLogic::columnIdentifiers();
    QHeaderView *header = m_table->horizontalHeader();
    for (int c = 0; c < identifiers.size(); ++c) {
        if (!order.contains(identifiers.at(c)))
            setColumnHidden(identifiers.at(c), true);
    }
    for (int i = 0; i < order.size(); ++i) {
        const int logical = int(identifiers.indexOf(order.at(i)));
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), qMin(i, header->count() - 1));
        const int width = widths.value(i).toInt();
        if (width > 0 && logical != 0)
            m_table->setColumnWidth(logical, qBound(kResultColumnMinimumWidth, width, 2000));
    }
}

QList<WCKPersonPtr> WABPJResultArea::contactsForContext(ExportContext context, ExportType type) const
{
    const bool typedSearch = m_entry && m_entry->searchtype() >= 0;
    switch (context) {
    case SelectedRows:
        return selectedContacts();
    case HistorySearch:
        if (type == ExportType::Tabulated)
            return typedSearch ? m_displayed : m_all;
        return typedSearch ? m_entry->contacts() : QList<WCKPersonPtr>();
    case AllResults:
        return m_all;
    }
    return {};
}

bool WABPJResultArea::exportToFile(ExportContext context, ExportType type, const QString &path)
{
    const QList<WCKPersonPtr> contacts = contactsForContext(context, type);
    QString text;
    switch (type) {
    case ExportType::VCard:
        text = WABPJResultLogic::vCardText(contacts, defaults().boolForKey(u"ExportNotes"_s));
        break;
    case ExportType::Tabulated:
        text = WABPJResultLogic::delimitedText(contacts, u"\t"_s);
        break;
    case ExportType::CommaSeparated:
        text = WABPJResultLogic::delimitedText(contacts, u","_s);
        break;
    }
    QString error;
    if (WABPJResultLogic::writeText(path, text, &error))
        return true;
    platform::log(u"-[WABPJController _exportContactFromPanel:returnCode:contextInfo:] error when writing file to path:%1 error:%2"_s
                      .arg(path, error));
    platform::runInformationalAlert(error, QString(), window());
    return false;
}

void WABPJResultArea::runExportPanel(ExportContext context, const QString &fileName)
{
    WABPJResultArea *area = this;
    const bool withCsv = context == HistorySearch;
    auto *panel = new WABExportPanel(window());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QStringList types{u"vcf"_s, u"txt"_s};
    QStringList names{yp("vCard"), yp("Tabulated Text")};
    if (withCsv) {
        types = {u"vcf"_s, u"tsv"_s, u"csv"_s};
        names = {yp("vCard"), yp("Tabulated Text (tsv)"), yp("Comma Separated Text (csv)")};
    }
    panel->setAvailableTypes(types, names);
    panel->setRequiredFileType(u"vcf"_s);
    panel->setMessage(yp("We encourage you to export as vCard or Tabulated Text (tsv).\n"
                         "Comma Separated Text (csv) is a fragile format."));
    panel->setDirectory(QDir::homePath());
    panel->selectFile(fileName);
    QObject::connect(panel, &QDialog::accepted, area, [area, panel, context] {
        const QString type = panel->requiredFileType();
        const QString path = panel->selectedFiles().value(0);
        if (!path.isEmpty()) {
            if (type == "vcf"_L1)
                area->exportToFile(context, WABPJResultArea::ExportType::VCard, path);
            else if (type == "txt"_L1 || type == "tsv"_L1) {
                // A whole search goes out as text with the main window's
                // search field emptied, so the list shows what was written.
                if (context == WABPJResultArea::HistorySearch && area->m_entry && area->m_entry->searchtype() >= 0)
                    WABPJServices::send(u"WABController"_s, "resetSearch");
                area->exportToFile(context, WABPJResultArea::ExportType::Tabulated, path);
            }
            else if (type == "csv"_L1)
                area->exportToFile(context, WABPJResultArea::ExportType::CommaSeparated, path);
        }
        panel->cleanAccessoryView();
    });
    panel->open();
}

void WABPJResultArea::exportSelected()
{
    if (!selectedContacts().isEmpty())
        runExportPanel(SelectedRows);
}

void WABPJResultArea::exportAll() { runExportPanel(AllResults); }

void WABPJResultArea::copyContact()
{
    const QList<WCKPersonPtr> selected = selectedContacts();
    if (!selected.isEmpty())
        WABPJServices::send(u"WABAddressBookController"_s, "addContacts", Q_ARG(QList<WCKPersonPtr>, selected));
}

void WABPJResultArea::print()
{
    // The print templates are the program's print model's; without it the
    // window still previews and prints, with no template to choose.
    QObject *printModel = platform::ClassRegistry::sharedInstance(u"WABContactPrintModel"_s);
    QList<WCKPersonPtr> contacts = selectedContacts();
    if (contacts.isEmpty())
        contacts = m_displayed;
    auto *printController = new WABKContactPrintController(contacts, printModel);
    printController->setParent(this);
    printController->showWindow();
}

void WABPJResultArea::openInSeparateWindow()
{
    const QList<WCKPersonPtr> selected = selectedContacts();
    if (selected.isEmpty())
        return;
    const QStringList templ{u"withPrefix"_s,  u"withSuffix"_s, u"withMiddle"_s, u"withJobTitle"_s,
                            u"withPhones"_s,  u"withAddresses"_s, u"withEmail"_s, u"withWebPage"_s};
    // The yellow pages book when the last one chosen is a company, else the white.
    const QImage image = WABPJArtwork::bookImage(selected.last()->isCompany() ? 1 : 0, 16);
    WABPJServices::send(u"WABContactLocalWindowController"_s, "openInSeparateReadOnlyWindow",
                        Q_ARG(QList<WCKPersonPtr>, selected), Q_ARG(QString, yp("Yellow/White Pages")),
                        Q_ARG(QImage, image), Q_ARG(QStringList, templ));
}

QMimeData *WABPJResultArea::dragData(const QList<int> &rows)
{
    m_dragged.clear();
    for (int row : rows) {
        if (row >= 0 && row < m_displayed.size())
            m_dragged.append(m_displayed.at(row));
    }
    // Dragging rows outside the selection selects them.
    QList<int> selected;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        selected.append(index.row());
    if (!std::all_of(rows.cbegin(), rows.cend(), [&](int r) { return selected.contains(r); }))
        selectRows(rows);

    auto *data = new QMimeData;
    data->setData(u"application/x-WABPJUIDPerson"_s, "WABPJController");
    // Marked as started in this process: only such a drag makes the contact
    // list read these results.
    WABPJServices::send(u"WABAddressBookController"_s, "markContactDrag", Q_ARG(QMimeData *, data));
    QString error;
    const QString base = platform::paths::privateTemporaryFolder(&error);
    if (base.isEmpty()) {
        platform::log(u"WABPJController: no private temporary folder: %1"_s.arg(error));
        return data;
    }
    const QString folder = base + u"/Pelmora"_s;
    QDir().mkpath(folder);
    const bool withNotes = defaults().boolForKey(u"ExportNotes"_s);
    QList<QUrl> urls;
    // A file that cannot be written is told to the user once the drag has
    // started, so the alert does not hold the drag up.
    const auto tell = [this](const QString &problem) {
        QTimer::singleShot(0, this, [this, problem] { platform::runInformationalAlert(problem, QString(), window()); });
    };
    if (defaults().integerForKey(u"DesktopSingleFile"_s) != 0) {
        const QStringList names = WABPJResultLogic::dragFileNames(m_dragged);
        for (int i = 0; i < m_dragged.size(); ++i) {
            const QString path = platform::paths::pathInside(folder, names.at(i) + u".vcf"_s);
            if (path.isEmpty() || !WABPJResultLogic::writeText(path, WABPJResultLogic::vCardText({m_dragged.at(i)}, withNotes), &error)) {
                platform::log(u"-[WABPJController writeCachedVcardFiles:] error when writing file to path:%1 error:%2"_s
                                  .arg(path, error));
                tell(error);
                continue;
            }
            urls.append(QUrl::fromLocalFile(path));
        }
    } else {
        const QString path = folder + u"/vcards.vcf"_s;
        if (WABPJResultLogic::writeText(path, WABPJResultLogic::vCardText(m_dragged, withNotes), &error))
            urls.append(QUrl::fromLocalFile(path));
        else {
            platform::log(u"-[WABPJController writeCachedVcardSingleFile:] error when writing file to path:%1 error:%2"_s
                              .arg(path, error));
            tell(error);
        }
    }
    data->setUrls(urls);
    return data;
}

bool WABPJResultArea::validateMenuItem(const QByteArray &action) const
{
    const QList<WCKPersonPtr> selected = selectedContacts();
    const bool one = selected.size() == 1;
    return WABPJMenuRules::resultCommandEnabled(
        action, int(selected.size()), one && !WABPJResultLogic::cellText(*selected.first(), kWCKPhoneProperty).isEmpty(),
        one && !WABPJResultLogic::cellText(*selected.first(), kWCKEmailProperty).isEmpty());
}

void WABPJResultArea::setRowSize(const QString &sizeIndex)
{
    WABApplyListRowSize(m_table, sizeIndex);
}

void WABPJResultArea::setAlternateRowColor(const QColor &color)
{
    WABApplyPlainListAlternateColor(m_table, color);
}

void WABPJResultArea::setDetailsColor(const QColor &color)
{
    QWidget *pane = m_details->contactView();
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, color.isValid() ? color : QColor(Qt::white));
    pane->setPalette(palette);
    pane->setAutoFillBackground(true);
    pane->update();
}

void WABPJResultArea::updateDetailsViewWidth()
{
    const qint64 step = defaults().integerForKey(u"3.6_ContactDetailSizeIndex"_s);
    const int detailsWidth = 280 + (step >= 0 && step <= 2 ? int(step) * 50 : 0);
    const int total = qMax(m_split->width(), detailsWidth + 100);
    m_split->setSizes({total - detailsWidth, detailsWidth});
}
