#pragma once

#include "WCMKComSetRowView.h"

class QMenu;

// The attached files of a communication: values are maps with a "path"; a
// row shows the file's name and offers "Open File" and "Reveal In Finder".
class WCMKAttachedFileSetRowView : public WCMKComSetRowView
{
    Q_OBJECT
public:
    explicit WCMKAttachedFileSetRowView(const QRect &frame, QWidget *parent = nullptr);
    QString bindingName() const override { return QStringLiteral("files"); }
    QMenu *menuForValue(int index) override;

protected:
    QString titleForValue(const QVariant &value) const override;
    QString toolTipForValue(const QVariant &value) const override;

private:
    QMenu *m_menu = nullptr;
};
