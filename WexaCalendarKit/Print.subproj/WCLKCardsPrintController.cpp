#include "WCLKCardsPrintController.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKCalendarLabels.h"
#include "WBRKStrings.h"
#include "WCLKCategoryController.h"
#include "WCLKPrintRendering.h"
#include "WCLKStrings.h"
#include "WEKPrintCanvasImageLine.h"
#include "WEKPrintCanvasTextLine.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WFKImageAdditions.h"
#include "WTKButtonArtwork.h"

#include "platform/foundation/ClassRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFont namedFont(bool bold, int size)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

const QColor kGray = QColor::fromRgbF(0.5, 0.5, 0.5);

// The label, gap and value columns of a property row, in points.
QList<qreal> propertyRowSizes(qreal width, qreal labelWidth)
{
    return {labelWidth, 8, width - labelWidth - 10};
}

// The width each column of those sizes gets in a body `width` wide: the
// width a shared line is keyed on.
QList<qreal> columnWidths(const QList<qreal> &sizes, qreal width)
{
    QList<qreal> widths;
    for (float fraction : WEKPrintCanvasBody::columnFractions(sizes.size(), sizes, false, width))
        widths.append(qreal(fraction) * width);
    return widths;
}

// A 10-point check box, ticked or empty, for the "allDay" and "isPrivate" rows.
QImage drawCheckBoxImage(bool on)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 0.8));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 9, 9), 1.5, 1.5);
    if (on) {
        painter.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QList<QPointF>{{2.3, 5.2}, {4.2, 7.4}, {7.8, 2.6}});
    }
    return image;
}

// The two images are made once: a PDF holds each image once however often
// it is drawn.
QImage checkBoxImage(bool on)
{
    static const QImage ticked = drawCheckBoxImage(true);
    static const QImage empty = drawCheckBoxImage(false);
    return on ? ticked : empty;
}

// The widget toolkit's "checkBoxOn" and "checkBoxOff" pictures.
QImage toolkitCheckBoxImage(bool on)
{
    WTKButtonArtwork::registerImages();
    return WFKImageAdditions::imageNamedInBundleForClass(on ? QStringLiteral("checkBoxOn") : QStringLiteral("checkBoxOff"),
                                                        QStringLiteral("WTKDetailsView"));
}

} // namespace

struct WCLKCardsPrintController::Private
{
    Kind kind;
    std::unique_ptr<QWidget> view;
    QListWidget *list = nullptr;
    QComboBox *font = nullptr;
    QCheckBox *pageNumber = nullptr;
    QCheckBox *onePerPage = nullptr;
    QCheckBox *line = nullptr;
    QCheckBox *title = nullptr;
    QCheckBox *group = nullptr;
    QLineEdit *titleText = nullptr;
    const WCLKCategoryController *categories = nullptr;
    // A text that comes back on the cards of one printout (labels, gaps,
    // headings, statuses, categories, a shared place or note) is laid out
    // once and its line shared: a line is only read while pages are filled
    // and drawn (cutting makes new lines), and its key holds everything that
    // sets its layout, the width it gets from its column included. The lines
    // are kept for one printout, so a long-lived controller does not hold
    // every text it ever printed. Spacers are shared whole, one per width.
    struct LineKey
    {
        QString text;
        qreal width;
        QRgb color;
        quint64 badge; // 0 for none, else bit 32 set and the badge colour below it
        quint64 alignment;
        bool operator==(const LineKey &o) const
        {
            return width == o.width && color == o.color && badge == o.badge && alignment == o.alignment
                && text == o.text;
        }
        friend size_t qHash(const LineKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.color, key.badge, key.alignment);
        }
    };
    QHash<LineKey, QList<std::pair<QFont, WEKPrintCanvasLinePtr>>> sharedLines;
    QHash<qreal, WEKPrintCanvasBodyPtr> sharedSpacers;

    WEKPrintCanvasLinePtr sharedTextLine(const QString &text, const QFont &font, const QColor &color,
                                         quint64 alignment, qreal columnWidth, const QColor &badge = QColor())
    {
        const quint64 badgeKey = badge.isValid() ? (quint64(1) << 32) | badge.rgba() : 0;
        auto &lines = sharedLines[LineKey{text, columnWidth, color.rgba(), badgeKey, alignment}];
        for (const auto &[made, line] : std::as_const(lines)) {
            if (made == font)
                return line;
        }
        auto line = WEKPrintCanvasTextLine::textLineWithString(text, font, color, badge, alignment);
        lines.append({font, line});
        return line;
    }

    QListWidgetItem *itemOf(const QString &key) const
    {
        for (int i = 0; i < kind.properties.size(); ++i) {
            if (kind.properties[i].key == key)
                return list->item(i);
        }
        return nullptr;
    }
    // The check boxes and their template attributes.
    QList<std::pair<QCheckBox *, QString>> displayBoxes() const
    {
        QList<std::pair<QCheckBox *, QString>> boxes{{pageNumber, QStringLiteral("displayPageNumber")},
                                                     {onePerPage, QStringLiteral("displayOnePerPage")},
                                                     {line, QStringLiteral("displayLine")},
                                                     {title, QStringLiteral("displayTitle")}};
        if (kind.savesGroup)
            boxes.append({group, QStringLiteral("displayDateGroup")});
        return boxes;
    }
    void updateEnabled()
    {
        titleText->setEnabled(title->isChecked());
        if (kind.onePerPageDisablesLine)
            line->setEnabled(!onePerPage->isChecked());
    }
};

WCLKCardsPrintController::WCLKCardsPrintController(const Kind &kind, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->kind = kind;
    d->view = std::make_unique<QWidget>();
    d->view->setObjectName(kind.viewName);
    auto *top = new QVBoxLayout(d->view.get());
    d->list = new QListWidget;
    // The check list reads in the system font at 11 points.
    QFont listFont = d->list->font();
    listFont.setPixelSize(11);
    d->list->setFont(listFont);
    for (const Property &property : kind.properties) {
        auto *item = new QListWidgetItem(property.label, d->list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(kind.ticked.contains(property.key) ? Qt::Checked : Qt::Unchecked);
    }
    top->addWidget(d->list, 1);
    auto *listButtons = new QHBoxLayout;
    auto *all = new QPushButton(WCLKTranslated("All"));
    auto *none = new QPushButton(WCLKTranslated("None"));
    // A ticked box ticks every property, an empty one clears them: the
    // toolkit's own check-box pictures, as its check boxes show them.
    all->setObjectName(QStringLiteral("allButton"));
    none->setObjectName(QStringLiteral("noneButton"));
    all->setIcon(QIcon(QPixmap::fromImage(toolkitCheckBoxImage(true))));
    none->setIcon(QIcon(QPixmap::fromImage(toolkitCheckBoxImage(false))));
    listButtons->addWidget(all);
    listButtons->addWidget(none);
    listButtons->addStretch();
    top->addLayout(listButtons);
    auto *form = new QFormLayout;
    top->addLayout(form);
    d->font = new QComboBox;
    d->font->addItems({QCoreApplication::translate(kind.fontTitlesTable, "Regular"),
                       QCoreApplication::translate(kind.fontTitlesTable, "Large")});
    form->addRow(WCLKTranslated("Font size:"), d->font);
    d->pageNumber = new QCheckBox(WCLKTranslated("Print page numbers"));
    d->onePerPage = new QCheckBox(WCLKTranslated("One card per page"));
    d->line = new QCheckBox(WCLKTranslated("Separator lines"));
    d->group = new QCheckBox(kind.groupButtonTitle);
    d->title = new QCheckBox(WCLKTranslated("Title:"));
    d->titleText = new QLineEdit;
    d->titleText->setPlaceholderText(WCLKTranslated("Untitled"));
    for (QCheckBox *box : {d->pageNumber, d->onePerPage, d->line, d->group})
        form->addRow(box);
    form->addRow(d->title, d->titleText);
    d->updateEnabled();

    connect(all, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { clear(); });
    connect(d->list, &QListWidget::itemChanged, this, &WCLKCardsPrintController::settingsChanged);
    connect(d->font, &QComboBox::activated, this, &WCLKCardsPrintController::settingsChanged);
    for (QCheckBox *box : {d->pageNumber, d->onePerPage, d->line, d->group, d->title}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            d->updateEnabled();
            Q_EMIT settingsChanged();
        });
    }
    // A title switched on is typed at once.
    connect(d->title, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            d->titleText->setFocus(Qt::OtherFocusReason);
    });
    connect(d->titleText, &QLineEdit::editingFinished, this, &WCLKCardsPrintController::settingsChanged);
}

WCLKCardsPrintController::~WCLKCardsPrintController() = default;

QWidget *WCLKCardsPrintController::settingsView() const { return d->view.get(); }
QListWidget *WCLKCardsPrintController::attributesList() const { return d->list; }
QComboBox *WCLKCardsPrintController::fontPopupButton() const { return d->font; }
QCheckBox *WCLKCardsPrintController::displayPageNumberButton() const { return d->pageNumber; }
QCheckBox *WCLKCardsPrintController::displayOnePerPageButton() const { return d->onePerPage; }
QCheckBox *WCLKCardsPrintController::displayLineButton() const { return d->line; }
QCheckBox *WCLKCardsPrintController::displayTitleButton() const { return d->title; }
QCheckBox *WCLKCardsPrintController::displayGroupButton() const { return d->group; }
QLineEdit *WCLKCardsPrintController::titleTextField() const { return d->titleText; }

QStringList WCLKCardsPrintController::allProperties() const
{
    QStringList keys;
    for (const Property &property : d->kind.properties)
        keys.append(property.key);
    return keys;
}

QStringList WCLKCardsPrintController::properties() const
{
    // The list holds one item per property, in the kind's order: read by
    // index (asked for each card, a search by key would make it quadratic).
    QStringList keys;
    for (int i = 0; i < d->kind.properties.size(); ++i) {
        if (d->list->item(i)->checkState() == Qt::Checked)
            keys.append(d->kind.properties[i].key);
    }
    return keys;
}

bool WCLKCardsPrintController::isTicked(const QString &key) const
{
    const QListWidgetItem *item = d->itemOf(key);
    return item && item->checkState() == Qt::Checked;
}

void WCLKCardsPrintController::setTicked(const QString &key, bool ticked)
{
    if (QListWidgetItem *item = d->itemOf(key))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void WCLKCardsPrintController::selectAll()
{
    const QSignalBlocker blocker(d->list);
    for (const Property &property : d->kind.properties)
        setTicked(property.key, true);
    Q_EMIT settingsChanged();
}

void WCLKCardsPrintController::clear()
{
    const QSignalBlocker blocker(d->list);
    for (const Property &property : d->kind.properties)
        setTicked(property.key, false);
    Q_EMIT settingsChanged();
}

int WCLKCardsPrintController::indexFont() const
{
    return d->font->currentIndex() == 1 ? 1 : 0;
}

bool WCLKCardsPrintController::displayPageNumber() const
{
    return d->pageNumber->isChecked();
}

WCLKCardsPrintController::Fonts WCLKCardsPrintController::fontsFor(int indexFont)
{
    const bool large = indexFont == 1;
    return {namedFont(true, large ? 18 : 16), namedFont(true, large ? 14 : 11), namedFont(false, large ? 14 : 11),
            namedFont(false, large ? 12 : 10)};
}

void WCLKCardsPrintController::setCategoryController(const WCLKCategoryController *categories)
{
    d->categories = categories;
}

const WCLKCategoryController *WCLKCardsPrintController::categoryController() const
{
    if (d->categories)
        return d->categories;
    // Without one of its own, the cards use the program's category store,
    // found by name: this kit cannot link it.
    return dynamic_cast<const WCLKCategoryController *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController")));
}

void WCLKCardsPrintController::saveSettings(QVariantMap &object) const
{
    for (const Property &property : d->kind.properties)
        object.insert(property.attribute, isTicked(property.key));
    for (const QString &attribute : d->kind.offAttributes)
        object.insert(attribute, false);
    object.insert(QStringLiteral("fontSize"), d->font->currentIndex());
    for (const auto &[box, attribute] : d->displayBoxes())
        object.insert(attribute, box->isChecked());
    object.insert(QStringLiteral("documentTitle"), d->titleText->text());
}

void WCLKCardsPrintController::reloadWidgets(const QVariantMap &object)
{
    {
        const QSignalBlocker blocker(d->list);
        for (const Property &property : d->kind.properties)
            setTicked(property.key, object.value(property.attribute).toBool());
    }
    const int font = object.value(QStringLiteral("fontSize")).toInt();
    d->font->setCurrentIndex(font >= 0 && font < d->font->count() ? font : 0);
    for (const auto &[box, attribute] : d->displayBoxes())
        box->setChecked(object.value(attribute).toBool());
    d->titleText->setText(object.value(QStringLiteral("documentTitle")).toString());
    // Only the title field follows its box here; the separator box keeps
    // the enabled state it had until the one-per-page box is clicked.
    d->titleText->setEnabled(d->title->isChecked());
}

bool WCLKCardsPrintController::keepsWhole(WEKPrintCanvasBodyPtr body, bool uncut) const
{
    const bool whole = uncut || d->kind.allBodiesUncut;
    body->setCanBeCut(!whole);
    body->processCalculations();
    return whole;
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::spacer(qreal width) const
{
    // A spacer is never changed once made (a page that cannot hold it cuts
    // it into new bodies): one per width serves every card.
    WEKPrintCanvasBodyPtr &body = d->sharedSpacers[width];
    if (body)
        return body;
    QFont small;
    small.setPixelSize(2);
    body = WEKPrintCanvasBody::canvasBodyWithColumns(
        {WEKPrintCanvasColumn::canvasColumnWithRows({WEKPrintCanvasTextLine::textLineWithString(" ", small, Qt::black)})},
        QList<qreal>{width}, false, width);
    keepsWhole(body, true);
    return body;
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::separator(qreal width) const
{
    QFont small;
    small.setPixelSize(2);
    auto line = WEKPrintCanvasTextLine::textLineWithString(" ", small, kGray);
    line->setDrawTopLine(true);
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({line})},
                                                          QList<qreal>{width}, false, width);
    keepsWhole(body, true);
    return body;
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::fullWidthBody(const WEKPrintCanvasLinePtr &line, qreal width,
                                                              bool uncut) const
{
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({line})},
                                                          QList<qreal>{width}, false, width);
    keepsWhole(body, uncut);
    return body;
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::propertyRow(const QString &label, const WEKPrintCanvasLinePtr &value,
                                                            qreal width, const Fonts &fonts, bool uncut,
                                                            qreal labelWidth) const
{
    const QList<qreal> sizes = propertyRowSizes(width, labelWidth);
    const QList<qreal> columns = columnWidths(sizes, width);
    return threeColumnRow(d->sharedTextLine(label, fonts.normal, kGray, 1, columns[0]),
                          d->sharedTextLine(QStringLiteral(" "), fonts.normal, Qt::black, 0, columns[1]), value, sizes,
                          width, uncut);
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::threeColumnRow(const WEKPrintCanvasLinePtr &label,
                                                               const WEKPrintCanvasLinePtr &gap,
                                                               const WEKPrintCanvasLinePtr &value,
                                                               const QList<qreal> &sizes, qreal width, bool uncut) const
{
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns(
        {WEKPrintCanvasColumn::canvasColumnWithRows({label}), WEKPrintCanvasColumn::canvasColumnWithRows({gap}),
         WEKPrintCanvasColumn::canvasColumnWithRows({value})},
        sizes, false, width);
    keepsWhole(body, uncut);
    return body;
}

QString WCLKCardsPrintController::dayText(const QDate &day, bool longStyle)
{
    return WCLKPrintedDayText(day, longStyle);
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::textRow(const QString &label, const QString &value, qreal width,
                                                        const Fonts &fonts, bool uncut, qreal labelWidth) const
{
    const qreal valueWidth = columnWidths(propertyRowSizes(width, labelWidth), width)[2];
    return propertyRow(label, d->sharedTextLine(value, fonts.normal, Qt::black, 0, valueWidth), width, fonts, uncut,
                       labelWidth);
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::checkRow(const QString &label, bool on, qreal width,
                                                         const Fonts &fonts) const
{
    auto image = WEKPrintCanvasImageLine::imageLineWithImage(checkBoxImage(on));
    image->setVerticalOffset(2);
    return propertyRow(label, image, width, fonts, true);
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::heading(const QString &text, const QFont &font, qreal width) const
{
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns(
        {WEKPrintCanvasColumn::canvasColumnWithRows({d->sharedTextLine(text, font, Qt::black, 0, width)})},
        QList<qreal>{1.0}, true, width);
    keepsWhole(body, false);
    return body;
}

QColor WCLKCardsPrintController::categoryColor(const WBRKCalendarElement &element) const
{
    return categoryColor(element.primaryCategoryId());
}

QColor WCLKCardsPrintController::categoryColor(const QString &id) const
{
    const WCLKCategoryController *categories = categoryController();
    if (!categories || id.isEmpty() || categories->nameForCategoryId(id).isEmpty())
        return {};
    return categories->colorForCategoryId(id);
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::categoryBlock(const WBRKCalendarElement &element, qreal width,
                                                              const Fonts &fonts) const
{
    QStringList ids = element.categoryIds().values();
    ids.sort(); // a set has no order of its own: print in a stable one
    return categoryBlock(ids, element.primaryCategoryId(), width, fonts);
}

WEKPrintCanvasBodyPtr WCLKCardsPrintController::categoryBlock(const QStringList &ids, const QString &primary,
                                                              qreal width, const Fonts &fonts) const
{
    const QList<qreal> sizes{53, width - 63};
    const QList<qreal> columns = columnWidths(sizes, width);
    const WCLKCategoryController *categories = categoryController();
    QList<WEKPrintCanvasLinePtr> lines;
    for (const QString &id : ids) {
        QString name = categories ? categories->nameForCategoryId(id) : QString();
        QColor color = categories ? categories->colorForCategoryId(id) : QColor();
        // An id the store does not know (or its "No Category") prints as
        // the store's "No Category", and it is that category which leads
        // when it is the primary one: a primary id the store lost puts no
        // "No Category" line first.
        QString printedId = id;
        if (categories && name.isEmpty()) {
            name = categories->noneCategoryName();
            color = categories->noneCategoryColor();
            printedId = categories->noneCategoryId();
        }
        auto line = d->sharedTextLine(name, fonts.normal, Qt::black, 0, columns[1], color);
        if (!primary.isEmpty() && printedId == primary)
            lines.prepend(line);
        else
            lines.append(line);
    }
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns(
        {WEKPrintCanvasColumn::canvasColumnWithRows(
             {d->sharedTextLine(QStringLiteral(" "), fonts.normal, kGray, 0, columns[0])}),
         WEKPrintCanvasColumn::canvasColumnWithRows(lines)},
        sizes, false, width);
    keepsWhole(body, false);
    return body;
}

QString WCLKAttendeeCardText(const QString &name, const QString &address, const QString &status)
{
    if (!name.isEmpty() && !address.isEmpty())
        return QStringLiteral("%1 (%2) - %3").arg(name, address, status);
    if (!address.isEmpty())
        return QStringLiteral("%1 - %2").arg(address, status);
    if (!name.isEmpty())
        return QStringLiteral("%1 - %2").arg(name, status);
    return WCLKTranslated("No Name - %1").arg(status);
}

QList<WEKPrintCanvasBodyPtr> WCLKCardsPrintController::attendeeRows(const WBRKCalendarElement &element, qreal width,
                                                                    const Fonts &fonts) const
{
    QList<WBRKAttendee *> attendees = element.attendees();
    const auto roleOf = [](const WBRKAttendee *a) { return a->role().isValid() ? a->role().toInt() : int(WBRKRoleNone); };
    std::stable_sort(attendees.begin(), attendees.end(), [&](const WBRKAttendee *a, const WBRKAttendee *b) {
        if (roleOf(a) != roleOf(b))
            return roleOf(a) < roleOf(b);
        return a->modificationDate() > b->modificationDate();
    });
    const QList<qreal> sizes = propertyRowSizes(width, 60);
    const QList<qreal> columns = columnWidths(sizes, width);
    // Every row's gap is the same empty grey line.
    const WEKPrintCanvasLinePtr gap = d->sharedTextLine(QString(), fonts.normal, kGray, 0, columns[1]);
    QList<WEKPrintCanvasBodyPtr> rows;
    for (const WBRKAttendee *attendee : attendees) {
        const QString status = WBRKLocalizedPropertyOrLabel(attendee->partStatus().toInt());
        const QString text = WCLKAttendeeCardText(attendee->cn(), attendee->email(), status);
        // Kept whole on event cards; a task card lets the canvas split them.
        rows.append(threeColumnRow(
            d->sharedTextLine(WBRKLocalizedPropertyOrLabel(roleOf(attendee)), fonts.normal, kGray, 1, columns[0]), gap,
            d->sharedTextLine(text, fonts.normal, Qt::black, 0, columns[2]), sizes, width, false));
    }
    return rows;
}

QList<WEKPrintCanvasBodyPtr> WCLKCardsPrintController::cardBodies(int record, qreal width, int index,
                                                                  const QDate &previous) const
{
    const Fonts fonts = fontsFor(indexFont());
    const bool onePerPage = d->onePerPage->isChecked();
    const bool grouping = d->group->isChecked();
    QList<WEKPrintCanvasBodyPtr> bodies;
    const WEKPrintCanvasBodyPtr space = spacer(width);
    if (d->title->isChecked() && index == 0) {
        const QString text = d->titleText->text();
        auto line = text.isEmpty()
                        ? WEKPrintCanvasTextLine::textLineWithString(d->titleText->placeholderText(), fonts.title, kGray)
                        : WEKPrintCanvasTextLine::textLineWithString(text, fonts.title, Qt::black);
        bodies << fullWidthBody(line, width) << space;
    }
    const QDate day = groupDate(record);
    if (grouping && day.isValid() && (!previous.isValid() || previous != day)) {
        auto line = WEKPrintCanvasTextLine::textLineWithString(dayText(day, true), fonts.date, Qt::black);
        bodies << space << fullWidthBody(line, width) << space;
    }
    if (!onePerPage && index >= 1 && !grouping)
        bodies << space;
    if (!onePerPage && index >= 1 && d->line->isChecked())
        bodies << separator(width);
    bodies << space
           << fullWidthBody(summaryLine(record, cardHeadline(record), fonts.summary, cardCategoryColor(record)), width)
           << space;
    appendRows(record, width, fonts, bodies);
    return bodies;
}

void WCLKCardsPrintController::appendBlocks(const WBRKCalendarElement &element, qreal width, const Fonts &fonts,
                                            QList<WEKPrintCanvasBodyPtr> &bodies) const
{
    QFont headingFont = fonts.normal;
    headingFont.setBold(d->kind.boldHeadings);
    const auto label = [](const QString &key) { return WBRKLocalizedString(key); };
    if (isTicked(kWBRKCategoryProperty) && !element.categoryIds().isEmpty()) {
        if (d->kind.boldHeadings)
            bodies << spacer(width);
        bodies << heading(label(kWBRKCategoryProperty), headingFont, width) << categoryBlock(element, width, fonts);
    }
    if (isTicked(kWBRKAttendeesProperty) && !element.attendees().isEmpty())
        bodies << heading(label(QStringLiteral("Contacts")), headingFont, width) << attendeeRows(element, width, fonts);
    if (isTicked(kWBRKNoteProperty) && element.hasNote()) {
        bodies << textRow(label(kWBRKNoteProperty), element.note(), width, fonts, false, 40);
    }
}

QString WCLKCardsPrintController::cardHeadline(int record) const
{
    return isTicked(kWBRKSummaryProperty) ? element(record)->summary() : d->kind.untitled;
}

QColor WCLKCardsPrintController::cardCategoryColor(int record) const
{
    return categoryColor(*element(record));
}

WEKPrintCanvasLinePtr WCLKCardsPrintController::summaryLine(int, const QString &text, const QFont &font,
                                                            const QColor &categoryColor) const
{
    return WEKPrintCanvasTextLine::textLineWithString(text, font, Qt::black, categoryColor, 0);
}

QList<WEKPrintCanvasBodyPtr> WCLKCardsPrintController::canvasBodies(qreal width) const
{
    QList<WEKPrintCanvasBodyPtr> bodies;
    const QList<int> order = printOrder(d->group->isChecked());
    QDate previous;
    for (int i = 0; i < order.size(); ++i) {
        bodies += cardBodies(order[i], width, i, previous);
        previous = groupDate(order[i]);
    }
    return bodies;
}

std::unique_ptr<WEKPrintCanvas> WCLKCardsPrintController::createCardsCanvasView(const QRectF &rect) const
{
    // Lines are shared within this printout only (the canvas keeps its own).
    d->sharedLines.clear();
    const qreal width = rect.width() - 10;
    if (!d->onePerPage->isChecked()) {
        auto canvas = std::make_unique<WEKPrintCanvas>(rect);
        canvas->setIntercellSpace(0);
        canvas->setContent(canvasBodies(width));
        return canvas;
    }
    std::unique_ptr<WEKPrintCanvas> first;
    WEKPrintCanvas *last = nullptr;
    QDate previous;
    for (int i = 0; i < recordCount(); ++i) {
        auto page = std::make_unique<WEKPrintCanvas>(rect);
        page->setIntercellSpace(0);
        page->setContent(cardBodies(i, width, i, previous));
        previous = groupDate(i);
        WEKPrintCanvas *end = page->lastPage();
        if (!last) {
            first = std::move(page);
        } else {
            page->setIsFirstPage(false);
            page->setPreviousPage(last);
            last->setNextPage(std::move(page));
        }
        last = end;
    }
    return first;
}
