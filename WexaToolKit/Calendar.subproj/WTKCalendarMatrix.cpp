#include "WTKCalendarMatrix.h"

#include "platform/ui/PaletteColors.h"

#include <QCoreApplication>

#include "platform/ui/AccessibleParts.h"

#include "WTKCalendarArtwork.h"
#include "WTKCalendarRules.h"

#include "WTKFontAdditions.h"
#include "WTKWindowAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <array>

namespace {

constexpr int kCells = WTKCalendarRules::kCells;

// Numbers on a fill: white on dark fills, black on light ones (the grey
// selections of printed calendars).
QColor textOn(const QColor &fill)
{
    return fill.lightnessF() > 0.7 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

struct WTKCalendarMatrix::Private {
    std::array<QString, kCells> titles;
    std::array<bool, kCells> enabled;
    int selected = -1;

    QSize cellSize = QSize(31, 24);
    QSize spacing = QSize(1, 1);
    int controlSize = 0;

    bool leopard = false;
    bool hud = false;
    bool drawRing = false;
    bool fullMonth = false;
    bool drawMarker = false;
    bool drawBackground = true;
    bool gridEnabled = true;

    QColor background = QColor::fromRgbF(0.902f, 0.902f, 0.902f);
    QColor selection = QColor(191, 216, 250);
    QColor other = QColor(83, 158, 229);
    QColor today = QColor(64, 99, 190);
    QColor outside = QColor(130, 130, 130);

    WTKCalendarMatrixDataSource *dataSource = nullptr;
    WTKRange monthRange;
    qint64 todayTag = 0;
    qint64 relatedTag = 0;
    qint64 selectedRow = -1;
    WTKRange selectedRange;

    std::function<void()> action;
    std::function<void(const QString &)> dayDoubleClick;
    std::function<void()> doubleAction;
    QTimer *actionTimer = nullptr;

    bool inMonth(qint64 tag) const
    {
        return tag >= monthRange.location && tag < monthRange.location + monthRange.length;
    }
};

WTKCalendarMatrix::WTKCalendarMatrix(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Calendar"));
    platform::exposeAccessibleParts(this, QAccessible::Table);
    d->enabled.fill(true);
    d->actionTimer = new QTimer(this);
    d->actionTimer->setSingleShot(true);
    d->actionTimer->setInterval(200);
    connect(d->actionTimer, &QTimer::timeout, this, [this] {
        if (d->action)
            d->action();
    });
    setFocusPolicy(Qt::ClickFocus);
    resize(sizeHint());
}

QVariantList WTKCalendarMatrix::accessibleParts() const
{
    QVariantList parts;
    for (int tag = 0; tag < numberOfRows() * numberOfColumns(); ++tag) {
        const QString title = titleOfCell(tag);
        if (title.isEmpty())
            continue;
        const QRect r = cellFrame(tag);
        parts << QVariantMap{{QStringLiteral("title"), title},
                             {QStringLiteral("rect"), QVariantList{r.x(), r.y(), r.width(), r.height()}},
                             {QStringLiteral("selected"), selectedTag() == tag},
                             {QStringLiteral("role"), int(QAccessible::Cell)}};
    }
    return parts;
}

WTKCalendarMatrix::~WTKCalendarMatrix() = default;

QString WTKCalendarMatrix::titleOfCell(int tag) const
{
    return (tag >= 0 && tag < kCells) ? d->titles[tag] : QString();
}

void WTKCalendarMatrix::setTitleOfCell(int tag, const QString &title)
{
    if (tag >= 0 && tag < kCells)
        d->titles[tag] = title;
}

bool WTKCalendarMatrix::isCellEnabled(int tag) const
{
    return tag >= 0 && tag < kCells && d->enabled[tag];
}

void WTKCalendarMatrix::setCellEnabled(int tag, bool enabled)
{
    if (tag >= 0 && tag < kCells)
        d->enabled[tag] = enabled;
}

int WTKCalendarMatrix::selectedTag() const
{
    return d->selected;
}

void WTKCalendarMatrix::selectCellWithTag(int tag)
{
    d->selected = (tag >= 0 && tag < kCells) ? tag : -1;
}

void WTKCalendarMatrix::deselectAllCells()
{
    d->selected = -1;
}

bool WTKCalendarMatrix::getRowColumnOfTag(int tag, int &row, int &column)
{
    if (tag < 0 || tag >= kCells)
        return false;
    row = tag / numberOfColumns();
    column = tag % numberOfColumns();
    return true;
}

QSize WTKCalendarMatrix::cellSize() const { return d->cellSize; }
void WTKCalendarMatrix::setCellSize(const QSize &size) { d->cellSize = size; updateGeometry(); }
QSize WTKCalendarMatrix::intercellSpacing() const { return d->spacing; }
void WTKCalendarMatrix::setIntercellSpacing(const QSize &spacing) { d->spacing = spacing; updateGeometry(); }

QRect WTKCalendarMatrix::cellFrame(int tag) const
{
    int row = 0, column = 0;
    if (!getRowColumnOfTag(tag, row, column))
        return QRect();
    return QRect(column * (d->cellSize.width() + d->spacing.width()),
                 row * (d->cellSize.height() + d->spacing.height()), d->cellSize.width(), d->cellSize.height());
}

void WTKCalendarMatrix::setControlSize(int size)
{
    if (size == d->controlSize)
        return;
    d->controlSize = size;
    d->spacing = QSize(1, 1);
    if (size == 0)
        d->cellSize = QSize(31, 24);
    else if (size == 1)
        d->cellSize = QSize(25, 18);
    updateGeometry();
}

int WTKCalendarMatrix::controlSize() const { return d->controlSize; }
void WTKCalendarMatrix::setLeopardInterface(bool leopard) { d->leopard = leopard; }
bool WTKCalendarMatrix::leopardInterface() const { return d->leopard; }
void WTKCalendarMatrix::setHUD(bool hud) { d->hud = hud; }
bool WTKCalendarMatrix::isHUD() const { return d->hud; }
void WTKCalendarMatrix::setDrawRing(bool ring) { d->drawRing = ring; }
void WTKCalendarMatrix::setFullMonth(bool fullMonth) { d->fullMonth = fullMonth; }
bool WTKCalendarMatrix::fullMonth() const { return d->fullMonth; }
void WTKCalendarMatrix::setDrawMarker(bool marker) { d->drawMarker = marker; }
void WTKCalendarMatrix::setDrawBackground(bool draw) { d->drawBackground = draw; }
void WTKCalendarMatrix::setEnabled(bool enabled) { d->gridEnabled = enabled; }
bool WTKCalendarMatrix::isEnabled() const { return d->gridEnabled; }

void WTKCalendarMatrix::setBackgroundColor(const QColor &color) { if (color.isValid()) d->background = color; }
QColor WTKCalendarMatrix::backgroundColor() const { return d->background; }
void WTKCalendarMatrix::setSelectionColor(const QColor &color) { if (color.isValid()) d->selection = color; }
QColor WTKCalendarMatrix::selectionColor() const { return d->selection; }
void WTKCalendarMatrix::setOtherColor(const QColor &color) { if (color.isValid()) d->other = color; }
QColor WTKCalendarMatrix::otherColor() const { return d->other; }
void WTKCalendarMatrix::setTodayColor(const QColor &color) { if (color.isValid()) d->today = color; }
QColor WTKCalendarMatrix::todayColor() const { return d->today; }
void WTKCalendarMatrix::setOutsideMonthColor(const QColor &color) { if (color.isValid()) d->outside = color; }
QColor WTKCalendarMatrix::outsideMonthColor() const { return d->outside; }

void WTKCalendarMatrix::setDataSource(WTKCalendarMatrixDataSource *dataSource)
{
    if (dataSource)
        d->dataSource = dataSource;
}

void WTKCalendarMatrix::setMonthRange(const WTKRange &range) { d->monthRange = range; }
WTKRange WTKCalendarMatrix::monthRange() const { return d->monthRange; }
void WTKCalendarMatrix::hightlightTodayWithTag(qint64 tag) { d->todayTag = tag; }
qint64 WTKCalendarMatrix::highlightedTodayTag() const { return d->todayTag; }
void WTKCalendarMatrix::hightlightRelatedRefWithTag(qint64 tag) { d->relatedTag = tag; }
qint64 WTKCalendarMatrix::highlightedRelatedDayTag() const { return d->relatedTag; }

void WTKCalendarMatrix::selectRow(qint64 row, qint64 location, qint64 length)
{
    deselectAllCells();
    d->selectedRow = row;
    d->selectedRange = {location, length};
    update();
}

void WTKCalendarMatrix::deselectRow() { d->selectedRow = -1; }
qint64 WTKCalendarMatrix::selectedRow() const { return d->selectedRow; }
WTKRange WTKCalendarMatrix::selectedRange() const { return d->selectedRange; }

void WTKCalendarMatrix::setAction(std::function<void()> action) { d->action = std::move(action); }
void WTKCalendarMatrix::setDayDoubleClickHandler(std::function<void(const QString &)> handler) { d->dayDoubleClick = std::move(handler); }
void WTKCalendarMatrix::setDoubleAction(std::function<void()> action)
{
    // As with the data source, no action keeps the one there is.
    if (action)
        d->doubleAction = std::move(action);
}
bool WTKCalendarMatrix::hasPendingAction() const { return d->actionTimer->isActive(); }

QSize WTKCalendarMatrix::sizeHint() const
{
    return QSize(7 * d->cellSize.width() + 6 * d->spacing.width(), 6 * d->cellSize.height() + 5 * d->spacing.height());
}

void WTKCalendarMatrix::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click(event->position(), false);
}

void WTKCalendarMatrix::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click(event->position(), true);
}

void WTKCalendarMatrix::click(const QPointF &point, bool doubleClick)
{
    const int tag = WTKCalendarRules::cellAt(point, d->cellSize, d->spacing, numberOfRows(), numberOfColumns());
    // Days of the neighbouring months cannot be clicked.
    if (tag < 0 || !d->inMonth(tag))
        return;
    if (d->gridEnabled) {
        if (d->titles[tag].isEmpty())
            return;
        d->selected = tag;
        d->selectedRow = -1;
        // A second click before the action ran replaces it: one action.
        d->actionTimer->start();
        update();
        return;
    }
    if (doubleClick && d->dayDoubleClick && d->doubleAction && !d->titles[tag].isEmpty()) {
        d->dayDoubleClick(d->titles[tag]);
        d->doubleAction();
    }
}

// Drawing

void WTKCalendarMatrix::paintEvent(QPaintEvent *)
{
    platform::PaletteCanvas canvas(this); // dark in a dark palette
    QPainter p(canvas.device());
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = WTKWindowAdditions::windowHasActiveAppearance(this);
    const QRectF bounds = rect();
    const int w = d->cellSize.width(), h = d->cellSize.height();
    const int pitchX = w + d->spacing.width(), pitchY = h + d->spacing.height();

    // Fonts: 12 regular, 10 small, two more in the Leopard look.
    int fontSize = d->controlSize == 1 ? 10 : 12;
    QFont font = this->font();
    if (d->leopard) {
        fontSize += 2;
        font = WTKFontAdditions::boldDetailsNeueFontWithSize(fontSize).value_or(font);
        font.setBold(true);
    }
    font.setPixelSize(fontSize);

    // Base text colours, and in the Leopard look the shadow of each number:
    // white and one point below it, or dark and one point above it (a top
    // shadow) on a selection.
    std::array<QColor, kCells> text;
    std::array<QColor, kCells> shadow;
    shadow.fill(QColor(Qt::white));
    std::array<bool, kCells> topShadow{};
    const QColor selectedShadow = QColor::fromRgbF(0.2, 0.2, 0.2);
    const QColor markedShadow = QColor::fromRgbF(0.2, 0.2, 0.2, 0.9);
    const auto onSelection = [&](int tag) {
        text[tag] = Qt::white;
        shadow[tag] = selectedShadow;
        topShadow[tag] = true;
    };
    // The Leopard look's numbers are dark grey (grey outside the month) on a
    // white shadow.
    const QColor leopardText(85, 85, 85);
    for (int tag = 0; tag < kCells; ++tag) {
        if (!d->inMonth(tag))
            text[tag] = d->hud ? QColor(150, 150, 150) : d->leopard ? QColor(128, 128, 128) : d->outside;
        else
            text[tag] = d->hud ? QColor(230, 230, 230) : d->leopard ? leopardText : Qt::black;
    }

    // Background.
    if (d->drawBackground) {
        if (d->leopard) {
            p.fillRect(bounds, active ? WTKCalendarArtwork::mailLikeBackground() : WTKCalendarArtwork::mailInactiveBackground());
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(d->background);
            p.drawRoundedRect(bounds, 6, 6);
        }
    }
    if (d->leopard)
        WTKCalendarArtwork::drawLeopardGridLines(p, bounds, d->cellSize, d->spacing);

    // Selection: the whole month, one day or a week band.
    p.setPen(Qt::NoPen);
    const WTKRange month = d->monthRange;
    if (d->fullMonth && month.length > 0) {
        if (d->leopard) {
            WTKCalendarArtwork::fillSelectionBlock(
                p, WTKCalendarArtwork::leopardMonthRows(bounds, month.location, month.length, pitchX, pitchY, h), active);
        } else {
            const QPainterPath shape =
                WTKCalendarArtwork::monthShape(bounds, month.location, month.length, pitchX, pitchY, h);
            const int rows = int((month.location + month.length + 6) / 7);
            p.setBrush(d->selection);
            p.drawRoundedRect(QRectF(0, 0, bounds.width(), rows * pitchY - d->spacing.height()), 6, 6);
            p.setBrush(d->other);
            p.drawPath(shape);
        }
        for (int tag = 0; tag < kCells; ++tag) {
            if (!d->inMonth(tag)) {
                // Beside a whole month the neighbours' days dim alike in the
                // plain and HUD looks.
                if (d->hud)
                    text[tag] = QColor(130, 130, 130);
                continue;
            }
            if (d->leopard)
                onSelection(tag);
            else
                text[tag] = textOn(d->other);
        }
    } else if (d->selected >= 0) {
        const QRectF cell = cellFrame(d->selected);
        if (d->leopard) {
            QPainterPath block;
            block.addRect(cell);
            WTKCalendarArtwork::fillSelectionBlock(p, block, active);
            onSelection(d->selected);
        } else if (!d->drawRing) {
            p.setBrush(d->other);
            p.drawRoundedRect(cell, 6, 6);
            text[d->selected] = textOn(d->other);
        }
    } else if (d->selectedRow >= 0 && d->selectedRow < numberOfRows()) {
        const qint64 row = d->selectedRow;
        const WTKRange range = d->selectedRange;
        const QRectF rowRect(0, row * pitchY, bounds.width(), h);
        const QRectF rangeRect(range.location * pitchX, row * pitchY, range.length * pitchX - d->spacing.width(), h);
        if (d->leopard) {
            p.fillRect(rowRect, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.1f));
            QPainterPath block;
            block.addRect(rangeRect);
            WTKCalendarArtwork::fillSelectionBlock(p, block, active);
        } else {
            p.setBrush(d->selection);
            p.drawRoundedRect(rowRect, 6, 6);
            p.setBrush(d->other);
            p.drawRoundedRect(rangeRect, 6, 6);
        }
        for (int column = 0; column < numberOfColumns(); ++column) {
            const int tag = int(row) * numberOfColumns() + column;
            const bool inside = column >= range.location && column < range.location + range.length;
            if (inside && d->leopard)
                onSelection(tag);
            else
                text[tag] = inside ? textOn(d->other) : (d->leopard ? leopardText : QColor(130, 130, 130));
        }
    }

    // The Leopard look outlines what is selected.
    if (d->leopard) {
        std::array<bool, kCells> outlined{};
        // The light line inside each selected day's left edge: fainter in a
        // week band, fainter still across the month.
        qreal lightAlpha = 0.3;
        if (d->fullMonth && month.length > 0) {
            lightAlpha = 0.4;
            for (int tag = 0; tag < kCells; ++tag)
                outlined[tag] = d->inMonth(tag);
        } else if (d->selected >= 0) {
            lightAlpha = 0.5;
            outlined[d->selected] = true;
        } else if (d->selectedRow >= 0 && d->selectedRow < numberOfRows()) {
            for (qint64 column = std::max<qint64>(0, d->selectedRange.location);
                 column < std::min<qint64>(numberOfColumns(), d->selectedRange.location + d->selectedRange.length); ++column)
                outlined[d->selectedRow * numberOfColumns() + column] = true;
        }
        WTKCalendarArtwork::drawLeopardOutline(p, bounds, d->cellSize, d->spacing, outlined, active, d->fullMonth,
                                               lightAlpha);
    }

    // Today, then the related day: filled, or marked by the number's colour
    // and a task disc.
    const auto mark = [&](qint64 tag, bool isToday) {
        if (tag < 0 || tag >= kCells)
            return;
        const QRectF cell = cellFrame(int(tag));
        const QRectF marker(cell.x() + w - 8, cell.y() + h - 8, 5, 5);
        if (d->drawMarker) {
            text[tag] = d->today;
            const qint64 tasks = d->dataSource ? d->dataSource->numberOfTasksForDay(tag - month.location + 1) : 0;
            if (tasks > 0) {
                p.setBrush(d->today);
                p.drawEllipse(marker);
            }
            return;
        }
        if (d->leopard) {
            text[tag] = Qt::white;
            shadow[tag] = markedShadow;
            if (isToday) {
                // Inside the week band, not the day after it.
                const bool inBand = WTKCalendarRules::isInWeekBand(tag, d->selectedRow, d->selectedRange.location,
                                                                   d->selectedRange.length);
                WTKCalendarArtwork::fillLeopardToday(p, cell, active, d->fullMonth || inBand || tag == d->selected);
            } else {
                p.fillRect(cell, QColor(0, 0, 0, 38));
            }
            return;
        }
        if (d->drawRing) {
            // The owner rings the day; today's number keeps the today colour.
            if (isToday)
                text[tag] = d->today;
            return;
        }
        // The number shows on the today colour in a colour that contrasts.
        p.setBrush(d->today);
        p.drawRoundedRect(cell, 6, 6);
        text[tag] = textOn(d->today);
    };
    mark(d->todayTag, true);
    mark(d->relatedTag, false);

    // The numbers, always last.
    p.setFont(font);
    for (int tag = 0; tag < kCells; ++tag) {
        if (d->titles[tag].isEmpty())
            continue;
        const QRectF cell = cellFrame(tag);
        if (d->leopard) {
            // The shadow first, then the number one point higher: the shadow
            // lies one point above it with a top shadow, below it otherwise.
            const QRectF number = cell.translated(0, -1);
            p.setPen(shadow[tag]);
            p.drawText(topShadow[tag] ? cell.translated(0, -2) : cell, Qt::AlignCenter, d->titles[tag]);
            p.setPen(text[tag]);
            p.drawText(number, Qt::AlignCenter, d->titles[tag]);
            continue;
        }
        p.setPen(text[tag]);
        p.drawText(cell, Qt::AlignCenter, d->titles[tag]);
    }
}

// WTKMatrix

WTKMatrix::WTKMatrix(int columns, QWidget *parent)
    : QWidget(parent)
{
    for (int i = 0; i < columns; ++i)
        m_titles.append(QString());
    m_font = font();
}

WTKMatrix::~WTKMatrix() = default;

void WTKMatrix::setTitleOfCell(int tag, const QString &title)
{
    if (tag >= 0 && tag < m_titles.size())
        m_titles[tag] = title;
    update();
}

void WTKMatrix::setCellSize(const QSize &size) { m_cellSize = size; update(); }
void WTKMatrix::setIntercellSpacing(const QSize &spacing) { m_spacing = spacing; update(); }
void WTKMatrix::setCellFont(const QFont &font) { m_font = font; update(); }
void WTKMatrix::setTextColor(const QColor &color) { m_textColor = color; update(); }
void WTKMatrix::setGroupPattern(bool on) { m_groupPattern = on; update(); }

void WTKMatrix::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRectF cell(i * (m_cellSize.width() + m_spacing.width()), 0, m_cellSize.width(),
                          std::min(m_cellSize.height(), height()));
        if (m_groupPattern) {
            p.setPen(QColor(255, 255, 255, 200));
            p.drawText(cell.translated(0, 1), Qt::AlignCenter, m_titles.at(i));
        }
        p.setPen(m_textColor);
        p.drawText(cell, Qt::AlignCenter, m_titles.at(i));
    }
}

void WTKMatrix::mousePressEvent(QMouseEvent *event)
{
    // Weekday names are neither clicked nor selected.
    event->accept();
}
