// The preference store of the browser build: the same keys and values as the
// desktop's, kept in the page's localStorage as one JSON object under one
// item, so that each Save replaces every value at once (a single setItem is
// all or nothing) and the values outlive a reload and a closed tab.
#pragma once

#include <memory>
#include <string>

#include "platform/PlayerPrefs.h"

class BrowserPreferenceStore : public MapPreferenceStore {
public:
    static constexpr const char* kItem = "vornfruit.prefs";

    // Loads what the page saved before. An item that is not a JSON object of
    // whole numbers and strings is kept aside under kItem + ".bad", logged as
    // an error, and the game starts from the defaults.
    static std::shared_ptr<BrowserPreferenceStore> Open();

    bool Save() override;

    // The JSON text of the values (what Save writes), ints as numbers.
    std::string ToJson() const;
};
