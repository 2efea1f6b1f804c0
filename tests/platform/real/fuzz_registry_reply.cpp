// libFuzzer target for reading the registry's answer from raw bytes. The
// first byte sets a chunk size; the rest is what the bus sent. Whatever was
// sent, the read ends the same way, with the same entries, however the bytes
// are cut, and nothing handed on is longer than what is kept.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/real/registry_reply_stream.h"

namespace {

using platform::ListedListener;
using platform::RegistryReplyStream;

struct Read {
    RegistryReplyStream::State state;
    std::vector<std::string> heard;
};

Read readInChunks(std::string_view bytes, std::size_t chunk) {
    Read read{RegistryReplyStream::State::Reading, {}};
    RegistryReplyStream stream(2, [&](const ListedListener& listener) {
        if (listener.busName.size() > RegistryReplyStream::kKeptChars ||
            listener.event.size() > RegistryReplyStream::kKeptChars)
            std::abort();
        read.heard.emplace_back(std::string(listener.busName) + '\n' +
                                (listener.busNameWhole ? "w" : "c") + std::string(listener.event) +
                                (listener.eventWhole ? "w" : "c"));
    });
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        read.state = stream.feed(bytes.substr(at, chunk));
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t chunk = data[0] % 64 + 1;
    const Read whole = readInChunks(bytes, bytes.size() + 1);
    const Read cut = readInChunks(bytes, chunk);
    if (whole.state != cut.state || whole.heard != cut.heard) std::abort();
    return 0;
}
