// Protocol messages as JSON (nlohmann-json): checks of what arrives, builders of what leaves.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zuvu::dap {

using Json = nlohmann::json;

// Parses one message body; a body that is not JSON gives a discarded value.
Json parse_body(std::string_view body);

// Empty when the message is a request the adapter can dispatch (an object with "type"
// "request", an integer "seq", a string "command" and, if present, an object "arguments");
// otherwise what is wrong with it.
std::string request_problem(const Json& message);

// Text of a message for the wire: invalid UTF-8 (a program's output, a source line) is
// replaced, never a reason to fail.
std::string serialize(const Json& message);

}  // namespace zuvu::dap
