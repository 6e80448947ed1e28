#pragma once

#include "PHQuickEntryDelivery.h"
#include "PHQuickEntryPanel.h"

#include <QObject>

#include <functional>
#include <memory>

namespace platform {
class UserDefaults;
}

// The quick task entry: shows the panel, turns what was typed into a task
// and hands it to the delivery, which never loses it. With the follow-up key
// held the panel stays open for the next entry and says what was added.
class PHQuickEntryController : public QObject
{
    Q_OBJECT

public:
    explicit PHQuickEntryController(PHQuickEntryDelivery &delivery, QObject *parent = nullptr);
    ~PHQuickEntryController() override;

    PHQuickEntryPanel *panel(); // made on first use
    void setFollowUpTagSource(std::function<int()> source) { m_followUpTag = std::move(source); }
    // The categories to offer, asked each time the panel opens (only "No
    // Category" without a source).
    using CategorySource = std::function<QList<PHQuickEntryPanel::Category>()>;
    void setCategorySource(CategorySource source) { m_categories = std::move(source); }
    // Where the panel's frame is kept ("PHQuickTaskPanelSuperFlip") and the
    // first day of the week read ("3_FirstDay"); without it the panel opens
    // centred with weeks from Sunday.
    void setDefaults(platform::UserDefaults *defaults) { m_defaults = defaults; }
    // The key the panel's frame is kept under.
    static QString frameKey();
    // The panel comes up at once, without its zoom (tests that look at it
    // straight away).
    void setAnimated(bool animated) { m_animated = animated; }

    void showQuickEntryPanel();
    void cancel();
    // OK (with followUp when its key is held): what became of the task.
    PHQuickEntryDelivery::Outcome confirm(bool followUp);

Q_SIGNALS:
    void taskEntered(PHQuickEntryDelivery::Outcome outcome);
    // The panel was brought up.
    void panelShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect savedFrame() const;

    PHQuickEntryDelivery &m_delivery;
    platform::UserDefaults *m_defaults = nullptr;
    bool m_animated = true;
    std::unique_ptr<PHQuickEntryPanel> m_panel;
    std::function<int()> m_followUpTag;
    CategorySource m_categories;
};
