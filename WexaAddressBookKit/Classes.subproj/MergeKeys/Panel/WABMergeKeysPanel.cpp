#include "WABMergeKeysPanel.h"

#include "WABKMergeResources.h"
#include "WABMergeKeyTextCell.h"
#include "WABMergeWarningView.h"
#include "WCKPersonMergeKeys.h"
#include "WTKBorderView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Expression.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/HelpURL.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace platform;

namespace {

const QString kValue = QStringLiteral("value");
const QString kDescription = QStringLiteral("description");
const QString kHelpKey = QStringLiteral("HELP_AB_MERGEPANEL");

Predicate beginsWith(const QString &prefix)
{
    return Predicate::comparisonPredicate(Expression::keyPath(kValue), Expression::constantValue(prefix),
                                          ComparisonNode::BeginsWith);
}

Predicate contains(const QString &keyPath, const QString &text)
{
    return Predicate::comparisonPredicate(Expression::keyPath(keyPath), Expression::constantValue(text),
                                          ComparisonNode::Contains);
}

// The rows: the key as title, its description as subtitle and tool tip;
// rows drag as plain text.
class MergeKeyModel : public ArrangedObjectsModel
{
public:
    using ArrangedObjectsModel::ArrangedObjectsModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == WABMergeKeyTextCell::SubtitleRole || role == Qt::ToolTipRole)
            return index.data(ObjectRole).toMap().value(kDescription);
        return ArrangedObjectsModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return (ArrangedObjectsModel::flags(index) | Qt::ItemIsDragEnabled) & ~Qt::ItemIsEditable;
    }
    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        QList<int> rows;
        for (const QModelIndex &i : indexes)
            if (!rows.contains(i.row()))
                rows << i.row();
        std::sort(rows.begin(), rows.end());
        QVariantList entries;
        for (int row : std::as_const(rows))
            entries << index(row, 0).data(ObjectRole);
        auto *mime = new QMimeData;
        mime->setText(WABMergeKeysPanel::pasteboardText(entries));
        return mime;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return m_header;
        return ArrangedObjectsModel::headerData(section, orientation, role);
    }
    void setHeader(const QString &header)
    {
        m_header = header;
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
    }

private:
    QString m_header;
};

// The window a user works in that an activated window stands for: a
// document or main window itself; a dialog or sheet, the window it belongs
// to; panels, menus and tips none.
QWidget *workingWindowOf(QWidget *window)
{
    while (window) {
        switch (window->windowType()) {
        case Qt::Window:
            return window;
        case Qt::Dialog:
        case Qt::Sheet:
            window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

QWidget *topLevelOf(QWindow *handle)
{
    if (!handle)
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle)
            return w;
    return nullptr;
}

// The application delegate's help address for the panel, if it gives one.
QUrl helpURL() { return applicationHelpURL(kHelpKey); }

const bool registered = [] {
    ClassRegistry::registerClass(QStringLiteral("WABMergeKeysPanel"), [] { return WABMergeKeysPanel::sharedInstance(); });
    return true;
}();

} // namespace

struct WABMergeKeysPanel::Section
{
    QString label;
    int width;
    Predicate predicate; // invalid: every entry
    QToolButton *button;
};

WABMergeKeysPanel *WABMergeKeysPanel::sharedInstance()
{
    static WABMergeKeysPanel *shared = new WABMergeKeysPanel; // lives for the process
    return shared;
}

WABMergeKeysPanel::WABMergeKeysPanel()
{
    build();
}

WABMergeKeysPanel::~WABMergeKeysPanel() = default;

void WABMergeKeysPanel::build()
{
    m_panel = std::make_unique<QWidget>(nullptr, Qt::Tool);
    m_panel->setWindowTitle(WABKMergeResources::localized(QStringLiteral("Merge Keys")));
    m_panel->setAttribute(Qt::WA_MacAlwaysShowToolWindow); // stays when the application is inactive
    m_panel->resize(320, 460);
    // The panel's background: the light gradient shows around the bars' controls.
    auto *panelLayout = new QVBoxLayout(m_panel.get());
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *background = new WTKBorderView;
    background->setObjectName(QStringLiteral("mergeBackgroundview"));
    background->setBorderMode(WTKBorderLightGradientMode);
    panelLayout->addWidget(background);
    auto *layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget;
    top->setFixedHeight(44);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(5, 6, 6, 6);
    topLayout->setSpacing(6);
    m_segmentBar = new QWidget;
    auto *segmentLayout = new QHBoxLayout(m_segmentBar);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(0);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    topLayout->addWidget(m_segmentBar);
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    topLayout->addWidget(m_search, 1);
    layout->addWidget(top);

    m_controller = new ArrayController(this);
    m_controller->setAvoidsEmptySelection(false);
    auto *model = new MergeKeyModel(m_controller, {kValue}, this);
    m_table = new QTableView;
    m_table->setModel(model);
    model->followSelection(m_table->selectionModel());
    m_table->setItemDelegate(new WABMergeKeyTextCell(m_table));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(WABMergeKeyTextCell::kRowHeight);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->setAlternatingRowColors(true);
    layout->addWidget(m_table, 1);

    auto *bottom = new QWidget;
    bottom->setFixedHeight(31);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 4, 0);
    m_warning = new WABMergeWarningView;
    bottomLayout->addWidget(m_warning, 1);
    m_help = new QToolButton;
    m_help->setText(QStringLiteral("?"));
    bottomLayout->addWidget(m_help);
    layout->addWidget(bottom);
    m_help->setVisible(helpURL().isValid());

    addSegment(WABKMergeResources::localized(QStringLiteral("All")), 45, {});
    addSegment(WABKMergeResources::localized(QStringLiteral("Me")), 30, beginsWith(QStringLiteral("${me.")));
    addSegment(WABKMergeResources::localized(QStringLiteral("Contact")), 55, beginsWith(QStringLiteral("${contact.")));
    addSegment(WABKMergeResources::localized(QStringLiteral("Date")), 40,
               Predicate::orPredicateWithSubpredicates(
                   {beginsWith(QStringLiteral("${date.")), beginsWith(QStringLiteral("${time."))}));
    m_sections.front().button->setChecked(true);

    setValueArray(listedEntries(WCKPersonMerge::mergeKeyList(), WCKPersonMerge::regexMergeKeyList()));

    connect(m_search, &QLineEdit::textChanged, this, [this] { filterActivated(m_search); });
    connect(m_segments, &QButtonGroup::idClicked, this, [this] { filterActivated(m_segments); });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this] { copyAndPasteActivated(m_table); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABMergeKeysPanel::tableViewSelectionDidChange);
    connect(m_help, &QToolButton::clicked, this, [this] { helpActivated(m_help); });
    // A double-click types into the window the user worked in last, which
    // the panel's own activation does not change.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *handle) {
        QWidget *window = topLevelOf(handle);
        if (window && window != m_panel.get())
            if (QWidget *working = workingWindowOf(window))
                m_workingWindow = working;
    });
    if (QWidget *active = QApplication::activeWindow(); active && active != m_panel.get())
        m_workingWindow = workingWindowOf(active);
    // Copy from the list answers the panel's copy.
    ResponderChain::setWindowController(m_panel.get(), this);
    updateHeader();
}

void WABMergeKeysPanel::addSegment(const QString &label, int width, const Predicate &predicate)
{
    auto *button = new QToolButton;
    button->setText(label);
    button->setCheckable(true);
    button->setFixedSize(width, 24);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_segments->addButton(button, static_cast<int>(m_sections.size()));
    m_segmentBar->layout()->addWidget(button);
    m_sections.push_back({label, width, predicate, button});
}

QWidget *WABMergeKeysPanel::panel() const { return m_panel.get(); }
QTableView *WABMergeKeysPanel::tableView() const { return m_table; }
QLineEdit *WABMergeKeysPanel::searchField() const { return m_search; }
WABMergeWarningView *WABMergeKeysPanel::warningArea() const { return m_warning; }
QToolButton *WABMergeKeysPanel::helpButton() const { return m_help; }

void WABMergeKeysPanel::showPanel()
{
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void WABMergeKeysPanel::appendNewSectionWithTitle(const QString &title, double width, const QString &predicateFormat,
                                                  const QVariantList &values)
{
    setValueArray(valueArray() + values);
    // The format comes from the application's code, never from what a user typed.
    const Predicate predicate = Predicate::predicateWithFormat(predicateFormat);
    addSegment(title, qRound(width), predicate.isValid() ? predicate : Predicate::falsePredicate());
    for (Section &section : m_sections)
        if (section.label == title)
            section.predicate = m_sections.back().predicate;
    filterActivated();
}

QVariantList WABMergeKeysPanel::valueArray() const { return m_controller->content(); }

void WABMergeKeysPanel::setValueArray(const QVariantList &entries)
{
    m_controller->setContent(entries);
    updateHeader();
}

int WABMergeKeysPanel::sectionCount() const { return static_cast<int>(m_sections.size()); }
QString WABMergeKeysPanel::sectionLabel(int index) const { return m_sections.at(index).label; }
int WABMergeKeysPanel::sectionWidth(int index) const { return m_sections.at(index).width; }
int WABMergeKeysPanel::selectedSection() const { return std::max(0, m_segments->checkedId()); }

void WABMergeKeysPanel::selectSection(int index)
{
    if (index < 0 || index >= sectionCount())
        return;
    m_sections.at(index).button->setChecked(true);
    filterActivated(m_segments);
}

void WABMergeKeysPanel::setSearchText(const QString &text) { m_search->setText(text); }

QVariantList WABMergeKeysPanel::shownEntries() const { return m_controller->arrangedObjects(); }

QString WABMergeKeysPanel::headerText() const
{
    return WABKMergeResources::localized(QStringLiteral("List of merge keys (%d)"))
        .replace(QLatin1String("%d"), QString::number(m_controller->count()));
}

void WABMergeKeysPanel::updateHeader()
{
    static_cast<MergeKeyModel *>(m_table->model())->setHeader(headerText());
}

void WABMergeKeysPanel::selectRows(const QList<int> &rows)
{
    QList<qsizetype> indexes(rows.cbegin(), rows.cend());
    m_controller->setSelectionIndexes(indexes);
}

Predicate WABMergeKeysPanel::filterPredicate(const QString &searchText, const Predicate &section)
{
    QList<Predicate> clauses;
    // The search text is a value in a predicate built here, never parsed.
    if (!searchText.isEmpty())
        clauses << Predicate::orPredicateWithSubpredicates({contains(kValue, searchText), contains(kDescription, searchText)});
    if (section.isValid())
        clauses << section;
    if (clauses.isEmpty())
        return {};
    return clauses.size() == 1 ? clauses.front() : Predicate::andPredicateWithSubpredicates(clauses);
}

void WABMergeKeysPanel::filterActivated(QObject *)
{
    m_controller->setFilterPredicate(filterPredicate(m_search->text(), m_sections.at(selectedSection()).predicate));
    updateHeader();
    tableViewSelectionDidChange();
}

qint64 WABMergeKeysPanel::warningCodeForKey(const QString &value)
{
    if (value.contains(QLatin1String(".label[")))
        return 1;
    if (value.contains(QLatin1String("${task")) || value.contains(QLatin1String("${event")))
        return 2;
    return 0;
}

qint64 WABMergeKeysPanel::warningCode() const { return m_warning->mask(); }

void WABMergeKeysPanel::tableViewSelectionDidChange()
{
    const QVariantList selected = selectedEntries();
    m_warning->setShowMessage(selected.isEmpty() ? -1 : warningCodeForKey(selected.last().toMap().value(kValue).toString()));
}

QVariantList WABMergeKeysPanel::selectedEntries() const { return m_controller->selectedObjects(); }

QVariantList WABMergeKeysPanel::listedEntries(const QVariantList &mergeKeys, const QVariantList &regexMergeKeys)
{
    // The label-indexed forms belong to the listed keys: without these, none.
    return mergeKeys.isEmpty() ? QVariantList() : mergeKeys + regexMergeKeys;
}

QString WABMergeKeysPanel::pasteboardText(const QVariantList &entries)
{
    QString text;
    for (const QVariant &entry : entries)
        text += entry.toMap().value(kValue).toString() + QLatin1Char('\n');
    return text;
}

void WABMergeKeysPanel::copy(QObject *)
{
    const QVariantList selected = selectedEntries();
    if (selected.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(pasteboardText(selected));
}

void WABMergeKeysPanel::setMainWindowLocator(std::function<QWidget *()> locator)
{
    m_mainWindowLocator = std::move(locator);
}

QWidget *WABMergeKeysPanel::mainWindow() const
{
    if (m_mainWindowLocator)
        return m_mainWindowLocator();
    if (m_workingWindow && m_workingWindow->isVisible())
        return m_workingWindow;
    // Before any window was worked in: the window of the menu bar.
    QWidget *main = ResponderChain::mainWindow();
    return main && main->isVisible() ? main : nullptr;
}

void WABMergeKeysPanel::copyAndPasteActivated(QObject *)
{
    const QVariantList selected = selectedEntries();
    QWidget *window = mainWindow();
    if (selected.isEmpty() || !window)
        return;
    const QString key = selected.last().toMap().value(kValue).toString();
    QWidget *focus = window->focusWidget();
    if (!focus)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        if (!line->isReadOnly())
            line->insert(key);
        return;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(focus)) {
        if (!edit->isReadOnly())
            edit->insertPlainText(key);
        return;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        if (!plain->isReadOnly())
            plain->insertPlainText(key);
        return;
    }
    // Other text views take it through an invokable insertText(QString).
    for (QObject *responder : ResponderChain::chain(focus))
        if (responder->metaObject()->indexOfMethod("insertText(QString)") >= 0) {
            QMetaObject::invokeMethod(responder, "insertText", Qt::DirectConnection, Q_ARG(QString, key));
            return;
        }
}

void WABMergeKeysPanel::helpActivated(QObject *)
{
    openApplicationHelpURL(helpURL());
}
