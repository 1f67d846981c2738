#include "dap/framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dap/messages.h"

namespace zuvu::dap {
namespace {

// What the reader makes of a byte stream fed in pieces of `piece` bytes: "M:body" for each
// message, "E:reason" for each malformed frame.
std::vector<std::string> read_all(const std::string& bytes, size_t piece) {
  FrameReader r;
  std::vector<std::string> got;
  std::string body;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    r.feed(std::string_view(bytes).substr(at, piece));
    // Drained until more bytes are needed, since one piece can complete several frames; body holds
    // the message or, for a malformed frame, the reason.
    for (FrameStatus s; (s = r.next(body)) != FrameStatus::kNeedMore;)
      got.push_back((s == FrameStatus::kMessage ? "M:" : "E:") + body);
  }
  return got;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> expected;
};

TEST(FrameReader, CutsFramesWhateverThePieces) {
  const Case cases[] = {
      {"one", "Content-Length: 2\r\n\r\n{}", {"M:{}"}},
      {"two in a row", "Content-Length: 1\r\n\r\naContent-Length: 2\r\n\r\nbc", {"M:a", "M:bc"}},
      {"other fields, any case, blanks",
       "content-type: x\r\ncontent-length:  3 \r\n\r\nabc",
       {"M:abc"}},
      {"LF line ends", "Content-Length: 1\n\nz", {"M:z"}},
      {"empty body", "Content-Length: 0\r\n\r\n", {"M:"}},
      {"no length",
       "Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\nq",
       {"E:no Content-Length", "M:q"}},
      {"not a number", "Content-Length: 1x\r\n\r\n", {"E:Content-Length is not a number"}},
      {"empty number", "Content-Length:\r\n\r\n", {"E:empty Content-Length"}},
      {"too large", "Content-Length: 99999999999999999999\r\n\r\n", {"E:Content-Length too large"}},
      // A refused length still says how much body follows: all of it is dropped, unread, and
      // the next frame is the next message (a header inside that body is no frame).
      {"too large, body skipped",
       "Content-Length: " + std::to_string(kMaxBody + 1) + "\r\n\r\n" +
           std::string(kMaxBody + 1 - 22, 'x') + "Content-Length: 1\r\n\r\nk" +
           "Content-Length: 1\r\n\r\nm",
       {"E:Content-Length too large", "M:m"}},
      // After a bad header the next frame is found even though the bad one's body runs into it.
      {"resynchronised",
       "Content-Length: x\r\n\r\n{}Content-Length: 1\r\n\r\nk",
       {"E:Content-Length is not a number", "M:k"}},
      {"body not yet complete", "Content-Length: 5\r\n\r\nab", {}},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t{1}, size_t{3}, c.bytes.size() + 1})
      EXPECT_EQ(read_all(c.bytes, piece), c.expected) << c.name << ", pieces of " << piece;
  }
}

TEST(FrameReader, EndlessHeaderIsDropped) {
  FrameReader r;
  std::string body;
  // One byte over the limit with no line end: the buffer must be emptied, or such a header would
  // grow it without bound.
  r.feed(std::string(kMaxHeader + 1, 'x'));
  EXPECT_EQ(r.next(body), FrameStatus::kMalformed);
  EXPECT_TRUE(r.pending.empty());
}

// An empty problem means the request is accepted. Arguments may be absent, but if present they
// must be an object.
TEST(Messages, RequestProblems) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"seq":1,"type":"request","command":"next"})", ""},
      {R"({"seq":1,"type":"request","command":"next","arguments":{"threadId":1}})", ""},
      {"{", "the message is not valid JSON"},
      {"[1]", "the message is not a JSON object"},
      {R"({"seq":1,"command":"next"})", "the message has no type"},
      {R"({"seq":1,"type":"event","event":"x"})", "only requests are accepted, not \"event\""},
      {R"({"seq":"1","type":"request","command":"next"})", "the request has no integer seq"},
      {R"({"seq":1,"type":"request"})", "the request has no command"},
      {R"({"seq":1,"type":"request","command":"next","arguments":3})",
       "the request's arguments are not an object"},
  };
  for (const auto& [text, problem] : cases)
    EXPECT_EQ(request_problem(parse_body(text)), problem) << text;
}

TEST(Messages, InvalidUtf8IsReplacedNotFatal) {
  // The literal is split because 'b' is a hex digit and would be read as part of the \xff escape.
  Json m = {{"output", std::string("a\xff"
                                   "b")}};
  // The bad byte becomes U+FFFD, which takes three bytes in UTF-8; its neighbours are kept.
  EXPECT_EQ(serialize(m),
            "{\"output\":\"a\xef\xbf\xbd"
            "b\"}");
  EXPECT_EQ(frame("{}"), "Content-Length: 2\r\n\r\n{}");
}

}  // namespace
}  // namespace zuvu::dap
