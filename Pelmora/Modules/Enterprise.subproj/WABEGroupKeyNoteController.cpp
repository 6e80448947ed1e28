#include "WABEGroupKeyNoteController.h"

#include "WABEGroupEditionController.h"
#include "WABEnterpriseGroupController.h"
#include "WABEGroupEditionRules.h"
#include "WABEGroupTickedMenuDelegate.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKMultiValue.h"
#include "WCKOrganizationGroup.h"

#include "WABMetalOnOffButton.h"
#include "WTKBorderView.h"
#include "WTKReflectImageView.h"

#include "WFKImageAdditions.h"

#include "WFKRelativeDateFormatter.h"

#include "WABSourceListDelegate.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/ui/WindowEdited.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>

namespace {

QString kitString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WABKStrings"));
}

// The rows of the read view, top to bottom.
const QStringList &detailProperties()
{
    static const QStringList properties{
        platform::kABOrganizationProperty, kWCKDivisionProperty,   platform::kABModificationDateProperty,
        kWCKCategoryProperty,             kWCKIndustryProperty,
        kWCKRegionProperty,               kWCKTerritoryProperty,  kWCKSicProperty,           kWCKAPEProperty,
        kWCKBankNumberProperty,           kWCKVATNumberProperty,  kWCKCustomerNumberProperty, kWCKStockProperty,
        kWCKEmployeesProperty,            platform::kABPhoneProperty, platform::kABAddressProperty,
        platform::kABNoteProperty};
    return properties;
}

// A row's text: plain values as they are, lists one entry a line.
QString rowText(WCKOrganizationGroup *group, const QString &property)
{
    const QVariant value = group->valueForProperty(property);
    // The last change: "Today", "Yesterday" or the short date, without the time.
    if (property == platform::kABModificationDateProperty) {
        const QDateTime when = value.toDateTime();
        return when.isValid() ? WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(when)
                              : QString();
    }
    if (const auto list = WCKMultiValue::fromVariant(value)) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) {
            const QVariant entry = list->valueAtIndex(i);
            if (entry.typeId() == QMetaType::QVariantMap) {
                QStringList parts;
                for (const QVariant &part : entry.toMap())
                    if (!part.toString().isEmpty())
                        parts << part.toString();
                lines << parts.join(QStringLiteral(", "));
            } else {
                lines << entry.toString();
            }
        }
        return lines.join(QLatin1Char('\n'));
    }
    return value.toString();
}

// The rows that always show, with their example greyed while empty: the
// identity's two fields, the enterprise category, the industry and the note.
QString exampleOf(const QString &property)
{
    if (property == platform::kABOrganizationProperty)
        return abString("Organization Name");
    if (property == kWCKDivisionProperty)
        return abString("Department");
    if (property == kWCKCategoryProperty || property == kWCKIndustryProperty || property == platform::kABNoteProperty)
        return WCKLocalizedPropertyOrLabel(property);
    return {};
}

constexpr int kPictureSide = 56;

// The example picture of an enterprise without a logo: an office block in
// light greys, to be dragged over with a logo.
QImage exampleOrganizationImage()
{
    QImage image(kPictureSide, kPictureSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(175, 175, 180), 1.5));
    painter.setBrush(QColor(228, 228, 232));
    painter.drawRoundedRect(QRectF(14.5, 6.5, 27, 47), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 192, 200));
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(QRectF(19 + col * 7, 11 + row * 6.5, 4, 4));
    painter.drawRect(QRectF(25, 46, 6, 7.5));
    return image;
}

// The picture well: the logo (or the example) fitted in its square, and
// under it the reflection of its lower part.
QPixmap pictureWithReflection(const QImage &picture)
{
    const QImage fitted = picture.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage reflection = WFKImageAdditions::reflectedImageWithAmountReflected(fitted, WTKReflectImageCell::kReflectedFraction);
    QImage well(kPictureSide, kPictureSide + reflection.height(), QImage::Format_ARGB32_Premultiplied);
    well.fill(Qt::transparent);
    QPainter painter(&well);
    const int x = (kPictureSide - fitted.width()) / 2;
    const int y = kPictureSide - fitted.height();
    painter.drawImage(x, y, fitted);
    painter.drawImage(x, kPictureSide, reflection);
    return QPixmap::fromImage(well);
}

} // namespace

WABEGroupKeyNoteController::WABEGroupKeyNoteController(bool, QObject *parent)
    : QObject(parent)
{
    m_window = new QWidget(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("WABEGroupKeyNoteWindow"));
    m_window->resize(400, 400);
    m_window->setMinimumSize(400, 400);
    m_window->setWindowIcon(QIcon(QPixmap::fromImage(WABSourceListDelegate::iconImage(QStringLiteral("EnterGroup16"), QColor()))));
    m_window->installEventFilter(this);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(m_window);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("WABEGroupDetailsView"));
    // A grid, not a form layout: rows come and go with their values.
    m_detailsForm = new QGridLayout(m_details);
    m_detailsForm->setColumnStretch(1, 1);
    // The labels' column is 90 points wide.
    m_detailsForm->setColumnMinimumWidth(0, 90);
    m_detailsForm->setRowStretch(int(detailProperties().size()) + 1, 1);
    m_picture = new QLabel(m_details);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(kPictureSide, kPictureSide + qRound(kPictureSide * WTKReflectImageCell::kReflectedFraction));
    m_picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_detailsForm->addWidget(m_picture, 0, 2, 4, 1, Qt::AlignTop);
    int row = 0;
    for (const QString &property : detailProperties()) {
        if (property == kWCKCategoryProperty) {
            // The record categories: the primary one can be changed here.
            auto *label = new QLabel(WCKLocalizedPropertyOrLabel(kWCKLabelProperty), m_details);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_categoryPopUp = new QComboBox(m_details);
            m_categoryPopUp->setObjectName(kWCKLabelProperty);
            // Its menu ticks each of the group's categories.
            m_categoryPopUp->setItemDelegate(new WABEGroupTickedMenuDelegate(m_categoryPopUp));
            connect(m_categoryPopUp, &QComboBox::activated, this,
                    [this] { choosePrimaryCategory(m_categoryPopUp->currentData().toString()); });
            m_detailsForm->addWidget(label, row, 0);
            m_detailsForm->addWidget(m_categoryPopUp, row, 1);
            ++row;
        }
        // Phones and addresses head their lists as sections.
        const QString title = property == platform::kABPhoneProperty     ? kitString("Phones")
                              : property == platform::kABAddressProperty ? kitString("Addresses")
                                                                         : WCKLocalizedPropertyOrLabel(property);
        auto *label = new QLabel(title, m_details);
        label->setObjectName(property + QStringLiteral(".label"));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *value = new QLabel(m_details);
        value->setObjectName(property);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_detailsForm->addWidget(label, row, 0);
        m_detailsForm->addWidget(value, row, 1);
        ++row;
    }
    scroll->setWidget(m_details);
    m_stack->addWidget(scroll);
    layout->addWidget(m_stack, 1);
    auto *bar = new QWidget(m_window);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(5, 0, 5, 3);
    m_origin = new QLabel(abString("Local Enterprise Group"), bar);
    // The shared metal Edit toggle of the cards: lit while the card edits.
    m_editButton = WABMetalOnOffButton::editMetalButton().release();
    m_editButton->setParent(bar);
    m_editButton->setToolTip(abString("Edit Enterprise Group"));
    connect(m_editButton, &QAbstractButton::clicked, this, [this] {
        toggleEdition();
        m_editButton->setState(m_editing);
    });
    barLayout->addWidget(m_origin, 1);
    barLayout->addWidget(m_editButton);
    layout->addWidget(bar);
    // The window's Save: only in edit mode with unsaved changes.
    auto *save = new QShortcut(QKeySequence::Save, m_window);
    save->setObjectName(QStringLiteral("saveDocument"));
    connect(save, &QShortcut::activated, this, [this] {
        if (m_editing && m_window->isWindowModified())
            saveDocument();
    });
}

WABEGroupKeyNoteController::~WABEGroupKeyNoteController()
{
    m_editor.reset();
    delete m_window.data();
}

void WABEGroupKeyNoteController::setDisplayedGroup(WCKOrganizationGroup *group)
{
    if (m_unsaved && group != m_unsaved.get())
        m_unsaved.reset();
    m_group = group;
    fillDetails();
}

void WABEGroupKeyNoteController::setUnsavedGroup(std::unique_ptr<WCKOrganizationGroup> group)
{
    WCKOrganizationGroup *record = group.get();
    m_unsaved = std::move(group);
    setDisplayedGroup(record);
}

QPixmap WABEGroupKeyNoteController::shownPicture() const
{
    return m_picture ? m_picture->pixmap() : QPixmap();
}

bool WABEGroupKeyNoteController::editionButtonState() const
{
    return m_editButton && m_editButton->state();
}

bool WABEGroupKeyNoteController::showsExamplePicture() const
{
    return m_picture && m_picture->property("examplePicture").toBool();
}

void WABEGroupKeyNoteController::fillCategoryPopUp()
{
    const QSignalBlocker quiet(m_categoryPopUp);
    m_categoryPopUp->clear();
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (!categories)
        return;
    for (WABCategory *category : categories->categoriesContainingType(WABCategory::groupCategoryType, true))
        m_categoryPopUp->addItem(QPixmap::fromImage(category->image()), category->name(), category->uniqueId());
    const int index = m_categoryPopUp->findData(m_group->primaryCategoryId());
    m_categoryPopUp->setCurrentIndex(index < 0 ? 0 : index);
    WABEGroupTickedMenuDelegate::tickChosen(m_categoryPopUp, m_group->categoryIds());
}

void WABEGroupKeyNoteController::choosePrimaryCategory(const QString &categoryId)
{
    if (!m_group || categoryId.isEmpty())
        return;
    const QSet<QString> old = m_group->categoryIds();
    const QString primary = m_group->primaryCategoryId();
    const WABEGroupEditionRules::CategoryChoice choice = WABEGroupEditionRules::chooseCategory(
        {old.isEmpty() ? QSet<QString>{WABCategory::noneUniqueId} : old,
         primary.isEmpty() ? WABCategory::noneUniqueId : primary},
        categoryId, WABCategory::noneUniqueId);
    WABEGroupEditionRules::storeCategoryChoice(*m_group, choice, WABCategory::noneUniqueId);
    // A group not stored yet keeps the choice until the card saves it.
    if (!m_unsaved) {
        if (WABEnterpriseGroupController *store = WABEnterpriseGroupController::sharedInstance())
            store->save();
        if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
            book->save();
    }
    fillCategoryPopUp();
}

void WABEGroupKeyNoteController::fillDetails()
{
    if (!m_group)
        return;
    const QString name = m_group->valueForProperty(platform::kABOrganizationProperty).toString();
    m_window->setWindowTitle((name.isEmpty() ? abString("No Organization Name") : name) + QStringLiteral("[*]"));
    for (const QString &property : detailProperties()) {
        auto *value = m_details->findChild<QLabel *>(property);
        const QString text = rowText(m_group, property);
        // Empty rows hide, except those with an example, which they show greyed.
        const QString example = exampleOf(property);
        const bool placeholder = text.isEmpty() && !example.isEmpty();
        value->setText(placeholder ? example : text);
        value->setForegroundRole(placeholder ? QPalette::PlaceholderText : QPalette::WindowText);
        value->setProperty("placeholderShown", placeholder);
        const bool shown = !example.isEmpty() || !text.isEmpty();
        value->setVisible(shown);
        if (auto *label = m_details->findChild<QLabel *>(property + QStringLiteral(".label")))
            label->setVisible(shown);
    }
    QImage logo;
    const QByteArray image = m_group->imageData();
    const bool hasLogo = !image.isEmpty() && logo.loadFromData(image) && !logo.isNull();
    m_picture->setPixmap(pictureWithReflection(hasLogo ? logo : exampleOrganizationImage()));
    m_picture->setProperty("examplePicture", !hasLogo);
    fillCategoryPopUp();
}

QString WABEGroupKeyNoteController::shownValue(const QString &property) const
{
    const auto *value = m_details->findChild<QLabel *>(property);
    return value && !value->property("placeholderShown").toBool() ? value->text() : QString();
}

void WABEGroupKeyNoteController::editGroup()
{
    if (!m_editing)
        toggleEdition();
    m_editButton->setState(true);
}

void WABEGroupKeyNoteController::saveDocument()
{
    if (m_editing)
        toggleEdition();
    m_editButton->setState(false);
}

void WABEGroupKeyNoteController::discardEdits()
{
    platform::setWindowEdited(m_window, false);
    saveDocument();
}

void WABEGroupKeyNoteController::toggleEdition()
{
    if (!m_group)
        return;
    // A change of size still running ends first.
    finishResize();
    if (!m_editing) {
        m_editing = true;
        m_oldFrame = m_window->geometry();
        m_editor = std::make_unique<WABEGroupEditionController>(m_templateFolder);
        connect(m_editor.get(), &WABEGroupEditionController::edited, m_window, [this] { platform::setWindowEdited(m_window, true); });
        connect(m_editor.get(), &WABEGroupEditionController::titleChanged, m_window,
                [this](const QString &title) { m_window->setWindowTitle(title + QStringLiteral("[*]")); });
        m_editor->loadFromGroup(m_group);
        QWidget *form = m_editor->editionView();
        // The window takes the form's size and keeps it while editing.
        const QSize formSize = form->size();
        m_stack->addWidget(form);
        resizeWindow(QSize(formSize.width(), formSize.height() + m_origin->height() + 5), form, [this] {
            if (m_editor) {
                m_editor->groupNameTextField()->setFocus();
                m_editor->groupNameTextField()->selectAll();
            }
        });
        return;
    }
    // A group that could not be stored stays in edit mode with its changes.
    if (m_window->isWindowModified() && !save())
        return;
    m_editing = false;
    platform::setWindowEdited(m_window, false);
    fillDetails();
    // The editor goes once the card is back in its place.
    resizeWindow(m_oldFrame.size(), m_stack->widget(0), [this] {
        if (!m_editing)
            m_editor.reset();
    });
}

void WABEGroupKeyNoteController::makeLoadingView()
{
    if (m_loading)
        return;
    auto *loading = new WTKBorderView;
    loading->setObjectName(QStringLiteral("egroupLoadingView"));
    loading->setBorderMode(WTKBorderFillMode);
    loading->setBackgroundColor(Qt::white);
    loading->resize(350, 100);
    auto *layout = new QVBoxLayout(loading);
    auto *label = new QLabel(abString("Loading..."), loading);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(18);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 170, 170));
    label->setPalette(palette);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    m_loading = loading;
    m_stack->addWidget(loading);
}

void WABEGroupKeyNoteController::resizeWindow(const QSize &size, QWidget *view, std::function<void()> done)
{
    const bool editing = m_editing;
    m_afterResize = [this, size, view = QPointer<QWidget>(view), editing, done = std::move(done)] {
        if (view)
            m_stack->setCurrentWidget(view);
        if (editing) {
            m_window->setFixedSize(size);
        } else {
            m_window->setMinimumSize(400, 400);
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_window->resize(size);
        }
        if (done)
            done();
    };
    if (!m_window->isVisible() || m_resizeDuration <= 0 || m_window->size() == size) {
        finishResize();
        return;
    }
    makeLoadingView();
    m_stack->setCurrentWidget(m_loading);
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_window->size());
    animation->setEndValue(size);
    animation->setDuration(m_resizeDuration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, m_window,
            [this](const QVariant &value) { m_window->setFixedSize(value.toSize()); });
    connect(animation, &QVariantAnimation::finished, this, &WABEGroupKeyNoteController::finishResize);
    m_resize = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WABEGroupKeyNoteController::finishResize()
{
    if (m_resize) {
        QVariantAnimation *animation = m_resize;
        m_resize = nullptr;
        animation->disconnect(this);
        animation->stop();
    }
    if (std::function<void()> after = std::exchange(m_afterResize, {}))
        after();
}

bool WABEGroupKeyNoteController::isResizing() const
{
    return m_resize != nullptr;
}

QWidget *WABEGroupKeyNoteController::shownView() const
{
    return m_stack ? m_stack->currentWidget() : nullptr;
}

bool WABEGroupKeyNoteController::storeNewGroup()
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const WCKRecordPtr group = m_group->groupRef();
    bool stored = false;
    // Through the contacts module's outline when it runs, else straight into the book.
    if (QObject *list = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"))) {
        QObject *groups = nullptr;
        QMetaObject::invokeMethod(list, "groupController", Qt::DirectConnection, Q_RETURN_ARG(QObject *, groups));
        if (groups)
            QMetaObject::invokeMethod(groups, "addGroupFromEGroupToAddressBook", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, stored), Q_ARG(WCKRecordPtr, group));
    }
    if (!stored && book)
        stored = book->recordForUniqueId(group->uniqueId()) || book->addRecord(m_group->groupRef());
    if (!stored)
        return false;
    if (m_unsaved) {
        WABEnterpriseGroupController *store = WABEnterpriseGroupController::sharedInstance();
        if (!store)
            return false;
        store->addEnterpriseGroup(std::move(m_unsaved));
    }
    return true;
}

bool WABEGroupKeyNoteController::save()
{
    // A failed write is told, and the card stays in edit mode with its
    // changes so that the save can be tried again.
    const auto failed = [this] {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Critical;
        request.messageText = abString("The enterprise group could not be saved.");
        platform::Alert::run(request, m_window);
        return false;
    };
    m_editor->saveToGroup(m_group);
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const bool isNew = m_unsaved || (book && !book->recordForUniqueId(m_group->uniqueId()));
    if (isNew && !storeNewGroup())
        return failed();
    m_editor->didSaveToGroup(m_group);
    WABEnterpriseGroupController *store = WABEnterpriseGroupController::sharedInstance();
    const bool stored = store && store->save();
    const bool booked = !book || book->save();
    if (!stored || !booked)
        return failed();
    Q_EMIT saved(m_group->uniqueId());
    return true;
}

bool WABEGroupKeyNoteController::windowShouldClose()
{
    if (!m_window->isWindowModified())
        return true;
    platform::AlertRequest request;
    request.messageText = abString("Do you want to save the changes you made to the enterprise group?");
    request.informativeText = kitString("Your changes will be lost if you don't save them.");
    request.buttons = {kitString("Save"), kitString("Don't Save"), kitString("Cancel")};
    const platform::AlertAnswer answer = platform::Alert::run(request, m_window);
    if (answer.button == 0) {
        // A save that failed keeps the window, in edit mode with its changes.
        saveDocument();
        return !m_editing;
    }
    if (answer.button == 1) {
        discardEdits();
        return true;
    }
    return false;
}

bool WABEGroupKeyNoteController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        if (!windowShouldClose()) {
            event->ignore();
            return true;
        }
        // A closing window takes its final size at once.
        finishResize();
        Q_EMIT windowWillClose(this);
    }
    return QObject::eventFilter(watched, event);
}
