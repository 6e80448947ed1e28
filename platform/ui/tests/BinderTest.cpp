#include "platform/ui/ArrayController.h"
#include "platform/ui/Binder.h"
#include "platform/ui/ValueTransformer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QUrl>
#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::ArrayController;
using platform::Binder;
using platform::ValueTransformer;

namespace {

// A record with keys of its own that announces its changes, as managed
// objects do.
class Record : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT
public:
    QVariantMap values;
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        values.insert(key, value);
        Q_EMIT valueChanged(key);
        return true;
    }
    void set(const QString &key, const QVariant &value) { setValueForKey(value, key); }
Q_SIGNALS:
    void valueChanged(const QString &key);
};

// A plain QObject whose property announces itself through NOTIFY.
class Setting : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on)
    {
        if (on != m_enabled) {
            m_enabled = on;
            Q_EMIT enabledChanged();
        }
    }
Q_SIGNALS:
    void enabledChanged();

private:
    bool m_enabled = false;
};

class Upper : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &v) const override { return v.toString().toUpper(); }
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &v) const override { return v.toString().toLower(); }
};

class Length : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &v) const override { return QString::number(v.toString().size()); }
};

QVariant ref(QObject *o) { return QVariant::fromValue(o); }

class BinderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ValueTransformer::setValueTransformerForName(std::make_shared<Upper>(), QStringLiteral("BinderTestUpper"));
        ValueTransformer::setValueTransformerForName(std::make_shared<Length>(), QStringLiteral("BinderTestLength"));
    }
    Record record;
    QLineEdit field;
};

} // namespace

TEST_F(BinderTest, BothWaysThroughANamedTransformer)
{
    record.set(QStringLiteral("name"), QStringLiteral("anna"));
    Binder *binder = Binder::bind(&field, "text", ref(&record), QStringLiteral("name"),
                                  QStringLiteral("BinderTestUpper"));
    ASSERT_TRUE(binder);
    EXPECT_EQ(field.text(), QStringLiteral("ANNA"));

    record.set(QStringLiteral("name"), QStringLiteral("bert"));
    EXPECT_EQ(field.text(), QStringLiteral("BERT")) << "a model change reaches the widget";
    record.set(QStringLiteral("other"), QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("BERT"));

    QSignalSpy committed(binder, &Binder::committed);
    field.setText(QStringLiteral("CARL"));
    EXPECT_EQ(record.values.value(QStringLiteral("name")).toString(), QStringLiteral("carl"))
        << "the widget's value goes back reverse-transformed";
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(field.text(), QStringLiteral("CARL"));
}

TEST_F(BinderTest, OneWayTransformerAndUnknownName)
{
    record.set(QStringLiteral("name"), QStringLiteral("anna"));
    Binder *binder = Binder::bind(&field, "text", ref(&record), QStringLiteral("name"),
                                  QStringLiteral("BinderTestLength"));
    EXPECT_TRUE(binder->isReadOnly());
    EXPECT_EQ(field.text(), QStringLiteral("4"));
    field.setText(QStringLiteral("zzz"));
    EXPECT_EQ(record.values.value(QStringLiteral("name")).toString(), QStringLiteral("anna"))
        << "a transformer without a way back never writes";

    QLineEdit other;
    Binder *plain = Binder::bind(&other, "text", ref(&record), QStringLiteral("name"),
                                 QStringLiteral("NoSuchTransformer"));
    EXPECT_FALSE(plain->transformer());
    EXPECT_EQ(other.text(), QStringLiteral("anna"));
}

TEST_F(BinderTest, PathThroughAToOneFollowsTheNewObject)
{
    Record first, second;
    first.set(QStringLiteral("name"), QStringLiteral("first"));
    second.set(QStringLiteral("name"), QStringLiteral("second"));
    record.set(QStringLiteral("owner"), ref(&first));
    Binder::bind(&field, "text", ref(&record), QStringLiteral("owner.name"));
    EXPECT_EQ(field.text(), QStringLiteral("first"));

    first.set(QStringLiteral("name"), QStringLiteral("first again"));
    EXPECT_EQ(field.text(), QStringLiteral("first again"));

    record.set(QStringLiteral("owner"), ref(&second));
    EXPECT_EQ(field.text(), QStringLiteral("second"));
    first.set(QStringLiteral("name"), QStringLiteral("stale"));
    EXPECT_EQ(field.text(), QStringLiteral("second")) << "the former owner is no longer observed";

    field.setText(QStringLiteral("renamed"));
    EXPECT_EQ(second.values.value(QStringLiteral("name")).toString(), QStringLiteral("renamed"));
}

TEST_F(BinderTest, NotifyPropertiesMapsAndCommitSignal)
{
    Setting setting;
    QCheckBox box;
    Binder::bind(&box, "checked", ref(&setting), QStringLiteral("enabled"));
    setting.setEnabled(true);
    EXPECT_TRUE(box.isChecked());
    box.setChecked(false);
    EXPECT_FALSE(setting.enabled());

    QVariantMap map{{QStringLiteral("title"), QStringLiteral("Draft")}};
    Binder::Options options;
    options.commitSignal = SIGNAL(editingFinished());
    Binder *binder = Binder::bind(&field, "text", map, QStringLiteral("title"), options);
    EXPECT_EQ(field.text(), QStringLiteral("Draft"));
    field.setText(QStringLiteral("Final"));
    EXPECT_EQ(binder->observedObject().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Draft"))
        << "with a commit signal, typing alone commits nothing";
    Q_EMIT field.editingFinished();
    EXPECT_EQ(binder->observedObject().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Final"));
}

TEST_F(BinderTest, RebindingUnbindingAndAVanishingModel)
{
    auto *gone = new Record;
    gone->set(QStringLiteral("name"), QStringLiteral("soon gone"));
    QPointer<Binder> first = Binder::bind(&field, "text", ref(gone), QStringLiteral("name"));
    EXPECT_EQ(Binder::binding(&field, "text"), first.data());
    delete gone;
    EXPECT_EQ(field.text(), QString()) << "a deleted model object reads as nil";
    field.setText(QStringLiteral("typed")); // must not reach the deleted object

    record.set(QStringLiteral("name"), QStringLiteral("kept"));
    Binder *second = Binder::bind(&field, "text", ref(&record), QStringLiteral("name"));
    EXPECT_TRUE(first.isNull()) << "binding a property again replaces its binder";
    EXPECT_EQ(Binder::binding(&field, "text"), second);
    Binder::unbind(&field, "text");
    EXPECT_EQ(Binder::binding(&field, "text"), nullptr);
    record.set(QStringLiteral("name"), QStringLiteral("after"));
    EXPECT_EQ(field.text(), QStringLiteral("kept"));
}

TEST_F(BinderTest, SelectionOfAnArrayController)
{
    ArrayController controller;
    Record a, b;
    a.set(QStringLiteral("name"), QStringLiteral("Alpha"));
    b.set(QStringLiteral("name"), QStringLiteral("Beta"));
    controller.setContent({ref(&a), ref(&b)});
    Binder::bind(&field, "text", ref(&controller), QStringLiteral("selection.name"));
    EXPECT_EQ(field.text(), QStringLiteral("Alpha"));
    controller.selectNext();
    EXPECT_EQ(field.text(), QStringLiteral("Beta"));
    b.set(QStringLiteral("name"), QStringLiteral("Beta 2"));
    EXPECT_EQ(field.text(), QStringLiteral("Beta 2")) << "the selected object itself is observed";
    field.setText(QStringLiteral("Bravo"));
    EXPECT_EQ(b.values.value(QStringLiteral("name")).toString(), QStringLiteral("Bravo"));
}

TEST_F(BinderTest, NullPlaceholderStandsInForAMissingValue)
{
    // Every kind of missing value shows the placeholder; a value does not.
    const struct
    {
        QVariant value;
        bool missing;
    } cases[] = {{QVariant(), true},
                 {QString(), true},
                 {QStringLiteral(""), true},
                 {QUrl(), true},
                 {QByteArray(), true},
                 {QStringLiteral("https://example.org"), false},
                 {QUrl(QStringLiteral("https://example.org")), false},
                 {0, false},
                 {QStringLiteral(" "), false}};
    for (const auto &c : cases)
        EXPECT_EQ(Binder::isEmptyValue(c.value), c.missing) << c.value.toString().toStdString();

    // A widget with a placeholder of its own draws it; its value stays empty.
    Binder::Options options;
    options.nullPlaceholder = QStringLiteral("no url");
    Binder *binder = Binder::bind(&field, "text", ref(&record), QStringLiteral("url"), options);
    EXPECT_EQ(field.placeholderText(), QStringLiteral("no url"));
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(binder->isShowingPlaceholder());

    record.set(QStringLiteral("url"), QStringLiteral("https://example.org"));
    EXPECT_EQ(field.text(), QStringLiteral("https://example.org"));
    EXPECT_FALSE(binder->isShowingPlaceholder());
    record.set(QStringLiteral("url"), QString());
    EXPECT_EQ(field.text(), QString()) << "clearing the value clears the old text";
    EXPECT_TRUE(binder->isShowingPlaceholder());

    field.setText(QStringLiteral("typed"));
    EXPECT_EQ(record.values.value(QStringLiteral("url")).toString(), QStringLiteral("typed"));
    EXPECT_FALSE(binder->isShowingPlaceholder());
    field.clear();
    EXPECT_EQ(record.values.value(QStringLiteral("url")).toString(), QString())
        << "the placeholder text never reaches the model";
    EXPECT_TRUE(binder->isShowingPlaceholder());
}

TEST_F(BinderTest, NullPlaceholderAsTheValueOfAPlainWidget)
{
    // A widget without a placeholder of its own shows it as its value, and
    // the binder does not take it back for the model's.
    QSpinBox percent;
    Binder::Options options;
    options.nullPlaceholder = 0;
    percent.setValue(42);
    Binder *binder = Binder::bind(&percent, "value", ref(&record), QStringLiteral("percent"), options);
    EXPECT_EQ(percent.value(), 0);
    EXPECT_TRUE(binder->isShowingPlaceholder());
    EXPECT_FALSE(binder->commit());
    EXPECT_FALSE(record.values.contains(QStringLiteral("percent")));

    percent.setValue(30);
    EXPECT_EQ(record.values.value(QStringLiteral("percent")).toInt(), 30);
    EXPECT_FALSE(binder->isShowingPlaceholder());
    record.set(QStringLiteral("percent"), QVariant());
    EXPECT_EQ(percent.value(), 0);
    EXPECT_TRUE(binder->isShowingPlaceholder());
}

#include "BinderTest.moc"
