/*
 * Moves messages between the editor's descriptors and the interpreter's thread. The reader cuts
 * bytes into frames, answers refused and standing requests on the spot, and queues the rest, which
 * wait and poll hand out in arrival order. One mutex guards the queue, the standing answers, the
 * closed flag and outgoing messages, so send must not be called with it held. The reader is
 * detached and keeps a reference to the Channel, which therefore has to outlive it.
 */
#include "dap/channel.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "dap/framing.h"
#include "interp/free_run.h"

namespace zuvu::dap {

namespace {

// Once the editor is gone the program must not outlive it, even one that loops without ever
// reaching a source-line mark: the interpreter's thread gets this long to end the run itself.
constexpr int kGoneGraceSeconds = 3;

// A write may take only part of the bytes: of 100 with 60 accepted, the next round sends the other
// 40. On failure the rest is dropped and the caller is not told.
void write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the editor is gone; the reader sees the end of input
    done += static_cast<size_t>(n);
  }
}

void read_loop(Channel& c) {
  FrameReader frames;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(c.in_fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    frames.feed(std::string_view(buffer, static_cast<size_t>(n)));
    std::string body;
    // One read can hold several frames or a piece of one, so every complete frame is drained
    // before reading again. On kMalformed, body holds the error text.
    for (FrameStatus s; (s = frames.next(body)) != FrameStatus::kNeedMore;) {
      if (s == FrameStatus::kMalformed) {
        c.send({{"type", "response"},
                {"request_seq", 0},
                {"success", false},
                {"command", ""},
                {"message", "malformed frame: " + body}});
        continue;
      }
      Json message = parse_body(body);
      std::string problem = request_problem(message);
      if (!problem.empty()) {
        Json seq =
            message.is_object() && message.contains("seq") && message["seq"].is_number_integer()
                ? message["seq"]
                : Json(0);
        Json command =
            message.is_object() && message.contains("command") && message["command"].is_string()
                ? message["command"]
                : Json("");
        c.send({{"type", "response"},
                {"request_seq", seq},
                {"success", false},
                {"command", command},
                {"message", problem}});
        continue;
      }
      std::unique_lock<std::mutex> lock(c.mutex);
      if (auto it = c.standing.find(message["command"].get<std::string>());
          it != c.standing.end()) {
        // Copied under the lock, which is then released because respond ends in send, and send
        // takes the same non-recursive mutex.
        Json body = it->second;
        lock.unlock();
        c.respond(message, std::move(body));
        continue;
      }
      c.queue.push_back(std::move(message));
      c.attention = true;
      c.arrived.notify_one();
      interrupt_fast_run();
    }
  }
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    // Set under the mutex so that wait cannot miss it between testing its condition and going to
    // sleep.
    c.closed = true;
    c.attention = true;
    c.arrived.notify_one();
    interrupt_fast_run();
  }
  sleep(kGoneGraceSeconds);
  std::_Exit(0);  // the main thread did not end the run in time
}

}  // namespace

void Channel::start() {
  reader = std::thread(read_loop, std::ref(*this));
  reader.detach();
}

bool Channel::wait(Json& request) {
  std::unique_lock<std::mutex> lock(mutex);
  arrived.wait(lock, [this] { return !queue.empty() || closed; });
  if (queue.empty()) return false;
  request = std::move(queue.front());
  queue.pop_front();
  // Once closed, attention stays true, so later marks still notice the end.
  attention = !queue.empty() || closed;
  return true;
}

bool Channel::poll(Json& request, bool& input_closed) {
  std::lock_guard<std::mutex> lock(mutex);
  // The end is reported only after the queue is used up: with two requests left, two calls return
  // true and the third sets input_closed.
  input_closed = closed && queue.empty();
  if (queue.empty()) {
    attention = closed;
    return false;
  }
  request = std::move(queue.front());
  queue.pop_front();
  attention = !queue.empty() || closed;
  return true;
}

void Channel::set_standing_answer(const std::string& command, Json body) {
  std::lock_guard<std::mutex> lock(mutex);
  standing[command] = std::move(body);
}

void Channel::send(Json message) {
  std::lock_guard<std::mutex> lock(mutex);
  // Numbering and writing share one lock, so numbers rise in the order sent and frames from two
  // threads never interleave.
  message["seq"] = seq++;
  write_all(out_fd, frame(serialize(message)));
}

void Channel::respond(const Json& request, Json body) {
  Json r = {{"type", "response"},
            {"request_seq", request["seq"]},
            {"success", true},
            {"command", request["command"]}};
  // An empty body is left out of the message altogether.
  if (!body.empty()) r["body"] = std::move(body);
  send(std::move(r));
}

void Channel::fail(const Json& request, const std::string& message) {
  send({{"type", "response"},
        {"request_seq", request["seq"]},
        {"success", false},
        {"command", request["command"]},
        {"message", message}});  // no error body: its format would read braces as variables
}

void Channel::event(const std::string& name, Json body) {
  Json e = {{"type", "event"}, {"event", name}};
  if (!body.empty()) e["body"] = std::move(body);
  send(std::move(e));
}

}  // namespace zuvu::dap
