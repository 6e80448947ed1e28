#include "WABCategoryPanelController.h"
#include "WABComTableView.h"
#include "WABIconWindow.h"
#include "WTKTableViewDelegate.h"

#include <QCoreApplication>
#include <QFocusEvent>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A list controller as the communications module makes it.
class ListController : public QObject, public WTKTableViewDelegate, public WABCategoryPanelResponderDelegate
{
    Q_OBJECT

public:
    QStringList calls;
    QObject *lastSender = nullptr;
    // The records it gives the panel for the responder asked about.
    QList<WABCategoryPanelRecordPtr> records;
    QObject *askedFor = nullptr;
    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *responder) override
    {
        askedFor = responder;
        return records;
    }

public Q_SLOTS:
    void edit(QObject *sender) { record("edit", sender); }
    void delete_(QObject *sender) { record("delete_", sender); }
    void printRecord(QObject *sender) { record("printRecord", sender); }
    void nextMonth(QObject *sender) { record("nextMonth", sender); }
    void markComWithLabelActivated(QObject *sender) { record("markComWithLabelActivated", sender); }

private:
    void record(const char *name, QObject *sender)
    {
        calls << QString::fromLatin1(name);
        lastSender = sender;
    }
};

class Answering : public WTKTableViewDelegate, public WABCategoryPanelResponderDelegate
{
public:
    explicit Answering(bool answer) : answer(answer) {}
    std::optional<bool> responderIsCompatibleWithCategoryPanel(QObject *) override { return answer; }
    bool answer;
};

class AnsweringController : public ListController
{
    Q_OBJECT
public:
    std::optional<bool> responderIsCompatibleWithCategoryPanel(QObject *) override { return false; }
};

TEST(ComTableView, MenuActionsGoOnToTheDelegate)
{
    WABComTableView table;
    ListController controller;
    table.setDelegate(&controller);
    QObject sender;
    struct Case
    {
        const char *slot;
        const char *received;
    } cases[] = {{"edit", "edit"}, {"delete_", "delete_"}, {"print", "printRecord"}, {"nextMonth", "nextMonth"},
                 {"markComWithLabelActivated", "markComWithLabelActivated"}};
    for (const Case &c : cases) {
        controller.calls.clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(&table, c.slot, Qt::DirectConnection, Q_ARG(QObject *, &sender)));
        EXPECT_EQ(controller.calls, QStringList{QString::fromLatin1(c.received)}) << c.slot;
        EXPECT_EQ(controller.lastSender, &sender);
    }
    // An action the delegate lacks is dropped quietly.
    controller.calls.clear();
    table.previousYear(&sender);
    EXPECT_TRUE(controller.calls.isEmpty());
}

TEST(ComTableView, CategoryPanelCompatibilityFromDelegateThenDataSource)
{
    WABComTableView table;
    EXPECT_TRUE(table.isCompatibleWithCategoryPanel()) << "neither answers";

    ListController plain;
    Answering refusing(false), accepting(true);
    table.setDelegate(&plain);
    table.setDataSource(&refusing);
    EXPECT_FALSE(table.isCompatibleWithCategoryPanel()) << "the data source answers when the delegate does not";

    AnsweringController answeringDelegate;
    table.setDelegate(&answeringDelegate);
    table.setDataSource(&accepting);
    EXPECT_FALSE(table.isCompatibleWithCategoryPanel()) << "the delegate comes first";
}

// A record the panel can read, carrying nothing.
class BareRecord : public WABCategoryPanelRecord
{
public:
    qint16 categoryType() const override { return 8; }
    QSet<QString> categoryIds() const override { return {}; }
    QString primaryCategoryId() const override { return {}; }
    void setPrimaryCategoryId(const QString &) override {}
    void addCategoriesIds(const QSet<QString> &) override {}
    void removeCategoriesIds(const QSet<QString> &) override {}
};

TEST(ComTableView, TheDelegateGivesTheRecordsUnlessTheTableIsLeftOut)
{
    WABComTableView table;
    ListController controller;
    controller.records = {std::make_shared<BareRecord>(), std::make_shared<BareRecord>()};
    table.setDelegate(&controller);
    EXPECT_EQ(table.categoryPanelSelectedRecords().size(), 2);
    EXPECT_EQ(controller.askedFor, &table);

    AnsweringController refusing;
    refusing.records = controller.records;
    table.setDelegate(&refusing);
    EXPECT_TRUE(table.categoryPanelSelectedRecords().isEmpty()) << "a delegate that leaves the table out";
}

TEST(ComTableView, FocusTellsTheCategoryPanel)
{
    WABComTableView table;
    ListController controller;
    table.setDelegate(&controller);
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&table, &in);
    EXPECT_EQ(panel->currentResponder(), &table);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&table, &out);
    EXPECT_EQ(panel->currentResponder(), nullptr);

    WABIconWindow window;
    EXPECT_NE(dynamic_cast<WABCategoryPanelClient *>(&window), nullptr);
}

} // namespace

#include "ComTableViewTest.moc"
