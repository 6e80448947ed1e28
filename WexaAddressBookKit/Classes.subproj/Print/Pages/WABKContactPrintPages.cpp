#include "WABKContactPrintPages.h"

#include "WABKEnveloppe.h"
#include "WABKMergeResources.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKMultiValue.h"
#include "WCKPersonMergeKeys.h"
#include "WEKInvoicePrintBezierView.h"
#include "WEKPrintGridCanvas.h"
#include "WEKPrinting.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObject.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrinter>

namespace WABKContactPrintPages {

using WABKPrintGeometry::LabelLayout;
using Line = WABKCardPage::Line;

namespace {

const QString kContact = QStringLiteral("contact");
const QString kMe = QStringLiteral("me");

QString asText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantMap)
        return WCKPerson::prettyPrintFormattedAddress(value.toMap());
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(
            value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(12, 0)) : value.toDateTime());
    return value.toString();
}

// A category's value: the program's categories are stored records, which
// answer by key; other category objects answer through their properties.
QVariant categoryValue(const QObject *category, const char *key)
{
    if (const auto *record = qobject_cast<const platform::ManagedObject *>(category))
        return record->valueForKey(QString::fromLatin1(key));
    return category->property(key);
}

QObject *categoryObject(QObject *controller, const QString &id)
{
    QObject *category = nullptr;
    if (controller && !id.isEmpty())
        QMetaObject::invokeMethod(controller, "categoryObjectForUniqueId", Qt::DirectConnection,
                                  Q_RETURN_ARG(QObject *, category), Q_ARG(QString, id));
    return category;
}

QString categoryName(QObject *controller, const QString &id)
{
    const QObject *category = categoryObject(controller, id);
    return category ? categoryValue(category, "name").toString() : QString();
}

} // namespace

QString mergeContact(const QString &templ, const WCKPerson *contact, const WCKPerson *me, QObject *cc, bool meFirst)
{
    const WCKPersonMerge::MergeOptions options{.categoryController = cc};
    QString text = templ;
    if (meFirst) {
        text = WCKPersonMerge::mergeFromTemplate(me, text, kMe, false, options);
        if (contact)
            text = WCKPersonMerge::mergeFromTemplate(contact, text, kContact, false, options);
    } else {
        text = WCKPersonMerge::mergeFromTemplate(contact, text, kContact, false, options);
        // Without a "me" card its keys are emptied all the same.
        text = WCKPersonMerge::mergeFromTemplate(me, text, kMe, false, options);
    }
    return WCKPersonMerge::mergeDatesFromTemplate(text);
}

QFont printedFont(const QFont &font)
{
    static const QImage page = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return QFont(font, &page);
}

// --- cards -----------------------------------------------------------------------

namespace {

QColor categoryColour(const QObject *category)
{
    const QVariant colour = category ? categoryValue(category, "color") : QVariant();
    return colour.canConvert<QColor>() ? colour.value<QColor>() : QColor();
}

// The primary category's colour as the name's badge; none for the "no
// category" one.
QColor categoryBadge(const QObject *category)
{
    if (!category || categoryValue(category, "uniqueId").toString() == QLatin1String("0"))
        return {};
    return categoryColour(category);
}

QString localizedKey(const char *key) { return WABKMergeResources::localized(QString::fromLatin1(key)); }

} // namespace

QStringList defaultCardProperties()
{
    return {kWCKOrganizationProperty, kWCKPhoneProperty, kWCKJobTitleProperty};
}

QList<Line> cardLines(const WCKPerson &person, const CardSettings &settings, QObject *cc)
{
    using Row = WABKCardPage::HeaderRow;
    const QStringList &wanted = settings.properties;
    auto ticked = [&wanted](const QString &key) { return wanted.contains(key); };
    auto text = [&](const QString &key) { return ticked(key) ? person.valueForProperty(key).toString() : QString(); };

    // The header: the picture column and the name block.
    Line header;
    header.kind = Line::Header;
    if (ticked(kCardPhotoKey)) {
        const QByteArray data = person.imageData();
        if (!data.isEmpty())
            header.photo = QImage::fromData(data);
    }
    QColor badge;
    if (cc && ticked(kWCKLabelProperty))
        badge = categoryBadge(categoryObject(cc, person.primaryCategoryId()));
    const QString nickname = text(kWCKNicknameProperty);
    const QString quotedNickname = nickname.isEmpty() ? QString() : QLatin1Char('"') + nickname + QLatin1Char('"');
    const QString job = text(kWCKJobTitleProperty), organization = text(kWCKOrganizationProperty),
                  department = text(kWCKDepartmentProperty);
    auto row = [&header](Row::Role role, const QString &value, const QColor &colour = {}) {
        if (!value.isEmpty())
            header.header.append({role, value, colour});
    };
    if (!person.isCompany()) {
        row(Row::Name, person.displayFullName(), badge);
        row(Row::Nickname, quotedNickname);
        row(Row::Company, job);
        row(Row::Company, organization);
        row(Row::Company, department);
    } else {
        row(Row::Name, organization);
        row(Row::Company, job);
        row(Row::Company, department);
        row(Row::Company, person.displayFullName(), badge);
        row(Row::Nickname, quotedNickname);
    }
    QList<Line> lines{header};
    Line spacer;
    spacer.kind = Line::Spacer;
    lines << spacer;

    // Single rows: label and value.
    auto single = [&](const QString &label, const QString &value) {
        if (value.isEmpty())
            return;
        Line l;
        l.label = label;
        l.value = value;
        lines << l;
    };
    if (ticked(kWCKRatingProperty)) {
        const int rating = person.valueForProperty(kWCKRatingProperty).toInt();
        single(WCKLocalizedPropertyOrLabel(kWCKRatingProperty),
               WABKMergeResources::localized(QStringLiteral("RATING_%1").arg(std::clamp(rating, 0, 5))));
    }
    if (ticked(kWCKBirthdayProperty)) {
        const QVariant birthday = person.valueForProperty(kWCKBirthdayProperty);
        if (birthday.isValid() && !birthday.isNull()) {
            const QDateTime when = birthday.metaType().id() == QMetaType::QDate ? QDateTime(birthday.toDate(), QTime(12, 0))
                                                                                 : birthday.toDateTime();
            single(localizedKey("Birthday"), WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(when));
        }
    }
    single(WCKLocalizedPropertyOrLabel(kWCKMaidenNameProperty), text(kWCKMaidenNameProperty));
    if (ticked(kCardGroupsKey))
        single(localizedKey("groups"), WCKPersonMerge::printGroups(person));
    single(WCKLocalizedPropertyOrLabel(kWCKIdceeProperty), text(kWCKIdceeProperty));

    auto heading = [&](const QString &title) {
        Line h;
        h.kind = Line::Heading;
        h.value = title;
        h.lineAbove = settings.displayLine;
        lines << spacer << h;
    };
    // Rows of a section, the primary first (one column) or dealt left and
    // right (two columns).
    struct Entry
    {
        QString label, value;
        QColor badge;
    };
    auto section = [&](const QString &title, const QList<Entry> &entries, int primary) {
        if (entries.isEmpty())
            return;
        heading(title);
        const int count = static_cast<int>(entries.size());
        if (settings.twoColumns) {
            for (const auto &[left, right] : WABKPrintGeometry::twoColumnRows(count, primary)) {
                Line l;
                l.twoColumns = true;
                l.label = entries.at(left).label;
                l.value = entries.at(left).value;
                l.badge = entries.at(left).badge;
                l.primary = left == primary;
                l.canBeCut = false;
                l.systemGap = false;
                if (right >= 0) {
                    l.label2 = entries.at(right).label;
                    l.value2 = entries.at(right).value;
                    l.badge2 = entries.at(right).badge;
                    l.primary2 = right == primary;
                }
                lines << l;
            }
        } else {
            for (int i : WABKPrintGeometry::singleColumnOrder(count, primary)) {
                Line l;
                l.label = entries.at(i).label;
                l.value = entries.at(i).value;
                l.badge = entries.at(i).badge;
                l.primary = i == primary;
                l.canBeCut = false;
                l.systemGap = false;
                lines << l;
            }
        }
    };
    if (cc && ticked(kWCKLabelProperty)) {
        // The contact's categories in the order it holds them; the primary
        // one is the bold one. Each row shows its category's own colour.
        QList<Entry> entries;
        int primary = -1;
        if (const auto list = WCKMultiValue::fromVariant(person.valueForProperty(kWCKLabelProperty)))
            for (int i = 0; i < list->count(); ++i)
                if (const QObject *category = categoryObject(cc, list->valueAtIndex(i).toString())) {
                    if (list->identifierAtIndex(i) == list->primaryIdentifier())
                        primary = int(entries.size());
                    entries.append({QString(), categoryValue(category, "name").toString(), categoryColour(category)});
                }
        // Without a primary among them, the first stands for it, as in
        // every other section.
        if (primary < 0 && !entries.isEmpty())
            primary = 0;
        section(WCKLocalizedPropertyOrLabel(kWCKLabelProperty), entries, primary);
    }
    const QList<std::pair<QString, QString>> sections = {
        {kWCKPhoneProperty, WCKLocalizedPropertyOrLabel(kWCKPhoneProperty)},
        {kWCKEmailProperty, WCKLocalizedPropertyOrLabel(kWCKEmailProperty)},
        {kWCKAddressProperty, localizedKey("Addresses")},
        {kWCKAIMInstantProperty, localizedKey("AIM Accounts")},
        {kWCKJabberInstantProperty, localizedKey("Jabber Accounts")},
        {kWCKMSNInstantProperty, localizedKey("MSN Accounts")},
        {kWCKYahooInstantProperty, localizedKey("Yahoo Accounts")},
        {kWCKICQInstantProperty, localizedKey("ICQ Accounts")},
        {kWCKIMSkypeProperty, localizedKey("Skype Accounts")},
        {kWCKURLsProperty, WCKLocalizedPropertyOrLabel(kWCKURLsProperty)},
        {kWCKCustomFieldProperty, WCKLocalizedPropertyOrLabel(kWCKCustomFieldProperty)}};
    for (const auto &[property, title] : sections) {
        if (!ticked(property))
            continue;
        const auto list = WCKMultiValue::fromVariant(person.valueForProperty(property));
        if (!list || list->count() == 0)
            continue;
        QList<Entry> entries;
        int primary = 0;
        for (int i = 0; i < list->count(); ++i) {
            if (list->identifierAtIndex(i) == list->primaryIdentifier())
                primary = i;
            entries.append({WCKLocalizedPropertyOrLabel(list->labelAtIndex(i)), asText(list->valueAtIndex(i)), QColor()});
        }
        section(title, entries, primary);
    }
    const QString note = text(kWCKNoteProperty);
    if (!note.isEmpty()) {
        Line l;
        l.kind = Line::Note;
        l.label = WCKLocalizedPropertyOrLabel(kWCKNoteProperty);
        l.value = note;
        lines << spacer << l;
    }
    return lines;
}

std::vector<std::unique_ptr<WABKCardPage>> cardPages(const QList<WCKPersonPtr> &contacts, const CardSettings &settings,
                                                     const QSizeF &printable, QObject *cc)
{
    std::vector<std::unique_ptr<WABKCardPage>> pages;
    const WABKCardPage::Fonts fonts = WABKCardPage::Fonts::forSize(settings.largeFont);
    const qreal width = WABKCardPage::cardWidth(printable.width());
    for (const WCKPersonPtr &contact : contacts) {
        if (!contact)
            continue;
        QList<Line> page;
        qreal used = 0;
        const auto nextPage = [&] {
            pages.push_back(std::make_unique<WABKCardPage>(printable, fonts, page));
            page.clear();
            used = 0;
        };
        const QList<Line> lines = cardLines(*contact, settings, cc);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Line line = lines.at(i);
            for (;;) {
                const qreal h = WABKCardPage::lineHeight(line, fonts, width);
                if (used + h <= printable.height() || (page.isEmpty() && !WABKCardPage::cut(line, fonts, width, printable.height()))) {
                    // It fits, or nothing can make it fit.
                    page << line;
                    used += h;
                    break;
                }
                // A line that may be cut (or that no page could hold) is
                // split at the end of the page; a section row moves whole.
                if (line.canBeCut || page.isEmpty())
                    if (const auto pieces = WABKCardPage::cut(line, fonts, width, printable.height() - used)) {
                        page << pieces->first;
                        nextPage();
                        line = pieces->second;
                        continue;
                    }
                nextPage();
                // Nothing to keep apart at the top of a page.
                if (line.kind == Line::Spacer)
                    break;
            }
        }
        pages.push_back(std::make_unique<WABKCardPage>(printable, fonts, page));
    }
    return pages;
}

// --- lists -------------------------------------------------------------------------

const QList<ListCatalogueEntry> &listCatalogue()
{
    static const QList<ListCatalogueEntry> catalogue = [] {
        QList<ListCatalogueEntry> c;
        auto plain = [&c](const QString &property) {
            c.append({property, WCKLocalizedPropertyOrLabel(property), property, {}});
        };
        auto qualified = [&c](const QString &key, const QString &property, const QString &label) {
            const QString qualifier = label.isEmpty() ? WABKMergeResources::localized(QStringLiteral("primaryValue"))
                                                      : WCKLocalizedPropertyOrLabel(label);
            c.append({key, QStringLiteral("%1 (%2)").arg(WCKLocalizedPropertyOrLabel(property), qualifier), property, label});
        };
        for (const QString &p : {kWCKFirstNameProperty, kWCKLastNameProperty, kWCKOrganizationProperty,
                                 kWCKDepartmentProperty, kWCKJobTitleProperty, kWCKIdceeProperty, kWCKNicknameProperty,
                                 kWCKMaidenNameProperty, kWCKBirthdayProperty})
            plain(p);
        qualified(kWCKPhoneProperty, kWCKPhoneProperty, {});
        for (const QString &label : {kWCKPhoneMainWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhoneWorkFAXLabel,
                                     kWCKPhonePagerWorkLabel, kWCKPhoneMainLabel, kWCKPhoneMobileLabel,
                                     kWCKPhoneHomeFAXLabel, kWCKPhonePagerLabel})
            qualified(label, kWCKPhoneProperty, label);
        qualified(kWCKEmailProperty, kWCKEmailProperty, {});
        qualified(QStringLiteral("emailWork"), kWCKEmailProperty, kWCKWorkLabel);
        qualified(QStringLiteral("emailHome"), kWCKEmailProperty, kWCKHomeLabel);
        qualified(kWCKAddressProperty, kWCKAddressProperty, {});
        qualified(QStringLiteral("addressWork"), kWCKAddressProperty, kWCKWorkLabel);
        qualified(QStringLiteral("addressHome"), kWCKAddressProperty, kWCKHomeLabel);
        for (const QString &p : {kWCKAIMInstantProperty, kWCKICQInstantProperty, kWCKMSNInstantProperty,
                                 kWCKYahooInstantProperty, kWCKJabberInstantProperty, kWCKIMSkypeProperty})
            qualified(p, p, {});
        qualified(QStringLiteral("urlHomepage"), kWCKURLsProperty, kWCKHomePageLabel);
        qualified(QStringLiteral("urlWork"), kWCKURLsProperty, kWCKWorkLabel);
        qualified(QStringLiteral("urlHome"), kWCKURLsProperty, kWCKHomeLabel);
        qualified(kWCKLabelProperty, kWCKLabelProperty, {});
        plain(kWCKRatingProperty);
        c.append({QStringLiteral("groups"), WABKMergeResources::localized(QStringLiteral("groups")), {}, {}});
        return c;
    }();
    return catalogue;
}

QStringList listCatalogueKeys()
{
    QStringList keys;
    for (const ListCatalogueEntry &e : listCatalogue())
        keys << e.key;
    return keys;
}

QString listCellText(const WCKPerson &person, const QString &key, QObject *cc)
{
    static const QString space = QStringLiteral(" ");
    if (key == kWCKLabelProperty) {
        const QString name = categoryName(cc, person.primaryCategoryId());
        return name.isEmpty() ? WABKMergeResources::localized(QStringLiteral("None")) : name;
    }
    if (key == QLatin1String("groups"))
        return WCKPersonMerge::printGroups(person);
    const ListCatalogueEntry *entry = nullptr;
    for (const ListCatalogueEntry &e : listCatalogue())
        if (e.key == key)
            entry = &e;
    const QString property = entry ? entry->property : key;
    const QVariant value = person.valueForProperty(property);
    const auto list = WCKMultiValue::fromVariant(value);
    if (entry && !entry->label.isEmpty()) {
        const QVariant v = list ? WCKMultiValue::valueForLabel(*list, entry->label) : QVariant();
        if (v.metaType().id() == QMetaType::QString)
            return v.toString();
        if (v.metaType().id() == QMetaType::QVariantMap)
            return WCKPerson::prettyPrintAddress(v.toMap());
        return space;
    }
    if (list) {
        const QVariant v = WCKMultiValue::primaryValue(*list);
        if (v.metaType().id() == QMetaType::QString)
            return v.toString();
        if (v.metaType().id() == QMetaType::QVariantMap)
            return WCKPerson::prettyPrintAddress(v.toMap());
        return space;
    }
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return WABKMergeResources::localized(QStringLiteral("RATING_%1").arg(value.toInt()));
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return asText(value);
    default:
        return space;
    }
}

std::unique_ptr<WEKInvoicePrintBezierView> listPages(const QList<WCKPersonPtr> &contacts, const ListSettings &s,
                                                      const QSizeF &printable, QObject *cc)
{
    auto page = std::make_unique<WEKInvoicePrintBezierView>(QRectF(QPointF(0, 0), printable));
    if (!s.largeFont)
        page->setSmallData();
    page->setDrawsPageNumbers(s.drawsPageNumber);
    page->setDrawsDate(s.drawsDate);
    page->setDrawsVerticalSeparator(s.drawsVerticalSeparator);
    page->setDrawsHorizontalSeparator(s.drawsHorizontalSeparator);
    page->setDrawsAlternateRows(s.drawsAlternate);
    page->setVerticalSeparatorColor(s.verticalSeparatorColor);
    page->setHorizontalSeparatorColor(s.horizontalSeparatorColor);
    page->setHeaderColor(s.headerColor);
    page->setFrameColor(s.frameColor);
    page->setAlternateColor(s.alternateColor);
    page->setFontColor(s.fontColor);
    page->setHeaderFontColor(s.headerFontColor);
    if (s.drawsTitle && !s.titleText.isEmpty()) {
        page->setHasEnteteGauche(true);
        page->setHeaderLeftString(QStringLiteral("\n") + s.titleText, QImage(),
                                  printedFont(QFont(QStringLiteral("Helvetica"), 13 + 2 * (s.largeFont ? 1 : 0))));
    } else {
        page->setHasEnteteGauche(false);
    }
    QVariantList columns;
    const auto &c = s.columns;
    for (int i = 0; i < c.count() && i < c.widths.size(); ++i) {
        QString title = c.properties.at(i);
        for (const ListCatalogueEntry &e : listCatalogue())
            if (e.key == c.properties.at(i))
                title = e.title;
        columns << QVariantMap{{QStringLiteral("title"), title},
                               {QStringLiteral("key"), c.properties.at(i)},
                               {QStringLiteral("size"), c.widths.at(i) / 100.0},
                               {QStringLiteral("align"), 0}};
    }
    page->setTableMetaData(columns);
    QVariantList rows;
    for (const WCKPersonPtr &contact : contacts) {
        if (!contact)
            continue;
        QVariantMap row;
        for (const QString &key : c.properties)
            row.insert(key, listCellText(*contact, key, cc));
        rows << row;
    }
    page->setPrintData(rows);
    page->processCalculations();
    // The layout only estimates the count from the first page; every page
    // draws "n/count" with the count of the chain it made.
    const qint64 count = page->pageNumber();
    for (WEKInvoicePrintBezierView *each = page.get(); each; each = each->nextView())
        each->setNumberOfPages(count);
    return page;
}

// --- labels -----------------------------------------------------------------------

QStringList labelTexts(const QList<WCKPersonPtr> &contacts, const LabelSettings &settings, const WCKPerson *me,
                       QObject *cc)
{
    QStringList perContact;
    for (const WCKPersonPtr &contact : contacts)
        if (contact)
            perContact << mergeContact(settings.text, contact.get(), me, cc);
    return WABKPrintGeometry::labelTexts(perContact, settings.onePersonPerPage, settings.layout);
}

std::unique_ptr<WEKPrintGridCanvas> labelPages(const QList<WCKPersonPtr> &contacts, const LabelSettings &settings,
                                               const WCKPerson *me, QObject *cc, bool borders)
{
    const WABKPrintGeometry::LabelGrid grid = WABKPrintGeometry::labelGrid(settings.layout);
    WEKPrintGridCanvas::Settings s;
    s.columns = grid.columns;
    s.lines = grid.rows;
    s.columnSpace = grid.columnSpace;
    s.lineSpace = grid.rowSpace;
    s.alignment = settings.alignment;
    s.font = printedFont(settings.font);
    s.color = settings.color;
    s.image = settings.image;
    s.drawBorders = borders;
    return std::make_unique<WEKPrintGridCanvas>(QRectF(QPointF(0, 0), grid.frame.size()), s,
                                                labelTexts(contacts, settings, me, cc));
}

QPageLayout labelPageLayout(const LabelLayout &layout)
{
    const double k = layout.scale();
    const QPageSize size(QSizeF(layout.paperWidth * k, layout.paperHeight * k), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    QPageLayout page(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    page.setMinimumMargins(QMarginsF());
    page.setMargins(QMarginsF(layout.left * k, layout.top * k, layout.right * k, layout.bottom * k));
    return page;
}

// --- envelopes ----------------------------------------------------------------------

QFont defaultEnvelopeFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(13);
    return font;
}

QVariantMap envelopeSizes()
{
    return platform::PropertyList::readFile(
               WABKMergeResources::path(QStringLiteral("WABKEnvelopeSizes"), QStringLiteral("plist")))
        .toMap();
}

QVariantMap defaultEnvelopeSize()
{
    for (const QVariant &entry : envelopeSizes().value(QStringLiteral("International Envelopes")).toList())
        if (entry.toMap().value(QStringLiteral("ABEnvelopeName")).toString() == QLatin1String("ISO C6"))
            return entry.toMap();
    return {};
}

EnvelopeSettings defaultEnvelopeSettings()
{
    EnvelopeSettings s;
    s.size = defaultEnvelopeSize();
    const int units = s.size.value(QStringLiteral("ABUnits")).toInt();
    s.units = units;
    s.blocks = WABKPrintGeometry::defaultEnvelopeBlocks(s.size.value(QStringLiteral("ABEnvelopeWidth")).toDouble(),
                                                        s.size.value(QStringLiteral("ABEnvelopeHeight")).toDouble(), units);
    return s;
}

std::unique_ptr<WABKEnveloppe> envelope(const WCKPerson *contact, const EnvelopeSettings &s, const WCKPerson *me,
                                        QObject *cc, bool cadres)
{
    const int sizeUnits = s.size.value(QStringLiteral("ABUnits")).toInt();
    const QSizeF frame = WABKPrintGeometry::envelopeFrameSize(s.size.value(QStringLiteral("ABEnvelopeWidth")).toDouble(),
                                                              s.size.value(QStringLiteral("ABEnvelopeHeight")).toDouble(),
                                                              sizeUnits, s.rotateCount);
    auto toPoints = [&s](const QRectF &r) {
        const double k = WABKPrintGeometry::envelopeToPoints(1, s.units);
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    };
    auto view = std::make_unique<WABKEnveloppe>(QRectF(QPointF(0, 0), frame));
    view->senderRect = toPoints(s.blocks.sender);
    view->recipientRect = toPoints(s.blocks.recipient);
    view->drawsCadres = cadres;
    view->senderFont = s.senderFont;
    view->recipientFont = s.recipientFont;
    view->senderColor = s.senderColor;
    view->recipientColor = s.recipientColor;
    view->rotateCount = s.rotateCount;
    view->image = s.image;
    if (s.showSender) {
        view->senderAddress = WABKPrintGeometry::collapseBlankLines(mergeContact(s.senderText, contact, me, cc, true));
        view->drawsSender = true;
    }
    if (contact) {
        view->recipientAddress = WABKPrintGeometry::collapseBlankLines(mergeContact(s.recipientText, contact, me, cc));
        view->drawsRecipient = true;
    }
    return view;
}

std::vector<std::unique_ptr<EnvelopView>> envelopePages(const QList<WCKPersonPtr> &contacts, const EnvelopeSettings &s,
                                                        const QSizeF &paper, const WCKPerson *me, QObject *cc, bool cadres)
{
    std::vector<std::unique_ptr<EnvelopView>> pages;
    for (const WCKPersonPtr &contact : contacts) {
        if (!contact)
            continue;
        auto page = std::make_unique<EnvelopView>(paper, envelope(contact.get(), s, me, cc, cadres), s.paperPosition);
        page->showMargins = cadres;
        pages.push_back(std::move(page));
    }
    return pages;
}

// --- output --------------------------------------------------------------------------

QByteArray pdfData(const QList<const WEKPage *> &pages, const QPageLayout &layout, const QString &title)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one point a device unit: fonts in points stay in points
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Pelmora"));
        writer.setPageLayout(layout);
        if (!WEKPrinting::printPages(writer, pages))
            return {};
    }
    return data;
}

bool printPages(QPagedPaintDevice &device, const QList<const WEKPage *> &pages)
{
    // Pages are drawn in points and their fonts sized in points: a device of
    // one unit a point keeps the two in step.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setResolution(72);
    else if (auto *writer = dynamic_cast<QPdfWriter *>(&device))
        writer->setResolution(72);
    return WEKPrinting::printPages(device, pages);
}

} // namespace WABKContactPrintPages
