#include "WABProjectBasicController.h"

#include "WABHideDetailsButton.h"
#include "WABDataView.h"
#include "WABHBox.h"
#include "WABHeaderView.h"
#include "WABListAppearance.h"
#include "WABMetalButton.h"
#include "WABNMGroupView.h"
#include "WABPluginStrings.h"
#include "WABProject.h"
#include "WABProjectBrowserRules.h"
#include "WABProjectCategoryRecord.h"
#include "WABProjectCellDelegate.h"
#include "WABProjectDetailsView.h"
#include "WABProjectDetailsViewController.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABProjectFilterController.h"
#include "WABProjectManager.h"
#include "WABProjectStatusArrayController.h"
#include "WABProjectTableView.h"
#include "WABTableColumns.h"
#include "WTKFilterSegmentedControl.h"
#include "WABTypeSelect.h"
#include "WTKPopUpButton.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKSplitView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>

WABProjectBasicController::WABProjectBasicController(QObject *parent)
    : QObject(parent),
      m_projectTableView(new WABProjectTableView()),
      m_projectsArrayController(new WABProjectArrayController(this)),
      m_statusArrayController(WABProjectStatusArrayController::withStatusEntries(this)),
      m_popProjectMenu(std::make_unique<QMenu>())
{
    m_projectsArrayController->setMainController(this);
    // The list's own cell drawing; a module that draws its cells replaces it.
    m_projectTableView->setItemDelegate(new WABProjectCellDelegate(m_projectTableView));
}

WABProjectBasicController::~WABProjectBasicController()
{
    // The list belongs to the pane once the pane is built.
    if (!m_mainView)
        delete m_projectTableView;
}

QObject *WABProjectBasicController::trackingDetailsView() const
{
    if (!m_details || !m_details->projectDetailsView())
        return nullptr;
    return m_details->projectDetailsView()->detailsView();
}

WABProjectDetailsViewController *WABProjectBasicController::projectDetailsViewController() const
{
    return m_details;
}

void WABProjectBasicController::setProjectDetailsViewController(WABProjectDetailsViewController *controller)
{
    m_details = controller;
}

void WABProjectBasicController::setFilterController(std::unique_ptr<WABProjectFilterController> controller)
{
    m_filterController = std::move(controller);
    if (m_filterController)
        m_filterController->setRefController(this);
}

QWidget *WABProjectBasicController::shownList() const
{
    return m_projectTableView;
}

QWidget *WABProjectBasicController::filterView() const
{
    return m_filterController ? m_filterController->filterView() : nullptr;
}

QString WABProjectBasicController::searchTextFieldPlaceHolderString() const
{
    return WABPluginString("Search Projects");
}

QVariantList WABProjectBasicController::arrangedObjects() const
{
    return m_projectsArrayController->arrangedObjects();
}

QVariantList WABProjectBasicController::selectedObjects() const
{
    return m_projectsArrayController->selectedObjects();
}

void WABProjectBasicController::setSelectedObjects(const QVariantList &objects)
{
    m_projectsArrayController->setSelectedObjects(objects);
}

void WABProjectBasicController::fetch()
{
    m_projectsArrayController->fetch();
}

void WABProjectBasicController::setContent(const QVariantList &content)
{
    m_projectsArrayController->setContent(content);
}

void WABProjectBasicController::setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly)
{
    m_projectsArrayController->setFetchPredicate(predicate, fetchImmediatly);
}

void WABProjectBasicController::arrayControllerContentDidChange(WABArrayController *, const QVariantList &content)
{
    QSet<QObject *> projects;
    for (const QVariant &object : content) {
        if (QObject *project = object.value<QObject *>())
            projects.insert(project);
    }
    m_projectsMatchingFetchPredicate = projects;
}

void WABProjectBasicController::setupInterface()
{
    if (m_mainView)
        return;
    m_ownedMainView = std::make_unique<WTKSplitView>();
    m_mainView = m_ownedMainView.get();
    m_mainView->resize(501, 528);
    m_mainView->setNMNoSplitter(true);
    m_mainView->setOrientation(Qt::Horizontal);

    m_middleSplitView = new WTKSplitView();
    m_middleSplitView->resize(198, 528);
    m_middleSplitView->setNMBlankSplitter(true);
    m_middleSplitView->setOrientation(Qt::Vertical);
    m_mainView->addWidget(m_middleSplitView);

    auto *dataView = new WABDataView();
    dataView->resize(198, 328);
    m_middleSplitView->addWidget(dataView);

    m_hbox = new WABHBox(dataView);
    m_hbox->setObjectName(QStringLiteral("projectButtonBar"));
    m_hbox->setGeometry(0, 0, 198, 22);
    m_hbox->setDrawBackground(true);
    int x = 0;
    auto place = [&](QAbstractButton *button) {
        button->setParent(m_hbox);
        button->move(x, 2);
        x += button->width();
        button->show();
    };
    m_addProjectButton = WABMetalButton::addMetalButton().release();
    m_addProjectButton->setEnabled(false);
    connect(m_addProjectButton, &QAbstractButton::clicked, this, [this] { addProjectButtonActivated(m_addProjectButton); });
    place(m_addProjectButton);
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.8_RemoveButtonEnabled"))) {
        m_removeProjectButton = WABMetalButton::removeMetalButton().release();
        m_removeProjectButton->setEnabled(false);
        connect(m_removeProjectButton, &QAbstractButton::clicked, this,
                [this] { removeProjectButtonActivated(m_removeProjectButton); });
        place(m_removeProjectButton);
    }
    m_actionsProjectButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    place(m_actionsProjectButton);
    addCustomButtons();

    m_searchFoundTextField = new QLabel(m_hbox);
    m_searchFoundTextField->setGeometry(74, 1, 190, 20);
    m_searchFoundTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_searchFoundTextField->setTextInteractionFlags(Qt::NoTextInteraction);

    m_projectTableView->setDelegate(this);
    m_projectTableView->verticalHeader()->setDefaultSectionSize(WABProjectBrowserRules::kRowHeight);
    if (!m_projectTableView->model()) {
        auto *model = new platform::ArrangedObjectsModel(m_projectsArrayController, m_columnIdentifiers,
                                                         m_projectTableView);
        m_projectTableView->setModel(model);
        model->followSelection(m_projectTableView->selectionModel());
    }

    auto *header = new WABHeaderView();
    header->resize(400, 22);
    m_statusSegmentControl = new WTKFilterSegmentedControl(header);
    m_statusSegmentControl->setGeometry(6, 22 - 3 - 20, 350, 20);
    m_statusSegmentControl->setSegmentCount(4);
    const struct
    {
        const char *label;
        int width;
    } segments[] = {{"All", 40}, {"Uncompleted", 90}, {"In Process", 70}, {"Completed", 70}};
    for (qint64 i = 0; i < 4; ++i) {
        m_statusSegmentControl->setLabel(QString::fromLatin1(segments[i].label), i);
        m_statusSegmentControl->setWidth(segments[i].width, i);
    }
    m_statusSegmentControl->setSelectedSegment(0);

    m_projectPane = new WABNMGroupView(QStringLiteral("No Title"), m_projectTableView, dataView);
    m_projectPane->addHeaderView(header);
    m_projectPane->setGeometry(0, 0, 198, 304);
    m_projectPane->setDrawBackground(true);

    QToolButton *toggle = WABHideDetailsButton::make();
    connect(toggle, &QToolButton::clicked, this, [this] { QTimer::singleShot(100, this, [this] { showHideDetails(); }); });
    m_hideDetailsButton = toggle;
    m_projectPane->addRightSubview(toggle);
    dataView->layoutViews();
}

std::optional<QMenu *> WABProjectBasicController::tableViewMenuForTableColumn(WTKTableView *, int, int)
{
    return m_popProjectMenu.get();
}

std::optional<bool> WABProjectBasicController::tableViewShouldEditTableColumn(WTKTableView *table, int column, int)
{
    if (!table || table != m_projectTableView)
        return std::nullopt;
    return WABProjectBrowserRules::isEditableColumn(WABTableColumns::identifierOfColumn(*table, column));
}

bool WABProjectBasicController::deleteItemsForTableView(WTKTableView *table)
{
    if (table != m_projectTableView)
        return false;
    delete_(nullptr);
    return true;
}

void WABProjectBasicController::tableViewDidAddManagedTableColumn(WTKTableView *table, int column)
{
    if (table && table->model() && table->model()->rowCount() > 0)
        table->scrollTo(table->model()->index(table->currentIndex().isValid() ? table->currentIndex().row() : 0, column));
}

void WABProjectBasicController::showHideDetails()
{
    if (!m_mainView || m_mainView->count() < 2)
        return;
    m_mainView->moveSplitterWithAnimation(false);
}

void WABProjectBasicController::setRowSizeForTableView(const QString &sizeCode)
{
    const WABProjectBrowserRules::RowFonts fonts = WABProjectBrowserRules::rowFonts(sizeCode);
    m_projectTableView->setProperty("boldFontSize", fonts.boldSize);
    WABApplyListTextSize(m_projectTableView, fonts.regularSize, WABProjectBrowserRules::kRowHeight);
}

bool WABProjectBasicController::shouldTypeSelect() const
{
    const QList<platform::SortDescriptor> descriptors = m_projectsArrayController->sortDescriptors();
    if (descriptors.isEmpty())
        return false;
    return WABProjectBrowserRules::allowsTypeSelect(descriptors.first().key);
}

int WABProjectBasicController::nextTypeSelectMatch(const QString &typed) const
{
    if (!m_projectTableView)
        return -1;
    return WABTypeSelect::rowForTypedText(*m_projectTableView, m_projectsArrayController->sortDescriptors(), typed,
                                          &WABProjectBrowserRules::allowsTypeSelect);
}

std::optional<int> WABProjectBasicController::tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed)
{
    if (table != m_projectTableView)
        return std::nullopt;
    return nextTypeSelectMatch(typed);
}

QList<WABCategoryPanelRecordPtr> WABProjectBasicController::categoryPanelRecordsForResponder(QObject *responder)
{
    if (responder != m_projectTableView)
        return {};
    return WABProjectCategoryRecord::recordsOf(selectedObjects());
}

void WABProjectBasicController::categoryPanelDidChangeRecordsOfResponder(QObject *responder)
{
    if (responder == m_projectTableView)
        reloadProjectTableView();
}

void WABProjectBasicController::cut(QObject *sender)
{
    copy(sender);
    delete_(sender);
}

void WABProjectBasicController::quickEdit(QObject *sender)
{
    if (m_details)
        m_details->quickEdit(sender);
}

void WABProjectBasicController::changePriority(QObject *sender)
{
    if (!sender)
        return;
    const qint32 priority = sender->property("tag").toInt();
    for (const QVariant &object : selectedObjects()) {
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            project->setPriority(priority);
    }
}

void WABProjectBasicController::reloadProjectTableView()
{
    m_projectTableView->viewport()->update();
}

QString WABProjectBasicController::writeProjects(const QList<WABProject *> &projects, const QString &path)
{
    if (projects.isEmpty())
        return {};
    QString problem;
    const QByteArray data = WABProject::xmlExportData(projects, &problem);
    if (data.isEmpty())
        return problem.isEmpty() ? QStringLiteral("The projects could not be written.") : problem;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return {};
}

void WABProjectBasicController::export_(QObject *)
{
    QList<WABProject *> projects;
    for (const QVariant &object : selectedObjects()) {
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            projects.append(project);
    }
    if (projects.isEmpty())
        return;
    exportProjects(projects);
}

void WABProjectBasicController::exportAll(QObject *)
{
    // Like the selection's export, it starts from a selected project.
    if (selectedObjects().isEmpty())
        return;
    exportProjects(std::nullopt);
}

void WABProjectBasicController::exportProjects(std::optional<QList<WABProject *>> projects)
{
    QPointer<WABProjectBasicController> self(this);
    askForExportPath([self, projects](const QString &path) {
        if (!self || path.isEmpty())
            return;
        QList<WABProject *> chosen;
        if (projects) {
            chosen = *projects;
        } else if (self->m_manager) {
            chosen = self->m_manager->findAllProjects().value_or(QList<WABProject *>());
        }
        const QString problem = writeProjects(chosen, path);
        if (problem.isEmpty())
            return;
        // Several projects go out as an array, one as a dictionary; the log
        // line tells the two apart.
        const QString format = chosen.size() > 1 ? QStringLiteral("%1 - error when writing file to path:%2")
                                                 : QStringLiteral("%1 error when writing file to path:%2");
        platform::log(format.arg(QStringLiteral("-[WABProjectBasicController _exportProjectFromPanel:returnCode:contextInfo:]"),
                                 path));
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        request.messageText = WABPluginString("The projects could not be exported.");
        request.informativeText = problem;
        platform::Alert::show(request, self->m_projectTableView->window());
    });
}

void WABProjectBasicController::askForExportPath(std::function<void(const QString &)> done)
{
    auto *panel = new QFileDialog(m_projectTableView->window(), QString(), QDir::homePath());
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(QStringLiteral("*.plist"));
    panel->setDefaultSuffix(QStringLiteral("plist"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::fileSelected, this, [done](const QString &path) { done(path); });
    panel->open();
}
