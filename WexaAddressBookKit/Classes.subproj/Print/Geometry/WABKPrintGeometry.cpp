#include "WABKPrintGeometry.h"

#include "WABKMergeResources.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"

#include <QStandardPaths>

#include <cmath>

namespace WABKPrintGeometry {

// --- margins ------------------------------------------------------------------

double convertMargin(double value, MarginUnit from, MarginUnit to)
{
    static const double factors[3][3] = {
        {1, 0.0352777777778, 0.0138888888889},
        {28.3464566929, 1, 0.393700787402},
        {72, 2.54, 1},
    };
    return value * factors[static_cast<int>(from)][static_cast<int>(to)];
}

QString marginUnitTitle(MarginUnit unit)
{
    switch (unit) {
    case MarginUnit::Centimetres:
        return QStringLiteral("cm");
    case MarginUnit::Inches:
        return QStringLiteral("inches");
    default:
        return QStringLiteral("pts");
    }
}

// --- papers -------------------------------------------------------------------

const QList<Paper> &standardPapers()
{
    static const QList<Paper> papers = {
        {QStringLiteral("US Letter"), QStringLiteral("na-letter")}, {QStringLiteral("US Legal"), QStringLiteral("na-legal")},
        {QStringLiteral("A4"), QStringLiteral("iso-a4")},           {QStringLiteral("A5"), QStringLiteral("iso-a5")},
        {QStringLiteral("Folio"), QStringLiteral("folio")},         {QStringLiteral("Ledger"), QStringLiteral("ledger")},
        {QStringLiteral("Tabloid"), QStringLiteral("tabloid")},     {QStringLiteral("Executive"), QStringLiteral("Executive")},
    };
    return papers;
}

namespace {

const QList<std::pair<QString, QPageSize::PageSizeId>> &paperSizeIds()
{
    static const QList<std::pair<QString, QPageSize::PageSizeId>> ids = {
        {QStringLiteral("na-letter"), QPageSize::Letter}, {QStringLiteral("na-legal"), QPageSize::Legal},
        {QStringLiteral("iso-a4"), QPageSize::A4},        {QStringLiteral("iso-a5"), QPageSize::A5},
        {QStringLiteral("folio"), QPageSize::Folio},      {QStringLiteral("ledger"), QPageSize::Ledger},
        {QStringLiteral("tabloid"), QPageSize::Tabloid},  {QStringLiteral("Executive"), QPageSize::Executive},
    };
    return ids;
}

} // namespace

std::optional<QPageSize> pageSizeForPaperName(const QString &paperName)
{
    for (const auto &[name, id] : paperSizeIds())
        if (name == paperName)
            return QPageSize(id);
    return std::nullopt;
}

QString paperNameForSize(const QPageSize &size)
{
    for (const auto &[name, id] : paperSizeIds())
        if (id == size.id())
            return name;
    return {};
}

int paperIndexForName(const QString &paperName)
{
    int found = 0;
    for (int i = 0; i < standardPapers().size(); ++i)
        if (standardPapers().at(i).paperName == paperName)
            found = i;
    return found;
}

bool marginsFit(double first, double second, double paperLength)
{
    return first >= 0 && second >= 0 && first + second < paperLength;
}

QList<CustomPaper> customPapersFromPlist(const QVariantMap &plist)
{
    QList<CustomPaper> papers;
    for (auto it = plist.cbegin(); it != plist.cend(); ++it) {
        const QVariantMap v = it.value().toMap();
        const CustomPaper paper{it.key(),
                                QSizeF(v.value(QStringLiteral("width")).toDouble(), v.value(QStringLiteral("height")).toDouble()),
                                QMarginsF(v.value(QStringLiteral("left")).toDouble(), v.value(QStringLiteral("top")).toDouble(),
                                          v.value(QStringLiteral("right")).toDouble(),
                                          v.value(QStringLiteral("bottom")).toDouble())};
        if (paper.size.width() <= 0 || paper.size.height() <= 0
            || !marginsFit(paper.margins.left(), paper.margins.right(), paper.size.width())
            || !marginsFit(paper.margins.top(), paper.margins.bottom(), paper.size.height()))
            continue;
        papers << paper;
    }
    return papers;
}

QList<CustomPaper> customPapers()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Pelmora/CustomPapers.plist");
    return customPapersFromPlist(platform::PropertyList::readFile(path).toMap());
}

QSizeF PrintInfo::paperSize() const { return layout.fullRect(QPageLayout::Point).size(); }

bool PrintInfo::setMargins(const QMarginsF &m)
{
    const QSizeF paper = paperSize();
    if (!marginsFit(m.left(), m.right(), paper.width()) || !marginsFit(m.top(), m.bottom(), paper.height()))
        return false;
    // The layout's own minimum margins would clip ours: none here.
    layout.setMinimumMargins(QMarginsF());
    return layout.setMargins(m);
}

QRectF PrintInfo::printableRect() const { return layout.paintRect(QPageLayout::Point); }

QPointF centringOffset(const QSizeF &content, const QSizeF &printable, bool horizontally, bool vertically)
{
    auto centre = [](double used, double room, bool on) { return on && used < room ? (room - used) / 2 : 0.0; };
    return {centre(content.width(), printable.width(), horizontally),
            centre(content.height(), printable.height(), vertically)};
}

// --- envelopes ----------------------------------------------------------------

double envelopeToPoints(double value, int units)
{
    return units == 2 ? value * 72 : units == 1 ? value * 2.83464566929 : value;
}

double convertEnvelopeUnits(double value, int from, int to)
{
    static const double factors[3][3] = {
        {1, 0.352777777778, 0.0138888888889},
        {2.83464566929, 1, 0.0393700787402},
        {72, 25.4, 1},
    };
    if (from < 0 || from > 2)
        from = 0;
    if (to < 0 || to > 2)
        to = 0;
    return value * factors[from][to];
}

EnvelopeBlocks defaultEnvelopeBlocks(double w, double h, int shownUnit)
{
    const double margin = shownUnit == 2 ? 0.19685038924217224 : shownUnit == 1 ? 5 : 14.17322826385498;
    return {QRectF(margin, margin, 0.6 * w, 0.3 * h), QRectF(0.35 * w, 0.4 * h, 0.5 * w, 0.5 * h)};
}

QSizeF envelopeFrameSize(double width, double height, int units, int rotateCount)
{
    const double w = envelopeToPoints(width, units), h = envelopeToPoints(height, units);
    return rotateCount % 2 ? QSizeF(h, w) : QSizeF(w, h);
}

QString collapseBlankLines(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return out;
}

int rotateClockwise(int count) { return (count + 1) % 4; }
int rotateCounterClockwise(int count) { return (count + 3) % 4; }

// --- label sheets -------------------------------------------------------------

double LabelLayout::scale() const
{
    // Units other than millimetres and inches are read as points.
    return units == 1 ? 2.83464566929 : units == 2 ? 72.0 : 1.0;
}

QVariantMap LabelLayout::toMap() const
{
    return {{QStringLiteral("ABLayoutName"), name},        {QStringLiteral("ABUnits"), units},
            {QStringLiteral("ABPaperWidth"), paperWidth},   {QStringLiteral("ABPaperHeight"), paperHeight},
            {QStringLiteral("ABTopMargin"), top},           {QStringLiteral("ABBottomMargin"), bottom},
            {QStringLiteral("ABLeftMargin"), left},         {QStringLiteral("ABRightMargin"), right},
            {QStringLiteral("ABHorizontalGutters"), horizontalGutter},
            {QStringLiteral("ABVerticalGutters"), verticalGutter},
            {QStringLiteral("ABColumnCount"), columns},     {QStringLiteral("ABRowCount"), rows}};
}

LabelLayout LabelLayout::fromMap(const QVariantMap &m, const QString &section)
{
    LabelLayout l;
    l.section = section;
    l.name = m.value(QStringLiteral("ABLayoutName")).toString();
    l.units = m.value(QStringLiteral("ABUnits")).toInt();
    l.paperWidth = m.value(QStringLiteral("ABPaperWidth")).toDouble();
    l.paperHeight = m.value(QStringLiteral("ABPaperHeight")).toDouble();
    l.top = m.value(QStringLiteral("ABTopMargin")).toDouble();
    l.bottom = m.value(QStringLiteral("ABBottomMargin")).toDouble();
    l.left = m.value(QStringLiteral("ABLeftMargin")).toDouble();
    l.right = m.value(QStringLiteral("ABRightMargin")).toDouble();
    l.horizontalGutter = m.value(QStringLiteral("ABHorizontalGutters")).toDouble();
    l.verticalGutter = m.value(QStringLiteral("ABVerticalGutters")).toDouble();
    l.columns = static_cast<int>(m.value(QStringLiteral("ABColumnCount")).toDouble());
    l.rows = static_cast<int>(m.value(QStringLiteral("ABRowCount")).toDouble());
    return l;
}

bool LabelLayout::isValid() const
{
    if (columns < 1 || rows < 1 || paperWidth <= 0 || paperHeight <= 0 || horizontalGutter < 0 || verticalGutter < 0)
        return false;
    if (!marginsFit(left, right, paperWidth) || !marginsFit(top, bottom, paperHeight))
        return false;
    // The gutters must leave each label some room.
    return (paperWidth - left - right) - (columns - 1) * horizontalGutter > 0
           && (paperHeight - top - bottom) - (rows - 1) * verticalGutter > 0;
}

QList<QPair<QString, QList<LabelLayout>>> labelCatalogue(const QVariantList &plist)
{
    QList<QPair<QString, QList<LabelLayout>>> catalogue;
    for (const QVariant &s : plist) {
        const QVariantMap section = s.toMap();
        const QString name = section.value(QStringLiteral("ABSectionName")).toString();
        QList<LabelLayout> layouts;
        for (const QVariant &m : section.value(QStringLiteral("ABMetrics")).toList()) {
            const LabelLayout layout = LabelLayout::fromMap(m.toMap(), name);
            if (layout.isValid())
                layouts << layout;
        }
        if (!layouts.isEmpty())
            catalogue.append({name, layouts});
    }
    return catalogue;
}

QList<QPair<QString, QList<LabelLayout>>> labelCatalogue()
{
    return labelCatalogue(
        platform::PropertyList::readFile(WABKMergeResources::path(QStringLiteral("ABLabelMetrics"), QStringLiteral("plist")))
            .toList());
}

QSizeF LabelGrid::labelSize() const
{
    return {(frame.width() - (columns - 1) * columnSpace) / columns, (frame.height() - (rows - 1) * rowSpace) / rows};
}

QRectF LabelGrid::cell(int index) const
{
    const QSizeF size = labelSize();
    const int perPage = columns * rows;
    const int k = index % perPage;
    const int row = k / columns, column = k % columns;
    return {frame.left() + column * (size.width() + columnSpace), frame.top() + row * (size.height() + rowSpace),
            size.width(), size.height()};
}

LabelGrid labelGrid(const LabelLayout &l)
{
    const double k = l.scale();
    LabelGrid grid;
    // From the sheet's top left (the top margin above the grid).
    grid.frame = QRectF(l.left * k, l.top * k, (l.paperWidth - l.left - l.right) * k, (l.paperHeight - l.top - l.bottom) * k);
    grid.columnSpace = l.horizontalGutter * k;
    grid.rowSpace = l.verticalGutter * k;
    grid.columns = std::max(1, l.columns);
    grid.rows = std::max(1, l.rows);
    return grid;
}

int labelPageCount(int labels, const LabelLayout &layout)
{
    const int perPage = std::max(1, layout.columns) * std::max(1, layout.rows);
    return std::max(1, (labels + perPage - 1) / perPage);
}

QStringList labelTexts(const QStringList &perContact, bool onePersonPerPage, const LabelLayout &layout)
{
    QStringList texts;
    const int copies = onePersonPerPage ? std::max(1, layout.columns) * std::max(1, layout.rows) : 1;
    for (const QString &text : perContact)
        for (int i = 0; i < copies; ++i)
            texts << text;
    if (texts.isEmpty())
        texts << QStringLiteral("*** Contact not printable ***");
    return texts;
}

// --- list columns -------------------------------------------------------------

int ListColumns::total() const
{
    int sum = 0;
    for (int w : widths)
        sum += w;
    return sum;
}

bool ListColumns::setWidth(int b, int newWidth)
{
    if (!isConsistent() || b < 0 || b >= count() || newWidth < 1 || newWidth > 99)
        return false;
    const int old = widths.at(b);
    double rest = 100 - old;
    QList<int> unlocked;
    for (int i = 0; i < count(); ++i) {
        if (locks.at(i) && i != b)
            rest -= widths.at(i);
        if (!locks.at(i))
            unlocked << i;
    }
    // Only the other unlocked columns can take the difference; with no width
    // among them there is nothing to spread it over.
    double others = 0;
    for (int i : std::as_const(unlocked))
        if (i != b)
            others += widths.at(i);
    if (newWidth != old && (rest <= 0 || others <= 0))
        return false;
    const double delta = old - newWidth;
    QList<int> result = widths;
    int running = 0;
    for (int i = 0; i < count(); ++i) {
        if (i == b) {
            result[i] = newWidth;
            running += newWidth;
        } else if (!locks.at(i)) {
            const double v = static_cast<float>(widths.at(i) + delta * widths.at(i) / rest);
            result[i] = static_cast<int>(std::floor(v));
            running = static_cast<int>(running + v);
        } else {
            running += widths.at(i);
        }
    }
    const int excess = running - 100;
    if (excess != 0 && !unlocked.isEmpty()) {
        int t = -1;
        if (b == unlocked.first()) {
            if (b != unlocked.last())
                t = unlocked.last();
        } else {
            t = unlocked.first();
        }
        if (t >= 0) {
            if (result.at(t) - excess >= 0)
                result[t] -= excess;
            else
                result[b] = newWidth - excess;
        }
    }
    widths = result;
    return true;
}

void ListColumns::append(const QString &property)
{
    properties << property;
    locks << false;
    if (count() == 1) {
        widths << 100;
        return;
    }
    double taken = 0;
    for (int i = 0; i < count() - 1; ++i) {
        if (locks.at(i))
            continue;
        const double x = widths.at(i) * 0.1;
        widths[i] = static_cast<int>(widths.at(i) - x);
        taken = static_cast<int>(taken + x);
    }
    widths << static_cast<int>(taken);
}

void ListColumns::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    properties.removeAt(index);
    widths.removeAt(index);
    locks.removeAt(index);
}

void ListColumns::setAll(const QStringList &all)
{
    properties = all;
    widths.clear();
    locks.clear();
    const int n = static_cast<int>(all.size());
    for (int i = 0; i < n; ++i) {
        // Equal shares; the first columns take the remainder one point each.
        widths << 100 / n + (i < 100 % n ? 1 : 0);
        locks << false;
    }
}

void ListColumns::clear() { setAll({}); }

ListColumns defaultListColumns()
{
    ListColumns c;
    c.properties = {platform::kABFirstNameProperty, platform::kABLastNameProperty, platform::kABPhoneProperty,
                    platform::kABJobTitleProperty};
    c.widths = {30, 30, 20, 20};
    c.locks = {false, false, false, false};
    return c;
}

// --- cards --------------------------------------------------------------------

QList<int> singleColumnOrder(int count, int primary)
{
    QList<int> order;
    if (primary < 0 || primary >= count)
        primary = 0;
    if (count > 0)
        order << primary;
    for (int i = 0; i < count; ++i)
        if (i != primary)
            order << i;
    return order;
}

QList<QPair<int, int>> twoColumnRows(int count, int primary)
{
    if (primary < 0 || primary >= count)
        primary = 0;
    QList<int> left, right;
    for (int i = 0; i < count; ++i) {
        if (i == primary)
            left.prepend(i);
        else if (left.size() == right.size())
            left << i;
        else
            right << i;
    }
    QList<QPair<int, int>> rows;
    for (int k = 0; k < left.size(); ++k)
        rows.append({left.at(k), k < right.size() ? right.at(k) : -1});
    return rows;
}

} // namespace WABKPrintGeometry
