// localStorage-backed preferences: one JSON object under one item.
#include "backend/web/BrowserPreferenceStore.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/Log.h"

namespace {

// clang-format off
EM_JS(char*, vf_store_read, (const char* item), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(item)); } catch (e) { text = null; }
    if (text === null) return 0;
    var bytes = lengthBytesUTF8(text) + 1;
    var p = _malloc(bytes);
    stringToUTF8(text, p, bytes);
    return p;
});

// Writes the values, or returns the browser's reason for refusing ("" on success).
EM_JS(char*, vf_store_write, (const char* item, const char* json), {
    var why = "";
    try { window.localStorage.setItem(UTF8ToString(item), UTF8ToString(json)); } catch (e) { why = String(e); }
    var bytes = lengthBytesUTF8(why) + 1;
    var p = _malloc(bytes);
    stringToUTF8(why, p, bytes);
    return p;
});

// Parses the item into parallel lists the C++ side reads one by one:
// returns the count, or -1 when it is not an object of safe integers and strings.
EM_JS(int, vf_store_parse, (const char* json), {
    var obj;
    try { obj = JSON.parse(UTF8ToString(json)); } catch (e) { return -1; }
    if (obj === null || typeof obj !== "object" || Array.isArray(obj)) return -1;
    var keys = Object.keys(obj);
    for (var i = 0; i < keys.length; i++) {
        // One bad value rejects the whole item, so Open never loads half a set. Module.vfParsed is
        // assigned after this loop, so a -1 return leaves nothing for vf_store_parsed_done to
        // release.
        var v = obj[keys[i]];
        if (typeof v === "number") {
            // The value must fit a 32-bit int: 3000000000 is a whole number but would wrap to
            // -1294967296 when stored through HEAP32, so it is refused, as is 1.5.
            if (!Number.isInteger(v) || v < -2147483648 || v > 2147483647) return -1;
        } else if (typeof v !== "string") {
            return -1;
        }
    }
    Module.vfParsed = { keys: keys, obj: obj };
    return keys.length;
});

// Index i is a position in the key list vf_store_parse left in Module.vfParsed, so this works only
// between that call and vf_store_parsed_done. The buffer comes from _malloc and belongs to the
// caller, who hands it to Take.
EM_JS(char*, vf_store_parsed_key, (int i), {
    var k = Module.vfParsed.keys[i];
    var bytes = lengthBytesUTF8(k) + 1;
    var p = _malloc(bytes);
    stringToUTF8(k, p, bytes);
    return p;
});

// 1 with *out set for an int, 0 for a string (read with vf_store_parsed_text).
EM_JS(int, vf_store_parsed_is_int, (int i, int* out), {
    var v = Module.vfParsed.obj[Module.vfParsed.keys[i]];
    if (typeof v === "number") { HEAP32[out >> 2] = v; return 1; }
    return 0;
});

// Call only for an index where vf_store_parsed_is_int returned 0, because lengthBytesUTF8 needs a
// string.
EM_JS(char*, vf_store_parsed_text, (int i), {
    var v = Module.vfParsed.obj[Module.vfParsed.keys[i]];
    var bytes = lengthBytesUTF8(v) + 1;
    var p = _malloc(bytes);
    stringToUTF8(v, p, bytes);
    return p;
});

EM_JS(void, vf_store_parsed_done, (), { Module.vfParsed = null; });

EM_JS(void, vf_store_keep_bad, (const char* item, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text)); } catch (e) {}
});
// clang-format on

std::string Take(char* p) {
    // Null becomes an empty string, so Open has to test for a missing item before it calls this.
    // Otherwise the buffer is copied and freed, and the caller must not use the pointer again.
    if (!p) return "";
    std::string s(p);
    std::free(p);
    return s;
}

void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    // The bytes must be unsigned: as signed char, those of a non-ASCII UTF-8 character would be
    // negative, pass the test for values below 0x20 and be escaped as control characters.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* kHex = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace

std::shared_ptr<BrowserPreferenceStore> BrowserPreferenceStore::Open() {
    auto store = std::make_shared<BrowserPreferenceStore>();
    char* raw = vf_store_read(kItem);
    if (!raw) return store;
    const std::string text = Take(raw);
    const int n = vf_store_parse(text.c_str());
    if (n < 0) {
        // The item itself stays in place until a later Save overwrites it, which is why its text
        // is copied aside first.
        const std::string aside = std::string(kItem) + ".bad";
        vf_store_keep_bad(aside.c_str(), text.c_str());
        Log::Error(std::string("saved preferences in \"") + kItem + "\" are unreadable; kept as \"" + aside +
                   "\", starting from the defaults");
        return store;
    }
    for (int i = 0; i < n; ++i) {
        const std::string key = Take(vf_store_parsed_key(i));
        int value = 0;
        if (vf_store_parsed_is_int(i, &value)) {
            // Writing values_ directly leaves dirty_ alone, so loading by itself gives Save
            // nothing to write.
            store->values_[key] = value;
        } else {
            store->values_[key] = Take(vf_store_parsed_text(i));
        }
    }
    vf_store_parsed_done();
    return store;
}

std::string BrowserPreferenceStore::ToJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values_) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else {
            AppendJsonString(out, std::get<std::string>(value));
        }
    }
    out += '}';
    return out;
}

// dirty_ is emptied only once the browser has accepted the write, so after a refusal the next Save
// tries the full set again. With nothing dirty, storage is not touched and the result is true.
bool BrowserPreferenceStore::Save() {
    if (dirty_.empty()) return true;
    const std::string why = Take(vf_store_write(kItem, ToJson().c_str()));
    if (!why.empty()) {
        Log::Error("cannot save preferences in the browser: " + why);
        return false;
    }
    dirty_.clear();
    return true;
}
