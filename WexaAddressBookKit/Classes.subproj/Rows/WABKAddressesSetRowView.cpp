#include "WABKAddressesSetRowView.h"
#include "WTKDetailsPopUpButton.h"
#include "WABKStrings.h"

#include "WABKCountryCodes.h"
#include "WABKExternalActions.h"
#include "WABKRowArtwork.h"
#include "WABKStreetTextEdit.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QTextLayout>
#include <QToolButton>

#include <cmath>

using namespace platform;

using namespace WABKDetails;

namespace {


constexpr int kX = 95;
constexpr int kPopUpHeight = 16;
constexpr int kStreetMargin = 1;

// The street field: as wide as its widest line and as high as its lines,
// wrapped as its editor wraps them at the widest the field may be; chrome is
// what the editor's frame and margins take across. One line is as high as
// the one-line fields, and each further line adds a line's height.
QSize streetFieldSize(const QFont &font, const QString &shown, int maxWidth, int chrome)
{
    const int caret = 4;
    const qreal room = qMax(1, maxWidth - chrome - caret);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    qreal widest = 0;
    for (const QString &paragraph : shown.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int paragraphLines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            widest = qMax(widest, line.naturalTextWidth());
            ++paragraphLines;
        }
        layout.endLayout();
        lines += qMax(1, paragraphLines);
    }
    const int width = qBound(40, int(std::ceil(widest)) + chrome + caret, maxWidth);
    return QSize(width, 20 + (qMax(1, lines) - 1) * QFontMetrics(font).lineSpacing());
}

} // namespace

// ---- entry row

QString WABKRolloverARLabelRowView::keyForField(AddressField field)
{
    switch (field) {
    case Street: return kABAddressStreetKey;
    case City: return kABAddressCityKey;
    case ZIP: return kABAddressZIPKey;
    case State: return kABAddressStateKey;
    default: return kABAddressCountryKey;
    }
}

WABKRolloverARLabelRowView::WABKRolloverARLabelRowView(const QRect &frame, QWidget *parent)
    : WABKRolloverLabelEditableRowView(frame, parent)
{
    // What each field shows until its country gives it a label.
    static const char *const examples[AddressFieldCount] = {
        "<-- Street to be localized -->", "<-- City to be localized -->", "<-- ZIP to be localized -->",
        "<-- State to be localized -->", "<-- Country to be localized -->"};
    // The street keeps its lines and wraps at the field's width; Return
    // starts a new line in it, and its editing ends when the focus leaves.
    m_street = new WABKStreetTextEdit(this);
    m_street->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_street->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_street->document()->setDocumentMargin(kStreetMargin);
    for (int f = 0; f < AddressFieldCount; ++f) {
        const AddressField which = AddressField(f);
        QWidget *widget = m_street;
        if (which != Street) {
            auto *line = new QLineEdit(this);
            m_fields[f] = line;
            widget = line;
            connect(line, &QLineEdit::textChanged, this, [this, which] { fieldTextChanged(which); });
            connect(line, &QLineEdit::textEdited, this, [this, which](const QString &text) { fieldTextEdited(which, text); });
            connect(line, &QLineEdit::editingFinished, this, [this, which] { finishField(which); });
        }
        widget->setFont(WABKRowArtwork::detailsFont());
        setFieldPlaceholder(which, QString::fromLatin1(examples[f]));
        widget->hide();
    }
    connect(m_street, &QPlainTextEdit::textChanged, this, [this] { fieldTextChanged(Street); });
    connect(m_street, &WABKStreetTextEdit::textEdited, this, [this](const QString &text) { fieldTextEdited(Street, text); });
    connect(m_street, &WABKStreetTextEdit::editingFinished, this, [this] { finishField(Street); });
    m_caption = new QLabel(WABKLocalized(QStringLiteral("Address Format:")), this);
    QFont italic = WABKRowArtwork::detailsFont(11);
    italic.setItalic(true);
    m_caption->setFont(italic);
    m_caption->adjustSize();
    m_caption->hide();
    m_countryPopUp = new QComboBox(this);
    m_countryPopUp->setFont(WABKRowArtwork::detailsFont(11));
    m_countryPopUp->hide();
    connect(m_countryPopUp, &QComboBox::activated, this,
            [this](int index) { chooseCountryTitle(m_countryPopUp->itemText(index)); });
}

void WABKRolloverARLabelRowView::fieldTextChanged(AddressField which)
{
    sizeField(which);
    if (!m_applying)
        layoutControls();
}

void WABKRolloverARLabelRowView::fieldTextEdited(AddressField which, const QString &text)
{
    // Without a group to ask, an address may grow another once any of its
    // fields holds text.
    const bool ok = m_addressDelegate ? m_addressDelegate->checkUpdateValue(text, keyForField(which), this)
                                      : !allFieldsEmpty();
    showAddButtonFor(ok);
}

QWidget *WABKRolloverARLabelRowView::field(AddressField f) const
{
    return f == Street ? static_cast<QWidget *>(m_street) : m_fields[f];
}

QString WABKRolloverARLabelRowView::fieldText(AddressField f) const
{
    return f == Street ? m_street->text() : m_fields[f]->text();
}

QString WABKRolloverARLabelRowView::fieldPlaceholder(AddressField f) const
{
    return f == Street ? m_street->placeholderText() : m_fields[f]->placeholderText();
}

void WABKRolloverARLabelRowView::setFieldText(AddressField f, const QString &text)
{
    if (f == Street)
        m_street->setText(text);
    else
        m_fields[f]->setText(text);
}

void WABKRolloverARLabelRowView::setFieldPlaceholder(AddressField f, const QString &text)
{
    if (f == Street)
        m_street->setPlaceholderText(text);
    else
        m_fields[f]->setPlaceholderText(text);
    sizeField(f);
}

bool WABKRolloverARLabelRowView::allFieldsEmpty() const
{
    for (int f = 0; f < AddressFieldCount; ++f)
        if (!fieldText(AddressField(f)).isEmpty())
            return false;
    return true;
}

QVariantMap WABKRolloverARLabelRowView::storedAddress()
{
    return m_addressDelegate ? m_addressDelegate->addressValueForRowView(this) : QVariantMap();
}

QWidget *WABKRolloverARLabelRowView::newRowFocusControl() const
{
    return streetEditControl();
}

QList<QWidget *> WABKRolloverARLabelRowView::keyViewOrder() const
{
    // The label pop-up, the fields in the order of the country's layout,
    // the country pop-up, then the buttons.
    QList<QWidget *> order{leftEditControl()};
    order << m_keyFields;
    return order << m_countryPopUp << radioButton() << addButton() << removeButton();
}

void WABKRolloverARLabelRowView::showPrimary(bool primary)
{
    for (int f = 0; f < AddressFieldCount; ++f) {
        QWidget *widget = field(AddressField(f));
        QFont font = widget->font();
        font.setBold(primary);
        widget->setFont(font);
        sizeField(AddressField(f));
    }
    WABKRolloverLabelEditableRowView::showPrimary(primary);
}

void WABKRolloverARLabelRowView::sizeField(AddressField f)
{
    QWidget *widget = field(f);
    if (!widget)
        return; // still being made
    const QString text = fieldText(f).isEmpty() ? fieldPlaceholder(f) : fieldText(f);
    const int maxWidth = qMax(60, width() - kX - 41);
    if (f == Street) {
        const int frame = 2 * m_street->frameWidth();
        const QSize size = streetFieldSize(m_street->font(), text, maxWidth, frame + 2 * kStreetMargin);
        widget->resize(size);
        return;
    }
    const QFontMetrics fm(widget->font());
    widget->resize(qBound(40, fm.horizontalAdvance(text) + 14, maxWidth), 20);
}

void WABKRolloverARLabelRowView::applyCountry(const QString &code, bool keepTexts)
{
    m_applying = true;
    m_layoutCode = code;
    const QVariantMap representation = WABKCountryCodes::representationForCode(code);
    const QString format = representation.value(QStringLiteral("FORMAT")).toString();
    const QVariantMap address = keepTexts ? QVariantMap() : storedAddress();
    for (int f = 0; f < AddressFieldCount; ++f) {
        const AddressField which = AddressField(f);
        const QString key = keyForField(which);
        const QString fieldLabel = representation.value(key).toString();
        // A field the country's format does not name has no place in its
        // layout: it hides rather than lie over the label.
        field(which)->setHidden(!isEdited() || fieldLabel.isEmpty() || !format.contains(key));
        setFieldPlaceholder(which, WABKCountryCodes::localizedAddressLabel(fieldLabel));
        if (!keepTexts) {
            QString value = address.value(key).toString();
            if (f == Country && value.isEmpty())
                value = WABKCountryCodes::localizedAddressLabel(representation.value(QStringLiteral("COUNTRY")).toString());
            setFieldText(which, value);
        }
        sizeField(which);
    }
    m_applying = false;
}

void WABKRolloverARLabelRowView::setEdited(bool flag)
{
    WABKRolloverLabelEditableRowView::setEdited(flag);
    m_caption->setVisible(flag);
    m_countryPopUp->setVisible(flag);
    if (flag) {
        if (m_countryPopUp->count() == 0)
            m_countryPopUp->addItems(WABKCountryCodes::orderedTitles());
        const QVariantMap address = storedAddress();
        QString code = address.value(kABAddressCountryCodeKey).toString().toLower();
        if (code.isEmpty())
            code = QStringLiteral("us");
        m_countryPopUp->setCurrentIndex(m_countryPopUp->findText(WABKCountryCodes::titleForCode(code)));
        applyCountry(code, false);
        // The first address offers another once its street is filled in.
        addButton()->setVisible(tag() == 0 && !fieldText(Street).isEmpty());
    } else {
        for (int f = 0; f < AddressFieldCount; ++f)
            field(AddressField(f))->hide();
        setValueText(WCKPerson::prettyPrintFormattedAddress(storedAddress()));
    }
    layoutControls();
}

void WABKRolloverARLabelRowView::finishField(AddressField which)
{
    if (!isEdited() || !m_addressDelegate)
        return;
    const QString key = keyForField(which);
    const QString text = fieldText(which);
    if (!m_addressDelegate->shouldUpdateValue(text, key, this)) {
        // The restored value shows in a key window.
        setFieldText(which, storedAddress().value(key).toString());
        window()->activateWindow();
        return;
    }
    if (storedAddress().value(key).toString() != text)
        m_addressDelegate->updateValue(text, key, this);
}

void WABKRolloverARLabelRowView::chooseCountryTitle(const QString &title)
{
    const QString code = WABKCountryCodes::codeForTitle(title);
    if (code.isEmpty())
        return;
    const QVariantMap representation = WABKCountryCodes::representationForCode(code);
    const QString countryName =
        WABKCountryCodes::localizedAddressLabel(representation.value(QStringLiteral("COUNTRY")).toString());
    if (m_addressDelegate && !m_addressDelegate->shouldUpdateValue(code, kABAddressCountryCodeKey, this)) {
        // Refused: the pop-up and the layout stay with the stored country.
        QString stored = storedAddress().value(kABAddressCountryCodeKey).toString().toLower();
        if (stored.isEmpty())
            stored = QStringLiteral("us");
        m_countryPopUp->setCurrentIndex(m_countryPopUp->findText(WABKCountryCodes::titleForCode(stored)));
        applyCountry(stored, true);
        layoutControls();
        window()->activateWindow();
        return;
    }
    countryEditControl()->setText(countryName);
    if (m_addressDelegate) {
        m_addressDelegate->updateValue(code, kABAddressCountryCodeKey, this);
        m_addressDelegate->updateValue(countryName, kABAddressCountryKey, this);
    }
    m_countryPopUp->setCurrentIndex(m_countryPopUp->findText(title));
    applyCountry(code, true);
    layoutControls();
}

void WABKRolloverARLabelRowView::layoutControls()
{
    if (!m_countryPopUp || !isEdited()) {
        WABKRolloverLabelEditableRowView::layoutControls();
        return;
    }
    // Label pop-up and buttons as the plain row places them.
    WABKRolloverLabelEditableRowView::layoutControls();
    std::array<AddressFieldInfo, AddressFieldCount> infos;
    for (int f = 0; f < AddressFieldCount; ++f)
        infos[f] = {qreal(field(AddressField(f))->width()), qreal(field(AddressField(f))->height()),
                    field(AddressField(f))->isHidden()};
    const qreal room = width() - kX - 47;
    const QString format = WABKCountryCodes::formatForCode(m_layoutCode);
    const std::optional<AddressLayout> layout = addressLayout(format, infos, kX, room, kPopUpHeight);
    m_layoutMethod = layout ? layout->method : QString();
    const int rowHeight = layout ? int(layout->rowHeight) : height();
    if (layout) {
        for (int f = 0; f < AddressFieldCount; ++f) {
            if (const auto &origin = layout->origins[f])
                field(AddressField(f))->move(int(origin->x()), rowHeight - int(origin->y()) - field(AddressField(f))->height());
        }
        m_keyFields.clear();
        for (AddressField f : layout->keyOrder)
            m_keyFields << field(f);
        chainKeyViews(nullptr);
    }
    m_caption->move(kX, rowHeight - kPopUpHeight - 1);
    m_countryPopUp->setGeometry(kX + m_caption->width() + 4, rowHeight - kPopUpHeight - 3,
                                qMin(180, width() - kX - m_caption->width() - 50), kPopUpHeight + 4);
    if (height() != rowHeight)
        setHeightKeepingTop(rowHeight);
}

// ---- group

namespace {

WABKSetRowKind addressKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("addresses");
    kind.property = kABAddressProperty;
    kind.actionDefault = QStringLiteral("AddressActionIndex");
    kind.defaultLabels = WABKDetails::addressLabels();
    kind.newLabel = kABWorkLabel;
    kind.placeholder = QStringLiteral("no address");
    kind.addTip = QStringLiteral("Add Address");
    kind.removeTip = QStringLiteral("Remove Address");
    kind.primaryTip = QStringLiteral("Set As Primary Address");
    return kind;
}

} // namespace

WABKAddressesSetRowView::WABKAddressesSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(addressKind(), frame, parent)
{
}

QString WABKAddressesSetRowView::newAddressCountryCode()
{
    QString code = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("DefaultAddressCountryCode"));
    if (code.isEmpty())
        if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
            code = book->defaultCountryCode();
    return code.isEmpty() ? QStringLiteral("us") : code.toLower();
}

QVariantMap WABKAddressesSetRowView::newAddress()
{
    const QString code = newAddressCountryCode();
    return {{kABAddressCountryCodeKey, code},
            {kABAddressCountryKey,
             WABKCountryCodes::localizedAddressLabel(
                 WABKCountryCodes::representationForCode(code).value(QStringLiteral("COUNTRY")).toString())}};
}

QVariant WABKAddressesSetRowView::newValue() const
{
    return newAddress();
}

WABKRolloverLabelEditableRowView *WABKAddressesSetRowView::makeEntryRow()
{
    auto *row = new WABKRolloverARLabelRowView(QRect(0, 0, qMax(width(), 200), 20));
    row->setAddressDelegate(this);
    return row;
}

QString WABKAddressesSetRowView::displayText(const QVariant &value) const
{
    return WCKPerson::prettyPrintFormattedAddress(value.toMap());
}

QString WABKAddressesSetRowView::plainText(int index) const
{
    return withoutLeadingBlank(displayText(observedMultiValue().valueAtIndex(index)));
}

QVariantMap WABKAddressesSetRowView::addressValueForRowView(WABKRolloverARLabelRowView *row)
{
    return row ? observedMultiValue().valueAtIndex(row->tag()).toMap() : QVariantMap();
}

bool WABKAddressesSetRowView::checkUpdateValue(const QString &text, const QString &key,
                                               WABKRolloverARLabelRowView *row)
{
    Q_UNUSED(key);
    return !text.isEmpty() && row && row->tag() == 0;
}

void WABKAddressesSetRowView::updateValue(const QString &value, const QString &key, WABKRolloverARLabelRowView *row)
{
    if (!row || row->tag() < 0 || row->tag() >= observedMultiValue().count())
        return;
    QVariantMap address = observedMultiValue().valueAtIndex(row->tag()).toMap();
    address.insert(key, value);
    WABKSetRowView::updateValue(address, row);
}

QList<QPair<QString, Action>> WABKAddressesSetRowView::menuItems() const
{
    return {{QStringLiteral("Map of..."), Action::MapOf},
            {QStringLiteral("Show Map with Web Browser"), Action::WebMap},
            {QStringLiteral("Large Type"), Action::LargeType},
            {QStringLiteral("Copy Mailing Label"), Action::MailingLabel},
            {QString(), Action::None},
            {QStringLiteral("Copy Address into Clipboard"), Action::Copy}};
}

Action WABKAddressesSetRowView::actionForIndex(qint64 index) const
{
    return WABKDetails::addressAction(index);
}

QString WABKAddressesSetRowView::webMapHost()
{
    const QString host = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("WABKWebMapHost"));
    return host.isEmpty() ? QStringLiteral("maps.google.com") : host;
}

void WABKAddressesSetRowView::runAction(Action action, int index)
{
    if (index < 0 || index >= observedMultiValue().count())
        return;
    m_clickedIndex = index;
    const QVariantMap address = observedMultiValue().valueAtIndex(index).toMap();
    switch (action) {
    case Action::MapOf: {
        QObject *main = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
        QMainWindow *mainWindow = nullptr;
        if (main)
            QMetaObject::invokeMethod(main, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, mainWindow));
        if (mainWindow && mainWindow == window()) {
            // In the main window the maps component shows it; without one
            // there is nothing to show it in.
            if (QObject *map = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMapController")))
                QMetaObject::invokeMethod(map, "searchMapAddress", Qt::DirectConnection, Q_ARG(QVariantMap, address));
        } else if (QObject *windows =
                       platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController"))) {
            QMetaObject::invokeMethod(windows, "showMapAddress", Qt::DirectConnection, Q_ARG(QVariantMap, address),
                                      Q_ARG(QWidget *, window()));
        }
        break;
    }
    case Action::WebMap:
        WABKExternalActions::openUrl(webMapUrl(address, webMapHost()));
        break;
    case Action::LargeType:
        // The formatted address as it reads; only copies drop a leading blank.
        displayLargeType(displayText(address));
        break;
    case Action::MailingLabel:
        copyToClipboard(mailingLabel(boundPerson() ? boundPerson()->displayName() : QString(),
                                     displayText(address)));
        break;
    default:
        WABKSetRowView::runAction(action, index);
        break;
    }
}
