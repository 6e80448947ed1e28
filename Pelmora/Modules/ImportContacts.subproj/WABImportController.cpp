#include "WABImportController.h"

#include "WABImportDetailsView.h"
#include "WABImportSupport.h"

#include "WABKSetRowView.h"
#include "WABModuleRegistration.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The small pictures of the lists: a card, and a disc marked for each state.
QIcon cardIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(245, 240, 225));
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
    p.setBrush(QColor(120, 120, 120));
    p.drawEllipse(QRectF(3.5, 5.5, 3, 3));
    return QIcon(QPixmap::fromImage(image));
}

QIcon discIcon(const QColor &fill, const QString &mark)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
    return QIcon(QPixmap::fromImage(image));
}

QIcon decisionIcon(qint64 status)
{
    switch (status) {
    case WABImportData::KeepNew:
        return discIcon(QColor(60, 150, 60), QStringLiteral("N"));
    case WABImportData::KeepBoth:
        return discIcon(QColor(60, 110, 190), QStringLiteral("B"));
    case WABImportData::Update:
        return discIcon(QColor(230, 130, 0), QStringLiteral("U"));
    default:
        return discIcon(QColor(150, 150, 150), QStringLiteral("O"));
    }
}

QIcon importedIcon(bool imported)
{
    return imported ? discIcon(QColor(60, 150, 60), QStringLiteral("+")) : discIcon(QColor(190, 190, 190), QString());
}

constexpr WABImportData::MergeStatus kDecisions[] = {WABImportData::KeepOld, WABImportData::KeepNew,
                                                     WABImportData::KeepBoth, WABImportData::Update};

} // namespace

WABImportController *WABImportController::sharedInstance()
{
    static WABImportController *instance = new WABImportController;
    return instance;
}

WABImportController::WABImportController(WABImportModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_sink(WABImportSupport::addToLastImport)
{
}

WABImportController::~WABImportController() { delete m_panel; }

void WABImportController::setImportSink(ImportSink sink)
{
    m_sink = sink ? std::move(sink) : ImportSink(WABImportSupport::addToLastImport);
}

QString WABImportController::decisionTitle(WABImportData::MergeStatus status)
{
    switch (status) {
    case WABImportData::KeepNew:
        return nv4("Keep New");
    case WABImportData::KeepBoth:
        return nv4("Keep Both");
    case WABImportData::Update:
        return nv4("Update");
    default:
        return nv4("Keep Old");
    }
}

QString WABImportController::displayName(const WCKPersonPtr &person)
{
    if (!person)
        return {};
    const bool company = (person->valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
    const QString fullName = person->displayFullName();
    const QString text = company ? person->displayOrganizationName() : fullName;
    // A company without organisation name goes by the person's name, when it has one.
    if (text.compare(nv4("No Organization Name"), Qt::CaseInsensitive) == 0 && fullName != nv4("No Name"))
        return fullName;
    return text;
}

void WABImportController::startReviewWithContacts(const QList<WCKPersonPtr> &imported,
                                                  const QList<QList<WCKPersonPtr>> &matches)
{
    for (int i = 0; i < imported.size(); ++i) {
        const WCKPersonPtr &person = imported.at(i);
        if (!person)
            continue;
        const QList<WCKPersonPtr> found = matches.value(i);
        if (found.isEmpty()) {
            m_noReviewed << person;
            continue;
        }
        for (const WCKPersonPtr &existing : found)
            if (existing)
                m_model->addImportData(std::make_shared<WABImportData>(existing, person));
    }
    panel();
    m_allContacts->setChecked(false);
    reloadNewCards();
    if (m_newModel->rowCount())
        m_newTable->selectRow(0);
    else
        changeWebviewsWithItem(nullptr);
    WABImportSupport::beginSheet(m_panel);
}

QDialog *WABImportController::panel()
{
    if (!m_panel)
        buildPanel();
    return m_panel;
}

void WABImportController::buildPanel()
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(nv4("Review Panel"));
    dialog->resize(860, 600);
    m_panel = dialog;

    m_newModel = new QStandardItemModel(0, 1, dialog);
    m_newModel->setHorizontalHeaderLabels({nv4("Imported")});
    m_localModel = new QStandardItemModel(0, 2, dialog);
    m_localModel->setHorizontalHeaderLabels({nv4("Existing"), QString()});
    const auto makeTable = [dialog](QStandardItemModel *model) {
        auto *table = new QTableView(dialog);
        table->setModel(model);
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QFont font = table->font();
        font.setPointSizeF(11);
        table->setFont(font);
        table->verticalHeader()->setDefaultSectionSize(18);
        return table;
    };
    m_newTable = makeTable(m_newModel);
    m_newTable->setShowGrid(false);
    m_newTable->horizontalHeader()->setStretchLastSection(true);
    m_localTable = makeTable(m_localModel);
    m_localTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_localTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_localTable->horizontalHeader()->resizeSection(1, 28);

    m_allContacts = new QCheckBox(nv4("Apply to all matches"), dialog);
    auto *group = new QButtonGroup(dialog);
    group->setExclusive(true);
    auto *buttons = new QHBoxLayout;
    for (WABImportData::MergeStatus status : kDecisions) {
        auto *button = new QPushButton(decisionIcon(status), decisionTitle(status), dialog);
        button->setCheckable(true);
        group->addButton(button, int(status));
        buttons->addWidget(button);
        m_decisionButtons << button;
        connect(button, &QPushButton::clicked, this, [this, status] { decide(status); });
    }
    buttons->addStretch();
    buttons->addWidget(m_allContacts);

    // The pages, one per decision.
    m_pages = new QStackedWidget(dialog);
    // The categories row is never filled on these pages and stays hidden;
    // the rating is the existing card's own, so the imported card's pages
    // leave it out.
    const QString categories = kWCKLabelProperty;
    m_views = {new WABImportDetailsView(QStringLiteral("oldDetails"), {categories}),
               new WABImportDetailsView(QStringLiteral("newDetails"), {categories, kWCKRatingProperty}),
               new WABImportDetailsView(QStringLiteral("oldDetails"), {categories}),
               new WABImportDetailsView(QStringLiteral("newDetails"), {categories, kWCKRatingProperty}),
               new WABImportDetailsView(QStringLiteral("updateDetails"), {categories})};
    m_pages->addWidget(m_views.at(KeepOldView));
    m_pages->addWidget(m_views.at(KeepNewView));
    // Existing card above, imported card below, half the page each; the
    // splitter between them is drawn blank and moves only when dragged.
    m_bothSplitter = new QSplitter(Qt::Vertical);
    m_bothSplitter->setObjectName(QStringLiteral("keepBothSplitter"));
    m_bothSplitter->setHandleWidth(4);
    m_bothSplitter->setChildrenCollapsible(false);
    m_bothSplitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: transparent; image: none; }"));
    m_bothSplitter->addWidget(m_views.at(KeepBothFirstView));
    m_bothSplitter->addWidget(m_views.at(KeepBothSecondView));
    m_bothSplitter->setStretchFactor(0, 1);
    m_bothSplitter->setStretchFactor(1, 1);
    m_bothSplitter->setSizes({1, 1});
    m_pages->addWidget(m_bothSplitter);
    m_pages->addWidget(m_views.at(UpdateView));
    // The merged values keep the merge's order.
    for (const QString &property : {platform::kABEmailProperty, platform::kABPhoneProperty,
                                    platform::kABRelatedNamesProperty, platform::kABURLsProperty,
                                    platform::kABOtherDatesProperty, kWCKCustomFieldProperty, QStringLiteral("chat"),
                                    platform::kABAddressProperty})
        if (WABKSetRowView *row = m_views.at(UpdateView)->setRow(property))
            row->setRearrange(false);

    auto *lists = new QSplitter(Qt::Vertical);
    lists->addWidget(m_newTable);
    lists->addWidget(m_localTable);
    auto *top = new QSplitter(Qt::Horizontal);
    top->addWidget(lists);
    top->addWidget(m_pages);
    top->setStretchFactor(1, 2);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(top, 1);
    layout->addLayout(buttons);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &WABImportController::importValidButtonActivated);
    connect(box, &QDialogButtonBox::rejected, this, &WABImportController::importCancelButtonActivated);
    connect(dialog, &QDialog::rejected, this, [this] {
        if (!m_model->importDataArray().isEmpty() || !m_noReviewed.isEmpty())
            importCancelButtonActivated();
    });
    connect(m_newTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_reloading)
            return;
        reloadLocalCards(true);
        selectionChanged();
    });
    connect(m_localTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_reloading)
            selectionChanged();
    });
}

QAbstractButton *WABImportController::decisionButton(WABImportData::MergeStatus status) const
{
    return m_decisionButtons.value(int(status));
}

WABImportDetailsView *WABImportController::detailsView(int which) const { return m_views.value(which); }

WCKPersonPtr WABImportController::selectedNewPerson() const
{
    if (!m_newTable)
        return nullptr;
    const QModelIndexList rows = m_newTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->listOfUniqueNewPerson().value(rows.first().row());
}

WABImportDataPtr WABImportController::selectedPair() const
{
    const WCKPersonPtr person = selectedNewPerson();
    if (!person)
        return nullptr;
    const QModelIndexList rows = m_localTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->dataWithNewPerson(person, rows.first().row());
}

void WABImportController::reloadNewCards()
{
    const QModelIndexList selected = m_newTable->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    m_reloading = true;
    m_newModel->removeRows(0, m_newModel->rowCount());
    for (const WCKPersonPtr &person : m_model->listOfUniqueNewPerson())
        m_newModel->appendRow(
            new QStandardItem(importedIcon(m_model->importStatusForNewPerson(person)), displayName(person)));
    if (row >= 0 && row < m_newModel->rowCount())
        m_newTable->selectRow(row);
    m_reloading = false;
}

void WABImportController::reloadLocalCards(bool selectFirst)
{
    const QModelIndexList selected = m_localTable->selectionModel()->selectedRows();
    const int row = selectFirst ? 0 : (selected.isEmpty() ? -1 : selected.first().row());
    m_reloading = true;
    m_localTable->clearSelection();
    m_localModel->removeRows(0, m_localModel->rowCount());
    for (const WABImportDataPtr &data : m_model->listOfDataWithNewPerson(selectedNewPerson())) {
        auto *status = new QStandardItem(decisionIcon(data->mergeStatus()), QString());
        status->setToolTip(decisionTitle(WABImportData::MergeStatus(data->mergeStatus())));
        m_localModel->appendRow({new QStandardItem(cardIcon(), displayName(data->oldPerson())), status});
    }
    if (row >= 0 && row < m_localModel->rowCount())
        m_localTable->selectRow(row);
    m_reloading = false;
}

void WABImportController::selectionChanged() { changeWebviewsWithItem(selectedPair()); }

void WABImportController::changeWebviewsWithItem(const WABImportDataPtr &data)
{
    panel();
    const WCKPersonPtr oldPerson = data ? data->oldPerson() : nullptr;
    const WCKPersonPtr newPerson = data ? data->newPerson() : nullptr;
    m_views.at(KeepOldView)->showContact(oldPerson);
    m_views.at(KeepBothFirstView)->showContact(oldPerson);
    m_views.at(KeepNewView)->showContact(newPerson);
    m_views.at(KeepBothSecondView)->showContact(newPerson);
    QVariantMap flags;
    m_views.at(UpdateView)->showContact(data ? data->mergedPerson(&flags) : nullptr);
    m_views.at(UpdateView)->showMergeStatus(flags);
    const qint64 status = data ? data->mergeStatus() : WABImportData::KeepOld;
    m_pages->setCurrentIndex(int(status));
    for (int i = 0; i < m_decisionButtons.size(); ++i)
        m_decisionButtons.at(i)->setChecked(i == status);
}

void WABImportController::decide(WABImportData::MergeStatus status)
{
    panel();
    for (int i = 0; i < m_decisionButtons.size(); ++i)
        m_decisionButtons.at(i)->setChecked(i == int(status));
    m_pages->setCurrentIndex(int(status));
    setLabelForAllContacts(m_allContacts->isChecked());
}

void WABImportController::setLabelForAllContacts(bool forAll)
{
    qint64 status = WABImportData::KeepOld;
    for (WABImportData::MergeStatus decision : {WABImportData::KeepNew, WABImportData::KeepBoth, WABImportData::Update})
        if (m_decisionButtons.at(int(decision))->isChecked()) {
            status = decision;
            break;
        }
    if (forAll) {
        for (const WABImportDataPtr &data : m_model->listOfDataWithNewPerson(selectedNewPerson()))
            data->setMergeStatus(status);
    } else if (const WABImportDataPtr data = selectedPair()) {
        data->setMergeStatus(status);
    }
    reloadLocalCards(false);
    reloadNewCards();
}

void WABImportController::importValidButtonActivated()
{
    const WABImportModel::Outcome outcome = m_model->outcome(m_noReviewed);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (store) {
        for (const WCKPersonPtr &person : outcome.remove)
            store->removeRecord(person); // a failure leaves the card; the imported one is still added
        for (const WABImportDataPtr &data : outcome.update)
            if (const WCKPersonPtr merged = data->mergedPerson())
                data->oldPerson()->replaceWithWCKPerson(*merged);
        // Removals and updates are kept even when nothing is added.
        if (!outcome.remove.isEmpty() || !outcome.update.isEmpty())
            store->save();
    }
    if (!outcome.add.isEmpty())
        m_sink(outcome.add);
    finish();
}

void WABImportController::importCancelButtonActivated() { finish(); }

void WABImportController::finish()
{
    m_model->clearModel();
    m_noReviewed.clear();
    if (m_panel) {
        m_reloading = true;
        m_newModel->removeRows(0, m_newModel->rowCount());
        m_localModel->removeRows(0, m_localModel->rowCount());
        m_reloading = false;
        for (WABImportDetailsView *view : m_views)
            view->showContact(nullptr);
        m_panel->hide();
    }
}

namespace {

void registerImportController()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABImportController"),
                                           [] { return WABImportController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABImportController, registerImportController)
