#include "WABKContactMultiAddress.h"

#include "WABKCountryCodes.h"
#include "WABKStreetTextEdit.h"
#include "WABKStrings.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKTableView.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace platform;
using F = WABKAddressEditField;

namespace {

WABKListEditorFamily addressFamily()
{
    WABKListEditorFamily f;
    f.property = kABAddressProperty;
    f.notificationName = QStringLiteral("WABKContactAddressHasChangedNotification");
    f.pasteboardType = QStringLiteral("WABKInternalAddressPboardType");
    f.pasteboardMime = QStringLiteral("application/x-wabk-internal-address");
    f.columnPrefix = QStringLiteral("ADR");
    f.popupLabels = {kABAddressWorkLabel, kABAddressHomeLabel, kABOtherLabel};
    f.titleOrder = f.popupLabels;
    f.workLabels = {kABWorkLabel};
    f.homeLabels = {kABHomeLabel};
    f.clearsSelectionOnSave = false;
    f.customItemSwitchChangesTitles = false;
    return f;
}

const QStringList &addressKeys()
{
    static const QStringList keys{kABAddressStreetKey,  kABAddressCityKey,        kABAddressZIPKey,
                                  kABAddressStateKey,   kABAddressCountryKey,     kABAddressCountryCodeKey,
                                  QStringLiteral("Region")};
    return keys;
}

// The fields' area of the sheet, in points.
constexpr int kFieldsHeight = 190;

// Whether each layout applied is logged; read once, when the first editor
// is made, and kept for the life of the process.
bool debugLayouts()
{
    static const bool debug = UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DebugMultiAddress"));
    return debug;
}

} // namespace

WABKContactMultiAddress::WABKContactMultiAddress(QObject *parent)
    : WABKLabelledListEditor(addressFamily(), parent)
{
    setPulseTableView(false);
    debugLayouts();
    m_defaultCountryTitle = WABKCountryCodes::titleForCode(QStringLiteral("us"));
    buildPanel();
}

WABKContactMultiAddress::~WABKContactMultiAddress()
{
    delete m_panel.data();
}

void WABKContactMultiAddress::buildPanel()
{
    m_panel = new QDialog(view());
    m_panel->setWindowTitle(WABKLocalized(QStringLiteral("Address")));
    auto *layout = new QVBoxLayout(m_panel);
    m_countries = new QComboBox(m_panel);
    m_countries->addItems(WABKCountryCodes::orderedTitles());
    connect(m_countries, &QComboBox::activated, this, [this] { applyCountryTitle(m_countries->currentText()); });
    layout->addWidget(m_countries);

    auto *area = new QWidget(m_panel);
    area->setFixedSize(380, kFieldsHeight);
    for (int i = 0; i < WABKAddressEditFieldCount; ++i) {
        QWidget *field = nullptr;
        m_lists[i] = new QStringListModel(this);
        m_completers[i] = new QCompleter(m_lists[i], this);
        m_completers[i]->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        if (F(i) == F::Street) {
            m_street = new WABKStreetTextEdit(area);
            connect(m_completers[i], qOverload<const QString &>(&QCompleter::activated), m_street,
                    &WABKStreetTextEdit::setText);
            connect(m_street, &WABKStreetTextEdit::textEdited, this, [this, i] { autofill(F(i)); });
            field = m_street;
        } else {
            auto *line = new QLineEdit(area);
            connect(m_completers[i], qOverload<const QString &>(&QCompleter::activated), line, &QLineEdit::setText);
            connect(line, &QLineEdit::textEdited, this, [this, i] { autofill(F(i)); });
            field = line;
        }
        QFont font = field->font();
        font.setPointSize(11);
        field->setFont(font);
        field->setObjectName(wabkAddressFieldWord(F(i)));
        m_completers[i]->setWidget(field);
        field->installEventFilter(this);
        // Watched before the completer itself, which would let Tab move on
        // without the item highlighted in its list.
        m_completers[i]->popup()->installEventFilter(this);
        m_fields[i] = field;
    }
    layout->addWidget(area);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(WABKLocalized(QStringLiteral("Cancel")), m_panel);
    auto *ok = new QPushButton(WABKLocalized(QStringLiteral("OK")), m_panel);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { validateEdition(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelEdition(); });
    connect(m_panel, &QDialog::rejected, this, [this] {
        if (!m_isEditing)
            cancelEdition();
    });
}

void WABKContactMultiAddress::readDefaultCountry()
{
    QString code = UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("DefaultAddressCountryCode"));
    if (code.isEmpty()) {
        if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
            code = book->defaultCountryCode();
    }
    if (!code.isEmpty()) {
        m_defaultCountryTitle = WABKCountryCodes::titleForCode(code);
        m_countryString = m_defaultCountryTitle;
    }
}

void WABKContactMultiAddress::loadFromContact(const WCKRecord &contact)
{
    readDefaultCountry();
    WABKLabelledListEditor::loadFromContact(contact);
}

void WABKContactMultiAddress::setEnabled(bool enabled)
{
    for (F field : {F::City, F::Street, F::Country, F::ZIP, F::State})
        m_fields[int(field)]->setEnabled(enabled);
    m_countries->setEnabled(enabled);
}

void WABKContactMultiAddress::loadFields()
{
    // Of the prefill texts only the country is ever known: the default
    // country a load read.
    if (!m_countryString.isEmpty())
        setFieldText(F::Country, m_countryString);
}

bool WABKContactMultiAddress::validateMenuItem(QAction *item) const
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "copy:" || selector == "cut:" || selector == "delete:")
        return tableView() && tableView()->selectionModel() && tableView()->selectionModel()->hasSelection();
    return true;
}

QVariant WABKContactMultiAddress::newValue() const
{
    // The pop-up's default country gives the code; the country's name is
    // only known once a load has read the default country.
    QVariantMap address{{kABAddressCountryKey, m_countryString}};
    const QString code = WABKCountryCodes::codeForTitle(m_defaultCountryTitle);
    if (!code.isEmpty())
        address.insert(kABAddressCountryCodeKey, code);
    return address;
}

// A row shows the address on one line, the pasteboard text has it on the
// lines of its country's format; both as the contact library prints them.
QString WABKContactMultiAddress::textOfValue(const QVariant &value) const
{
    // An address without a street would start with the space of its empty line.
    return WCKPerson::prettyPrintAddress(value.toMap()).trimmed();
}

QString WABKContactMultiAddress::copiedTextOfValue(const QVariant &value) const
{
    return WCKPerson::prettyPrintFormattedAddress(value.toMap());
}

QVariant WABKContactMultiAddress::pasteboardItem(const QVariant &value) const
{
    return value.toMap();
}

std::optional<QVariant> WABKContactMultiAddress::valueForPasteboardItem(const QVariant &item) const
{
    // Only the address keys, and only texts, are taken from the pasteboard.
    if (item.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap address;
    const QVariantMap map = item.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!addressKeys().contains(it.key()) || it.value().typeId() != QMetaType::QString)
            continue;
        address.insert(it.key(), it.value().toString().left(4096));
    }
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QStringList WABKContactMultiAddress::loadedLabelsInOfferOrder() const
{
    QStringList labels = workingValues()->labels();
    std::reverse(labels.begin(), labels.end());
    return labels;
}

void WABKContactMultiAddress::add()
{
    // Unlike a typed value, a new address is nothing yet: the window is
    // marked edited when its sheet is validated, and a cancelled sheet takes
    // it away again. Its row is selected, so it may be removed at once.
    m_isEditing = false;
    workingValues()->addValue(newValue(), filterLabel().isEmpty() ? newRowLabel() : filterLabel());
    refilter();
    reload();
    if (rowCount() > 0)
        selectAndEditRow(rowCount() - 1);
}

void WABKContactMultiAddress::editAddress()
{
    const auto rows = tableView()->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        add();
        return;
    }
    editValueAtRow(rows.last().row());
}

void WABKContactMultiAddress::editValueAtRow(int row)
{
    m_editedRow = row;
    const QVariantMap address = workingValues()->valueAtIndex(valueIndexOfRow(row)).toMap();
    QString title = WABKCountryCodes::titleForCode(address.value(kABAddressCountryCodeKey).toString());
    if (title.isEmpty())
        title = m_defaultCountryTitle;
    m_countries->setCurrentIndex(m_countries->findText(title));
    applyCountryTitle(title);
    for (int i = 0; i < WABKAddressEditFieldCount; ++i)
        setFieldText(F(i), address.value(wabkAddressFieldKey(F(i))).toString());
    m_panel->open();
    m_fields[int(F::Street)]->setFocus();
}

void WABKContactMultiAddress::applyCountryTitle(const QString &title)
{
    const QString code = WABKCountryCodes::codeForTitle(title);
    const QVariantMap entry = code.isEmpty() ? QVariantMap() : WABKCountryCodes::representationForCode(code);
    const QString format = entry.value(QStringLiteral("FORMAT")).toString();
    const auto shown = wabkAddressFieldsShown(format);
    setFieldText(F::Country,
                 entry.isEmpty() ? QString() : WABKCountryCodes::localizedAddressLabel(entry.value(QStringLiteral("COUNTRY")).toString()));
    for (int i = 0; i < WABKAddressEditFieldCount; ++i) {
        m_fields[i]->setVisible(!entry.isEmpty() && shown[i]);
        const QString placeholder =
            entry.isEmpty() ? QString() : WABKCountryCodes::localizedAddressLabel(entry.value(wabkAddressFieldWord(F(i))).toString());
        if (QLineEdit *line = lineField(F(i)))
            line->setPlaceholderText(placeholder);
        else
            m_street->setPlaceholderText(placeholder);
    }
    // The choice marks the sheet edited, whether or not a layout follows.
    setDocumentEdited(true);
    const auto layout = wabkAddressEditLayout(format);
    if (!layout)
        return; // the fields stay where the last layout put them, and so does their loop
    m_appliedLayout = layout->identifier;
    m_keyLoop = layout->keyLoop;
    m_loopBack = layout->loopBack;
    if (debugLayouts())
        platform::log(m_appliedLayout);
    for (int i = 0; i < WABKAddressEditFieldCount; ++i) {
        if (const auto &frame = layout->frames[i])
            m_fields[i]->setGeometry(frame->x(), kFieldsHeight - frame->y() - frame->height(), frame->width(),
                                     frame->height());
    }
    for (int i = 0; i + 1 < layout->keyLoop.size(); ++i)
        QWidget::setTabOrder(m_fields[int(layout->keyLoop.at(i))], m_fields[int(layout->keyLoop.at(i + 1))]);
}

void WABKContactMultiAddress::validateEdition()
{
    const int index = valueIndexOfRow(m_editedRow);
    if (index >= 0) {
        const QString code = WABKCountryCodes::codeForTitle(m_countries->currentText());
        QVariantMap address;
        for (F field : {F::Street, F::City, F::ZIP, F::State, F::Country})
            address.insert(wabkAddressFieldKey(field), fieldText(field));
        if (WABKCountryCodes::representationForCode(code).contains(QStringLiteral("Region")))
            address.insert(QStringLiteral("Region"), fieldText(F::Region));
        if (!code.isEmpty())
            address.insert(kABAddressCountryCodeKey, code);
        replaceValueAtRow(m_editedRow, address);
        refilter();
        reload();
        postChange();
        markEdited();
    }
    m_isEditing = true;
    m_panel->hide();
}

void WABKContactMultiAddress::cancelEdition()
{
    // A new address left unvalidated goes again, leaving nothing behind.
    if (!m_isEditing) {
        const int index = valueIndexOfRow(m_editedRow);
        if (index >= 0) {
            workingValues()->removeValueAndLabelAtIndex(index);
            refilter();
            reload();
        }
    }
    m_isEditing = true;
    m_panel->hide();
}

QLineEdit *WABKContactMultiAddress::lineField(WABKAddressEditField field) const
{
    return qobject_cast<QLineEdit *>(m_fields[int(field)]);
}

QString WABKContactMultiAddress::fieldText(WABKAddressEditField field) const
{
    if (QLineEdit *line = lineField(field))
        return line->text();
    return m_street->text();
}

void WABKContactMultiAddress::setFieldText(WABKAddressEditField field, const QString &text)
{
    if (QLineEdit *line = lineField(field))
        line->setText(text);
    else
        m_street->setText(text);
}

QStringList WABKContactMultiAddress::completionList(WABKAddressEditField field) const
{
    return m_lists[int(field)]->stringList();
}

bool WABKContactMultiAddress::completionListIsOpen(WABKAddressEditField field) const
{
    return m_completers[int(field)]->popup()->isVisible();
}

void WABKContactMultiAddress::autofill(WABKAddressEditField field)
{
    const QString key = wabkAddressFieldKey(field);
    const QString text = fieldText(field);
    // The book keeps an index of its texts: a keystroke reads no record.
    QStringList values;
    if (ABAddressBook *book = WCKAddressBook::currentABAddressBook(); book && !text.isEmpty())
        values = book->personTextsWithPrefix(kABAddressProperty, key, text);
    const QStringList candidates = wabkAutofillCandidates(values, text);
    m_lists[int(field)]->setStringList(candidates);
    QCompleter *completer = m_completers[int(field)];
    completer->popup()->hide();
    if (candidates.size() >= 2 && UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Autofill")))
        completer->complete();
}

bool WABKContactMultiAddress::eventFilter(QObject *watched, QEvent *event)
{
    // A list opens with nothing highlighted: the arrow keys choose an item.
    if (event->type() == QEvent::Show) {
        for (QCompleter *completer : m_completers)
            if (watched == completer->popup())
                completer->popup()->setCurrentIndex(QModelIndex());
    }
    // Tab in a field whose list is open first takes the list's highlighted
    // item, then moves on from the field as Tab always does.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        for (int i = 0; i < WABKAddressEditFieldCount; ++i) {
            QAbstractItemView *list = m_completers[i]->popup();
            if (watched != list)
                continue;
            if (list->currentIndex().isValid())
                setFieldText(F(i), list->currentIndex().data().toString());
            list->hide();
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(m_fields[i], &tab);
            return true;
        }
    }
    // The fields' loop closes on itself: Tab in its last field goes back to
    // the field the layout names (the first, unless it says otherwise).
    if (event->type() == QEvent::KeyPress && !m_keyLoop.isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier
            && watched == m_fields[int(m_keyLoop.last())]) {
            m_fields[int(m_loopBack)]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return WABKLabelledListEditor::eventFilter(watched, event);
}
