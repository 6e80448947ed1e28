// The process-wide opacity setting of the colour panels.

#include "platform/ui/ColorPanel.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorPanel, OpacityIsOfferedOnlyOnceTurnedOn)
{
    const bool before = platform::colorpanel::ignoresAlpha();
    platform::colorpanel::setIgnoresAlpha(true);
    EXPECT_FALSE(platform::colorpanel::options().testFlag(QColorDialog::ShowAlphaChannel));
    platform::colorpanel::setIgnoresAlpha(false);
    EXPECT_TRUE(platform::colorpanel::options().testFlag(QColorDialog::ShowAlphaChannel));
    platform::colorpanel::setIgnoresAlpha(before);
}

} // namespace
