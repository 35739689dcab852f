/*
 * Owns the window, its GL context and an offscreen frame target, and draws each frame in a fixed
 * order. Render clears the target, lets the cameras draw one after another (3D first, then their
 * 2D items), lays the screen canvases on top and copies the result to the window's back buffer;
 * Present then shows it. The Graphics methods share one Device value, which Open fills and Close
 * resets. SavePng stands apart and needs no device.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Default values mean closed: a failed context check in Open and Close both assign a fresh Device,
// so no handle outlives its context.
struct Device {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    uint32_t windowId = 0;
    bool open = false;
    int msaa = 0;
    // The frame is drawn into this target and copied to the window at the end of Render, so that reading it back
    // and the 3D pass's resolve never depend on the window's own pixel format.
    GLuint fbo = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
    Graphics::FrameStats stats;
    DrawList2D list;
    RenderQueue queue;
};
Device device;

void EnsureTarget(int width, int height) {
    // The GL names are made once; a new size only gives the renderbuffers new storage. With an
    // unchanged size this returns at once, so Render can call it every frame.
    if (device.fbo && device.width == width && device.height == height) return;
    if (!device.fbo) {
        glGenFramebuffers(1, &device.fbo);
        glGenRenderbuffers(1, &device.color);
        glGenRenderbuffers(1, &device.depthStencil);
    }
    device.width = width;
    device.height = height;
    glBindRenderbuffer(GL_RENDERBUFFER, device.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, device.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, device.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, device.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, device.depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("The frame target {}x{} is incomplete", width, height);
    }
}

// GL pixels (from the bottom left) of a rectangle given in view pixels (from the view's top left).
glm::vec4 ViewToFramebuffer(const glm::vec4& r) {
    // View pixels count down from the top, GL pixels up from the bottom, so the rectangle's lower
    // edge becomes its GL origin. In a target 1000 high, a view at y 100 and a rectangle at y 50,
    // 200 high, give 1000 - (100 + 50 + 200) = 650.
    glm::vec4 view = Screen::ViewRect();
    return {view.x + r.x, static_cast<float>(device.height) - (view.y + r.y + r.w), r.z, r.w};
}

void Draw2D(const glm::mat4& viewProjection, const glm::vec4& viewport, size_t begin, size_t end) {
    // The one list is refilled for each pass; begin and end pick a half-open range of the queue's
    // items.
    device.list.Clear();
    device.queue.Fill(device.list, begin, end);
    int calls = Renderer2D::Draw(device.list, viewProjection, viewport);
    device.stats.drawCalls2D += calls;
    device.stats.drawCalls += calls;
    device.stats.triangles += static_cast<int>(device.list.Indices().size() / 3);
}

}  // namespace

bool Graphics::Open(const Options& options) {
    if (device.open) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No display: {}", SDL_GetError());
        return false;
    }
    // The GL library stays loaded for the process once opened: drivers keep state past their last context, and
    // closing and opening the device again (tests, a second boot) then reuses it.
    static bool libraryLoaded = false;
    if (!libraryLoaded) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        libraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window needs no depth or stencil of its own: both live in the frame target, and only
    // colour is copied across.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    device.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!device.window) {
        Log::Error("No display: {}", SDL_GetError());
        return false;
    }
    if (!options.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
            SDL_SetWindowIcon(device.window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("No window icon: {}", IMG_GetError());
        }
    }
    device.context = SDL_GL_CreateContext(device.window);
    // Creating the context also makes it current, which glGetString needs. The version is checked
    // because a driver may hand out another one than asked for: "OpenGL ES 3.2" passes, "OpenGL ES
    // 2.0" does not.
    const char* version = device.context ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
    if (!device.context || !version || !std::strstr(version, "OpenGL ES 3")) {
        // Logged before the clean-up, whose SDL calls could replace the error text.
        Log::Error("No OpenGL ES 3.0: {}", device.context ? (version ? version : "no version") : SDL_GetError());
        if (device.context) SDL_GL_DeleteContext(device.context);
        SDL_DestroyWindow(device.window);
        device = Device{};
        return false;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    device.windowId = SDL_GetWindowID(device.window);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 becomes 4 on a device that offers 4; a negative one becomes 0.
    device.msaa = std::clamp(options.msaa, 0, static_cast<int>(maxSamples));
    // Set before OnWindowResized, which builds the frame target only for an open device.
    device.open = true;
    int w = 0, h = 0;
    // The drawable can be larger than the window: on a display scaled by 2, 540x960 can give
    // 1080x1920 pixels.
    SDL_GL_GetDrawableSize(device.window, &w, &h);
    OnWindowResized(w, h);
    Log::Info("Graphics: {} on {}, {}x{}, {}x MSAA", version, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              w, h, device.msaa);
    return true;
}

bool Graphics::IsOpen() { return device.open; }
uint32_t Graphics::WindowId() { return device.windowId; }
int Graphics::Msaa() { return device.msaa; }
const Graphics::FrameStats& Graphics::LastFrameStats() { return device.stats; }

void Graphics::OnWindowResized(int width, int height) {
    Screen::SetWindowSize(width, height);
    if (device.open) EnsureTarget(Screen::WindowWidth(), Screen::WindowHeight());
}

void Graphics::Render() {
    if (!device.open) return;
    device.stats = FrameStats{};
    Renderer3D::ResetStats();
    EnsureTarget(Screen::WindowWidth(), Screen::WindowHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, device.fbo);
    glViewport(0, 0, device.width, device.height);
    // glClear obeys the scissor test and the write masks, so state left by an earlier pass could
    // otherwise leave parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (Camera* camera : Camera::AllCameras()) {
        glm::vec4 viewport = ViewToFramebuffer(camera->PixelRect());
        // A camera with less than one pixel of width or height is skipped, its 2D items too.
        if (viewport.z < 1 || viewport.w < 1) continue;
        CameraView view = camera->MakeView(viewport);
        if (Renderer3D::HasWork(view)) {
            Renderer3D::Render(view);
            // The 2D pass below must draw into the frame target, whatever framebuffer the 3D pass
            // left bound.
            glBindFramebuffer(GL_FRAMEBUFFER, device.fbo);
        } else if (view.clear || view.clearDepth) {
            // glClear ignores the viewport; the scissor keeps it to this camera's rectangle, so
            // that what other cameras drew beside it survives.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.z),
                      static_cast<GLsizei>(viewport.w));
            glClearColor(view.background.x, view.background.y, view.background.z, 1);
            // Depth is cleared in both cases, colour only when view.clear is set: a camera with
            // just clearDepth draws over the earlier picture.
            glClear((view.clear ? GL_COLOR_BUFFER_BIT : 0u) | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        device.queue.Collect(camera);
        device.stats.renderables2D += static_cast<int>(device.queue.Items().size());
        Draw2D(camera->ViewProjection(), viewport, 0, device.queue.Items().size());
    }

    // Screen canvases over the whole view; consecutive ones with the same canvas size share a pass.
    device.queue.Collect(nullptr);
    const auto& items = device.queue.Items();
    device.stats.renderables2D += static_cast<int>(items.size());
    glm::vec4 viewport = ViewToFramebuffer({0, 0, Screen::Width(), Screen::Height()});
    // Only neighbours are joined, which keeps the drawing order: canvas sizes A, A, B, A make
    // three passes, [0, 2), [2, 3) and [3, 4).
    for (size_t begin = 0; begin < items.size();) {
        glm::vec2 size = items[begin]->CanvasSize();
        size_t end = begin + 1;
        while (end < items.size() && items[end]->CanvasSize() == size) ++end;
        Draw2D(glm::ortho(0.f, size.x, 0.f, size.y, -1000.f, 1000.f), viewport, begin, end);
        begin = end;
    }

    const auto& stats3d = Renderer3D::FrameStats();
    device.stats.drawCalls += stats3d.drawCalls;
    device.stats.triangles += stats3d.triangles;
    device.stats.shadowRendered = stats3d.shadowRendered;

    // Source and destination rectangles are equal, so the copy is one to one. The target keeps its
    // picture, which lets ReadPixels work even after Present, when the back buffer's content is no
    // longer defined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, device.width, device.height, 0, 0, device.width, device.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Graphics::Present() {
    if (device.open) SDL_GL_SwapWindow(device.window);
}

void Graphics::Finish() {
    if (device.open) glFinish();
}

std::vector<uint8_t> Graphics::ReadPixels(int& width, int& height) {
    // Zeroed first, so an early return gives 0x0 with the empty result.
    width = height = 0;
    if (!device.open || !device.fbo) return {};
    glm::vec4 view = ViewToFramebuffer({0, 0, Screen::Width(), Screen::Height()});
    width = static_cast<int>(view.z);
    height = static_cast<int>(view.w);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device.fbo);
    // Rows must follow each other without padding, as the flip below steps by exactly width * 4
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(view.x), static_cast<GLint>(view.y), width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + y * row;
        uint8_t* b = pixels.data() + (height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

bool SavePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    // The surface borrows the caller's pixels without copying, so they must outlive it, and
    // freeing it leaves them alone. SDL names this format by its packed 32-bit value: on a
    // little-endian machine ABGR8888 is the byte order R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::Error("Cannot make a picture of {}x{}: {}", width, height, SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool Graphics::SaveScreenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    auto pixels = ReadPixels(w, h);
    if (pixels.empty()) {
        Log::Error("No picture to save to {}: the graphics device is not open", pngPath);
        return false;
    }
    return SavePng(pngPath, w, h, pixels.data());
}

void Graphics::Close() {
    if (!device.open) return;
    // The renderers and textures come first, while the context still exists. Raising the
    // generation tells objects that remain, such as meshes, that their GL names are void, even if
    // a later context hands out the same numbers.
    Renderer3D::Shutdown();
    Renderer2D::Shutdown();
    Texture::ForgetAllGpuCopies();
    gl::NextDeviceGeneration();
    if (device.fbo) {
        glDeleteFramebuffers(1, &device.fbo);
        glDeleteRenderbuffers(1, &device.color);
        glDeleteRenderbuffers(1, &device.depthStencil);
    }
    SDL_GL_DeleteContext(device.context);
    SDL_DestroyWindow(device.window);
    device = Device{};
}

}  // namespace engine
