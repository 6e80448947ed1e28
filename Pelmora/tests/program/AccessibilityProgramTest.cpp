// What assistive technology reads of each module window, through Qt's
// QAccessible: every control shown has a name, and the views the program
// draws itself give their parts (the events of a calendar, the segments of
// a bar, the days of a calendar) as nodes of their own.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace programtest {
namespace {

class AccessibilityProgram : public StartedProgramFixture
{
protected:
    QJsonArray accessibleNodes(const QString &window = QStringLiteral("WABMainWindow"))
    {
        return call(QStringLiteral("accessible"), {{QLatin1String("window"), window}})
            .value(QLatin1String("nodes"))
            .toArray();
    }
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

} // namespace
} // namespace programtest
