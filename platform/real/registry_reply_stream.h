// The AT-SPI registry's list of event listeners, read from the raw bytes of a
// D-Bus connection as they come, in memory of a bounded size however long the
// list or its names: any client of the accessibility bus may register
// listeners under any name, and the registry hands every one to everyone.
// Pure code over bytes, so that it can be fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// One listener as the registry lists it: the listening client's bus name
// and the event's name, each cut to its first kKeptChars bytes.
struct ListedListener {
    std::string_view busName;
    bool busNameWhole;  // false: it went on beyond what is kept
    std::string_view event;
    bool eventWhole;
};

// Walks the D-Bus messages a connection brings (after its authentication),
// in chunks of any size, for the reply to one GetRegisteredEvents call: a
// method return whose REPLY_SERIAL is the call's, of signature a(ss). Each of
// its entries is handed on as it is read; any other message (the bus's
// greeting, its signals, calls to this client) is passed over in place. An
// error reply, another signature, or bytes that break the protocol's rules
// or its limits end the read unanswered: entries already handed on are then
// not to be used.
class RegistryReplyStream {
  public:
    // Enough for every bus name (255 at most) and for the parts of an event
    // name that tell what it listens for.
    static constexpr std::size_t kKeptChars = 256;
    // The D-Bus limits.
    static constexpr std::uint32_t kMaxMessage = 128u << 20;
    static constexpr std::uint32_t kMaxArray = 64u << 20;
    // A header longer than this is no reply of the registry's: the message
    // is passed over when it is no reply, and ends the read when it is one.
    static constexpr std::uint32_t kMaxHeader = 64u << 10;

    enum class State { Reading, Answered, Unanswered };
    using Listener = std::function<void(const ListedListener&)>;

    RegistryReplyStream(std::uint32_t callSerial, Listener heard);

    // Reads the next bytes; once answered or unanswered, the rest is ignored.
    State feed(std::string_view bytes);
    State state() const { return state_; }

  private:
    // How the bytes of the current step are taken.
    enum class Take { Collect, Skip, Zeros, Keep };
    // Where the walk stands: what the step now running reads.
    enum class Phase {
        FixedHeader,
        HeaderFields,
        OtherMessage,
        ArrayLength,
        ArrayStart,
        EntryStart,
        StringPadding,
        StringLength,
        StringBytes,
        StringEnd,
    };

    void step(Phase phase, Take take, std::size_t bytes);
    void advance();
    void startMessage();
    void headerRead();
    void fieldsRead();
    void entryOrEnd();
    void stringLength();
    void stringEnd();
    // A number of the bytes collected, `at` bytes from their start.
    std::uint32_t collected32(std::size_t at) const;
    void fail() { state_ = State::Unanswered; }

    const std::uint32_t callSerial_;
    const Listener heard_;
    State state_ = State::Reading;

    Phase phase_ = Phase::FixedHeader;
    Take take_ = Take::Collect;
    std::size_t want_ = 0;  // bytes the step still takes
    std::size_t at_ = 0;    // bytes of the current message read so far

    // The current message.
    std::string header_;  // its header, while it is collected (kMaxHeader at most)
    bool bigEndian_ = false;
    std::size_t bodyEnd_ = 0;  // where it ends

    // The reply's list.
    std::size_t arrayEnd_ = 0;
    bool eventNext_ = false;  // the string being read is the entry's second
    std::size_t stringSize_ = 0;
    std::string busName_;
    bool busNameWhole_ = true;
    std::string kept_;  // the string being read, as far as it is kept
};

// The bytes of a method call with no arguments, little-endian, with the
// NO_AUTO_START flag: asking never starts the service asked.
std::string methodCallMessage(std::uint32_t serial, std::string_view destination,
                              std::string_view object, std::string_view interface,
                              std::string_view member);

}  // namespace platform
