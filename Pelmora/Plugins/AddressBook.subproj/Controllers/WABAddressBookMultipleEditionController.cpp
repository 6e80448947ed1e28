#include "WABAddressBookMultipleEditionController.h"

#include "WABKAddressesSetRowView.h"
#include "WABKCountryCodes.h"

#include "WABAddressBookArtwork.h"
#include "WABAddressBookController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABContactCustomLabelModel.h"
#include "WABContactTableView.h"
#include "WABCustomLabelSheet.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/foundation/Collation.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace edition = WABAddressBookMultipleEdition;

// Marks the custom label pop-up's "Add Custom Label..." item.
constexpr int kAddCustomLabelRole = Qt::UserRole + 1;

QStringList sortedLocalized(QStringList values)
{
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(values.begin(), values.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return values;
}

// The sheet's fields and pop-ups use the small system font of 11.
void useSmallFont(QWidget *control)
{
    QFont small = control->font();
    small.setPixelSize(11);
    control->setFont(small);
}

QComboBox *newField(QWidget *parent, const QString &placeholder)
{
    auto *field = new QComboBox(parent);
    useSmallFont(field);
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->lineEdit()->setPlaceholderText(placeholder);
    field->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return field;
}

void setCompletions(QComboBox *field, const QStringList &values)
{
    field->clear();
    field->addItems(sortedLocalized(values));
    field->setCurrentIndex(-1);
    field->setEditText(QString());
}

// The category pop-up lists the person categories again each time it
// opens, so one added or renamed meanwhile is offered; the chosen one
// stays chosen.
class CategoryPopUp : public QComboBox
{
public:
    using QComboBox::QComboBox;
    void rebuild()
    {
        const QVariant chosen = currentData();
        clear();
        if (WABCategoryController *categories = WABCategoryController::sharedInstance())
            for (WABCategory *category : categories->categoriesContainingType(WABCategory::personCategoryType, true))
                addItem(QIcon(QPixmap::fromImage(category->image())), category->name(), category->uniqueId());
        if (chosen.isValid())
            setCurrentIndex(qMax(0, findData(chosen)));
    }
    void showPopup() override
    {
        rebuild();
        QComboBox::showPopup();
    }
};

QStringList multiValues(const WCKPerson &person, const QString &property)
{
    QStringList values;
    if (const auto list = platform::ABMultiValue::fromVariant(person.valueForProperty(property)))
        for (int i = 0; i < list->count(); ++i)
            values << list->valueAtIndex(i).toString();
    return values;
}

} // namespace

WABAddressBookMultipleEditionController::WABAddressBookMultipleEditionController(QObject *parent)
    : QObject(parent)
    , m_selection([] { return WABAddressBookController::sharedInstance()->selectedObjects(); })
{
    build();
}

WABAddressBookMultipleEditionController::~WABAddressBookMultipleEditionController()
{
    delete m_panel.data();
}

QCheckBox *WABAddressBookMultipleEditionController::checkBox(Row row) const { return m_boxes[row]; }
QComboBox *WABAddressBookMultipleEditionController::field(Row row) const { return m_fields[row]; }
QComboBox *WABAddressBookMultipleEditionController::actionPopUp(Multi multi) const { return m_actions[multi]; }
QComboBox *WABAddressBookMultipleEditionController::labelPopUp(Multi multi) const { return m_labels[multi]; }
QComboBox *WABAddressBookMultipleEditionController::valueField(Multi multi) const { return m_values[multi]; }

void WABAddressBookMultipleEditionController::build()
{
    m_panel = new QDialog;
    m_panel->setObjectName(QStringLiteral("AddressBookMultiEdition"));
    m_panel->setWindowTitle(abString("Multiple Edition Of Contacts"));
    auto *layout = new QVBoxLayout(m_panel);
    // The title beside the address book's picture, as the group sheets show it.
    auto *heading = new QHBoxLayout;
    auto *picture = new QLabel(m_panel);
    picture->setObjectName(QStringLiteral("editGroupPanelImageTitle"));
    picture->setPixmap(QPixmap::fromImage(WABAddressBookArtwork::image(QStringLiteral("AddressBook"))));
    heading->addWidget(picture);
    auto *title = new QLabel(abString("Multiple Edition Of Contacts"), m_panel);
    title->setObjectName(QStringLiteral("editGroupPanelTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int line = 0;

    // Typing ticks the row's box while the field holds text.
    // Named as the sheet's outlets, so a script or an accessibility tool
    // finds each row's box and field.
    static const char *const outlets[9][2] = {
        {"LastName", "LastName"},       {"FirstName", "FirstName"}, {"Job", "Job"},
        {"Org", "Org"},                 {"AddressStreet", "AddressStreet"}, {"AddressCity", "AddressCity"},
        {"AddressZip", "AddressZIP"},   {"AddressProvince", "AddressProvince"}, {"AddressCountry", "AddressCountry"}};
    const auto addRow = [&](Row row, const QString &label, int column, int span) {
        m_boxes[row] = new QCheckBox(label, m_panel);
        m_boxes[row]->setObjectName(QStringLiteral("editGroup%1Button").arg(QLatin1String(outlets[row][0])));
        m_fields[row] = newField(m_panel, label);
        m_fields[row]->setObjectName(QStringLiteral("editGroup%1TextField").arg(QLatin1String(outlets[row][1])));
        connect(m_fields[row], &QComboBox::editTextChanged, m_boxes[row],
                [box = m_boxes[row]](const QString &text) { box->setChecked(!text.isEmpty()); });
        grid->addWidget(m_boxes[row], line, column);
        grid->addWidget(m_fields[row], line, column + 1, 1, span);
    };
    const std::pair<Row, QString> simple[] = {
        {LastName, WCKLocalizedPropertyOrLabel(platform::kABLastNameProperty)},
        {FirstName, WCKLocalizedPropertyOrLabel(platform::kABFirstNameProperty)},
        {JobTitle, WCKLocalizedPropertyOrLabel(platform::kABJobTitleProperty)},
        {Organization, WCKLocalizedPropertyOrLabel(platform::kABOrganizationProperty)}};
    for (const auto &[row, label] : simple) {
        addRow(row, label, 0, 3);
        ++line;
    }

    const auto actionPopUp = [this](bool custom) {
        auto *popUp = new QComboBox(m_panel);
        popUp->addItem(abString("Leave"), 0);
        popUp->addItem(abString("Replace Primary"), edition::Replace);
        popUp->addItem(abString("Add"), edition::Add);
        if (custom)
            popUp->addItem(abString("Remove Label"), edition::RemoveLabel);
        popUp->addItem(abString("Remove All"), edition::RemoveAll);
        return popUp;
    };
    const auto customLabels = [](const QString &property) {
        WABContactCustomLabelModel *labels = WABContactCustomLabelModel::sharedInstance();
        return labels ? labels->labelsForProperty(property) : QStringList();
    };
    const struct
    {
        Multi multi;
        QString property;
        QStringList labels;
    } multis[] = {
        {Phone, platform::kABPhoneProperty,
         {platform::kABPhoneHomeLabel, platform::kABPhoneHomeFAXLabel, platform::kABPhoneMainLabel,
          platform::kABPhoneMobileLabel, platform::kABPhonePagerLabel, platform::kABPhoneWorkLabel,
          platform::kABPhoneWorkFAXLabel, kWCKPhoneMainWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhonePagerWorkLabel,
          platform::kABOtherLabel}},
        {Email, platform::kABEmailProperty, {platform::kABHomeLabel, platform::kABWorkLabel, platform::kABOtherLabel}},
        {Url, platform::kABURLsProperty, {platform::kABHomeLabel, platform::kABHomePageLabel, platform::kABWorkLabel}},
        {Custom, kWCKCustomFieldProperty, {}},
    };
    for (const auto &entry : multis) {
        const Multi multi = entry.multi;
        grid->addWidget(new QLabel(WCKLocalizedPropertyOrLabel(entry.property), m_panel), line, 0);
        m_actions[multi] = actionPopUp(multi == Custom);
        m_labels[multi] = new QComboBox(m_panel);
        for (const QString &label : entry.labels)
            m_labels[multi]->addItem(WCKLocalizedPropertyOrLabel(label), label);
        if (multi == Custom)
            updateCustomLabelPopUp();
        else
            for (const QString &label : customLabels(entry.property))
                m_labels[multi]->addItem(label, label);
        if (multi == Custom) {
            m_actions[multi]->setObjectName(QStringLiteral("editGroupCustomActionPopUp"));
            m_labels[multi]->setObjectName(QStringLiteral("editGroupCustomLabelPopUp"));
        }
        m_values[multi] = newField(m_panel, QString());
        grid->addWidget(m_actions[multi], line, 1);
        grid->addWidget(m_labels[multi], line, 2);
        grid->addWidget(m_values[multi], line, 3);
        connect(m_actions[multi], &QComboBox::currentIndexChanged, this, [this, multi] {
            const bool on = m_actions[multi]->currentData().toInt() > 0;
            m_labels[multi]->setEnabled(on);
            m_values[multi]->setEnabled(on);
        });
        ++line;
    }

    grid->addWidget(new QLabel(WCKLocalizedPropertyOrLabel(platform::kABAddressProperty), m_panel), line, 0);
    m_addressAction = new QComboBox(m_panel);
    m_addressAction->addItem(abString("Leave"), 0);
    m_addressAction->addItem(abString("Modify Primary"), edition::Replace);
    m_addressAction->addItem(abString("Add"), edition::Add);
    m_addressAction->addItem(abString("Remove All"), edition::RemoveAll);
    m_addressLabel = new QComboBox(m_panel);
    for (const QString &label : {platform::kABHomeLabel, platform::kABWorkLabel, platform::kABOtherLabel})
        m_addressLabel->addItem(WCKLocalizedPropertyOrLabel(label), label);
    for (const QString &label : customLabels(platform::kABAddressProperty))
        m_addressLabel->addItem(label, label);
    grid->addWidget(m_addressAction, line, 1);
    grid->addWidget(m_addressLabel, line, 2);
    ++line;
    const std::pair<Row, const char *> parts[] = {
        {Street, "Street"}, {City, "City"}, {Zip, "ZIP Code"}, {State, "Province/State"}, {Country, "Country"}};
    for (const auto &[row, label] : parts) {
        addRow(row, abString(label), 1, 2);
        ++line;
    }
    m_countryCodeBox = new QCheckBox(abString("Country Code"), m_panel);
    m_countryCode = new QComboBox(m_panel);
    m_countryCode->setObjectName(QStringLiteral("countryCodePopUp"));
    // Every country the address formats know, as the address editor lists them.
    for (const QString &title : WABKCountryCodes::orderedTitles())
        m_countryCode->addItem(title, WABKCountryCodes::codeForTitle(title));
    m_countryCode->setEnabled(false);
    connect(m_countryCodeBox, &QCheckBox::toggled, m_countryCode, &QComboBox::setEnabled);
    grid->addWidget(m_countryCodeBox, line, 1);
    grid->addWidget(m_countryCode, line, 2, 1, 2);
    ++line;
    // Only the fields follow the address action; their boxes stay usable,
    // and what they tick is written only under an action above 0.
    const auto addressEnabled = [this] {
        m_addressEditing = m_addressAction->currentData().toInt() > 0;
        for (Row row : {Street, City, Zip, State, Country})
            m_fields[row]->setEnabled(m_addressEditing);
    };
    connect(m_addressAction, &QComboBox::currentIndexChanged, this, addressEnabled);

    m_categoryBox = new QCheckBox(WCKLocalizedPropertyOrLabel(kWCKLabelProperty), m_panel);
    m_categoryBox->setObjectName(QStringLiteral("editGroupLabelButton"));
    m_category = new CategoryPopUp(m_panel);
    m_category->setObjectName(QStringLiteral("editGroupLabelPopupButton"));
    useSmallFont(m_category);
    connect(m_category, &QComboBox::activated, m_categoryBox, [this] { m_categoryBox->setChecked(true); });
    grid->addWidget(m_categoryBox, line, 0);
    grid->addWidget(m_category, line, 1, 1, 3);

    m_customLabelSheet = new WABCustomLabelSheet({}, m_panel);
    m_customLabelSheet->setHelpKey(QStringLiteral("3.2_HELP_AB_CUSTOMFIELD"));
    connect(m_labels[Custom], &QComboBox::activated, this, [this](int index) {
        if (m_labels[Custom]->itemData(index, kAddCustomLabelRole).toBool())
            addCustomLabelActivated();
    });
    connect(m_customLabelSheet, &QDialog::accepted, this, [this] {
        const QString name = m_customLabelSheet->labelText();
        WABContactCustomLabelModel *labels = WABContactCustomLabelModel::sharedInstance();
        if (!labels->labelsForProperty(kWCKCustomFieldProperty).contains(name))
            labels->addLabel(name, kWCKCustomFieldProperty);
        updateCustomLabelPopUp();
        m_labels[Custom]->setCurrentIndex(m_labels[Custom]->findData(name));
    });
    connect(m_customLabelSheet, &QDialog::rejected, this,
            [this] { m_labels[Custom]->setCurrentIndex(customLabelPopUpHasLabels() ? 0 : -1); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_panel);
    connect(buttons, &QDialogButtonBox::accepted, this, &WABAddressBookMultipleEditionController::okActivated);
    connect(buttons, &QDialogButtonBox::rejected, this, &WABAddressBookMultipleEditionController::cancelActivated);
    // Escape and the window's close button end the edition as Cancel does,
    // so the list can open the next one.
    connect(m_panel, &QDialog::rejected, this, [this] { Q_EMIT didEndEditing(this); });
    layout->addWidget(buttons);
    addressEnabled();
}

void WABAddressBookMultipleEditionController::selectAction(QComboBox *popUp, int tag)
{
    popUp->setCurrentIndex(qMax(0, popUp->findData(tag)));
}

void WABAddressBookMultipleEditionController::showMultipleEditionPanelWithContacts(const QList<WCKPersonPtr> &contacts,
                                                                                   QWidget *parent)
{
    QStringList gathered[9];
    QStringList multiGathered[4];
    const QString simpleProperties[] = {platform::kABLastNameProperty, platform::kABFirstNameProperty,
                                        platform::kABJobTitleProperty, platform::kABOrganizationProperty};
    const QString multiProperties[] = {platform::kABPhoneProperty, platform::kABEmailProperty, platform::kABURLsProperty,
                                       kWCKCustomFieldProperty};
    const std::pair<Row, QString> addressParts[] = {
        {Street, platform::kABAddressStreetKey}, {City, platform::kABAddressCityKey}, {Zip, platform::kABAddressZIPKey},
        {State, platform::kABAddressStateKey},   {Country, platform::kABAddressCountryKey}};
    for (const WCKPersonPtr &person : contacts) {
        for (int row = LastName; row <= Organization; ++row) {
            const QString value = person->valueForProperty(simpleProperties[row]).toString();
            if (!value.isEmpty())
                gathered[row] << value;
        }
        for (int multi = Phone; multi <= Custom; ++multi)
            multiGathered[multi] << multiValues(*person, multiProperties[multi]);
        if (const auto addresses = platform::ABMultiValue::fromVariant(person->valueForProperty(platform::kABAddressProperty)))
            for (int i = 0; i < addresses->count(); ++i) {
                const QVariantMap address = addresses->valueAtIndex(i).toMap();
                for (const auto &[row, key] : addressParts)
                    if (!address.value(key).toString().isEmpty())
                        gathered[row] << address.value(key).toString();
            }
    }
    for (int row = LastName; row <= Country; ++row) {
        setCompletions(m_fields[row], gathered[row]);
        m_boxes[row]->setChecked(false);
    }
    for (int multi = Phone; multi <= Custom; ++multi) {
        setCompletions(m_values[multi], multiGathered[multi]);
        selectAction(m_actions[multi], 0);
        const bool hasLabels = multi == Custom ? customLabelPopUpHasLabels() : m_labels[multi]->count() > 0;
        m_labels[multi]->setCurrentIndex(hasLabels ? 0 : -1);
        m_labels[multi]->setEnabled(false);
        m_values[multi]->setEnabled(false);
    }
    selectAction(m_addressAction, 0);
    m_addressLabel->setCurrentIndex(0);
    m_countryCodeBox->setChecked(false);
    // The pop-up starts on the country new addresses get, never on the
    // first of the list.
    const QString defaultCode = WABKAddressesSetRowView::newAddressCountryCode();
    int country = m_countryCode->findData(defaultCode);
    if (country < 0)
        country = m_countryCode->findText(WABKCountryCodes::titleForCode(defaultCode));
    m_countryCode->setCurrentIndex(qMax(0, country));
    m_categoryBox->setChecked(false);
    m_category->clear();
    static_cast<CategoryPopUp *>(m_category)->rebuild();
    if (parent) {
        m_panel->setParent(parent, Qt::Sheet);
        m_panel->setWindowModality(Qt::WindowModal);
    }
    m_panel->open();
    m_fields[LastName]->setFocus();
}

WABAddressBookMultipleEdition::Edition WABAddressBookMultipleEditionController::edition() const
{
    edition::Edition out;
    edition::Simple *simple[] = {&out.lastName, &out.firstName, &out.jobTitle, &out.organization};
    for (int row = LastName; row <= Organization; ++row)
        *simple[row] = {m_boxes[row]->isChecked(), m_fields[row]->currentText()};
    edition::MultiValue *multi[] = {&out.phone, &out.email, &out.url, &out.custom};
    for (int i = Phone; i <= Custom; ++i)
        *multi[i] = {m_actions[i]->currentData().toInt(), QString(), m_values[i]->currentText()};
    using namespace platform;
    // The label written is the first of the standard ones, in this order,
    // whose name the pop-up shows; else its text, a custom label.
    out.phone.label = WCKLabelForLocalizedTitle(
        m_labels[Phone]->currentText(),
        {kABPhoneWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhonePagerWorkLabel, kABPhoneWorkFAXLabel,
         kWCKPhoneMainWorkLabel, kABPhoneHomeLabel, kABPhoneMobileLabel, kABPhonePagerLabel, kABPhoneHomeFAXLabel,
         kABPhoneMainLabel, kABOtherLabel});
    out.email.label =
        WCKLabelForLocalizedTitle(m_labels[Email]->currentText(), {kABEmailWorkLabel, kABEmailHomeLabel, kABOtherLabel});
    out.url.label = WCKLabelForLocalizedTitle(m_labels[Url]->currentText(),
                                              {kABWorkLabel, kABHomeLabel, kABHomePageLabel, kABOtherLabel});
    // The custom field's label is always the title; "Add Custom Label..."
    // carries none.
    out.custom.label = m_labels[Custom]->currentData().toString();
    out.address.action = m_addressAction->currentData().toInt();
    out.address.label =
        WCKLabelForLocalizedTitle(m_addressLabel->currentText(), {kABAddressWorkLabel, kABAddressHomeLabel, kABOtherLabel});
    const auto part = [this](Row row) -> std::optional<QString> {
        if (m_boxes[row]->isChecked() && !m_fields[row]->currentText().isEmpty())
            return m_fields[row]->currentText();
        return std::nullopt;
    };
    out.address.street = part(Street);
    out.address.city = part(City);
    out.address.zip = part(Zip);
    out.address.state = part(State);
    out.address.country = part(Country);
    if (m_countryCodeBox->isChecked())
        out.address.countryCode = m_countryCode->currentData().toString();
    return out;
}

void WABAddressBookMultipleEditionController::applyEditionToContacts(const QList<WCKPersonPtr> &contacts)
{
    const edition::Edition what = edition();
    WABAddressBookController *list = WABAddressBookController::sharedInstance();
    for (const WCKPersonPtr &person : contacts) {
        edition::apply(what, *person);
        // The details pane shows the new values of the contact it shows.
        list->displayOwnerIfNecessary(person);
    }
    if (m_categoryBox->isChecked() && m_category->currentIndex() >= 0) {
        const QString id = m_category->currentData().toString();
        for (const WCKPersonPtr &person : contacts)
            person->setPrimaryCategoryId(id);
        // Whatever shows the contacts' categories (the list, the group
        // outline, the category panel) shows them again.
        platform::NotificationCenter::defaultCenter().postNotification(WABCategoryController::didChangeNotification,
                                                                       list, QVariant::fromValue<QObject *>(list));
    }
}

void WABAddressBookMultipleEditionController::okActivated()
{
    applyEditionToContacts(m_selection ? m_selection() : QList<WCKPersonPtr>());
    m_panel->accept();
    WABAddressBookController *list = WABAddressBookController::sharedInstance();
    list->saveAddressBook();
    // Categories colour the rows: the list redraws as after a category change.
    list->reloadContactTableViewAfterLabelActivated();
    Q_EMIT didEndEditing(this);
}

void WABAddressBookMultipleEditionController::updateCustomLabelPopUp()
{
    QComboBox *popUp = m_labels[Custom];
    popUp->clear();
    if (WABContactCustomLabelModel *labels = WABContactCustomLabelModel::sharedInstance())
        for (const QString &label : labels->labelsForProperty(kWCKCustomFieldProperty))
            popUp->addItem(label, label);
    popUp->insertSeparator(popUp->count());
    // No label of its own: choosing it writes nothing under a label.
    popUp->addItem(abString("Add Custom Label..."), QString());
    popUp->setItemData(popUp->count() - 1, true, kAddCustomLabelRole);
}

bool WABAddressBookMultipleEditionController::customLabelPopUpHasLabels() const
{
    return m_labels[Custom]->count() >= 3;
}

void WABAddressBookMultipleEditionController::addCustomLabelActivated()
{
    m_customLabelSheet->reset();
    m_customLabelSheet->open();
    m_customLabelSheet->labelField()->setFocus();
}

void WABAddressBookMultipleEditionController::cancelActivated()
{
    m_panel->reject(); // tells the end of the edition
}
