#pragma once

#include "WABGroupView.h"

// A group view without a title bar: the content fills it but for the
// bottom line.
class WABBlueGroupView : public WABGroupView
{
    Q_OBJECT

public:
    WABBlueGroupView(const QString &title, QWidget *content, QWidget *parent = nullptr);

    void layoutViews() override;
};
