#pragma once
// The graphics device: the SDL window, its OpenGL ES 3.0 context and the frame's drawing. One exists per process;
// the app shell opens it at start-up and closes it last. Without it, textures stay on the CPU and nothing draws.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Graphics {
public:
    struct Options {
        std::string title = "Tilvaro";
        std::string icon;               // a PNG for the window's icon; none when empty or unreadable
        int width = 540, height = 960;  // window size in pixels
        bool hidden = false;            // playtest and tests: no visible window (offscreen driver also works)
        bool resizable = true;
        int msaa = 4;
        bool vsync = true;
    };
    // What the last Render cost, for the developer panel and measurements.
    struct FrameStats {
        int drawCalls = 0;  // every draw call, 2D and 3D, shadow pass included
        int drawCalls2D = 0;
        int triangles = 0;
        int renderables2D = 0;
        bool shadowRendered = false;  // the shadow map was drawn anew this frame
    };

    // Opens the SDL window and the GL ES 3.0 context. False, with one clear line in the log, when there is
    // no display or no GL ("No display: ..." / "No OpenGL ES 3.0: ..."): the caller then exits non-zero.
    static bool Open(const Options& options);
    static bool IsOpen();
    // The window's SDL id, for matching window events.
    static uint32_t WindowId();
    // The multisampling the 3D pass uses (clamped to what the device offers).
    static int Msaa();
    // Draws the frame into the back buffer: every active Camera by depth (its 3D pass through Renderer3D, then
    // its world 2D renderables sorted), then the screen-space renderables, letterboxed by Screen.
    static void Render();
    static void Present();                               // swaps buffers
    static void Finish();                                // waits until the device has drawn everything asked
    static void OnWindowResized(int width, int height);  // drawable size in pixels; updates Screen
    // The last rendered view as RGBA, top row first; and a PNG of it.
    static std::vector<uint8_t> ReadPixels(int& width, int& height);
    static bool SaveScreenshot(const std::string& pngPath);
    static const FrameStats& LastFrameStats();
    static void Close();
};

// Writes RGBA pixels (top row first) to a PNG file; also without a device.
bool SavePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace engine
