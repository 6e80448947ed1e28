#include "WABCalendarCustomTypeController.h"

#include "WABCalendarCustomTypeModel.h"
#include "WABCustomTypeFamilies.h"
#include "WABPaneSupport.h"
#include "WABServices.h"
#include "WBRKCalendarLabels.h"
#include "WCLKTypeImages.h"
#include "WABTaskImages.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/Alert.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::ManagedObject;

namespace {

// The pane's own texts; its name and the icons' names are the calendar
// kit's, its category the program's.
QString customTypeString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("CustomTypeStrings"));
}

QString calendarKitString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

struct WABCalendarCustomTypeController::Private
{
    QPointer<WABCalendarCustomTypeModel> model;
    std::unique_ptr<WPKIconbarPrefItem> item;
    std::unique_ptr<QWidget> prefView;
    QTableWidget *table = nullptr;
    // The sheet hangs on the window of whoever asked for it, an editor's
    // window among them, and goes if that window goes with it shown: it is
    // made again the next time it is asked for.
    QPointer<QDialog> panel;
    QPointer<QComboBox> family;
    QPointer<QComboBox> icon;
    QPointer<QLineEdit> label;
    QPointer<QLabel> iconName;
    QPointer<QPushButton> ok;
    QPushButton *edit = nullptr;
    QList<ManagedObject *> rows; // the table's custom types, in row order
    bool editing = false;
    bool panelVisible = false;
};

WABCalendarCustomTypeController *WABCalendarCustomTypeController::sharedInstance()
{
    static WABCalendarCustomTypeController *instance
        = new WABCalendarCustomTypeController(WABCalendarCustomTypeModel::sharedInstance());
    return instance;
}

WABCalendarCustomTypeController::WABCalendarCustomTypeController(WABCalendarCustomTypeModel *model, QObject *parent)
    : WPKPreferenceClient(parent)
    , d(new Private)
{
    d->model = model;
    if (model)
        connect(model, &WABCalendarCustomTypeModel::changed, this, &WABCalendarCustomTypeController::reloadTable);
}

WABCalendarCustomTypeController::~WABCalendarCustomTypeController()
{
    delete d->panel.data();
}

void WABCalendarCustomTypeController::setupPreferences()
{
    if (d->item)
        return;
    buildInterface();
    const QString name = calendarKitString("Types");
    d->item.reset(WABPaneSupport::makeIconItem(name, platform::localizedString("Tasks & Events", QStringLiteral("NV4Strings")),
                                               name,
                                               WABPaneSupport::paneImage(QStringLiteral("T"), QColor(200, 90, 40))));
}

void WABCalendarCustomTypeController::buildInterface()
{
    d->prefView = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(d->prefView.get());
    d->table = new QTableWidget(0, 2);
    d->table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    d->table->horizontalHeader()->setStretchLastSection(true);
    d->table->setColumnWidth(0, 220);
    d->table->verticalHeader()->hide();
    d->table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->table->setMinimumSize(520, 260);
    layout->addWidget(d->table);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add..."));
    auto *edit = new QPushButton(QStringLiteral("Edit..."));
    d->edit = edit;
    connect(add, &QPushButton::clicked, this, [this, add] { addLabelActivated(add); });
    connect(edit, &QPushButton::clicked, this, [this, edit] { editLabelActivated(edit); });
    // Editing works on the selected custom type: without one there is
    // nothing to edit.
    connect(d->table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABCalendarCustomTypeController::updateEditButton);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch();
    layout->addLayout(buttons);

    buildPanel();
    reloadTable();
}

void WABCalendarCustomTypeController::buildPanel()
{
    d->panel = new QDialog;
    d->panel->setWindowTitle(QStringLiteral("Custom Type"));
    connect(d->panel, &QObject::destroyed, this, [this] { d->panelVisible = false; });
    auto *form = new QFormLayout(d->panel);
    d->family = new QComboBox;
    for (int i = 0; i < WABCustomTypeFamilies::familyCount; ++i)
        d->family->addItem(WABCustomTypeFamilies::familyTitle(i));
    d->icon = new QComboBox;
    d->iconName = new QLabel;
    d->label = new QLineEdit;
    form->addRow(QStringLiteral("Type:"), d->family);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(d->icon);
    iconRow->addWidget(d->iconName, 1);
    form->addRow(QStringLiteral("Icon:"), iconRow);
    form->addRow(QStringLiteral("Name:"), d->label);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    d->ok = box->button(QDialogButtonBox::Ok);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, this, &WABCalendarCustomTypeController::validateLabelPanelActivated);
    connect(box, &QDialogButtonBox::rejected, this, &WABCalendarCustomTypeController::cancelLabelPanelActivated);
    connect(d->family, &QComboBox::activated, this, &WABCalendarCustomTypeController::familyActivated);
    connect(d->icon, &QComboBox::activated, this, &WABCalendarCustomTypeController::customIconActivated);
    connect(d->label, &QLineEdit::textChanged, this, &WABCalendarCustomTypeController::labelTextChanged);

    d->family->setCurrentIndex(0);
    familyActivated();
}

void WABCalendarCustomTypeController::showPanel(QObject *sender)
{
    d->panel->setParent(WABPaneSupport::windowOf(sender), Qt::Sheet);
    d->panel->open();
    d->panelVisible = true;
}

WPKIconbarPrefItem *WABCalendarCustomTypeController::iconbarPrefItem()
{
    return d->item.get();
}

QWidget *WABCalendarCustomTypeController::preferencesClientView()
{
    return d->prefView.get();
}

QUrl WABCalendarCustomTypeController::helpURL()
{
    QUrl url;
    WABServices::send(QStringLiteral("WABMenuController"), "helpURLForKey", Q_RETURN_ARG(QUrl, url),
                      Q_ARG(QString, QStringLiteral("3.7_HELP_TYPES")));
    return url;
}

void WABCalendarCustomTypeController::reloadTable()
{
    if (!d->table || !d->model)
        return;
    d->rows = d->model->allLabels();
    std::sort(d->rows.begin(), d->rows.end(), [](const ManagedObject *a, const ManagedObject *b) {
        return a->valueForKey(QStringLiteral("label")).toString() < b->valueForKey(QStringLiteral("label")).toString();
    });
    d->table->setRowCount(int(d->rows.size()));
    for (int row = 0; row < d->rows.size(); ++row) {
        const ManagedObject *object = d->rows.at(row);
        const QString token = WABCalendarCustomTypeModel::tokenOfLabel(object);
        d->table->setItem(row, 0, new QTableWidgetItem(object->valueForKey(QStringLiteral("label")).toString()));
        // The lists' own picture of the built-in type; "TypeNone" when the
        // value begins with no known token.
        const QString picture = WCLKTypeImages::nameForType(token);
        const QImage image = picture == QLatin1String("TypeNone") ? WCLKTypeImages::image(picture)
                                                                  : WABTaskImages::typeImage(picture);
        auto *type = new QTableWidgetItem(QIcon(QPixmap::fromImage(image)), WBRKLocalizedTypeRef(token));
        d->table->setItem(row, 1, type);
    }
    updateEditButton();
}

void WABCalendarCustomTypeController::updateEditButton()
{
    if (d->edit)
        d->edit->setEnabled(d->table->selectionModel()->hasSelection());
}

ManagedObject *WABCalendarCustomTypeController::lastSelectedType() const
{
    // With several rows selected the sheet works on the one furthest down the
    // table, whatever order they were picked in.
    int last = -1;
    for (const QModelIndex &index : d->table->selectionModel()->selectedRows())
        last = std::max(last, index.row());
    return last < 0 ? nullptr : d->rows.value(last);
}

void WABCalendarCustomTypeController::familyActivated()
{
    if (!d->panel)
        return;
    d->icon->clear();
    for (const WABCustomTypeFamilies::Icon &icon : WABCustomTypeFamilies::icons(d->family->currentIndex()))
        d->icon->addItem(QIcon(QPixmap::fromImage(WCLKTypeImages::image(icon.imageName))), QString(),
                         platform::localizedString(icon.name, QStringLiteral("WCLKStrings")));
    d->icon->setCurrentIndex(0);
    customIconActivated();
}

void WABCalendarCustomTypeController::customIconActivated()
{
    if (!d->panel)
        return;
    d->iconName->setText(WABCustomTypeFamilies::quotedName(d->icon->currentData().toString()));
}

void WABCalendarCustomTypeController::labelTextChanged()
{
    if (!d->panel)
        return;
    QStringList labels;
    for (const ManagedObject *object : std::as_const(d->rows))
        labels.append(object->valueForKey(QStringLiteral("label")).toString());
    d->ok->setEnabled(WABCustomTypeFamilies::isAcceptableName(d->label->text(), labels));
}

void WABCalendarCustomTypeController::addLabelActivated(QObject *sender)
{
    setupPreferences();
    if (d->panelVisible)
        cancelLabelPanelActivated();
    if (!d->panel)
        buildPanel();
    d->editing = false;
    d->label->clear();
    d->ok->setEnabled(false);
    d->family->setCurrentIndex(0);
    familyActivated();
    showPanel(sender);
}

void WABCalendarCustomTypeController::editLabelActivated(QObject *sender)
{
    setupPreferences();
    if (d->panelVisible)
        cancelLabelPanelActivated();
    const ManagedObject *object = lastSelectedType();
    if (!object)
        return;
    if (!d->panel)
        buildPanel();
    d->editing = true;
    const QString token = WABCalendarCustomTypeModel::tokenOfLabel(object);
    d->family->setCurrentIndex(WABCustomTypeFamilies::familyOfToken(token));
    familyActivated();
    const int icon = WABCustomTypeFamilies::iconOfToken(token);
    if (icon >= 0)
        d->icon->setCurrentIndex(icon);
    customIconActivated();
    d->label->setText(object->valueForKey(QStringLiteral("label")).toString());
    d->ok->setEnabled(true);
    showPanel(sender);
}

void WABCalendarCustomTypeController::validateLabelPanelActivated()
{
    if (!d->model || !d->panel)
        return;
    const QString token = WABCustomTypeFamilies::token(d->family->currentIndex(), d->icon->currentIndex());
    const QString name = d->label->text();
    if (d->editing) {
        if (ManagedObject *object = lastSelectedType())
            d->model->deleteLabels({object});
        d->table->clearSelection();
    }
    d->model->addLabel(name, token);
    platform::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(addedNotification), this, {}, {{QStringLiteral("customtype"), token + name}});
    cancelLabelPanelActivated();
}

void WABCalendarCustomTypeController::cancelLabelPanelActivated()
{
    if (d->panel) {
        d->panel->hide();
        // Closed, the sheet is the pane's again, not the window's it was on.
        d->panel->setParent(nullptr, Qt::Dialog);
    }
    d->panelVisible = false;
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(addedNotification), this);
}

void WABCalendarCustomTypeController::defaultsActivated(QObject *sender)
{
    setupPreferences();
    platform::AlertRequest request;
    request.messageText = customTypeString("Are you sure you want to reset your custom types with default values?");
    request.informativeText = customTypeString("This action cannot be undone.");
    request.buttons = {customTypeString("OK"), customTypeString("Cancel")};
    if (platform::Alert::run(request, WABPaneSupport::windowOf(sender)).button != 0 || !d->model)
        return;
    d->model->deleteLabels(d->model->allLabels());
    d->model->resetDefaultLabels();
    reloadTable();
}

void WABCalendarCustomTypeController::savePreferences()
{
    if (d->model && d->model->hasUnsavedChanges())
        d->model->save(QStringLiteral("WABCalendarCustomTypeController::savePreferences - error when saving custom types:%1"));
}

QTableWidget *WABCalendarCustomTypeController::labelsTableView() const { return d->table; }
QDialog *WABCalendarCustomTypeController::addLabelPanel() const { return d->panel; }
QComboBox *WABCalendarCustomTypeController::propertyPopUpButton() const { return d->family; }
QComboBox *WABCalendarCustomTypeController::propertyImagePopUpButton() const { return d->icon; }
QLineEdit *WABCalendarCustomTypeController::labelTextField() const { return d->label; }
QLabel *WABCalendarCustomTypeController::imageLabelTextField() const { return d->iconName; }
QPushButton *WABCalendarCustomTypeController::okButton() const { return d->ok; }
bool WABCalendarCustomTypeController::isEditing() const { return d->editing; }
bool WABCalendarCustomTypeController::isPanelVisible() const { return d->panelVisible; }
