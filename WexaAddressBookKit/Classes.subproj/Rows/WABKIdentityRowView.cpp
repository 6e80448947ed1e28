#include "WABKIdentityRowView.h"

#include "WABKRowArtwork.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKIdentityImageView.h"
#include "WTKReflectImageView.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

using namespace platform;

using namespace WABKDetails;

namespace {

constexpr int kX0 = 71;

// Our own outline of a person or a building, shown while there is no photo.
QImage examplePicture(bool company)
{
    QImage photo(112, 112, QImage::Format_ARGB32_Premultiplied);
    photo.fill(QColor(232, 236, 242));
    QPainter ip(&photo);
    ip.setRenderHint(QPainter::Antialiasing);
    ip.setPen(Qt::NoPen);
    ip.setBrush(QColor(150, 160, 178));
    if (company) {
        ip.drawRect(QRectF(30, 26, 52, 70));
        ip.setBrush(QColor(232, 236, 242));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                ip.drawRect(QRectF(36 + c * 15, 32 + r * 15, 9, 9));
    } else {
        ip.drawEllipse(QRectF(38, 18, 36, 38));
        ip.drawRoundedRect(QRectF(22, 62, 68, 50), 30, 24);
    }
    return photo;
}

// The well's example: the outline at 32 x 32, drawn centred in the well.
QImage wellExample(bool company)
{
    return examplePicture(company).scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QString WABKIdentityRowView::propertyForField(IdentityField which)
{
    switch (which) {
    case Prefix: return kABTitleProperty;
    case FirstName: return kABFirstNameProperty;
    case MiddleName: return kABMiddleNameProperty;
    case LastName: return kABLastNameProperty;
    case Suffix: return kABSuffixProperty;
    case JobTitle: return kABJobTitleProperty;
    case UnitOne: return kABDepartmentProperty;
    case UnitTwo: return kWCKUnitTwoProperty;
    case UnitThree: return kWCKUnitThreeProperty;
    default: return kABOrganizationProperty;
    }
}

WABKIdentityRowView::WABKIdentityRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    setCanBeEdited(true);
    for (int i = 0; i < IdentityFieldCount; ++i) {
        auto *field = new QLineEdit(this);
        field->setFrame(false);
        field->setReadOnly(true);
        field->setPlaceholderText(WCKLocalizedPropertyOrLabel(propertyForField(IdentityField(i))));
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        m_fields[i] = field;
        const IdentityField which = IdentityField(i);
        connect(field, &QLineEdit::textChanged, this, [this, field] {
            sizeField(field);
            adjustFrameUsingRightControl();
        });
        connect(field, &QLineEdit::editingFinished, this, [this, which] {
            if (m_person && m_edited) {
                const QString text = m_fields[which]->text();
                if (m_person->valueForProperty(propertyForField(which)).toString() != text)
                    m_person->setValueForProperty(text.isEmpty() ? QVariant() : QVariant(text),
                                                  propertyForField(which));
            }
        });
    }
    m_imageView = new WTKIdentityImageView(this);
    m_imageView->setGeometry(10, 0, 56, 56);
    m_imageView->setControlSize(1);
    m_imageView->setEditable(false);
    m_imageView->setExampleImage(wellExample(false));
    // The reflection of the photo under the well; none while there is no photo.
    m_imageReflectView = new WTKReflectImageView(this);
    m_imageReflectView->setImageScaling(WTKImageFrameView::ScaleProportionallyDown);
    m_imageReflectView->setGeometry(10, 57, 56, 19);
    m_stickImageView = new QLabel(this);
    m_stickImageView->setAlignment(Qt::AlignCenter);
    m_stickImageView->setGeometry(width() - 90, 0, 80, 27);
    m_stickImageView->hide();
    // A picture dropped or pasted on the well while editing is the contact's.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(WTKIdentityImageView::changedNotification), m_imageView,
        [this](const platform::Notification &) { wellChanged(); });
    applyFonts();
    resetKeyViews();
    adjustFrameUsingRightControl();
    // A new template applies at once unless the row is being edited.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABContactTemplateChangedNotification"), nullptr,
        [this](const platform::Notification &n) {
            // A sender that gives no list leaves no template: every filled
            // field shows.
            m_attributes = templateAttributesOfSender(n.object);
            if (!m_edited)
                adjustFrameUsingRightControl();
        });
}

WABKIdentityRowView::~WABKIdentityRowView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    stopObserving();
}

void WABKIdentityRowView::stopObserving()
{
    if (m_person && m_observer)
        m_person->removeChangeObserver(m_observer);
    m_observer = 0;
}

void WABKIdentityRowView::bind(const QString &binding, const WCKPersonPtr &person)
{
    if (binding != QLatin1String("isCompany"))
        return;
    stopObserving();
    m_person = person;
    if (!person)
        return;
    QPointer<WABKIdentityRowView> self(this);
    const QString flagsKey = WCKPerson::keyForProperty(kABPersonFlags);
    m_observer = person->addChangeObserver([self, flagsKey](const QString &key, bool prior) {
        if (prior || !self || (key != kABPersonFlags && key != flagsKey))
            return;
        QMetaObject::invokeMethod(self.data(), [self] {
            if (self && self->m_person)
                self->setCompany(isCompanyFlags(self->m_person->valueForProperty(kABPersonFlags).toLongLong()));
        }, Qt::QueuedConnection);
    });
    // The well's outline follows the kind too (a building for a company).
    m_isCompany = isCompanyFlags(person->valueForProperty(kABPersonFlags).toLongLong());
    m_imageView->setExampleImage(wellExample(m_isCompany));
    refreshFields();
}

void WABKIdentityRowView::unbind(const QString &binding)
{
    if (binding == QLatin1String("isCompany")) {
        stopObserving();
        m_person.reset();
    }
}

void WABKIdentityRowView::refreshFields()
{
    for (int i = 0; i < IdentityFieldCount; ++i)
        m_fields[i]->setText(m_person ? m_person->valueForProperty(propertyForField(IdentityField(i))).toString()
                                      : QString());
    showImage(m_person ? QImage::fromData(m_person->imageData()) : QImage());
    applyFonts();
    adjustFrameUsingRightControl();
}

void WABKIdentityRowView::setCompany(bool company)
{
    m_isCompany = company;
    m_imageView->setExampleImage(wellExample(company));
    applyFonts();
    resetKeyViews();
    adjustFrameUsingRightControl();
}

void WABKIdentityRowView::setImage(const QImage &image)
{
    showImage(image);
}

void WABKIdentityRowView::showImage(const QImage &image)
{
    m_image = image;
    if (m_imageView->image().cacheKey() != image.cacheKey()) {
        // The well's observers (its remove button) follow the new picture;
        // the contact's own photo is not written back.
        const QScopedValueRollback<bool> showing(m_showingImage, true);
        m_imageView->setImage(image);
        m_imageReflectView->setImage(image);
        platform::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(WTKIdentityImageView::changedNotification), m_imageView);
    }
    update();
}

void WABKIdentityRowView::wellChanged()
{
    QImage picture = m_imageView->image();
    if (m_showingImage)
        return;
    if (picture.cacheKey() == m_image.cacheKey()) {
        // A paste leaves the well as it was: the picture is the pasteboard's.
        const QImage pasted = m_edited ? wtkImageFromMimeData(QGuiApplication::clipboard()->mimeData()) : QImage();
        if (pasted.isNull())
            return;
        m_imageView->setImage(pasted);
        picture = m_imageView->image();
    }
    m_image = picture;
    m_imageReflectView->setImage(picture);
    update();
    if (!m_person || !m_edited)
        return;
    QByteArray data;
    if (!picture.isNull()) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    m_person->setImageData(data);
}

void WABKIdentityRowView::setStickImage(const QImage &image)
{
    const QSize box = m_stickImageView->size();
    const bool larger = image.width() > box.width() || image.height() > box.height();
    const QImage shown = larger ? image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation) : image;
    m_stickImageView->setPixmap(QPixmap::fromImage(shown));
}

void WABKIdentityRowView::setShowStickImage(bool flag)
{
    m_showStickImage = flag;
    m_stickImageView->setVisible(flag);
    setMaxWidth(width());
}

void WABKIdentityRowView::resizeEvent(QResizeEvent *event)
{
    WTKRowView::resizeEvent(event);
    m_stickImageView->move(width() - 90, 0);
}

void WABKIdentityRowView::setTemplateAttributes(const std::optional<QStringList> &attributes)
{
    m_attributes = attributes;
    adjustFrameUsingRightControl();
}

void WABKIdentityRowView::applyFonts()
{
    for (int i = 0; i < IdentityFieldCount; ++i) {
        const bool name = i <= Suffix;
        const bool large = m_isCompany ? i == Company : name;
        m_fields[i]->setFont(large ? WABKRowArtwork::boldDetailsFont(16) : WABKRowArtwork::detailsFont(12));
        sizeField(m_fields[i]);
    }
}

void WABKIdentityRowView::sizeField(QLineEdit *field)
{
    const QFontMetrics fm(field->font());
    const QString text = field->text().isEmpty() ? (m_edited ? field->placeholderText() : QString()) : field->text();
    const int maxWidth = qMax(40, width() - 76 - (m_showStickImage ? 80 : 0));
    const bool large = field->font().pixelSize() >= 16;
    field->resize(qBound(m_edited ? 30 : 0, fm.horizontalAdvance(text) + (m_edited ? 12 : 6), maxWidth),
                  large ? 23 : 17);
}

void WABKIdentityRowView::setEdited(bool flag)
{
    m_edited = flag;
    m_imageView->setEditable(flag);
    const QString sheet = flag ? QString() : QStringLiteral("QLineEdit { background: transparent; }");
    for (QLineEdit *field : m_fields) {
        field->setReadOnly(!flag);
        field->setFrame(flag);
        // Setting a field's style sheet again repolishes it even when the sheet is the same.
        if (field->styleSheet() != sheet)
            field->setStyleSheet(sheet);
    }
    applyFonts();
    adjustFrameUsingRightControl();
}

void WABKIdentityRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    m_stickImageView->move(this->width() - 90, 0);
    for (QLineEdit *field : m_fields)
        sizeField(field);
    adjustFrameUsingRightControl();
}

void WABKIdentityRowView::adjustFrameUsingRightControl()
{
    std::array<IdentityFieldInfo, IdentityFieldCount> infos;
    for (int i = 0; i < IdentityFieldCount; ++i) {
        QLineEdit *field = m_fields[i];
        const bool visible = identityFieldVisible(IdentityField(i), m_edited, field->text().isEmpty(), m_attributes);
        field->setVisible(visible);
        infos[i] = {qreal(field->width()), qreal(field->height()), !visible};
    }
    const IdentityLayout layout = identityLayout(infos, width(), m_isCompany, m_showStickImage, kX0);
    for (int i = 0; i < IdentityFieldCount; ++i)
        m_fields[i]->move(layout.origins[i].toPoint());
    const int newHeight = int(layout.rowHeight);
    if (newHeight != height())
        setHeightKeepingTop(newHeight);
    update();
}

void WABKIdentityRowView::resetKeyViews()
{
    const QList<IdentityField> order = identityKeyOrder(m_isCompany);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(m_fields[order[i - 1]], m_fields[order[i]]);
}

QWidget *WABKIdentityRowView::firstKeyView() const
{
    return m_fields[identityKeyOrder(m_isCompany).first()];
}

QWidget *WABKIdentityRowView::lastKeyView() const
{
    return m_fields[identityKeyOrder(m_isCompany).last()];
}
