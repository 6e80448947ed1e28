#include "WABRecordTabsPane.h"

#include "WABCalendarBrowser.h"
#include "WABHBox.h"
#include "WABLinksTabController.h"
#include "WABMetalOnOffButton.h"
#include "WABRecordAttachmentController.h"
#include "WABTabviewArtwork.h"
#include "WBRKCalendarElement.h"
#include "WTKNMNavigationBar.h"
#include "WTKSplitView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrayController.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace WABRecordTabs {

TabsPane tabsPane(const QVariant &stored, double windowHeight)
{
    TabsPane pane;
    if (!stored.isValid())
        return pane;
    pane.keepsLayout = false;
    const double height = stored.toDouble();
    if (height == 0)
        return pane;
    pane.open = true;
    if (height > 0 && height < windowHeight - 100) {
        pane.height = height;
    } else {
        pane.wasReset = true;
    }
    return pane;
}

Tab tabForSavedName(const QString &saved, bool present)
{
    if (!present || saved == QLatin1String("Links"))
        return Links;
    if (saved == QLatin1String("Invit"))
        return Invitations;
    return Attachments;
}

QString savedName(Tab tab)
{
    switch (tab) {
    case Links:
        return QStringLiteral("Links");
    case Attachments:
        return QStringLiteral("Attachment");
    case Invitations:
        return QStringLiteral("Invit");
    }
    return QString();
}

Loads loadsFor(int selectedCount, bool oneIsGeneratedOccurrence)
{
    if (selectedCount <= 0)
        return {};
    if (selectedCount == 1)
        return oneIsGeneratedOccurrence ? Loads{false, Owner::Source, false} : Loads{true, Owner::Record, true};
    return {true, Owner::Nothing, true};
}

int constrainedDivider(int proposed, int height, int topMinimum, int snapFromBottom)
{
    if (proposed < topMinimum)
        return std::min(topMinimum, height);
    if (proposed > height - snapFromBottom)
        return height;
    return proposed;
}

} // namespace WABRecordTabs

namespace {

QString tabsString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("ABStrings"));
}

} // namespace

WABRecordTabsPane::WABRecordTabsPane(const QString &savedTabKey, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_savedTabKey(savedTabKey)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("WABRecordTabsPane"));
    resize(200, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A related-items pane: the 21-point navigation strip over the tabs,
    // as every pane of related items lays it out.
    m_bar = new WTKNMNavigationBar(this);
    m_bar->setFixedHeight(21);
    const struct
    {
        const char *title;
        const char *shortTitle;
        const char *image;
        WABRecordTabs::Tab tab;
        bool made;
    } buttons[] = {{"Links", "Links", "Tabview_links", WABRecordTabs::Links, bool(m_hooks.makeLinks)},
                   {"File Attachments", "Attach.", "Tabview_attach", WABRecordTabs::Attachments,
                    bool(m_hooks.makeAttachments)},
                   {"Invitations", "Invits.", "Tabview_invit", WABRecordTabs::Invitations,
                    bool(m_hooks.makeInvitations)}};
    for (const auto &button : buttons) {
        m_bar->addButtonWithTitle(tabsString(button.title), tabsString(button.shortTitle),
                                  WABTabviewArtwork::image(QLatin1String(button.image)), this,
                                  [this, tab = button.tab](QObject *) { showTab(tab); });
        m_bar->setEnabledAtIndex(button.made, button.tab);
    }
    layout->addWidget(m_bar);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    m_delay.setSingleShot(true);
    m_delay.setInterval(200);
    connect(&m_delay, &QTimer::timeout, this, &WABRecordTabsPane::delayedSelectionDidChange);
}

WABRecordTabsPane::~WABRecordTabsPane() = default;

void WABRecordTabsPane::installIn(WABCalendarBrowser *browser)
{
    m_split = browser->middleSplitView();
    if (m_split) {
        m_split->addWidget(this);
        // The list takes what the window gains or loses; the pane keeps its height.
        m_split->setStretchFactor(0, 1);
        m_split->setStretchFactor(1, 0);
        m_split->setSplitterLength(150);
        const int total = std::max(m_split->height(), 400);
        m_split->setSizes({total - 150, 150});
        // A double click on the divider collapses the pane with the same
        // animation, and the collapse handling follows.
        m_split->setWithAnimation(true);
        connect(m_split, &WTKSplitView::collapseSplitView, this, [this] {
            if (m_showTabsButton)
                m_showTabsButton->setState(areTabsShown());
            collapseSplitView(false);
        });
    }
    if (WABHBox *bar = browser->hbox()) {
        m_buttonBar = bar;
        m_showTabsButton = WABMetalOnOffButton::showTabsMetalButton().release();
        m_showTabsButton->setParent(bar);
        m_showTabsButton->setObjectName(QStringLiteral("showTabsButton"));
        m_showTabsButton->move(m_showTabsButton->x(), 2);
        m_showTabsButton->setToolTip(tabsString("Show/Hide Invitations, Links, Attachments Tabs"));
        m_showTabsButton->setState(true);
        connect(m_showTabsButton, &QAbstractButton::clicked, this,
                [this] { showHideTabsActivated(m_showTabsButton); });
        // The button keeps its size at the bar's end; the status text stretches.
        bar->setTrailingView(m_showTabsButton);
    }
    if (browser->arrayController())
        connect(browser->arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABRecordTabsPane::selectionDidChange);
}

WABMetalOnOffButton *WABRecordTabsPane::showTabsButton() const
{
    return m_showTabsButton;
}

bool WABRecordTabsPane::areTabsShown() const
{
    if (!m_split)
        return isVisible();
    const QList<int> sizes = m_split->sizes();
    return sizes.size() > 1 && sizes.at(1) > 0;
}

void WABRecordTabsPane::showHideTabsActivated(QObject *sender)
{
    // The pane moves a moment after the click, animated when a control asked.
    const bool animate = sender != nullptr;
    QTimer::singleShot(100, this, [this, animate] { showHideTabs(animate); });
}

void WABRecordTabsPane::showHideTabs(bool animate)
{
    if (!m_split)
        return;
    const bool shown = areTabsShown();
    // A pane reopens at the height it had when it closed, at least 100 points.
    if (!shown && m_split->splitterLength() < 100)
        m_split->setSplitterLength(100);
    m_split->moveSplitterWithAnimation(animate);
    if (m_showTabsButton)
        m_showTabsButton->setState(!shown);
    collapseSplitView(false);
}

void WABRecordTabsPane::collapseSplitView(bool byDragging)
{
    if (!m_split)
        return;
    const bool shown = areTabsShown();
    if (m_buttonBar) {
        m_buttonBar->setDrawBackground(shown);
        m_buttonBar->update();
    }
    if (shown) {
        m_split->showSplitter();
    } else {
        m_split->hideSplitter();
        if (!byDragging) {
            m_split->lockSplitter();
            m_split->setUnlockWhenDragging(true);
        }
    }
    m_split->update();
}

void WABRecordTabsPane::setDividerLimits(int topMinimum, int snapFromBottom)
{
    if (!m_split)
        return;
    connect(m_split, &QSplitter::splitterMoved, this, [this, topMinimum, snapFromBottom](int position, int index) {
        if (index != 1)
            return;
        const QList<int> sizes = m_split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int allowed = WABRecordTabs::constrainedDivider(position, total, topMinimum, snapFromBottom);
        if (allowed == position)
            return;
        const bool collapsing = allowed >= total;
        if (collapsing && areTabsShown())
            m_split->setSplitterLength(std::max(sizes.value(1), 150));
        m_split->setSizes({allowed, total - allowed});
        if (m_showTabsButton)
            m_showTabsButton->setState(!collapsing);
        if (collapsing)
            collapseSplitView(true);
    });
}

void WABRecordTabsPane::restoreHeight(const QString &key, double windowHeight, const QString &resetLine)
{
    const WABRecordTabs::TabsPane pane =
        WABRecordTabs::tabsPane(platform::UserDefaults::standardUserDefaults().objectForKey(key), windowHeight);
    if (pane.keepsLayout || !m_split)
        return;
    if (pane.wasReset)
        platform::log(resetLine);
    const QList<int> sizes = m_split->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), int(pane.height) + 1);
    m_split->setSizes({total - int(pane.height), int(pane.height)});
    if (pane.open) {
        // A later show after a collapse opens it at the height it was given.
        m_split->setSplitterLength(pane.height);
        if (m_showTabsButton)
            m_showTabsButton->setState(true);
    } else {
        // As the button would: a moment later, animated.
        QTimer::singleShot(100, this, [this] {
            if (areTabsShown())
                showHideTabs(m_showTabsButton != nullptr);
        });
    }
    m_split->lockSplitter();
}

void WABRecordTabsPane::storeHeight(const QString &key) const
{
    const QList<int> sizes = m_split ? m_split->sizes() : QList<int>();
    platform::UserDefaults::standardUserDefaults().setDouble(sizes.value(1, 0), key);
}

void WABRecordTabsPane::lockSplitViews()
{
    if (m_split)
        m_split->lockSplitter();
}

void WABRecordTabsPane::unlockSplitViews(int upperMinimum)
{
    if (!m_split)
        return;
    const QList<int> sizes = m_split->sizes();
    if (sizes.value(0) >= upperMinimum) {
        m_split->unlockSplitter();
        return;
    }
    const int total = sizes.value(0) + sizes.value(1);
    m_split->setSizes({upperMinimum, std::max(total - upperMinimum, 0)});
}

void WABRecordTabsPane::startTabViews()
{
    if (m_started)
        return;
    m_started = true;
    const QVariant saved = platform::UserDefaults::standardUserDefaults().objectForKey(m_savedTabKey);
    WABRecordTabs::Tab tab = WABRecordTabs::tabForSavedName(saved.toString(), saved.isValid());
    // A kind without that tab shows the links.
    if (tab == WABRecordTabs::Invitations && !m_hooks.makeInvitations)
        tab = WABRecordTabs::Links;
    showTab(tab);
    if (m_split)
        m_split->unlockSplitter();
}

void WABRecordTabsPane::showTab(WABRecordTabs::Tab tab)
{
    if (!m_views[tab]) {
        QWidget *view = nullptr;
        switch (tab) {
        case WABRecordTabs::Links:
            if (m_hooks.makeLinks && (m_links = m_hooks.makeLinks()))
                view = m_links->linksView();
            break;
        case WABRecordTabs::Attachments:
            if (m_hooks.makeAttachments && (m_attachments = m_hooks.makeAttachments()))
                view = m_attachments->filesAttachmentView();
            break;
        case WABRecordTabs::Invitations:
            if (m_hooks.makeInvitations)
                view = m_hooks.makeInvitations();
            break;
        }
        if (!view)
            return;
        m_views[tab] = view;
        m_stack->addWidget(view);
    }
    platform::UserDefaults::standardUserDefaults().setObject(WABRecordTabs::savedName(tab), m_savedTabKey);
    m_bar->highlightButtonAtIndex(tab);
    m_stack->setCurrentWidget(m_views[tab]);
    m_shown = tab;
    delayedSelectionDidChange();
}

QWidget *WABRecordTabsPane::tabView(WABRecordTabs::Tab tab) const
{
    return m_views[tab];
}

void WABRecordTabsPane::selectionDidChange()
{
    m_delay.start();
}

namespace {

// The source of a generated occurrence; null for any other record.
QObject *generatedOccurrenceSource(QObject *record)
{
    auto *element = qobject_cast<WBRKCalendarElement *>(record);
    return element && element->kind() == WBRKCalendarElement::Kind::Generated ? element->sourceCalendarElement()
                                                                                : nullptr;
}

} // namespace

void WABRecordTabsPane::delayedSelectionDidChange()
{
    m_delay.stop();
    const QList<QObject *> selection = m_hooks.selection ? m_hooks.selection() : QList<QObject *>();
    if (m_hooks.selectionLoaded)
        m_hooks.selectionLoaded(!selection.isEmpty());
    QObject *source = selection.size() == 1 ? generatedOccurrenceSource(selection.first()) : nullptr;
    const WABRecordTabs::Loads loads = WABRecordTabs::loadsFor(int(selection.size()), source != nullptr);
    const auto loadLinks = [this](const QList<QObject *> &records) {
        if (!m_links)
            return;
        QList<platform::ManagedObject *> objects;
        for (QObject *record : records)
            if (auto *object = qobject_cast<platform::ManagedObject *>(record))
                objects << object;
        m_links->setSourcesArray(objects);
    };
    const auto loadInvitations = [this](const QList<QObject *> &records) {
        if (m_hooks.loadInvitations && m_views[WABRecordTabs::Invitations])
            m_hooks.loadInvitations(records);
    };
    const auto setOwner = [this, &loads, &selection, source] {
        if (!m_attachments)
            return;
        switch (loads.owner) {
        case WABRecordTabs::Owner::Nothing:
            m_attachments->setOwner(nullptr);
            break;
        case WABRecordTabs::Owner::Record:
            m_attachments->setOwner(selection.first());
            break;
        case WABRecordTabs::Owner::Source:
            m_attachments->setOwner(source);
            break;
        }
    };
    // Nothing selected clears every tab made so far; otherwise only the
    // shown tab is loaded.
    if (selection.isEmpty()) {
        loadLinks({});
        setOwner();
        loadInvitations({});
        return;
    }
    switch (m_shown) {
    case WABRecordTabs::Links:
        loadLinks(loads.linksGetSelection ? selection : QList<QObject *>());
        break;
    case WABRecordTabs::Attachments:
        setOwner();
        break;
    case WABRecordTabs::Invitations:
        loadInvitations(loads.invitationsGetSelection ? selection : QList<QObject *>());
        break;
    default:
        break;
    }
}
