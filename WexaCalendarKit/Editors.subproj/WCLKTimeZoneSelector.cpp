#include "WCLKTimeZoneSelector.h"
#include "WCLKTimeZoneSelector_p.h"

#include "WCLKTimeZoneList.h"

#include "platform/foundation/LocalizedString.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStringListModel>

namespace {

QString defaultNoneTitle()
{
    return platform::localizedString(QStringLiteral("None"), QStringLiteral("WCLKStrings"));
}

} // namespace

WCLKTimeZoneSelectorView::WCLKTimeZoneSelectorView(QWidget *parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_completer(new QCompleter(this))
    , m_completions(new QStringListModel(this))
{
    auto *layout = new QHBoxLayout(this);
    // The row is 20 points high: a thin margin for the background around
    // the pop-up, which draws no frame of its own, or its text is cut.
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_combo);
    m_combo->setEditable(true);
    m_combo->setFrame(false);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(20);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(22);
    m_combo->addItem(defaultNoneTitle());
    for (const QByteArray &id : WCLKTimeZoneList::zoneIds())
        m_combo->addItem(WCLKTimeZoneList::displayName(id), id);
    // The completions are worked out here, word by word, not by the completer.
    m_completer->setModel(m_completions);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_combo->setCompleter(m_completer);
    connect(m_combo->lineEdit(), &QLineEdit::textEdited, this, &WCLKTimeZoneSelectorView::updateCompletions);
    connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, &WCLKTimeZoneSelectorView::commitText);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &text) {
                m_combo->setEditText(text);
                commitText();
            });
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QByteArray id = m_combo->itemData(index).toByteArray();
        choose(id.isEmpty() ? std::nullopt : std::optional<QTimeZone>(QTimeZone(id)));
    });
    setZone(std::nullopt);
}

void WCLKTimeZoneSelectorView::setZone(const std::optional<QTimeZone> &zone)
{
    m_zone = zone && zone->isValid() ? zone : std::nullopt;
    const int index = m_zone ? m_combo->findData(m_zone->id()) : 0;
    if (index < 0) {
        // A zone the list does not hold (a fixed offset): shown by its id.
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(QString::fromLatin1(m_zone->id()));
        return;
    }
    m_combo->setCurrentIndex(index);
    m_combo->setEditText(m_combo->itemText(index));
}

void WCLKTimeZoneSelectorView::setZoneName(const QString &name)
{
    const QByteArray id = name.toLatin1();
    setZone(!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id) ? std::optional<QTimeZone>(QTimeZone(id))
                                                                 : std::nullopt);
}

QString WCLKTimeZoneSelectorView::noneTitle() const
{
    return m_combo->itemText(0);
}

void WCLKTimeZoneSelectorView::setNoneTitle(const QString &title)
{
    m_combo->setItemText(0, title);
    if (!m_zone)
        m_combo->setEditText(title);
}

void WCLKTimeZoneSelectorView::updateCompletions(const QString &text)
{
    QStringList names;
    for (const QByteArray &id : WCLKTimeZoneList::matching(text))
        names.append(WCLKTimeZoneList::displayName(id));
    m_completions->setStringList(names);
}

void WCLKTimeZoneSelectorView::commitText()
{
    const QString text = m_combo->currentText().trimmed();
    if (text.compare(noneTitle(), Qt::CaseInsensitive) == 0 || text.isEmpty()) {
        choose(std::nullopt);
        return;
    }
    if (const auto zone = WCLKTimeZoneList::zoneNamed(text)) {
        choose(zone);
        return;
    }
    setZone(m_zone);
}

void WCLKTimeZoneSelectorView::choose(const std::optional<QTimeZone> &zone)
{
    const bool changed = zone.has_value() != m_zone.has_value() || (zone && zone->id() != m_zone->id());
    setZone(zone);
    if (changed)
        Q_EMIT zoneChosen();
}

void WCLKTimeZoneSelectorView::paintEvent(QPaintEvent *)
{
    if (!drawBackground)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = palette().color(QPalette::Window).darker(108);
    painter.setPen(fill.darker(125));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

WCLKTimeZoneSelector::WCLKTimeZoneSelector(QObject *parent)
    : QObject(parent)
    , m_view(new WCLKTimeZoneSelectorView)
{
    connect(m_view, &WCLKTimeZoneSelectorView::zoneChosen, this, &WCLKTimeZoneSelector::selectedTimeZoneChanged);
}

WCLKTimeZoneSelector::~WCLKTimeZoneSelector()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget *WCLKTimeZoneSelector::timeZoneView() const
{
    return m_view;
}

void WCLKTimeZoneSelector::setDrawBackground(bool draw)
{
    if (!m_view || m_view->drawBackground == draw)
        return;
    m_view->drawBackground = draw;
    m_view->update();
}

bool WCLKTimeZoneSelector::drawsBackground() const
{
    return m_view && m_view->drawBackground;
}

void WCLKTimeZoneSelector::setEnabled(bool enabled)
{
    if (m_view)
        m_view->setEnabled(enabled);
}

bool WCLKTimeZoneSelector::isEnabled() const
{
    return m_view && m_view->isEnabled();
}

std::optional<QTimeZone> WCLKTimeZoneSelector::selectedTimeZone() const
{
    return m_view ? m_view->zone() : std::nullopt;
}

void WCLKTimeZoneSelector::setSelectedTimeZone(const std::optional<QTimeZone> &zone)
{
    if (m_view)
        m_view->setZone(zone);
}
