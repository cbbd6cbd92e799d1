// Screen templates by resource path. A builder is a plain function that
// populates a fresh root object (named after the path's last segment) with
// children and components and wires their reference fields. Awake runs on the
// whole tree after the builder returns.
#pragma once

#include <functional>
#include <string>
#include <vector>

class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    static void Register(const std::string& path, Builder builder);
    static bool Has(const std::string& path);
    static std::vector<std::string> Paths();

    // Builds the template under parent (nullptr: a scene root). An unknown
    // path logs an error line naming it and returns nullptr.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    static void Clear();
};
