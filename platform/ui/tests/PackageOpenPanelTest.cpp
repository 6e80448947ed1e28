// The open panel that chooses a folder package: driven through its name
// field, its Open button and its list as a person would.

#include "platform/ui/PackageOpenPanel.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PackageOpenPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char *folder : {"Saved.plmbackup", "Plain", "Plain/Inner.plmbackup", "Other.nv4backup"})
            ASSERT_TRUE(QDir().mkpath(home.filePath(QLatin1String(folder))));
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    void typeAndOpen(const QString &name)
    {
        auto *field = panel.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        field->setText(name);
        auto *buttons = panel.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        ASSERT_TRUE(open);
        QTest::mouseClick(open, Qt::LeftButton);
    }
    // The shown view's row of name, once the folder is read.
    QModelIndex row(const QString &name)
    {
        QModelIndex found;
        const bool listed = QTest::qWaitFor([&] {
            for (const char *viewName : {"listView", "treeView"}) {
                auto *view = panel.findChild<QAbstractItemView *>(QLatin1String(viewName));
                if (!view || !view->isVisible())
                    continue;
                for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
                    const QModelIndex index = view->model()->index(i, 0, view->rootIndex());
                    if (index.data().toString() == name) {
                        shown = view;
                        found = index;
                        return true;
                    }
                }
            }
            return false;
        }, 10000);
        return listed ? found : QModelIndex();
    }

    QTemporaryDir home;
    platform::PackageOpenPanel panel{nullptr, QStringLiteral("Restore"), home.path(), {QStringLiteral("plmbackup")}};
    QAbstractItemView *shown = nullptr;
};

TEST_F(PackageOpenPanelTest, OpenOnAFolderGoesIntoItAndOnAPackageAnswersIt)
{
    for (const char *name : {"Plain", "Other.nv4backup"}) {
        SCOPED_TRACE(name);
        panel.setDirectory(home.path());
        typeAndOpen(QLatin1String(name));
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(QDir(panel.directory()).canonicalPath(), QDir(home.filePath(QLatin1String(name))).canonicalPath());
        EXPECT_TRUE(panel.chosenPackage().isEmpty());
    }
    panel.setDirectory(home.filePath(QStringLiteral("Plain")));
    typeAndOpen(QStringLiteral("Inner.plmbackup"));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_EQ(panel.chosenPackage(), QDir(home.filePath(QStringLiteral("Plain/Inner.plmbackup"))).absolutePath());
}

TEST_F(PackageOpenPanelTest, ADoubleClickOnAPackageAnswersItAndOnAFolderOpensIt)
{
    const QModelIndex plain = row(QStringLiteral("Plain"));
    ASSERT_TRUE(plain.isValid());
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualRect(plain).center());
    QTest::mouseDClick(shown->viewport(), Qt::LeftButton, {}, shown->visualRect(plain).center());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return QDir(panel.directory()).canonicalPath() == QDir(home.filePath(QStringLiteral("Plain"))).canonicalPath();
    }, 5000));
    EXPECT_TRUE(panel.isVisible());

    const QModelIndex inner = row(QStringLiteral("Inner.plmbackup"));
    ASSERT_TRUE(inner.isValid());
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualRect(inner).center());
    QTest::mouseDClick(shown->viewport(), Qt::LeftButton, {}, shown->visualRect(inner).center());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.chosenPackage(), QDir(home.filePath(QStringLiteral("Plain/Inner.plmbackup"))).absolutePath());
}

} // namespace
