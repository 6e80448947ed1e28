#include "WABTitleController.h"

#include "WABPaneSupport.h"
#include "WABTaskTitles.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The editor of a row of the Titles table. While it is open the + and -
// buttons are off; a title another row already holds (in any case) does not
// end the edit: it beeps, + stays off and the typed text stays to be mended.
// Every edit that ends is handed to commit, an unchanged one too: a row
// left "Title" goes, and an unchanged title is taken again.
class WABTitleEditDelegate : public QStyledItemDelegate
{
public:
    using Commit = std::function<void(int row, const QString &title)>;

    WABTitleEditDelegate(WABTaskTitles *titles, QPushButton *add, QPushButton *remove, Commit commit, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_titles(titles)
        , m_add(add)
        , m_remove(remove)
        , m_commit(std::move(commit))
    {
    }

    // The table's items are laid again from the store by commit; the
    // item itself is not set, which would tell only a changed text.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *field = qobject_cast<QLineEdit *>(editor);
        if (!field)
            return;
        m_committing = true;
        m_commit(index.row(), field->text());
        m_committing = false;
    }

    // Closes an open editor as Escape does, unless its edit is the one
    // being taken: the pane's own calls then act on the rows as they are.
    void giveUp()
    {
        if (m_editor && !m_committing)
            Q_EMIT closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_row = index.row();
        m_add->setEnabled(false);
        m_remove->setEnabled(false);
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("WABTitleEditor"));
        m_editor = editor;
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    bool isEditing() const { return m_editor != nullptr; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                if (!m_titles->isValidTitle(editor->text(), m_row)) {
                    WABPaneSupport::beep();
                    m_add->setEnabled(false);
                    return true;
                }
                m_add->setEnabled(true);
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    WABTaskTitles *m_titles;
    QPushButton *m_add;
    QPushButton *m_remove;
    Commit m_commit;
    mutable int m_row = -1;
    mutable QPointer<QWidget> m_editor;
    mutable bool m_committing = false;
};

} // namespace

struct WABTitleController::Private
{
    std::unique_ptr<WABTaskTitles> titles;
    std::unique_ptr<WPKIconbarPrefItem> item;
    std::unique_ptr<QWidget> prefView;
    QTableWidget *table = nullptr;
    WABTitleEditDelegate *editing = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
    QLabel *count = nullptr;
};

WABTitleController *WABTitleController::sharedInstance()
{
    static WABTitleController *instance = new WABTitleController(platform::paths::applicationSupportFolder());
    return instance;
}

WABTitleController::WABTitleController(const QString &folder, QObject *parent)
    : WPKPreferenceClient(parent)
    , d(new Private)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    if (!defaults.objectForKey(QStringLiteral("TasksTitlesMaxNumber")).isValid())
        defaults.setObject(QStringLiteral("120"), QStringLiteral("TasksTitlesMaxNumber"));
    d->titles = std::make_unique<WABTaskTitles>(folder);
}

WABTitleController::~WABTitleController() = default;

WABTaskTitles &WABTitleController::titles() const
{
    return *d->titles;
}

int WABTitleController::numberOfItems() const { return int(d->titles->all().size()); }
QString WABTitleController::objectValueAtIndex(int index, const QString &typed) const { return d->titles->comboItem(index, typed); }
int WABTitleController::indexOfItemWithStringValue(const QString &string) const { return d->titles->indexOfItem(string); }
QString WABTitleController::completedString(const QString &typed) const { return d->titles->completedString(typed); }
bool WABTitleController::addTitleToCombo(const QString &title) { return d->titles->addTitleToCombo(title); }

void WABTitleController::applicationIsTerminating()
{
    d->titles->save();
}

void WABTitleController::setupPreferences()
{
    if (d->prefView)
        return;
    d->prefView = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(d->prefView.get());
    auto *heading = new QLabel(QStringLiteral("Titles offered while you type a title"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Tasks, events, projects and communications offer these titles "
                                                "and every title you saved before.")));
    d->table = new QTableWidget(0, 1);
    d->table->setHorizontalHeaderLabels({QStringLiteral("Title")});
    d->table->horizontalHeader()->setStretchLastSection(true);
    d->table->verticalHeader()->hide();
    d->table->setMinimumSize(420, 240);
    d->table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(d->table);
    auto *row = new QHBoxLayout;
    d->add = new QPushButton(QStringLiteral("+"));
    d->remove = new QPushButton(QStringLiteral("-"));
    d->count = new QLabel;
    auto *clean = new QPushButton(QStringLiteral("Clean the Title Cache"));
    row->addWidget(d->add);
    row->addWidget(d->remove);
    row->addWidget(d->count, 1);
    row->addWidget(clean);
    layout->addLayout(row);
    connect(d->add, &QPushButton::clicked, this, &WABTitleController::addActivated);
    connect(d->remove, &QPushButton::clicked, this, &WABTitleController::removeActivated);
    connect(clean, &QPushButton::clicked, this, &WABTitleController::cleanCacheActivated);
    auto *editing = d->editing = new WABTitleEditDelegate(d->titles.get(), d->add, d->remove,
                                             [this](int row, const QString &title) { setTitleForRow(row, title); },
                                             d->table);
    d->table->setItemDelegate(editing);
    // Remove acts on the selected rows, never while one is being edited.
    connect(d->table, &QTableWidget::itemSelectionChanged, this, [this, editing] {
        d->remove->setEnabled(!d->table->selectedItems().isEmpty() && !editing->isEditing());
    });
    // An edit given up (Escape) changes nothing: the buttons come back.
    connect(editing, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint != QAbstractItemDelegate::RevertModelCache)
                    return;
                d->add->setEnabled(true);
                d->remove->setEnabled(!d->table->selectedItems().isEmpty());
            });
    d->remove->setEnabled(false);

    d->item.reset(WABPaneSupport::makeIconItem(QStringLiteral("TitlesId"), QStringLiteral("General"),
                                               QStringLiteral("Titles"),
                                               WABPaneSupport::paneImage(QStringLiteral("Aa"), QColor(70, 130, 180))));
    loadPreferences();
}

void WABTitleController::loadPreferences()
{
    reloadTable();
    showCount();
}

void WABTitleController::reloadTable()
{
    if (!d->table)
        return;
    // An editor left open would write its text over a row laid anew.
    d->editing->giveUp();
    const QSignalBlocker blocker(d->table);
    const QStringList &titles = d->titles->preferences();
    d->table->setRowCount(int(titles.size()));
    for (int row = 0; row < titles.size(); ++row)
        d->table->setItem(row, 0, new QTableWidgetItem(titles.at(row)));
}

void WABTitleController::showCount()
{
    if (d->count)
        d->count->setText(QStringLiteral("%1 elements").arg(d->titles->preferences().size()));
}

WPKIconbarPrefItem *WABTitleController::iconbarPrefItem()
{
    return d->item.get();
}

QWidget *WABTitleController::preferencesClientView()
{
    return d->prefView.get();
}

void WABTitleController::defaultsActivated(QObject *)
{
    d->titles->reset();
    if (d->add)
        d->add->setEnabled(true);
    loadPreferences();
    if (d->table)
        d->table->clearSelection();
}

void WABTitleController::savePreferences()
{
    d->titles->savePreferences();
    reloadTable();
    if (d->add)
        d->add->setEnabled(true);
}

void WABTitleController::addActivated()
{
    setupPreferences();
    const int row = d->titles->appendPlaceholder();
    reloadTable();
    d->table->clearSelection();
    d->table->setCurrentCell(row, 0);
    d->table->editItem(d->table->item(row, 0));
    d->remove->setEnabled(false);
    d->add->setEnabled(false);
    showCount();
}

void WABTitleController::removeActivated()
{
    setupPreferences();
    QList<int> rows;
    for (const QModelIndex &index : d->table->selectionModel()->selectedRows())
        rows.append(index.row());
    d->titles->removeRows(rows);
    reloadTable();
    d->table->clearSelection();
    showCount();
}

void WABTitleController::setTitleForRow(int row, const QString &title)
{
    if (d->add)
        d->add->setEnabled(true);
    int newRow = -1;
    switch (d->titles->setTitle(row, title, &newRow)) {
    case WABTaskTitles::Edit::Refused:
        // The title is there already: the row keeps its old title (a
        // duplicate that got past the editor's check is only logged).
        platform::log(QStringLiteral("Problem with this title, can not be inserted uniquely !?"));
        WABPaneSupport::beep();
        reloadTable();
        break;
    case WABTaskTitles::Edit::Removed:
        // As by Remove: nothing stays selected.
        reloadTable();
        if (d->table)
            d->table->clearSelection();
        break;
    case WABTaskTitles::Edit::Inserted:
        reloadTable();
        if (d->table) {
            d->table->clearSelection();
            d->table->selectRow(newRow);
            d->table->scrollToItem(d->table->item(newRow, 0));
            d->remove->setEnabled(true);
        }
        break;
    }
    showCount();
}

void WABTitleController::cleanCacheActivated()
{
    platform::AlertRequest request;
    request.messageText = QStringLiteral("Clean the Title Cache");
    request.informativeText = QStringLiteral("Are you sure you want to clean the title cache?\nYou cannot undo this action.");
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    if (platform::Alert::run(request, d->prefView ? d->prefView->window() : nullptr).button == 0)
        d->titles->cleanCache();
}

QTableWidget *WABTitleController::titleTableView() const { return d->table; }
QPushButton *WABTitleController::addTitleButton() const { return d->add; }
QPushButton *WABTitleController::remTitleButton() const { return d->remove; }
QLabel *WABTitleController::nbOfElementsTextField() const { return d->count; }
