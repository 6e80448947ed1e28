#pragma once

#include "WTKRolloverRows.h"

#include <memory>

class QMenu;
class WTKARLimitedTextField;

// A file-path row of the communication inspector: in read mode a label and a
// roll-over value that opens the file (a right click, or the label, offers
// "Open File" and "Reveal in Finder"); in edit mode the label and a one-line
// field where the path is typed. Both commands act on the path in the field.
class WCMKComRolloverLabelEditableRowView : public WTKRolloverLabelRowView
{
    Q_OBJECT
public:
    explicit WCMKComRolloverLabelEditableRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WCMKComRolloverLabelEditableRowView() override;

    WTKARLimitedTextField *rightEditControl() const;
    // The row's menu, made the first time it is asked for.
    QMenu *fileMenu();

    void setEdited(bool flag) override;
    bool isEdited() const { return m_edited; }
    // Never highlighted while the field is shown.
    bool highlightsOnRollOver() const override;
    // Hidden while the field holds no path.
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

    Q_INVOKABLE void buildFileMenuActivated(QObject *sender);
    Q_INVOKABLE void openFileActivated(QObject *sender = nullptr);
    Q_INVOKABLE void revealFileActivated(QObject *sender = nullptr);

private:
    std::unique_ptr<WTKARLimitedTextField> m_field;
    std::unique_ptr<QMenu> m_menu;
    bool m_edited = false;
};
