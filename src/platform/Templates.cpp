// Template registry.
#include "platform/Templates.h"

#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
// Keeps builders in one map by path and runs the matching one on a new root object between the
// engine's BeginBuild and EndBuild. The map is a function-local static, so it is ready for a
// Register call made during static initialisation.
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> registry;
    return registry;
}
}  // namespace

// Registering a path again replaces its earlier builder.
void Templates::Register(const std::string& path, Builder builder) {
    Registry()[path] = std::move(builder);
}

bool Templates::Has(const std::string& path) {
    return Registry().count(path) != 0;
}

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> out;
    for (const auto& [path, builder] : Registry()) out.push_back(path);
    return out;
}

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Templates: no template at resource path \"" + path + "\"");
        return nullptr;
    }
    // "ui/Shop" names the root "Shop"; a path without a slash is used whole.
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Engine& engine = Engine::Instance();
    engine.BeginBuild();
    GameObject* root = engine.CreateObject(name, parent);
    // The builder runs in place from the registry, so it must not call Clear.
    it->second(*root);
    engine.EndBuild();
    return root;
}

void Templates::Clear() {
    Registry().clear();
}
