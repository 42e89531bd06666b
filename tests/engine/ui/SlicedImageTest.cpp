// A 9-sliced image at a fractional place on screen draws as one piece: no seams between its slices.
#include "../render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace {

class SlicedImage : public testutil::RenderTest {};

TEST_F(SlicedImage, AFractionallyPlacedSlicedImageHasNoSeams) {
    OpenDisplay(320, 180);  // a sixth of the reference canvas: every canvas unit is 1/6 pixel
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (auto [x, y] : {std::pair{603, 303}, {64, 40}, {1101, 707}}) {
        auto* go = engine::GameObject::Create("Frame", canvas->transform());
        auto* r = go->AddComponent<engine::UIRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = {static_cast<float>(x), static_cast<float>(y)};
        r->sizeDelta = {301, 185};
        auto* image = go->AddComponent<engine::Image>();
        image->SetSprite("test/blue");  // one colour, sliced with a one-pixel border
        image->imageType = engine::ImageType::Sliced;
        image->pixelsPerUnitMultiplier = 1.3f;
        Frames(1);
        engine::Rect s = r->screenRect();
        int wrong = 0;
        for (int py = static_cast<int>(std::ceil(180 - s.yMax())) + 1; py < static_cast<int>(180 - s.y) - 1; ++py)
            for (int px = static_cast<int>(std::ceil(s.x)) + 1; px < static_cast<int>(s.xMax()) - 1; ++px)
                if (!(Pixel(px, py) == testutil::Rgba{0, 0, 255, 255})) ++wrong;
        EXPECT_EQ(wrong, 0) << "at " << x << ", " << y;
        engine::Destroy(go);
        Frames(1);
    }
}

}  // namespace
