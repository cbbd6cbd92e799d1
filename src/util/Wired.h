// The references a screen component needs its template to wire, listed once
// by the component itself, so the builders' check and the template test need
// no list of their own.
#pragma once

#include <functional>

class Wired {
public:
    using Visit = std::function<void(const char* name, const void* ref)>;
    // Calls visit once per wired reference (once per element of a list).
    virtual void ForEachWired(const Visit& visit) const = 0;

protected:
    ~Wired() = default;
};
