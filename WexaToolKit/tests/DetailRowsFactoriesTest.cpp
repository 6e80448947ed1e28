#include "WTKARTextField.h"
#include "WTKARTokenField.h"
#include "WTKCheckButtonRowView.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKFieldRows.h"
#include "WTKIdentityRowView.h"
#include "WTKLabelDateRowView.h"
#include "WTKLabelRowView.h"
#include "WTKLabelTokenRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRatingRowView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSeparatorView.h"
#include "WTKSetRowView.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

namespace {

struct FactoryCase
{
    const char *name;
    std::function<WTKRowView *(WTKDetailsView &)> make;
    const QMetaObject *kind;
    int height;      // as created (0: not checked, the row fits itself at once)
    QString label;   // where the label went: the left label's text or button's title
};

QString appliedLabel(WTKRowView *row)
{
    if (auto *label = qobject_cast<QLabel *>(row->leftControl()))
        return label->text();
    if (auto *button = qobject_cast<WTKRolloverLabelButton *>(row->leftControl()))
        return button->title();
    if (auto *button = qobject_cast<WTKRolloverLabelButton *>(row->rightControl()))
        return button->title();
    return QString();
}

} // namespace

TEST(InspectorFactories, EachOperationMakesItsRowKindHeightAndLabel)
{
    const QString L = QStringLiteral("Label");
    const FactoryCase cases[] = {
        {"label", [&](WTKDetailsView &v) { return v.addLabelRowView(L); }, &WTKLabelRowView::staticMetaObject, 0, L},
        {"check button", [&](WTKDetailsView &v) { return v.addCheckButtonRowView(L); },
         &WTKCheckButtonRowView::staticMetaObject, 20, L},
        {"pop-up", [&](WTKDetailsView &v) { return v.addPopUpButtonRowView(L); },
         &WTKPopUpButtonRowView::staticMetaObject, 20, L},
        {"pop-up large", [&](WTKDetailsView &v) { return v.addPopUpButtonRowView(L, 90, true); },
         &WTKPopUpButtonRowView::staticMetaObject, 24, L},
        {"pull-down large", [&](WTKDetailsView &v) { return v.addPullDownButtonRowView(L, 90, true); },
         &WTKPullDownButtonRowView::staticMetaObject, 24, L},
        {"selector", [&](WTKDetailsView &v) { return v.addPullDownSelectorRowView(L); },
         &WTKPullDownSelectorRowView::staticMetaObject, 20, L},
        {"rating large stays 20", [&](WTKDetailsView &v) { return v.addRatingRowView(L, 90, true); },
         &WTKRatingRowView::staticMetaObject, 20, L},
        {"roll-over", [&](WTKDetailsView &v) { return v.addRolloverRowView(L, QStringLiteral("unused")); },
         &WTKRolloverLabelRowView::staticMetaObject, 20, L},
        {"token", [&](WTKDetailsView &v) { return v.addLabelTokenRowView(L, QStringLiteral("name")); },
         &WTKLabelTokenRowView::staticMetaObject, 0, L},
        {"editable", [&](WTKDetailsView &v) { return v.addLabelEditableRowView(L, QStringLiteral("x")); },
         &WTKRolloverLabelEditableRowView::staticMetaObject, 0, L},
        {"section", [&](WTKDetailsView &v) { return v.addSectionRowView(L); }, &WTKSectionRowView::staticMetaObject,
         0, L},
        {"section with button", [&](WTKDetailsView &v) { return v.addSectionWithButtonRowView(L); },
         &WTKSectionEnhancedRowView::staticMetaObject, 20, L},
        {"identity", [&](WTKDetailsView &v) { return v.addIdentityRowView(QStringLiteral("Name"), QStringLiteral("Company")); },
         &WTKIdentityRowView::staticMetaObject, 0, QString()},
        {"title", [&](WTKDetailsView &v) { return v.addTitleRowView(QStringLiteral("Title")); },
         &WTKTitleRowView::staticMetaObject, 0, QString()},
        // Without an example the rows keep the height they were made with.
        {"title bare", [&](WTKDetailsView &v) { return v.addTitleRowView(QString()); },
         &WTKTitleRowView::staticMetaObject, 25, QString()},
        {"subtitle bare", [&](WTKDetailsView &v) { return v.addSubTitleRowView(QString()); },
         &WTKSubTitleRowView::staticMetaObject, 22, QString()},
        {"identity bare", [&](WTKDetailsView &v) { return v.addIdentityRowView(QString(), QString()); },
         &WTKIdentityRowView::staticMetaObject, 52, QString()},
        {"label large", [&](WTKDetailsView &v) { return v.addLabelRowView(L, QString(), 90, true); },
         &WTKLabelRowView::staticMetaObject, 24, L},
        {"set", [&](WTKDetailsView &v) { return v.addSetRowView(); }, &WTKSetRowView::staticMetaObject, 1, QString()},
        {"separator", [&](WTKDetailsView &v) { return v.addSeparatorView(); }, &WTKSeparatorView::staticMetaObject, 11,
         QString()},
        {"date", [&](WTKDetailsView &v) { return v.addLabelDateRowView(L); }, &WTKLabelDateRowView::staticMetaObject,
         0, L},
        {"duration", [&](WTKDetailsView &v) { return v.addDurationRowView(L, true); },
         &WTKLabelDurationRowView::staticMetaObject, 0, L},
        {"percent", [&](WTKDetailsView &v) { return v.addLabelPercentRowView(L); },
         &WTKLabelPercentRowView::staticMetaObject, 20, L},
        {"label and marker large", [&](WTKDetailsView &v) { return v.addLabelAndMarkerRowView(L, QString(), 90, true); },
         &WTKLabelAndMarkerRowView::staticMetaObject, 0, L},
        {"subtitle and marker", [&](WTKDetailsView &v) { return v.addSubTitleAndMarkerRowView(QString()); },
         &WTKSubTitleAndMarkerRowView::staticMetaObject, 22, QString()},
        {"note", [&](WTKDetailsView &v) { return v.addNoteView(QString()); }, &WTKNoteRowView::staticMetaObject, 0,
         QString()},
        {"roll-over auto-resizing", [&](WTKDetailsView &v) { return v.addRolloverARRowView(L, QStringLiteral("unused")); },
         &WTKRolloverARLabelRowView::staticMetaObject, 20, L},
        {"roll-over date", [&](WTKDetailsView &v) { return v.addRolloverDateRowView(L, true); },
         &WTKRolloverLabelDateRowView::staticMetaObject, 0, L},
        {"date and time", [&](WTKDetailsView &v) { return v.addLabelDateTimeRowView(L); },
         &WTKLabelDateTimeRowView::staticMetaObject, 0, L},
    };
    for (const FactoryCase &c : cases) {
        SCOPED_TRACE(c.name);
        WTKDetailsView view;
        view.resize(320, 200);
        WTKRowView *row = c.make(view);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->metaObject(), c.kind);
        EXPECT_EQ(row->parentWidget(), &view);
        EXPECT_EQ(row->width(), 320);
        if (c.height) {
            EXPECT_EQ(row->height(), c.height);
        }
        EXPECT_EQ(appliedLabel(row), c.label);
    }
}

TEST(InspectorFactories, LeftWidthAndExamples)
{
    WTKDetailsView view;
    view.resize(320, 200);
    EXPECT_EQ(view.addLabelRowView(QStringLiteral("a"), QString(), 150)->leftPartWidth(), 150);
    WTKLabelRowView *plain = view.addLabelRowView(QStringLiteral("a"), QStringLiteral("example"));
    EXPECT_EQ(plain->leftPartWidth(), 90);
    EXPECT_EQ(plain->valueField()->exampleString(), QStringLiteral("example"));
    WTKIdentityRowView *identity = view.addIdentityRowView(QStringLiteral("Name"), QStringLiteral("Company"));
    EXPECT_EQ(identity->titleField()->exampleString(), QStringLiteral("Name"));
    EXPECT_EQ(identity->subTitleField()->exampleString(), QStringLiteral("Company"));
    WTKLabelTokenRowView *token = view.addLabelTokenRowView(QStringLiteral("who"), QStringLiteral("name"));
    EXPECT_EQ(token->tokenField()->exampleString(), QStringLiteral("name"));

    // The example is the placeholder of the value control, whatever the row.
    const QString example = QStringLiteral("example");
    const std::pair<const char *, WTKRowView *> withExamples[] = {
        {"percent", view.addLabelPercentRowView(QStringLiteral("done"), example)},
        {"editable", view.addLabelEditableRowView(QStringLiteral("web"), example)},
        {"label and marker", view.addLabelAndMarkerRowView(QStringLiteral("kind"), example)},
        {"subtitle and marker", view.addSubTitleAndMarkerRowView(example)},
        {"subtitle", view.addSubTitleRowView(example)},
        {"note", view.addNoteView(example)},
    };
    for (const auto &[name, row] : withExamples) {
        SCOPED_TRACE(name);
        auto *field = qobject_cast<WTKARTextField *>(row->rightControl());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->exampleString(), example);
    }
}

TEST(InspectorFactories, AHideableFileRowHidesOnlyWithoutAFile)
{
    WTKDetailsView view;
    view.resize(300, 200);
    WTKPullDownButtonRowView *logs = view.addPullDownButtonRowView(QStringLiteral("Log Path"));
    logs->setCanBeHidden(true);
    EXPECT_TRUE(logs->canBeHidden());
    logs->fileButton()->setText(QStringLiteral("2026-03-10 Bob.chatlog"));
    EXPECT_FALSE(logs->canBeHidden());
    view.adjustSubviews();
    EXPECT_FALSE(logs->isHidden());
    logs->fileButton()->setText(QString());
    view.adjustSubviews();
    EXPECT_TRUE(logs->isHidden());
    // A row that may never hide stays.
    logs->setCanBeHidden(false);
    EXPECT_FALSE(logs->canBeHidden());
}
