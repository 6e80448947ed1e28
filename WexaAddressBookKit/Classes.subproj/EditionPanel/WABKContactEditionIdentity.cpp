// The identity page of the edition panel: names, organization, the
// show-as-company state, the picture and the birthday, the header lines and
// the window title kept current while the user types, and completion of the
// name fields from the values of the address book.

#include "WABKContactEditionController.h"
#include "WABKContactEditionController_p.h"

#include "WABKContactMultiAddress.h"
#include "WABKContactMultiEmail.h"
#include "WABKContactMultiPhone.h"

#include "WABKEditionView.h"
#include "WABKStrings.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKPerson.h"
#include "WTKCalendarComboBox.h"
#include "WTKCompleteTextField.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIdentityImageView.h"
#include "WTKRollOverButton.h"
#include "WTKStarSlider.h"
#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABSearchElement.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/WindowEdited.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

using namespace platform;



namespace {

struct FieldInfo
{
    WABKIdentityField field;
    const QString *property;
    bool refreshesHeader;
};

const std::array<FieldInfo, WABKIdentityFieldCount> &fieldTable()
{
    static const std::array<FieldInfo, WABKIdentityFieldCount> table{{
        {WABKIdentityField::FirstName, &kABFirstNameProperty, true},
        {WABKIdentityField::MiddleName, &kABMiddleNameProperty, true},
        {WABKIdentityField::LastName, &kABLastNameProperty, true},
        {WABKIdentityField::Suffix, &kABSuffixProperty, true},
        {WABKIdentityField::MaidenName, &kABMaidenNameProperty, true},
        {WABKIdentityField::NickName, &kABNicknameProperty, true},
        {WABKIdentityField::PhoneticFirstName, &kABFirstNamePhoneticProperty, false},
        {WABKIdentityField::PhoneticMiddleName, &kABMiddleNamePhoneticProperty, false},
        {WABKIdentityField::PhoneticLastName, &kABLastNamePhoneticProperty, false},
        {WABKIdentityField::Company, &kABOrganizationProperty, true},
        {WABKIdentityField::JobTitle, &kABJobTitleProperty, true},
        {WABKIdentityField::UnitOne, &kABDepartmentProperty, false},
        {WABKIdentityField::UnitTwo, &kWCKUnitTwoProperty, false},
        {WABKIdentityField::UnitThree, &kWCKUnitThreeProperty, false},
        {WABKIdentityField::CompanyId, &kWCKIdceeProperty, false},
        {WABKIdentityField::Prefix, &kABTitleProperty, false},
    }};
    return table;
}

// Where each field sits on the identity page: two columns of rows.
constexpr int kColumnA = 104;
constexpr int kColumnB = 362;
constexpr int kColumnWidth = 250;
constexpr int kRowHeight = 22;
constexpr int kRowStep = 26;
QRect rowRect(int row, int column, int width = kColumnWidth)
{
    return {column, 8 + row * kRowStep, width, kRowHeight};
}

QRect fieldRect(WABKIdentityField field)
{
    using F = WABKIdentityField;
    switch (field) {
    case F::Prefix:
        return rowRect(0, kColumnA, 64);
    case F::FirstName:
        return rowRect(0, kColumnA + 70, kColumnWidth - 70);
    case F::MiddleName:
        return rowRect(0, kColumnB);
    case F::LastName:
        return rowRect(1, kColumnA);
    case F::Suffix:
        return rowRect(1, kColumnB);
    case F::MaidenName:
        return rowRect(2, kColumnA);
    case F::NickName:
        return rowRect(2, kColumnB);
    case F::PhoneticFirstName:
        return rowRect(3, kColumnA);
    case F::PhoneticMiddleName:
        return rowRect(3, kColumnB);
    case F::PhoneticLastName:
        return rowRect(4, kColumnA);
    case F::Company:
        return rowRect(5, kColumnA);
    case F::JobTitle:
        return rowRect(5, kColumnB);
    case F::UnitOne:
        return rowRect(6, kColumnA);
    case F::UnitTwo:
        return rowRect(6, kColumnB);
    case F::UnitThree:
        return rowRect(7, kColumnA);
    case F::CompanyId:
        return rowRect(7, kColumnB);
    }
    return {};
}

// The well's example picture: a small grey bust.
QImage smallDragPerson()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(160, 160, 160));
    painter.drawEllipse(QRectF(10, 3, 12, 12));
    painter.drawRoundedRect(QRectF(5, 17, 22, 14), 7, 7);
    return image;
}

// Pictures are read with a size limit, like dropped ones.
QImage readPictureFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return wtkDecodeDroppedImage(&file);
}

WABKContactEditionController::PictureChooser &pictureChooser()
{
    static WABKContactEditionController::PictureChooser chooser = [](QWidget *parent) {
        return readPictureFile(QFileDialog::getOpenFileName(parent, WABKLocalized(QStringLiteral("Choose a Picture")),
                                                            QString(),
                                                            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff)")));
    };
    return chooser;
}

} // namespace

QString wabkIdentityFieldProperty(WABKIdentityField field)
{
    return *fieldTable()[size_t(field)].property;
}

bool wabkIdentityFieldRefreshesHeader(WABKIdentityField field)
{
    return fieldTable()[size_t(field)].refreshesHeader;
}

QStringList WABKContactEditionController::Private::buildPrefixList()
{
    QStringList fixed;
    for (const char *key : {"Mr.", "Mrs.", "Ms.", "Mister", "Misses", "Miss"})
        fixed << WABKLocalized(QString::fromLatin1(key));
    QStringList used;
    if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook()) {
        for (const WCKPersonPtr &person : book->people()) {
            const QString prefix = person->valueForProperty(kABTitleProperty).toString();
            if (!prefix.isEmpty())
                used << prefix;
        }
    }
    return wabkPrefixList(fixed, used);
}

void WABKContactEditionController::Private::buildIdentityPage(QWidget *page)
{
    photo = new WTKIdentityImageView(page);
    photo->setGeometry(4, 8, 94, 90);
    photo->setControlSize(0);
    photo->setExampleImage(smallDragPerson());
    photo->setTitle(WABKLocalized(QStringLiteral("Drag Image Here")));
    photo->setDelegate(q);
    photo->setTarget(q);
    photo->setDoubleAction("addPhotoActivated");
    photo->setTargetForAddButton(q);
    photo->setActionForAddButton("addPhotoActivated");
    photo->setTargetForRemoveButton(q);
    photo->setActionForRemoveButton("removePhotoActivated");
    NotificationCenter::defaultCenter().addObserver(
        q, QString::fromLatin1(WTKIdentityImageView::changedNotification), photo,
        [this](const platform::Notification &) {
            pictureHasChanged = true;
            photo->setRemoveButtonEnabled(!photo->image().isNull());
            markEdited();
        });

    showAsCompany = new QCheckBox(WABKLocalized(QStringLiteral("Company")), page);
    showAsCompany->setGeometry(8, 106, 92, 18);
    QObject::connect(showAsCompany, &QCheckBox::clicked, q, [this] { q->isCompanyActivated(); });

    rating = new WTKStarSlider(page);
    rating->setGeometry(8, 132, 88, 18);
    QObject::connect(rating, &QAbstractSlider::valueChanged, q, [this] { markEdited(); });

    QFont small = page->font();
    small.setPixelSize(11);
    for (const FieldInfo &info : fieldTable()) {
        QComboBox *box = nullptr;
        if (info.field == WABKIdentityField::Prefix) {
            box = new QComboBox(page);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setCompleter(nullptr);
            box->addItems(titleArray);
            box->setCurrentIndex(-1);
            QObject::connect(box->lineEdit(), &QLineEdit::textEdited, q,
                             [this](const QString &typed) { prefixEdited(typed); });
            QObject::connect(box, &QComboBox::activated, q, [this] { markEdited(); });
            QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, q, [this] { updateTitle(); });
        } else {
            auto *field = new WTKCompleteTextField(page);
            field->setControlSize(WTKControlSize::Small);
            field->setExampleString(WCKLocalizedPropertyOrLabel(*info.property));
            field->setCompletes(true);
            box = field;
            const WABKIdentityField which = info.field;
            QObject::connect(field->lineEdit(), &QLineEdit::textEdited, q, [this, which] { fieldTextChanged(which); });
            QObject::connect(field->lineEdit(), &QLineEdit::editingFinished, q, [this] { updateTitle(); });
        }
        box->setObjectName(*info.property);
        box->setFont(small);
        box->setGeometry(fieldRect(info.field));
        box->installEventFilter(q);
        // While its list is open the keys go to the list, Tab included.
        box->view()->installEventFilter(q);
        fields[size_t(info.field)] = box;
    }

    birthdayButton = new QCheckBox(WABKLocalized(QStringLiteral("Birthday")), page);
    birthdayButton->setGeometry(rowRect(8, kColumnA));
    birthdayButton->setChecked(false);
    QObject::connect(birthdayButton, &QCheckBox::clicked, q, [this] { q->birthdayActivated(); });
    birthdayField = new WTKCalendarComboBox(page);
    birthdayField->setFont(small);
    birthdayField->setGeometry(rowRect(8, kColumnB, 140));
    birthdayField->setEnabled(false);
    QObject::connect(birthdayField, &WTKCalendarComboBox::calendarDateChanged, q, [this] { markEdited(); });
    QObject::connect(birthdayField, &QLineEdit::textEdited, q, [this] { markEdited(); });
    NotificationCenter::defaultCenter().addObserver(q, QStringLiteral("WABKContactDocumentShowNotification"), nullptr,
                                                    [this](const platform::Notification &) {
                                                        birthdayField->update();
                                                    });

    auto *categoryLabel = new QLabel(WABKLocalized(QStringLiteral("Category:")), page);
    categoryLabel->setFont(small);
    categoryLabel->setGeometry(rowRect(9, kColumnA, 60));
    categoryPopUp = new QComboBox(page);
    categoryPopUp->setFont(small);
    categoryPopUp->setGeometry(rowRect(9, kColumnA + 62, kColumnWidth - 62));
    QObject::connect(categoryPopUp, &QComboBox::activated, q, [this](int index) { q->categoryActivated(index); });
    // A pull-down whose menu the host's project selector fills with the
    // projects and their steps' check boxes.
    projectPopUp = new WTKDetailsPopUpButton(rowRect(9, kColumnB), page);
    projectPopUp->setFont(small);
    projectPopUp->setPullsDown(true);
}

QString WABKContactEditionController::Private::fieldText(WABKIdentityField field) const
{
    return fields[size_t(field)]->currentText();
}

void WABKContactEditionController::Private::showHeaderLines()
{
    mainText->setText(isCompany ? companyName : contactName);
    secondText->setText(isCompany ? contactName : companyName);
}

void WABKContactEditionController::Private::loadIdentity(const WCKPerson &contact)
{
    const auto stringOf = [&contact](const QString &property) {
        return contact.valueForProperty(property).toString();
    };
    title.clear();
    const QString prefix = stringOf(kABTitleProperty);
    fields[size_t(WABKIdentityField::Prefix)]->setEditText(prefix);
    prefixShown = prefixTyped = prefix;
    QStringList parts{prefix};
    using F = WABKIdentityField;
    for (const F field : {F::FirstName, F::MiddleName, F::LastName, F::Suffix}) {
        const QString value = stringOf(wabkIdentityFieldProperty(field));
        if (!value.isEmpty())
            fields[size_t(field)]->setEditText(value);
        parts << value;
    }
    title = wabkComposedName(parts);
    companyName = contact.displayOrganizationName();
    contactName = title.isEmpty() ? contact.displayFullName() : title;

    loadedFlags = contact.valueForProperty(kABPersonFlags).toLongLong();
    isCompany = wabkFlagsShowAsCompany(loadedFlags);
    showAsCompany->setChecked(isCompany);
    showHeaderLines();
    if (title.isEmpty())
        title = WABKLocalized(QStringLiteral("No Name"));

    for (const F field : {F::PhoneticFirstName, F::PhoneticMiddleName, F::PhoneticLastName, F::MaidenName,
                          F::NickName, F::Company, F::JobTitle, F::UnitOne, F::UnitTwo, F::UnitThree, F::CompanyId}) {
        const QVariant value = contact.valueForProperty(wabkIdentityFieldProperty(field));
        if (value.isValid())
            fields[size_t(field)]->setEditText(value.toString());
    }

    const QDateTime birthday = contact.valueForProperty(kABBirthdayProperty).toDateTime();
    birthdayButton->setChecked(birthday.isValid());
    birthdayField->setEnabled(birthday.isValid());
    birthdayField->setCalendarDate(birthday.isValid() ? birthday : QDateTime::currentDateTime());

    const QByteArray picture = contact.imageData();
    const QImage image = wabkDataHoldsPicture(picture) ? QImage::fromData(picture) : QImage();
    photo->setImage(image);
    photo->setRemoveButtonEnabled(!image.isNull());
}

void WABKContactEditionController::Private::saveIdentity(WCKPerson &contact)
{
    const auto writeField = [&](WABKIdentityField field) {
        const QString text = fieldText(field);
        const QString property = wabkIdentityFieldProperty(field);
        if (text.isEmpty())
            contact.removeValueForProperty(property);
        else
            contact.setValueForProperty(text, property);
    };
    using F = WABKIdentityField;
    for (const F field : {F::Prefix, F::FirstName, F::MiddleName, F::LastName, F::Suffix})
        writeField(field);
    // Only the show-as bits change: the name order and any other bit stay.
    const qint64 stored = contact.valueForProperty(kABPersonFlags).toLongLong();
    contact.setValueForProperty(qlonglong(wabkFlagsWithShowAsCompany(stored, isCompany)), kABPersonFlags);
    for (const F field : {F::MaidenName, F::PhoneticFirstName, F::PhoneticLastName, F::PhoneticMiddleName, F::NickName,
                          F::Company, F::JobTitle, F::UnitOne, F::UnitTwo, F::UnitThree, F::CompanyId})
        writeField(field);

    if (!birthdayButton->isChecked()) {
        contact.removeValueForProperty(kABBirthdayProperty);
    } else if (const QDateTime date = birthdayField->calendarDate(); date.isValid()) {
        contact.setValueForProperty(date, kABBirthdayProperty);
    }
    // A box left on over an empty date invents no birthday: the stored one stays.

    if (pictureHasChanged) {
        const QImage image = photo->image();
        if (image.isNull()) {
            contact.setImageData(QByteArray());
        } else {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            contact.setImageData(data);
        }
    }
}

void WABKContactEditionController::Private::updateTitle()
{
    using F = WABKIdentityField;
    title = wabkComposedName({fieldText(F::Prefix), fieldText(F::FirstName), fieldText(F::MiddleName),
                              fieldText(F::LastName), fieldText(F::Suffix)});
    contactName = title.isEmpty() ? WABKLocalized(QStringLiteral("No Name")) : title;
    const QString organization = fieldText(F::Company);
    companyName = organization.isEmpty() ? WABKLocalized(QStringLiteral("No Organization")) : organization;
    showHeaderLines();
    if (title.isEmpty())
        title = WABKLocalized(QStringLiteral("No Name"));
    if (view && view->window() != view)
        platform::setWindowTitleKeepingEditedMark(view->window(), title);
}

void WABKContactEditionController::Private::fieldTextChanged(WABKIdentityField field)
{
    searchedKey = wabkIdentityFieldProperty(field);
    markEdited();
    if (wabkIdentityFieldRefreshesHeader(field))
        updateTitle();
    completeField(field);
}

void WABKContactEditionController::Private::completeField(WABKIdentityField field)
{
    auto *box = static_cast<WTKCompleteTextField *>(fields[size_t(field)]);
    const bool autofill = UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Autofill"));
    box->setCompletes(autofill);
    // The field may have completed the text inline: what the user typed is
    // the part before the selected remainder.
    const QString typed = box->typedString();

    // The book keeps an index of its texts: a keystroke reads no record.
    QStringList values;
    if (ABAddressBook *book = WCKAddressBook::currentABAddressBook(); book && !typed.isEmpty())
        values = book->personTextsWithPrefix(searchedKey, QString(), typed);
    const QStringList candidates = wabkNameCompletionCandidates(values, typed);
    // Replacing the items must not disturb what the user is typing.
    box->replaceItemsKeepingText(candidates);
    box->hidePopUp();
    if (wabkCompletionListOpens(int(candidates.size()), autofill))
        box->showPopUp();
}

void WABKContactEditionController::Private::prefixEdited(const QString &typed)
{
    markEdited();
    QLineEdit *edit = fields[size_t(WABKIdentityField::Prefix)]->lineEdit();
    // Only typing completes: text taken away (Backspace over a completion)
    // stays away.
    const bool deleted = typed.size() <= prefixTyped.size() && prefixShown.startsWith(typed);
    prefixTyped = typed;
    if (!deleted) {
        const QString completed = q->completedPrefix(typed);
        if (completed != typed) {
            edit->setText(completed);
            edit->setSelection(int(typed.size()), int(completed.size() - typed.size()));
        }
    }
    prefixShown = edit->text();
}

QString WABKContactEditionController::completedPrefix(const QString &typed)
{
    const WABKPrefixCompletion completion = wabkCompletedPrefix(typed, d->titleArray);
    if (completion.marksEdited)
        d->markEdited();
    return completion.text;
}

void WABKContactEditionController::tabPressedInField(WABKIdentityField field)
{
    QComboBox *box = d->fields[size_t(field)];
    QAbstractItemView *list = box->view();
    const QModelIndex chosen = list ? list->currentIndex() : QModelIndex();
    if (!chosen.isValid() || !list->isVisible())
        return;
    box->setEditText(chosen.data().toString());
    box->hidePopup();
}

bool WABKContactEditionController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        for (int index = 0; index < WABKIdentityFieldCount; ++index) {
            QComboBox *box = d->fields[size_t(index)];
            if (watched == box) {
                tabPressedInField(WABKIdentityField(index));
            } else if (watched == box->view()) {
                // Tab in the open list takes its highlighted item, closes
                // it, and moves on from the field as Tab always does.
                tabPressedInField(WABKIdentityField(index));
                box->hidePopup();
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &tab);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event); // Tab still moves the focus
}

void WABKContactEditionController::isCompanyActivated()
{
    d->isCompany = d->showAsCompany->isChecked();
    d->showHeaderLines();
    d->markEdited();
}

void WABKContactEditionController::birthdayActivated()
{
    d->birthdayField->setEnabled(d->birthdayButton->isChecked());
    d->markEdited();
}

bool WABKContactEditionController::imageViewState() const
{
    return d->imageViewState;
}

void WABKContactEditionController::setImageViewState(bool state)
{
    d->imageViewState = state;
    d->photo->setAddButtonEnabled(state);
}

void WABKContactEditionController::setPictureChooser(PictureChooser chooser)
{
    pictureChooser() = std::move(chooser);
}

QImage WABKContactEditionController::choosePicture(QWidget *parent)
{
    return pictureChooser() ? pictureChooser()(parent) : QImage();
}

void WABKContactEditionController::addPhotoActivated()
{
    d->pictureHasChanged = true;
    if (!d->imageViewState)
        return;
    setImageViewState(false);
    const QImage image = choosePicture(d->view ? d->view->window() : nullptr);
    pictureTakerDidEnd(image.isNull() ? 0 : 1, image);
}

void WABKContactEditionController::pictureTakerDidEnd(int returnCode, const QImage &image)
{
    if (returnCode == 1 && !image.isNull()) {
        d->photo->setImage(image);
        d->photo->setRemoveButtonEnabled(true);
        d->pictureHasChanged = true;
        d->markEdited();
    }
    setImageViewState(true);
}

void WABKContactEditionController::removePhotoActivated()
{
    d->photo->setImage(QImage());
    d->photo->setRemoveButtonEnabled(false);
    d->pictureHasChanged = true;
    d->markEdited();
}

QString WABKContactEditionController::windowTitle() const
{
    return d->contactName;
}

QString WABKContactEditionController::title() const
{
    return d->title;
}

bool WABKContactEditionController::pictureHasChanged() const
{
    return d->pictureHasChanged;
}

QStringList WABKContactEditionController::titleArray() const
{
    return d->titleArray;
}

QComboBox *WABKContactEditionController::identityField(WABKIdentityField field) const
{
    return d->fields[size_t(field)];
}

WTKCompleteTextField *WABKContactEditionController::completingField(WABKIdentityField field) const
{
    return field == WABKIdentityField::Prefix ? nullptr : static_cast<WTKCompleteTextField *>(d->fields[size_t(field)]);
}

QCheckBox *WABKContactEditionController::showAsCompanyButton() const
{
    return d->showAsCompany;
}

QCheckBox *WABKContactEditionController::birthdayButton() const
{
    return d->birthdayButton;
}

WTKCalendarComboBox *WABKContactEditionController::birthdayComboBox() const
{
    return d->birthdayField;
}

WTKIdentityImageView *WABKContactEditionController::photoImageView() const
{
    return d->photo;
}

WTKStarSlider *WABKContactEditionController::ratingView() const
{
    return d->rating;
}

QComboBox *WABKContactEditionController::categoryPopUpButton() const
{
    return d->categoryPopUp;
}

WTKDetailsPopUpButton *WABKContactEditionController::contactProjectPopUpButton() const
{
    return d->projectPopUp;
}
