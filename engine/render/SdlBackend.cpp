#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/RenderLog.h"
#include "engine/render/detail/SdlRendererAccess.h"

namespace engine {

namespace detail {
struct SdlWindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // drawing through SDL (a graphics card, or asked for)
    // Raster drawing: the frame image our rasteriser draws into, the window's size in pixels,
    // copied into the window's own surface where it changed.
    bool raster = false;
    SDL_Surface* frame = nullptr;
    bool presentAll = true;  // the next frame is shown whole (new, exposed, resized)
    bool shown = false;      // the last endFrame showed a new picture
    ~SdlWindowState() {
        if (frame) SDL_FreeSurface(frame);
    }
};
}  // namespace detail

namespace {

// The engine's key for an SDL key, nothing for the keys the engine does not pass on.
std::optional<KeyCode> keyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        default:
            break;
    }
    // SDL's digit keys have consecutive codes, so the distance from SDLK_0 is the digit. This
    // relies on the KeyCode digits being consecutive too.
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (sym - SDLK_0));
    // The keypad starts at 1 in SDL, with its 0 placed after the 9, so keypad 0 needs a case of
    // its own below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0) return KeyCode::Digit0;
    return std::nullopt;
}

// Answers for the renderer that was really made, which may differ from the one asked for. A failed
// query counts as not software.
bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
           (info.name != nullptr && std::strcmp(info.name, "software") == 0);
}

// GL_RENDERER of the current OpenGL context of an OpenGL renderer, empty for any other.
std::string openGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters also accepts the OpenGL ES renderers, whose names start the same
    // way. glGetString answers for the current context, so without one there is nothing to ask.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time, so the program need not link against OpenGL; a failed
    // lookup ends as an empty name.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// VANTILE_WINDOW_DRAWING: "sdl" draws through SDL's renderer whatever it is, "raster" with
// the engine's rasteriser whatever the machine has; anything else lets the backend choose.
std::string drawingAsked() {
    const char* drawing = std::getenv("VANTILE_WINDOW_DRAWING");
    return drawing != nullptr ? drawing : "";
}

bool anyFileIn(const char* folder, const char* prefix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Whether the X server of the window offers direct rendering (DRI2 or DRI3) or NVIDIA's
// own GLX: without it, Mesa draws OpenGL on the CPU (a virtual display, a remote one).
// Asks the X library SDL has loaded already; nothing of OpenGL is loaded for it.
bool xServerRendersDirectly(SDL_Window* window) {
#ifdef __EMSCRIPTEN__
    (void)window;  // no X in a browser
    return false;
#else
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    bool direct = false;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query != nullptr && query(info.info.x11.display, name, &opcode, &event, &error))
            direct = true;
    }
    dlclose(x11);
    return direct;
#endif
}
// Whether OpenGL here is likely drawn by a graphics card, told without loading OpenGL: a
// render node (/dev/dri) or NVIDIA's device, and on X a server offering direct rendering
// (DRI2, DRI3, NVIDIA's GLX; a virtual display offers none). LIBGL_ALWAYS_SOFTWARE says no.
bool isGpuLikely(SDL_Window* window) {
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft != nullptr && *soft != '\0' && std::strcmp(soft, "0") != 0) return false;
    const char* driverName = SDL_GetCurrentVideoDriver();
    const std::string driver = driverName != nullptr ? driverName : "";
    const bool renderNode = anyFileIn("/dev/dri", "renderD") || anyFileIn("/dev/dri", "card");
    const bool nvidia = anyFileIn("/dev", "nvidiactl");
    // A browser draws WebGL on its own card; without WebGL the renderer falls back below.
    if (driver == "emscripten") return true;
    if (driver == "x11") return (renderNode || nvidia) && xServerRendersDirectly(window);
    if (driver == "wayland" || driver == "kmsdrm") return renderNode || nvidia;
    return false;  // dummy, offscreen: nothing to accelerate
}

}  // namespace

bool SdlBackend::isCpuOpenGlRenderer(const std::string& glRenderer) {
    // Searches for a part of the name, since drivers add details such as versions around it. Case
    // matters, and an empty name gives false.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(cpu) != std::string::npos) return true;
    }
    return false;
}

void SdlBackend::fitWindow(float designW, float designH, int screenW, int screenH, int& outW,
                           int& outH) {
    float aspect = designW > 0 && designH > 0   ? designW / designH
                   : screenW > 0 && screenH > 0 ? float(screenW) / float(screenH)
                                                : 1.f;
    // Height is tried first: a 1080 x 1920 design on a 1920 x 1000 screen gives 900 high and 506
    // wide. A 1600 x 400 design on 1000 x 1000 would need a width of 3600, so the width is cut to
    // 900 and the height becomes 225. The side that sets the size is kept to at least 100.
    float h = std::max(100.f, float(screenH) * 0.9f);
    float w = h * aspect;
    if (w > float(screenW) * 0.9f) {
        w = std::max(100.f, float(screenW) * 0.9f);
        h = w / aspect;
    }
    outW = static_cast<int>(std::lround(w));
    outH = static_cast<int>(std::lround(h));
}

SdlBackend::SdlBackend() : SdlBackend(Options{}) {}

SdlBackend::SdlBackend(const Options& options) : sdl_(std::make_unique<detail::SdlWindowState>()) {
    // Decided before anything of SDL is made: a window surface never goes through an
    // OpenGL texture of SDL's (which loads the system's OpenGL, on the CPU or not).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        detail::renderWarn("WINDOW: no video: %s", SDL_GetError());
        return;
    }
    ownsVideo_ = true;
    auto* director = Director::getInstance();
    Size design = director->getDesignResolutionSize();
    int w = options.width, h = options.height;
    SDL_Rect usable{0, 0, 800, 1000};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 800, 1000};
    if (w <= 0 || h <= 0) {
        fitWindow(design.width, design.height, usable.w, usable.h, w, h);
    } else if (w > usable.w || h > usable.h) {
        // Larger than the screen: the largest window of that shape the usable area holds
        // (its title bar on the screen).
        const float scale = std::min(float(usable.w) / float(w), float(usable.h) / float(h));
        w = std::max(16, static_cast<int>(std::floor(float(w) * scale)));
        h = std::max(16, static_cast<int>(std::floor(float(h) * scale)));
    }
    const int x = options.hasPosition ? options.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = options.hasPosition ? options.y : int(SDL_WINDOWPOS_CENTERED);
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl_->window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, windowFlags);
    if (!sdl_->window) {
        detail::renderWarn("WINDOW: cannot open a window: %s", SDL_GetError());
        return;
    }
    rememberWindowed();
    setIcon(options.icon, options.iconSize);

    const std::string asked = drawingAsked();
    const bool rasterAllowed = options.rasterWhenSoftware && asked != "sdl";
    // The engine's rasteriser draws the window unless there is a graphics card to draw it
    // (or SDL's drawing is asked for).
    bool raster =
        rasterAllowed && (options.software || asked == "raster" || !isGpuLikely(sdl_->window));
    if (!raster) {
        Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (options.vsync && !options.software) flags |= SDL_RENDERER_PRESENTVSYNC;
        sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, flags);
        if (!sdl_->renderer)
            sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_->renderer && !rasterAllowed) {
            detail::renderWarn("WINDOW: no renderer: %s", SDL_GetError());
            return;
        }
        if (sdl_->renderer) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            std::string gl = openGlRendererName(sdl_->renderer);
            const bool cpu = isSoftwareRenderer(sdl_->renderer) || isCpuOpenGlRenderer(gl);
            if (cpu && rasterAllowed) {
                // The card was a guess: OpenGL draws on the CPU here after all.
                if (!gl.empty())
                    detail::renderWarn(
                        "WINDOW: OpenGL draws on the CPU here (%s): the engine's rasteriser "
                        "draws the frames",
                        gl.substr(0, 80).c_str());
                SDL_DestroyRenderer(sdl_->renderer);
                sdl_->renderer = nullptr;
            }
        }
        raster = sdl_->renderer == nullptr;
    }
    sdl_->raster = raster;
    if (raster) {
        if (!fitRasterFrame()) return;
        renderer_ = detail::SdlRendererAccess::createForSurface(sdl_->frame);
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        renderer_->setRasterThreads(options.rasterThreads > 0 ? options.rasterThreads
                                                              : std::clamp(cores, 1, 4));
        renderer_->setPartialRedraw(options.partialRedraw);
    } else {
        renderer_ = detail::SdlRendererAccess::createForRenderer(sdl_->renderer);
    }
    renderer_->setDesignSize(design);
    updateFrameSize(*director);
}

void SdlBackend::setIcon(const std::vector<uint8_t>& rgba, int side) {
    if (!sdl_->window || side <= 0 || rgba.size() != size_t(side) * size_t(side) * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), side, side, 32, side * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(sdl_->window, icon);
    SDL_FreeSurface(icon);
}

SdlBackend::~SdlBackend() {
    auto* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::setWindowTitle(const std::string& title) {
    if (sdl_->window && !title.empty()) SDL_SetWindowTitle(sdl_->window, title.c_str());
}

std::string SdlBackend::getWindowTitle() const {
    return sdl_->window ? SDL_GetWindowTitle(sdl_->window) : "";
}

uint32_t SdlBackend::getWindowId() const {
    return sdl_->window ? SDL_GetWindowID(sdl_->window) : 0;
}

void SdlBackend::getWindowSize(int& width, int& height) const {
    width = height = 0;
    if (sdl_->window) SDL_GetWindowSize(sdl_->window, &width, &height);
}

bool SdlBackend::isRasterDrawing() const {
    return sdl_->raster;
}

std::string SdlBackend::getRendererName() const {
    if (sdl_->raster && sdl_->window) return "software";  // the window's own surface
    SDL_RendererInfo info{};
    if (!sdl_->renderer || SDL_GetRendererInfo(sdl_->renderer, &info) != 0 || !info.name) return {};
    return info.name;
}

void SdlBackend::windowPixels(int& w, int& h) const {
    w = h = 1;
    if (sdl_->renderer) {
        SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    } else if (sdl_->window) {
        SDL_GetWindowSizeInPixels(sdl_->window, &w, &h);
    }
    w = std::max(w, 1), h = std::max(h, 1);
}

bool SdlBackend::fitRasterFrame() {
    int w = 0, h = 0;
    windowPixels(w, h);
    if (sdl_->frame && sdl_->frame->w == w && sdl_->frame->h == h) return true;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) {
        detail::renderWarn("WINDOW: cannot make a %d x %d frame to draw into: %s", w, h,
                           SDL_GetError());
        return sdl_->frame != nullptr;  // keep drawing at the old size if there is one
    }
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (renderer_) detail::SdlRendererAccess::state(*renderer_).target = frame;
    if (renderer_) renderer_->invalidate();
    if (sdl_->frame) SDL_FreeSurface(sdl_->frame);
    sdl_->frame = frame;
    sdl_->presentAll = true;
    return true;
}

void SdlBackend::updateFrameSize(Director& director) {
    if (!sdl_->renderer && !sdl_->raster) return;
    int w = 0, h = 0;
    windowPixels(w, h);
    sdl_->presentAll = true;
    Size frame = director.getFrameSize();
    if (frame.width != float(w) || frame.height != float(h)) {
        director.setFrameSize(float(w), float(h));
    }
}

void SdlBackend::setBackground(Director& director, bool background) {
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        if (mouseDown_ || finger_ >= 0) {
            mouseDown_ = false;
            finger_ = -1;
            director.handleTouch(Director::TouchPhase::Cancelled, 0, Vec2());
        }
        director.enterBackground();
    } else {
        director.enterForeground();
    }
}

void SdlBackend::pollEvents(Director& director) {
    if (!sdl_->window) return;
    // Mouse positions come in window points; the director wants output pixels.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(sdl_->window, &ww, &wh);
    windowPixels(ow, oh);
    float sx = float(ow) / float(std::max(ww, 1)), sy = float(oh) / float(std::max(wh, 1));

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                director.requestQuit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // F11 and Alt+Return are the window's: fullscreen and back.
                if (e.key.keysym.sym == SDLK_F11 ||
                    ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                     (e.key.keysym.mod & KMOD_ALT) != 0)) {
                    if (e.type == SDL_KEYDOWN && e.key.repeat == 0) setFullscreen(!isFullscreen());
                    break;
                }
                // Keys go to the game (Escape too: it is the game's back key); only closing
                // the window ends the program.
                if (const std::optional<KeyCode> key = keyOf(e.key.keysym.sym))
                    director.handleKey(*key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            // A touch screen: the first finger down plays, until it is lifted; the others
            // are ignored. SDL also turns that finger into mouse events (which ==
            // SDL_TOUCH_MOUSEID): those are skipped below, or every tap would count twice.
            case SDL_FINGERDOWN:
                if (finger_ < 0 && !mouseDown_) {
                    finger_ = static_cast<int64_t>(e.tfinger.fingerId);
                    director.handleTouch(Director::TouchPhase::Began, 0,
                                         Vec2(e.tfinger.x * float(ow), e.tfinger.y * float(oh)));
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ >= 0 && static_cast<int64_t>(e.tfinger.fingerId) == finger_) {
                    director.handleTouch(Director::TouchPhase::Moved, 0,
                                         Vec2(e.tfinger.x * float(ow), e.tfinger.y * float(oh)));
                }
                break;
            case SDL_FINGERUP:
                if (finger_ >= 0 && static_cast<int64_t>(e.tfinger.fingerId) == finger_) {
                    finger_ = -1;
                    director.handleTouch(Director::TouchPhase::Ended, 0,
                                         Vec2(e.tfinger.x * float(ow), e.tfinger.y * float(oh)));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_ && finger_ < 0) {
                    mouseDown_ = true;
                    director.handleTouch(Director::TouchPhase::Began, 0,
                                         Vec2(float(e.button.x) * sx, float(e.button.y) * sy));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                    director.handleTouch(Director::TouchPhase::Moved, 0,
                                         Vec2(float(e.motion.x) * sx, float(e.motion.y) * sy));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    director.handleTouch(Director::TouchPhase::Ended, 0,
                                         Vec2(float(e.button.x) * sx, float(e.button.y) * sy));
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Still on screen: the game goes on; a finger held down is let go,
                        // as its release may go to another window.
                        if (mouseDown_ || finger_ >= 0) {
                            mouseDown_ = false;
                            finger_ = -1;
                            director.handleTouch(Director::TouchPhase::Cancelled, 0, Vec2());
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        setBackground(director, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        setBackground(director, false);
                        sdl_->presentAll = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        sdl_->presentAll = true;
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        rememberWindowed();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        rememberWindowed();
                        updateFrameSize(director);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

Renderer* SdlBackend::beginFrame() {
    if (!renderer_) return nullptr;
    // Done before drawing starts, so a resize seen in pollEvents gets a frame of the new size and
    // the target is not swapped in the middle of a frame.
    if (sdl_->raster) fitRasterFrame();
    // The design size is read again for each frame, so a change made in the director takes effect
    // on the next one.
    renderer_->setDesignSize(Director::getInstance()->getDesignResolutionSize());
    return renderer_.get();
}

void SdlBackend::endFrame() {
    sdl_->shown = false;
    if (!renderer_) return;
    const bool changed = renderer_->lastFrameChanged();
    if (!screenshotPath_.empty()) {
        renderer_->saveScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    if (!sdl_->raster) {
        // Through SDL: a frame like the last one is not shown again (the shown one stays).
        if (!changed && !sdl_->presentAll) return;
        SDL_RenderPresent(sdl_->renderer);
        sdl_->presentAll = false;
        sdl_->shown = true;
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);
    if (!surface || !sdl_->frame) return;
    std::vector<SDL_Rect> rects;
    if (sdl_->presentAll || surface->w != sdl_->frame->w || surface->h != sdl_->frame->h) {
        rects.push_back(SDL_Rect{0, 0, sdl_->frame->w, sdl_->frame->h});
    } else {
        for (const SdlRenderer::PixelRect& r : renderer_->getChangedRects())
            rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    }
    if (rects.empty()) return;
    for (SDL_Rect r : rects) {
        SDL_Rect to = r;
        SDL_BlitSurface(sdl_->frame, &r, surface, &to);
    }
    if (sdl_->presentAll || rects.size() > 16) {
        SDL_UpdateWindowSurface(sdl_->window);
    } else {
        SDL_UpdateWindowSurfaceRects(sdl_->window, rects.data(), static_cast<int>(rects.size()));
    }
    sdl_->presentAll = false;
    sdl_->shown = true;
}

bool SdlBackend::lastFrameShown() const {
    return sdl_->shown;
}

void SdlBackend::waitForWork(double interval, double frameElapsed, double idle) {
    // Something moves, or is due within the frame: the frame's pace.
    if (!(idle > interval) || !sdl_->window) {
        waitForNextFrame(interval, frameElapsed);
        return;
    }
    // Nothing moves: sleep until input comes or the next timer is due, a quarter of a second
    // at most (time then passes in steps the director takes whole).
    const double seconds = std::min(idle - frameElapsed, kLongestIdleWait);
    if (seconds <= 0.0) return;
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(seconds * 1000.0))));
}

bool SdlBackend::isFullscreen() const {
    return sdl_->window && (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                               SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlBackend::setFullscreen(bool fullscreen) {
    if (!sdl_->window || fullscreen == isFullscreen()) return;
    if (fullscreen) rememberWindowed();
    if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        detail::renderWarn("WINDOW: cannot %s fullscreen: %s", fullscreen ? "go" : "leave",
                           SDL_GetError());
        return;
    }
    if (!fullscreen && windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(sdl_->window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(sdl_->window, windowed_.x, windowed_.y);
    }
    sdl_->presentAll = true;
    updateFrameSize(*Director::getInstance());
}

void SdlBackend::rememberWindowed() {
    if (!sdl_->window) return;
    const Uint32 flags = SDL_GetWindowFlags(sdl_->window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return;
    SDL_GetWindowPosition(sdl_->window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(sdl_->window, &windowed_.w, &windowed_.h);
}

SdlBackend::Placement SdlBackend::getPlacement() const {
    Placement p;
    p.x = windowed_.x;
    p.y = windowed_.y;
    p.width = windowed_.w;
    p.height = windowed_.h;
    p.fullscreen = isFullscreen();
    return p;
}

bool SdlBackend::fitsAScreen(const Placement& p) {
    if (p.width < 16 || p.height < 16) return false;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) continue;
        // The whole window on this screen's usable area (a title bar may sit just above).
        if (p.width <= usable.w && p.height <= usable.h && p.x >= usable.x &&
            p.y >= usable.y - 64 && p.x + p.width <= usable.x + usable.w &&
            p.y + p.height <= usable.y + usable.h)
            return true;
    }
    return false;
}

}  // namespace engine
