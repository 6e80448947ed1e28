#include "WABProjectDetailsViewController.h"

#include "WABCalendarTransformerBridge.h"
#include "WABCategoryPopUp.h"
#include "WABMapSearch.h"
#include "WABGroupView.h"
#include "WABMessageView.h"
#include "WABMetalOnOffButton.h"
#include "WABPictureChoice.h"
#include "WABPluginStrings.h"
#include "WABProject.h"
#include "WABProjectCustomValueSetRowView.h"
#include "WABProjectDetailsView.h"
#include "WABProjectLabels.h"
#include "WABProjectOverDueRowView.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABProjectValueTransformers.h"
#include "WABProjectStatusArrayController.h"
#include "WTKDateRowBinding.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIdentityImageView.h"
#include "WTKIdentityRowView.h"
#include "WTKLabelDateRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"

#include "WTKARTextField.h"
#include "WTKReflectImageView.h"
#include "WTKScrollView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Binder.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The property a row control shows its value in.
QByteArray valueProperty(const QObject *control)
{
    const QMetaObject *meta = control->metaObject();
    for (const char *name : {"objectValue", "plainText", "priority", "value", "text", "checked"}) {
        if (meta->indexOfProperty(name) >= 0)
            return QByteArray(name);
    }
    return {};
}

// The keys of the date rows.
constexpr const char *kProjectDateKeys[] = {"dtstart", "dtend", "completedDate"};

// A due date is late once its day has passed.
bool isPastDue(const QDateTime &now, const QDateTime &due)
{
    return due.isValid() && WABProjectOverdueValueTransformer::wholeDaysBetween(now, due) < 0;
}

QSet<QString> projectCategoryIds(const WABProject &project, const QList<WABCategoryPopUp::Item> &items)
{
    // An id that is no project category (gone, or of contacts only) stands
    // for "No Category", as the category store resolves it.
    QSet<QString> listed;
    for (const WABCategoryPopUp::Item &item : items)
        listed.insert(item.uniqueId);
    QSet<QString> resolved;
    for (const QString &id : project.categoryIds())
        resolved.insert(listed.contains(id) ? id : QStringLiteral("0"));
    return resolved;
}

} // namespace

WABProjectDetailsViewController::WABProjectDetailsViewController(QObject *parent) : QObject(parent)
{
    // The priority text is bound through the calendar data's transformer.
    WABRegisterCalendarTransformers();
    buildPane();
}

WABProjectDetailsViewController::~WABProjectDetailsViewController()
{
    unbindDetailsView();
    disconnect(m_selectionObservation);
}

void WABProjectDetailsViewController::buildPane()
{
    m_projectBorderView = std::make_unique<QWidget>();
    m_projectBorderView->resize(280, 128);
    m_bottomBar = setupBottomView();
    m_bottomBar->setParent(m_projectBorderView.get());
    m_titledPane
        = new WABGroupView(WABPluginString("Details"), setupDetailsView(), m_projectBorderView.get());
    m_titledPane->setGeometry(0, 0, 280, 103);
    m_editButton->setEnabled(false);
    m_projectBorderView->installEventFilter(this);
}

bool WABProjectDetailsViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_projectBorderView.get() && event->type() == QEvent::Resize) {
        const QSize size = m_projectBorderView->size();
        m_titledPane->setGeometry(0, 0, size.width(), size.height() - 25);
        m_bottomBar->setGeometry(2, size.height() - 26, size.width() - 4, 26);
    }
    return QObject::eventFilter(watched, event);
}

QWidget *WABProjectDetailsViewController::setupDetailsView()
{
    m_tabs = new QStackedWidget();
    m_tabs->resize(280, 84);
    m_tabs->addWidget(new WABMessageView(WABPluginString("No Project Selected")));
    auto *container = new QWidget();
    auto *fill = new QVBoxLayout(container);
    fill->setContentsMargins(0, 0, 0, 0);
    m_projectDetailsView = new WABProjectDetailsView(QSize(280, 84), container);
    fill->addWidget(m_projectDetailsView);
    m_projectDetailsView->setDelegate(this);
    m_projectDetailsView->setEdited(false);
    m_projectDetailsView->detailsView()->setDelayedScrolling(true);
    m_tabs->addWidget(container);
    m_tabs->addWidget(new WABMessageView(WABPluginString("Multiple Projects Selected")));
    m_imageViewState = true;
    m_pictureHasChanged = false;
    if (auto *title = qobject_cast<QWidget *>(m_projectDetailsView->viewForKey(QStringLiteral("summary")))) {
        if (auto *row = qobject_cast<WTKIdentityRowView *>(title->parentWidget())) {
            // A double click on the picture, like its add button, changes it.
            row->imageView()->setTarget(this);
            row->imageView()->setDoubleAction("addPhotoActivated");
            row->imageView()->setTargetForAddButton(this);
            row->imageView()->setActionForAddButton("addPhotoActivated");
            row->imageView()->setTargetForRemoveButton(this);
            row->imageView()->setActionForRemoveButton("removePhotoActivated");
            row->imageView()->setDelegate(this);
            // A paste leaves the well as it was: the picture is the pasteboard's.
            platform::NotificationCenter::defaultCenter().addObserver(
                this, QString::fromLatin1(WTKIdentityImageView::changedNotification), row->imageView(),
                [this](const platform::Notification &) {
                    if (!isQuickEditing())
                        return;
                    const QImage pasted = wtkImageFromMimeData(QGuiApplication::clipboard()->mimeData());
                    if (!pasted.isNull())
                        setCroppedImage(pasted);
                });
        }
    }
    if (QWidget *location = m_projectDetailsView->viewForKey(QStringLiteral("location"))) {
        if (auto *row = qobject_cast<WTKLabelAndMarkerRowView *>(location->parentWidget()); row && row->markerButton())
            connect(row->markerButton(), &QAbstractButton::clicked, this,
                    &WABProjectDetailsViewController::searchMapActivated);
    }
    showPage(Page::None);
    return m_tabs;
}

QWidget *WABProjectDetailsViewController::setupBottomView()
{
    auto *bar = new QWidget();
    bar->setGeometry(2, 128 - 26, 276, 26);
    m_editButton = WABMetalOnOffButton::quickEditMetalButton().release();
    m_editButton->setParent(bar);
    m_editButton->move(4, 26 - 2 - m_editButton->height());
    m_editButton->setToolTip(WABPluginString("Quick Edit Project"));
    m_editButton->setEnabled(false);
    connect(m_editButton, &QAbstractButton::clicked, this, [this] { quickEdit(m_editButton); });
    return bar;
}

WABProjectDetailsViewController::Page WABProjectDetailsViewController::currentPage() const
{
    return Page(m_tabs->currentIndex());
}

QWidget *WABProjectDetailsViewController::pageWidget(Page page) const
{
    return m_tabs->widget(int(page));
}

void WABProjectDetailsViewController::showPage(Page page)
{
    m_tabs->setCurrentIndex(int(page));
}

WABProject *WABProjectDetailsViewController::owner() const
{
    return m_owner;
}

WABProject *WABProjectDetailsViewController::editedOwner() const
{
    return m_editedOwner;
}

void WABProjectDetailsViewController::setOwner(WABProject *project)
{
    m_owner = project;
    m_projectDetailsView->setObject(project);
}

void WABProjectDetailsViewController::setEditedOwner(WABProject *project)
{
    m_editedOwner = project;
    m_projectDetailsView->setEditedObject(project);
}

bool WABProjectDetailsViewController::isQuickEditing() const
{
    return m_projectDetailsView->isEdited();
}

void WABProjectDetailsViewController::setEditButtonEnabled(bool enabled)
{
    m_editButton->setEnabled(enabled);
    m_editButton->update();
}

void WABProjectDetailsViewController::observeSelectionOf(platform::ArrayController *controller)
{
    disconnect(m_selectionObservation);
    if (!controller)
        return;
    m_selectionObservation = connect(controller, &platform::ArrayController::selectionChanged, this, [this, controller] {
        QList<WABProject *> selected;
        for (const QVariant &object : controller->selectedObjects()) {
            if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
                selected.append(project);
        }
        selectionDidChange(selected);
    });
}

void WABProjectDetailsViewController::selectionDidChange(const QList<WABProject *> &selected)
{
    if (isQuickEditing())
        return;
    WTKDetailsView *inner = m_projectDetailsView->detailsView();
    inner->lockTracking();
    if (selected.size() == 1 && selected.first() == m_owner) {
        inner->unlockTracking();
        return;
    }
    setOwner(nullptr);
    unbindDetailsView();
    inner->setEdited(false);
    inner->setLastFieldString(QString());
    setEditButtonEnabled(false);
    if (selected.size() == 1) {
        showPage(Page::Details);
        setOwner(selected.first());
        bindDetailsViewToObject(selected.first());
        if (auto *title = m_projectDetailsView->viewForKey(QStringLiteral("summary"))) {
            if (auto *row = qobject_cast<WTKRowView *>(title->parentWidget()); row && row->leftControl())
                row->leftControl()->hide();
        }
        for (const char *key : {"priority", "status", "category"}) {
            if (QWidget *control = m_projectDetailsView->viewForKey(QString::fromLatin1(key))) {
                if (auto *row = qobject_cast<WTKRowView *>(control->parentWidget()))
                    row->setAlwaysEdited(true);
                if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(control))
                    popUp->setReallyEnabled(true);
            }
        }
        // An always-edited row is laid out even while it holds no value.
        inner->adjustSubviews();
        setEditButtonEnabled(true);
        inner->unlockTracking();
    } else {
        showPage(selected.isEmpty() ? Page::None : Page::Multi);
    }
}

void WABProjectDetailsViewController::displayOwners(const QList<WABProject *> &projects)
{
    WTKDetailsView *inner = m_projectDetailsView->detailsView();
    if (projects.size() == 1) {
        showPage(Page::Details);
        unbindDetailsView();
        setOwner(projects.first());
        bindDetailsViewToObject(projects.first());
        inner->unlockTracking();
        setEditButtonEnabled(true);
        return;
    }
    showPage(projects.isEmpty() ? Page::None : Page::Multi);
    setOwner(nullptr);
    unbindDetailsView();
    inner->lockTracking();
    setEditButtonEnabled(false);
}

void WABProjectDetailsViewController::displayOwnerIfNecessary(WABProject *project)
{
    if (project && project == m_owner)
        displayOwners({project});
}

void WABProjectDetailsViewController::bindDetailsViewToObject(WABProject *project)
{
    if (!project)
        return;
    unbindDetailsView();
    m_boundProject = project;
    const QVariant object = QVariant::fromValue<QObject *>(project);
    auto bind = [&](QObject *control, const QString &keyPath, const QString &transformer = {},
                    bool readOnly = false, const QVariant &nullPlaceholder = {}) -> platform::Binder * {
        if (!control)
            return nullptr;
        const QByteArray property = valueProperty(control);
        if (property.isEmpty())
            return nullptr;
        platform::BinderOptions options;
        options.transformerName = transformer;
        options.readOnly = readOnly;
        options.nullPlaceholder = nullPlaceholder;
        m_bindings.append({control, property});
        return platform::Binder::bind(control, property.constData(), object, keyPath, options);
    };
    const WABProjectDetailsView *view = m_projectDetailsView;
    auto control = [view](const char *key) { return view->viewForKey(QString::fromLatin1(key)); };

    bind(control("summary"), QStringLiteral("summary"));
    bind(control("note"), QStringLiteral("note"));
    bind(control("location"), QStringLiteral("location"));
    // A project without a link says so, greyed, in place of the link.
    bind(control("url"), QStringLiteral("url"), {}, false, WABPluginString("no url"));
    if (auto *urlButton = qobject_cast<QAbstractButton *>(control("url")))
        m_manualBindings.append(connect(urlButton, &QAbstractButton::clicked, this, [this] { urlRowActivated(); }));
    bind(control("process"), QStringLiteral("process"), QStringLiteral("WABProjectProcessValueTransformer"), true);
    // What the text rows show while the project has no value there.
    for (const auto &[key, text] : WABProjectDetailsViewController::textRowPlaceholders()) {
        if (auto *field = qobject_cast<WTKARTextField *>(control(key.toLatin1().constData())))
            field->setExampleString(text);
    }
    bind(control("dtstamp"), QStringLiteral("dtstamp"), QStringLiteral("WABProjectRelativeDateValueTransformer"),
         true);
    if (bind(control("priority"), QStringLiteral("priority"))) {
        // After the binding: the value is the project's when the slot runs.
        QObject *slider = control("priority");
        const QMetaObject *meta = slider->metaObject();
        const int property = meta->indexOfProperty("priority");
        const int slot = metaObject()->indexOfSlot("priorityActivated()");
        if (property >= 0 && meta->property(property).hasNotifySignal() && slot >= 0)
            m_manualBindings.append(
                connect(slider, meta->property(property).notifySignal(), this, metaObject()->method(slot)));
    }
    // The text beside the slider names the priority ("High Priority").
    bind(view->priorityTextField(), QStringLiteral("priority"), QStringLiteral("WBRKPriorityValueTransformer"), true);
    if (QWidget *percent = control("percentComplete")) {
        bind(percent, QStringLiteral("percentComplete"));
        percent->setEnabled(!project->automaticPercentComplete());
    }

    // The date rows: day, month and year fields rebuilt through the row, and
    // the start's and due date's boxes, which tick a date on and off.
    for (const char *key : kProjectDateKeys)
        WTKBindDateRow(qobject_cast<WTKLabelDateRowView *>(control(key)), project, QString::fromLatin1(key), std::nullopt,
                       true);
    // After the binding: the date is set or cleared when the hook runs.
    for (const auto &[key, hook] : {std::pair{"dtstart", &WABProjectDetailsViewController::dtstartActivated},
                                    std::pair{"dtend", &WABProjectDetailsViewController::dueActivated}}) {
        auto *row = qobject_cast<WTKLabelDateRowView *>(control(key));
        if (row && row->checkBoxButton())
            m_manualBindings.append(
                connect(row->checkBoxButton(), &QAbstractButton::clicked, this, [this, hook = hook] { (this->*hook)(); }));
    }

    // The status pop-up lists the statuses and writes the chosen code back.
    if (auto *status = qobject_cast<WTKDetailsPopUpButton *>(control("status"))) {
        QMenu *menu = status->menu();
        menu->clear();
        const QVariantList entries = WABProjectStatusArrayController::statusEntries();
        for (const QVariant &entry : entries)
            menu->addAction(entry.toMap().value(QStringLiteral("displayValue")).toString());
        // After the pop-up selected the item chosen.
        m_manualBindings.append(connect(status, &WTKDetailsPopUpButton::itemChosen, this, [this, entries](int index) {
            if (index < 0 || index >= entries.size())
                return;
            statusPopUpActivated(entries.at(index).toMap().value(QStringLiteral("value")).toInt());
            refreshManualRows();
        }));
    }
    m_manualBindings.append(connect(project, &platform::ManagedObject::valueChanged, this, [this](const QString &key) {
        static const QStringList shownByHand{QStringLiteral("status"), QStringLiteral("dtend"),
                                             QStringLiteral("automaticPercentComplete"), QStringLiteral("imageData"),
                                             QStringLiteral("image"), QStringLiteral("categories"),
                                             QStringLiteral("primaryCategoryId")};
        if (shownByHand.contains(key))
            refreshManualRows();
    }));
    refreshManualRows();

    if (WABProjectCustomValueSetRowView *fields = m_projectDetailsView->customFieldsRow())
        fields->bindCustomFields(project);

    m_projectDetailsView->setEdited(false);
    // Each project is shown from its top.
    if (WTKScrollView *scroll = m_projectDetailsView->scrollView())
        scroll->verticalScrollBar()->setValue(0);
}

void WABProjectDetailsViewController::urlRowActivated()
{
    WABProject *shown = m_boundProject;
    if (!shown)
        return;
    if (m_projectDetailsView->isEdited()) {
        // The edit's copy takes it, kept or dropped with the rest of the edit.
        bool ok = false;
        const QString text = QInputDialog::getText(m_projectDetailsView->window(), WABPluginString("URL"),
                                                   WABPluginString("URL"), QLineEdit::Normal, shown->url(), &ok);
        if (ok)
            shown->setUrl(text.trimmed());
        return;
    }
    const QUrl address = QUrl::fromUserInput(shown->url().trimmed());
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    if (shown->url().trimmed().isEmpty() || !address.isValid() || !schemes.contains(address.scheme().toLower()))
        return;
    if (m_urlOpener)
        m_urlOpener(address);
    else
        QDesktopServices::openUrl(address);
}

void WABProjectDetailsViewController::statusPopUpActivated(int status)
{
    if (WABProject *target = m_editedOwner ? m_editedOwner.data() : m_boundProject.data())
        target->setStatus(status);
}

void WABProjectDetailsViewController::refreshManualRows()
{
    WABProject *project = m_boundProject;
    if (!project)
        return;
    if (auto *status = qobject_cast<WTKDetailsPopUpButton *>(m_projectDetailsView->viewForKey(QStringLiteral("status")))) {
        const QVariantList entries = WABProjectStatusArrayController::statusEntries();
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).toMap().value(QStringLiteral("value")).toInt() == project->status())
                status->selectItemAtIndex(i);
        }
        status->setTitle(WABHumanReadableProjectStatus(project->status()));
    }
    // The banner tells the project's own due text: none for a project that
    // is delayed, completed, on hold or cancelled, late or not.
    if (WABProjectOverDueRowView *banner = m_projectDetailsView->overDueRow())
        banner->setText(project->overduedescription(m_clock ? m_clock() : QDateTime::currentDateTime()));
    // The warning shows for a passed due date unless the project is
    // delayed, completed, on hold or cancelled.
    if (QWidget *warning = m_projectDetailsView->viewForKey(QStringLiteral("WarningDue"))) {
        const bool statusHides = WABWarningStatusValueTransformer().transformedValue(project->status()).toBool();
        const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
        warning->setVisible(isPastDue(now, project->dtend()) && !statusHides);
    }
    if (QWidget *percent = m_projectDetailsView->viewForKey(QStringLiteral("percentComplete")))
        percent->setEnabled(!project->automaticPercentComplete());
    // The title row's picture and its reflection show the project's image.
    if (QWidget *title = m_projectDetailsView->viewForKey(QStringLiteral("summary"))) {
        if (auto *row = qobject_cast<WTKIdentityRowView *>(title->parentWidget())) {
            const QImage image = project->image();
            row->imageView()->setImage(image);
            if (row->reflectImageView())
                row->reflectImageView()->setImage(image);
        }
    }
    menuNeedsUpdate();
}

platform::ArrayController *WABProjectDetailsViewController::categoryController() const
{
    return m_categoryController;
}

void WABProjectDetailsViewController::setCategoryController(platform::ArrayController *projectCategories)
{
    disconnect(m_categoryWatch);
    m_categoryController = projectCategories;
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(m_projectDetailsView->viewForKey(QStringLiteral("category")));
    if (!popUp)
        return;
    if (!m_categoryPopUpWired) {
        m_categoryPopUpWired = true;
        WABCategoryPopUp::connect(
            popUp, this,
            [this](const QString &uniqueId) {
                categoryPopUpActivated(uniqueId);
                menuNeedsUpdate();
            },
            [this] { menuNeedsUpdate(); });
    }
    if (projectCategories)
        m_categoryWatch = connect(projectCategories, &platform::ArrayController::arrangedObjectsChanged, this,
                                  &WABProjectDetailsViewController::menuNeedsUpdate);
    menuNeedsUpdate();
}

void WABProjectDetailsViewController::categoryPopUpActivated(const QString &uniqueId)
{
    if (WABProject *target = m_editedOwner ? m_editedOwner.data() : m_boundProject.data())
        target->setPrimaryCategoryId(uniqueId);
}

void WABProjectDetailsViewController::menuNeedsUpdate()
{
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(m_projectDetailsView->viewForKey(QStringLiteral("category")));
    if (!popUp)
        return;
    QList<WABCategoryPopUp::Item> items;
    if (m_categoryController) {
        for (const QVariant &category : m_categoryController->arrangedObjects())
            items << WABCategoryPopUp::Item{platform::valueForKey(category, QStringLiteral("uniqueId")).toString(),
                                            platform::valueForKey(category, QStringLiteral("name")).toString(),
                                            platform::valueForKey(category, QStringLiteral("image")).value<QImage>()};
    }
    const WABProject *project = m_editedOwner ? m_editedOwner.data() : m_boundProject.data();
    WABCategoryPopUp::fill(popUp, items, project ? projectCategoryIds(*project, items) : QSet<QString>(),
                           project ? project->primaryCategoryId() : QString());
}

void WABProjectDetailsViewController::unbindDetailsView()
{
    for (const auto &binding : std::as_const(m_bindings)) {
        if (binding.first)
            platform::Binder::unbind(binding.first, binding.second.constData());
    }
    m_bindings.clear();
    for (const char *key : kProjectDateKeys)
        WTKUnbindDateRow(qobject_cast<WTKLabelDateRowView *>(m_projectDetailsView->viewForKey(QString::fromLatin1(key))));
    for (const QMetaObject::Connection &connection : std::as_const(m_manualBindings))
        disconnect(connection);
    m_manualBindings.clear();
    if (WABProjectCustomValueSetRowView *fields = m_projectDetailsView->customFieldsRow())
        fields->unbindCustomFields();
    m_boundProject.clear();
}

void WABProjectDetailsViewController::quickEdit(QObject *)
{
    m_projectDetailsView->quickEdit();
    if (isQuickEditing())
        setEditedOwner(m_owner);
    else
        setEditedOwner(nullptr);
    m_editButton->setChecked(isQuickEditing());
    m_titledPane->setEdited(isQuickEditing());
}

void WABProjectDetailsViewController::finishEditing()
{
    if (isQuickEditing())
        quickEdit(this);
}

void WABProjectDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    unbindDetailsView();
    setEditedOwner(nullptr);
    m_projectDetailsView->setEdited(false);
    m_titledPane->setTitle(WABPluginString("Details"));
    m_titledPane->setEdited(false);
    m_editButton->setChecked(false);
    m_editButton->update();
}

QList<bool> WABProjectDetailsViewController::categoryMarks(const QStringList &itemCategoryIds,
                                                           const QStringList &projectCategoryIds)
{
    return WABCategoryPopUp::marks(itemCategoryIds, QSet<QString>(projectCategoryIds.begin(), projectCategoryIds.end()));
}

void WABProjectDetailsViewController::setImageViewState(bool state)
{
    m_imageViewState = state;
    if (auto *title = m_projectDetailsView->viewForKey(QStringLiteral("summary"))) {
        if (auto *row = qobject_cast<WTKIdentityRowView *>(title->parentWidget()))
            row->imageView()->setAddButtonEnabled(state);
    }
}

QImage WABProjectDetailsViewController::squareCrop(const QImage &image)
{
    return WTKPictureTaker::centredSquare(image);
}

void WABProjectDetailsViewController::addPhotoActivated()
{
    if (!isQuickEditing())
        return;
    m_pictureHasChanged = true;
    if (!m_imageViewState)
        return;
    QWidget *parent = m_projectBorderView->window();
    const QImage chosen = m_pictureChooser ? m_pictureChooser(parent) : WABChoosePictureFile(parent);
    if (chosen.isNull()) {
        m_imageViewState = true;
        return;
    }
    const WTKPictureTaker::Result result = WTKPictureTaker::run(chosen, parent);
    if (result.returnCode == 1)
        setCroppedImage(result.image);
    m_imageViewState = true;
}

void WABProjectDetailsViewController::removePhotoActivated()
{
    m_pictureHasChanged = true;
    if (m_editedOwner)
        m_editedOwner->setImage(QImage());
    if (auto *title = m_projectDetailsView->viewForKey(QStringLiteral("summary"))) {
        if (auto *row = qobject_cast<WTKIdentityRowView *>(title->parentWidget())) {
            row->imageView()->setImage(QImage());
            if (row->reflectImageView())
                row->reflectImageView()->setImage(QImage());
            row->imageView()->setRemoveButtonEnabled(false);
        }
    }
}

void WABProjectDetailsViewController::pictureTakerDidEnd(int returnCode, const QImage &image)
{
    if (returnCode == 1 && isQuickEditing())
        setCroppedImage(image);
    m_imageViewState = true;
}

void WABProjectDetailsViewController::setCroppedImage(const QImage &image)
{
    if (m_editedOwner)
        m_editedOwner->setImage(image.isNull() ? QImage() : image);
    m_pictureHasChanged = true;
    if (auto *title = m_projectDetailsView->viewForKey(QStringLiteral("summary"))) {
        if (auto *row = qobject_cast<WTKIdentityRowView *>(title->parentWidget())) {
            row->imageView()->setImage(image);
            if (row->reflectImageView())
                row->reflectImageView()->setImage(image);
            row->imageView()->setAddButtonEnabled(true);
            row->imageView()->setRemoveButtonEnabled(true);
        }
    }
    m_imageViewState = true;
}

void WABProjectDetailsViewController::searchMapActivated()
{
    QString street;
    if (auto *location = m_projectDetailsView->viewForKey(QStringLiteral("location")))
        street = location->property("objectValue").toString();
    WABSearchMapAddress(street);
}

QString WABProjectDetailsViewController::windowTitle() const
{
    if (m_owner && !m_owner->summary().isEmpty())
        return m_owner->summary();
    return WABPluginString("No Project Title");
}

QList<std::pair<QString, QString>> WABProjectDetailsViewController::textRowPlaceholders()
{
    return {{QStringLiteral("summary"), WABPluginString("Project Title")},
            {QStringLiteral("note"), WABPluginString("Comments")},
            {QStringLiteral("location"), WABPluginString("Location")},
            {QStringLiteral("process"), WABPluginString("Process")}};
}
