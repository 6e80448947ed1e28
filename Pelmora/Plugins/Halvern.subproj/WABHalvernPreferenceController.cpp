#include "WABHalvernPreferenceController.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernPeer.h"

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
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QString halvernString(const char *text)
{
    return QCoreApplication::translate("HalvernStrings", text);
}

QString localAccount()
{
    return defaults().stringForKey(WABHalvernDefaults::peerUniqueId);
}

} // namespace

WABHalvernPreferenceController::WABHalvernPreferenceController(WABHalvernController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    for (const QVariant &id : defaults().arrayForKey(WABHalvernDefaults::sharedEventsCategoryIds))
        m_selectedEventCategories.insert(id.toString());
    if (defaults().integerForKey(WABHalvernDefaults::shareAllIndex) == 1)
        m_sharedEventCategories = m_selectedEventCategories;
    if (defaults().objectForKey(WABHalvernDefaults::sharedEventPeriod).isValid())
        m_sharedEventPeriod = int(defaults().integerForKey(WABHalvernDefaults::sharedEventPeriod));
}

WABHalvernPreferenceController::~WABHalvernPreferenceController()
{
    delete m_view.data();
}

void WABHalvernPreferenceController::setEventCategories(const QList<Category> &categories, const QString &noneCategoryId)
{
    m_eventCategories = categories;
    m_noneCategoryId = noneCategoryId;
    // Ids the category store no longer knows are not kept.
    QSet<QString> known;
    for (const Category &c : categories)
        known.insert(c.uniqueId);
    m_selectedEventCategories.intersect(known);
    if (m_sharedEventCategories)
        m_sharedEventCategories->intersect(known);
    reloadCategories();
}

void WABHalvernPreferenceController::setOwnerName(const QString &name)
{
    m_ownerName = name;
}

QString WABHalvernPreferenceController::defaultServiceName() const
{
    const QString owner = m_ownerName.isEmpty() ? qEnvironmentVariable("USER") : m_ownerName;
    return halvernString("%1's Events").arg(owner);
}

QWidget *WABHalvernPreferenceController::preferencesClientView()
{
    if (!m_view)
        buildView();
    return m_view;
}

void WABHalvernPreferenceController::buildView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("HalvernPreference"));
    auto *layout = new QVBoxLayout(view);

    auto *statusRow = new QHBoxLayout;
    m_statusImage = new QLabel;
    m_statusText = new QLabel;
    m_statusText->setWordWrap(true);
    // Room for the two-line texts shown while sharing.
    m_statusText->setMinimumHeight(m_statusText->fontMetrics().lineSpacing() * 2 + 6);
    m_shareEventsButton = new QPushButton(halvernString("Start Events Sharing"));
    statusRow->addWidget(m_statusImage);
    statusRow->addWidget(m_statusText, 1);
    statusRow->addWidget(m_shareEventsButton);
    layout->addLayout(statusRow);

    auto *form = new QFormLayout;
    m_serviceNameField = new QLineEdit;
    form->addRow(halvernString("Shared name:"), m_serviceNameField);
    layout->addLayout(form);

    auto *what = new QGroupBox(halvernString("Shared events"));
    auto *whatLayout = new QVBoxLayout(what);
    m_shareAll = new QRadioButton(halvernString("Share all events"));
    m_shareFiltered = new QRadioButton(halvernString("Share only the events:"));
    m_matrix = new QButtonGroup(view);
    m_matrix->addButton(m_shareAll, 0);
    m_matrix->addButton(m_shareFiltered, 1);
    whatLayout->addWidget(m_shareAll);
    whatLayout->addWidget(m_shareFiltered);
    auto *periodRow = new QHBoxLayout;
    m_periodCheckBox = new QCheckBox(halvernString("of the day"));
    m_periodPopUp = new QComboBox;
    m_periodPopUp->addItem(halvernString("None"), -1);
    m_periodPopUp->addItem(halvernString("Today"), 0);
    m_periodPopUp->addItem(halvernString("Tomorrow"), 1);
    m_periodPopUp->addItem(halvernString("In 2 days"), 2);
    m_periodPopUp->addItem(halvernString("In a week"), 7);
    periodRow->addSpacing(20);
    periodRow->addWidget(m_periodCheckBox);
    periodRow->addWidget(m_periodPopUp, 1);
    whatLayout->addLayout(periodRow);
    auto *categoriesRow = new QHBoxLayout;
    m_categoriesCheckBox = new QCheckBox(halvernString("of the categories"));
    m_categoriesList = new QListWidget;
    m_categoriesList->setMaximumHeight(110);
    categoriesRow->addSpacing(20);
    categoriesRow->addWidget(m_categoriesCheckBox, 0, Qt::AlignTop);
    categoriesRow->addWidget(m_categoriesList, 1);
    whatLayout->addLayout(categoriesRow);
    layout->addWidget(what);

    m_allowsEditingButton = new QCheckBox(halvernString("Allow connected people to edit my shared events"));
    layout->addWidget(m_allowsEditingButton);
    auto *passwordRow = new QHBoxLayout;
    m_requirePasswordButton = new QCheckBox(halvernString("Require a password:"));
    m_passwordField = new QLineEdit;
    m_passwordField->setEchoMode(QLineEdit::Password);
    passwordRow->addWidget(m_requirePasswordButton);
    passwordRow->addWidget(m_passwordField, 1);
    layout->addLayout(passwordRow);
    m_lookSharedButton = new QCheckBox(halvernString("Look for shared events"));
    layout->addWidget(m_lookSharedButton);
    layout->addStretch(1);

    connect(m_shareEventsButton, &QPushButton::clicked, this, &WABHalvernPreferenceController::shareEventsButtonActivated);
    connect(m_lookSharedButton, &QCheckBox::clicked, this, &WABHalvernPreferenceController::lookSharedButtonActivated);
    connect(m_matrix, &QButtonGroup::idClicked, this, &WABHalvernPreferenceController::shareEventsMatrixActivated);
    connect(m_periodCheckBox, &QCheckBox::clicked, this, &WABHalvernPreferenceController::shareEventsPeriodCheckBoxAction);
    connect(m_categoriesCheckBox, &QCheckBox::clicked, this, &WABHalvernPreferenceController::shareEventsCategoriesCheckBoxAction);
    connect(m_requirePasswordButton, &QCheckBox::clicked, this, &WABHalvernPreferenceController::requirePasswordButtonActivated);
    connect(m_periodPopUp, &QComboBox::activated, this, [this] { m_sharedEventPeriod = m_periodPopUp->currentData().toInt(); });
    connect(m_categoriesList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        setCategoryChecked(m_categoriesList->row(item), item->checkState() == Qt::Checked);
    });
    m_view = view;
    reloadCategories();
    setStatus(false, halvernString("Events Sharing is not active."));
}

void WABHalvernPreferenceController::reloadCategories()
{
    if (!m_categoriesList)
        return;
    const QSignalBlocker blocker(m_categoriesList);
    m_categoriesList->clear();
    for (const Category &category : std::as_const(m_eventCategories)) {
        auto *item = new QListWidgetItem(category.name, m_categoriesList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(m_selectedEventCategories.contains(category.uniqueId) ? Qt::Checked : Qt::Unchecked);
    }
}

void WABHalvernPreferenceController::setCategoryChecked(int row, bool checked)
{
    if (row < 0 || row >= m_eventCategories.size())
        return;
    const QString id = m_eventCategories.at(row).uniqueId;
    if (checked) {
        m_selectedEventCategories.insert(id);
        if (m_sharedEventCategories)
            m_sharedEventCategories->insert(id);
    } else {
        m_selectedEventCategories.remove(id);
        if (m_sharedEventCategories)
            m_sharedEventCategories->remove(id);
    }
}

void WABHalvernPreferenceController::setListEnabled(bool enabled)
{
    m_categoriesList->setEnabled(enabled);
    if (!enabled)
        m_categoriesList->clearSelection();
}

void WABHalvernPreferenceController::setStatus(bool on, const QString &text)
{
    m_statusImage->setPixmap(QPixmap::fromImage(WABHalvernArtwork::image(on ? WABHalvernArtwork::StatusOn : WABHalvernArtwork::StatusOff, 20)));
    m_statusText->setText(text);
}

int WABHalvernPreferenceController::matrixRow() const
{
    return m_matrix->checkedId() < 0 ? 0 : m_matrix->checkedId();
}

bool WABHalvernPreferenceController::isSharing() const
{
    return m_controller && (m_controller->sharingStatus() & WABHalvernSharingStatus::sharing);
}

QString WABHalvernPreferenceController::sharingText() const
{
    return matrixRow() != 0 ? halvernString("Sharing some events is active. Please stop sharing if you want to modify sharing settings.")
                            : halvernString("Sharing all events is active. Please stop sharing if you want to modify sharing settings.");
}

void WABHalvernPreferenceController::refreshPassword(bool disableField)
{
    platform::Keychain::readPassword(WABHalvernDefaults::keychainService, localAccount(), this,
        [this, disableField](const platform::Keychain::Result &result) {
            const QString password = result.ok ? result.password : QString();
            m_passwordField->setText(password);
            if (password.isEmpty())
                defaults().setBool(false, WABHalvernDefaults::requireSharingPassword);
            m_requirePasswordButton->setChecked(defaults().boolForKey(WABHalvernDefaults::requireSharingPassword));
            if (disableField)
                m_passwordField->setEnabled(false);
            if (m_controller)
                m_controller->setSharingPassword(password);
            Q_EMIT passwordLoaded();
        });
}

void WABHalvernPreferenceController::loadPreferences()
{
    preferencesClientView();
    m_loaded = true;
    const bool sharing = isSharing();
    m_lookSharedButton->setChecked(m_controller && (m_controller->sharingStatus() & WABHalvernSharingStatus::browsing));
    m_allowsEditingButton->setChecked(defaults().boolForKey(WABHalvernDefaults::allowSharedEventsEditing));
    m_allowsEditingButton->setEnabled(!sharing);
    m_requirePasswordButton->setEnabled(!sharing);
    m_requirePasswordButton->setChecked(defaults().boolForKey(WABHalvernDefaults::requireSharingPassword));
    m_passwordField->setEnabled(false);
    refreshPassword(true);

    m_shareAll->setEnabled(!sharing);
    m_shareFiltered->setEnabled(!sharing);
    const int row = defaults().integerForKey(WABHalvernDefaults::shareAllIndex) == 1 ? 1 : 0;
    m_matrix->button(row)->setChecked(true);
    m_periodPopUp->setCurrentIndex(qMax(0, m_periodPopUp->findData(m_sharedEventPeriod)));
    if (row == 1) {
        m_periodCheckBox->setChecked(defaults().integerForKey(WABHalvernDefaults::filterByPeriod) != 0);
        m_periodCheckBox->setEnabled(true);
        m_periodPopUp->setEnabled(m_periodCheckBox->isChecked());
        m_categoriesCheckBox->setChecked(defaults().integerForKey(WABHalvernDefaults::filterByCategory) != 0);
        m_categoriesCheckBox->setEnabled(true);
        setListEnabled(m_categoriesCheckBox->isChecked());
    } else {
        m_periodCheckBox->setEnabled(false);
        m_periodPopUp->setEnabled(false);
        m_categoriesCheckBox->setEnabled(false);
        setListEnabled(false);
    }
    QString name = defaults().stringForKey(WABHalvernDefaults::serverSharedName);
    if (!defaults().objectForKey(WABHalvernDefaults::serverSharedName).isValid()) {
        name = defaultServiceName();
        defaults().setObject(name, WABHalvernDefaults::serverSharedName);
    }
    m_serviceNameField->setText(name);
    if (sharing) {
        m_shareEventsButton->setText(halvernString("Stop Events Sharing"));
        m_serviceNameField->setEnabled(false);
        reloadCategories();
        setStatus(true, sharingText());
    } else {
        m_shareEventsButton->setText(halvernString("Start Events Sharing"));
        m_serviceNameField->setEnabled(true);
        setStatus(false, halvernString("Events Sharing is not active."));
    }
}

void WABHalvernPreferenceController::savePreferences(std::function<void()> done)
{
    preferencesClientView();
    defaults().setInteger(matrixRow(), WABHalvernDefaults::shareAllIndex);
    defaults().setInteger(m_periodCheckBox->isChecked() ? 1 : 0, WABHalvernDefaults::filterByPeriod);
    defaults().setInteger(m_periodPopUp->currentData().toInt(), WABHalvernDefaults::sharedEventPeriod);
    defaults().setInteger(m_categoriesCheckBox->isChecked() ? 1 : 0, WABHalvernDefaults::filterByCategory);
    defaults().setObject(m_serviceNameField->text(), WABHalvernDefaults::serverSharedName);
    QVariantList ids;
    for (const QString &id : std::as_const(m_selectedEventCategories))
        ids.append(id);
    defaults().setObject(ids, WABHalvernDefaults::sharedEventsCategoryIds);
    defaults().setBool(m_allowsEditingButton->isChecked(), WABHalvernDefaults::allowSharedEventsEditing);
    defaults().setBool(m_requirePasswordButton->isChecked(), WABHalvernDefaults::requireSharingPassword);
    const QString password = m_passwordField->text();
    const auto finished = [done](const platform::Keychain::Result &) {
        if (done)
            done();
    };
    if (!password.isEmpty()) {
        if (m_controller)
            m_controller->setSharingPassword(password);
        platform::Keychain::writePassword(WABHalvernDefaults::keychainService, localAccount(), password, this, finished);
    } else {
        // No password: nothing can be required, and no old one stays behind.
        m_requirePasswordButton->setChecked(false);
        defaults().setBool(false, WABHalvernDefaults::requireSharingPassword);
        if (m_controller)
            m_controller->setSharingPassword(QString());
        platform::Keychain::deletePassword(WABHalvernDefaults::keychainService, localAccount(), this, finished);
    }
}

void WABHalvernPreferenceController::defaultsActivated()
{
    preferencesClientView();
    if (m_controller)
        m_controller->stopSharingServer();
    m_periodCheckBox->setChecked(false);
    m_categoriesCheckBox->setChecked(false);
    m_lookSharedButton->setChecked(true);
    lookSharedButtonActivated();
    m_allowsEditingButton->setChecked(false);
    m_requirePasswordButton->setChecked(false);
    m_serviceNameField->setText(defaultServiceName());
    m_shareAll->setChecked(true);
    shareEventsMatrixActivated();
    m_sharedEventCategories.reset();
    m_selectedEventCategories = {m_noneCategoryId};
    reloadCategories();
}

void WABHalvernPreferenceController::sharingDidStart()
{
    if (!m_view)
        return;
    m_shareEventsButton->setText(halvernString("Stop Events Sharing"));
    m_allowsEditingButton->setChecked(defaults().boolForKey(WABHalvernDefaults::allowSharedEventsEditing));
    for (QWidget *w : std::initializer_list<QWidget *>{m_serviceNameField, m_allowsEditingButton, m_requirePasswordButton,
             m_passwordField, m_shareAll, m_shareFiltered, m_periodCheckBox, m_periodPopUp, m_categoriesCheckBox})
        w->setEnabled(false);
    setListEnabled(false);
    setStatus(true, sharingText());
}

void WABHalvernPreferenceController::sharingDidFail()
{
    if (!m_view)
        return;
    m_shareEventsButton->setText(halvernString("Start Events Sharing"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_serviceNameField, m_allowsEditingButton, m_requirePasswordButton,
             m_shareAll, m_shareFiltered})
        w->setEnabled(true);
    m_passwordField->setEnabled(m_requirePasswordButton->isChecked());
    shareEventsMatrixActivated();
    setStatus(false, halvernString("Sharing did fail to start!"));
}

void WABHalvernPreferenceController::sharingDidStop()
{
    if (!m_view)
        return;
    sharingDidFail();
    setStatus(false, halvernString("Events Sharing is not active."));
}

void WABHalvernPreferenceController::shareEventsButtonActivated()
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
    savePreferences([controller = QPointer<WABHalvernController>(m_controller)] {
        if (controller)
            controller->startSharingServer();
    });
}

void WABHalvernPreferenceController::lookSharedButtonActivated()
{
    if (!m_controller)
        return;
    if (m_lookSharedButton->isChecked())
        m_controller->startSharingBrowser();
    else
        m_controller->stopSharingBrowser();
}

void WABHalvernPreferenceController::shareEventsMatrixActivated()
{
    if (matrixRow() == 1) {
        m_periodCheckBox->setEnabled(true);
        m_periodPopUp->setEnabled(m_periodCheckBox->isChecked());
        if (!m_periodCheckBox->isChecked())
            m_periodPopUp->setCurrentIndex(m_periodPopUp->findData(-1));
        m_categoriesCheckBox->setEnabled(true);
        setListEnabled(m_categoriesCheckBox->isChecked());
        m_sharedEventCategories = m_selectedEventCategories;
    } else {
        m_periodCheckBox->setEnabled(false);
        m_periodPopUp->setEnabled(false);
        m_categoriesCheckBox->setEnabled(false);
        setListEnabled(false);
        m_sharedEventCategories.reset();
    }
    reloadCategories();
}

void WABHalvernPreferenceController::shareEventsPeriodCheckBoxAction()
{
    m_periodPopUp->setEnabled(m_periodCheckBox->isChecked());
    if (!m_periodCheckBox->isChecked()) {
        m_sharedEventPeriod = -1;
        m_periodPopUp->setCurrentIndex(m_periodPopUp->findData(-1));
    }
}

void WABHalvernPreferenceController::shareEventsCategoriesCheckBoxAction()
{
    setListEnabled(m_categoriesCheckBox->isChecked());
}

void WABHalvernPreferenceController::requirePasswordButtonActivated()
{
    const bool on = m_requirePasswordButton->isChecked();
    m_passwordField->setReadOnly(!on);
    m_passwordField->setEnabled(on);
    if (on)
        m_passwordField->selectAll();
}
