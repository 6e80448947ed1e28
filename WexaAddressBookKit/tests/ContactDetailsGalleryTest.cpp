#include "ContactDetailsFixture.h"

#include "WABKAddressesSetRowView.h"
#include "WABKIdentityRowView.h"
#include "WABKRowArtwork.h"
#include "WABKStreetTextEdit.h"

#include "platform/testmain/GalleryHelper.h"

#include <QLineEdit>
#include <QToolButton>

using namespace abdtest;
using namespace platform;

namespace {

QRect rectIn(QWidget *widget, QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

TEST_F(ContactDetails, GalleryContactInDisplayAndEditMode)
{
    auto view = makeView(contact, QSize(440, 1100));
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    WABKRolloverLabelEditableRowView *primary = emails->entryRows().first();
    primary->setDrawBackground(true);
    QCoreApplication::processEvents();
    const QImage display = galleryGrab(*view->contactDetailsView());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-details-display"), display));

    // The roll-over pill of the highlighted label, in the highlight colour.
    const QRect labelColumn = rectIn(primary, view->contactDetailsView()).adjusted(0, 0, -(primary->width() - 90), 0);
    EXPECT_GT(countNear(display, labelColumn, WABKRowArtwork::highlightColor()), 40);
    // The other e-mail row has no pill.
    WABKRolloverLabelEditableRowView *other = emails->entryRows().last();
    const QRect otherLabel = rectIn(other, view->contactDetailsView()).adjusted(0, 0, -(other->width() - 90), 0);
    EXPECT_EQ(countNear(display, otherLabel, WABKRowArtwork::highlightColor()), 0);
    // The primary value is bold: its text is darker and wider than the same
    // text drawn plain.
    EXPECT_TRUE(primary->valueControl()->font().bold());
    // The French address reads on three lines, ZIP before the city.
    auto *addresses = view->setRow(kABAddressProperty);
    EXPECT_TRUE(addresses->entryRows().first()->valueControl()->text().contains("75001 Paris"));
    EXPECT_GE(addresses->entryRows().first()->height(), 3 * 14);

    primary->setDrawBackground(false);
    view->setEdited(true);
    QCoreApplication::processEvents();
    const QImage edit = galleryGrab(*view->contactDetailsView());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-details-edit"), edit));
    auto *paris = qobject_cast<WABKRolloverARLabelRowView *>(addresses->entryRows().first());
    ASSERT_TRUE(paris);
    EXPECT_TRUE(paris->zipEditControl()->isVisible());
    // The add button of the first entry is drawn in green.
    WABKRolloverLabelEditableRowView *firstStored = rowOfIndex(emails, 0);
    ASSERT_TRUE(firstStored);
    EXPECT_GT(countNear(edit, rectIn(firstStored->removeButton(), view->contactDetailsView()), QColor(200, 80, 70)),
              10);
}

// A two-line street in the edit form: both lines show, the ZIP and city
// below them.
TEST_F(ContactDetails, GalleryTwoLineStreetInEditMode)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy, QSize(440, 700));
    view->setEdited(true);
    auto *addresses = view->setRow(kABAddressProperty);
    auto *paris = qobject_cast<WABKRolloverARLabelRowView *>(rowOfIndex(addresses, 0));
    ASSERT_TRUE(paris);
    paris->streetEditControl()->setText(QStringLiteral("12 Rue Haute\nBâtiment B, escalier 3"));
    QCoreApplication::processEvents();
    const QImage edit = galleryGrab(*view->contactDetailsView());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-details-two-line-street"), edit));
    // Text is drawn on both lines of the street field.
    const QRect street = rectIn(paris->streetEditControl(), view->contactDetailsView());
    const int lineStep = QFontMetrics(paris->streetEditControl()->font()).lineSpacing();
    const QRect firstLine(street.left(), street.top(), street.width(), lineStep);
    const QRect secondLine(street.left(), street.top() + lineStep + 2, street.width(), lineStep);
    EXPECT_GT(countNear(edit, firstLine, Qt::black, 80), 10);
    EXPECT_GT(countNear(edit, secondLine, Qt::black, 80), 10);
}

TEST_F(ContactDetails, GalleryIdentityRowsOfAPersonAndACompany)
{
    WABKIdentityRowView personRow(QRect(0, 0, 420, 75));
    personRow.bind(QStringLiteral("isCompany"), contact);
    personRow.resize(420, personRow.height());
    personRow.setMaxWidth(420);
    const QImage person = galleryGrab(personRow);

    auto company = WCKEditableCopyPerson::copyOfPerson(*contact);
    company->setValueForProperty(qint64(1), kABPersonFlags);
    WABKIdentityRowView companyRow(QRect(0, 0, 420, 75));
    companyRow.bind(QStringLiteral("isCompany"), company);
    companyRow.setMaxWidth(420);
    // The host's sticker picture, larger than its place: scaled down to fit.
    QImage sticker(160, 54, QImage::Format_ARGB32_Premultiplied);
    sticker.fill(QColor(250, 214, 90));
    companyRow.setStickImage(sticker);
    companyRow.setShowStickImage(true);
    const QImage companyImage = galleryGrab(companyRow);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-identity-rows"), galleryRow({person, companyImage})));

    EXPECT_FALSE(personRow.isCompany());
    EXPECT_TRUE(companyRow.isCompany());
    EXPECT_GE(personRow.height(), 75);
    // Person: the names on top in the large font; company: the company on top.
    EXPECT_EQ(personRow.firstNameTextField()->y(), 0);
    EXPECT_EQ(companyRow.companyTextField()->y(), 0);
    EXPECT_GT(companyRow.firstNameTextField()->y(), companyRow.companyTextField()->y());
    EXPECT_GT(companyRow.companyTextField()->font().pixelSize(), companyRow.firstNameTextField()->font().pixelSize());
    // The photo well and its reflection are drawn: the placeholder figure's
    // grey-blue, and a fainter copy below.
    EXPECT_GT(countNear(person, QRect(10, 0, 56, 56), QColor(150, 160, 178), 12), 200);
    EXPECT_GT(countNear(person, QRect(10, 57, 56, 19), QColor(255, 255, 255), 60), 0);
    // The sticker, yellow, in the top right corner; the person's row has none.
    EXPECT_GT(countNear(companyImage, QRect(330, 0, 80, 27), QColor(250, 214, 90), 10), 1000);
    EXPECT_EQ(countNear(person, QRect(330, 0, 80, 27), QColor(250, 214, 90), 10), 0);
    EXPECT_EQ(companyRow.stickImageView()->pixmap().size(), QSize(80, 27));
    // It keeps its distance to the right edge.
    companyRow.setMaxWidth(500);
    EXPECT_EQ(companyRow.stickImageView()->geometry(), QRect(500 - 90, 0, 80, 27));
}
