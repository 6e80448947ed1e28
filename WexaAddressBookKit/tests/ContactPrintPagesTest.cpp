// The pages of the four print styles, written to PDF and read back: page
// counts, and page 1 rendered with its drawing checked.

#include "MergeFixture.h"
#include "WABKContactPrintPages.h"
#include "WABKMergeResources.h"
#include "WCKPersonMergeKeys.h"
#include "FlippedImage.h"
#include "WABKEnveloppe.h"
#include "WEKPrinting.h"
#include "WEKInvoicePrintBezierView.h"
#include "WEKPrintGridCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>

#include <cmath>

#include <QScopeGuard>

#include <gtest/gtest.h>
#include "platform/objectstore/ManagedObject.h"
#include "platform/testmain/GalleryHelper.h"

using namespace mergetest;
namespace P = WABKContactPrintPages;

namespace {

QList<WCKPersonPtr> people(int count)
{
    static const char *names[][2] = {{"Anna", "Berg"}, {"Bruno", "Costa"}, {"Chloé", "Dumas"}, {"Dario", "Esposito"}};
    QList<WCKPersonPtr> list;
    for (int i = 0; i < count; ++i) {
        const QVariantMap home = {{kWCKAddressStreetKey, QStringLiteral("%1 Rue Haute").arg(i + 1)},
                                  {kWCKAddressCityKey, QStringLiteral("Lyon")},
                                  {kWCKAddressZIPKey, QStringLiteral("69001")}};
        list << card({{kWCKFirstNameProperty, QString::fromUtf8(names[i % 4][0])},
                      {kWCKLastNameProperty, QString::fromUtf8(names[i % 4][1])},
                      {kWCKJobTitleProperty, QStringLiteral("Engineer")},
                      {kWCKPhoneProperty, multi({{kWCKWorkLabel, QStringLiteral("+33 4 00 00 00 0%1").arg(i)},
                                                 {kWCKPhoneMobileLabel, QStringLiteral("+33 6 11 22 33 4%1").arg(i)}},
                                                1)},
                      {kWCKEmailProperty, multi({{kWCKWorkLabel, QStringLiteral("person%1@example.org").arg(i)}})},
                      {kWCKAddressProperty, multi({{kWCKHomeLabel, home}})}});
    }
    return list;
}

struct Pdf
{
    QByteArray data;
    QBuffer buffer;
    QPdfDocument document;
    explicit Pdf(const QByteArray &bytes) : data(bytes), buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    int pages() const { return document.pageCount(); }
    // Page 1 at 2 pixels a point, saved for people to look at.
    QImage firstPage(const QString &galleryName)
    {
        const QSizeF points = document.pagePointSize(0);
        const QImage image = document.render(0, (points * 2).toSize());
        QImage onWhite(image.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, image);
        QDir().mkpath(galleryDirectory());
        onWhite.save(galleryDirectory() + QStringLiteral("/") + galleryName);
        return onWhite;
    }
};

bool inked(const QImage &image, const QRect &area, int threshold = 160)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                return true;
    return false;
}

QList<const WEKPage *> pagesOf(const auto &owned)
{
    QList<const WEKPage *> list;
    for (const auto &p : owned)
        list << p.get();
    return list;
}

const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);

} // namespace

TEST(ContactPrintPages, CardsStartEachContactOnAPage)
{
    P::CardSettings settings;
    settings.properties = P::defaultCardProperties();
    settings.twoColumns = true;
    const QSizeF printable = a4.paintRect(QPageLayout::Point).size();
    const auto pages = P::cardPages(people(3), settings, printable, nullptr);
    ASSERT_EQ(pages.size(), 3u);
    Pdf pdf(P::pdfData(pagesOf(pages), a4));
    ASSERT_EQ(pdf.pages(), 3);
    const QImage page = pdf.firstPage(QStringLiteral("contact-cards.png"));
    // The name sits at the top left inside the margins; the right margin stays blank.
    EXPECT_TRUE(inked(page, QRect(72, 72, 200, 30)));
    EXPECT_FALSE(inked(page, QRect(page.width() - 70, 0, 60, page.height())));
    // The phone section deals two columns: the primary (mobile, second)
    // goes in front of the left list, the first entry stays on the left.
    const QList<WABKCardPage::Line> lines = pages[0]->lines();
    const auto phone = std::find_if(lines.cbegin(), lines.cend(), [](const WABKCardPage::Line &l) { return l.twoColumns; });
    ASSERT_NE(phone, lines.cend());
    EXPECT_TRUE(phone->primary);
    EXPECT_EQ(phone->value, QStringLiteral("+33 6 11 22 33 40"));
    EXPECT_EQ(phone->value2, QString());
    EXPECT_EQ((phone + 1)->value, QStringLiteral("+33 4 00 00 00 00"));
}

TEST(ContactPrintPages, LongCardsContinueOnFollowingPages)
{
    QVariantMap values{{kWCKFirstNameProperty, QStringLiteral("Long")}};
    platform::ABMutableMultiValue phones;
    for (int i = 0; i < 80; ++i)
        phones.addValue(QStringLiteral("0%1").arg(i), kWCKWorkLabel);
    values.insert(kWCKPhoneProperty, phones.toVariant());
    P::CardSettings settings;
    settings.properties = P::defaultCardProperties();
    const auto pages = P::cardPages({card(values), named(QStringLiteral("Short"))}, settings, QSizeF(500, 400), nullptr);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages.back()->lines().front().header.front().text, QStringLiteral("Short"));
}

// What no page can hold is split where the page ends, and none of it is
// lost: a note, or a single row, goes on over the next pages; the rows of
// a section move whole to the next page.
TEST(ContactPrintPages, LinesLongerThanThePageGoOnOverThePagesAfter)
{
    QStringList paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs << QStringLiteral("Paragraph %1 of the note, which is written long enough to wrap over a second line.").arg(i);
    const QString note = paragraphs.join(QLatin1Char('\n'));
    platform::ABMutableMultiValue phones;
    for (int i = 0; i < 30; ++i)
        phones.addValue(QStringLiteral("+33 1 00 00 00 %1").arg(i, 2, 10, QLatin1Char('0')), kWCKWorkLabel);
    const QString maiden = QStringList(60, QStringLiteral("Longname")).join(QLatin1Char(' '));
    P::CardSettings settings;
    settings.properties = {kWCKNoteProperty, kWCKPhoneProperty, kWCKMaidenNameProperty};
    const QSizeF printable(300, 160);
    const auto pages = P::cardPages({card({{kWCKFirstNameProperty, QStringLiteral("Ada")},
                                           {kWCKMaidenNameProperty, maiden},
                                           {kWCKPhoneProperty, phones.toVariant()},
                                           {kWCKNoteProperty, note}})},
                                    settings, printable, nullptr);
    ASSERT_GT(pages.size(), 4u);
    QString notePrinted, maidenPrinted;
    QStringList phonesPrinted;
    for (const auto &page : pages) {
        qreal used = 0;
        for (const WABKCardPage::Line &line : page->lines()) {
            used += WABKCardPage::lineHeight(line, page->fonts(), page->cardWidth());
            if (line.kind == WABKCardPage::Line::Note)
                notePrinted += line.value + QLatin1Char(' ');
            else if (line.kind == WABKCardPage::Line::Entry && !line.canBeCut)
                phonesPrinted << line.value;
            else if (line.kind == WABKCardPage::Line::Entry)
                maidenPrinted += line.value + QLatin1Char(' ');
        }
        EXPECT_LE(used, printable.height() + 0.01) << "every page holds what it shows";
    }
    const auto words = [](const QString &text) { return text.simplified(); };
    EXPECT_EQ(words(notePrinted), words(note));
    EXPECT_EQ(words(maidenPrinted), words(maiden));
    ASSERT_EQ(phonesPrinted.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(phonesPrinted.at(i), QStringLiteral("+33 1 00 00 00 %1").arg(i, 2, 10, QLatin1Char('0')));
    // A piece after the first carries no label of its own.
    int labelledNotes = 0;
    for (const auto &page : pages)
        for (const WABKCardPage::Line &line : page->lines())
            labelledNotes += line.kind == WABKCardPage::Line::Note && !line.label.isEmpty();
    EXPECT_EQ(labelledNotes, 1);
}

// A row is as tall as its tallest column: a label too long for its column
// wraps there, and the next row starts below it.
TEST(ContactPrintPages, ARowHoldsItsWrappedLabel)
{
    platform::ABMutableMultiValue phones;
    phones.addValue(QStringLiteral("+33 1 00 00 00 01"), QStringLiteral("Weekend house on the hill"));
    phones.addValue(QStringLiteral("+33 1 00 00 00 02"), kWCKWorkLabel);
    P::CardSettings settings;
    settings.properties = {kWCKPhoneProperty};
    const auto pages = P::cardPages({card({{kWCKFirstNameProperty, QStringLiteral("Ada")}, {kWCKPhoneProperty, phones.toVariant()}})},
                                    settings, QSizeF(400, 600), nullptr);
    ASSERT_EQ(pages.size(), 1u);
    const WABKCardPage &page = *pages.front();
    const auto row = std::find_if(page.lines().cbegin(), page.lines().cend(), [](const WABKCardPage::Line &l) {
        return l.value == QLatin1String("+33 1 00 00 00 01");
    });
    ASSERT_NE(row, page.lines().cend());
    const QFont &font = row->primary ? page.fonts().mainAttribute : page.fonts().normal;
    const qreal label = QFontMetricsF(font)
                            .boundingRect(QRectF(0, 0, WABKCardPage::LabelWidth, 1e6), Qt::TextWordWrap, row->label)
                            .height();
    ASSERT_GT(label, QFontMetricsF(font).height() * 1.5) << "the label wraps";
    EXPECT_GE(WABKCardPage::lineHeight(*row, page.fonts(), page.cardWidth()), label + WABKCardPage::IntercellSpace);
}

namespace {

// A category as the program stores it: a record answering by key, with no
// properties of those names.
class StoredCategory : public platform::ManagedObject
{
public:
    StoredCategory(const QVariantMap &values, QObject *parent)
        : platform::ManagedObject(parent)
        , m_values(values)
    {
    }
    QVariant valueForKey(const QString &key) const override { return m_values.value(key); }

private:
    QVariantMap m_values;
};

class BadgeCategories : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &id) const { return findChild<QObject *>(id); }
    void add(const QString &id, const QString &name, const QColor &colour)
    {
        auto *c = new QObject(this);
        c->setObjectName(id);
        c->setProperty("uniqueId", id);
        c->setProperty("name", name);
        c->setProperty("color", colour);
    }
    void addStored(const QString &id, const QString &name, const QColor &colour)
    {
        auto *c = new StoredCategory({{QStringLiteral("uniqueId"), id}, {QStringLiteral("name"), name},
                                      {QStringLiteral("color"), colour}},
                                     this);
        c->setObjectName(id);
    }
};

QByteArray png(const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QStringList headerTexts(const WABKCardPage::Line &header)
{
    QStringList texts;
    for (const WABKCardPage::HeaderRow &row : header.header)
        texts << row.text;
    return texts;
}

} // namespace

TEST(ContactPrintPages, CardHeaderAndSingleRows)
{
    const QVariantMap person = {{kWCKFirstNameProperty, QStringLiteral("Anna")},
                                {kWCKLastNameProperty, QStringLiteral("Berg")},
                                {kWCKNicknameProperty, QStringLiteral("Annie")},
                                {kWCKJobTitleProperty, QStringLiteral("Engineer")},
                                {kWCKOrganizationProperty, QStringLiteral("Acme")},
                                {kWCKDepartmentProperty, QStringLiteral("Labs")},
                                {kWCKIdceeProperty, QStringLiteral("FR-42")}};
    const QString full = card(person)->displayFullName();
    QVariantMap company = person;
    company.insert(kWCKPersonFlags, 1);
    const QStringList all = {kWCKNicknameProperty, kWCKJobTitleProperty, kWCKOrganizationProperty,
                             kWCKDepartmentProperty, kWCKIdceeProperty, kWCKRatingProperty};
    struct Case
    {
        const char *what;
        QVariantMap values;
        QStringList ticks;
        QStringList header;
        WABKCardPage::HeaderRow::Role firstRole;
    } cases[] = {
        {"person", person, all, {full, "\"Annie\"", "Engineer", "Acme", "Labs"}, WABKCardPage::HeaderRow::Name},
        {"company", company, all, {"Acme", "Engineer", "Labs", full, "\"Annie\""}, WABKCardPage::HeaderRow::Name},
        {"nothing ticked", person, {}, {full}, WABKCardPage::HeaderRow::Name},
    };
    for (const Case &c : cases) {
        P::CardSettings settings;
        settings.properties = c.ticks;
        const QList<WABKCardPage::Line> lines = P::cardLines(*card(c.values), settings, nullptr);
        ASSERT_GE(lines.size(), 2) << c.what;
        EXPECT_EQ(lines[0].kind, WABKCardPage::Line::Header) << c.what;
        EXPECT_EQ(headerTexts(lines[0]), c.header) << c.what;
        EXPECT_EQ(lines[0].header.front().role, c.firstRole) << c.what;
        EXPECT_EQ(lines[1].kind, WABKCardPage::Line::Spacer) << c.what;
        if (c.ticks.isEmpty()) {
            EXPECT_EQ(lines.size(), 2) << "only the header and a spacer";
            continue;
        }
        // The rating row prints 0 stars for a contact without a rating;
        // the company id follows it.
        EXPECT_EQ(lines[2].value, WABKMergeResources::localized(QStringLiteral("RATING_0"))) << c.what;
        EXPECT_EQ(lines[3].value, QStringLiteral("FR-42")) << c.what;
    }
    // The type sizes of the two sets.
    EXPECT_EQ(WABKCardPage::Fonts::forSize(false).name.pointSize(), 16);
    EXPECT_EQ(WABKCardPage::Fonts::forSize(true).name.pointSize(), 18);
    EXPECT_TRUE(WABKCardPage::Fonts::forSize(false).nickname.italic());
    EXPECT_EQ(WABKCardPage::Fonts::forSize(true).nickname.pointSize(), 14);
}

TEST(ContactPrintPages, CardPhotoColumnAndCategoryBadges)
{
    BadgeCategories categories;
    categories.add(QStringLiteral("c1"), QStringLiteral("Family"), QColor(Qt::green));
    categories.add(QStringLiteral("c2"), QStringLiteral("Work"), QColor(Qt::magenta));
    QVariantMap values = {{kWCKFirstNameProperty, QStringLiteral("Anna")},
                          {kWCKLastNameProperty, QStringLiteral("Berg")},
                          {kWCKPhoneProperty, multi({{kWCKWorkLabel, QStringLiteral("+33 4 00")}})}};
    WCKPersonPtr p = card(values);
    ASSERT_TRUE(p->setImageData(png(Qt::blue, QSize(60, 60))));
    p->addCategoriesIds({QStringLiteral("c1"), QStringLiteral("c2")});
    p->setPrimaryCategoryId(QStringLiteral("c2"));

    P::CardSettings settings;
    settings.properties = {P::kCardPhotoKey, kWCKPhoneProperty, kWCKLabelProperty};
    const QList<WABKCardPage::Line> lines = P::cardLines(*p, settings, &categories);
    ASSERT_FALSE(lines[0].photo.isNull());
    EXPECT_EQ(lines[0].header.front().badge, QColor(Qt::magenta)) << "the primary category's colour by the name";
    // A photo keeps its size unless it is wider than its column.
    const struct
    {
        QSize pixels;
        QSizeF points;
    } photos[] = {{{60, 60}, {60, 60}}, {{160, 200}, {80, 100}}, {{80, 30}, {80, 30}}, {{400, 100}, {80, 20}}};
    for (const auto &photo : photos) {
        QImage image(photo.pixels, QImage::Format_RGB32);
        EXPECT_EQ(WABKCardPage::photoSize(image), photo.points) << photo.pixels.width() << "x" << photo.pixels.height();
    }
    ASSERT_TRUE(p->setImageData(png(Qt::blue, QSize(160, 160))));
    const QList<WABKCardPage::Line> withPhoto = P::cardLines(*p, settings, &categories);
    EXPECT_EQ(WABKCardPage::photoSize(withPhoto[0].photo), QSizeF(80, 80));
    // The categories section: one row per category with its colour.
    QStringList names;
    QList<QColor> badges;
    QList<bool> primary;
    for (const WABKCardPage::Line &l : lines)
        if (l.kind == WABKCardPage::Line::Entry && l.label.isEmpty()) {
            names << l.value;
            badges << l.badge;
            primary << l.primary;
        }
    // The primary category comes first and stands out, as the primary entry
    // of every other section does, whatever its place in the contact's list.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Work"), QStringLiteral("Family")}));
    EXPECT_EQ(badges, (QList<QColor>{Qt::magenta, Qt::green}));
    EXPECT_EQ(primary, (QList<bool>{true, false}));

    const QSizeF printable = a4.paintRect(QPageLayout::Point).size();
    const auto pages = P::cardPages({p}, settings, printable, &categories);
    ASSERT_EQ(pages.size(), 1u);
    Pdf pdf(P::pdfData(pagesOf(pages), a4));
    const QImage page = pdf.firstPage(QStringLiteral("contact-card-photo.png"));
    // The photo fills the picture column at the top left (2 pixels a point,
    // margins of 36 points); the name starts right of it.
    auto blue = [&page](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.blue() > 240 && c.red() < 16 && c.green() < 16;
    };
    EXPECT_TRUE(blue(72 + 80, 72 + 80));
    EXPECT_FALSE(blue(72 + 170, 72 + 80));
    EXPECT_FALSE(inked(page, QRect(72 + 164, 72, 10, 20))) << "the gap between photo and name stays blank";
    EXPECT_TRUE(inked(page, QRect(72 + 176, 72, 120, 30))) << "the name beside the photo";

    // Without the tick the photo is left out and the name takes the width.
    settings.properties.removeAll(P::kCardPhotoKey);
    EXPECT_TRUE(P::cardLines(*p, settings, &categories)[0].photo.isNull());

    // With no primary among them, the first category stands for it.
    p->setPrimaryCategoryId(QStringLiteral("gone"));
    QList<bool> stands;
    for (const WABKCardPage::Line &l : P::cardLines(*p, settings, &categories))
        if (l.kind == WABKCardPage::Line::Entry && l.label.isEmpty())
            stands << l.primary;
    EXPECT_EQ(stands, (QList<bool>{true, false}));
}

// The categories section lists a contact's categories in the order the
// contact holds them (the primary first), each row with its category's colour.
TEST(ContactPrintPages, CategoryRowsFollowTheContactsOrder)
{
    BadgeCategories categories;
    const QMap<QString, QColor> colours = {{QStringLiteral("Work"), Qt::magenta},
                                           {QStringLiteral("Family"), Qt::green},
                                           {QStringLiteral("Sport"), Qt::blue}};
    categories.add(QStringLiteral("10"), QStringLiteral("Work"), colours.value(QStringLiteral("Work")));
    categories.add(QStringLiteral("2"), QStringLiteral("Family"), colours.value(QStringLiteral("Family")));
    categories.add(QStringLiteral("3"), QStringLiteral("Sport"), colours.value(QStringLiteral("Sport")));
    WCKPersonPtr p = card({{kWCKFirstNameProperty, QStringLiteral("Anna")}});
    // Added one by one: the list holds them in that order, not by id.
    for (const char *id : {"3", "10", "2"})
        p->addCategoriesIds({QString::fromLatin1(id)});
    P::CardSettings settings;
    settings.properties = {kWCKLabelProperty};
    const struct
    {
        const char *primary;
        QStringList names;
    } cases[] = {
        {"10", {"Work", "Sport", "Family"}},
        {"2", {"Family", "Sport", "Work"}},
        {"3", {"Sport", "Work", "Family"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.primary);
        p->setPrimaryCategoryId(QString::fromLatin1(c.primary));
        const QList<WABKCardPage::Line> lines = P::cardLines(*p, settings, &categories);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].header.front().badge, colours.value(c.names.front()));
        QStringList names;
        QList<QColor> badges, expected;
        for (const WABKCardPage::Line &l : lines)
            if (l.kind == WABKCardPage::Line::Entry && l.label.isEmpty()) {
                names << l.value;
                badges << l.badge;
                expected << colours.value(l.value);
            }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(badges, expected);
    }
}

// With separator lines on, each section heading has a one-point rule in
// its own black across the card, and only then.
TEST(ContactPrintPages, SeparatorLinesAreBlackRulesAcrossTheCard)
{
    const QSizeF printable = a4.paintRect(QPageLayout::Point).size();
    const auto rules = [&](bool on) {
        P::CardSettings settings;
        settings.properties = P::defaultCardProperties();
        settings.displayLine = on;
        const auto pages = P::cardPages(people(1), settings, printable, nullptr);
        Pdf pdf(P::pdfData(pagesOf(pages), a4));
        const QImage page = pdf.firstPage(on ? QStringLiteral("contact-card-lines.png") : QStringLiteral("contact-card-nolines.png"));
        // Rows of pixels (2 a point, margins of 36 points) dark all across the card.
        int dark = 0;
        for (int y = 72; y < page.height() - 72; ++y) {
            bool across = true;
            for (int x = 74; x < page.width() - 94 && across; x += 4)
                across = qGray(page.pixel(x, y)) < 60;
            dark += across;
        }
        return dark;
    };
    EXPECT_GE(rules(true), 1);
    EXPECT_EQ(rules(false), 0);
}

TEST(ContactPrintPages, EnvelopesOnePerSheetAtOnePlace)
{
    P::EnvelopeSettings settings = P::defaultEnvelopeSettings();
    ASSERT_FALSE(settings.size.isEmpty()) << "the envelope sizes resource did not load";
    settings.paperPosition = EnvelopView::PaperPosition::Middle;
    const QSizeF paper = a4.fullRect(QPageLayout::Point).size();
    const WCKPersonPtr me = named(QStringLiteral("Zoé"), QStringLiteral("Martin"));
    const auto pages = P::envelopePages(people(3), settings, paper, me.get(), nullptr, true);
    ASSERT_EQ(pages.size(), 3u);
    for (const auto &page : pages)
        EXPECT_EQ(page->envelopeRect(), pages[0]->envelopeRect());
    const QRectF at = pages[0]->envelopeRect();
    // ISO C6, 162 x 114 mm, in the middle of the sheet's top, on a whole point.
    EXPECT_NEAR(at.width(), 162 * 2.83464566929, 1e-6);
    EXPECT_EQ(at.x(), std::trunc((paper.width() - at.width()) / 2));
    EXPECT_TRUE(pages[0]->envelope().senderAddress.startsWith(me->displayFullName() + QLatin1Char('\n')));
    EXPECT_TRUE(pages[0]->envelope().recipientAddress.startsWith(
        people(1).front()->displayFullName() + QStringLiteral("\n1 Rue Haute")));

    QPageLayout sheet = a4;
    sheet.setMargins(QMarginsF());
    Pdf pdf(P::pdfData(pagesOf(pages), sheet));
    ASSERT_EQ(pdf.pages(), 3);
    const QImage page = pdf.firstPage(QStringLiteral("contact-envelope.png"));
    // The envelope's outline: grey on its left edge, white just outside it.
    const int left = qRound(at.x() * 2), mid = qRound(at.height());
    EXPECT_TRUE(inked(page, QRect(left - 1, mid - 5, 3, 10), 235));
    EXPECT_FALSE(inked(page, QRect(left - 12, mid - 5, 6, 10), 250));
    EXPECT_FALSE(inked(page, QRect(0, qRound(at.bottom() * 2) + 6, page.width(), 40), 250));
}

TEST(ContactPrintPages, SenderPictureFitsHalfTheBlock)
{
    EXPECT_EQ(FlippedImage::fittedSize(QSizeF(200, 100), QSizeF(50, 100)), QSizeF(50, 25));
    EXPECT_EQ(FlippedImage::fittedSize(QSizeF(100, 400), QSizeF(50, 100)), QSizeF(25, 100));
    EXPECT_TRUE(FlippedImage(QImage(), QSizeF(10, 10)).isNull());
    // A red picture lands at the block's top left, its text pushed right of it.
    P::EnvelopeSettings settings = P::defaultEnvelopeSettings();
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    settings.image = red;
    const auto view = P::envelope(nullptr, settings, nullptr, nullptr, false);
    const QImage page = WEKPrinting::renderPage(*view, 1.0);
    const QPointF inside = view->senderRect.topLeft() + QPointF(5, 5);
    EXPECT_EQ(QColor(page.pixel(inside.toPoint())), QColor(Qt::red));
}

TEST(ContactPrintPages, EnvelopeWithoutMeCardNorContact)
{
    P::EnvelopeSettings settings = P::defaultEnvelopeSettings();
    settings.rotateCount = 1;
    const auto view = P::envelope(nullptr, settings, nullptr, nullptr, false);
    EXPECT_TRUE(view->drawsSender);
    EXPECT_FALSE(view->senderAddress.contains(QLatin1String("${")));
    EXPECT_FALSE(view->drawsRecipient);
    EXPECT_GT(view->frame().height(), view->frame().width()); // turned a quarter
}

// A new envelope, before any setting reaches it, writes both blocks in the
// system font at its usual 13 points, not at the desktop's own text size,
// and in black, its blocks at their first places.
TEST(ContactPrintPages, ANewEnvelopeStartsInTheSystemFontAt13Points)
{
    const QFont desktop = QGuiApplication::font();
    const auto restore = qScopeGuard([desktop] { QGuiApplication::setFont(desktop); });
    QFont small = desktop;
    small.setPointSizeF(9);
    QGuiApplication::setFont(small);
    const WABKEnveloppe view(QRectF(0, 0, 400, 300));
    for (const QFont &font : {view.senderFont, view.recipientFont}) {
        EXPECT_EQ(font.pointSizeF(), 13);
        EXPECT_EQ(font.family(), small.family());
    }
    EXPECT_EQ(view.senderColor, QColor(Qt::black));
    EXPECT_EQ(view.recipientColor, QColor(Qt::black));
    EXPECT_EQ(view.senderRect, QRectF(30, 30, 10, 10));
    EXPECT_EQ(view.recipientRect, QRectF(10, 10, 10, 10));
    EXPECT_EQ(view.rotateCount, 0);
    EXPECT_FALSE(view.drawsSender || view.drawsRecipient || view.drawsCadres);
}

TEST(ContactPrintPages, LabelSheetsWithBorders)
{
    P::LabelSettings settings;
    settings.layout = WABKPrintGeometry::labelCatalogue().front().second.front(); // A4, 3 x 8, no margins
    settings.text = QStringLiteral("${contact.fullname}\n${contact.address.city.home}\n${me.firstname}");
    const QList<WCKPersonPtr> four = people(4);
    const auto sheet = P::labelPages(four, settings, nullptr, nullptr, true);
    ASSERT_EQ(sheet->pages().size(), 1);
    // No "me" card: its key is emptied, not left in the label.
    EXPECT_EQ(sheet->dataArray().front(), four.front()->displayFullName() + QStringLiteral("\nLyon\n"));
    Pdf pdf(P::pdfData(sheet->pages(), P::labelPageLayout(settings.layout)));
    ASSERT_EQ(pdf.pages(), 1);
    const QImage page = pdf.firstPage(QStringLiteral("contact-labels.png"));
    const WABKPrintGeometry::LabelGrid grid = WABKPrintGeometry::labelGrid(settings.layout);
    // The border between the first two labels of the first row.
    const int x = qRound(grid.cell(1).x() * 2);
    const int y = qRound(grid.cell(0).center().y() * 2);
    EXPECT_TRUE(inked(page, QRect(x - 2, y - 10, 5, 20), 235));
    // The fifth contact's label place is empty.
    EXPECT_FALSE(inked(page, (QRectF(grid.cell(5).topLeft() * 2, grid.cell(5).size() * 2).toRect()).adjusted(8, 8, -8, -8)));

    settings.onePersonPerPage = true;
    EXPECT_EQ(P::labelPages(people(2), settings, nullptr, nullptr, false)->pages().size(), 2);
    WABKPrintGeometry::LabelLayout single = settings.layout;
    single.columns = single.rows = 1;
    settings.layout = single;
    settings.onePersonPerPage = false;
    EXPECT_EQ(P::labelPages(people(11), settings, nullptr, nullptr, false)->pages().size(), 11);
}

// Each label is its contact's text: the contact's keys, then the user's own
// card's, then the date's (the clock pinned); one contact per sheet repeats
// it on every label of the sheet.
TEST(ContactPrintPages, LabelTextsFillTheContactTheOwnCardAndTheDate)
{
    WCKPersonMerge::setClock([] { return QDateTime(QDate(2027, 3, 14), QTime(9, 30)); });
    const auto restore = qScopeGuard([] { WCKPersonMerge::setClock({}); });
    P::LabelSettings settings;
    settings.layout = WABKPrintGeometry::labelCatalogue().front().second.front();
    settings.text = QStringLiteral("${contact.firstname} ${contact.phone.label[") + kWCKPhoneMobileLabel
                    + QStringLiteral("]}\n${me.lastname}, ${date.thisyear}");
    const QList<WCKPersonPtr> two = people(2);
    const WCKPersonPtr me = named(QStringLiteral("Mia"), QStringLiteral("Rossi"));
    const QStringList texts = P::labelTexts(two, settings, me.get(), nullptr);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Anna +33 6 11 22 33 40\nRossi, 2027"),
                                  QStringLiteral("Bruno +33 6 11 22 33 41\nRossi, 2027")}));
    settings.onePersonPerPage = true;
    const int perSheet = settings.layout.columns * settings.layout.rows;
    const QStringList sheets = P::labelTexts(two, settings, me.get(), nullptr);
    ASSERT_EQ(sheets.size(), 2 * perSheet);
    EXPECT_EQ(sheets.count(texts.front()), perSheet);
    EXPECT_EQ(sheets.at(perSheet), texts.back());
}

// Label and envelope texts print at the size chosen, a point of the font a
// point of the page, whatever resolution the screen has; the envelope's fit
// measures the text as it prints, so a text that fits keeps its size.
TEST(ContactPrintPages, LabelAndEnvelopeTextsPrintAtTheirPointSize)
{
    const QString word = QStringLiteral("Hxgy");
    // The first word's box on page 1 of a printout.
    auto wordHeight = [&word](const QByteArray &data) {
        Pdf pdf(data);
        const QPdfSelection found = pdf.document.getSelectionAtIndex(0, 0, int(word.size()));
        EXPECT_EQ(found.text(), word);
        return found.boundingRectangle().height();
    };
    for (const double size : {9.0, 13.0, 26.0}) {
        SCOPED_TRACE(size);
        QFont font(QStringLiteral("Helvetica"));
        font.setPointSizeF(size);

        P::LabelSettings labels;
        labels.layout = WABKPrintGeometry::labelCatalogue().front().second.front();
        labels.text = word;
        labels.font = font;
        const auto sheet = P::labelPages(people(1), labels, nullptr, nullptr, false);
        const double label = wordHeight(P::pdfData(sheet->pages(), P::labelPageLayout(labels.layout)));
        EXPECT_LT(label, size + 0.5);
        EXPECT_GT(label, 0.7 * size);

        P::EnvelopeSettings envelopes = P::defaultEnvelopeSettings();
        envelopes.showSender = false;
        envelopes.recipientText = word;
        envelopes.recipientFont = font;
        QPageLayout sheetOnly = a4;
        sheetOnly.setMargins(QMarginsF());
        const auto pages = P::envelopePages(people(1), envelopes, a4.fullRect(QPageLayout::Point).size(), nullptr,
                                            nullptr, false);
        const double envelope = wordHeight(P::pdfData(pagesOf(pages), sheetOnly));
        EXPECT_LT(envelope, size + 0.5);
        EXPECT_GT(envelope, 0.7 * size);

        // A block a little wider than the text as a font of that many
        // units draws it: the text keeps its size.
        QFont units(font.family());
        units.setPixelSize(int(size));
        const QString line = QStringLiteral("Ada Lovelace, 12 St James's Square");
        const qreal width = QFontMetricsF(units).horizontalAdvance(line) + 14;
        EXPECT_EQ(WABKEnveloppe::fittingPointSize(font, line, width, 3 * size, 0), size);
        EXPECT_LT(WABKEnveloppe::fittingPointSize(font, line, width / 2, 3 * size, 0), size);
        // The sender's picture takes its width from the text's room.
        EXPECT_LT(WABKEnveloppe::fittingPointSize(font, line, width, 3 * size, width / 2), size);
        // A block that nothing fits gets the text at 5 points, no smaller.
        EXPECT_EQ(WABKEnveloppe::fittingPointSize(font, line, 20, 12, 0), 5);
    }
}

// The list's title and the cards' rows are laid out with their fonts as
// they print, a point of the font a unit of the page: measured at the
// screen's resolution the title printed a third too large and the card rows
// were spaced a third wider than their text.
TEST(ContactPrintPages, ListTitleAndCardRowsTakeThePrintedSizeOfTheirFonts)
{
    const auto found = [](Pdf &pdf, const QString &text) {
        const QPdfSelection selection = pdf.document.getAllText(0);
        const qsizetype at = selection.text().indexOf(text);
        EXPECT_GE(at, 0) << qPrintable(text);
        const QPdfSelection box = pdf.document.getSelectionAtIndex(0, int(at), int(text.size()));
        EXPECT_EQ(box.text(), text);
        return box.boundingRectangle();
    };

    P::ListSettings list;
    list.drawsTitle = true;
    list.titleText = QStringLiteral("Hxgy");
    const auto table = P::listPages(people(2), list, a4.paintRect(QPageLayout::Point).size(), nullptr);
    Pdf titled(P::pdfData(table->pages(), a4));
    const qreal title = found(titled, list.titleText).height();
    EXPECT_LT(title, 13 + 0.5);
    EXPECT_GT(title, 0.7 * 13);

    // Two one-line rows: the second starts one printed line of the rows'
    // fonts below the first. Single rows hold the gap line of the 13-point
    // system font between label and value, a section's rows an empty line
    // of their own type, so a section's rows are not spaced as widely.
    QImage printed(1, 1, QImage::Format_RGB32);
    printed.setDotsPerMeterX(qRound(72 / 0.0254));
    printed.setDotsPerMeterY(qRound(72 / 0.0254));
    QFont gap;
    gap.setPointSizeF(13);
    const WABKCardPage::Fonts fonts = WABKCardPage::Fonts::forSize(false);
    const qreal rowFonts = std::max(QFontMetricsF(fonts.normal, &printed).height(),
                                    QFontMetricsF(fonts.mainAttribute, &printed).height());
    const qreal withGap = std::max(rowFonts, QFontMetricsF(gap, &printed).height());
    ASSERT_GT(withGap, rowFonts + 1) << "the two spacings differ";
    QList<WCKPersonPtr> single = {card({{kWCKFirstNameProperty, QStringLiteral("Anna")},
                                        {kWCKMaidenNameProperty, QStringLiteral("Holm")},
                                        {kWCKIdceeProperty, QStringLiteral("FR-42")}})};
    struct Case
    {
        const char *what;
        QList<WCKPersonPtr> contacts;
        QStringList ticks;
        QString first, second;
        qreal line;
    } cases[] = {
        // The primary number comes first.
        {"section rows", people(1), {kWCKPhoneProperty}, QStringLiteral("+33 6 11 22 33 40"),
         QStringLiteral("+33 4 00 00 00 00"), rowFonts},
        {"single rows", single, {kWCKMaidenNameProperty, kWCKIdceeProperty}, QStringLiteral("Holm"),
         QStringLiteral("FR-42"), withGap},
    };
    for (const Case &c : cases) {
        P::CardSettings cards;
        cards.properties = c.ticks;
        const auto pages = P::cardPages(c.contacts, cards, QSizeF(400, 600), nullptr);
        ASSERT_EQ(pages.size(), 1u) << c.what;
        Pdf carded(P::pdfData(pagesOf(pages), a4));
        const qreal first = found(carded, c.first).top();
        const qreal second = found(carded, c.second).top();
        EXPECT_NEAR(second - first, c.line + WABKCardPage::IntercellSpace, 1.0) << c.what;
    }
}

TEST(ContactPrintPages, ListTableWithHeader)
{
    P::ListSettings settings;
    settings.columns.append(QStringLiteral("emailHome"));
    const QSizeF printable = a4.paintRect(QPageLayout::Point).size();
    const auto first = P::listPages(people(3), settings, printable, nullptr);
    ASSERT_EQ(first->pages().size(), 1);
    EXPECT_EQ(first->printData().size(), 3);
    EXPECT_EQ(first->printData()[0].toMap().value(QStringLiteral("emailHome")), QStringLiteral(" "));
    Pdf pdf(P::pdfData(first->pages(), a4));
    ASSERT_EQ(pdf.pages(), 1);
    const QImage page = pdf.firstPage(QStringLiteral("contact-list.png"));
    // The column-header row is tinted with the header colour.
    const QRgb header = settings.headerColor.rgb();
    bool found = false;
    for (int y = 0; y < page.height() / 3 && !found; ++y)
        found = page.pixel(page.width() / 2, y) == header;
    EXPECT_TRUE(found);

    // Many contacts go on to more pages.
    EXPECT_GT(P::listPages(people(120), settings, printable, nullptr)->pages().size(), 1);
}

TEST(ContactPrintPages, ListCellRules)
{
    const WCKPersonPtr p = card({{kWCKRatingProperty, 3},
                                 {kWCKAddressProperty, multi({{kWCKWorkLabel, QVariantMap{{kWCKAddressCityKey, QStringLiteral("Oslo")}}}})}});
    EXPECT_EQ(P::listCellText(*p, kWCKRatingProperty, nullptr), WABKMergeResources::localized(QStringLiteral("RATING_3")));
    EXPECT_TRUE(P::listCellText(*p, QStringLiteral("addressWork"), nullptr).contains(QLatin1String("Oslo")));
    EXPECT_EQ(P::listCellText(*p, QStringLiteral("emailHome"), nullptr), QStringLiteral(" "));
    EXPECT_EQ(P::listCellText(*p, kWCKLabelProperty, nullptr), WABKMergeResources::localized(QStringLiteral("None")));
    EXPECT_EQ(P::listCatalogue().size(), 36);
}

#include "ContactPrintPagesTest.moc"

// The program's categories are stored records: their names and colours reach
// the card by key (read as properties they printed nameless and colourless).
TEST(ContactPrintPages, StoredCategoriesPrintTheirNamesAndColours)
{
    BadgeCategories categories;
    categories.addStored(QStringLiteral("c1"), QStringLiteral("Family"), QColor(Qt::green));
    WCKPersonPtr p = card({{kWCKFirstNameProperty, QStringLiteral("Anna")}});
    p->addCategoriesIds({QStringLiteral("c1")});
    p->setPrimaryCategoryId(QStringLiteral("c1"));
    P::CardSettings settings;
    settings.properties = {kWCKLabelProperty};
    const QList<WABKCardPage::Line> lines = P::cardLines(*p, settings, &categories);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].header.front().badge, QColor(Qt::green));
    QStringList names;
    for (const WABKCardPage::Line &l : lines)
        if (l.kind == WABKCardPage::Line::Entry && l.label.isEmpty() && l.badge == QColor(Qt::green))
            names << l.value;
    EXPECT_EQ(names, QStringList{QStringLiteral("Family")});
}
