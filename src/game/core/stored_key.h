// stored_key.h: how indexed keys of the persistent store are spelled.
//
// An indexed key is a fixed prefix followed by the index in decimal, with no leading zeros and no
// separator beyond what the prefix holds: ("D_GunBtns_", 3) is "D_GunBtns_3", ("Daily_Rewards", 0)
// is "Daily_Rewards0". Item-name keys (an item's Name followed by its index) follow the same rule.
// The store is never asked whether a key exists and no key is ever deleted: a value not yet set is
// recognised by the default its reader passes.
#pragma once

#include <string>
#include <string_view>

namespace game::core {

/// `prefix` followed by `index` in decimal.
inline std::string IndexedKey(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

}  // namespace game::core
