#include "WBTDeviceChooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

QList<WBTPairedDevice> WBTPairedDevices::fromManagedObjects(const ManagedObjects &objects)
{
    QList<WBTPairedDevice> devices;
    for (const QMap<QString, QVariantMap> &interfaces : objects) {
        const QVariantMap device = interfaces.value(QStringLiteral("org.bluez.Device1"));
        if (device.isEmpty() || !device.value(QStringLiteral("Paired")).toBool())
            continue;
        WBTPairedDevice paired;
        paired.address = device.value(QStringLiteral("Address")).toString();
        paired.name = device.value(QStringLiteral("Alias"), device.value(QStringLiteral("Name"))).toString();
        paired.deviceClass = device.value(QStringLiteral("Class")).toUInt();
        if (!paired.address.isEmpty())
            devices << paired;
    }
    std::stable_sort(devices.begin(), devices.end(), [](const WBTPairedDevice &a, const WBTPairedDevice &b) {
        if (a.isCellularPhone() != b.isCellularPhone())
            return a.isCellularPhone();
        return a.name.localeAwareCompare(b.name) < 0;
    });
    return devices;
}

QList<WBTPairedDevice> WBTPairedDevices::query()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    ManagedObjects objects;
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        argument.beginMapEntry();
        argument >> path;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString name;
            QVariantMap properties;
            argument.beginMapEntry();
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.insert(name, properties);
        }
        argument.endMap();
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return fromManagedObjects(objects);
}

WBTDeviceChooser::WBTDeviceChooser(const QList<WBTPairedDevice> &devices, QWidget *parent)
    : QDialog(parent)
    , m_devices(devices)
{
    setWindowTitle(tr("Choose a Phone"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(devices.isEmpty() ? tr("No paired Bluetooth device was found.")
                                                   : tr("Choose the phone to use as a modem:")));
    m_list = new QListWidget;
    for (const WBTPairedDevice &device : devices)
        m_list->addItem(QStringLiteral("%1 (%2)").arg(device.name.isEmpty() ? device.address : device.name, device.address));
    if (!devices.isEmpty())
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

std::optional<WBTPairedDevice> WBTDeviceChooser::selectedDevice() const
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_devices.size())
        return std::nullopt;
    return m_devices.at(row);
}
