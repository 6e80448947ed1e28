#include "WABLocalSourceList.h"

#include "WABCalendarBrowser.h"
#include "WABCalendarFilterController.h"
#include "WABCalendarNavigationModel.h"
#include "WABListSearch.h"

#include "WBRKTodoGroup.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"

#include "platform/foundation/UserDefaults.h"

#include <QTableView>

WABLocalSourceList::WABLocalSourceList(WABCalendarBrowser &browser, Kind kind)
    : m_browser(browser)
    , m_kind(std::move(kind))
{
    Q_ASSERT(m_kind.selectedSource && m_kind.sourceRows && m_kind.model && m_kind.statusPredicate && m_kind.countLine);
}

void WABLocalSourceList::applySelectedSource()
{
    WBRKTodoGroup *source = m_kind.selectedSource();
    const platform::Predicate predicate = source ? source->predicate() : platform::Predicate();
    const QString format = predicate.predicateFormat();
    if (format != m_appliedFilter || !m_filterApplied) {
        m_appliedFilter = format;
        m_filterApplied = true;
        if (m_browser.arrayController()) {
            if (m_kind.willFilter)
                m_kind.willFilter(predicate);
            m_browser.arrayController()->setFilterPredicate(predicate);
        }
    }
    updateCountLine();
}

QString WABLocalSourceList::countLine() const
{
    WBRKTodoGroup *source = m_kind.selectedSource();
    const bool searchActive = source && !source->search().isEmpty();
    return m_kind.countLine(int(m_browser.selectedObjects().value_or(QVariantList()).size()),
                            int(m_browser.arrangedObjects().value_or(QVariantList()).size()), searchActive);
}

void WABLocalSourceList::updateCountLine()
{
    if (m_browser.searchFoundTextField())
        m_browser.searchFoundTextField()->setText(countLine());
}

QString WABLocalSourceList::lastSearch() const
{
    WBRKTodoGroup *source = m_kind.selectedSource();
    return source ? source->search() : QString();
}

void WABLocalSourceList::search(const QString &text)
{
    WBRKTodoGroup *source = m_kind.selectedSource();
    if (!source)
        return;
    const platform::UserDefaults &defaults = platform::defaults();
    const QString normalized =
        WABListSearch::applyToSource(source, text, int(defaults.integerForKey(m_kind.searchSyntaxKey)),
                                     defaults.boolForKey(m_kind.searchCaseKey));
    if (WABCalendarNavigationModel *model = m_kind.model())
        model->setLastSearch(normalized);
    // The source list shows the search in its rows.
    if (m_browser.filterController())
        m_browser.filterController()->filterTableView()->viewport()->update();
    applySelectedSource();
}

void WABLocalSourceList::applyStatusFilter(int segment)
{
    platform::defaults().setInteger(segment, m_kind.statusFilterKey);
    const platform::Predicate predicate = m_kind.statusPredicate(segment);
    for (WBRKTodoGroup *source : m_kind.sourceRows())
        source->setStatusPredicate(predicate);
    applySelectedSource();
}

int WABLocalSourceList::shownStatusSegment() const
{
    return m_browser.statusSegmentControl() ? int(m_browser.statusSegmentControl()->selectedSegment()) : 0;
}
