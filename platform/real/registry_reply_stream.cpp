/*
 * Walks a D-Bus byte stream as a chain of small steps, holding no more than one header and two cut
 * strings, and also builds the calls that ask. feed() gives the running step its bytes; when none
 * are wanted any more, advance() judges what came in and sets the next step. headerRead() and
 * fieldsRead() tell the awaited reply from messages to pass over, and the later phases loop over
 * the list's entries, handing each to heard_. Positions (at_, arrayEnd_, bodyEnd_) count from the
 * current message's start, as D-Bus alignment does. fail() only sets state_, which feed() sees on
 * its next turn.
 */
#include "platform/real/registry_reply_stream.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr char kLittleEndian = 'l';
constexpr char kBigEndian = 'B';
constexpr std::uint8_t kMethodReturn = 2;
constexpr std::uint8_t kError = 3;
constexpr std::uint8_t kReplySerialField = 5;
constexpr std::uint8_t kSignatureField = 8;
// The body's length is at offset 4, the serial at 8 and the length of the header fields at 12.
constexpr std::size_t kFixedHeader = 16;
// Containers nested deeper than the D-Bus limits (32 arrays, 32 structs)
// are none a message may hold.
constexpr int kMaxDepth = 64;

// From 13 to a multiple of 8 is (8 - 5) % 8 = 3; the outer remainder turns a full 8 into 0 when
// `at` is aligned already.
std::size_t padding(std::size_t at, std::size_t to) {
    return (to - at % to) % to;
}

std::uint32_t read32(const char* bytes, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The unsigned cast keeps a byte of 0x80 or more from spreading its sign into the higher
        // bits.
        const auto byte = static_cast<unsigned char>(bytes[bigEndian ? i : 3 - i]);
        value = value << 8 | byte;
    }
    return value;
}

std::size_t alignmentOf(char type) {
    switch (type) {
        case 'n':
        case 'q':
            return 2;
        case 'b':
        case 'i':
        case 'u':
        case 'h':
        case 's':
        case 'o':
        case 'a':
            return 4;
        case 'x':
        case 't':
        case 'd':
        case '(':
        case '{':
            return 8;
        // Bytes, signatures and variants: the last two begin with a one-byte length.
        default:
            return 1;
    }
}

// The length of the one complete type that starts at `at`; 0 when there is
// none.
std::size_t completeType(std::string_view signature, std::size_t at, int depth = 0) {
    // The depth bound ends the recursion on a long run of 'a's or opening brackets.
    if (at >= signature.size() || depth > kMaxDepth) return 0;
    const char type = signature[at];
    if (type == 'a') {
        // In "a(ss)" the element "(ss)" measures 4, so the whole type measures 5.
        const std::size_t element = completeType(signature, at + 1, depth + 1);
        return element ? element + 1 : 0;
    }
    if (type == '(' || type == '{') {
        const char close = type == '(' ? ')' : '}';
        std::size_t next = at + 1;
        while (next < signature.size() && signature[next] != close) {
            const std::size_t member = completeType(signature, next, depth + 1);
            if (!member) return 0;
            next += member;
        }
        // Either the closing bracket is missing or nothing stands between the brackets; neither is
        // a type.
        if (next >= signature.size() || next == at + 1) return 0;
        return next + 1 - at;
    }
    return std::string_view("ybnqiuxtdsogvh").find(type) != std::string_view::npos ? 1 : 0;
}

// The header fields, read where the header was collected: positions count
// from the message's start, as its alignment does.
class FieldReader {
  public:
    FieldReader(std::string_view bytes, bool bigEndian, std::size_t at)
        : bytes_(bytes), bigEndian_(bigEndian), at_(at) {}

    std::size_t at() const { return at_; }

    bool align(std::size_t to) {
        const std::size_t pad = padding(at_, to);
        // Checked before the loop, which reads the padding; at_ moves only if all of it is zero.
        if (!has(pad)) return false;
        for (std::size_t i = 0; i < pad; ++i) {
            if (bytes_[at_ + i] != 0) return false;
        }
        at_ += pad;
        return true;
    }
    bool byte(std::uint8_t& value) {
        if (!has(1)) return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool u32(std::uint32_t& value) {
        if (!align(4) || !has(4)) return false;
        value = read32(bytes_.data() + at_, bigEndian_);
        at_ += 4;
        return true;
    }
    bool string(std::string_view& value) {
        std::uint32_t size = 0;
        return u32(size) && ended(size, value);
    }
    // A signature's length is a single unaligned byte, where a string's is a 32-bit number that
    // u32() aligns first.
    bool signature(std::string_view& value) {
        std::uint8_t size = 0;
        return byte(size) && ended(size, value);
    }

    // Passes over one value of the complete type `type`.
    bool skip(std::string_view type, int depth = 0) {
        // An empty type does get this far: completeType() gives 0 for it, which equals its size.
        // It must be refused before type[0] is read.
        if (type.empty() || depth > kMaxDepth) return false;
        std::string_view text;
        switch (type[0]) {
            case 'y':
                return skipBytes(1);
            case 'n':
            case 'q':
                return align(2) && skipBytes(2);
            case 'b':
            case 'i':
            case 'u':
            case 'h':
                return align(4) && skipBytes(4);
            case 'x':
            case 't':
            case 'd':
                return align(8) && skipBytes(8);
            case 's':
            case 'o':
                return string(text);
            case 'g':
                return signature(text);
            case 'v':
                // The signature comes with the value, so it is checked here to be one complete
                // type. The depth bounds variants within variants, which no outer signature
                // reveals.
                return signature(text) && completeType(text, 0) == text.size() &&
                       skip(text, depth + 1);
            case 'a': {
                // The array's length leaves out the padding before its first element, which is
                // there even when the array is empty. The elements are jumped as one block,
                // unparsed.
                std::uint32_t size = 0;
                return u32(size) && size <= RegistryReplyStream::kMaxArray &&
                       align(alignmentOf(type[1])) && skipBytes(size);
            }
            default:  // a struct or a dict entry: its members in turn
                if (!align(8)) return false;
                // Visits what lies between the brackets: in "(su)" the members at 1 and 2,
                // stopping before the bracket at 3.
                for (std::size_t member = 1; member + 1 < type.size();) {
                    const std::size_t length = completeType(type, member);
                    if (!length || !skip(type.substr(member, length), depth + 1)) return false;
                    member += length;
                }
                return true;
        }
    }

  private:
    // at_ never passes the end, so the subtraction cannot wrap, while at_ + count could for a huge
    // count.
    bool has(std::size_t count) const { return count <= bytes_.size() - at_; }
    bool skipBytes(std::size_t count) {
        if (!has(count)) return false;
        at_ += count;
        return true;
    }
    // `size` bytes and their terminating NUL.
    bool ended(std::size_t size, std::string_view& value) {
        // Where size_t has 32 bits, a size of 0xffffffff would make size + 1 wrap to 0, so the
        // size is tested by itself first.
        if (!has(size) || !has(size + 1) || bytes_[at_ + size] != 0) return false;
        // A view into the collected header, good only until that header is cleared.
        value = bytes_.substr(at_, size);
        at_ += size + 1;
        return true;
    }

    std::string_view bytes_;
    bool bigEndian_;
    std::size_t at_;
};

void put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
}

// Aligns by the string's own length, so `bytes` must hold the message from its first byte.
void padTo(std::string& bytes, std::size_t to) {
    bytes.append(padding(bytes.size(), to), '\0');
}

}  // namespace

RegistryReplyStream::RegistryReplyStream(std::uint32_t callSerial, Listener heard)
    : callSerial_(callSerial), heard_(std::move(heard)) {
    header_.reserve(kFixedHeader);
    kept_.reserve(kKeptChars);
    busName_.reserve(kKeptChars);
    startMessage();
}

RegistryReplyStream::State RegistryReplyStream::feed(std::string_view bytes) {
    // Finished steps are acted on before the input is found empty, so the answer comes from the
    // same call that brought the last byte. Steps of zero bytes, such as an empty string or no
    // padding, pass here too.
    for (;;) {
        while (state_ == State::Reading && want_ == 0) advance();
        if (state_ != State::Reading || bytes.empty()) return state_;
        const std::size_t count = std::min(want_, bytes.size());
        const std::string_view chunk = bytes.substr(0, count);
        switch (take_) {
            case Take::Collect:
                header_.append(chunk);
                break;
            case Take::Skip:
                break;
            case Take::Zeros:
                if (chunk.find_first_not_of('\0') != std::string_view::npos) fail();
                break;
            case Take::Keep:
                // Once kept_ is full the rest is counted but dropped: a string of 300 bytes coming
                // as 200 and 100 keeps 200, then 56.
                kept_.append(chunk.substr(0, kKeptChars - std::min(kKeptChars, kept_.size())));
                break;
        }
        want_ -= count;
        at_ += count;
        bytes.remove_prefix(count);
    }
}

void RegistryReplyStream::step(Phase phase, Take take, std::size_t bytes) {
    phase_ = phase;
    take_ = take;
    want_ = bytes;
    // The header fields are added behind the fixed 16 bytes, so that offsets in header_ stay
    // offsets in the message. Other collecting steps start afresh and find their bytes at 0.
    if (take == Take::Collect && phase != Phase::HeaderFields) header_.clear();
}

// The step that ran has taken all its bytes: what they say, and the next one.
void RegistryReplyStream::advance() {
    switch (phase_) {
        case Phase::FixedHeader:
            return headerRead();
        case Phase::HeaderFields:
            return fieldsRead();
        case Phase::OtherMessage:
            return startMessage();
        case Phase::ArrayLength: {
            const std::uint32_t size = collected32(0);
            if (size > kMaxArray) return fail();
            arrayEnd_ = size;  // from where the first entry starts
            // The body starts on a multiple of 8 and the length took 4 bytes, so 4 bytes of
            // padding follow, even before an empty list.
            return step(Phase::ArrayStart, Take::Zeros, padding(at_, 8));
        }
        case Phase::ArrayStart:
            // Turns the length into an end position. A body too short for the length and its
            // padding fails here as well, at_ being past bodyEnd_ by then.
            arrayEnd_ += at_;
            if (arrayEnd_ > bodyEnd_) return fail();
            return entryOrEnd();
        case Phase::EntryStart:
            eventNext_ = false;
            return stringLength();
        case Phase::StringPadding:
            return step(Phase::StringLength, Take::Collect, 4);
        case Phase::StringLength: {
            const std::uint32_t size = collected32(0);
            // Equality fails too: with 10 bytes left, the longest string is 9. This keeps at_ from
            // ever passing arrayEnd_ within an entry.
            if (size >= arrayEnd_ - at_) return fail();  // its bytes and their NUL
            stringSize_ = size;
            kept_.clear();
            return step(Phase::StringBytes, Take::Keep, size);
        }
        case Phase::StringBytes:
            return step(Phase::StringEnd, Take::Collect, 1);
        case Phase::StringEnd:
            return stringEnd();
    }
}

void RegistryReplyStream::startMessage() {
    at_ = 0;
    step(Phase::FixedHeader, Take::Collect, kFixedHeader);
}

void RegistryReplyStream::headerRead() {
    const char order = header_[0];
    const auto type = static_cast<std::uint8_t>(header_[1]);
    if ((order != kLittleEndian && order != kBigEndian) || type == 0 || header_[3] != 1)
        return fail();
    // Must be set before the first collected32(), which reads by it.
    bigEndian_ = order == kBigEndian;
    // Kept in 64 bits so that adding the header cannot wrap before the sum is compared with the
    // limit.
    const std::uint64_t body = collected32(4);
    const std::uint32_t fields = collected32(12);
    if (collected32(8) == 0 || fields > kMaxArray) return fail();
    // Fields of 109 bytes end the header at 16 + 109 + 3 = 128; padding the fields alone is
    // enough, as 16 is a multiple of 8.
    const std::uint64_t headerEnd = kFixedHeader + fields + padding(fields, 8);
    if (headerEnd + body > kMaxMessage) return fail();
    bodyEnd_ = static_cast<std::size_t>(headerEnd + body);
    const bool reply = type == kMethodReturn || type == kError;
    if (headerEnd <= kMaxHeader) {
        header_.reserve(static_cast<std::size_t>(headerEnd));
        return step(Phase::HeaderFields, Take::Collect, static_cast<std::size_t>(headerEnd) - at_);
    }
    if (reply) return fail();
    step(Phase::OtherMessage, Take::Skip, bodyEnd_ - at_);
}

// The header is in whole: whether this is the reply, and of what kind.
void RegistryReplyStream::fieldsRead() {
    const std::size_t fieldsEnd = kFixedHeader + collected32(12);
    FieldReader fields(header_, bigEndian_, kFixedHeader);
    std::uint32_t replySerial = 0;
    std::string_view signature;
    while (fields.at() < fieldsEnd) {
        std::uint8_t code = 0;
        std::string_view type;
        if (!fields.align(8) || !fields.byte(code) || !fields.signature(type) ||
            completeType(type, 0) != type.size())
            return fail();
        // A known code with another type is passed over like an unknown field, leaving replySerial
        // at 0, which is no valid serial. If a field is repeated, the last one counts.
        const bool read = code == kReplySerialField && type == "u" ? fields.u32(replySerial)
                          : code == kSignatureField && type == "g" ? fields.signature(signature)
                                                                   : fields.skip(type);
        if (!read) return fail();
    }
    // Catches a last field that ran on into the closing padding, then checks that this padding is
    // zero and ends the header exactly.
    if (fields.at() != fieldsEnd || !fields.align(8) || fields.at() != header_.size())
        return fail();
    const auto type = static_cast<std::uint8_t>(header_[1]);
    const bool ours = (type == kMethodReturn || type == kError) && replySerial == callSerial_;
    if (!ours) return step(Phase::OtherMessage, Take::Skip, bodyEnd_ - at_);
    // The signature points into header_, so it is compared before the next step clears that.
    if (type == kError || signature != "a(ss)") return fail();
    step(Phase::ArrayLength, Take::Collect, 4);
}

void RegistryReplyStream::entryOrEnd() {
    if (at_ == arrayEnd_) {
        // The list must fill the body exactly; bytes left over make the reply a broken one.
        if (at_ == bodyEnd_) {
            state_ = State::Answered;
        } else {
            fail();
        }
        return;
    }
    const std::size_t pad = padding(at_, 8);
    // Padding must lead to another entry: with at_ at 45 and the list's end at 48, the 3 bytes
    // left are all padding, and the read fails.
    if (pad >= arrayEnd_ - at_) return fail();
    step(Phase::EntryStart, Take::Zeros, pad);
}

// A string's length, once aligned to it (the padding must be zero).
void RegistryReplyStream::stringLength() {
    // Needed for an entry's second string: a name of 4 bytes in an entry at 64 ends at 73, so 3
    // zeros come before the next length at 76.
    const std::size_t pad = padding(at_, 4);
    if (arrayEnd_ - at_ < pad + 4) return fail();
    if (pad) return step(Phase::StringPadding, Take::Zeros, pad);
    step(Phase::StringLength, Take::Collect, 4);
}

void RegistryReplyStream::stringEnd() {
    if (header_[0] != '\0') return fail();
    const bool whole = stringSize_ <= kKeptChars;
    if (!eventNext_) {
        // Copied, because kept_ is cleared for the event's name that follows.
        busName_ = kept_;
        busNameWhole_ = whole;
        eventNext_ = true;
        return stringLength();
    }
    // The views point into buffers the next entry overwrites, so the listener must copy what it
    // wants to keep. The list's end is still unchecked at this point.
    heard_({busName_, busNameWhole_, kept_, whole});
    entryOrEnd();
}

std::uint32_t RegistryReplyStream::collected32(std::size_t at) const {
    return read32(header_.data() + at, bigEndian_);
}

std::string methodCallMessage(std::uint32_t serial, std::string_view destination,
                              std::string_view object, std::string_view interface,
                              std::string_view member) {
    constexpr char kMethodCall = 1;
    constexpr char kNoAutoStart = 2;
    std::string bytes{kLittleEndian, kMethodCall, kNoAutoStart, 1};
    put32(bytes, 0);  // no body
    put32(bytes, serial);
    put32(bytes, 0);  // the fields' length, set below
    // A field's code is its place here counted from 1; the two empty places stand for codes not
    // sent, which puts the destination at 6.
    const std::pair<char, std::string_view> fields[] = {
        {'o', object}, {'s', interface}, {'s', member}, {'\0', {}}, {'\0', {}}, {'s', destination}};
    for (std::size_t code = 1; code <= std::size(fields); ++code) {
        const auto& [type, value] = fields[code - 1];
        if (!type) continue;
        padTo(bytes, 8);
        // The code, then a variant's signature: its length, the type and a NUL. These 4 bytes
        // after a multiple of 8 leave the 32-bit length aligned.
        bytes += {static_cast<char>(code), 1, type, 0};
        put32(bytes, static_cast<std::uint32_t>(value.size()));
        bytes.append(value);
        bytes += '\0';
    }
    // Taken before the final padding, which the fields' length does not count though the header
    // must end on a multiple of 8.
    const auto fieldsSize = static_cast<std::uint32_t>(bytes.size() - kFixedHeader);
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<char>(fieldsSize >> (8 * i) & 0xff);
    padTo(bytes, 8);
    return bytes;
}

}  // namespace platform
