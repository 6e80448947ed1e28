#pragma once

#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <optional>

class QWidget;
class WCLKTimeZoneSelectorView;

// A chooser of one of the system's time zones, or none (a floating time).
// Its view is a pop-up whose text field searches the zones by words of
// their names; a text that names no zone gives the choice back.
class WCLKTimeZoneSelector : public QObject
{
    Q_OBJECT

public:
    explicit WCLKTimeZoneSelector(QObject *parent = nullptr);
    // The view goes with the selector unless a window has taken it.
    ~WCLKTimeZoneSelector() override;

    // The view to place in a window (it then belongs to that window).
    QWidget *timeZoneView() const;
    void setDrawBackground(bool draw);
    bool drawsBackground() const;
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // Nothing stands for none: a floating time.
    std::optional<QTimeZone> selectedTimeZone() const;
    void setSelectedTimeZone(const std::optional<QTimeZone> &zone);

Q_SIGNALS:
    // The user chose another zone (not sent by setSelectedTimeZone).
    void selectedTimeZoneChanged();

private:
    QPointer<WCLKTimeZoneSelectorView> m_view;
};
