#include "WABPJController.h"

#include "WABListSearch.h"

#include "WABPJArtwork.h"
#include "WABPJFormLogic.h"
#include "WABPJGroupController.h"
#include "WABPJHistoryModel.h"
#include "WABPJMenuRules.h"
#include "WABPJResultArea.h"
#include "WABPJResultLogic.h"
#include "WABPJSearchView.h"
#include "WABPJServices.h"
#include "WABPJStrings.h"

#include "WABPJDetailsViewController.h"

#include "WABKDetailsView.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

WABPJController *g_shared = nullptr;

using platform::defaults;

const QString kServiceAddressKey = u"PJDirectoryServiceAddress"_s;

} // namespace

WABPJController *WABPJController::sharedInstance()
{
    if (!g_shared)
        g_shared = new WABPJController;
    return g_shared;
}

WABPJController::WABPJController(WABPJHistoryModel *store, QObject *parent)
    : QObject(parent)
    , m_store(store ? store : WABPJHistoryModel::sharedInstance())
    , m_white(std::make_unique<WABWPController>())
    , m_yellow(std::make_unique<WABYPController>())
    , m_beep([] { QApplication::beep(); })
{
    m_debug = defaults().boolForKey(u"3.6_PJDebugEnabled"_s);
    const qint64 max = defaults().integerForKey(u"maxNbrOfYPResults"_s);
    m_maxNbrOfResults = max > 0 ? max : 200;
    for (WABPJEngine *engine : {static_cast<WABPJEngine *>(m_white.get()), static_cast<WABPJEngine *>(m_yellow.get())}) {
        engine->setDelegate(this);
        engine->setDebug(m_debug);
        engine->setMaxNbrOfResults(m_maxNbrOfResults);
        engine->setBaseAddress(QUrl(defaults().stringForKey(kServiceAddressKey)));
    }
    m_groupController = std::make_unique<WABPJGroupController>(this);
    applicationIsStarting();
}

WABPJController::~WABPJController()
{
    if (g_shared == this)
        g_shared = nullptr;
    delete m_tabView;
}

void WABPJController::setServiceAddress(const QUrl &address)
{
    m_white->setBaseAddress(address);
    m_yellow->setBaseAddress(address);
}

void WABPJController::setFetchOptions(const WABPJFetchOptions &options)
{
    m_white->setFetchOptions(options);
    m_yellow->setFetchOptions(options);
}

void WABPJController::applicationIsStarting()
{
    QVariantMap data{{u"Name"_s, yp("Yellow/White Pages")},
                     {u"WindowTitle"_s, yp("Yellow/White Pages")},
                     {u"Number"_s, u"0"_s},
                     {u"Image"_s, WABPJArtwork::namedImage(u"wp_yp16"_s)},
                     {u"Tooltip"_s, yp("Yellow/White Pages search")},
                     {u"Controller"_s, u"WABPJController"_s},
                     {u"Search"_s, QString()}};
    data.insert(u"Number"_s, QString::number(qMax(0, int(m_store->arrangedEntries().size()) - 2)));
    m_pluginNode = WFKNode::treeNodeWithData(data);
}

void WABPJController::applicationIsTerminating()
{
    if (m_searchView) {
        defaults().setInteger(m_searchView->typeOfSearchPopUp->currentIndex(), u"YPTypeOfSearchIndex"_s);
        defaults().setObject(m_country, u"YPCountryCode"_s);
    }
    if (m_resultArea)
        m_resultArea->storeTableSettings();
    m_store->save();
}

QString WABPJController::searchTextFieldPlaceHolderString() const { return yp("Search Contacts"); }

QString WABPJController::statusContactString() const { return yp("Yellow/White Pages search"); }

bool WABPJController::isSearchable() const
{
    // Every entry but the search form can be searched.
    const QListView *list = m_groupController->groupTableView();
    return !list->selectionModel()->isRowSelected(0);
}

QObject *WABPJController::groupController() const { return m_groupController.get(); }

QWidget *WABPJController::groupView() { return m_groupController->groupView(); }

QWidget *WABPJController::displayView()
{
    if (!m_tabView)
        buildDisplayView();
    return m_tabView;
}

WABPJSearchView *WABPJController::searchView()
{
    displayView();
    return m_searchView;
}

WABPJResultArea *WABPJController::resultArea()
{
    displayView();
    return m_resultArea;
}

void WABPJController::buildDisplayView()
{
    m_tabView = new QStackedWidget;
    m_tabView->resize(512, 400);
    // The search tab: the form's panel over a 26-point strip at the bottom.
    m_searchTab = new QWidget;
    m_searchTab->resize(512, 400);
    auto *searchLayout = new QVBoxLayout(m_searchTab);
    searchLayout->setContentsMargins(0, 0, 0, 26);
    searchLayout->setSpacing(0);
    m_searchView = new WABPJSearchView;
    searchLayout->addWidget(m_searchView);
    m_tabView->addWidget(m_searchTab);
    m_resultArea = new WABPJResultArea(this);
    m_tabView->addWidget(m_resultArea);

    WABPJSearchView *form = m_searchView;
    connect(form->typeOfSearchPopUp, &QComboBox::activated, this, &WABPJController::typeOfSearchPopUp);
    connect(form->countryPopUp, &QComboBox::activated, this, &WABPJController::countryPopUp);
    connect(form->statePopUp, &QComboBox::activated, this, &WABPJController::statePopUp);
    connect(form->clearButton, &QPushButton::clicked, this, &WABPJController::clearButtonActivated);
    connect(form->findButton, &QPushButton::clicked, this, &WABPJController::find);
    for (QLineEdit *field : {form->firstField, form->secondField, form->thirdField, form->fourthField})
        connect(field, &QLineEdit::returnPressed, this, &WABPJController::find);

    fillCountries();
    if (m_white->baseAddress().isValid())
        fetchCoveredCountries();
    qint64 kind = defaults().integerForKey(u"YPTypeOfSearchIndex"_s);
    if (kind < 0 || kind > 1)
        kind = 0;
    form->typeOfSearchPopUp->setCurrentIndex(int(kind));
    typeOfSearchPopUp(int(kind));
}

void WABPJController::setCoveredCountries(const std::optional<QStringList> &codes)
{
    m_covered = codes;
    if (m_searchView)
        fillCountries();
}

void WABPJController::fetchCoveredCountries()
{
    // Every country while debugging; else those the service covers, read
    // without holding up the form.
    if (m_debug)
        return;
    QUrl address = m_white->baseAddress();
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "http"_L1 && scheme != "https"_L1)) {
        setCoveredCountries(QStringList());
        return;
    }
    QString path = address.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    address.setPath(path + u"availableCountries.plist"_s);
    auto *manager = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setTransferTimeout(60 * 1000);
    QNetworkReply *reply = manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, manager] {
        QStringList codes;
        if (reply->error() == QNetworkReply::NoError) {
            const QByteArray body = reply->read(1024 * 1024);
            for (const QVariant &code : platform::PropertyList::read(body).toList())
                codes.append(code.toString());
        }
        reply->deleteLater();
        manager->deleteLater();
        setCoveredCountries(codes);
    });
}

void WABPJController::fillCountries()
{
    const QList<WABPJFormLogic::Country> countries
        = WABPJFormLogic::countries(WABPJFormLogic::countriesInfoDict(), m_covered);
    QComboBox *popUp = m_searchView->countryPopUp;
    popUp->clear();
    for (const WABPJFormLogic::Country &c : countries) {
        popUp->addItem(QIcon(QPixmap::fromImage(WABPJArtwork::flagImage(c.code))), c.name, c.code);
    }
    const int index = WABPJFormLogic::indexOfCode(countries, defaults().stringForKey(u"YPCountryCode"_s));
    popUp->setCurrentIndex(index);
    countryPopUp(index);
}

void WABPJController::typeOfSearchPopUp(int index)
{
    WABPJSearchView *form = m_searchView;
    if (index != m_selectedTypeOfSearch) {
        form->titleFirst->setText(WABPJFormLogic::firstLabel(index));
        form->titleSecond->setText(WABPJFormLogic::secondLabel(index));
        form->requiredFirst->setVisible(WABPJFormLogic::firstRequired(index));
        form->requiredSecond->setVisible(WABPJFormLogic::secondRequired(index));
        WABPJSearchView::setLabelRed(form->titleFirst, false);
        WABPJSearchView::setLabelRed(form->titleSecond, false);
        form->update();
    }
    m_selectedTypeOfSearch = index;
    defaults().setInteger(index, u"YPTypeOfSearchIndex"_s);
}

void WABPJController::countryPopUp(int index)
{
    WABPJSearchView *form = m_searchView;
    m_country = form->countryPopUp->itemData(index).toString();
    defaults().setObject(m_country, u"YPCountryCode"_s);
    const QVariantMap info = WABPJFormLogic::countriesInfoDict()
                                 .value(form->countryPopUp->itemText(index))
                                 .toMap()
                                 .value(u"statesList"_s)
                                 .toMap();
    form->statePopUp->clear();
    if (!info.isEmpty()) {
        form->statePopUp->setEnabled(true);
        const QStringList names = WABPJFormLogic::sortedStateNames(info);
        for (const QString &name : names)
            form->statePopUp->addItem(name, info.value(name));
        form->statePopUp->setCurrentIndex(0);
        m_stateCode = info.value(names.first()).toString();
        form->requiredState->show();
        form->requiredFourth->hide();
    } else {
        m_stateCode = QString(""_L1);
        form->statePopUp->setEnabled(false);
        form->requiredState->hide();
        form->requiredFourth->show();
    }
    defaults().setObject(m_country, u"YPCountryCode"_s);
}

void WABPJController::statePopUp(int index)
{
    m_stateCode = m_searchView->statePopUp->itemData(index).toString();
}

void WABPJController::clearButtonActivated()
{
    WABPJSearchView *form = m_searchView;
    for (QLineEdit *field : {form->firstField, form->secondField, form->thirdField, form->fourthField})
        field->clear();
}

bool WABPJController::canSearch() const
{
    return !m_searchView || m_searchView->findButton->isEnabled();
}

void WABPJController::setSearching(bool searching)
{
    WABPJSearchView *form = searchView();
    form->findButton->setEnabled(!searching);
    form->searchStatus->setVisible(searching);
    form->searchIndicator->setVisible(searching);
}

QProgressBar *WABPJController::makeProgressIndicator(const QString &uniqueId)
{
    QPointer<QProgressBar> &bar = m_piDictionary[uniqueId];
    if (!bar) {
        bar = new QProgressBar;
        bar->resize(48, 14);
        bar->setTextVisible(false);
        bar->setRange(0, 0);
    }
    return bar;
}

void WABPJController::removeProgressIndicator(const QString &uniqueId)
{
    if (QPointer<QProgressBar> bar = m_piDictionary.take(uniqueId))
        delete bar.data();
}

void WABPJController::startRun(PJHistoryManagedObject *entry)
{
    QProgressBar *bar = makeProgressIndicator(entry->uniqueId());
    bar->setRange(0, 0);
    bar->show();
    entry->findWithPlugin(entry->searchtype() != 0 ? static_cast<WABPJEngine *>(m_yellow.get())
                                                   : static_cast<WABPJEngine *>(m_white.get()));
    updateNodeNumber();
    m_groupController->updateGroupTableView();
}

void WABPJController::find()
{
    WABPJSearchView *form = searchView();
    if (!form->findButton->isEnabled())
        return;
    for (QLabel *label : {form->titleFirst, form->titleSecond, form->titleThird, form->titleFourth})
        WABPJSearchView::setLabelRed(label, false);
    const WABPJFormLogic::Texts texts{form->firstField->text(), form->secondField->text(), form->thirdField->text(),
                                      form->fourthField->text()};
    const QList<WABPJFormLogic::Field> refused
        = WABPJFormLogic::refusedFields(m_selectedTypeOfSearch, texts, form->statePopUp->isEnabled());
    if (!refused.isEmpty()) {
        for (WABPJFormLogic::Field field : refused) {
            QLabel *label = field == WABPJFormLogic::Field::City     ? form->titleFourth
                            : field == WABPJFormLogic::Field::Second ? form->titleSecond
                                                                     : form->titleFirst;
            WABPJSearchView::setLabelRed(label, true);
        }
        const WABPJFormLogic::Field focus = refused.last();
        (focus == WABPJFormLogic::Field::City     ? form->fourthField
         : focus == WABPJFormLogic::Field::Second ? form->secondField
                                                  : form->firstField)
            ->setFocus();
        m_beep();
        return;
    }
    for (QLineEdit *field : {form->firstField, form->secondField, form->thirdField, form->fourthField})
        WABPJSearchView::addCompletion(field);
    QString first = texts.first, second = texts.second, city = texts.city;
    removeMultipleSpaceInString(first);
    removeMultipleSpaceInString(second);
    removeMultipleSpaceInString(city);

    setSearching(true);
    PJHistoryManagedObject *entry = m_store->insertSearch();
    entry->setSearchtype(m_selectedTypeOfSearch);
    entry->setSearchdate(QDateTime::currentDateTimeUtc());
    entry->setText(m_selectedTypeOfSearch == 0 ? u"firstname"_s : u"business"_s, first);
    entry->setText(m_selectedTypeOfSearch == 0 ? u"lastname"_s : u"activity"_s, second);
    entry->setText(u"zip"_s, texts.zip);
    entry->setText(u"state"_s, m_stateCode);
    entry->setText(u"country"_s, m_country);
    entry->setText(u"city"_s, city);
    entry->setStatus(PJHistoryManagedObject::Finished);
    m_store->save();
    startRun(entry);
}

void WABPJController::findFromExistingHistory()
{
    PJHistoryManagedObject *entry = m_groupController->selectedEntry();
    if (!entry || entry->searchtype() < 0 || !canSearch())
        return;
    setSearching(true);
    entry->setSearchdate(QDateTime::currentDateTimeUtc());
    entry->setNumberresults(0);
    entry->setContacts({});
    startRun(entry);
}

void WABPJController::updateNodeNumber()
{
    if (!m_pluginNode)
        return;
    if (QVariantMap *data = m_pluginNode->mutableDataMap())
        data->insert(u"Number"_s, QString::number(qMax(0, int(m_store->arrangedEntries().size()) - 2)));
    if (QObject *sources = platform::ClassRegistry::sharedInstance(u"WABContactPluginController"_s))
        QMetaObject::invokeMethod(sources, "reloadContactPluginNode", Qt::DirectConnection,
                                  Q_ARG(WFKNodePtr, m_pluginNode));
}

QList<WCKPersonPtr> WABPJController::displayedContacts() const
{
    return m_resultArea ? m_resultArea->displayedContacts() : QList<WCKPersonPtr>();
}

void WABPJController::updateDisplayViewWithItem(PJHistoryManagedObject *entry)
{
    displayView();
    if (!entry || entry->searchtype() < 0) {
        m_shownEntry = nullptr;
        m_tabView->setCurrentWidget(m_searchTab);
        return;
    }
    m_shownEntry = entry;
    m_tabView->setCurrentWidget(m_resultArea);
    m_resultArea->showEntry(entry);
}

QObject *WABPJController::trackingDetailsView() const
{
    // The card view inside the details pane, which follows the pointer.
    WABPJDetailsViewController *details = m_resultArea ? m_resultArea->detailsViewController() : nullptr;
    WABKDetailsView *view = details ? details->contactDetailsView() : nullptr;
    return view ? view->contactDetailsView() : nullptr;
}

void WABPJController::searchActivated(const QString &text)
{
    if (m_resultArea && m_shownEntry)
        m_resultArea->narrow(text);
}

void WABPJController::searchActivated(QObject *sender)
{
    searchActivated(WABListSearch::textOfSender(sender));
}

void WABPJController::updateSearchingForObjectTotal(PJHistoryManagedObject *entry, qint64 total)
{
    if (QProgressBar *bar = m_piDictionary.value(entry->uniqueId())) {
        bar->setRange(0, int(qMin<qint64>(total, INT_MAX)));
        bar->setValue(0);
    }
    if (m_debug)
        platform::log(u"> update contacts # %1 - %2"_s.arg(entry->contacts().size()).arg(total));
    entry->setNumberresults(total);
    m_groupController->selectEntry(entry);
    m_groupController->updateGroupTableView();
}

void WABPJController::updateSearchingForObjectProcessed(PJHistoryManagedObject *entry, qint64 count)
{
    if (QProgressBar *bar = m_piDictionary.value(entry->uniqueId())) {
        if (bar->maximum() > 0) {
            bar->setValue(int(qMin<qint64>(bar->value() + count, bar->maximum())));
            if (bar->value() >= bar->maximum())
                bar->setRange(0, 0);
            else if (m_debug)
                platform::log(u"> max != currentValue -> piObject = %1"_s.arg(entry->uniqueId()));
        }
    }
    if (m_debug)
        platform::log(u"> incrementBy contacts # %1 -%2"_s.arg(entry->contacts().size()).arg(count));
    if (m_shownEntry == entry && m_resultArea)
        m_resultArea->entryResultsChanged(false);
}

void WABPJController::stopSearchingForObject(PJHistoryManagedObject *entry)
{
    if (QProgressBar *bar = m_piDictionary.value(entry->uniqueId()))
        bar->hide();
    setSearching(false);
    if (m_debug)
        platform::log(u"> contacts # %1 ---> status %2"_s.arg(entry->contacts().size()).arg(entry->status()));
    if (m_shownEntry == entry && m_resultArea)
        m_resultArea->entryResultsChanged(true);
    m_store->save();
    m_groupController->updateGroupTableView();
}

bool WABPJController::validateMenuItem(QAction *item)
{
    const QByteArray action = item ? platform::ResponderChain::selectorOfAction(item) : QByteArray();
    if (WABPJMenuRules::isHistoryCommand(action))
        return m_groupController->validateMenuItem(action);
    // The commands on results follow the chosen rows of the result list.
    return m_resultArea ? m_resultArea->validateMenuItem(action) : true;
}

bool WABPJController::validateMenuItem(const QByteArray &action)
{
    return resultArea()->validateMenuItem(action);
}

void WABPJController::setRowSizeForTableView(const QString &sizeIndex) { resultArea()->setRowSize(sizeIndex); }
void WABPJController::setColorForTableView(const QColor &color) { resultArea()->setAlternateRowColor(color); }
void WABPJController::setColorForDetailView(const QColor &color) { resultArea()->setDetailsColor(color); }
void WABPJController::updateDetailsViewWidth() { resultArea()->updateDetailsViewWidth(); }

QList<WCKPersonPtr> WABPJController::selectedObjects() const
{
    return m_resultArea ? m_resultArea->selectedContacts() : QList<WCKPersonPtr>();
}

QList<WCKPersonPtr> WABPJController::draggedContacts() const
{
    return m_resultArea ? m_resultArea->draggedContacts() : QList<WCKPersonPtr>();
}

namespace {

// The contact drags a drop on the node reads, in the order they are looked
// for, and the one list class each may name: the name travels in the drag,
// so a drag naming any other class is refused.
struct DraggedPersonType
{
    const char *type;
    const char *className;
};
constexpr DraggedPersonType draggedPersonTypes[] = {
    {"WABUIDPerson", "WABAddressBookController"},
    {"WABRDVUIDPerson", "WABRDVController"},
    {"WABIPODUIDPerson", "WABIPODController"},
};

} // namespace

bool WABPJController::outlineViewValidateDrop(QMimeData *data, const WFKNodePtr &node, int childIndex) const
{
    if (!data || !node || node != m_pluginNode || childIndex != -1)
        return false;
    for (const DraggedPersonType &entry : draggedPersonTypes) {
        const QString type = u"application/x-"_s + QLatin1String(entry.type);
        if (!data->hasFormat(type))
            continue;
        if (data->data(type) != entry.className)
            return false;
        QObject *source = platform::ClassRegistry::sharedInstance(QLatin1String(entry.className));
        if (!source || source->metaObject()->indexOfMethod("draggedContacts()") < 0)
            return false;
        QList<WCKPersonPtr> dragged;
        QMetaObject::invokeMethod(source, "draggedContacts", Qt::DirectConnection,
                                  Q_RETURN_ARG(QList<WCKPersonPtr>, dragged));
        return dragged.size() == 1;
    }
    return false;
}

bool WABPJController::outlineViewAcceptDrop(QMimeData *data, const WFKNodePtr &node, int childIndex)
{
    if (!outlineViewValidateDrop(data, node, childIndex))
        return false;
    WABPJServices::send(u"WABContactPluginController"_s, "selectPluginNode", Q_ARG(WFKNodePtr, m_pluginNode));
    return true;
}

void WABPJController::export_(QObject *) { resultArea()->exportSelected(); }
void WABPJController::exportAll(QObject *) { resultArea()->exportAll(); }
void WABPJController::copyContact() { resultArea()->copyContact(); }
void WABPJController::addContact()
{
    // The contact list's own new-contact action, with no sender.
    WABPJServices::send(u"WABAddressBookController"_s, "addContact", Q_ARG(QObject *, nullptr));
}
void WABPJController::print(QObject *) { resultArea()->print(); }
void WABPJController::openInSeparateWindow() { resultArea()->openInSeparateWindow(); }
