#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

class ValueTransformer;
struct BinderPrivate;

// How a Binder reads and writes.
struct BinderOptions
{
    // Found in the ValueTransformer registry; empty for none.
    QString transformerName;
    // A signal of the widget (SIGNAL(editingFinished())) that commits the
    // value in place of the property's NOTIFY signal.
    QByteArray commitSignal;
    // Never write back to the model.
    bool readOnly = false;
    // Shown while the model has no value at the key path: nothing, or an
    // empty text, data or URL (after the transformer). A widget with a
    // `placeholderText` property gets the placeholder there and an empty
    // value, so it draws it in its own placeholder style; any other widget
    // gets the placeholder as its value. A placeholder is never written back
    // to the model. Invalid for none.
    QVariant nullPlaceholder;
};

// Ties one property of a widget (any QObject) to a key path of a model
// object, both ways:
// - model to widget: the value at the key path, passed through the
//   transformer when one is named, is written into the property; it is read
//   again whenever an object along the path announces a change of the key
//   the path reads from it (a `valueChanged(QString key)` signal, as managed
//   objects and the array controller have, or the NOTIFY signal of the
//   property of that name);
// - widget to model: when the property's NOTIFY signal (or the commit signal
//   given) fires, the property's value, reverse-transformed, is set at the
//   key path. A transformer that allows no reverse transformation makes the
//   binding read-only.
//
// The object is a QVariant as key-value coding takes it: a QObject pointer, a
// map (changed in place inside the binder: read it back with observedObject),
// a registered holder. A transformer name that finds nothing passes values
// through unchanged.
//
// A binder is a child of its widget and goes with it; binding the same
// property again replaces the first binder.
class Binder : public QObject
{
    Q_OBJECT

public:
    using Options = BinderOptions;

    static Binder *bind(QObject *widget, const char *property, const QVariant &object,
                        const QString &keyPath, const Options &options = {});
    static Binder *bind(QObject *widget, const char *property, const QVariant &object,
                        const QString &keyPath, const QString &transformerName)
    {
        Options options;
        options.transformerName = transformerName;
        return bind(widget, property, object, keyPath, options);
    }
    // The binder of that property of the widget; nullptr when unbound.
    static Binder *binding(const QObject *widget, const char *property);
    // Removes the binding of that property (the widget keeps its value).
    static void unbind(QObject *widget, const char *property);

    ~Binder() override;

    QObject *widget() const;
    QByteArray property() const;
    QString keyPath() const;
    // The bound object, with the changes made through the binding when it is
    // a map.
    QVariant observedObject() const;
    // The transformer in use; null when none.
    std::shared_ptr<ValueTransformer> transformer() const;
    bool isReadOnly() const;
    QVariant nullPlaceholder() const;
    // Whether the widget shows the null placeholder now.
    bool isShowingPlaceholder() const;
    // Whether a value counts as missing for the null placeholder.
    static bool isEmptyValue(const QVariant &value);

    // Reads the model value into the widget now.
    void refresh();
    // Writes the widget's value into the model now; false when the binding is
    // read-only or the model did not take the value.
    bool commit();

Q_SIGNALS:
    // The model took a value from the widget.
    void committed(const QVariant &value);

private Q_SLOTS:
    void observedKeyChanged(const QString &key);
    void observedPropertyChanged();
    void widgetChanged();

private:
    Binder(QObject *widget, const char *property, const QVariant &object, const QString &keyPath,
           const Options &options);
    void observePath();
    void refreshIfObserved(QObject *sender, const QString &key);

    std::unique_ptr<BinderPrivate> d;
};

} // namespace platform
