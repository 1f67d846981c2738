// The debug adapter's message reader: arbitrary bytes from an editor, cut into frames in
// arbitrary pieces, each body parsed and checked as a request. No input may crash, hang or
// grow memory beyond the frame limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dap/framing.h"
#include "dap/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuvu::dap;
  if (size == 0) return 0;
  // The first byte chooses the piece size, so frames split across reads are covered too.
  size_t piece = 1 + data[0] % 64;
  FrameReader reader;
  std::string body;
  for (size_t at = 1; at < size; at += piece) {
    reader.feed(
        std::string_view(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at)));
    for (FrameStatus s; (s = reader.next(body)) != FrameStatus::kNeedMore;) {
      if (s == FrameStatus::kMalformed) continue;
      Json message = parse_body(body);
      std::string problem = request_problem(message);
      if (problem.empty() && message["command"].get<std::string>().empty()) continue;
      (void)serialize(message);
    }
    if (reader.pending.size() > kMaxHeader + kMaxBody) __builtin_trap();
  }
  return 0;
}
