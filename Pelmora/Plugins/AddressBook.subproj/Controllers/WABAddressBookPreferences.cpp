#include "WABAddressBookPreferences.h"

#include "WABAddressBookController.h"
#include "WABModuleRegistration.h"
#include "WABPaneSupport.h"
#include "WABServices.h"
#include "WABKCountryCodes.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using platform::defaults;

const QString kFullNameOrder = QStringLiteral("FullNameOrder");
const QString kCountry = QStringLiteral("DefaultAddressCountryCode");
const QString kSingleFile = QStringLiteral("DesktopSingleFile");
const QString kExportNotes = QStringLiteral("ExportNotes");
const QString kAutofill = QStringLiteral("Autofill");

void selectTitle(QComboBox *popUp, const QString &title)
{
    const int index = popUp->findText(title);
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

} // namespace

WABAddressBookPreferences::WABAddressBookPreferences(QObject *parent)
    : WPKPreferenceClient(parent)
{
}

WABAddressBookPreferences::~WABAddressBookPreferences() { delete m_pane; }

WABAddressBookPreferences *WABAddressBookPreferences::sharedInstance()
{
    static WABAddressBookPreferences *instance = new WABAddressBookPreferences;
    return instance;
}

const QMap<QString, QString> &WABAddressBookPreferences::countryCodeDictionary()
{
    return WABKCountryCodes::dictionary();
}

void WABAddressBookPreferences::setupPreferences()
{
    if (!m_item)
        m_item = WABPaneSupport::makeIconItem(abString("Contacts"), abString("Contacts"), abString("Contacts"),
                                              WABPaneSupport::paneImage(QStringLiteral("C"), QColor(70, 130, 90)));
    if (!m_pane)
        buildPane();
    if (defaults().objectForKey(kFullNameOrder).isValid()) {
        loadPreferences();
        return;
    }
    defaultsActivated(nullptr);
    savePreferences();
}

WPKIconbarPrefItem *WABAddressBookPreferences::iconbarPrefItem()
{
    if (!m_item)
        setupPreferences();
    return m_item;
}

QWidget *WABAddressBookPreferences::preferencesClientView()
{
    if (!m_pane)
        setupPreferences();
    return m_pane;
}

QButtonGroup *WABAddressBookPreferences::nameOrderGroup()
{
    preferencesClientView();
    return m_nameOrder;
}

QComboBox *WABAddressBookPreferences::countryPopUp()
{
    preferencesClientView();
    return m_country;
}

QButtonGroup *WABAddressBookPreferences::filesGroup()
{
    preferencesClientView();
    return m_files;
}

QCheckBox *WABAddressBookPreferences::exportNotesButton()
{
    preferencesClientView();
    return m_exportNotes;
}

QCheckBox *WABAddressBookPreferences::autoFillButton()
{
    preferencesClientView();
    return m_autoFill;
}

void WABAddressBookPreferences::buildPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("ContactsPref"));
    auto *form = new QFormLayout(pane);
    form->setLabelAlignment(Qt::AlignRight);

    const auto radioColumn = [pane](QButtonGroup *group, std::initializer_list<const char *> titles) {
        auto *column = new QVBoxLayout;
        int id = 0;
        for (const char *title : titles) {
            auto *button = new QRadioButton(abString(title), pane);
            group->addButton(button, id++);
            column->addWidget(button);
        }
        return column;
    };
    m_nameOrder = new QButtonGroup(pane);
    form->addRow(abString("Show names:"), radioColumn(m_nameOrder, {"First name first", "Last name first"}));
    connect(m_nameOrder, &QButtonGroup::idClicked, this, [this] { prefFullNameOrderActivated(); });

    m_country = new QComboBox(pane);
    m_country->setObjectName(QStringLiteral("prefAddressPopupButton"));
    m_country->addItems(WABKCountryCodes::orderedTitles());
    form->addRow(abString("Address format:"), m_country);

    m_files = new QButtonGroup(pane);
    form->addRow(abString("Dragged contacts:"),
                 radioColumn(m_files, {"One vCard file for all contacts", "One vCard file per contact"}));
    // Until the defaults say otherwise, dragged contacts make one file.
    m_files->button(defaults().integerForKey(kSingleFile) != 0 ? 1 : 0)->setChecked(true);
    connect(m_files, &QButtonGroup::idClicked, this, [this] { filesMatrixActivated(); });

    m_exportNotes = new QCheckBox(abString("Include notes in vCards"), pane);
    m_exportNotes->setObjectName(QStringLiteral("exportNotesButton"));
    form->addRow(QString(), m_exportNotes);
    m_autoFill = new QCheckBox(abString("Complete addresses automatically"), pane);
    m_autoFill->setObjectName(QStringLiteral("autoFillButton"));
    form->addRow(QString(), m_autoFill);
    connect(m_autoFill, &QCheckBox::clicked, this, [this] { autofillButtonActivated(); });
    m_pane = pane;
}

void WABAddressBookPreferences::defaultsActivated(QObject *)
{
    preferencesClientView();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const QString code = store ? store->defaultCountryCode() : QString();
    QString title = WABKCountryCodes::titleForCode(code);
    if (title.isEmpty())
        title = WABKCountryCodes::titleForCode(QStringLiteral("us"));
    selectTitle(m_country, title);
    m_nameOrder->button(0)->setChecked(true);
}

void WABAddressBookPreferences::loadPreferences()
{
    preferencesClientView();
    const int order = defaults().stringForKey(kFullNameOrder).toInt() == 1 ? 1 : 0;
    m_nameOrder->button(order)->setChecked(true);
    selectTitle(m_country, WABKCountryCodes::titleForCode(defaults().stringForKey(kCountry)));
    WCKPerson::fullNameWithFirstAndLast(order == 0);
    m_files->button(defaults().integerForKey(kSingleFile) != 0 ? 1 : 0)->setChecked(true);
    m_exportNotes->setChecked(defaults().boolForKey(kExportNotes));
    m_autoFill->setChecked(defaults().boolForKey(kAutofill));
}

void WABAddressBookPreferences::savePreferences()
{
    if (!m_pane)
        return;
    const int order = m_nameOrder->checkedId() == 1 ? 1 : 0;
    defaults().setInteger(order, kFullNameOrder);
    const QString code = WABKCountryCodes::codeForTitle(m_country->currentText());
    if (!code.isEmpty())
        defaults().setObject(code, kCountry);
    defaults().setBool(m_exportNotes->isChecked(), kExportNotes);
    defaults().setBool(m_autoFill->isChecked(), kAutofill);
    defaults().synchronize();

    const bool firstAndLast = order == 0;
    if (WCKPerson::isFirstAndLast() == firstAndLast)
        return;
    WCKPerson::fullNameWithFirstAndLast(firstAndLast);
    if (WABAddressBookController *list = contactList())
        list->nameOrderDidChange();
    // The contact sharing plug-in's table shows names too.
    WABServices::send(QStringLiteral("WABRDVController"), "reloadContactTableView");
}

void WABAddressBookPreferences::prefFullNameOrderActivated()
{
    defaults().setInteger(m_nameOrder->checkedId() == 1 ? 1 : 0, kFullNameOrder);
    savePreferences();
}

void WABAddressBookPreferences::filesMatrixActivated()
{
    defaults().setInteger(m_files->checkedId() == 1 ? 1 : 0, kSingleFile);
}

void WABAddressBookPreferences::autofillButtonActivated()
{
    defaults().setBool(m_autoFill->isChecked(), kAutofill);
}

QUrl WABAddressBookPreferences::helpURL()
{
    QUrl url;
    if (QObject *menus = WABServices::find(QStringLiteral("WABMenuController")); WABServices::answers(menus, "helpURLForKey"))
        QMetaObject::invokeMethod(menus, "helpURLForKey", Qt::DirectConnection, Q_RETURN_ARG(QUrl, url),
                                  Q_ARG(QString, QStringLiteral("3.1_HELP_AB_LOCAL")));
    return url;
}

WABAddressBookController *WABAddressBookPreferences::contactList() const
{
    return m_list ? m_list.data() : WABAddressBookController::sharedInstance();
}

namespace {

void registerContactsPreferences()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookPreferences"),
                                           [] { return WABAddressBookPreferences::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABAddressBookPreferences, registerContactsPreferences)
