// Keeps a fuzzed program inside a sandbox of its own while an input runs.
//
// A p-code program can run shell commands (standard procedure 24), start child programs
// (external procedures) and open, create, rename and delete files by any name it computes;
// closing a Pascal file deletes it. The fuzzer may run as root on a development machine, so
// while an input runs the libc entry points behind those services are replaced here: shell
// commands and children never start, and files are touched only inside a private scratch
// folder. A name without '/' that does not start with '.' is taken relative to that folder;
// every other name fails with EACCES. Outside an input everything passes straight through, so
// libFuzzer reads its corpus and writes its artifacts as usual; its artifact writes during an
// input (a crash, a timeout) use mode "wb", which the interpreter never uses, and pass too.
#include "confine.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool confined = false;
std::string scratch;  // absolute path of the scratch folder, without a trailing '/'

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The path inside the scratch folder for a name the program may use, or false.
bool sandboxed(const char* path, std::string& out) {
  if (path == nullptr || path[0] == '\0' || path[0] == '.' || strchr(path, '/') != nullptr) {
    errno = EACCES;
    return false;
  }
  out = scratch + "/" + path;
  return true;
}

void remove_tree_entries(const std::string& folder) {
  auto real_unlink = real<int (*)(const char*)>("unlink");
  auto real_rmdir = real<int (*)(const char*)>("rmdir");
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* e = readdir(dir)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    std::string path = folder + "/" + e->d_name;
    if (real_unlink(path.c_str()) != 0) {
      remove_tree_entries(path);
      real_rmdir(path.c_str());
    }
  }
  closedir(dir);
}

void remove_scratch() {
  remove_tree_entries(scratch);
  real<int (*)(const char*)>("rmdir")(scratch.c_str());
}

}  // namespace

namespace confine {

void init() {
  if (!scratch.empty()) return;
  char folder[] = "/tmp/zuvu-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    perror("zuvu fuzz: mkdtemp");
    abort();
  }
  scratch = folder;
  atexit(remove_scratch);
  // A program that writes without end must not fill the disk: past 64 MiB a write fails (with
  // the signal ignored, as EFBIG), which the program sees as a full device.
  rlimit size = {64 << 20, 64 << 20};
  setrlimit(RLIMIT_FSIZE, &size);
  signal(SIGXFSZ, SIG_IGN);
}

void begin_input() {
  remove_tree_entries(scratch);
  // libFuzzer installs its own SIGXFSZ handler after init, which would take the cap for a
  // crash: the signal is ignored again for every input.
  signal(SIGXFSZ, SIG_IGN);
  confined = true;
}

void end_input() {
  confined = false;
}

const std::string& folder() {
  return scratch;
}

}  // namespace confine

extern "C" {

int system(const char* command) {
  if (!confined) return real<int (*)(const char*)>("system")(command);
  if (command == nullptr) return 0;  // "no shell available"
  errno = EACCES;
  return -1;
}

FILE* popen(const char* command, const char* mode) {
  if (!confined) return real<FILE* (*)(const char*, const char*)>("popen")(command, mode);
  errno = EACCES;
  return nullptr;
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  if (!confined)
    return real<decltype(&posix_spawn)>("posix_spawn")(pid, path, actions, attr, argv, envp);
  return EACCES;
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  if (!confined)
    return real<decltype(&posix_spawnp)>("posix_spawnp")(pid, file, actions, attr, argv, envp);
  return EACCES;
}

int execve(const char* path, char* const argv[], char* const envp[]) noexcept {
  if (!confined)
    return real<int (*)(const char*, char* const*, char* const*)>("execve")(path, argv, envp);
  errno = EACCES;
  return -1;
}

pid_t fork() noexcept {
  if (!confined) return real<pid_t (*)()>("fork")();
  errno = EACCES;
  return -1;
}

FILE* fopen(const char* path, const char* mode) {
  auto next = real<FILE* (*)(const char*, const char*)>("fopen");
  if (!confined || strcmp(mode, "wb") == 0) return next(path, mode);
  std::string inside;
  return sandboxed(path, inside) ? next(inside.c_str(), mode) : nullptr;
}

FILE* fopen64(const char* path, const char* mode) {
  auto next = real<FILE* (*)(const char*, const char*)>("fopen64");
  if (!confined || strcmp(mode, "wb") == 0) return next(path, mode);
  std::string inside;
  return sandboxed(path, inside) ? next(inside.c_str(), mode) : nullptr;
}

FILE* freopen(const char* path, const char* mode, FILE* stream) {
  auto next = real<FILE* (*)(const char*, const char*, FILE*)>("freopen");
  if (!confined || path == nullptr) return next(path, mode, stream);
  std::string inside;
  return sandboxed(path, inside) ? next(inside.c_str(), mode, stream) : nullptr;
}

// open and open64 alike: the mode argument exists only when a file may be created.
static int confined_open(const char* name, const char* path, int flags, va_list ap) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) mode = static_cast<mode_t>(va_arg(ap, int));
  auto next = real<int (*)(const char*, int, ...)>(name);
  if (!confined) return next(path, flags, mode);
  std::string inside;
  return sandboxed(path, inside) ? next(inside.c_str(), flags, mode) : -1;
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  int fd = confined_open("open", path, flags, ap);
  va_end(ap);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  int fd = confined_open("open64", path, flags, ap);
  va_end(ap);
  return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  auto next = real<int (*)(int, const char*, int, ...)>("openat");
  if (!confined) return next(dirfd, path, flags, mode);
  std::string inside;
  return sandboxed(path, inside) ? next(AT_FDCWD, inside.c_str(), flags, mode) : -1;
}

int creat(const char* path, mode_t mode) {
  return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int remove(const char* path) noexcept {
  auto next = real<int (*)(const char*)>("remove");
  if (!confined) return next(path);
  std::string inside;
  return sandboxed(path, inside) ? next(inside.c_str()) : -1;
}

int unlink(const char* path) noexcept {
  auto next = real<int (*)(const char*)>("unlink");
  if (!confined) return next(path);
  std::string inside;
  return sandboxed(path, inside) ? next(inside.c_str()) : -1;
}

int unlinkat(int dirfd, const char* path, int flags) noexcept {
  auto next = real<int (*)(int, const char*, int)>("unlinkat");
  if (!confined) return next(dirfd, path, flags);
  std::string inside;
  return sandboxed(path, inside) ? next(AT_FDCWD, inside.c_str(), flags) : -1;
}

int rename(const char* from, const char* to) noexcept {
  auto next = real<int (*)(const char*, const char*)>("rename");
  if (!confined) return next(from, to);
  std::string a, b;
  return sandboxed(from, a) && sandboxed(to, b) ? next(a.c_str(), b.c_str()) : -1;
}

int renameat(int fromfd, const char* from, int tofd, const char* to) noexcept {
  auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
  if (!confined) return next(fromfd, from, tofd, to);
  std::string a, b;
  return sandboxed(from, a) && sandboxed(to, b) ? next(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str())
                                                : -1;
}

int chdir(const char* path) noexcept {
  if (!confined) return real<int (*)(const char*)>("chdir")(path);
  errno = EACCES;
  return -1;
}

int fchdir(int fd) noexcept {
  if (!confined) return real<int (*)(int)>("fchdir")(fd);
  errno = EACCES;
  return -1;
}

}  // extern "C"
