// A compiled Pascal program run by the interpreter under a scripted front end, with its debug
// symbols given to the engine: for the engine's tests on programs with symbols.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "compiler/compile.h"
#include "engine/engine.h"
#include "host/run.h"
#include "loader/loader.h"
#include "runtime/state.h"
#include "symbols/symbols.h"

namespace zuvu {

struct CompiledRun {
  State st;
  Symbols symbols;
  std::string output;  // what the program wrote on standard output
  char arg0[8] = "zuvu", arg1[16] = "prog.pcd";
  char* argv[3] = {arg0, arg1, nullptr};

  // Compiles `source`, runs it to its end under `front` in a run to break points, `before`
  // called once the engine is attached; the run's status.
  int run(
      const char* source, FrontEnd& front,
      const std::function<void(DebugEngine&)>& before = [](DebugEngine&) {}) {
    pc::CompileResult c = pc::compile_text("prog.pas", "", source);
    EXPECT_TRUE(c.ok) << c.messages;
    symbols = parse_symbols(c.pcode);
    std::FILE* file = std::tmpfile();
    std::fputs(c.pcode.c_str(), file);
    std::rewind(file);
    st.reset();
    st.settings.debugging = true;
    st.settings.quiet = true;
    st.settings.pcode = file;
    st.settings.pcode_arg = 1;
    st.settings.argc = 2;
    st.settings.argv = argv;
    ::testing::internal::CaptureStdout();
    int status;
    try {
      load(st.machine, file, st.settings);
      st.engine.attach(&front, file);
      st.engine.symbols = &symbols;
      st.engine.run_to_break_point = true;
      before(st.engine);
      status = run_program(st);
    } catch (const Stopped& stop) {
      status = end_run(st, stop);
    }
    output = ::testing::internal::GetCapturedStdout();
    std::fclose(file);
    return status;
  }
};

}  // namespace zuvu
