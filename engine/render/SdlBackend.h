#pragma once
// SdlBackend: the desktop window. Sized to fit the screen with the design aspect (the whole
// design area shows, letterboxed), resizable; the left mouse button is the finger (press,
// drag, release = touch began, moved, ended); keys go to the director (KeyCode.h), but F11 and
// Alt+Return, which toggle fullscreen; closing the window quits; minimising or hiding it sends
// the app to the background (a window merely unfocused goes on), coming back brings it to the
// foreground. Frames are paced by the director's interval (and vsync when available); while
// nothing moves the loop sleeps until input or the next timer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"

namespace engine {

class SdlRenderer;

namespace detail {
struct SdlWindowState;
}

class SdlBackend : public Backend {
public:
    struct Options {
        std::string title;  // the window's title; Application::run sets the program's
        int width = 0;      // window size in screen points; 0 = fit the screen
        int height = 0;
        bool vsync = true;
        bool software = false;  // force SDL's software renderer
        // On a software renderer (no graphics card, or `software`, or OpenGL drawn on the CPU
        // as a virtual display's is), draw each frame with the engine's own rasteriser into an
        // image and show it as one streaming texture: about four times faster than SDL's software
        // drawing. False draws through SDL anyway; the environment variable
        // VANTILE_WINDOW_DRAWING=sdl does the same for a program.
        bool rasterWhenSoftware = true;
        // Threads the rasteriser draws a window's frame on (0: up to four, as the machine
        // has cores).
        int rasterThreads = 0;
        // The rasteriser draws again only the rectangles that changed since the last frame (the
        // pictures are the same as whole frames'); a frame like the last is not shown again.
        bool partialRedraw = true;
        // Where the window opens (screen coordinates of its top-left corner); else centred.
        bool hasPosition = false;
        int x = 0;
        int y = 0;
        bool fullscreen = false;  // the desktop's resolution, the design area letterboxed
        // The window's icon: iconSize x iconSize RGBA pixels (none when empty).
        std::vector<uint8_t> icon;
        int iconSize = 0;
    };

    // Where the window is when not fullscreen, and whether it is fullscreen.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool fullscreen = false;
    };

    SdlBackend();
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when no window could be opened (logged): run headless instead.
    [[nodiscard]] bool isValid() const { return renderer_ != nullptr; }

    void pollEvents(Director& director) override;
    Renderer* beginFrame() override;
    // Shows the frame: on the rasteriser the rectangles that changed are copied into the window's
    // surface and only they are sent to the screen; a frame like the last is not sent at all
    // (an exposed, resized or restored window gets all of it).
    void endFrame() override;
    // While nothing moves (idle longer than a frame) waits for input or the next timer, at
    // most kLongestIdleWait; else keeps the frame interval.
    void waitForWork(double interval, double frameElapsed, double idle) override;
    [[nodiscard]] bool lastFrameShown() const override;
    static constexpr double kLongestIdleWait = 0.25;

    // Fullscreen at the desktop's resolution (F11 and Alt+Return toggle it), or back to the
    // window's last size and place.
    void setFullscreen(bool fullscreen);
    [[nodiscard]] bool isFullscreen() const;
    [[nodiscard]] Placement getPlacement() const;
    // The window's icon: side x side RGBA pixels (ignored when there are not as many).
    void setIcon(const std::vector<uint8_t>& rgba, int side);
    // Whether a window of that placement lies wholly on the usable area of one of the
    // screens now attached.
    static bool fitsAScreen(const Placement& placement);

    void setWindowTitle(const std::string& title) override;

    // Writes the next presented frame to a PNG file (taken just before it is shown).
    void requestScreenshot(const std::string& path) { screenshotPath_ = path; }

    // SDL's id of the window (0 when there is none), for events aimed at it.
    [[nodiscard]] uint32_t getWindowId() const;
    // The window's size in screen points (0 x 0 when there is none).
    void getWindowSize(int& width, int& height) const;
    [[nodiscard]] std::string getWindowTitle() const;
    [[nodiscard]] SdlRenderer* getRenderer() const { return renderer_.get(); }
    // Whether frames are drawn by the engine's rasteriser and streamed (see Options).
    [[nodiscard]] bool isRasterDrawing() const;
    // SDL's name of the window's renderer ("opengl", "software", ...), empty without one.
    [[nodiscard]] std::string getRendererName() const;

    // Whether an OpenGL renderer's name (GL_RENDERER) is one that draws on the CPU: Mesa's
    // llvmpipe, softpipe and swrast, or a "Software Rasterizer".
    static bool isCpuOpenGlRenderer(const std::string& glRenderer);

    // The window size that shows the whole design area on a screen of usable size
    // screenW x screenH (90 % of the height, or of the width when that is the limit). With
    // no design size the window takes the screen's own shape.
    static void fitWindow(float designW, float designH, int screenW, int screenH, int& outW,
                          int& outH);

private:
    void updateFrameSize(Director& director);
    bool fitRasterFrame();
    void windowPixels(int& w, int& h) const;
    void rememberWindowed();
    void setBackground(Director& director, bool background);

    std::unique_ptr<detail::SdlWindowState> sdl_;  // the window and its SDL renderer
    std::unique_ptr<SdlRenderer> renderer_;
    bool mouseDown_ = false;
    int64_t finger_ = -1;  // SDL's id of the finger that plays, -1 while none is down
    bool inBackground_ = false;
    std::string screenshotPath_;
    bool ownsVideo_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // the last size and place out of fullscreen
};

}  // namespace engine
