#include "runtime/os_command.h"

#include <sys/wait.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>

#include "console/screen.h"
#include "machine/text.h"
#include "runtime/files.h"

namespace zuvu {

namespace {

// The command is the user's or the program's own: running it through the shell is the feature.
int16_t run_shell(const char* command) {
  flush_all_files();  // the command may read what the program wrote
  return shell_status(std::system(command));
}

// One prompt line by "%80[^\n]%*c"; false at the end of standard input. An empty line gives an
// empty text (its line end is consumed here, since the scan stops in front of it).
bool read_prompt_line(char (&line)[82]) {
  line[0] = '\0';
  int got = std::scanf("%80[^\n]%*c", line);
  if (got == EOF) return false;
  if (got == 0) return std::getchar() != EOF;
  return true;
}

}  // namespace

int16_t shell_status(int wait_status) {
  if (wait_status == -1) return -1;
  if (WIFEXITED(wait_status)) return static_cast<int16_t>(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) return static_cast<int16_t>(128 + WTERMSIG(wait_status));
  return static_cast<int16_t>(wait_status);
}

int16_t os_command(const char* text) {
  int16_t status = 0;
  if (text[0] != '\0') {
    std::fflush(stdout);
    hand_terminal_to_child();
    status = run_shell(text);
    take_terminal_back();
  } else {
    clear_screen();
    hand_terminal_to_child();
    std::printf("\nEnter one or more system commands at the prompt:\n\n");
    char line[82];
    for (;;) {
      std::printf("Type `exit' to return.\n?> ");
      std::fflush(stdout);
      // The end of input leaves as "exit" does; an empty line only shows the prompt again.
      if (!read_prompt_line(line)) break;
      if (line[0] == '\0') continue;
      if (contains_ci(line, "exit")) break;
      status = run_shell(line);
    }
    take_terminal_back();
  }
  clear_screen();
  std::fesetenv(FE_DFL_ENV);
  return status;
}

}  // namespace zuvu
