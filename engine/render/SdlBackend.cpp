/*
 * Runs a desktop window through SDL: it opens the window, turns SDL events into director calls and
 * shows finished frames. Frames take one of two paths, chosen in the constructor. Either
 * SdlRenderer draws straight through the SDL renderer, or it draws into a memory image that
 * endFrame uploads to a streaming texture and copies to the window. If setup stops early,
 * renderer_ stays null, beginFrame returns null and the other calls cope with the parts that were
 * not made. Sizes given to the director are output pixels, while SDL reports the mouse in window
 * points.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/RenderLog.h"
#include "engine/render/detail/SdlRendererAccess.h"

namespace engine {

namespace detail {
// The window and renderer are destroyed by SdlBackend, not here; this struct releases just the
// frame image and the stream. A texture belongs to its SDL renderer, so the stream has to go
// before that renderer does.
struct SdlWindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Raster drawing: the frame image our rasteriser draws into and the streaming texture it
    // is uploaded to, both the renderer's output size.
    bool raster = false;
    SDL_Surface* frame = nullptr;
    SDL_Texture* stream = nullptr;
    ~SdlWindowState() {
        if (stream) SDL_DestroyTexture(stream);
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

bool sdlDrawingAsked() {
    const char* drawing = std::getenv("VANTILE_WINDOW_DRAWING");
    // The value must be exactly "sdl" in lower case; anything else counts as not asked.
    return drawing != nullptr && std::strcmp(drawing, "sdl") == 0;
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

// Each early return leaves renderer_ null, which is how isValid reports the failure; the
// destructor then releases whatever was made up to that point.
SdlBackend::SdlBackend(const Options& options) : sdl_(std::make_unique<detail::SdlWindowState>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        detail::renderWarn("WINDOW: no video: %s", SDL_GetError());
        return;
    }
    // Set only after SDL started, so that the destructor's quit pairs with a successful init.
    ownsVideo_ = true;
    auto* director = Director::getInstance();
    Size design = director->getDesignResolutionSize();
    int w = options.width, h = options.height;
    // One missing side is enough to have both computed, since a single given side is not used to
    // derive the other.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 800, 1000};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 800, 1000};
        fitWindow(design.width, design.height, usable.w, usable.h, w, h);
    }
    // With high-DPI allowed, the output can have more pixels than the window has points, which is
    // why the two sizes are queried separately throughout.
    sdl_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl_->window) {
        detail::renderWarn("WINDOW: cannot open a window: %s", SDL_GetError());
        return;
    }
    Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && !options.software) flags |= SDL_RENDERER_PRESENTVSYNC;
    sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, flags);
    // If the wanted renderer cannot be made, SDL's software one is tried before giving up.
    if (!sdl_->renderer)
        sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_->renderer) {
        detail::renderWarn("WINDOW: no renderer: %s", SDL_GetError());
        return;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the stream texture
    // and any later ones.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Asks the renderer itself instead of looking at the options, because the fallback above may
    // have produced a software one.
    bool software = isSoftwareRenderer(sdl_->renderer);
    if (!software && options.rasterWhenSoftware && !sdlDrawingAsked()) {
        const std::string gl = openGlRendererName(sdl_->renderer);
        if (isCpuOpenGlRenderer(gl)) {
            detail::renderWarn(
                "WINDOW: OpenGL draws on the CPU here (%s): the engine's "
                "rasteriser draws the frames",
                gl.substr(0, 80).c_str());
            software = true;
        }
    }
    sdl_->raster = options.rasterWhenSoftware && !sdlDrawingAsked() && software;
    // The frame image must exist before a renderer can be made to draw into it. If it cannot be
    // made, drawing goes through SDL instead and raster is cleared to match.
    if (sdl_->raster && fitRasterFrame()) {
        renderer_ = detail::SdlRendererAccess::createForSurface(sdl_->frame);
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1
        // thread, and 8 cores into 4.
        renderer_->setRasterThreads(options.rasterThreads > 0 ? options.rasterThreads
                                                              : std::clamp(cores, 1, 4));
    } else {
        sdl_->raster = false;
        renderer_ = detail::SdlRendererAccess::createForRenderer(sdl_->renderer);
    }
    renderer_->setDesignSize(design);
    // Gives the director the real output size now, without waiting for a resize event.
    updateFrameSize(*director);
}

// The order matters. The director first loses its pointer to the renderer about to die, then
// SdlRenderer goes while the SDL renderer and frame it draws with still exist, then the stream,
// the SDL renderer and the window. The frame image is freed last, when sdl_ itself is destroyed.
SdlBackend::~SdlBackend() {
    auto* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    if (sdl_->stream) SDL_DestroyTexture(sdl_->stream);
    // Cleared so that the destructor of SdlWindowState does not destroy the texture a second time.
    sdl_->stream = nullptr;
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
    SDL_RendererInfo info{};
    if (!sdl_->renderer || SDL_GetRendererInfo(sdl_->renderer, &info) != 0 || !info.name) return {};
    return info.name;
}

// Makes the frame image and stream match the output size, and does nothing when they already do.
// The result says whether there is a frame to draw into, not whether it has the current size.
bool SdlBackend::fitRasterFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    // An output size of zero, or a failed query, still yields a valid 1 x 1 frame.
    w = std::max(w, 1), h = std::max(h, 1);
    if (sdl_->frame && sdl_->frame->w == w && sdl_->frame->h == h) return true;
    // The new pair is made before the old one is released, so a failure leaves the old pair
    // usable. Both use the same pixel format, so endFrame can copy the pixels without converting
    // them.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* stream = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!frame || !stream) {
        detail::renderWarn("WINDOW: cannot make a %d x %d frame to draw into: %s", w, h,
                           SDL_GetError());
        if (frame) SDL_FreeSurface(frame);
        if (stream) SDL_DestroyTexture(stream);
        return sdl_->frame != nullptr;  // keep drawing at the old size if there is one
    }
    // The frame is a finished picture, so it replaces the output instead of being blended by its
    // alpha.
    SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_NONE);
    // The renderer is pointed at the new image before the old one is freed below. On the first
    // call, from the constructor, there is no renderer yet.
    if (renderer_) detail::SdlRendererAccess::state(*renderer_).target = frame;
    if (sdl_->stream) SDL_DestroyTexture(sdl_->stream);
    if (sdl_->frame) SDL_FreeSurface(sdl_->frame);
    sdl_->frame = frame;
    sdl_->stream = stream;
    return true;
}

void SdlBackend::updateFrameSize(Director& director) {
    if (!sdl_->renderer) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    Size frame = director.getFrameSize();
    // One resize can bring both a SIZE_CHANGED and a RESIZED event; the comparison keeps the
    // second from setting the same size again.
    if (frame.width != float(w) || frame.height != float(h)) {
        director.setFrameSize(float(w), float(h));
    }
}

void SdlBackend::setBackground(Director& director, bool background) {
    // Minimising can report several events, such as lost focus and minimised, so only a real
    // change of state is passed on.
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        // A button held while the window goes away may be released where no event reaches it, so
        // the touch is cancelled before the director enters the background. With mouseDown_
        // cleared, later motion or a late release is ignored.
        if (mouseDown_) {
            mouseDown_ = false;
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
    if (sdl_->renderer) SDL_GetRendererOutputSize(sdl_->renderer, &ow, &oh);
    // For a window 500 points wide with an output of 1000 pixels, sx is 2, so a click at x = 120
    // reaches the director as 240. The max guards against dividing by zero.
    float sx = float(ow) / float(std::max(ww, 1)), sy = float(oh) / float(std::max(wh, 1));

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                director.requestQuit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Keys go to the game (Escape too: it is the game's back key); only closing
                // the window ends the program.
                if (const std::optional<KeyCode> key = keyOf(e.key.keysym.sym))
                    director.handleKey(*key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // mouseDown_ keeps the touch sequence whole: one Began, moves only while pressed,
                // then one Ended or Cancelled, all under touch id 0.
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    director.handleTouch(Director::TouchPhase::Began, 0,
                                         Vec2(float(e.button.x) * sx, float(e.button.y) * sy));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    director.handleTouch(Director::TouchPhase::Moved, 0,
                                         Vec2(float(e.motion.x) * sx, float(e.motion.y) * sy));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    director.handleTouch(Director::TouchPhase::Ended, 0,
                                         Vec2(float(e.button.x) * sx, float(e.button.y) * sy));
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        setBackground(director, true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        setBackground(director, false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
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
    if (!sdl_->renderer) return;
    // The picture must be read before presenting, since SDL does not keep the back buffer's
    // content afterwards. Clearing the path makes one request give one file.
    if (!screenshotPath_.empty()) {
        renderer_->saveScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    if (sdl_->raster && sdl_->frame && sdl_->stream) {
        SDL_UpdateTexture(sdl_->stream, nullptr, sdl_->frame->pixels, sdl_->frame->pitch);
        // Null rectangles stretch the stream over the whole output, so a frame kept at its old
        // size after a failed refit still fills the window.
        SDL_RenderCopy(sdl_->renderer, sdl_->stream, nullptr, nullptr);
    }
    SDL_RenderPresent(sdl_->renderer);
}

}  // namespace engine
