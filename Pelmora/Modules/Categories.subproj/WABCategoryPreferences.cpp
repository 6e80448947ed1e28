#include "WABCategoryPreferences.h"

#include "platform/ui/ColorPanel.h"

#include "WABCategory.h"
#include "WABCategoryArrayController.h"
#include "WABCategoryController.h"
#include "WABCategoryNameDelegate.h"
#include "WABCategoryTableModel.h"
#include "WABModuleRegistration.h"

#include "WPKIconbarPrefItem.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSyncEnabled = QStringLiteral("35_SyncCategoriesEnabled");

QString sharedString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

// The pane's icon: three overlapping category dots.
QImage paneIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = { QColor::fromRgbF(0.011f, 0.819f, 0.125f), QColor::fromRgbF(1, 0, 0),
                              QColor::fromRgbF(0, 0, 1) };
    const QPointF centres[] = { { 11, 11 }, { 21, 12 }, { 16, 21 } };
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colors[i]);
        painter.setPen(QPen(colors[i].darker(140), 1));
        painter.drawEllipse(centres[i], 8, 8);
    }
    return icon;
}

void setButtonColor(QPushButton *button, const QColor &color)
{
    QPixmap pixmap(36, 14);
    pixmap.fill(color.isValid() ? color : QColor(Qt::black));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.end();
    button->setIcon(pixmap);
    button->setIconSize(pixmap.size());
}

// The sheet's type switches, in their order (there is none for notes).
const qint16 switchTypes[] = {
    WABCategory::personCategoryType, WABCategory::groupCategoryType, WABCategory::taskCategoryType,
    WABCategory::recordCategoryType, WABCategory::eventCategoryType, WABCategory::projectCategoryType,
};

qint16 switchableTypes()
{
    qint16 types = 0;
    for (qint16 type : switchTypes)
        types |= type;
    return types;
}

void registerCategoryPreferences()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryPreferences"),
                                           [] { return WABCategoryPreferences::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABCategoryPreferences, registerCategoryPreferences)

WABCategoryPreferences *WABCategoryPreferences::sharedInstance()
{
    // Owned by the store it edits: a new store gets a new pane.
    static QPointer<WABCategoryPreferences> shared;
    WABCategoryController *store = WABCategoryController::sharedInstance();
    if (!shared && store)
        shared = new WABCategoryPreferences(store, store);
    return shared;
}

WABCategoryPreferences::WABCategoryPreferences(WABCategoryController *store, QObject *parent)
    : WPKPreferenceClient(parent)
    , m_store(store)
{
    // The pane lives as long as its store, which outlives the application
    // object: its widgets must go while the application still runs (a
    // window destroyed after it crashes the quit).
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_view.reset(); });
}

WABCategoryPreferences::~WABCategoryPreferences() = default;

qint16 WABCategoryPreferences::typesAfterSheet(qint16 oldTypes, qint16 switches)
{
    const qint16 shown = switchableTypes();
    return qint16((oldTypes & ~shown) | (switches & shown));
}

QString WABCategoryPreferences::resetQuestionInformativeText(bool syncingCategories)
{
    if (!syncingCategories)
        return WABCategory::localizedString("This action cannot be undone.");
    return WABCategory::localizedString("This action cannot be undone.\nYou are syncing Pelmora categories with iCal calendars. "
                          "Reseting your categories will delete your iCal calendars too!");
}

WPKIconbarPrefItem *WABCategoryPreferences::iconbarPrefItem()
{
    if (!m_item) {
        m_item = std::make_unique<WPKIconbarPrefItem>(QStringLiteral("CategoriesId"));
        m_item->setCategoryName(WABCategory::localizedString("Projects & Categories"));
        m_item->setTitle(WABCategory::localizedString("Categories"));
        m_item->setImage(paneIcon());
        m_item->setDescriptionList({ WABCategory::localizedString("Categories"), WABCategory::localizedString("Colors"),
                                     WABCategory::localizedString("Labels") });
    }
    return m_item.get();
}

QWidget *WABCategoryPreferences::preferencesClientView()
{
    if (!m_view)
        buildView();
    return m_view.get();
}

QUrl WABCategoryPreferences::helpURL()
{
    QObject *menus = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMenuController"));
    QUrl url;
    if (menus && menus->metaObject()->indexOfMethod("helpURLForKey(QString)") >= 0)
        QMetaObject::invokeMethod(menus, "helpURLForKey", Qt::DirectConnection, Q_RETURN_ARG(QUrl, url),
                                  Q_ARG(QString, QStringLiteral("3.2_HELP_CATEGORIES")));
    return url;
}

void WABCategoryPreferences::showInPreferencesWindow()
{
    WPKPreferenceController *window = WPKPreferenceController::sharedPreferenceController();
    if (!window->getPrefClientsFromCategory(QString()).contains(this))
        window->addPreferenceClient(this);
    window->showPreferencesPanelWithClient(this);
}

void WABCategoryPreferences::buildView()
{
    m_view = std::make_unique<QWidget>();
    m_view->setObjectName(QStringLiteral("CategoriesPane"));
    auto *layout = new QVBoxLayout(m_view.get());

    auto *orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(WABCategory::localizedString("Order categories:"), m_view.get()));
    m_sorterPopUp = new QComboBox(m_view.get());
    m_sorterPopUp->setObjectName(QStringLiteral("categorySorterPopUp"));
    m_sorterPopUp->addItems({ WABCategory::localizedString("By Name"), WABCategory::localizedString("Manually") });
    orderRow->addWidget(m_sorterPopUp);
    orderRow->addStretch();
    layout->addLayout(orderRow);

    m_model = new WABCategoryTableModel(m_store->categoriesArrayController(), m_view.get());
    m_table = new QTableView(m_view.get());
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionsMovable(false);
    // The name column keeps one width; the last column takes what is left.
    // The picture columns are as narrow as their pictures and check boxes.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultSectionSize(pictureColumnWidth);
    m_table->horizontalHeader()->resizeSection(WABCategoryTableModel::NameColumn, nameColumnWidth);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setItemDelegateForColumn(WABCategoryTableModel::NameColumn,
                                      new WABCategoryNameDelegate(
                                          [store = m_store] {
                                              QStringList names;
                                              if (store)
                                                  for (const WABCategory *category : store->categories())
                                                      names << category->name();
                                              return names;
                                          },
                                          m_table));
    // The delete key removes the selected category as the remove button does.
    m_table->installEventFilter(this);
    m_table->setShowGrid(true);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    m_table->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("+"), m_view.get());
    m_addButton->setToolTip(WABCategory::localizedString("Add a Category"));
    m_removeButton = new QPushButton(QStringLiteral("\u2212"), m_view.get());
    m_removeButton->setToolTip(WABCategory::localizedString("Remove a Category"));
    m_editButton = new QPushButton(WABCategory::localizedString("Edit..."), m_view.get());
    for (QPushButton *button : { m_addButton, m_removeButton })
        button->setFixedWidth(32);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_editButton);
    buttons->addStretch();
    // The warning's sign and its text show and hide together.
    m_syncWarningImage = new QLabel(m_view.get());
    m_syncWarningImage->setObjectName(QStringLiteral("categoriesSyncedWarningImage"));
    m_syncWarningImage->setPixmap(
        m_view->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(16, 16)));
    buttons->addWidget(m_syncWarningImage);
    m_syncWarning = new QLabel(WABCategory::localizedString("Categories are synchronized with calendars."), m_view.get());
    m_syncWarning->setObjectName(QStringLiteral("categoriesSyncedWarning"));
    buttons->addWidget(m_syncWarning);
    layout->addLayout(buttons);

    const WABCategorySorter sorter = m_store->categoriesSorter();
    m_sorterPopUp->setCurrentIndex(sorter.key() == WABCategorySorter::Key::Name ? 0 : 1);
    connect(m_sorterPopUp, &QComboBox::activated, this, &WABCategoryPreferences::categorySorterPopUp);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &WABCategoryPreferences::tableViewDidClickTableColumn);
    updateSortIndicator();
    connect(m_addButton, &QPushButton::clicked, this, &WABCategoryPreferences::addCategoryButtonActivated);
    connect(m_removeButton, &QPushButton::clicked, this, &WABCategoryPreferences::removeCategoryButtonActivated);
    connect(m_editButton, &QPushButton::clicked, this, &WABCategoryPreferences::editCategoryButtonActivated);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != WABCategoryTableModel::NameColumn)
            editCategoryButtonActivated();
    });
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        WABCategory *category = m_model->categoryAt(index.row());
        if (index.column() != WABCategoryTableModel::ColorColumn || !category || !category->isEditable())
            return;
        const QColor chosen = platform::colorpanel::getColor(category->color(), m_view.get());
        if (chosen.isValid()) {
            category->setColor(chosen.toRgb());
            m_table->viewport()->update();
        }
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABCategoryPreferences::updateButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &WABCategoryPreferences::updateButtons);

    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    setCategoriesSyncWarningHidden(!defaults.boolForKey(kSyncEnabled));
    buildSheet();
    updateButtons();
}

bool WABCategoryPreferences::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            removeCategoryButtonActivated();
            return true;
        }
    }
    return WPKPreferenceClient::eventFilter(watched, event);
}

void WABCategoryPreferences::buildSheet()
{
    m_sheet = new QDialog(m_view.get());
    m_sheet->setWindowModality(Qt::WindowModal);
    auto *form = new QFormLayout(m_sheet);
    auto *picture = new QLabel(m_sheet);
    picture->setObjectName(QStringLiteral("addImageView"));
    picture->setPixmap(QPixmap::fromImage(paneIcon()));
    form->addRow(picture);
    m_nameBox = new QComboBox(m_sheet);
    m_nameBox->setEditable(true);
    m_nameBox->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(WABCategory::localizedString("Name:"), m_nameBox);
    m_colorWell = new QPushButton(m_sheet);
    form->addRow(WABCategory::localizedString("Color:"), m_colorWell);
    auto *switches = new QVBoxLayout;
    for (qint16 type : switchTypes) {
        auto *box = new QCheckBox(WABCategoryTableModel::kindTitle(type), m_sheet);
        box->setProperty("categoryType", int(type));
        m_switches.append(box);
        switches->addWidget(box);
    }
    form->addRow(WABCategory::localizedString("Used for:"), switches);
    auto *buttons = new QDialogButtonBox(m_sheet);
    m_okButton = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);

    connect(m_nameBox, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_okButton->setEnabled(!text.isEmpty()); });
    connect(m_colorWell, &QPushButton::clicked, this, [this] {
        const QColor chosen = platform::colorpanel::getColor(m_sheetColor, m_sheet);
        if (chosen.isValid())
            setSheetColor(chosen);
    });
    connect(m_okButton, &QPushButton::clicked, this, &WABCategoryPreferences::addButtonOKActivated);
    connect(cancel, &QPushButton::clicked, this, &WABCategoryPreferences::addButtonCancelActivated);
    connect(m_sheet, &QDialog::rejected, this, [this] {
        if (m_editedCategory)
            addButtonCancelActivated();
    });
}

QCheckBox *WABCategoryPreferences::typeSwitch(qint16 type) const
{
    for (QCheckBox *box : m_switches) {
        if (box->property("categoryType").toInt() == type)
            return box;
    }
    return nullptr;
}

void WABCategoryPreferences::setSheetColor(const QColor &color)
{
    m_sheetColor = color;
    if (m_colorWell)
        setButtonColor(m_colorWell, color);
}

WABCategory *WABCategoryPreferences::selectedCategory() const
{
    if (!m_table || !m_table->selectionModel())
        return nullptr;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->categoryAt(rows.last().row());
}

void WABCategoryPreferences::updateButtons()
{
    WABCategory *selected = selectedCategory();
    const bool editable = selected && selected->isEditable();
    m_removeButton->setEnabled(editable);
    m_editButton->setEnabled(editable);
}

void WABCategoryPreferences::setCategoriesSyncWarningHidden(bool hidden)
{
    for (QLabel *part : { m_syncWarningImage, m_syncWarning }) {
        if (part)
            part->setHidden(hidden);
    }
}

void WABCategoryPreferences::categorySorterPopUp(int item)
{
    if (!m_store)
        return;
    m_store->setCategoriesSorter(item == 0 ? WABCategorySorter::nameSorter() : WABCategorySorter::indexSorter());
    updateSortIndicator();
}

void WABCategoryPreferences::tableViewDidClickTableColumn(int column)
{
    // Only the name column sorts, and only while the categories are in the
    // name order: the manual order is the one the user dragged.
    if (!m_store || column != WABCategoryTableModel::NameColumn
        || m_store->categoriesSorter().key() != WABCategorySorter::Key::Name)
        return;
    WABCategoryArrayController *list = m_store->categoriesArrayController();
    list->setDescending(!list->isDescending());
    updateSortIndicator();
}

void WABCategoryPreferences::updateSortIndicator()
{
    if (!m_table || !m_store)
        return;
    QHeaderView *header = m_table->horizontalHeader();
    const bool byName = m_store->categoriesSorter().key() == WABCategorySorter::Key::Name;
    header->setSortIndicatorShown(byName);
    header->setSectionsClickable(true);
    if (byName)
        header->setSortIndicator(WABCategoryTableModel::NameColumn,
                                 m_store->categoriesArrayController()->isDescending() ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder);
}

void WABCategoryPreferences::addCategoryButtonActivated()
{
    if (!m_store)
        return;
    preferencesClientView();
    WABCategory *category = m_store->insertCategory();
    if (!category)
        return;
    m_editedIsNew = true;
    editCategory(category);
    m_editedIsNew = true; // editCategory resets it for categories it did not make
}

void WABCategoryPreferences::editCategoryButtonActivated()
{
    WABCategory *category = selectedCategory();
    if (category && category->isEditable())
        editCategory(category);
}

void WABCategoryPreferences::editCategory(WABCategory *category)
{
    preferencesClientView();
    if (!category || !m_store)
        return;
    m_editedCategory = category;
    m_editedIsNew = false;
    const bool known = m_store->categoryExistsForUniqueId(category->uniqueId());
    m_sheet->setWindowTitle(known ? sharedString("Edit Category") : sharedString("Add Category"));
    for (QCheckBox *box : std::as_const(m_switches))
        box->setChecked(category->containsType(qint16(box->property("categoryType").toInt())));
    m_nameBox->clear();
    for (const WABCategory *other : m_store->categories())
        m_nameBox->addItem(other->name());
    // The name as the lists show it, translated for the default names: a new
    // category reads "No Name Category" until it is given one. It is
    // selected, so that typing replaces it.
    m_nameBox->setEditText(platform::localizedString(category->name(), QStringLiteral("WABCategory")));
    m_okButton->setEnabled(!m_nameBox->currentText().isEmpty());
    setSheetColor(category->color());
    m_sheet->open();
    m_nameBox->setFocus();
    if (QLineEdit *field = m_nameBox->lineEdit())
        field->selectAll();
}

void WABCategoryPreferences::addButtonOKActivated()
{
    WABCategory *category = m_editedCategory;
    if (!category || !m_store)
        return;
    // The name is kept as typed; OK stays disabled while the field is empty.
    const QString name = m_nameBox->currentText();
    if (name.isEmpty())
        return;
    category->setName(name);
    const QColor rgb = m_sheetColor.toRgb();
    if (rgb.isValid())
        category->setColor(rgb);
    else
        setSheetColor(category->color());
    qint16 switches = 0;
    for (QCheckBox *box : std::as_const(m_switches)) {
        if (box->isChecked())
            switches |= qint16(box->property("categoryType").toInt());
    }
    category->setTypes(typesAfterSheet(category->types(), switches));
    platform::ObjectStoreError error;
    if (!m_store->save(&error))
        platform::log(QStringLiteral("WABCategoryPreferences, addButtonOKActivated an error occured while saving "
                                     "Category context:%1")
                          .arg(error.description()));
    m_store->categoriesArrayController()->rearrangeObjects();
    m_editedIsNew = false;
    m_editedCategory.clear();
    m_sheet->hide();
    const qsizetype row = m_store->categoriesArrayController()->indexOfArrangedObject(category);
    if (row >= 0)
        m_table->selectRow(int(row));
}

void WABCategoryPreferences::addButtonCancelActivated()
{
    WABCategory *category = m_editedCategory;
    m_editedCategory.clear();
    // A category made by the add button and never confirmed goes again.
    if (category && m_editedIsNew && m_store)
        m_store->deleteCategory(category);
    m_editedIsNew = false;
    if (m_sheet)
        m_sheet->hide();
    if (m_table)
        m_table->viewport()->update();
}

void WABCategoryPreferences::removeCategoryButtonActivated()
{
    WABCategory *category = selectedCategory();
    // "No Category" answers for every unknown id: it is never removed.
    if (!category || !category->isEditable() || category->isNoneCategory() || !m_store)
        return;
    m_store->deleteCategory(category);
    platform::ObjectStoreError error;
    if (!m_store->save(&error))
        platform::log(QStringLiteral("WABCategoryPreferences, removeCategoryButtonActivated an error occured while "
                                     "saving context:%1")
                          .arg(error.description()));
}

void WABCategoryPreferences::defaultsActivated(QObject *sender)
{
    if (!m_store)
        return;
    platform::AlertRequest request;
    request.messageText = WABCategory::localizedString("Are you sure you want to reset your categories with default values?");
    request.informativeText = resetQuestionInformativeText(
        platform::UserDefaults::standardUserDefaults().boolForKey(kSyncEnabled));
    request.buttons = { WABCategory::localizedString("OK"), WABCategory::localizedString("Cancel") };
    QWidget *parent = qobject_cast<QWidget *>(sender);
    if (!parent)
        parent = m_view.get();
    if (platform::Alert::run(request, parent).button != 0)
        return;
    m_store->resetToDefaultCategories();
    loadPreferences();
}

void WABCategoryPreferences::savePreferences()
{
    if (!m_store)
        return;
    platform::ObjectStoreError error;
    if (!m_store->save(&error))
        platform::log(QStringLiteral("WABCategoryPreferences,savePreferences an error occured while saving "
                                     "context:%1")
                          .arg(error.description()));
}
