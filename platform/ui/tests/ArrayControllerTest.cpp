#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/ArrayController.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using platform::ArrangedObjectsModel;
using platform::ArrayController;
using platform::Predicate;
using platform::SortDescriptor;

namespace {

QVariant city(const QString &name, int people)
{
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("people"), people}};
}

QStringList names(const QVariantList &objects)
{
    QStringList result;
    for (const QVariant &o : objects)
        result << o.toMap().value(QStringLiteral("name")).toString();
    return result;
}

class ArrayControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller.setContent({city(QStringLiteral("Paris"), 2100), city(QStringLiteral("Lyon"), 520),
                               city(QStringLiteral("Parma"), 190), city(QStringLiteral("Nice"), 340)});
    }
    QStringList arranged() const { return names(controller.arrangedObjects()); }
    QStringList selected() const { return names(controller.selectedObjects()); }

    ArrayController controller;
};

} // namespace

TEST_F(ArrayControllerTest, FilterAndSortArrangeWhileTheSelectionFollowsItsObjects)
{
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Paris")}) << "avoids an empty selection";
    controller.setSelectionIndex(2); // Parma
    controller.setSortDescriptors({SortDescriptor(QStringLiteral("name"))});
    EXPECT_EQ(arranged(), (QStringList{"Lyon", "Nice", "Paris", "Parma"}));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Parma")});
    EXPECT_EQ(controller.selectionIndex(), 3);

    controller.setFilterPredicate(Predicate::predicateWithFormat(QStringLiteral("people > %@"), {300}));
    EXPECT_EQ(arranged(), (QStringList{"Lyon", "Nice", "Paris"}));
    EXPECT_EQ(controller.selectionIndex(), 2) << "the selected object went: the nearest index is taken";

    controller.setSortDescriptors({SortDescriptor(QStringLiteral("people"), false)});
    EXPECT_EQ(arranged(), (QStringList{"Paris", "Lyon", "Nice"}));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Paris")});
    EXPECT_EQ(controller.content().size(), 4) << "arranging never changes the content";
}

TEST_F(ArrayControllerTest, NextAndPreviousStopAtTheEnds)
{
    struct Step { bool next; qsizetype expected; };
    const Step steps[] = {{false, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 3}};
    for (const Step &step : steps) {
        step.next ? controller.selectNext() : controller.selectPrevious();
        EXPECT_EQ(controller.selectionIndex(), step.expected);
    }
    EXPECT_FALSE(controller.canSelectNext());
    EXPECT_TRUE(controller.canSelectPrevious());
    controller.selectPrevious();
    EXPECT_EQ(controller.selectionIndex(), 2);

    controller.setAvoidsEmptySelection(false);
    controller.clearSelection();
    EXPECT_TRUE(controller.canSelectNext()) << "from no selection the first object is next";
    EXPECT_FALSE(controller.canSelectPrevious());
    controller.selectNext();
    EXPECT_EQ(controller.selectionIndex(), 0);

    ArrayController empty;
    EXPECT_FALSE(empty.canSelectNext());
    empty.selectNext();
    EXPECT_EQ(empty.selectionIndex(), -1);
}

TEST_F(ArrayControllerTest, AddingAndRemoving)
{
    controller.setFilterPredicate(Predicate::predicateWithFormat(QStringLiteral("people > 1000")));
    controller.addObject(city(QStringLiteral("Metz"), 120));
    EXPECT_FALSE(controller.filterPredicate().isValid()) << "insertion clears the filter";
    EXPECT_EQ(controller.arrangedObjects().size(), 5);
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Metz")}) << "the inserted object is selected";

    controller.insertObjectAtArrangedObjectIndex(city(QStringLiteral("Brest"), 140), 1);
    EXPECT_EQ(arranged(), (QStringList{"Paris", "Brest", "Lyon", "Parma", "Nice", "Metz"}));
    EXPECT_EQ(controller.selectionIndex(), 1);

    controller.setSelectionIndexes({4, 5});
    EXPECT_TRUE(controller.canRemove());
    controller.removeSelectedObjects();
    EXPECT_EQ(arranged(), (QStringList{"Paris", "Brest", "Lyon", "Parma"}));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Parma")}) << "the nearest remaining object";

    controller.removeObjectAtArrangedObjectIndex(99); // out of range: nothing
    controller.removeObject(city(QStringLiteral("Nowhere"), 0));
    EXPECT_EQ(controller.arrangedObjects().size(), 4);
}

TEST_F(ArrayControllerTest, SignalsOnlyForRealChangesAndKeyValueCoding)
{
    QSignalSpy selection(&controller, &ArrayController::selectionChanged);
    QSignalSpy keys(&controller, &ArrayController::valueChanged);
    controller.setSelectionIndex(0); // already selected
    controller.setSelectionIndexes({7, -1}); // nothing in range: refused while empty selection is avoided
    EXPECT_EQ(selection.count(), 0);
    controller.setSelectionIndexes({3, 1, 3});
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(controller.selectionIndexes(), (QList<qsizetype>{1, 3}));
    QStringList announced;
    for (const auto &args : keys)
        announced << args.first().toString();
    EXPECT_TRUE(announced.contains(QStringLiteral("selectedObjects")));
    EXPECT_TRUE(announced.contains(QStringLiteral("selection")));

    const QVariant self = QVariant::fromValue<QObject *>(&controller);
    EXPECT_EQ(platform::valueForKeyPath(self, QStringLiteral("arrangedObjects.name")).toStringList(),
              (QStringList{"Paris", "Lyon", "Parma", "Nice"}));
    EXPECT_FALSE(platform::valueForKey(self, QStringLiteral("selection")).isValid()) << "two selected: no single selection";
    EXPECT_EQ(platform::valueForKeyPath(self, QStringLiteral("selectedObjects.@count")).toInt(), 2);
    QVariant writable = self;
    EXPECT_TRUE(platform::setValueForKey(writable, QVariantList{qlonglong(2)}, QStringLiteral("selectionIndexes")));
    EXPECT_EQ(platform::valueForKeyPath(self, QStringLiteral("selection.name")).toString(), QStringLiteral("Parma"));
}

TEST_F(ArrayControllerTest, TableModelFollowsRowsAndSelectionBothWays)
{
    ArrangedObjectsModel model(&controller, {QStringLiteral("name"), QStringLiteral("people")});
    QItemSelectionModel selection(&model);
    model.followSelection(&selection);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Lyon"));
    EXPECT_EQ(model.data(model.index(1, 1)).toInt(), 520);
    EXPECT_TRUE(selection.isRowSelected(0));

    controller.selectNext();
    EXPECT_TRUE(selection.isRowSelected(1));
    EXPECT_FALSE(selection.isRowSelected(0));

    selection.select(model.index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller.selectionIndex(), 3);

    controller.setFilterPredicate(Predicate::predicateWithFormat(QStringLiteral("name BEGINSWITH 'P'")));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Parma"));
    EXPECT_TRUE(selection.isRowSelected(1)) << "the view shows the selection kept by the controller";
}
