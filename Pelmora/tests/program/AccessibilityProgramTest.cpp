// What assistive technology reads of each module window, through Qt's
// QAccessible: every control shown has a name, and the views the program
// draws itself give their parts (the events of a calendar, the segments of
// a bar, the days of a calendar) as nodes of their own.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>

namespace programtest {
namespace {

class AccessibilityProgram : public StartedProgramFixture
{
};

// Roles of the nodes a person acts on: each of them needs a name.
bool accessibilityIsControl(const QString &role)
{
    static const QSet<QString> controls{
        QStringLiteral("Button"),      QStringLiteral("CheckBox"),     QStringLiteral("RadioButton"),
        QStringLiteral("ComboBox"),    QStringLiteral("EditableText"), QStringLiteral("SpinBox"),
        QStringLiteral("Slider"),      QStringLiteral("List"),         QStringLiteral("Table"),
        QStringLiteral("Tree"),        QStringLiteral("PageTabList"),  QStringLiteral("PageTab"),
        QStringLiteral("ButtonMenu"),  QStringLiteral("ButtonDropDown"), QStringLiteral("ToolBar"),
        QStringLiteral("ScrollBar"),
    };
    return controls.contains(role);
}

QString accessibilityDescribe(const QJsonObject &node)
{
    return QStringLiteral("%1 %2 (%3)")
        .arg(node.value(QLatin1String("role")).toString(), node.value(QLatin1String("class")).toString(),
             node.value(QLatin1String("objectName")).toString());
}

TEST_F(AccessibilityProgram, EveryControlOfEachModuleIsNamed)
{
    makeSampleRecords({QStringLiteral("Ann")}, 1);
    for (const QString &module : moduleNames()) {
        SCOPED_TRACE(module.toStdString());
        chooseModule(module);
        sync();
        const QJsonArray nodes = accessibleNodes();
        ASSERT_FALSE(nodes.isEmpty());
        QStringList unnamed;
        QList<QJsonObject> ancestors; // by depth, for telling where a node is
        for (const QJsonValue &value : nodes) {
            const QJsonObject node = value.toObject();
            const int depth = node.value(QLatin1String("depth")).toInt();
            ancestors.resize(depth);
            ancestors << node;
            if (node.value(QLatin1String("invisible")).toBool())
                continue;
            if (accessibilityIsControl(node.value(QLatin1String("role")).toString())
                && node.value(QLatin1String("name")).toString().trimmed().isEmpty())
            {
                QString where;
                for (qsizetype i = ancestors.size() - 2; i >= 0 && where.isEmpty(); --i)
                    where = ancestors.at(i).value(QLatin1String("objectName")).toString();
                unnamed << accessibilityDescribe(node) + QLatin1String(" in ") + where;
            }
        }
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.size() << " unnamed: " << unnamed.join(QLatin1String(", ")).toStdString();
    }
}

// The parts of the views the program draws itself are nodes of their own:
// the events of the week grid, the segments of a filter bar, the days of
// the small calendar; the reminder window is an alert (see the reminder
// tests).
TEST_F(AccessibilityProgram, DrawnViewsGiveTheirPartsAsNodes)
{
    makeSampleRecords({}, 1);
    const auto namesUnder = [this](const QString &viewName) {
        QStringList names;
        int viewDepth = -1;
        for (const QJsonValue &value : accessibleNodes()) {
            const QJsonObject node = value.toObject();
            const int depth = node.value(QLatin1String("depth")).toInt();
            if (viewDepth >= 0 && depth <= viewDepth)
                viewDepth = -1;
            if (viewDepth >= 0)
                names << node.value(QLatin1String("role")).toString() + QLatin1Char(':')
                        + node.value(QLatin1String("name")).toString();
            else if (node.value(QLatin1String("name")).toString() == viewName
                     && !node.value(QLatin1String("invisible")).toBool())
                viewDepth = depth;
        }
        return names;
    };
    const auto holds = [](const QStringList &names, const QString &wanted) {
        for (const QString &name : names)
            if (name.startsWith(wanted))
                return true;
        return false;
    };

    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Week")));
    sync();
    // The week shown as a calendar, not as a list.
    if (widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WCLKEventCalendarDaysView")).isEmpty())
        ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    const QStringList grid = namesUnder(QStringLiteral("Day grid"));
    EXPECT_TRUE(holds(grid, QStringLiteral("ListItem:Sample event 1"))) << grid.join(u'|').toStdString();
    const QStringList days = namesUnder(QStringLiteral("Calendar"));
    EXPECT_TRUE(holds(days, QStringLiteral("Cell:1"))) << days.join(u'|').toStdString();

    chooseModule(QStringLiteral("Projects"));
    const QStringList filter = namesUnder(QStringLiteral("Filter"));
    EXPECT_TRUE(holds(filter, QStringLiteral("PageTab:"))) << filter.join(u'|').toStdString();
}

// Each view of the projects tab is read by its own name: the outline of
// the sources, and the outline of a step's resources below the list.
TEST_F(AccessibilityProgram, TheProjectOutlinesAreReadByTheirOwnNames)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Launch")));
    ASSERT_TRUE(select(QStringLiteral("Launch"), {.window = QStringLiteral("WABMainWindow"),
                                                  .cls = QStringLiteral("WABProjectTableView")}));
    QMap<QString, QStringList> classesByName;
    waitUntil([&] {
        classesByName.clear();
        for (const QJsonValue &value : accessibleNodes()) {
            const QJsonObject node = value.toObject();
            if (!node.value(QLatin1String("invisible")).toBool())
                classesByName[node.value(QLatin1String("name")).toString()] << node.value(QLatin1String("class")).toString();
        }
        return classesByName.contains(QStringLiteral("Step resources"));
    });
    EXPECT_EQ(classesByName.value(QStringLiteral("Project sources")).size(), 1)
        << classesByName.value(QStringLiteral("Project sources")).join(u'|').toStdString();
    EXPECT_EQ(classesByName.value(QStringLiteral("Step resources")), QStringList{QStringLiteral("WABProjectSLOutlineView")});
}

} // namespace
} // namespace programtest
