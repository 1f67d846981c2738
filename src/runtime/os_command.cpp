#include "runtime/os_command.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "machine/text.h"
#include "runtime/files.h"
#include "runtime/math_library.h"
#include "runtime/spawn.h"
#include "runtime/state.h"

namespace zuvu {

namespace {

constexpr int kLineLimit = 80;  // "%80[^\n]%*c"

// sh -c command in the run's folder, the signals handled as system() handles them.
int16_t spawn_shell(State& st, const char* command, posix_spawn_file_actions_t* actions) {
  char shell[] = "sh", dash_c[] = "-c";
  std::string text = command;
  char* argv[] = {shell, dash_c, text.data(), nullptr};
  SpawnResult r = spawn_and_wait("/bin/sh", argv, actions, st.settings.folder, {SIGINT, SIGQUIT});
  return shell_status(r.error != 0 ? -1 : r.wait_status);
}

// The command is the user's or the program's own: running it through the shell is the feature.
int16_t run_shell(State& st, const char* command) {
  flush_all_files(st);  // the command may read what the program wrote
  if (st.settings.folder == nullptr) return shell_status(std::system(command));
  return spawn_shell(st, command, nullptr);
}

// A command typed at the prompt, run by the shell with the terminal as its standard input,
// output and error, so that it neither reads the program's Input nor writes into its Output.
// The signals are handled as system() handles them.
int16_t run_shell_on_terminal(State& st, const char* command, int tty) {
  flush_all_files(st);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_adddup2(&actions, tty, fd);
  int16_t status = spawn_shell(st, command, &actions);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

// Where the prompt talks: the debugger's terminal when there is one, else standard input and
// output (a test's console).
struct PromptIo {
  int tty = -1;
  std::string pending;  // what the terminal gave beyond the line taken

  void say(const char* text) {
    if (tty < 0) {
      std::fputs(text, stdout);
      std::fflush(stdout);
      return;
    }
    for (size_t left = std::strlen(text); left > 0;) {
      ssize_t done = write(tty, text, left);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return;
      text += done;
      left -= static_cast<size_t>(done);
    }
  }

  // One line as "%80[^\n]%*c" takes it: up to 80 characters before the line end, then one
  // character dropped; false at the end of input. An empty line gives an empty text.
  bool read_line(char (&line)[82]) {
    line[0] = '\0';
    if (tty < 0) {
      int got = std::scanf("%80[^\n]%*c", line);
      if (got == EOF) return false;
      if (got == 0) return std::getchar() != EOF;
      return true;
    }
    // An end of input typed here (Ctrl-D) ends the prompt only; the program's Input is another
    // stream and does not see it.
    while (pending.find('\n') == std::string::npos) {
      char bytes[256];
      ssize_t got = read(tty, bytes, sizeof bytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      pending.append(bytes, static_cast<size_t>(got));
    }
    if (pending.empty()) return false;
    size_t length = std::min(pending.find('\n'), pending.size());
    if (length > kLineLimit) length = kLineLimit;
    std::memcpy(line, pending.data(), length);
    line[length] = '\0';
    pending.erase(0, std::min(length + 1, pending.size()));
    return true;
  }
};

}  // namespace

int16_t shell_status(int wait_status) {
  if (wait_status == -1) return -1;
  if (WIFEXITED(wait_status)) return static_cast<int16_t>(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) return static_cast<int16_t>(128 + WTERMSIG(wait_status));
  return static_cast<int16_t>(wait_status);
}

int16_t os_command(State& st, const char* text) {
  int16_t status = 0;
  if (text[0] != '\0') {
    std::fflush(stdout);
    hand_terminal_to_child();
    status = run_shell(st, text);
    take_terminal_back();
  } else {
    clear_screen();
    PromptIo io;
    io.tty = console_terminal_fd();
    hand_terminal_to_child();
    // Keys typed while the prompt was coming are not the first command.
    discard_typeahead();
    io.say("\nEnter one or more system commands at the prompt:\n\n");
    char line[82];
    for (;;) {
      io.say("Type `exit' to return.\n?> ");
      // The end of input leaves as "exit" does; an empty line only shows the prompt again.
      if (!io.read_line(line)) break;
      if (line[0] == '\0') continue;
      if (contains_ci(line, "exit")) break;
      status = io.tty >= 0 ? run_shell_on_terminal(st, line, io.tty) : run_shell(st, line);
    }
    take_terminal_back();
  }
  clear_screen();
  reset_floating_point_environment();
  return status;
}

}  // namespace zuvu
