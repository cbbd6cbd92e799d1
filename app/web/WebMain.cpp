// The browser front end: settings from the page address, the localStorage
// store, the game on the shared loop at the page's frame rate, the canvas,
// Web Audio, and the input and page-visibility events page.js sends.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/FrontEnd.h"
#include "backend/web/BrowserPreferenceStore.h"
#include "backend/web/CanvasView.h"
#include "backend/web/WebAudio.h"
#include "content/Boot.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"

namespace {

// clang-format off
// The value of a parameter of the page address, or null when absent.
EM_JS(char*, vf_query, (const char* name), {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (v === null) return 0;
    var bytes = lengthBytesUTF8(v) + 1;
    var p = _malloc(bytes);
    stringToUTF8(v, p, bytes);
    return p;
});
EM_JS(char*, vf_browser_language, (), {
    var v = navigator.language || "";
    var bytes = lengthBytesUTF8(v) + 1;
    var p = _malloc(bytes);
    stringToUTF8(v, p, bytes);
    return p;
});
EM_JS(void, vf_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(double, vf_now_ms, (), { return performance.now(); });
EM_JS(void, vf_first_frame, (double ms), { Module.vfFirstFrame(ms); });
EM_JS(void, vf_quit, (), { Module.vfQuit(); });
EM_JS(void, vf_keep_awake, (int on), { Module.vfKeepAwake(!!on); });
EM_JS(void, vf_frame_done, (double workMs), { Module.vfFrameDone(workMs); });
// clang-format on

std::string Take(char* p) {
    if (!p) return "";
    std::string s(p);
    std::free(p);
    return s;
}

struct Page {
    FrontEnd::Loop loop;
    std::vector<FrontEndEvent> events;
    DrawList list;
    WebAudio audio;
    double lastMs = -1;
    int64_t frames = 0;
    bool stopped = false;
    bool keepAwake = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

void Tick() {
    Page& page = ThePage();
    if (page.stopped) return;
    const double now = vf_now_ms();
    const double dt = page.lastMs < 0 ? 0.0 : (now - page.lastMs) / 1000.0;
    page.lastMs = now;
    page.loop.Frame(page.events, dt);
    page.events.clear();
    page.audio.Sync();
    if (Device::NeverSleep() != page.keepAwake) {
        page.keepAwake = Device::NeverSleep();
        vf_keep_awake(page.keepAwake ? 1 : 0);
    }
    if (Device::QuitRequested()) {
        page.stopped = true;
        PlayerPrefs::Save();
        emscripten_cancel_main_loop();
        vf_quit();
        return;
    }
    FrontEnd::Draw(page.list);
    CanvasView::Paint(page.list);
    vf_frame_done(vf_now_ms() - now);
    if (++page.frames == 1) {
        const double ms = vf_now_ms();
        Log::Info("first frame presented " + std::to_string(static_cast<long>(ms)) + " ms after the page started");
        vf_first_frame(ms);
    }
}

void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20) {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void CollectTexts(const GameObject& obj, std::string& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    for (const auto& c : obj.components()) {
        const auto* text = dynamic_cast<const Text*>(c.get());
        if (!text || !c->enabled || text->text.empty()) continue;
        if (out.size() > 1) out += ',';
        out += "{\"name\":";
        AppendJsonString(out, obj.name());
        out += ",\"text\":";
        AppendJsonString(out, text->text);
        out += '}';
    }
    for (const auto& child : obj.children()) CollectTexts(*child, out);
}

void CollectButtons(const GameObject& obj, std::string& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    if (const Button* b = obj.GetComponent<Button>()) {
        const Vector3 p = obj.position();
        const Vector3 s = obj.lossyScale();
        if (out.size() > 1) out += ',';
        out += "{\"name\":";
        AppendJsonString(out, obj.name());
        out += ",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) +
               ",\"w\":" + std::to_string(obj.size.x * std::fabs(s.x)) +
               ",\"h\":" + std::to_string(obj.size.y * std::fabs(s.y)) +
               ",\"reachable\":" + (UIInput::IsReachable(b) ? "true" : "false") + "}";
    }
    for (const auto& child : obj.children()) CollectButtons(*child, out);
}

}  // namespace

extern "C" {

// Pointer events in logical units: 0 down, 1 up, 2 cancel.
EMSCRIPTEN_KEEPALIVE void vf_event_pointer(int type, float x, float y) {
    FrontEndEvent e;
    e.type = type == 0   ? FrontEndEvent::Type::PointerDown
             : type == 1 ? FrontEndEvent::Type::PointerUp
                         : FrontEndEvent::Type::PointerCancel;
    e.position = {x, y};
    ThePage().events.push_back(std::move(e));
}

EMSCRIPTEN_KEEPALIVE void vf_event_key(const char* name) {
    FrontEndEvent e;
    e.type = FrontEndEvent::Type::Key;
    e.key = name;
    ThePage().events.push_back(std::move(e));
}

// The page went out of sight (another tab, a locked phone) or came back. A
// hidden page gets no more animation frames, so the change is played at once
// in a frame that lets no time pass, and the store is saved.
EMSCRIPTEN_KEEPALIVE void vf_event_visible(int visible) {
    Page& page = ThePage();
    if (page.stopped) return;
    FrontEndEvent e;
    e.type = visible ? FrontEndEvent::Type::Foreground : FrontEndEvent::Type::Background;
    page.events.push_back(std::move(e));
    page.loop.Frame(page.events, 0);
    page.events.clear();
    page.audio.Sync();
    page.lastMs = -1;  // the time away is not game time
    PlayerPrefs::Save();
}

// For tests and the curious: the texts on screen, as JSON [{name, text}].
EMSCRIPTEN_KEEPALIVE const char* vf_debug_texts() {
    static std::string out;
    out = "[";
    const auto& roots = Engine::Instance().Roots();
    for (size_t i = 0; i < roots.size(); ++i) CollectTexts(*roots[i], out);
    out += ']';
    return out.c_str();
}

// The buttons of active objects: name, centre and size in logical units, and
// whether a press there would reach them now, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vf_debug_buttons() {
    static std::string out;
    out = "[";
    const auto& roots = Engine::Instance().Roots();
    for (size_t i = 0; i < roots.size(); ++i) CollectButtons(*roots[i], out);
    out += ']';
    return out.c_str();
}

// The ad overlays as the player sees them, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vf_debug_overlay() {
    static std::string out;
    const OverlaySnapshot o = FrontEnd::Overlays();
    const LogicalRect close = AdOverlayView::CloseRect();
    out = "{\"showing\":" + std::string(o.overlay.showing ? "true" : "false") + ",\"kind\":";
    AppendJsonString(out, o.overlay.kind);
    out += ",\"network\":";
    AppendJsonString(out, o.overlay.networkName);
    out += ",\"canClose\":" + std::string(o.overlay.canClose ? "true" : "false") +
           ",\"close\":{\"x\":" + std::to_string((close.x0 + close.x1) / 2) +
           ",\"y\":" + std::to_string((close.y0 + close.y1) / 2) +
           "},\"banner\":" + (o.banner.shown ? "true" : "false") + "}";
    return out.c_str();
}

}  // extern "C"

int main() {
    PlayerPrefs::Use(BrowserPreferenceStore::Open());
    for (const char* name : {"ads-a", "ads-b"}) {
        char* value = vf_query(name);
        if (!value) continue;
        const std::string flag = std::string("--") + name + "=" + Take(value);
        std::string error;
        if (!AdSdkHost::ApplyFlag(flag, &error)) Log::Error("page address: " + error);
    }
    std::string lang = Take(vf_query("lang"));
    if (lang.empty()) lang = Take(vf_browser_language());
    if (!lang.empty()) Device::SetLanguageOverride(lang);
    Device::SetOpenURLHandler([](const std::string& url) { vf_open_url(url.c_str()); });

    Boot::StartGame();
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
