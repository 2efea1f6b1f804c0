#include "platform/core/wav_cache.h"

namespace platform {

std::shared_ptr<const DecodedSound> WavCache::load(const std::string& path) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (const auto found = sounds_.find(path); found != sounds_.end()) return found->second;
    }
    // Decode without the lock so other loads go on meanwhile; if two threads
    // decode the same file at once, the first to finish is kept.
    auto decoded = std::make_shared<const DecodedSound>(loadWav(path));
    std::lock_guard<std::mutex> guard(mutex_);
    return sounds_.try_emplace(path, std::move(decoded)).first->second;
}

std::size_t WavCache::size() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return sounds_.size();
}

}  // namespace platform
