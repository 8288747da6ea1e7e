// Images painted on first use: the size at once, the pixels only when something reads or
// writes them, painted exactly once whoever asks first.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "engine/world/Image.h"

using namespace engine;

namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};

// The painter keeps a reference to the counter, so the counter must still exist when the pixels
// are first used; the tests declare it before the image. On the 3x2 image it sets one red pixel at
// (1, 1) and leaves the rest untouched.
std::shared_ptr<Image> CountingImage(std::atomic<int>& paints) {
    return Image::Painted(3, 2, [&paints](Image& img) {
        ++paints;
        img.Set(1, 1, kRed);
    });
}

TEST(PaintedImageTest, PixelsArePaintedOnceOnFirstUse) {
    std::atomic<int> paints = 0;
    auto image = CountingImage(paints);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 2);
    EXPECT_FALSE(image->empty());
    EXPECT_EQ(paints, 0) << "nothing has used the pixels yet";
    EXPECT_EQ(image->At(1, 1), kRed);
    EXPECT_EQ(image->At(0, 0), Rgba8{}) << "painting starts from transparent";
    // A second kind of read: the count stays at 1 because At has already painted.
    static_cast<void>(image->Row(1));
    EXPECT_EQ(paints, 1);
}

TEST(PaintedImageTest, EveryWayToThePixelsPaintsThemFirst) {
    using Use = void (*)(Image&);
    // as_const picks the const accessors. Index 4 is pixel (1, 1), from 1 * 3 + 1. The copying
    // case also shows that the copy does not paint a second time.
    const Use uses[] = {
        [](Image& i) { EXPECT_EQ(std::as_const(i).data()[4], kRed); },
        [](Image& i) { EXPECT_EQ(std::as_const(i).Row(1)[1], kRed); },
        [](Image& i) { EXPECT_EQ(Image(i).At(1, 1), kRed); },
        [](Image& i) {
            i.Set(0, 0, kRed);  // a write lands on the painted pixels and is not painted over
            EXPECT_EQ(i.At(0, 0), kRed);
            EXPECT_EQ(i.At(1, 1), kRed);
        },
        [](Image& i) {
            i.Fill(Rgba8{1, 2, 3, 4});
            EXPECT_EQ(i.At(1, 1), (Rgba8{1, 2, 3, 4}));
        },
    };
    // A new image for each entry, so that each use really is the first one.
    for (Use use : uses) {
        std::atomic<int> paints = 0;
        auto image = CountingImage(paints);
        use(*image);
        EXPECT_EQ(paints, 1);
    }
}

TEST(PaintedImageTest, ThreadsReadingTogetherSeeOnePainting) {
    std::atomic<int> paints = 0;
    auto image = CountingImage(paints);
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) readers.emplace_back([&] { EXPECT_EQ(image->At(1, 1), kRed); });
    // Joining comes before the count is read and before the locals captured by reference go out of
    // scope.
    for (auto& t : readers) t.join();
    EXPECT_EQ(paints, 1);
}

}  // namespace
