// What the source lists of the local events and of the local tasks do alike
// with their smart filters, run over both kinds: the commands named after the
// kind and when they apply, a filter stored from the editor and selected, an
// edit that keeps its row, a deletion that goes back to the first row, and
// the rows' pop-up menus.

#include "EventsModulePaneFixture.h"
#include "TasksModuleListFixture.h"

#include "WABArrayController.h"
#include "WABCalendarSmartRules.h"
#include "WABEventLocalFilterController.h"
#include "WABEventSmartListDatasource.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskSmartListDatasource.h"

#include "WBRKEventSmartGroup.h"
#include "WBRKTodoSmartGroup.h"
#include "WTKSmartListMaker.h"

#include <QSignalSpy>

#include "CalendarModuleTestSupport.h"

namespace {

struct LocalSourceListEvents : EventsModulePane
{
    WABEventLocalFilterController *filters() const { return pane->localFilterController(); }
    void begin() {}
    static inline const QString kind = QStringLiteral("Event");
    using SmartRow = WBRKEventSmartGroup;
};

struct LocalSourceListTasks : TasksModuleList
{
    WABTaskLocalFilterController *filters() const { return list->localFilterController(); }
    void begin() { start(); }
    static inline const QString kind = QStringLiteral("Task");
    using SmartRow = WBRKTodoSmartGroup;
};

template <class Kind>
class LocalSourceListSmartFilters : public Kind
{
protected:
    QString selector(const char *command) const
    {
        return QStringLiteral("%1%2SmartFilterActivated:").arg(QString::fromLatin1(command), Kind::kind);
    }
    // Runs the command by its selector's name, as the menus do.
    void run(const char *command)
    {
        QString name = selector(command);
        name.chop(1);
        ASSERT_TRUE(QMetaObject::invokeMethod(this->filters(), name.toLatin1().constData(),
                                              Q_ARG(QObject *, nullptr)));
        this->settle();
    }
    template <class Row>
    QList<Row *> rowsOfOrder(const QList<Row *> &rows, int order) const
    {
        QList<Row *> found;
        for (Row *row : rows)
            if (row->order() == order)
                found << row;
        return found;
    }
    int smartFilterCount() const { return int(rowsOfOrder(this->filters()->sourceRows(), 4).size()); }
    void confirm(const QString &title, const char *contains)
    {
        auto *source = this->filters()->smartList();
        ASSERT_NE(source, nullptr);
        calendarmoduletest::confirmSmartFilter(
            source,
            {calendarmoduletest::smartRule("summary", WABCalendarSmartRules::Contains, QString::fromLatin1(contains))},
            1, title);
        this->settle();
    }

    QWidget sheetParent;
};

using LocalSourceListKinds = ::testing::Types<LocalSourceListEvents, LocalSourceListTasks>;
TYPED_TEST_SUITE(LocalSourceListSmartFilters, LocalSourceListKinds);

TYPED_TEST(LocalSourceListSmartFilters, AFilterIsStoredSelectedEditedInPlaceAndDeleted)
{
    this->begin();
    auto *filters = this->filters();
    filters->setSheetParent(&this->sheetParent);
    this->sheetParent.resize(700, 400);

    // On the all row only a new filter applies; edit and delete do nothing.
    filters->filterArrayController()->setSelectionIndex(1);
    EXPECT_TRUE(filters->validateSmartFilterCommand(this->selector("new")));
    EXPECT_FALSE(filters->validateSmartFilterCommand(this->selector("edit")));
    EXPECT_FALSE(filters->validateSmartFilterCommand(this->selector("delete")));
    const int before = this->smartFilterCount();
    this->run("delete");
    EXPECT_EQ(this->smartFilterCount(), before);
    this->run("edit");
    EXPECT_FALSE(filters->isEditingSmartFilter());

    this->run("new");
    EXPECT_FALSE(filters->isEditingSmartFilter());
    this->confirm(QStringLiteral("Lunches"), "lunch");
    auto *row = filters->selectedSource();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name(), QStringLiteral("Lunches")) << "the new filter is selected";
    EXPECT_EQ(row->order(), 4);
    EXPECT_EQ(this->smartFilterCount(), before + 1);
    EXPECT_TRUE(filters->validateSmartFilterCommand(this->selector("edit")));
    EXPECT_TRUE(filters->validateSmartFilterCommand(this->selector("delete")));

    // An edit shows the stored filter and keeps its row.
    this->run("edit");
    ASSERT_TRUE(filters->isEditingSmartFilter());
    EXPECT_EQ(filters->smartList()->smartListMaker()->smartTitle(), QStringLiteral("Lunches"));
    this->confirm(QStringLiteral("Meals"), "meal");
    EXPECT_FALSE(filters->isEditingSmartFilter());
    EXPECT_EQ(filters->selectedSource(), row);
    EXPECT_EQ(row->name(), QStringLiteral("Meals"));
    auto *smart = qobject_cast<typename TypeParam::SmartRow *>(row);
    ASSERT_NE(smart, nullptr);
    EXPECT_TRUE(smart->filterPredicateFormat().contains(QStringLiteral("meal")));
    EXPECT_FALSE(smart->filterPredicateFormat().contains(QStringLiteral("lunch"))) << "the new rules replace the old";
    EXPECT_EQ(this->smartFilterCount(), before + 1);

    // A selectable row has the actions menu; the heading has none.
    EXPECT_NE(filters->menuForRow(row), nullptr);
    const auto headings = this->rowsOfOrder(filters->sourceRows(), 5);
    ASSERT_EQ(headings.size(), 1);
    EXPECT_EQ(filters->menuForRow(headings.first()), nullptr);

    this->run("delete");
    EXPECT_EQ(this->smartFilterCount(), before);
    EXPECT_EQ(filters->filterArrayController()->selectionIndex(), 1) << "the row below the all row";
}

TYPED_TEST(LocalSourceListSmartFilters, ANewDayRebuildsTheFiltersOfTheDayAndTellsTheList)
{
    this->begin();
    auto *filters = this->filters();
    QSignalSpy told(filters, SIGNAL(sourcePredicateChanged()));
    const auto rows = filters->sourceRows();
    filters->dayHasChanged();
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(filters->sourceRows(), rows) << "the rows stay";
}

} // namespace
