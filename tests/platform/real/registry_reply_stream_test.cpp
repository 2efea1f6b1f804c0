// The registry's answer read from raw bytes: messages made by GDBus itself
// (both byte orders), cut anywhere, among the bus's other messages; names
// longer than what is kept; error replies, other signatures, broken bytes.
#include "platform/real/registry_reply_stream.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/real/focus_listeners.h"

using platform::ListedListener;
using platform::RegistryReplyStream;
using State = RegistryReplyStream::State;

namespace {

constexpr guint32 kCall = 2;

struct Heard {
    std::string busName;
    bool busNameWhole;
    std::string event;
    bool eventWhole;
    bool operator==(const Heard&) const = default;
};

std::string bytesOf(GDBusMessage* message, GDBusMessageByteOrder order) {
    g_dbus_message_set_byte_order(message, order);
    gsize size = 0;
    guchar* blob = g_dbus_message_to_blob(message, &size, G_DBUS_CAPABILITY_FLAGS_NONE, nullptr);
    std::string bytes(reinterpret_cast<const char*>(blob), size);
    g_free(blob);
    g_object_unref(message);
    return bytes;
}

// A reply to call `serial` from the registry's unique name.
GDBusMessage* replyTo(guint32 serial, GVariant* body, const char* error = nullptr) {
    GDBusMessage* message = g_dbus_message_new();
    g_dbus_message_set_message_type(
        message, error ? G_DBUS_MESSAGE_TYPE_ERROR : G_DBUS_MESSAGE_TYPE_METHOD_RETURN);
    g_dbus_message_set_reply_serial(message, serial);
    g_dbus_message_set_serial(message, 7);
    g_dbus_message_set_sender(message, ":1.3");
    g_dbus_message_set_destination(message, ":1.42");
    if (error) g_dbus_message_set_error_name(message, error);
    if (body) g_dbus_message_set_body(message, body);
    return message;
}

GVariant* listeners(const std::vector<std::pair<std::string, std::string>>& entries) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (const auto& [name, event] : entries)
        g_variant_builder_add(&builder, "(ss)", name.c_str(), event.c_str());
    return g_variant_new("(a(ss))", &builder);
}

std::string answer(const std::vector<std::pair<std::string, std::string>>& entries,
                   GDBusMessageByteOrder order = G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN) {
    return bytesOf(replyTo(kCall, listeners(entries)), order);
}

// What a bus sends a new client before the answer: the reply to its Hello,
// its NameAcquired signal, and a call from another client.
std::string busChatter(GDBusMessageByteOrder order) {
    std::string bytes = bytesOf(replyTo(1, g_variant_new("(s)", ":1.42")), order);
    GDBusMessage* acquired =
        g_dbus_message_new_signal("/org/freedesktop/DBus", "org.freedesktop.DBus", "NameAcquired");
    g_dbus_message_set_serial(acquired, 2);
    g_dbus_message_set_body(acquired, g_variant_new("(s)", ":1.42"));
    bytes += bytesOf(acquired, order);
    GDBusMessage* call =
        g_dbus_message_new_method_call(":1.9", "/x", "org.example.Peer", "Anything");
    g_dbus_message_set_serial(call, 2);  // the same serial as ours, in another space
    g_dbus_message_set_body(call, listeners({{":1.9", "Focus::"}}));
    bytes += bytesOf(call, order);
    return bytes;
}

struct Read {
    State state;
    std::vector<Heard> heard;
};

// The bytes fed in chunks of `chunk` bytes (0: whole).
Read readInChunks(const std::string& bytes, std::size_t chunk = 0) {
    Read read{State::Reading, {}};
    RegistryReplyStream stream(kCall, [&](const ListedListener& listener) {
        read.heard.push_back({std::string(listener.busName), listener.busNameWhole,
                              std::string(listener.event), listener.eventWhole});
    });
    if (chunk == 0) chunk = bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        read.state = stream.feed(std::string_view(bytes).substr(at, chunk));
    return read;
}

const std::vector<std::pair<std::string, std::string>> kOrdinary = {
    {":1.7", "Object:StateChanged:Focused"},
    {":1.7", "Window:Activate:"},
    {":1.12", ""},
    {":1.7", "Object:TextCaretMoved:"},
};

std::vector<Heard> asHeard(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<Heard> heard;
    for (const auto& [name, event] : entries) heard.push_back({name, true, event, true});
    return heard;
}

TEST(RegistryReplyStream, ReadsTheAnswerCutAnywhereInEitherByteOrder) {
    for (const auto order :
         {G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN, G_DBUS_MESSAGE_BYTE_ORDER_BIG_ENDIAN}) {
        const std::string bytes = busChatter(order) + answer(kOrdinary, order);
        for (std::size_t split = 0; split <= bytes.size(); ++split) {
            Read read{State::Reading, {}};
            RegistryReplyStream stream(kCall, [&](const ListedListener& listener) {
                read.heard.push_back({std::string(listener.busName), listener.busNameWhole,
                                      std::string(listener.event), listener.eventWhole});
            });
            stream.feed(std::string_view(bytes).substr(0, split));
            read.state = stream.feed(std::string_view(bytes).substr(split));
            ASSERT_EQ(read.state, State::Answered) << "split at " << split;
            EXPECT_EQ(read.heard, asHeard(kOrdinary)) << "split at " << split;
        }
        const Read byByte = readInChunks(bytes, 1);
        EXPECT_EQ(byByte.state, State::Answered);
        EXPECT_EQ(byByte.heard, asHeard(kOrdinary));
    }
}

TEST(RegistryReplyStream, AnEmptyListIsAnAnswer) {
    const Read read = readInChunks(answer({}));
    EXPECT_EQ(read.state, State::Answered);
    EXPECT_TRUE(read.heard.empty());
}

TEST(RegistryReplyStream, AnAnswerCutShortIsNoneYet) {
    const std::string bytes = answer(kOrdinary);
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(readInChunks(bytes.substr(0, size)).state, State::Reading) << size;
}

// Names longer than what is kept are cut, and read no further; what is kept
// of an event name still tells what it listens for.
TEST(RegistryReplyStream, LongNamesAreCutToWhatIsKept) {
    const std::size_t kept = RegistryReplyStream::kKeptChars;
    const std::string longName = ":1." + std::string(300, '9');
    const std::string longEvent = "Object:StateChanged:Focused" + std::string(1 << 20, ':');
    const std::string longOther = "Object:StateChanged:Selected" + std::string(1 << 20, 'x');
    const Read read = readInChunks(
        answer({{longName, longEvent}, {":1.5", longOther}, {":1.6", std::string(kept, 'a')}}),
        4096);
    ASSERT_EQ(read.state, State::Answered);
    ASSERT_EQ(read.heard.size(), 3u);
    EXPECT_EQ(read.heard[0].busName, longName.substr(0, kept));
    EXPECT_FALSE(read.heard[0].busNameWhole);
    EXPECT_EQ(read.heard[0].event, longEvent.substr(0, kept));
    EXPECT_FALSE(read.heard[0].eventWhole);
    EXPECT_TRUE(platform::hearsFocusMoves(read.heard[0].event));
    EXPECT_FALSE(platform::hearsFocusMoves(read.heard[1].event));
    EXPECT_TRUE(read.heard[2].eventWhole) << "a name of exactly what is kept is whole";
}

// Anything but the list, in answer to the call, leaves it unanswered; and a
// list in answer to another call is not the answer.
TEST(RegistryReplyStream, AnswersOfAnotherKindAreNone) {
    struct Case {
        const char* what;
        std::string bytes;
        State state;
    };
    const Case cases[] = {
        {"an error",
         bytesOf(replyTo(kCall, g_variant_new("(s)", "no"),
                         "org.freedesktop.DBus.Error.ServiceUnknown"),
                 G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN),
         State::Unanswered},
        {"an error carrying a list",
         bytesOf(replyTo(kCall, listeners(kOrdinary), "org.example.Error.Failed"),
                 G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN),
         State::Unanswered},
        {"another signature",
         bytesOf(replyTo(kCall, g_variant_new("(as)", nullptr)),
                 G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN),
         State::Unanswered},
        {"no body", bytesOf(replyTo(kCall, nullptr), G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN),
         State::Unanswered},
        {"another call's answer",
         bytesOf(replyTo(kCall + 1, listeners(kOrdinary)), G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN),
         State::Reading},
    };
    for (const Case& c : cases) {
        const Read read = readInChunks(c.bytes);
        EXPECT_EQ(read.state, c.state) << c.what;
        EXPECT_TRUE(read.heard.empty() || c.state == State::Unanswered) << c.what;
    }
}

void put32At(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

std::uint32_t get32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A little-endian message's body grown by `extra` zero bytes at its end, and
// its list (the body's first value) by `inList` of them.
std::string grown(std::string bytes, std::uint32_t extra, std::uint32_t inList) {
    const std::size_t body = bytes.size() - get32At(bytes, 4);
    put32At(bytes, 4, get32At(bytes, 4) + extra);
    put32At(bytes, body, get32At(bytes, body) + inList);
    return bytes.append(extra, '\0');
}

// The reply to our call around `body`, with a header made by hand: its last
// field ends at byte 35, short of the padding to 40, which GDBus's own order
// of the fields does not promise.
std::string withHandMadeHeader(const std::string& body) {
    std::string bytes{'l', 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put32At(bytes, 4, static_cast<std::uint32_t>(body.size()));
    put32At(bytes, 8, 7);
    put32At(bytes, 12, 19);
    bytes += {5, 1, 'u', 0, 0, 0, 0, 0};  // the reply serial
    put32At(bytes, 20, kCall);
    bytes += {8, 1, 'g', 0, 5};  // the signature
    bytes += std::string_view("a(ss)\0", 6);
    return bytes + std::string(5, '\0') + body;
}

// A reply to our call whose header is longer than any the registry sends.
std::string replyWithLongHeader() {
    GDBusMessage* reply = replyTo(kCall, listeners(kOrdinary));
    g_dbus_message_set_header(reply, static_cast<GDBusMessageHeaderField>(100),
                              g_variant_new_take_string(g_strnfill(100000, 'x')));
    return bytesOf(reply, G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN);
}

// Bytes that break the protocol's rules or its limits end the read.
TEST(RegistryReplyStream, BrokenBytesEndTheRead) {
    const std::string good = answer(kOrdinary);
    const std::size_t body = good.size() - get32At(good, 4);
    const std::string handMade = withHandMadeHeader(good.substr(body));
    ASSERT_EQ(readInChunks(handMade).state, State::Answered);
    const std::size_t destination = good.find(std::string_view(":1.42\0", 6));
    ASSERT_LT(destination, body);
    struct Case {
        const char* what;
        std::function<void(std::string&)> breakIt;
    };
    const Case cases[] = {
        {"byte order", [](std::string& b) { b[0] = 'x'; }},
        {"version", [](std::string& b) { b[3] = 2; }},
        {"no type", [](std::string& b) { b[1] = 0; }},
        {"serial 0", [](std::string& b) { put32At(b, 8, 0); }},
        {"over the message limit", [](std::string& b) { put32At(b, 4, 128u << 20); }},
        {"fields over the array limit", [](std::string& b) { put32At(b, 12, (64u << 20) + 8); }},
        {"list over the array limit", [&](std::string& b) { put32At(b, body, (64u << 20) + 1); }},
        {"list beyond the body", [&](std::string& b) { put32At(b, body, 1000); }},
        {"list short of the body", [&](std::string& b) { put32At(b, body, 8); }},
        {"padding not zero", [&](std::string& b) { b[body + 4] = 1; }},
        {"string beyond the list", [&](std::string& b) { put32At(b, body + 8, 1000); }},
        {"string not ended", [&](std::string& b) { b[body + 8 + 4 + 4] = 'x'; }},
        {"field's type broken", [](std::string& b) { b[16 + 2] = '('; }},
        {"fields past their length",
         [&](std::string& b) {
             b = handMade;
             put32At(b, 12, 18);
         }},
        {"header padding not zero",
         [&](std::string& b) {
             b = handMade;
             b[35] = 1;
         }},
        {"header string not ended", [&](std::string& b) { b[destination + 5] = 'x'; }},
        {"reply header over its limit", [](std::string& b) { b = replyWithLongHeader(); }},
        {"body on after the list", [](std::string& b) { b = grown(b, 8, 0); }},
        // One entry, which ends 5 bytes short of where a next one would be
        // aligned: a list a byte longer has no room for that padding.
        {"entry padding past the list",
         [](std::string& b) {
             b = grown(answer({{":1.7", "ab"}}), 1, 1);
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.breakIt(bytes);
        EXPECT_EQ(readInChunks(bytes).state, State::Unanswered) << c.what;
        EXPECT_EQ(readInChunks(bytes, 3).state, State::Unanswered) << c.what;
    }
    // A signal whose header is too long for a reply of the registry's is
    // passed over in place; the answer after it is read.
    GDBusMessage* signal = g_dbus_message_new_signal("/x", "org.example.Loud", "Said");
    g_dbus_message_set_serial(signal, 5);
    g_dbus_message_set_header(signal, static_cast<GDBusMessageHeaderField>(100),
                              g_variant_new_take_string(g_strnfill(100000, 'x')));
    const Read read = readInChunks(
        bytesOf(signal, G_DBUS_MESSAGE_BYTE_ORDER_LITTLE_ENDIAN) + answer(kOrdinary), 1000);
    EXPECT_EQ(read.state, State::Answered);
    EXPECT_EQ(read.heard, asHeard(kOrdinary));
}

TEST(RegistryReplyStream, TheCallIsOneGDBusReads) {
    const std::string bytes =
        platform::methodCallMessage(kCall, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                    "org.a11y.atspi.Registry", "GetRegisteredEvents");
    GError* error = nullptr;
    GDBusMessage* call =
        g_dbus_message_new_from_blob(reinterpret_cast<guchar*>(const_cast<char*>(bytes.data())),
                                     bytes.size(), G_DBUS_CAPABILITY_FLAGS_NONE, &error);
    ASSERT_NE(call, nullptr) << error->message;
    EXPECT_EQ(g_dbus_message_get_message_type(call), G_DBUS_MESSAGE_TYPE_METHOD_CALL);
    EXPECT_EQ(g_dbus_message_get_serial(call), kCall);
    EXPECT_TRUE(g_dbus_message_get_flags(call) & G_DBUS_MESSAGE_FLAGS_NO_AUTO_START);
    EXPECT_STREQ(g_dbus_message_get_destination(call), "org.a11y.atspi.Registry");
    EXPECT_STREQ(g_dbus_message_get_path(call), "/org/a11y/atspi/registry");
    EXPECT_STREQ(g_dbus_message_get_interface(call), "org.a11y.atspi.Registry");
    EXPECT_STREQ(g_dbus_message_get_member(call), "GetRegisteredEvents");
    EXPECT_EQ(g_dbus_message_get_body(call), nullptr);
    g_object_unref(call);
}

}  // namespace
