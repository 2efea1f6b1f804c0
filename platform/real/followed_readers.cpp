/*
 * Keeps a map from bus name to GLib watch id in step with the latest list: listed() drops the
 * names no longer in it and then adds the new ones, while went() drops a single name between
 * lists.
 */
#include "platform/real/followed_readers.h"

#include <algorithm>

namespace platform {

namespace {

bool among(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool FollowedReaders::listed(const std::vector<std::string>& names, bool othersToo) {
    for (auto it = followed_.begin(); it != followed_.end();) {
        if (among(names, it->first)) {
            ++it;
        } else {
            g_bus_unwatch_name(it->second);
            it = followed_.erase(it);
        }
    }
    // A name already in the map keeps its watch, and one listed twice is followed once.
    for (const std::string& name : names) {
        if (!followed_.count(name)) followed_[name] = follow_(name);
    }
    othersToo_ = othersToo;
    return anyLeft();
}

bool FollowedReaders::went(const std::string& name) {
    const auto it = followed_.find(name);
    if (it == followed_.end()) return false;
    g_bus_unwatch_name(it->second);
    followed_.erase(it);
    return true;
}

}  // namespace platform
