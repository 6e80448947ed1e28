#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QVariantMap>

#include <optional>

class QListWidget;

// A Bluetooth device the system has paired with.
struct WBTPairedDevice
{
    QString address;
    QString name;
    quint32 deviceClass = 0;

    // Major class 2 (phone), minor class 1 (cellular).
    bool isCellularPhone() const { return ((deviceClass >> 8) & 0x1F) == 2 && ((deviceClass >> 2) & 0x3F) == 1; }
};

namespace WBTPairedDevices {
// Object path -> interface -> properties, as BlueZ's object manager lists them.
using ManagedObjects = QMap<QString, QMap<QString, QVariantMap>>;
// The paired devices among BlueZ's objects, phones first, then by name.
QList<WBTPairedDevice> fromManagedObjects(const ManagedObjects &objects);
// Asks BlueZ on the system bus; empty when it does not answer.
QList<WBTPairedDevice> query();
} // namespace WBTPairedDevices

// Lets the user pick the phone among the paired devices.
class WBTDeviceChooser : public QDialog
{
    Q_OBJECT
public:
    explicit WBTDeviceChooser(const QList<WBTPairedDevice> &devices, QWidget *parent = nullptr);
    std::optional<WBTPairedDevice> selectedDevice() const;

private:
    QList<WBTPairedDevice> m_devices;
    QListWidget *m_list = nullptr;
};
