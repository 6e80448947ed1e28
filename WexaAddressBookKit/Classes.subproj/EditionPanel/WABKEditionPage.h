#pragma once

// A page of the contact edition panel that a tab of its own provides: the
// chat and web-pages tabs (both on the fourth page), dates, related names,
// note and custom fields. Each sits in one slot of the panel; the slot fixes
// its page, its place on that page, and its place in the order of loading
// and saving (after the panel's own fields and the e-mail, phone and address
// editors, in the order of WABKEditionSlot).
//
// How a page plugs in:
//   1. Derive from WABKEditionPage and implement contactItemView(),
//      loadFromContact() and saveToContact() (and any other operation of
//      WABKContactEditionProtocol the page has a use for). Create the view
//      lazily in contactItemView(); the panel asks for it once, before
//      loading, and reparents it into the slot's place on the page. A page
//      built on a labelled list editor (itself a QObject) holds the editor
//      and forwards to it.
//   2. Call markEdited() on every change the user makes: the panel marks its
//      window edited, and the card saves only an edited window. Change only
//      the page's own working copies until saveToContact().
//   3. Register a factory for the slot once, before panels are created, e.g.
//      from the module that owns the page:
//          WABKEditionPageRegistry::registerPage(WABKEditionSlot::Dates,
//              [] { return std::make_unique<WABKContactDates>(); });
//      or with WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Dates,
//      WABKContactDates) in the page's .cpp (a static registration; the
//      library is shared, so it runs when the library loads).
//   Every panel created afterwards makes one page per registered slot. A
//   slot with no page leaves its place empty.
//
// The panel hands setLabelDataSource() when its own is set, setNavigationBar()
// (the tab strip, for pages that pulse a tab button) and setDocumentDelegate()
// before each load. saveRolesToGroup() runs after the document was saved: the
// card reaches it through the panel's relationController() (the related-names
// page).

#include "WABKContactEditionProtocol.h"

#include <QObject>

#include <functional>
#include <memory>

class WTKTRNavigationBar;

// The places of the panel that pages fill, in the order of loading and saving.
enum class WABKEditionSlot {
    Chat,    // page 4, upper box
    URLs,    // page 4, lower box
    Dates,   // page 5
    People,  // page 6 (related names and enterprise roles)
    Note,    // page 7 (the "TabNote" button, the ninth)
    Custom,  // page 8 (the "TabCustoms" button, the eighth)
};
inline constexpr int WABKEditionSlotCount = 6;

// The page index (and draw mode) of the panel that holds the slot.
int wabkEditionPageIndexOfSlot(WABKEditionSlot slot);
// A short identifier of the slot ("chat", "urls", "dates", "people", "note",
// "custom").
QString wabkEditionSlotIdentifier(WABKEditionSlot slot);

class WABKEditionPage : public QObject, public WABKContactEditionProtocol
{
    Q_OBJECT
public:
    explicit WABKEditionPage(QObject *parent = nullptr);
    ~WABKEditionPage() override;

    // The tab strip of the panel hosting the page (none outside the panel).
    virtual void setNavigationBar(WTKTRNavigationBar *bar) { Q_UNUSED(bar); }
    // Runs after the card saved the document (related names: enterprise
    // membership and roles); nothing by default.
    virtual void saveRolesToGroup() {}

    // Reports a change made by the user: emits edited().
    void markEdited();

Q_SIGNALS:
    // The user changed something on the page.
    void edited();
};

using WABKEditionPageFactory = std::function<std::unique_ptr<WABKEditionPage>()>;

class WABKEditionPageRegistry
{
public:
    // Registers the page of the slot (replacing any earlier one); a null
    // factory removes it.
    static void registerPage(WABKEditionSlot slot, WABKEditionPageFactory factory);
    static bool hasPage(WABKEditionSlot slot);
    // The factory registered for the slot (empty when none), so a caller
    // that replaces it for a while can put it back.
    static WABKEditionPageFactory factory(WABKEditionSlot slot);
    // A new page for the slot, or none when none is registered.
    static std::unique_ptr<WABKEditionPage> createPage(WABKEditionSlot slot);
};

#define WABK_EDITION_PAGE_CONCAT2(a, b) a##b
#define WABK_EDITION_PAGE_CONCAT(a, b) WABK_EDITION_PAGE_CONCAT2(a, b)
// Registers Class (default-constructible) as the page of slot when the
// library loads.
#define WABK_REGISTER_EDITION_PAGE(slot, Class)                                                           \
    namespace {                                                                                           \
    const bool WABK_EDITION_PAGE_CONCAT(wabkEditionPageRegistered, Class) = [] {                          \
        WABKEditionPageRegistry::registerPage(slot, [] { return std::unique_ptr<WABKEditionPage>(new Class); }); \
        return true;                                                                                      \
    }();                                                                                                  \
    }
