// sprite.h: a named picture; the model keeps only its name, the renderer loads it.
#pragma once

#include <string>

namespace platform {

struct Sprite {
    std::string assetName;
    bool empty() const { return assetName.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace platform
