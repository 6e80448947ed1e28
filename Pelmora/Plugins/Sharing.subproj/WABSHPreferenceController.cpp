#include "WABSHPreferenceController.h"

#include "WABSHArtwork.h"
#include "WABSHCategoryController.h"
#include "WABSHController.h"

#include "WCKAddressBook.h"
#include "WDOPKPeerIdentity.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace {

using platform::defaults;

QString localAccount()
{
    return defaults().stringForKey(WDOPKPeerIdentity::uniqueIdDefaultsKey);
}

// The keys the pane shares with its controller are the controller's.
WABSHPreferenceSettings withControllerKeys(WABSHPreferenceSettings settings, const WABSHController *controller)
{
    if (controller) {
        const WABSHDefaultKeys &keys = controller->settings().keys;
        settings.stringsContext = controller->settings().stringsContext;
        settings.keychainService = keys.keychainService;
        settings.serverSharedNameKey = keys.serverSharedName;
        settings.allowEditingKey = keys.allowEditing;
        settings.requirePasswordKey = keys.requirePassword;
    }
    return settings;
}

} // namespace

WABSHPreferenceController::WABSHPreferenceController(WABSHPreferenceSettings settings, WABSHController *controller, QObject *parent)
    : QObject(parent)
    , m_settings(withControllerKeys(std::move(settings), controller))
    , m_controller(controller)
{
    for (const QVariant &id : defaults().arrayForKey(m_settings.sharedCategoryIdsKey))
        m_selectedCategories.insert(id.toString());
    if (defaults().integerForKey(m_settings.shareAllIndexKey) == 1)
        m_sharedCategories = m_selectedCategories;
    if (defaults().objectForKey(m_settings.sharedPeriodKey).isValid())
        m_sharedPeriod = int(defaults().integerForKey(m_settings.sharedPeriodKey));
}

WABSHPreferenceController::~WABSHPreferenceController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_view.data();
}

void WABSHPreferenceController::setCategories(const QList<Category> &categories, const QString &noneCategoryId)
{
    m_categories = categories;
    m_noneCategoryId = noneCategoryId;
    QSet<QString> known;
    for (const Category &c : categories)
        known.insert(c.uniqueId);
    // Gone categories leave the selection and the shared set. Standing in
    // as "No Category" would share every record without a category, which
    // the user never chose.
    if (m_settings.keepsUnknownChosen) {
        reloadCategories();
        return;
    }
    m_selectedCategories.intersect(known);
    if (m_sharedCategories)
        m_sharedCategories->intersect(known);
    reloadCategories();
}

void WABSHPreferenceController::followProgramCategories(int categoryType)
{
    m_programCategoryType = categoryType;
    reloadProgramCategories();
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("WABLabelChangedNotification"), nullptr,
        [this](const platform::Notification &) { reloadProgramCategories(); });
}

void WABSHPreferenceController::reloadProgramCategories()
{
    if (!m_programCategoryType)
        return;
    QList<Category> rows;
    for (const WABSHCategoryController::Definition &category : WABSHCategoryController::programCategories(*m_programCategoryType))
        rows.append({category.uniqueId, category.name});
    // The store always holds "No Category": nothing means it is not there
    // (yet), and the stored choice must not be narrowed to nothing.
    if (!rows.isEmpty())
        setCategories(rows);
}

void WABSHPreferenceController::setOwnerName(const QString &name)
{
    m_ownerName = name;
}

WABSHPreferenceSettings WABSHPreferenceSettings::datedRecords(const QString &objectName, const DatedKeys &keys,
                                                              const QString &plural, const QString &title)
{
    WABSHPreferenceSettings s;
    s.objectName = objectName;
    s.shareAllIndexKey = keys.shareAllIndex;
    s.filterByPeriodKey = keys.filterByPeriod;
    s.sharedPeriodKey = keys.sharedPeriod;
    s.filterByCategoryKey = keys.filterByCategory;
    s.sharedCategoryIdsKey = keys.sharedCategoryIds;
    s.nameRecords(plural, title);
    return s;
}

void WABSHPreferenceSettings::nameRecords(const QString &plural, const QString &title)
{
    const auto named = [](const char *text, const QString &name) {
        return QCoreApplication::translate("SharingStrings", text).arg(name);
    };
    tabTitle = title;
    defaultName = QCoreApplication::translate("SharingStrings", "%1's %2").arg(QStringLiteral("%1"), title);
    allowEditing = named("Allow connected people to edit my shared %1", plural);
    notActive = named("%1 Sharing is not active.", title);
    lookShared = named("Look for shared %1", plural);
    shareAll = named("Share all %1", plural);
    shareOnly = named("Share only the %1:", plural);
    groupTitle = named("Shared %1", plural);
    allActive = named("Sharing all %1 is active. Please stop sharing if you want to modify sharing settings.", plural);
    someActive = named("Sharing some %1 is active. Please stop sharing if you want to modify sharing settings.", plural);
    startSharing = named("Start %1 Sharing", title);
    stopSharing = named("Stop %1 Sharing", title);
}

QString WABSHPreferenceController::text(const char *source) const
{
    return QCoreApplication::translate(m_settings.stringsContext.toLatin1().constData(), source);
}

QString WABSHPreferenceController::defaultServiceName() const
{
    return m_settings.defaultName.arg(m_ownerName.isEmpty() ? ownerName(WCKAddressBook::sharedAddressBook()) : m_ownerName);
}

QString WABSHPreferenceController::ownerName(const WCKPerson &card)
{
    // A card shown as a company gives its organization's name, any other
    // its full name in the order the user chose.
    const bool company = (card.valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
    return company ? card.displayOrganizationName() : card.displayFullName();
}

QString WABSHPreferenceController::ownerName(const WCKAddressBook *store)
{
    if (const WCKPersonPtr me = store ? store->me() : nullptr)
        if (const QString name = ownerName(*me); !name.isEmpty())
            return name;
    // The account's full name is the first field of its comment in the
    // password database.
    if (const passwd *account = getpwuid(getuid())) {
        const QString full = QString::fromLocal8Bit(account->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!full.isEmpty())
            return full;
        if (const QString login = QString::fromLocal8Bit(account->pw_name); !login.isEmpty())
            return login;
    }
    if (const QString login = qEnvironmentVariable("USER"); !login.isEmpty())
        return login;
    return QSysInfo::machineHostName();
}

QWidget *WABSHPreferenceController::preferencesClientView()
{
    if (!m_view)
        buildView();
    return m_view;
}

void WABSHPreferenceController::buildView()
{
    auto *view = new QWidget;
    view->setObjectName(m_settings.objectName);
    if (!m_settings.tabTitle.isEmpty())
        view->setWindowTitle(m_settings.tabTitle);
    auto *layout = new QVBoxLayout(view);

    auto *statusRow = new QHBoxLayout;
    m_statusImage = new QLabel;
    m_statusText = new QLabel;
    m_statusText->setWordWrap(true);
    // Room for the two-line texts shown while sharing.
    m_statusText->setMinimumHeight(m_statusText->fontMetrics().lineSpacing() * 2 + 6);
    m_shareButton = new QPushButton(m_settings.startSharing);
    statusRow->addWidget(m_statusImage);
    statusRow->addWidget(m_statusText, 1);
    statusRow->addWidget(m_shareButton);
    layout->addLayout(statusRow);

    auto *form = new QFormLayout;
    m_serviceNameField = new QLineEdit;
    form->addRow(text("Shared name:"), m_serviceNameField);
    layout->addLayout(form);

    auto *what = new QGroupBox(m_settings.groupTitle);
    auto *whatLayout = new QVBoxLayout(what);
    m_shareAll = new QRadioButton(m_settings.shareAll);
    m_shareFiltered = new QRadioButton(m_settings.shareOnly);
    m_matrix = new QButtonGroup(view);
    m_matrix->addButton(m_shareAll, 0);
    m_matrix->addButton(m_shareFiltered, 1);
    whatLayout->addWidget(m_shareAll);
    whatLayout->addWidget(m_shareFiltered);
    auto *periodRow = new QHBoxLayout;
    m_periodCheckBox = new QCheckBox(text("of the day"));
    m_periodPopUp = new QComboBox;
    m_periodPopUp->addItem(text("None"), -1);
    m_periodPopUp->addItem(text("Today"), 0);
    m_periodPopUp->addItem(text("Tomorrow"), 1);
    m_periodPopUp->addItem(text("In 2 days"), 2);
    m_periodPopUp->addItem(text("In a week"), 7);
    periodRow->addSpacing(20);
    periodRow->addWidget(m_periodCheckBox);
    periodRow->addWidget(m_periodPopUp, 1);
    whatLayout->addLayout(periodRow);
    auto *categoriesRow = new QHBoxLayout;
    m_categoriesCheckBox = new QCheckBox(text("of the categories"));
    m_categoriesList = new QListWidget;
    m_categoriesList->setMaximumHeight(110);
    categoriesRow->addSpacing(20);
    categoriesRow->addWidget(m_categoriesCheckBox, 0, Qt::AlignTop);
    categoriesRow->addWidget(m_categoriesList, 1);
    whatLayout->addLayout(categoriesRow);
    layout->addWidget(what);
    if (m_settings.listOnly) {
        m_periodCheckBox->hide();
        m_periodPopUp->hide();
        m_categoriesCheckBox->hide();
        m_categoriesCheckBox->setChecked(true);
    }

    m_allowsEditingButton = new QCheckBox(m_settings.allowEditing);
    layout->addWidget(m_allowsEditingButton);
    auto *passwordRow = new QHBoxLayout;
    m_requirePasswordButton = new QCheckBox(text("Require a password:"));
    m_passwordField = new QLineEdit;
    m_passwordField->setObjectName(QStringLiteral("sharingPassword"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    passwordRow->addWidget(m_requirePasswordButton);
    passwordRow->addWidget(m_passwordField, 1);
    layout->addLayout(passwordRow);
    m_lookSharedButton = new QCheckBox(m_settings.lookShared);
    layout->addWidget(m_lookSharedButton);
    layout->addStretch(1);

    connect(m_shareButton, &QPushButton::clicked, this, &WABSHPreferenceController::shareButtonActivated);
    connect(m_lookSharedButton, &QCheckBox::clicked, this, &WABSHPreferenceController::lookSharedButtonActivated);
    connect(m_matrix, &QButtonGroup::idClicked, this, &WABSHPreferenceController::shareMatrixActivated);
    connect(m_periodCheckBox, &QCheckBox::clicked, this, &WABSHPreferenceController::sharePeriodCheckBoxAction);
    connect(m_categoriesCheckBox, &QCheckBox::clicked, this, &WABSHPreferenceController::shareCategoriesCheckBoxAction);
    connect(m_requirePasswordButton, &QCheckBox::clicked, this, &WABSHPreferenceController::requirePasswordButtonActivated);
    connect(m_passwordField, &QLineEdit::textEdited, this, [this] { m_passwordTouched = true; });
    connect(m_periodPopUp, &QComboBox::activated, this, [this] { m_sharedPeriod = m_periodPopUp->currentData().toInt(); });
    connect(m_categoriesList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        setCategoryChecked(m_categoriesList->row(item), item->checkState() == Qt::Checked);
    });
    if (m_settings.rowClickToggles) {
        // A press on the box never reaches the list's press signal: the
        // tick under the press is read from the press itself.
        m_categoriesList->viewport()->installEventFilter(this);
        // The box's own toggle comes before the click: only a click beside
        // the box still finds the tick it was pressed on.
        connect(m_categoriesList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            if (item->checkState() == m_pressedCheckState)
                item->setCheckState(m_pressedCheckState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    }
    m_view = view;
    reloadCategories();
    setStatus(false, m_settings.notActive);
}

bool WABSHPreferenceController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_categoriesList && watched == m_categoriesList->viewport() && event->type() == QEvent::MouseButtonPress)
        if (const QListWidgetItem *item = m_categoriesList->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
            m_pressedCheckState = item->checkState();
    return QObject::eventFilter(watched, event);
}

void WABSHPreferenceController::reloadCategories()
{
    if (!m_categoriesList)
        return;
    const QSignalBlocker blocker(m_categoriesList);
    m_categoriesList->clear();
    for (const Category &category : std::as_const(m_categories)) {
        auto *item = new QListWidgetItem(category.name, m_categoriesList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
            | (m_settings.rowClickToggles ? Qt::ItemIsSelectable : Qt::NoItemFlags));
        item->setCheckState(m_selectedCategories.contains(category.uniqueId) ? Qt::Checked : Qt::Unchecked);
    }
}

void WABSHPreferenceController::setCategoryChecked(int row, bool checked)
{
    if (row < 0 || row >= m_categories.size())
        return;
    const QString id = m_categories.at(row).uniqueId;
    if (checked) {
        m_selectedCategories.insert(id);
        if (m_sharedCategories)
            m_sharedCategories->insert(id);
    } else {
        m_selectedCategories.remove(id);
        if (m_sharedCategories)
            m_sharedCategories->remove(id);
    }
}

void WABSHPreferenceController::setListEnabled(bool enabled)
{
    m_categoriesList->setEnabled(enabled);
    if (!enabled)
        m_categoriesList->clearSelection();
}

void WABSHPreferenceController::setStatus(bool on, const QString &text)
{
    m_statusImage->setPixmap(QPixmap::fromImage(WABSHArtwork::statusImage(on, 20)));
    m_statusText->setText(text);
}

int WABSHPreferenceController::matrixRow() const
{
    return m_matrix->checkedId() < 0 ? 0 : m_matrix->checkedId();
}

bool WABSHPreferenceController::isSharing() const
{
    return m_controller && (m_controller->sharingStatus() & WABSHSharingStatus::sharing);
}

QString WABSHPreferenceController::sharingText() const
{
    return matrixRow() != 0 ? m_settings.someActive
                            : m_settings.allActive;
}

void WABSHPreferenceController::refreshPassword(bool disableField)
{
    // A read under way answers for this one too.
    if (m_passwordReads > 0)
        return;
    ++m_passwordReads;
    platform::Keychain::readPassword(m_settings.keychainService, localAccount(), this,
        [this, disableField](const platform::Keychain::Result &result) {
            --m_passwordReads;
            // The keychain answers late: what the user changed meanwhile stays.
            if (m_passwordTouched) {
                Q_EMIT passwordLoaded();
                return;
            }
            const QString password = result.ok ? result.password : QString();
            m_passwordField->setText(password);
            if (password.isEmpty())
                defaults().setBool(false, m_settings.requirePasswordKey);
            m_requirePasswordButton->setChecked(defaults().boolForKey(m_settings.requirePasswordKey));
            if (disableField)
                m_passwordField->setEnabled(false);
            if (m_controller)
                m_controller->setSharingPassword(password);
            Q_EMIT passwordLoaded();
        });
}

void WABSHPreferenceController::loadPreferences()
{
    preferencesClientView();
    reloadProgramCategories();
    refreshLists();
    m_loaded = true;
    m_passwordTouched = false;
    const bool sharing = isSharing();
    m_lookSharedButton->setChecked(m_controller && (m_controller->sharingStatus() & WABSHSharingStatus::browsing));
    m_allowsEditingButton->setChecked(defaults().boolForKey(m_settings.allowEditingKey));
    m_allowsEditingButton->setEnabled(!sharing);
    m_requirePasswordButton->setEnabled(!sharing);
    m_requirePasswordButton->setChecked(defaults().boolForKey(m_settings.requirePasswordKey));
    m_passwordField->setEnabled(false);
    refreshPassword(true);

    m_shareAll->setEnabled(!sharing);
    m_shareFiltered->setEnabled(!sharing);
    const int row = defaults().integerForKey(m_settings.shareAllIndexKey) == 1 ? 1 : 0;
    m_matrix->button(row)->setChecked(true);
    m_periodPopUp->setCurrentIndex(qMax(0, m_periodPopUp->findData(m_sharedPeriod)));
    if (row == 1) {
        m_periodCheckBox->setChecked(defaults().integerForKey(m_settings.filterByPeriodKey) != 0);
        m_categoriesCheckBox->setChecked(m_settings.listOnly || defaults().integerForKey(m_settings.filterByCategoryKey) != 0);
        // While sharing runs the filters stay locked, as sharingDidStart left them.
        m_periodCheckBox->setEnabled(!sharing);
        m_periodPopUp->setEnabled(!sharing && m_periodCheckBox->isChecked());
        m_categoriesCheckBox->setEnabled(!sharing);
        setListEnabled(!sharing && m_categoriesCheckBox->isChecked());
    } else {
        m_periodCheckBox->setEnabled(false);
        m_periodPopUp->setEnabled(false);
        m_categoriesCheckBox->setEnabled(false);
        setListEnabled(false);
    }
    QString name = defaults().stringForKey(m_settings.serverSharedNameKey);
    if (name.trimmed().isEmpty()) {
        name = defaultServiceName();
        defaults().setObject(name, m_settings.serverSharedNameKey);
    }
    m_serviceNameField->setText(name);
    if (sharing) {
        m_shareButton->setText(m_settings.stopSharing);
        m_serviceNameField->setEnabled(false);
        reloadCategories();
        setStatus(true, sharingText());
    } else {
        m_shareButton->setText(m_settings.startSharing);
        m_serviceNameField->setEnabled(true);
        setStatus(false, m_settings.notActive);
    }
}

void WABSHPreferenceController::setupPreferences()
{
    // Registered with the Sharing pane: filled at once, so that a start
    // asked from the Sharing menu before the tab was ever shown saves what
    // the pane holds first.
    preferencesClientView();
    if (!m_loaded)
        loadPreferences();
}

void WABSHPreferenceController::preferencesWillDisplayPreferencesClient(QObject *)
{
    if (!m_loaded) {
        loadPreferences();
        return;
    }
    reloadProgramCategories();
    refreshLists();
    reloadCategories();
    const bool sharing = isSharing();
    // Browsing may have been switched from the application's Sharing menu.
    m_lookSharedButton->setChecked(m_controller && (m_controller->sharingStatus() & WABSHSharingStatus::browsing));
    m_allowsEditingButton->setChecked(defaults().boolForKey(m_settings.allowEditingKey));
    m_allowsEditingButton->setEnabled(!sharing);
    m_requirePasswordButton->setEnabled(!sharing);
    m_passwordTouched = false;
    refreshPassword(false);
}

void WABSHPreferenceController::savePreferencesThen(std::function<void()> done)
{
    preferencesClientView();
    defaults().setInteger(matrixRow(), m_settings.shareAllIndexKey);
    if (!m_settings.listOnly) {
        defaults().setInteger(m_periodCheckBox->isChecked() ? 1 : 0, m_settings.filterByPeriodKey);
        defaults().setInteger(m_periodPopUp->currentData().toInt(), m_settings.sharedPeriodKey);
        defaults().setInteger(m_categoriesCheckBox->isChecked() ? 1 : 0, m_settings.filterByCategoryKey);
    }
    defaults().setObject(m_serviceNameField->text(), m_settings.serverSharedNameKey);
    QVariantList ids;
    for (const QString &id : std::as_const(m_selectedCategories))
        ids.append(id);
    defaults().setObject(ids, m_settings.sharedCategoryIdsKey);
    defaults().setBool(m_allowsEditingButton->isChecked(), m_settings.allowEditingKey);
    defaults().setBool(m_requirePasswordButton->isChecked(), m_settings.requirePasswordKey);
    // A password kept while not required is not asked of peers (the local
    // metadata carries it only while required) and serves again once it is.
    const QString password = m_passwordField->text();
    const auto finished = [done](const platform::Keychain::Result &) {
        if (done)
            done();
    };
    // The field does not show the stored password yet: an empty field then
    // says nothing, and the stored one stays as it is.
    if (m_passwordReads > 0 && !m_passwordTouched) {
        if (done)
            done();
        return;
    }
    if (!password.isEmpty()) {
        if (m_controller)
            m_controller->setSharingPassword(password);
        platform::Keychain::writePassword(m_settings.keychainService, localAccount(), password, this, finished);
    } else {
        // No password: nothing can be required, and no old one stays behind.
        m_requirePasswordButton->setChecked(false);
        defaults().setBool(false, m_settings.requirePasswordKey);
        if (m_controller)
            m_controller->setSharingPassword(QString());
        platform::Keychain::deletePassword(m_settings.keychainService, localAccount(), this, finished);
    }
}

void WABSHPreferenceController::defaultsActivated()
{
    preferencesClientView();
    if (m_controller)
        m_controller->stopSharingServer();
    m_periodCheckBox->setChecked(false);
    m_categoriesCheckBox->setChecked(m_settings.listOnly);
    m_lookSharedButton->setChecked(true);
    lookSharedButtonActivated();
    m_allowsEditingButton->setChecked(false);
    m_requirePasswordButton->setChecked(false);
    m_serviceNameField->setText(defaultServiceName());
    m_shareAll->setChecked(true);
    shareMatrixActivated();
    m_sharedCategories.reset();
    m_selectedCategories = m_settings.listOnly ? QSet<QString>() : QSet<QString>{m_noneCategoryId};
    reloadCategories();
}

void WABSHPreferenceController::sharingDidStart()
{
    if (!m_view)
        return;
    m_shareButton->setText(m_settings.stopSharing);
    m_allowsEditingButton->setChecked(defaults().boolForKey(m_settings.allowEditingKey));
    for (QWidget *w : std::initializer_list<QWidget *>{m_serviceNameField, m_allowsEditingButton, m_requirePasswordButton,
             m_passwordField, m_shareAll, m_shareFiltered, m_periodCheckBox, m_periodPopUp, m_categoriesCheckBox})
        w->setEnabled(false);
    setListEnabled(false);
    setStatus(true, sharingText());
}

void WABSHPreferenceController::sharingDidFail()
{
    if (!m_view)
        return;
    m_shareButton->setText(m_settings.startSharing);
    for (QWidget *w : std::initializer_list<QWidget *>{m_serviceNameField, m_allowsEditingButton, m_requirePasswordButton,
             m_shareAll, m_shareFiltered})
        w->setEnabled(true);
    m_passwordField->setEnabled(m_requirePasswordButton->isChecked());
    shareMatrixActivated();
    setStatus(false, text("Sharing did fail to start!"));
}

void WABSHPreferenceController::sharingDidStop()
{
    if (!m_view)
        return;
    sharingDidFail();
    setStatus(false, m_settings.notActive);
}

void WABSHPreferenceController::shareButtonActivated()
{
    if (!m_controller)
        return;
    if (isSharing()) {
        m_controller->stopSharingServer();
        return;
    }
    if (!m_loaded) {
        m_controller->startSharingServer();
        return;
    }
    // The keychain answers before the peer reads the password.
    savePreferencesThen([controller = QPointer<WABSHController>(m_controller)] {
        if (controller)
            controller->startSharingServer();
    });
}

void WABSHPreferenceController::lookSharedButtonActivated()
{
    if (!m_controller)
        return;
    if (m_lookSharedButton->isChecked())
        m_controller->startSharingBrowser();
    else
        m_controller->stopSharingBrowser();
}

void WABSHPreferenceController::shareMatrixActivated()
{
    if (matrixRow() == 1) {
        m_periodCheckBox->setEnabled(true);
        m_periodPopUp->setEnabled(m_periodCheckBox->isChecked());
        if (!m_periodCheckBox->isChecked())
            m_periodPopUp->setCurrentIndex(m_periodPopUp->findData(-1));
        m_categoriesCheckBox->setEnabled(true);
        setListEnabled(m_categoriesCheckBox->isChecked());
        m_sharedCategories = m_selectedCategories;
    } else {
        m_periodCheckBox->setEnabled(false);
        m_periodPopUp->setEnabled(false);
        m_categoriesCheckBox->setEnabled(false);
        setListEnabled(false);
        m_sharedCategories.reset();
    }
    reloadCategories();
}

void WABSHPreferenceController::sharePeriodCheckBoxAction()
{
    m_periodPopUp->setEnabled(m_periodCheckBox->isChecked());
    if (!m_periodCheckBox->isChecked()) {
        m_sharedPeriod = -1;
        if (!m_settings.periodOffKeepsDay)
            m_periodPopUp->setCurrentIndex(m_periodPopUp->findData(-1));
    }
}

void WABSHPreferenceController::shareCategoriesCheckBoxAction()
{
    setListEnabled(m_categoriesCheckBox->isChecked());
}

void WABSHPreferenceController::requirePasswordButtonActivated()
{
    m_passwordTouched = true;
    const bool on = m_requirePasswordButton->isChecked();
    m_passwordField->setReadOnly(!on);
    m_passwordField->setEnabled(on);
    if (on)
        m_passwordField->selectAll();
}
