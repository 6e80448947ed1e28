#include "WABCsvImportController.h"

#include "WABContactCustomLabelModel.h"
#include "WABImportSupport.h"

#include "WABKCountryCodes.h"
#include "WABKDetailsView.h"
#include "WCKAddressBook.h"
#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "platform/addressbook/ABGlobals.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

#include <QBoxLayout>

using namespace WABCsvContactMapping;
using namespace platform;

namespace {

const QString createItem = QStringLiteral("\x01create");

QString propertyTitle(const MenuItem &item)
{
    if (item.kind == Kind::None)
        return abString("Do not import");
    if (item.kind == Kind::AddressPart)
        return QStringLiteral("%1 (%2)").arg(WCKLocalizedPropertyOrLabel(kABAddressProperty),
                                             WCKLocalizedPropertyOrLabel(item.property));
    return WCKLocalizedPropertyOrLabel(item.property);
}

} // namespace

class WABCsvImportController::Private
{
public:
    ImportSink sink = WABImportSupport::addToLastImport;
    QStringList formatAddressRowsArray;
    QList<Column> columns;
    WABKDetailsView *preview = nullptr;
    QComboBox *countryPopUp = nullptr;
};

WABCsvImportController *WABCsvImportController::sharedInstance()
{
    static WABCsvImportController *instance = new WABCsvImportController;
    return instance;
}

WABCsvImportController::WABCsvImportController()
    : d(std::make_unique<Private>())
{
    d->preview = new WABKDetailsView(QSize(320, 480));
    d->preview->setObjectName(QStringLiteral("previewDetailsView"));
    d->preview->scrollView()->setFrameShape(QFrame::StyledPanel);
    d->preview->loadDetailsView();
    // A line of the file gives no categories or rating: the preview does not offer them.
    for (const QString &key : {kWCKLabelProperty, kWCKRatingProperty})
        if (auto *row = qobject_cast<WTKRowView *>(d->preview->rowForKey(key)))
            row->setMustBeHidden(true);
    d->preview->setReadOnly(true);
    buildSheet(abString("Import Contacts"), {abString("Data"), abString("Property"), abString("Label/Format")},
               d->preview, "ABStrings");
    lineBar()->addSpacing(16);
    lineBar()->addWidget(new QLabel(abString("Address country:"), panel()));
    d->countryPopUp = new QComboBox(panel());
    d->countryPopUp->setObjectName(QStringLiteral("prefAddressPopupButton"));
    for (const QString &title : WABKCountryCodes::orderedTitles())
        d->countryPopUp->addItem(title);
    lineBar()->addWidget(d->countryPopUp);
    connect(d->countryPopUp, &QComboBox::activated, this, [this](int index) {
        setShownLineCountryCode(WABKCountryCodes::codeForTitle(d->countryPopUp->itemText(index)));
    });
}

WABCsvImportController::~WABCsvImportController() = default;

void WABCsvImportController::setImportSink(ImportSink sink)
{
    d->sink = sink ? std::move(sink) : ImportSink(WABImportSupport::addToLastImport);
}

const QList<Column> &WABCsvImportController::columns() const { return d->columns; }
QString WABCsvImportController::countryCode(int line) const { return d->formatAddressRowsArray.value(line); }
WABKDetailsView *WABCsvImportController::previewDetailsView() const { return d->preview; }

void WABCsvImportController::fileWasRead()
{
    d->formatAddressRowsArray.fill(WABImportSupport::defaultAddressCountryCode(), rows().size());
    d->columns.clear();
    for (int column = 0; column < countOfRows(); ++column)
        d->columns.append({0, noLabelText()});
}

void WABCsvImportController::lineWasShown()
{
    const QSignalBlocker blocker(d->countryPopUp);
    d->countryPopUp->setCurrentIndex(
        d->countryPopUp->findText(WABKCountryCodes::titleForCode(d->formatAddressRowsArray.value(indexRow()))));
}

void WABCsvImportController::fillRow(int column)
{
    QTableWidget *table = tableView();
    auto *propertyPopUp = qobject_cast<QComboBox *>(table->cellWidget(column, 1));
    if (!propertyPopUp) {
        QStringList titles;
        for (const MenuItem &item : propertyMenu())
            titles << (item.kind == Kind::Separator ? QString() : propertyTitle(item));
        propertyPopUp = tablePopUp(titles);
        table->setCellWidget(column, 1, propertyPopUp);
        connect(propertyPopUp, &QComboBox::activated, this,
                [this, column](int position) { chooseProperty(column, position); });
    }
    propertyPopUp->setCurrentIndex(d->columns.at(column).position);

    auto *formatPopUp = qobject_cast<QComboBox *>(table->cellWidget(column, 2));
    if (!formatPopUp) {
        formatPopUp = tablePopUp({});
        table->setCellWidget(column, 2, formatPopUp);
        connect(formatPopUp, &QComboBox::activated, this, [this, column, formatPopUp](int index) {
            const QString chosen = formatPopUp->itemData(index).toString();
            if (chosen.isEmpty()) {
                refresh(); // an item without action: the pop-up shows the column's format again
                return;
            }
            if (chosen != createItem) {
                chooseLabelOrFormat(column, chosen);
                return;
            }
            WABImportSupport::askCustomFieldName(panel(),
                                                 [this, column](const QString &name) { createCustomField(column, name); });
            refresh();
        });
    }
    // The labels or formats the column's property offers.
    const QSignalBlocker blocker(formatPopUp);
    const Column &c = d->columns.at(column);
    const MenuItem item = itemAt(c.position);
    formatPopUp->clear();
    switch (item.labels) {
    case Labels::None:
        formatPopUp->addItem(c.text, c.text);
        formatPopUp->setEnabled(false);
        return;
    case Labels::DateFormats:
        // "Do not format" is offered but does nothing: the column keeps its
        // format and its dates are still read.
        formatPopUp->addItem(abString("Do not format"), QString());
        formatPopUp->insertSeparator(formatPopUp->count());
        for (const DateFormat &format : dateFormats())
            formatPopUp->addItem(abString(format.title.toUtf8().constData()), format.format);
        break;
    case Labels::CustomFields: {
        const WABContactCustomLabelModel *model = WABContactCustomLabelModel::sharedInstance();
        QStringList names = model ? model->labels(kWCKCustomFieldProperty).value_or(QStringList()) : QStringList();
        // Listed from the last to the first, case aside.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return WCKLocalizedCaseInsensitiveCompare(a, b) > 0;
        });
        formatPopUp->addItem(chooseCustomFieldText(), chooseCustomFieldText());
        for (const QString &name : std::as_const(names))
            formatPopUp->addItem(name, name);
        formatPopUp->insertSeparator(formatPopUp->count());
        formatPopUp->addItem(abString("Create Custom Field..."), createItem);
        break;
    }
    default:
        for (const QString &label : labelsFor(item.labels))
            formatPopUp->addItem(WCKLocalizedPropertyOrLabel(label), label);
        break;
    }
    formatPopUp->setEnabled(true);
    const int index = formatPopUp->findData(c.text);
    if (index >= 0)
        formatPopUp->setCurrentIndex(index);
}

void WABCsvImportController::updatePreview()
{
    const QVariantMap contact = contactDictionaryAtIndex(indexRow());
    WCKPersonPtr person = contact.isEmpty() ? nullptr : WCKPerson::personFromDictionary(contact);
    if (!person)
        person = WCKPerson::create();
    d->preview->lockDetailsView();
    d->preview->unbindAllWidgets();
    d->preview->bindContact(person);
    d->preview->unlockDetailsView();
    // A preview is never edited, and each contact is shown from its top.
    d->preview->setEdited(false);
    d->preview->setReadOnly(true);
    d->preview->scrollView()->verticalScrollBar()->setValue(0);
}

void WABCsvImportController::setShownLineCountryCode(const QString &code)
{
    if (code.isEmpty() || indexRow() >= d->formatAddressRowsArray.size())
        return;
    d->formatAddressRowsArray[indexRow()] = code;
    updatePreview();
}

void WABCsvImportController::chooseProperty(int column, int position)
{
    if (column < 0 || column >= d->columns.size() || itemAt(position).kind == Kind::Separator)
        return;
    Column &c = d->columns[column];
    c.text = textForChosenItem(position, c.text);
    c.position = position;
    refresh();
}

void WABCsvImportController::chooseLabelOrFormat(int column, const QString &text)
{
    if (column < 0 || column >= d->columns.size() || text.isEmpty())
        return;
    d->columns[column].text = text;
    refresh();
}

void WABCsvImportController::createCustomField(int column, const QString &name)
{
    const QString trimmed = name.trimmed();
    WABContactCustomLabelModel *model = WABContactCustomLabelModel::sharedInstance();
    if (trimmed.isEmpty() || !model
        || model->labels(kWCKCustomFieldProperty).value_or(QStringList()).contains(trimmed))
        return;
    model->addLabel(trimmed, kWCKCustomFieldProperty);
    chooseLabelOrFormat(column, trimmed);
}

QVariantMap WABCsvImportController::contactDictionaryAtIndex(int line) const
{
    if (line < 0 || line >= rows().size())
        return {};
    return contactDictionary(rows().at(line), d->columns, d->formatAddressRowsArray.value(line));
}

QList<WCKPersonPtr> WABCsvImportController::importContacts()
{
    QList<WCKPersonPtr> people;
    const ContactPlan plan(d->columns);
    for (int line = 0; line < rows().size(); ++line) {
        if (isExcluded(line))
            continue;
        if (WCKPersonPtr person = plan.person(rows().at(line), d->formatAddressRowsArray.value(line)))
            people.append(person);
    }
    if (!people.isEmpty())
        d->sink(people);
    cancel();
    return people;
}

void WABCsvImportController::validate() { importContacts(); }

QString WABCsvImportController::readFailureMessage() const
{
    return abString("%@ cannot read data from \"%@\".\nPlease check out the state of your file or choose another "
                    "encoding type.");
}

void WABCsvImportController::chooseAnotherFile()
{
    WABServices::send(QStringLiteral("WABImportDialogController"), "_importCsv");
}
