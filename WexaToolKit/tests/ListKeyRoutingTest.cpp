#include "WTKOutlineView.h"
#include "WTKOutlineViewDelegate.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

#include <QAction>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "platform/ui/ResponderChain.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A data source or delegate answering the callbacks named in `answers`.
class KeyRoutingReceiver : public QObject, public WTKTableViewDelegate, public WTKOutlineViewDelegate
{
    Q_OBJECT
public:
    explicit KeyRoutingReceiver(QStringList answers = {}) : answers(std::move(answers)) {}
    QStringList answers;

    bool returnKeyPressedForTableView(WTKTableView *) override { return answer("return", &KeyRoutingReceiver::returnKey); }
    bool spaceKeyPressedForTableView(WTKTableView *) override { return answer("space", &KeyRoutingReceiver::spaceKey); }
    bool deleteItemsForTableView(WTKTableView *) override { return answer("delete", &KeyRoutingReceiver::deleteKey); }
    bool outlineViewActivatedItems(WTKOutlineView *, const QModelIndexList &) override { return answer("activated", &KeyRoutingReceiver::activated); }
    bool returnKeyPressedForOutlineView(WTKOutlineView *) override { return answer("return", &KeyRoutingReceiver::returnKey); }
    bool outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &) override { return answer("delete", &KeyRoutingReceiver::deleteKey); }
    bool spaceKeyPressedForOutlineView(WTKOutlineView *) override { return answer("space", &KeyRoutingReceiver::spaceKey); }

signals:
    void returnKey();
    void spaceKey();
    void deleteKey();
    void activated();

private:
    bool answer(const char *name, void (KeyRoutingReceiver::*signal)())
    {
        if (!answers.contains(QString::fromLatin1(name)))
            return false;
        (this->*signal)(); // emits the signal
        return true;
    }
};

// A data source that also answers edit commands as slots.
class CommandSource : public KeyRoutingReceiver
{
    Q_OBJECT
public:
    using KeyRoutingReceiver::KeyRoutingReceiver;
    QStringList commands;
public slots:
    void copy(QObject *) { commands << QStringLiteral("copy"); }
    void moveRight(QObject *) { commands << QStringLiteral("moveRight"); }
};

// A receiver of the arrow commands, noting who sent each.
class ArrowReceiver : public KeyRoutingReceiver
{
    Q_OBJECT
public:
    explicit ArrowReceiver(QStringList answered) : arrows(std::move(answered)) {}
    QStringList arrows; // the commands it answers
    QStringList heard;
    QObject *sender = nullptr;
    // The responder chain asks before it sends; only the named arrows are answered.
    Q_INVOKABLE bool answersCommand(const QByteArray &selector) const { return arrows.contains(QString::fromLatin1(selector).chopped(1)); }
public slots:
    void moveRight(QObject *from) { heard << QStringLiteral("moveRight"); sender = from; }
    void moveLeft(QObject *from) { heard << QStringLiteral("moveLeft"); sender = from; }
};

// The commands of the window that holds a list.
class WindowCommands : public QObject
{
    Q_OBJECT
public slots:
    void copy(QObject *) {}
    void print(QObject *) {}
};

class ValidatingDelegate : public KeyRoutingReceiver
{
    Q_OBJECT
public:
    using KeyRoutingReceiver::KeyRoutingReceiver;
public slots:
    void paste(QObject *) {}
    bool validateMenuItem(QAction *) { return false; }
};

struct Spies
{
    explicit Spies(KeyRoutingReceiver &r)
        : returnKey(&r, &KeyRoutingReceiver::returnKey), spaceKey(&r, &KeyRoutingReceiver::spaceKey),
          deleteKey(&r, &KeyRoutingReceiver::deleteKey), activated(&r, &KeyRoutingReceiver::activated)
    {
    }
    QSignalSpy returnKey, spaceKey, deleteKey, activated;
    QString fired() const
    {
        QStringList names;
        if (returnKey.count()) names << QStringLiteral("return");
        if (spaceKey.count()) names << QStringLiteral("space");
        if (deleteKey.count()) names << QStringLiteral("delete");
        if (activated.count()) names << QStringLiteral("activated");
        return names.join(QLatin1Char(','));
    }
};

QStandardItemModel *threeRows(QObject *parent)
{
    auto *model = new QStandardItemModel(3, 2, parent);
    for (int row = 0; row < 3; ++row)
        model->setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
    return model;
}

// The table and the outline as the twin rules see them: a list of three
// rows with a data source and a delegate.
struct TwinList
{
    const char *name;
    std::function<QAbstractItemView *(QStandardItemModel *)> make;
    std::function<void(QAbstractItemView *, KeyRoutingReceiver *source, KeyRoutingReceiver *delegate)> setReceivers;
    std::function<void(QAbstractItemView *, int row)> select;
    std::function<int(QAbstractItemView *)> lastSelectedRow;
};

const TwinList twins[] = {
    {"table",
     [](QStandardItemModel *model) -> QAbstractItemView * { auto *v = new WTKTableView; v->setModel(model); return v; },
     [](QAbstractItemView *v, KeyRoutingReceiver *s, KeyRoutingReceiver *d) {
         static_cast<WTKTableView *>(v)->setDataSource(s);
         static_cast<WTKTableView *>(v)->setDelegate(d);
     },
     [](QAbstractItemView *v, int row) { static_cast<WTKTableView *>(v)->selectRowIndexes({row}, false); },
     [](QAbstractItemView *v) { return static_cast<WTKTableView *>(v)->lastSelectedRow(); }},
    {"outline",
     [](QStandardItemModel *model) -> QAbstractItemView * { auto *v = new WTKOutlineView; v->setModel(model); return v; },
     [](QAbstractItemView *v, KeyRoutingReceiver *s, KeyRoutingReceiver *d) {
         static_cast<WTKOutlineView *>(v)->setDataSource(s);
         static_cast<WTKOutlineView *>(v)->setDelegate(d);
     },
     [](QAbstractItemView *v, int row) { static_cast<WTKOutlineView *>(v)->selectItems({v->model()->index(row, 0)}, false); },
     [](QAbstractItemView *v) { return static_cast<WTKOutlineView *>(v)->lastSelectedRow(); }},
};

TEST(TableKeyRouting, KeysGoToExactlyOneReceiverSourceFirst)
{
    struct Case {
        const char *name;
        Qt::Key key;
        bool selected;
        QStringList sourceAnswers;
        QStringList delegateAnswers;
        QString sourceGets;
        QString delegateGets;
    };
    const QStringList all{"return", "space", "delete"};
    const Case cases[] = {
        {"return to the source", Qt::Key_Return, true, all, all, "return", ""},
        {"enter to the source", Qt::Key_Enter, true, all, all, "return", ""},
        {"return to the delegate when the source does not answer", Qt::Key_Return, true, {}, all, "", "return"},
        {"space to the source", Qt::Key_Space, true, {"space"}, all, "space", ""},
        {"space to the delegate", Qt::Key_Space, true, {"return"}, all, "", "space"},
        {"delete to the source", Qt::Key_Delete, true, all, all, "delete", ""},
        {"backspace to the delegate", Qt::Key_Backspace, true, {}, {"delete"}, "", "delete"},
        {"no selection: the platform", Qt::Key_Delete, false, all, all, "", ""},
        {"no selection, return: the platform", Qt::Key_Return, false, all, all, "", ""},
        {"nobody answers", Qt::Key_Space, true, {}, {}, "", ""},
        {"another key", Qt::Key_A, true, all, all, "", ""},
    };
    for (const TwinList &twin : {twins[0]}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(twin.name) + ": " + c.name);
            QStandardItemModel *model = threeRows(nullptr);
            std::unique_ptr<QAbstractItemView> view(twin.make(model));
            model->setParent(view.get());
            KeyRoutingReceiver source(c.sourceAnswers), delegate(c.delegateAnswers);
            twin.setReceivers(view.get(), &source, &delegate);
            if (c.selected)
                twin.select(view.get(), 1);
            Spies sourceSpies(source), delegateSpies(delegate);
            QTest::keyClick(view.get(), c.key);
            EXPECT_EQ(sourceSpies.fired(), c.sourceGets);
            EXPECT_EQ(delegateSpies.fired(), c.delegateGets);
        }
    }
}

TEST(ListSelectionMemory, LastSelectedRowIsThePreviousRowDuringTheChange)
{
    for (const TwinList &twin : {twins[0]}) {
        SCOPED_TRACE(twin.name);
        QStandardItemModel *model = threeRows(nullptr);
        std::unique_ptr<QAbstractItemView> view(twin.make(model));
        model->setParent(view.get());
        twin.select(view.get(), 0);
        int seenDuringChange = -2;
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [&] { seenDuringChange = twin.lastSelectedRow(view.get()); });
        twin.select(view.get(), 2);
        EXPECT_EQ(seenDuringChange, 0);

        // A click remembers the row selected before it too.
        view->resize(200, 200);
        view->show();
        const QRect rowOne = view->visualRect(model->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowOne.center());
        EXPECT_EQ(twin.lastSelectedRow(view.get()), 2);
    }
}

// The arrows move the selection as a selection change does: the row selected
// before is the one remembered, already while the change is told; an arrow
// that cannot move (past the first row) keeps what was remembered.
TEST(ListSelectionMemory, ArrowKeysRememberThePreviousRow)
{
    for (const TwinList &twin : {twins[0]}) {
        SCOPED_TRACE(twin.name);
        QStandardItemModel *model = threeRows(nullptr);
        std::unique_ptr<QAbstractItemView> view(twin.make(model));
        model->setParent(view.get());
        view->resize(200, 200);
        view->show();
        twin.select(view.get(), 0);
        view->setCurrentIndex(model->index(0, 0));
        int seenDuringChange = -2;
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [&] { seenDuringChange = twin.lastSelectedRow(view.get()); });

        QTest::keyClick(view.get(), Qt::Key_Down);
        EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
        EXPECT_EQ(seenDuringChange, 0);
        EXPECT_EQ(twin.lastSelectedRow(view.get()), 0);

        QTest::keyClick(view.get(), Qt::Key_Up);
        EXPECT_EQ(twin.lastSelectedRow(view.get()), 1);
        QTest::keyClick(view.get(), Qt::Key_Up); // already on the first row
        EXPECT_TRUE(view->selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(twin.lastSelectedRow(view.get()), 1);
    }
}

TEST(TableKeyRouting, DeleteCommandsReachTheReceiverWhateverTheSelection)
{
    WTKTableView table;
    table.setModel(threeRows(&table));
    KeyRoutingReceiver delegate({"delete"});
    table.setDelegate(&delegate);
    QSignalSpy deleted(&delegate, &KeyRoutingReceiver::deleteKey);
    EXPECT_TRUE(platform::ResponderChain::sendAction("deleteBackward:", nullptr, &table));
    EXPECT_TRUE(platform::ResponderChain::sendAction("delete:", nullptr, &table)); // falls back to delete-backward
    EXPECT_EQ(deleted.count(), 2);
}

TEST(TableKeyRouting, CommandsAndValidation)
{
    WTKTableView table;
    CommandSource source;
    ValidatingDelegate delegate;
    table.setDataSource(&source);
    table.setDelegate(&delegate);
    table.copy(nullptr);
    table.moveRight(nullptr);
    table.cut(nullptr); // nobody answers: nothing happens
    EXPECT_EQ(source.commands, (QStringList{"copy", "moveRight"}));

    struct Case {
        QByteArray selector;
        bool enabled;
    };
    const Case cases[] = {
        {"selectAll:", true},     // always
        {"copy:", false},         // the delegate validates first, and refuses
        {"print:", false},        // nobody answers it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.constData());
        QAction item;
        platform::ResponderChain::bindAction(&item, c.selector);
        EXPECT_EQ(table.validateMenuItem(&item), c.enabled);
    }
    table.setDelegate(nullptr);
    QAction copyItem;
    platform::ResponderChain::bindAction(&copyItem, "copy:");
    EXPECT_TRUE(table.validateMenuItem(&copyItem)); // the source answers, nobody validates
}

// The plain Right and Left arrows are the arrow commands: the data source
// gets them when it answers, else the delegate; with neither they do
// nothing, and the table's current cell stays where it was.
TEST(TableKeyRouting, TheArrowKeysAreTheArrowCommands)
{
    WTKTableView table;
    table.setModel(threeRows(&table));
    table.selectRowIndexes({1}, false);
    table.setCurrentIndex(table.model()->index(1, 0));
    ArrowReceiver source({QStringLiteral("moveRight")});
    ArrowReceiver delegate({QStringLiteral("moveRight"), QStringLiteral("moveLeft")});
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&table, &event);
    };

    press(Qt::Key_Right); // nobody behind the table
    EXPECT_EQ(table.currentIndex(), table.model()->index(1, 0));
    table.setDataSource(&source);
    table.setDelegate(&delegate);
    press(Qt::Key_Right);
    press(Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_EQ(source.heard, QStringList{QStringLiteral("moveRight")});
    EXPECT_EQ(source.sender, &table);
    EXPECT_EQ(delegate.heard, QStringList{QStringLiteral("moveLeft")}); // the source does not answer it
    EXPECT_EQ(delegate.sender, &table);
    EXPECT_EQ(table.currentIndex(), table.model()->index(1, 0));
    EXPECT_EQ(table.selectedRow(), 1);

    press(Qt::Key_Right, Qt::ShiftModifier); // not the plain arrow: the table's own
    EXPECT_EQ(source.heard.size(), 1);
    table.setDataSource(nullptr);
    table.setDelegate(nullptr);
}

// An edit command nobody behind a table takes goes on along the responder
// chain (to the window holding the table); one they take stays with the
// table, and so do the table's own commands.
TEST(TableKeyRouting, EditCommandsNobodyBehindTheTableTakesGoOnAlongTheChain)
{
    QWidget window;
    WindowCommands holder;
    platform::ResponderChain::setWindowController(&window, &holder);
    auto *table = new WTKTableView(&window);
    table->setModel(threeRows(table));
    CommandSource source;
    table->setDataSource(&source);
    struct Case {
        QByteArray selector;
        QObject *target;
    };
    const Case cases[] = {
        {"copy:", table},       // the data source takes it
        {"print:", &holder},    // nobody behind the table: the chain goes on
        {"delete:", table},     // the table's own fallback, whatever is behind it
        {"selectAll:", table},  // the table's own command
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.constData());
        EXPECT_EQ(platform::ResponderChain::targetForAction(c.selector, table), c.target);
    }
    table->setDataSource(nullptr);
    EXPECT_EQ(platform::ResponderChain::targetForAction("copy:", table), &holder);
}

// The outline's own rules: Return goes to the data source with the items
// and to the delegate as well, Space to the delegate alone, a delete key with
// the items to the data source or else the delegate, and the delete commands
// to the delegate alone.
TEST(OutlineKeyRouting, EachKeyReachesTheReceiversItsRuleNames)
{
    struct Case {
        const char *name;
        Qt::Key key;
        QStringList sourceAnswers;
        QStringList delegateAnswers;
        QString sourceGets;
        QString delegateGets;
    };
    const QStringList all{"activated", "return", "space", "delete"};
    const Case cases[] = {
        {"return: the source's items and the delegate's return", Qt::Key_Return, all, all, "activated", "return"},
        {"enter likewise", Qt::Key_Enter, all, all, "activated", "return"},
        {"return: the source's own return call is not sent", Qt::Key_Return, {"return"}, {}, "", ""},
        {"return: the delegate's items call is not sent", Qt::Key_Return, {}, {"activated"}, "", ""},
        {"space: the delegate alone", Qt::Key_Space, all, all, "", "space"},
        {"delete: the source first", Qt::Key_Delete, all, all, "delete", ""},
        {"backspace: the delegate when the source does not answer", Qt::Key_Backspace, {}, {"delete"}, "", "delete"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WTKOutlineView outline;
        auto *model = threeRows(&outline);
        outline.setModel(model);
        KeyRoutingReceiver source(c.sourceAnswers), delegate(c.delegateAnswers);
        outline.setDataSource(&source);
        outline.setDelegate(&delegate);
        outline.selectItems({model->index(1, 0)}, false);
        Spies sourceSpies(source), delegateSpies(delegate);
        QTest::keyClick(&outline, c.key);
        EXPECT_EQ(sourceSpies.fired(), c.sourceGets);
        EXPECT_EQ(delegateSpies.fired(), c.delegateGets);
    }
}

// The receiver of the delete commands alone: deleteItemsForOutlineView.
class OutlineDeleteCommandReceiver : public KeyRoutingReceiver
{
    Q_OBJECT
public:
    using KeyRoutingReceiver::KeyRoutingReceiver;
    int commands = 0;
    bool deleteItemsForOutlineView(WTKOutlineView *) override { ++commands; return true; }
};

TEST(OutlineKeyRouting, ADeleteReselectsAndTheDeleteCommandsAreTheDelegates)
{
    WTKOutlineView outline;
    auto *model = threeRows(&outline);
    outline.setModel(model);
    OutlineDeleteCommandReceiver source({"delete"}), delegate;
    outline.setDataSource(&source);
    outline.setDelegate(&delegate);
    outline.selectItems({model->index(2, 0)}, false);
    Spies sourceSpies(source);

    // The source deletes the last row: the new last row becomes the selection.
    QObject::connect(&source, &KeyRoutingReceiver::deleteKey, [model] { model->removeRow(2); });
    QTest::keyClick(&outline, Qt::Key_Delete);
    EXPECT_EQ(sourceSpies.deleteKey.count(), 1);
    EXPECT_EQ(outline.selectedRow(), 1);
    EXPECT_EQ(delegate.commands, 0); // the key is not the command

    // The commands reach the delegate only, with or without a selection.
    outline.selectionModel()->clearSelection();
    EXPECT_TRUE(platform::ResponderChain::sendAction("deleteBackward:", nullptr, &outline));
    EXPECT_TRUE(platform::ResponderChain::sendAction("deleteForward:", nullptr, &outline));
    EXPECT_EQ(delegate.commands, 2);
    EXPECT_EQ(source.commands, 0);
    EXPECT_EQ(sourceSpies.deleteKey.count(), 1);
}

// The outline keeps no memory of the row selected before: -1 throughout.
TEST(OutlineSelectionMemory, LastSelectedRowStaysMinusOne)
{
    WTKOutlineView outline;
    auto *model = threeRows(&outline);
    outline.setModel(model);
    outline.resize(200, 200);
    outline.show();
    outline.selectItems({model->index(0, 0)}, false);
    outline.selectItems({model->index(2, 0)}, false);
    QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, outline.visualRect(model->index(1, 0)).center());
    QTest::keyClick(&outline, Qt::Key_Down);
    EXPECT_TRUE(outline.selectionModel()->isRowSelected(2, {}));
    EXPECT_EQ(outline.lastSelectedRow(), -1);
}

} // namespace

#include "ListKeyRoutingTest.moc"
