// A fresh machine with Input and Output defined, a temporary working folder, and helpers to push
// operands, call standard procedures and capture what they print.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/files.h"
#include "runtime/state.h"
#include "runtime/stdprocs.h"

namespace zuvu {

// Redirects descriptor 1 (and so stdout) into a file until stop().
class StdoutCapture {
 public:
  void start() {
    std::fflush(stdout);
    saved_ = dup(1);
    char path[] = "/tmp/zuvu-out-XXXXXX";
    fd_ = mkstemp(path);
    unlink(path);
    dup2(fd_, 1);
  }
  std::string stop() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    std::string text;
    lseek(fd_, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) text.append(buf, n);
    close(fd_);
    clearerr(stdout);
    return text;
  }

 private:
  int saved_ = -1, fd_ = -1;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline bool file_exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

class RuntimeTest : public ::testing::Test {
 protected:
  State st;
  Machine& m = st.machine;

  void SetUp() override {
    char tmpl[] = "/tmp/zuvu-rt-XXXXXX";
    dir_ = mkdtemp(tmpl);
    getcwd(old_cwd_, sizeof old_cwd_);
    chdir(dir_.c_str());
    set_arguments({"zuvu", "/d-", "prog.pcd"}, 2);
  }

  void TearDown() override {
    close_all_files(st);
    st.files.reset();
    chdir(old_cwd_);
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)std::system(cmd.c_str());
  }

  // A fresh machine and settings with these arguments; Input and Output defined.
  void set_arguments(std::vector<std::string> args, int pcode_arg) {
    close_all_files(st);
    args_ = std::move(args);
    argv_.clear();
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    m.reset();
    m.start_registers();
    st.settings.reset();
    st.settings.debugging = false;
    st.settings.countdown = 1000;
    st.settings.argc = static_cast<int>(args_.size());
    st.settings.argv = argv_.data();
    st.settings.pcode_arg = pcode_arg;
    define_standard_files(st);
    m.sp = 100;  // operands go above a stack of 101 cells
    m.pc = 51;
  }

  // Standard input from this text (a real file behind stdin).
  void set_input(const std::string& text) {
    std::string path = dir_ + "/.stdin";
    write_file(path, text);
    ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
  }

  void push_int(int v) {
    ++m.sp;
    std::memset(m.mem + cell_address(m.sp), 0, 8);
    set_W(m, m.sp, 0, v);
  }
  void push_addr(int cell, int offset) {
    push_int(cell);
    set_W(m, m.sp, 1, offset);
  }
  void push_key(uint16_t key) { push_addr(key / 8, key % 8); }
  void push_real(double d) {
    ++m.sp;
    store_real(m, cell_address(m.sp), d);
  }

  void csp(int number, int p = 0) {
    m.q = static_cast<int16_t>(number);
    m.p = static_cast<uint8_t>(p);
    call_standard_procedure(st);
  }

  // Runs a procedure and returns what it printed.
  std::string printed(int number, int p = 0) {
    StdoutCapture c;
    c.start();
    csp(number, p);
    return c.stop();
  }

  // The Pascal name text at string cell `cell`; opens the file variable at `key`.
  void open(uint16_t key, const char* pascal_name, int kind = kTypeText, int element_size = 1,
            int cell = 1700) {
    put_text_in_memory(m, cell_address(cell), pascal_name, 512);
    open_file(st, key, kind, cell, 0, element_size);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // The dump line of the error report for the current registers.
  std::string dump(int sp) const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "pc = %-5d  sp = %-4d  mp = %-5d  np = %-5d  ep = %-5d  p = %-5d q = %-5d\n",
                  m.pc - 1, sp, m.mp, m.np, m.ep, m.p, m.q);
    return line;
  }

  std::string dir_;
  char old_cwd_[PATH_MAX];
  std::vector<std::string> args_;
  std::vector<char*> argv_;
};

}  // namespace zuvu
