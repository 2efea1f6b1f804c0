// The bus names of the clients the registry lists as listening for focus
// moves, followed on the accessibility bus: a reader's end is heard at once,
// before the registry has even noticed it.
#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// How many listening clients are followed; the registry's answers tell
// about any others.
constexpr std::size_t kFollowedReaders = 8;

class FollowedReaders {
  public:
    // Starts following a name on the bus: the id of GLib's watch of it.
    using Follow = std::function<guint(const std::string& name)>;
    explicit FollowedReaders(Follow follow) : follow_(std::move(follow)) {}
    FollowedReaders(const FollowedReaders&) = delete;
    FollowedReaders& operator=(const FollowedReaders&) = delete;

    // The registry's latest list: these names are followed and no others.
    // `othersToo`: more listen than are named. Whether any client listens,
    // as far as is known.
    bool listed(const std::vector<std::string>& names, bool othersToo);
    // A followed client left the bus: whether it was one followed. (A
    // later list that still names it follows it again; its watch then says
    // at once that it is gone.)
    bool went(const std::string& name);
    // Whether any client is still known to listen.
    bool anyLeft() const { return !followed_.empty() || othersToo_; }
    bool followsAny() const { return !followed_.empty(); }

  private:
    const Follow follow_;
    std::map<std::string, guint> followed_;
    bool othersToo_ = false;
};

}  // namespace platform
