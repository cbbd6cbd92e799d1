// The window skips a frame whose picture's fingerprint equals the one on
// screen. That is only safe if an equal fingerprint means an equal picture:
// checked at every frame of real play on the table (spins, counting, lamps,
// overlays), and the lobby must come to rest so the window can sleep there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/Offscreen.h"
#include "content/Build.h"
#include "content/Content.h"
#include "content/LobbyTemplate.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "sdl/SdlTestUtil.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "support/Harness.h"

namespace {

// Tests the fingerprint from both sides on a 640 x 960 offscreen target. One test plays the table
// and demands equal pixel bytes whenever two frames in a row share a fingerprint; the next alters
// one property at a time and demands a new fingerprint. The last two cover the output size and an
// idle lobby. The harness frame always runs first, so the fingerprint and the drawing describe the
// same game state.
std::vector<uint8_t> Pixels(const OffscreenRenderer& target) {
    const SDL_Surface* s = target.surface();
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    // Copies the bytes because the next Render may overwrite the surface. Whole rows are taken by
    // pitch, including any padding at their ends.
    return std::vector<uint8_t>(p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
}

// The harness with every screen of the game, in English.
struct Game {
    // The member h is constructed before this body runs, so the screens are registered with a
    // harness already in place.
    Game() {
        GsData::LanguageMode = 1;
        Content::RegisterAll();
    }
    Harness h;
};

bool Pressable(const std::string& name) {
    Button* b = UIInput::FindButton(name);
    // The null test comes first, so a button that is not on the current screen simply counts as
    // not pressable.
    return b && b->interactable && UIInput::IsReachable(b);
}

TEST(StillFrames, AnUnchangedFingerprintAlwaysMeansAnUnchangedPicture) {
    Game game;
    Harness& h = game.h;
    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok()) << target.error();
    ASSERT_NE(h.Instantiate(paths::kTableEn), nullptr);

    uint64_t lastPrint = 0;
    std::vector<uint8_t> lastPicture;
    int repeated = 0, changed = 0;
    // Runs 1200 frames and tries to spin on every 90th, at most 14 times, which leaves room for
    // the reels to stop and the table to stand still in between.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // Play as a player would: spin, take wins, close what pops up.
        if (Pressable("Btn_Close")) h.Press("Btn_Close");
        if (Pressable("BTN_GetScore")) h.Press("BTN_GetScore");
        if (frame % 90 == 0 && Pressable("BTN_Spin")) h.Press("BTN_Spin");
        h.Frame();
        // Taken before drawing, as the window has to decide before it draws. Render still runs on
        // every frame here, even for an equal fingerprint, since the picture it makes is the
        // proof.
        const uint64_t print = target.Fingerprint(640, 960);
        target.Render();
        std::vector<uint8_t> picture = Pixels(target);
        // Frame 0 has no earlier picture to compare with, so it counts as changed whatever its
        // fingerprint is.
        if (frame > 0 && print == lastPrint) {
            ++repeated;
            // Stops at the first mismatch. Both buffers come from the same target, so their sizes
            // agree.
            ASSERT_EQ(std::memcmp(picture.data(), lastPicture.data(), picture.size()), 0)
                << "frame " << frame << ": same fingerprint, different picture";
        } else {
            ++changed;
        }
        lastPrint = print;
        lastPicture = std::move(picture);
    }
    // Both kinds of frame happened, so both paths were checked.
    EXPECT_GT(repeated, 60) << "the table never stood still";
    EXPECT_GT(changed, 60) << "the table never moved";
}

TEST(StillFrames, EveryChangeADrawingShowsChangesTheFingerprint) {
    struct Scene {
        GameObject* root;
        Image* image;
        Text* text;
    };
    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
    };
    // The changes are kept small on purpose, such as one digit of the text, one unit of position
    // or one percent of scale, to show that the fingerprint notices fine differences and not just
    // new objects.
    const Change changes[] = {
        {"text", [](Scene& s) { s.text->text = "10,001"; }},
        {"text colour",
         [](Scene& s) {
             s.text->color = {1, 0, 0, 1};
         }},
        {"text size", [](Scene& s) { s.text->fontSize = 30; }},
        {"text outline", [](Scene& s) { s.text->outlineWidth = 2; }},
        {"sprite", [](Scene& s) { s.image->sprite = Sprite::Get("btn_spin_pressed"); }},
        {"tint",
         [](Scene& s) {
             s.image->color = {1, 1, 1, 0.5f};
         }},
        {"position", [](Scene& s) { s.image->gameObject()->localPosition.x += 1; }},
        {"scale",
         [](Scene& s) {
             s.root->localScale = {1.01f, 1, 1};
         }},
        {"hidden", [](Scene& s) { s.text->gameObject()->SetActive(false); }},
        {"disabled", [](Scene& s) { s.image->enabled = false; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh harness and scene for each change keeps them from adding up, so a property the
        // fingerprint ignores cannot hide behind an earlier change.
        Harness h;
        OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
        ASSERT_TRUE(target.ok()) << target.error();
        Scene s;
        s.root = Build::Object(nullptr, "Screen", {320, 480}, {640, 960});
        s.image = Build::MakeImage(s.root, "Spin", "btn_spin", {0, -200}, {160, 80});
        s.text = Build::MakeText(s.root, "Credit", "10,000", {0, 200}, {300, 60}, 28);
        h.Frame();
        const uint64_t before = target.Fingerprint(640, 960);
        c.apply(s);
        // A frame runs before each of the two fingerprints, so both describe a scene that has been
        // through an update.
        h.Frame();
        EXPECT_NE(target.Fingerprint(640, 960), before);
    }
}

TEST(StillFrames, ADifferentOutputSizeIsADifferentPicture) {
    Game game;
    Harness& h = game.h;
    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok()) << target.error();
    ASSERT_NE(h.Instantiate(paths::kLobby), nullptr);
    h.Frames(5);
    EXPECT_NE(target.Fingerprint(640, 960), target.Fingerprint(1280, 1920));
    // Asking twice without a frame between must give the same value; otherwise the inequality
    // above would prove nothing about size.
    EXPECT_EQ(target.Fingerprint(640, 960), target.Fingerprint(640, 960));
}

TEST(StillFrames, TheLobbyComesToRestSoTheWindowCanSleep) {
    Game game;
    Harness& h = game.h;
    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok()) << target.error();
    ASSERT_NE(h.Instantiate(paths::kLobby), nullptr);
    // Gives the lobby 180 frames to finish whatever moves when it opens, before the resting
    // fingerprint is taken.
    h.Frames(60 * 3);
    target.Render();
    // A blank screen would also stay still, so the test first makes sure that more than five
    // images were drawn. The counts come from the Render just before.
    ASSERT_GT(target.scene().LastFrameStats().images, 5) << "no lobby on screen";
    const uint64_t rest = target.Fingerprint(640, 960);
    int changes = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        h.Frame();
        // Each frame is compared with the resting picture, not with the frame before it. A change
        // at frame 100 that stays would add 200 by the end, and one that returns to rest still
        // counts for the frames it lasted.
        changes += target.Fingerprint(640, 960) != rest;
    }
    EXPECT_EQ(changes, 0) << "the lobby keeps changing its picture; the window would never sleep";
}

}  // namespace
