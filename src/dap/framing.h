// The protocol's wire format: messages framed by a "Content-Length: N" header block and a blank
// line, each body one JSON object.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zuvu::dap {

// A message body may not be longer than this; a longer one is malformed, so a wrong length
// cannot make the adapter gather memory without end.
constexpr size_t kMaxBody = 16 << 20;
constexpr size_t kMaxHeader = 8192;  // bytes of one header block

enum class FrameStatus { kNeedMore, kMessage, kMalformed };

// Gathers bytes as they arrive and cuts them into message bodies. A header block without a
// usable Content-Length is malformed: it is dropped up to its blank line and reported, and
// reading goes on with the next frame; one whose length is over the limit has that many bytes
// of body dropped as they arrive, unread.
struct FrameReader {
  std::string pending;
  size_t body_length = 0;  // of the frame whose header has been read
  bool in_body = false;
  size_t skipping = 0;  // bytes of a refused body still to drop

  void feed(std::string_view bytes) { pending.append(bytes); }
  // kMessage: `out` is the next body; kMalformed: `out` says what was wrong.
  FrameStatus next(std::string& out);
};

// The frame for one body.
std::string frame(std::string_view body);

}  // namespace zuvu::dap
