#include "platform/ui/Binder.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/ValueTransformer.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

// One object along the bound key path and the key the path reads from it.
struct Observed
{
    QPointer<QObject> object;
    QString key;
    int notifySignal = -1;
};

} // namespace

struct BinderPrivate
{
    QPointer<QObject> widget;
    QByteArray property;
    QVariant object;
    QObject *rootObject = nullptr; // the QObject the bound value stands for, if any
    QString keyPath;
    QStringList keys;
    std::shared_ptr<ValueTransformer> transformer;
    bool readOnly = false;
    QVariant nullPlaceholder;
    // The widget draws the placeholder itself (it has placeholderText).
    bool widgetDrawsPlaceholder = false;
    bool showingPlaceholder = false;
    // Set while the binder itself writes, so the echo of its own write is not
    // taken for a change from the other side.
    bool updating = false;
    QList<Observed> observed;
    QList<QMetaObject::Connection> connections;
};

Binder *Binder::bind(QObject *widget, const char *property, const QVariant &object,
                     const QString &keyPath, const Options &options)
{
    Q_ASSERT(widget && property && *property);
    if (!widget)
        return nullptr;
    delete binding(widget, property);
    auto *binder = new Binder(widget, property, object, keyPath, options);
    binder->refresh();
    return binder;
}

Binder *Binder::binding(const QObject *widget, const char *property)
{
    if (!widget)
        return nullptr;
    for (QObject *child : widget->children()) {
        auto *binder = qobject_cast<Binder *>(child);
        if (binder && binder->d->property == property)
            return binder;
    }
    return nullptr;
}

void Binder::unbind(QObject *widget, const char *property)
{
    delete binding(widget, property);
}

Binder::Binder(QObject *widget, const char *property, const QVariant &object, const QString &keyPath,
               const Options &options)
    : QObject(widget), d(std::make_unique<BinderPrivate>())
{
    d->widget = widget;
    d->property = property;
    d->object = object;
    d->keyPath = keyPath;
    d->keys = keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (!options.transformerName.isEmpty())
        d->transformer = ValueTransformer::valueTransformerForName(options.transformerName);
    d->readOnly = options.readOnly || (d->transformer && !d->transformer->allowsReverseTransformation());
    d->nullPlaceholder = options.nullPlaceholder;
    if (d->nullPlaceholder.isValid()) {
        const int index = widget->metaObject()->indexOfProperty("placeholderText");
        if (index >= 0 && widget->metaObject()->property(index).isWritable()) {
            d->widgetDrawsPlaceholder = true;
            widget->setProperty("placeholderText", d->nullPlaceholder.toString());
        }
    }

    // A root object that goes away leaves the binding with nothing to read.
    d->rootObject = keyValueTarget(object).object;
    if (d->rootObject) {
        connect(d->rootObject, &QObject::destroyed, this, [this] {
            d->object = QVariant();
            d->rootObject = nullptr;
            // Stores that outlive the application (destroyed with the
            // program's statics) free their records after the widgets'
            // services are gone: a window still bound to one is left as it is.
            if (QCoreApplication::closingDown())
                return;
            refresh();
        });
    }

    if (!options.commitSignal.isEmpty()) {
        connect(widget, options.commitSignal.constData(), this, SLOT(widgetChanged()));
    } else {
        const QMetaObject *meta = widget->metaObject();
        const int index = meta->indexOfProperty(property);
        if (index >= 0 && meta->property(index).hasNotifySignal()) {
            const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("widgetChanged()"));
            connect(widget, meta->property(index).notifySignal(), this, slot);
        }
    }
}

Binder::~Binder()
{
    for (const auto &connection : std::as_const(d->connections))
        disconnect(connection);
}

QObject *Binder::widget() const { return d->widget; }
QByteArray Binder::property() const { return d->property; }
QString Binder::keyPath() const { return d->keyPath; }
QVariant Binder::observedObject() const { return d->object; }
std::shared_ptr<ValueTransformer> Binder::transformer() const { return d->transformer; }
bool Binder::isReadOnly() const { return d->readOnly; }
QVariant Binder::nullPlaceholder() const { return d->nullPlaceholder; }
bool Binder::isShowingPlaceholder() const { return d->showingPlaceholder; }

bool Binder::isEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QUrl:
        return value.toUrl().isEmpty();
    default:
        return false;
    }
}

void Binder::refresh()
{
    if (d->updating || !d->widget)
        return;
    d->updating = true;
    QVariant value = valueForKeyPath(d->object, d->keyPath);
    if (d->transformer)
        value = d->transformer->transformedValue(value);
    d->showingPlaceholder = d->nullPlaceholder.isValid() && isEmptyValue(value);
    if (d->showingPlaceholder)
        value = d->widgetDrawsPlaceholder ? QVariant() : d->nullPlaceholder;
    d->widget->setProperty(d->property.constData(), value);
    d->updating = false;
    observePath();
}

bool Binder::commit()
{
    if (d->readOnly || d->updating || !d->widget)
        return false;
    QVariant value = d->widget->property(d->property.constData());
    // The placeholder the binder put in the widget is no value of the model's.
    if (d->showingPlaceholder && !d->widgetDrawsPlaceholder && value == d->nullPlaceholder)
        return false;
    if (d->transformer)
        value = d->transformer->reverseTransformedValue(value);
    d->updating = true;
    const bool taken = setValueForKeyPath(d->object, value, d->keyPath);
    d->updating = false;
    if (taken && d->nullPlaceholder.isValid())
        d->showingPlaceholder = d->widgetDrawsPlaceholder && isEmptyValue(d->widget->property(d->property.constData()));
    // The path may now run through other objects.
    observePath();
    if (taken)
        Q_EMIT committed(value);
    return taken;
}

void Binder::observePath()
{
    for (const auto &connection : std::as_const(d->connections))
        disconnect(connection);
    d->connections.clear();
    d->observed.clear();

    const QMetaMethod keySlot = metaObject()->method(metaObject()->indexOfSlot("observedKeyChanged(QString)"));
    const QMetaMethod propertySlot = metaObject()->method(metaObject()->indexOfSlot("observedPropertyChanged()"));
    QVariant current = d->object;
    for (qsizetype i = 0; i < d->keys.size(); ++i) {
        const QString &key = d->keys.at(i);
        if (key.startsWith(QLatin1Char('@')))
            break;
        if (QObject *object = keyValueTarget(current).object) {
            Observed entry{object, key, -1};
            const QMetaObject *meta = object->metaObject();
            const int signal = meta->indexOfSignal("valueChanged(QString)");
            if (signal >= 0)
                d->connections.append(connect(object, meta->method(signal), this, keySlot));
            const int index = meta->indexOfProperty(key.toLatin1().constData());
            if (index >= 0 && meta->property(index).hasNotifySignal()) {
                entry.notifySignal = meta->property(index).notifySignalIndex();
                d->connections.append(connect(object, meta->property(index).notifySignal(), this, propertySlot));
            }
            d->observed.append(entry);
        }
        if (i + 1 == d->keys.size())
            break;
        current = valueForKey(current, key);
        // Elements of a to-many relationship are not followed one by one:
        // the owner announces changes of the collection itself.
        if (isKeyValueCollection(current))
            break;
    }
}

void Binder::refreshIfObserved(QObject *sender, const QString &key)
{
    // refresh() observes the path anew, so walk a copy.
    const QList<Observed> observed = d->observed;
    for (const Observed &entry : observed) {
        if (entry.object == sender && entry.key == key) {
            refresh();
            return;
        }
    }
}

void Binder::observedKeyChanged(const QString &key)
{
    refreshIfObserved(sender(), key);
}

void Binder::observedPropertyChanged()
{
    QObject *object = sender();
    const int signal = senderSignalIndex();
    const QList<Observed> observed = d->observed;
    for (const Observed &entry : observed) {
        if (entry.object == object && entry.notifySignal == signal) {
            refresh();
            return;
        }
    }
}

void Binder::widgetChanged()
{
    if (!d->updating)
        commit();
}

} // namespace platform
