/*
 * Checks the parser for FTP command strings: a listing and an upload are accepted, and anything
 * else must throw NetError.
 */
#include "platform/core/ftp_command.h"

#include <gtest/gtest.h>

#include "platform/api/internet.h"

namespace {

using platform::FtpCommand;

TEST(FtpCommand, ReadsTheControlsSyntax) {
    const FtpCommand list = platform::parseFtpCommand("LS");
    EXPECT_EQ(list.op, FtpCommand::Op::List);
    // Lower case and a double blank between the words are accepted too.
    const FtpCommand put = platform::parseFtpCommand("put  temp.t hs1-1.txt");
    EXPECT_EQ(put.op, FtpCommand::Op::Put);
    EXPECT_EQ(put.local, "temp.t");
    EXPECT_EQ(put.remote, "hs1-1.txt");
}

TEST(FtpCommand, RefusesEverythingElse) {
    for (const char* bad :
         {"", "DIR", "PUT temp.t", "PUT a b c", "LS x", "PUT a b\r\nDELE c", "GET a b"}) {
        // The line break matters most: inside a remote name it would start a second command on the
        // control connection.
        EXPECT_THROW(platform::parseFtpCommand(bad), platform::NetError) << bad;
    }
}

TEST(FtpCommand, AQuotedLocalNameMayHoldBlanks) {
    const FtpCommand put = platform::parseFtpCommand("PUT \"/home/jo/My Games/temp.t\" hs1-1.txt");
    EXPECT_EQ(put.local, "/home/jo/My Games/temp.t");
    EXPECT_EQ(put.remote, "hs1-1.txt");
    // Without its closing quote the local name has no end, so the command is refused rather than
    // split at the blanks.
    EXPECT_THROW(platform::parseFtpCommand("PUT \"/home/jo/My Games/temp.t hs1-1.txt"),
                 platform::NetError);
}

}  // namespace
