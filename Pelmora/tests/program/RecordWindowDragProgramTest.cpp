// A record's own window can be dragged by any background area of it: its
// bottom bar, its top bar. A drag inside a field edits and moves nothing.

#include "ProgramFixture.h"

namespace programtest {
namespace {

class RecordWindowDrag : public StartedProgramFixture
{
public:
    QRect frameOf(const QString &windowClass)
    {
        for (const QJsonValue &window : windows()) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QLatin1String("class")).toString() == windowClass) {
                const QJsonArray r = entry.value(QLatin1String("frame")).toArray();
                return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            }
        }
        return {};
    }
};

TEST_F(RecordWindowDrag, ANewTasksWindowFollowsADragOfItsBars)
{
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
    // The task's window: the program's kind of icon window.
    const QString window = QStringLiteral("WABIconWindow");
    ASSERT_TRUE(eventually([&] { return frameOf(window).isValid(); }));
    sync();

    struct Bar { const char *cls; QPoint from; QPoint by; };
    const Bar bars[] = {
        {"WTKIconBottomView", QPoint(120, 12), QPoint(60, 25)},
        {"WTKIconTopView", QPoint(200, 8), QPoint(-40, 30)},
    };
    for (const Bar &bar : bars) {
        SCOPED_TRACE(bar.cls);
        const QRect before = frameOf(window);
        drag({.window = window, .cls = QString::fromLatin1(bar.cls)}, bar.from, bar.from + bar.by);
        sync();
        const QRect after = frameOf(window);
        EXPECT_EQ(after.topLeft() - before.topLeft(), bar.by);
        EXPECT_EQ(after.size(), before.size());
    }

    const QRect before = frameOf(window);
    drag({.window = window, .cls = QStringLiteral("WTKARTitleTextField")}, QPoint(10, 8), QPoint(60, 8));
    sync();
    EXPECT_EQ(frameOf(window).topLeft(), before.topLeft()) << "a drag in a field selects its text instead";
}

} // namespace
} // namespace programtest
