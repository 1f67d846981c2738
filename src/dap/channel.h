// The connection to the editor: a reader thread that cuts the input into requests and queues
// them, and a writer shared by both threads. Malformed input is answered here at once, so the
// interpreter's thread only ever sees well-formed requests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "dap/messages.h"

namespace zuvu::dap {

struct Channel {
  int in_fd = -1;
  int out_fd = -1;

  // Set whenever a request is queued or the input ends; the interpreter's thread tests it at
  // every source-line mark, which costs one load while nothing has arrived.
  std::atomic<bool> attention{false};

  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Json> queue;
  // Bodies of requests that the reader answers itself, at once, whatever the interpreter's
  // thread is doing (a program that runs between marks, a child program it waits for).
  std::map<std::string, Json> standing;
  bool closed = false;  // the input ended (the editor went away)
  int seq = 1;
  std::thread reader;

  void start();  // the reader thread
  // The next request, waiting for it; false once the input has ended and the queue is empty.
  bool wait(Json& request);
  // The next request if one is queued.
  bool poll(Json& request, bool& input_closed);

  // From now on `command` is answered by the reader with `body`.
  void set_standing_answer(const std::string& command, Json body);

  void send(Json message);  // stamps seq; safe from either thread
  void respond(const Json& request, Json body = Json::object());
  void fail(const Json& request, const std::string& message);
  void event(const std::string& name, Json body = Json::object());
};

}  // namespace zuvu::dap
