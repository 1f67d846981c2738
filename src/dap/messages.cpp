/*
 * Keeps bad input and output from raising exceptions: unparsable text becomes a discarded value,
 * which request_problem() has to check before fields are read, and serializing replaces invalid
 * UTF-8.
 */
#include "dap/messages.h"

namespace zuvu::dap {

Json parse_body(std::string_view body) {
  return Json::parse(body.begin(), body.end(), nullptr, false);
}

std::string request_problem(const Json& message) {
  if (message.is_discarded()) return "the message is not valid JSON";
  if (!message.is_object()) return "the message is not a JSON object";
  auto type = message.find("type");
  if (type == message.end() || !type->is_string()) return "the message has no type";
  // The value is dumped as JSON because it may be any string, quotes included.
  if (*type != "request") return "only requests are accepted, not " + type->dump();
  auto seq = message.find("seq");
  if (seq == message.end() || !seq->is_number_integer()) return "the request has no integer seq";
  auto command = message.find("command");
  if (command == message.end() || !command->is_string()) return "the request has no command";
  auto arguments = message.find("arguments");
  // A null `arguments` counts as absent.
  if (arguments != message.end() && !arguments->is_object() && !arguments->is_null())
    return "the request's arguments are not an object";
  return {};
}

std::string serialize(const Json& message) {
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zuvu::dap
