// Decoded sound files kept by path, so that loading a file already decoded
// never reads the disk again; buffers share the decoded samples read-only.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/wav_loader.h"

namespace platform {

class WavCache {
  public:
    // The decoded file at `path`, decoded on first use. Throws SoundError
    // naming the path; a failed load is not remembered, so a file that
    // appears or is repaired later loads then. Safe from any thread.
    std::shared_ptr<const DecodedSound> load(const std::string& path);
    std::size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const DecodedSound>> sounds_;
};

}  // namespace platform
