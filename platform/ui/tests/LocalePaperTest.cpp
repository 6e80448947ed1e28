// The paper of the locale: the C library's size in millimetres read as the
// standard paper it stands for.

#include "platform/ui/LocalePaper.h"

#include <gtest/gtest.h>

TEST(LocalePaper, MillimetresOfTheLibraryNameStandardPapers)
{
    struct Case
    {
        int width, height;
        QPageSize::PageSizeId id;
    };
    const Case cases[] = {
        {210, 297, QPageSize::A4},
        {216, 279, QPageSize::Letter}, // 215.9 × 279.4 rounded
        {216, 356, QPageSize::Legal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::paperSizeFromMillimetres(c.width, c.height).id(), c.id) << c.width << "x" << c.height;
    EXPECT_FALSE(platform::paperSizeFromMillimetres(0, 297).isValid());
    EXPECT_FALSE(platform::paperSizeFromMillimetres(-1, -1).isValid());

    // Whatever the locale, a standard paper: the print windows offer no other.
    const QPageSize paper = platform::localePaperSize();
    EXPECT_TRUE(paper.isValid());
    EXPECT_NE(paper.id(), QPageSize::Custom);
}
