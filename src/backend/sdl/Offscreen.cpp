// Offscreen software rendering and PNG output.
#include "backend/sdl/Offscreen.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/Log.h"

namespace {

// Walks the path one slash at a time, creating each prefix: for "out/shots/a.png" it makes "out",
// then "out/shots". A folder that already exists counts as success, and a file name with no
// folder, or one directly under the root, needs none.
bool MakeParentDirs(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string dir = path.substr(0, slash);
    // On the last pass find returns npos, so substr takes the whole folder and the loop then ends.
    for (size_t pos = 0; pos != std::string::npos;) {
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// Stops at the first failure with error_ set. scene_ is made last, so ok() is true only when every
// earlier step worked.
OffscreenRenderer::OffscreenRenderer(int width, int height, std::string assetDir) {
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot create the picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot create the software renderer: ") + SDL_GetError();
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, std::move(assetDir));
}

OffscreenRenderer::~OffscreenRenderer() {
    // Reverse order of creation: the scene draws through renderer_, which draws into surface_.
    // TTF_Quit runs only to match a successful TTF_Init.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttf_) TTF_Quit();
}

void OffscreenRenderer::Render() {
    if (!scene_) return;
    FrontEnd::Draw(list_);
    scene_->Render(list_, surface_->w, surface_->h);
    // SDL may queue draw calls; SavePng and PixelAt read the surface directly, so the queue must
    // be carried out first.
    SDL_RenderFlush(renderer_);
}

uint64_t OffscreenRenderer::Fingerprint(int outW, int outH) {
    FrontEnd::Draw(list_);
    return SceneRenderer::Fingerprint(list_, outW, outH);
}

bool OffscreenRenderer::SavePng(const std::string& path) {
    if (!scene_) return false;
    Render();
    if (!MakeParentDirs(path)) {
        Log::Error("screenshot: cannot create the folder of " + path);
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    Log::Info("screenshot: " + path);
    return true;
}

uint32_t OffscreenRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch is in bytes and can exceed four times the width, so the row is found on a byte
    // pointer before the cast.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    return row[x];
}
