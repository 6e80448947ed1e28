#include "WABKDetailsView.h"
#include "WABKCardLogic.h"

#include "platform/ui/PaletteColors.h"
#include "WABKStrings.h"

#include "WABKAddressesSetRowView.h"
#include "WABKDetailsAccessors.h"
#include "WABKContactSetRows.h"
#include "WABKDatesSetRowView.h"
#include "WABKDetailsLogic.h"
#include "WABKIMSetRowView.h"
#include "WABKIdentityRowView.h"
#include "WTKIdentityImageView.h"
#include "WABKValueTransformers.h"

#include "WCKGlobals.h"
#include "WFKRelativeDateFormatter.h"
#include "WTKARNumericTextFields.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKARTextField.h"
#include "WTKCheckBoxButton.h"
#include "WTKCheckButtonRowView.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKFieldRows.h"
#include "WTKLabelDateRowView.h"
#include "WTKLabelRowView.h"
#include "WTKRatingRowView.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverRows.h"
#include "WTKRolloverLabelButton.h"
#include "WTKScrollView.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSeparatorView.h"
#include "WTKStarSlider.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <QSlider>

using namespace platform;

using namespace WABKDetails;

namespace {


const QString kTemplateChanged = QStringLiteral("WABContactTemplateChangedNotification");

} // namespace

// ---- owner details view

WABKOwnerDetailsView::WABKOwnerDetailsView(WABKDetailsView *owner)
    : m_owner(owner)
{
}

void WABKOwnerDetailsView::resetKeyViews()
{
    if (m_owner)
        m_owner->resetKeyViews();
}

// ---- details view

WABKDetailsView::WABKDetailsView(const QSize &size, QWidget *parent)
    : QWidget(parent)
{
    WABKValueTransformers::registerAll();
    resize(size);
    m_scrollView = new WTKScrollView(this);
    m_scrollView->setGeometry(0, 0, size.width(), size.height());
    m_scrollView->setHorizontalScrollingMode(1);
    m_scrollView->setVerticalScrollingMode(0);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->viewport()->setAutoFillBackground(true);
    QPalette palette = m_scrollView->viewport()->palette();
    palette.setColor(QPalette::Window, platform::backgroundFor(Qt::white, palette));
    m_scrollView->viewport()->setPalette(palette);
    m_detailsView = new WABKOwnerDetailsView(this);
    m_detailsView->resize(size);
    m_scrollView->setWidget(m_detailsView);
}

WABKDetailsView::~WABKDetailsView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void WABKDetailsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adjustSubviews();
}

void WABKDetailsView::setStatusView(QWidget *view)
{
    m_statusView = view;
    if (view)
        view->setParent(this); // hidden: the strip shows itself when it has something to show
    adjustSubviews();
}

void WABKDetailsView::adjustSubviews()
{
    const bool stripShown = m_statusView && !m_statusView->isHidden();
    const int band = stripShown ? qMin(WABKCardLogic::kPresenceBand, height()) : 0;
    if (m_statusView) {
        m_statusView->setGeometry(0, height() - band, width(), band);
        m_statusView->raise();
    }
    m_scrollView->setGeometry(0, 0, width(), height() - band);
}

WABKIdentityRowView *WABKDetailsView::identityRow() const
{
    return qobject_cast<WABKIdentityRowView *>(m_views.value(QStringLiteral("Identity")));
}

void WABKDetailsView::setTemplateAttributes(const std::optional<QStringList> &attributes)
{
    m_attributes = attributes;
    if (WABKIdentityRowView *identity = identityRow())
        identity->setTemplateAttributes(attributes);
}

QList<WABKSetRowView *> WABKDetailsView::setRows() const
{
    QList<WABKSetRowView *> rows;
    for (const auto &group : m_groups)
        rows.append(group.second);
    return rows;
}

WABKSetRowView *WABKDetailsView::setRow(const QString &key) const
{
    return qobject_cast<WABKSetRowView *>(m_views.value(key));
}

void WABKDetailsView::loadIdentityInDetailsView()
{
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kTemplateChanged, nullptr, [this](const platform::Notification &n) { templateChanged(n.object); });
    m_detailsView->addSeparatorView();
    WABKIdentityRowView *identity = WABKDetailsAccessors::addPersonIdentityRowView(m_detailsView);
    m_views.insert(QStringLiteral("Identity"), identity);
    if (m_attributes)
        identity->setTemplateAttributes(m_attributes);
    // The photo well's remove button follows whether it holds a picture.
    WTKIdentityImageView *photo = identity->imageView();
    photoActivated(photo);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(WTKIdentityImageView::changedNotification), photo,
        [photo](const platform::Notification &) { photoActivated(photo); });
    m_detailsView->addSeparatorView();
    WTKCheckButtonRowView *company = m_detailsView->addCheckButtonRowView(WABKLocalized(QStringLiteral("Organization")), 90);
    company->setCanBeEdited(true);
    company->setCanBeHiddenWhenNotEditable(true);
    m_views.insert(QStringLiteral("isCompany"), company->checkBox());
    connect(company->checkBox(), &QAbstractButton::toggled, this, &WABKDetailsView::companyActivated);
}

void WABKDetailsView::photoActivated(WTKIdentityImageView *imageView)
{
    if (imageView)
        imageView->setRemoveButtonEnabled(!imageView->image().isNull());
}

QWidget *WABKDetailsView::addLabelField(const QString &key, const QString &label, const QString &placeholder,
                                        bool editable)
{
    WTKLabelRowView *row = m_detailsView->addLabelRowView(label, placeholder, 90);
    row->setCanBeEdited(editable);
    row->setCanBeHidden(true);
    m_views.insert(key, row->valueField());
    return row->valueField();
}

WABKSetRowView *WABKDetailsView::addGroup(const QString &title, const QString &tip, WABKSetRowView *row,
                                          const QString &key)
{
    // The set row was appended by its factory; its header goes in front of it.
    WTKSectionEnhancedRowView *header = m_detailsView->addSectionWithButtonRowView(WABKLocalized(title));
    header->setCanBeEdited(true);
    header->addButton()->setToolTip(WABKLocalized(tip));
    header->stackUnder(row);
    row->setTitleView(header);
    row->setCurrentTitle(WABKLocalized(title));
    row->setDetailsView(m_detailsView);
    header->setDelegate(row);
    m_views.insert(key, row);
    m_groups.append({key, row});
    return row;
}

void WABKDetailsView::loadDetailsView()
{
    if (m_loaded)
        return;
    m_loaded = true;
    lockDetailsView();
    loadIdentityInDetailsView();
    const auto local = [](const QString &property) { return WCKLocalizedPropertyOrLabel(property); };

    addLabelField(kABModificationDateProperty, local(kABModificationDateProperty), WABKLocalized(QStringLiteral("no date")),
                  false);
    m_detailsView->addSeparatorView();
    WTKRatingRowView *rating = m_detailsView->addRatingRowView(local(kWCKRatingProperty), 90);
    // The rating shows outside edit mode too (none is a rating of no
    // stars); only the template hides its row.
    rating->setCanBeEdited(true);
    m_views.insert(kWCKRatingProperty, rating->stars());
    WTKPopUpButtonRowView *category = m_detailsView->addPopUpButtonRowView(local(kWCKLabelProperty), 90);
    m_views.insert(kWCKLabelProperty, category->popUpButton());

    WTKLabelRowView *projects = m_detailsView->addLabelRowView(WABKLocalized(QStringLiteral("Projects")), {}, 90);
    projects->setMustBeHiddenWhenEdited(true);
    projects->setCanBeHidden(true);
    m_views.insert(QStringLiteral("Projects"), projects->valueField());
    WTKPullDownSelectorRowView *projectEdited =
        m_detailsView->addPullDownSelectorRowView(WABKLocalized(QStringLiteral("Projects")), 90);
    projectEdited->setCanBeEdited(true);
    projectEdited->setMustBeHidden(true);
    m_views.insert(QStringLiteral("ProjectEdited"), projectEdited->popUpButton());

    m_detailsView->addSeparatorView();
    for (const QString &property : {kABNicknameProperty, kWCKIdceeProperty, kABFirstNamePhoneticProperty,
                                    kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty})
        addLabelField(property, local(property), local(property), true);
    addLabelField(kABMaidenNameProperty, local(kABMaidenNameProperty), WABKLocalized(QStringLiteral("no name")), true);

    m_detailsView->addSeparatorView();
    WTKRolloverLabelDateRowView *birthday = m_detailsView->addRolloverDateRowView(local(kABBirthdayProperty), true, 90);
    birthday->setCanBeEdited(true);
    birthday->setCanBeHidden(true);
    m_views.insert(kABBirthdayProperty, birthday);

    m_detailsView->addSeparatorView();
    using namespace WABKDetailsAccessors;
    WTKDetailsView *rows = m_detailsView;
    addGroup(QStringLiteral("Emails"), QStringLiteral("New Email Address"), addEmailsSetRowView(rows),
             kABEmailProperty);
    addGroup(QStringLiteral("Phones"), QStringLiteral("New Phone Number"), addPhonesSetRowView(rows),
             kABPhoneProperty);
    addGroup(QStringLiteral("TabDates"), QStringLiteral("New Date"), addDatesSetRowView(rows), kABOtherDatesProperty);
    addGroup(QStringLiteral("Related Names"), QStringLiteral("New Related Name"), addNamesSetRowView(rows),
             kABRelatedNamesProperty);
    addGroup(QStringLiteral("Addresses"), QStringLiteral("New Address"), addAddressesSetRowView(rows),
             kABAddressProperty);
    addGroup(QStringLiteral("Chat Accounts"), QStringLiteral("New Account"), addIMSetRowView(rows),
             QStringLiteral("chat"));
    addGroup(QStringLiteral("Web Pages"), QStringLiteral("New URL"), addURLSetRowView(rows), kABURLsProperty);
    addGroup(QStringLiteral("Custom Fields"), QStringLiteral("New Custom Value"), addCustomValueSetRowView(rows),
             kWCKCustomFieldProperty);

    WTKSeparatorView *line = m_detailsView->addSeparatorView();
    line->setShowLine(true);
    WTKNoteRowView *note = m_detailsView->addNoteView(local(kABNoteProperty));
    note->setCanBeEdited(true);
    m_views.insert(kABNoteProperty, note->noteField());
    m_detailsView->addSeparatorView();
    for (WABKSetRowView *group : setRows())
        group->setEdited(false);
    unlockDetailsView();
    m_detailsView->adjustSubviewsWidth();
    m_detailsView->adjustSubviews();
}

QWidget *WABKDetailsView::rowForKey(const QString &key) const
{
    QWidget *entry = m_views.value(key);
    if (!entry)
        return nullptr;
    if (qobject_cast<WTKRowView *>(entry))
        return entry;
    for (QWidget *w = entry->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<WTKRowView *>(w))
            return w;
    }
    return nullptr;
}

void WABKDetailsView::bindContact(const WCKPersonPtr &person)
{
    lockDetailsView();
    setObject(person);
    m_companyBound = bool(person);
    if (WABKIdentityRowView *identity = identityRow())
        identity->bind(QStringLiteral("isCompany"), person);
    if (auto *company = qobject_cast<QAbstractButton *>(view(QStringLiteral("isCompany")))) {
        const QSignalBlocker block(company);
        company->setChecked(person && isCompanyFlags(person->valueForProperty(kABPersonFlags).toLongLong()));
    }
    for (const QString &property : {kABNicknameProperty, kWCKIdceeProperty, kABFirstNamePhoneticProperty,
                                    kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty,
                                    kABMaidenNameProperty, kABNoteProperty}) {
        auto *field = qobject_cast<QLineEdit *>(view(property));
        if (!field)
            continue;
        field->disconnect(this);
        field->setText(person ? person->valueForProperty(property).toString() : QString());
        connect(field, &QLineEdit::editingFinished, this, [this, field, property] {
            const WCKPersonPtr target = editedObject() ? editedObject() : object();
            if (target && isEdited() && target->valueForProperty(property).toString() != field->text())
                target->setValueForProperty(field->text().isEmpty() ? QVariant() : QVariant(field->text()), property);
        });
    }
    // The rating: shown from the contact; a change while editing, or on a
    // row the host keeps always edited, is written to the contact.
    if (auto *stars = qobject_cast<WTKStarSlider *>(view(kWCKRatingProperty))) {
        stars->disconnect(this);
        {
            const QSignalBlocker block(stars);
            stars->setValue(person ? person->valueForProperty(kWCKRatingProperty).toInt() : 0);
        }
        connect(stars, &QSlider::valueChanged, this, [this, stars](int value) {
            const WCKPersonPtr target = editedObject() ? editedObject() : object();
            const auto *row = qobject_cast<const WTKRowView *>(stars->parentWidget());
            if (!target || !(isEdited() || (row && row->alwaysEdited())))
                return;
            if (target->valueForProperty(kWCKRatingProperty).toInt() != value)
                target->setValueForProperty(value, kWCKRatingProperty);
        });
    }
    if (auto *modified = qobject_cast<QLineEdit *>(view(kABModificationDateProperty))) {
        const QDateTime when = person ? person->valueForProperty(kABModificationDateProperty).toDateTime() : QDateTime();
        // "Today", "Yesterday" or the short date, without the time.
        modified->setText(when.isValid()
                              ? WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(when)
                              : QString());
    }
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(view(kABBirthdayProperty))) {
        const QVariant date = person ? person->valueForProperty(kABBirthdayProperty) : QVariant();
        WABKBirthdayValueTransformer transformer;
        const QDate day = date.metaType().id() == QMetaType::QDate ? date.toDate() : date.toDateTime().date();
        birthday->checkBoxButton()->setChecked(day.isValid());
        birthday->dayTextField()->setText(day.isValid() ? day.toString(QStringLiteral("dd")) : QString());
        birthday->monthTextField()->setText(day.isValid() ? day.toString(QStringLiteral("MM")) : QString());
        birthday->yearTextField()->setText(day.isValid() ? day.toString(QStringLiteral("yyyy")) : QString());
        // No birthday clears the text: the last contact's must not stay.
        birthday->valueButton()->setTitleText(transformer.transformedValue(date).toString());
    }
    // Every group's rows change out of sight at once, and show in their places.
    const WTKSetRowView::RowsChanging changing(m_detailsView);
    for (const auto &[key, group] : m_groups) {
        group->bind(group->kind().binding, person, group->kind().property);
        group->refreshView();
    }
    unlockDetailsView();
    m_detailsView->adjustSubviews();
}

void WABKDetailsView::unbindAllWidgets()
{
    // The fields and the rating stop writing to the contact they were bound to.
    for (const QString &property : {kABNicknameProperty, kWCKIdceeProperty, kABFirstNamePhoneticProperty,
                                    kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty,
                                    kABMaidenNameProperty, kABNoteProperty, kWCKRatingProperty}) {
        if (QWidget *field = view(property))
            field->disconnect(this);
    }
    // The "Organization" box no longer writes the flags either.
    m_companyBound = false;
    if (WABKIdentityRowView *identity = identityRow())
        identity->unbind(QStringLiteral("isCompany"));
    for (const auto &[key, group] : m_groups)
        group->unbind(group->kind().binding);
}

void WABKDetailsView::setEdited(bool flag)
{
    {
        // Every row changes its mode out of sight at once.
        const WTKSetRowView::RowsChanging changing(m_detailsView);
        m_detailsView->setEdited(flag);
        for (WABKSetRowView *group : setRows())
            group->setEdited(flag);
        m_detailsView->adjustSubviews();
    }
    if (flag)
        resetKeyViews();
}

void WABKDetailsView::quickEdit()
{
    if (!m_detailsView->isEdited())
        setEditedObject(object());
    m_detailsView->edit();
    for (WABKSetRowView *group : setRows())
        group->setEdited(m_detailsView->isEdited());
    m_detailsView->adjustSubviews();
    if (!m_detailsView->isEdited())
        setEditedObject(nullptr);
}

void WABKDetailsView::setReadOnly(bool flag)
{
    m_readOnly = flag;
    m_detailsView->setReadOnly(flag);
    if (auto *stars = qobject_cast<WTKStarSlider *>(view(kWCKRatingProperty)))
        stars->setReallyEnabled(!flag);
    if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(view(kWCKLabelProperty)))
        popUp->setReallyEnabled(!flag);
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(view(kABBirthdayProperty))) {
        birthday->labelButton()->setEnabled(!flag);
        birthday->valueButton()->setEnabled(!flag);
    }
    // Whatever read-only turned off, turning it off again turns back on.
    for (WABKSetRowView *group : setRows()) {
        if (WTKSectionEnhancedRowView *header = group->sectionRow()) {
            header->addButton()->setEnabled(!flag);
            header->titleButton()->setEnabled(!flag);
        }
        group->setReadOnly(flag);
    }
}

void WABKDetailsView::displayRowViewsUsingTemplate()
{
    const QSet<QString> hidden = rowsHiddenByTemplate(m_attributes);
    for (const auto &[key, attribute] : templateRows()) {
        Q_UNUSED(attribute);
        if (auto *row = qobject_cast<WTKRowView *>(rowForKey(key)))
            row->setMustBeHidden(hidden.contains(key));
    }
    m_detailsView->adjustSubviews();
}

void WABKDetailsView::discardDisplayRowViewsUsingTemplate()
{
    for (const auto &[key, attribute] : templateRows()) {
        Q_UNUSED(attribute);
        if (auto *row = qobject_cast<WTKRowView *>(rowForKey(key)))
            row->setMustBeHidden(false);
    }
    m_detailsView->adjustSubviews();
}

void WABKDetailsView::templateChanged(const QVariant &object)
{
    m_attributes = WABKDetails::templateAttributesOfSender(object).value_or(QStringList());
    if (!isEdited())
        displayRowViewsUsingTemplate();
}

void WABKDetailsView::setLabelDataSource(WABKLabelDataSource *source)
{
    m_labelSource = source;
    for (WABKSetRowView *group : setRows()) {
        if (!qobject_cast<WABKIMSetRowView *>(group))
            group->setLabelDataSource(source);
    }
}

void WABKDetailsView::companyActivated(bool on)
{
    // The box changes only the show-as bits of the flags; the identity row
    // follows the flags it observes.
    const WCKPersonPtr target = editedObject() ? editedObject() : object();
    if (target && isEdited() && m_companyBound) {
        const qint64 flags = target->valueForProperty(kABPersonFlags).toLongLong();
        const qint64 updated = WABKPersonFlagValueTransformer::flagsForState(on, flags);
        if (updated != flags)
            target->setValueForProperty(updated, kABPersonFlags);
    }
    if (WABKIdentityRowView *identity = identityRow())
        identity->setCompany(on);
    resetKeyViews();
}

QWidget *WABKDetailsView::firstPersonIdentityKeyView() const
{
    return identityRow() ? identityRow()->prefixTextField() : nullptr;
}

QWidget *WABKDetailsView::firstCompanyIdentityKeyView() const
{
    return identityRow() ? identityRow()->companyTextField() : nullptr;
}

void WABKDetailsView::resetKeyViews()
{
    WABKIdentityRowView *identity = identityRow();
    if (!identity)
        return;
    identity->resetKeyViews();
    QWidget *current = identity->lastKeyView();
    const auto chain = [&current](QWidget *next) {
        if (next && current) {
            QWidget::setTabOrder(current, next);
            current = next;
        }
    };
    chain(view(QStringLiteral("isCompany")));
    for (const QString &key : {kWCKRatingProperty, kWCKLabelProperty, kABNicknameProperty, kWCKIdceeProperty,
                               kABFirstNamePhoneticProperty, kABMiddleNamePhoneticProperty,
                               kABLastNamePhoneticProperty, kABMaidenNameProperty})
        chain(view(key));
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(view(kABBirthdayProperty))) {
        // The row leads from its check box through its date fields itself;
        // the groups follow its last field.
        chain(birthday->firstKeyView());
        const QList<WTKARUnitTextField *> fields = birthday->dateFieldsInOrder();
        if (current && !fields.isEmpty() && fields.constLast())
            current = fields.constLast();
    }
    for (WABKSetRowView *group : setRows()) {
        if (QWidget *last = group->resetKeyViewsWithView(current))
            current = last;
    }
    chain(view(kABNoteProperty));
    chain(identity->firstKeyView());
}
