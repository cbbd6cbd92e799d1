// Every character the game can show has a glyph in the font the SDL front end
// finds: the font covers Traditional Chinese, and every non-ASCII character of
// every string literal in the game's sources (screen texts, messages, the
// shortcut table) is in it, so no text shows missing-glyph boxes.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "backend/sdl/TextRenderer.h"
#include "content/Shortcuts.h"

namespace {

class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(GlyphTest, FontconfigFindsAFontCoveringTraditionalChinese) {
    const FontMatch font = FindGameFont();
    ASSERT_FALSE(font.file.empty());
    EXPECT_TRUE(font.coversTraditionalChinese) << font.file << " (" << font.family << ")";
    TextRenderer texts(nullptr);
    EXPECT_TRUE(texts.MissingGlyphs("旋轉 停止 賠率表 你贏了 !! 金幣 0123456789,+").empty());
    // A character no font here has: the check must be able to fail.
    EXPECT_EQ(texts.MissingGlyphs("a\U000E01EFb").size(), 1u);
}

// The string literals of a C++ source, with their line numbers (plain "..."
// literals; escapes left as written, which keeps non-ASCII bytes intact).
std::vector<std::pair<int, std::string>> Literals(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            ++line;
            continue;
        }
        if (c == '\'') {  // skip character literals such as '"'
            i += (i + 1 < text.size() && text[i + 1] == '\\') ? 3 : 2;
            continue;
        }
        if (c != '"') continue;
        std::string lit;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) lit += text[i++];
            if (text[i] == '\n') ++line;
            lit += text[i];
        }
        out.emplace_back(line, lit);
    }
    return out;
}

TEST_F(GlyphTest, EveryCharacterInTheGameSourcesHasAGlyph) {
    TextRenderer texts(nullptr);
    std::map<uint32_t, std::string> missing;  // code point -> where
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VF_SOURCE_DIR) + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& [line, lit] : Literals(text.str())) {
            bool wide = false;
            for (unsigned char ch : lit) wide |= ch >= 0x80;
            if (!wide) continue;
            ++checked;
            for (uint32_t cp : texts.MissingGlyphs(lit)) {
                missing.emplace(cp, entry.path().lexically_relative(VF_SOURCE_DIR).string() + ":" +
                                        std::to_string(line) + " \"" + lit + "\"");
            }
        }
    }
    EXPECT_GT(checked, 20) << "found almost no Chinese texts in the sources";
    for (const auto& [cp, where] : missing) ADD_FAILURE() << "no glyph for U+" << std::hex << cp << " in " << where;
}

TEST_F(GlyphTest, ShortcutDescriptionsHaveTheirGlyphs) {
    TextRenderer texts(nullptr);
    for (const Shortcut& s : Shortcuts::Table()) {
        EXPECT_TRUE(texts.MissingGlyphs(s.zh).empty()) << s.key;
        EXPECT_TRUE(texts.MissingGlyphs(s.en).empty()) << s.key;
    }
}

}  // namespace
