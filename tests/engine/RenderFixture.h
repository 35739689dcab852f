#pragma once
// A runtime with the graphics device opened hidden on the offscreen driver. Tests that need pixels derive from it;
// they are skipped only when the device cannot be opened on this machine.
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace engine::testing {

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Graphics::Options options;
        options.hidden = true;
        options.vsync = false;
        options.width = width;
        options.height = height;
        if (!Graphics::Open(options)) GTEST_SKIP() << "no graphics device here";
        Graphics::OnWindowResized(width, height);
        runtime = std::make_unique<Runtime>();
    }
    void TearDown() override {
        runtime.reset();
        Graphics::Close();
    }

    // Renders a frame and returns the RGBA of a view pixel (origin top left).
    struct Pixel {
        int r, g, b, a;
    };
    void RenderFrame() {
        Graphics::Render();
        pixels = Graphics::ReadPixels(readWidth, readHeight);
    }
    Pixel At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * readWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    int width = 90;
    int height = 160;
    std::unique_ptr<Runtime> runtime;
    std::vector<uint8_t> pixels;
    int readWidth = 0, readHeight = 0;
};

}  // namespace engine::testing
