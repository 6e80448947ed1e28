#pragma once

#include "WCMKComSetRowView.h"

class QMenu;

// The related people of a communication: values are contact unique ids; a
// row shows the contact's name ("Unknown Person" without contact) and offers
// "Show Card". It adds nothing to the keyboard loop.
class WCMKRelatedPersonSetRowView : public WCMKComSetRowView
{
    Q_OBJECT
public:
    explicit WCMKRelatedPersonSetRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WCMKRelatedPersonSetRowView() override;
    QString bindingName() const override { return QStringLiteral("persons"); }
    QMenu *menuForValue(int index) override;
    QWidget *resetKeyViewsWithView(QWidget *view) { return view; }

protected:
    QString titleForValue(const QVariant &value) const override;
    void didBuildRows() override;

private:
    QMenu *m_menu = nullptr;
};
