// zuvu-dap [--stdio | --port N]: the Debug Adapter Protocol server for editors. It speaks the
// protocol on standard input and output (or on one TCP connection to 127.0.0.1:N) and runs the
// program in-process on the debug engine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dap/channel.h"
#include "dap/program_io.h"
#include "dap/session.h"
#include "driver/version.h"

namespace {

constexpr const char* kUsage =
    "usage: zuvu-dap [--stdio | --port N | --help | --version]\n"
    "Debug Adapter Protocol server for Zuvu: speaks the protocol on standard input and output,\n"
    "or with --port on one connection to 127.0.0.1:N (0: any free port, named on standard "
    "error).\n";

// Waits for one connection on the loopback address; its socket, or -1.
int accept_one(int port) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener);
    return -1;
  }
  // Port 0 takes any free one; the line says which, and that the editor may connect now.
  std::fprintf(stderr, "zuvu-dap: listening on 127.0.0.1:%d\n", ntohs(address.sin_port));
  std::fflush(stderr);
  int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  return connection;
}

}  // namespace

int main(int argc, char** argv) {
  int port = -1;  // -1: standard input and output
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--port" || a == "-p") && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || end == argv[i] || n < 0 || n > 65535) {
        std::fprintf(stderr, "zuvu-dap: not a port number: %s\n", argv[i]);
        return 2;
      }
      port = static_cast<int>(n);
    } else if (a == "--stdio") {
      port = -1;  // the default, named for clients that always pass an argument
    } else if (a == "--version") {
      std::printf("zuvu-dap %s\n", zuvu::kVersion);
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  zuvu::dap::ProgramStreams streams;
  zuvu::dap::Channel channel;
  if (port >= 0) {
    int connection = accept_one(port);
    if (connection < 0) {
      std::fprintf(stderr, "zuvu-dap: cannot listen on 127.0.0.1:%d: %s\n", port,
                   std::strerror(errno));
      return 1;
    }
    channel.in_fd = connection;
    channel.out_fd = connection;
  }
  int in_fd = -1, out_fd = -1;
  if (!zuvu::dap::take_standard_streams(streams, in_fd, out_fd)) {
    std::fprintf(stderr, "zuvu-dap: cannot arrange the standard streams: %s\n",
                 std::strerror(errno));
    return 1;
  }
  if (port < 0) {
    channel.in_fd = in_fd;
    channel.out_fd = out_fd;
  }
  channel.start();
  {
    zuvu::dap::Session session(channel, streams);
    session.serve();
  }
  std::fflush(nullptr);
  std::_Exit(0);  // the reader thread may still wait on the connection
}
