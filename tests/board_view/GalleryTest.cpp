// The gallery's three pictures of the board, drawn headless with the engine's rasteriser
// at 450 x 796 into the build folder (gallery/board_view), where people look at them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "board_view/Geometry.h"
#include "board_view/testing/Gallery.h"
#include "engine/core/Ref.h"

namespace vantile {

namespace {

struct Picture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};

    explicit Picture(const std::string& file) : surface(IMG_Load(file.c_str()), SDL_FreeSurface) {
        if (surface)
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    // The pixel under a design point of the 1592 x 2816 design space.
    [[nodiscard]] uint32_t at(const engine::Vec2& p) const {
        const int x = static_cast<int>(p.x * 450 / 1592);
        const int y = static_cast<int>((2816 - p.y) * 796 / 2816);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t v = 0;
        std::memcpy(&v, row + x * 4, 4);
        return v;
    }
};

// Pixels that differ between two pictures along the segment from a to b.
int differences(const Picture& one, const Picture& two, const engine::Vec2& a,
                const engine::Vec2& b) {
    int n = 0;
    for (int i = 0; i <= 40; ++i) {
        const engine::Vec2 p = a + (b - a) * (static_cast<float>(i) / 40);
        n += one.at(p) != two.at(p);
    }
    return n;
}

}  // namespace

TEST(Gallery, ThePicturesShowTheBoardAtRestInACascadeAndDuringAMagicSwap) {
    const std::string dir = VANTILE_BOARD_GALLERY_DIR;
    std::filesystem::create_directories(dir);
    const std::vector<std::string> files = writeBoardGallery(dir);
    ASSERT_EQ(files.size(), 3u);
    const Picture rest(files[0]), cascade(files[1]), magic(files[2]);
    for (const Picture* p : {&rest, &cascade, &magic}) {
        ASSERT_TRUE(p->surface);
        EXPECT_EQ(p->surface->w, 450);
        EXPECT_EQ(p->surface->h, 796);
    }
    // The board stands out from the background: a cell differs from a disabled corner.
    EXPECT_NE(rest.at(cellCentre({4, 4})), rest.at(cellCentre({0, 0})));
    // The bomb at (4, 6) and the row 3 line emptied their cells and pieces are falling.
    EXPECT_GT(differences(rest, cascade, cellCentre({3, 6}), cellCentre({5, 6})), 20);
    EXPECT_GT(differences(rest, cascade, cellCentre({0, 3}), cellCentre({8, 3})), 20);
    // Rays reach from the magic piece to the kind-4 pieces, such as the one at (0, 1).
    EXPECT_GT(differences(rest, magic, cellCentre({4, 4}), cellCentre({0, 1})), 20);
    // Far from the effects, the three pictures show the same cell.
    EXPECT_EQ(rest.at(cellCentre({8, 1})), magic.at(cellCentre({8, 1})));
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace vantile
