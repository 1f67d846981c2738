// The dispatcher reads every operand relative to sp as csp found it and moves sp only when the
// procedure has finished, so an error report made inside a procedure shows that sp.
#include "runtime/stdprocs.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "machine/stdprocs.h"
#include "process/settings.h"
#include "runtime/error_report.h"
#include "runtime/external.h"
#include "runtime/file_modes.h"
#include "runtime/files.h"
#include "runtime/heap.h"
#include "runtime/math_library.h"
#include "runtime/os_command.h"
#include "runtime/state.h"
#include "runtime/textio.h"
#include "runtime/value_checks.h"

namespace zuvu {

namespace {

void from_line(const Machine& m) {
  // Printed just before a runtime_error report, to place it in the P-code.
  std::printf("\nFrom P-Code line %d with index %d: ", m.pc, m.q);
}

// The byte an address cell designates, and the same with the offset rounded down to even, as
// word data is reached.
uint16_t byte_at(const Machine& m, int cell) {
  return address_in_cell(m, cell);
}
uint16_t word_at(const Machine& m, int cell) {
  // The cell's first word counts 8-byte cells and its second is a byte offset: cell 5 with offset
  // 3 gives 5 * 8 + 2 = 42.
  return static_cast<uint16_t>(W(m, cell, 0) * 8 + (W(m, cell, 1) & ~1));
}

void real_function(Machine& m, int s, MathFunction f) {
  // The result replaces the argument in the same cell.
  store_real(m, cell_address(s), math_function(f, load_real(m, cell_address(s))));
}

int16_t system_command(State& st, uint16_t text) {
  const Machine& m = st.machine;
  std::string command;
  // A text with no end anywhere in the memory runs nothing rather than a cut command.
  if (!memory_text(m, text, kMemoryBytes, command)) return -1;
  // `command` owns the characters, so it has to outlive this call.
  return os_command(st, command.c_str());
}

}  // namespace

// Checks the number, tells the debugger about a wait on Input, runs the procedure, then settles
// the run record and sp. A case must leave the switch by break: a return would skip input_ends,
// file_operation and the sp change.
void call_standard_procedure(State& st) {
  Machine& m = st.machine;
  const int s0 = m.sp, s1 = m.sp - 1, s2 = m.sp - 2, s3 = m.sp - 3;
  // Read for every procedure, though the top cell is not a file's address for all of them; the
  // debugger's tests on it below are therefore joined with info.hook.
  const uint16_t key = byte_at(m, s0);
  const uint16_t number = static_cast<uint16_t>(m.q);

  // With p = 1 only the numbers 14 to 19 are accepted as functions passed as parameters: 13 and 20
  // are both reported.
  if (m.p == 1 && (m.q < 14 || m.q > 19)) {
    from_line(m);
    runtime_error(st, "Unknown function passed as parameter.");
  }
  const StandardProcedureInfo& info = standard_procedure_info(number);
  if (!info.runs) {
    from_line(m);
    runtime_error(st, "Erroneous index in call on iosystem.");
    // Leaves before input_begins and with sp unmoved.
    return;
  }

  // A procedure on Input may wait for what the user types at the terminal.
  const bool on_input = info.hook && st.settings.debugging && key == kInputKey;
  if (on_input) input_begins(st.engine);
  switch (number) {
    case Std::get: file_get(st, key); break;
    case Std::put: file_put(st, key); break;
    case Std::rst: heap_release(st, W(m, s0, 0)); break;
    case Std::rln: file_readln(st, key); break;
    // The cast reads the operand as unsigned 16 bits: the bits of -25536 mean 40000.
    case Std::new_: heap_new(st, word_at(m, s1), static_cast<uint16_t>(W(m, s0, 0))); break;
    case Std::wln: file_writeln(st, key); break;
    // Below the key lie the length at sp-1, the width at sp-2 and the text's address at sp-3.
    case Std::wrs: write_string(st, key, byte_at(m, s3), W(m, s2, 0), W(m, s1, 0)); break;
    // The answer overwrites the cell that held the file's address; the tests after the switch rely
    // on the copy in `key`.
    case Std::eln: set_B0(m, s0, file_eoln(st, key) ? 1 : 0); break;
    case Std::wri: write_integer(st, key, W(m, s2, 0), W(m, s1, 0)); break;
    case Std::wrr:
      write_real(st, key, load_real(m, cell_address(s3)), W(m, s2, 0), W(m, s1, 0));
      break;
    case Std::wrc: write_char(st, key, B0(m, s2), W(m, s1, 0)); break;
    case Std::wrx:
      write_fixed_real(st, key, load_real(m, cell_address(s3)), W(m, s2, 0), W(m, s1, 0));
      break;
    // This form has no digits operand, so the real lies at sp-2, one cell higher than for wrr and
    // wrx.
    case Std::wre: write_float_real(st, key, load_real(m, cell_address(s2)), W(m, s1, 0)); break;
    case Std::wrb: write_boolean(st, key, B0(m, s2) != 0, W(m, s1, 0)); break;
    // Integer variables are reached through word_at, which drops an odd offset; reals and
    // characters use the exact byte address.
    case Std::rdi: read_integer(st, key, word_at(m, s1)); break;
    case Std::rdr: read_real(st, key, byte_at(m, s1)); break;
    case Std::rde: read_iso_real(st, key, byte_at(m, s1)); break;
    case Std::rdo: read_iso_integer(st, key, word_at(m, s1)); break;
    case Std::rdc: read_char(st, key, byte_at(m, s1)); break;
    // The math library's own results stand for domain and range errors (NaN, infinities).
    case Std::sin: real_function(m, s0, MathFunction::sin); break;
    case Std::cos: real_function(m, s0, MathFunction::cos); break;
    case Std::exp: real_function(m, s0, MathFunction::exp); break;
    case Std::log: real_function(m, s0, MathFunction::log); break;
    case Std::sqt: real_function(m, s0, MathFunction::sqrt); break;
    case Std::atn: real_function(m, s0, MathFunction::atan); break;
    case Std::sav: heap_mark(st, W(m, s0, 0)); break;
    case Std::rew: file_rewind(st, key); break;
    // True is 32 here but 1 for eog; wrb writes either as true, since it tests only for nonzero.
    case Std::eof: set_B0(m, s0, file_eof(st, key) ? 32 : 0); break;
    case Std::sys:
      // The command runs to its end first; its status then replaces the text's address in the same
      // cell.
      set_W(m, s0, 0, system_command(st, byte_at(m, s0)));
      if (st.settings.debugging) screen_disturbed(st.engine);
      break;
    case Std::dsp:
      heap_dispose(st, W(m, s1, 0), static_cast<uint16_t>(W(m, s1, 1)), W(m, s0, 0));
      break;
    case Std::wbf: write_element(st, key, byte_at(m, s1)); break;
    case Std::rbf: read_element(st, key, byte_at(m, s1)); break;
    case Std::pge: file_page(st, key); break;
    // There is no operand to replace, so the result goes one cell above the old sp, and the
    // table's sp_change has to take that cell in.
    case Std::agc: set_W(m, s0 + 1, 0, st.settings.argc - 1); break;
    case Std::agv: {
      uint16_t text = argument_text(st, W(m, s0, 0));
      // Zeroed at each call, so that kEmptyText marks a text of no characters whatever was stored
      // there before.
      store8(m, kEmptyText, 0);
      set_store_address(m, s0, text);
      break;
    }
    case Std::rnm: rename_file(st, key, W(m, s1, 0)); break;
    case Std::pfp: pass_file_to_external(st); break;
    case Std::fls:
    case Std::afd: file_flush(st, key); break;
    case Std::nam: set_store_address(m, s0, file_name_text(st, key)); break;
    case Std::err: set_W(m, s0, 0, file_error(st, key) ? 16 : 0); break;
    // This and ops touch no file themselves; each only leaves a flag in the files table.
    case Std::opm: st.files.keep_missing = true; break;
    case Std::ops: st.files.scratch_next = true; break;
    case Std::trn: rewrite_file(st, key); break;
    case Std::ugt: give_back_lookahead(st, key); break;
    // This check and several below are given cell numbers, not loaded values, so sp must still be
    // where csp found it.
    case Std::rck: check_real_argument(st, s0, s1); break;
    case Std::sck: check_set_members(st, s0, s1); break;
    case Std::ick: check_index_bounds(st, s0); break;
    case Std::vcp: heap_copy_in(st, word_at(m, s1), static_cast<uint16_t>(W(m, s0, 0))); break;
    case Std::srg: checked_set_range(st, s0, s1); break;
    case Std::ufr: check_function_result(st, s0); break;
    case Std::mck: check_file_use(st, W(m, s0, 0), byte_at(m, s1)); break;
    // A file in generation mode, Output included, counts as at its end, whereas eof reports an
    // error for Output.
    case Std::eog: set_B0(m, s0, file_eof_iso(st, key) ? 1 : 0); break;
    case Std::unw: close_files_between(st, byte_at(m, s1), byte_at(m, s0)); break;
    case Std::elm: set_B0(m, s0, file_eoln_iso(st, key) ? 1 : 0); break;
    // A number the table lets run but that has no case here still gets its sp change.
    default: break;
  }

  if (on_input) input_ends(st.engine);
  // What the run record cannot take back: a program file read or written, renamed, a command.
  if ((info.hook && key != kInputKey && key != kOutputKey) || number == Std::rnm ||
      number == Std::sys)
    file_operation(st.engine);
  // Counted from the saved s0: an sp of 20 with a change of -2 ends at 18. Results were written by
  // cell number before this, so sp_change must agree with the cell each case writes.
  m.sp = static_cast<int16_t>(s0 + info.sp_change);
  // Covers both standard files, while input_begins and input_ends surround procedures on Input
  // alone.
  if (info.hook && st.settings.debugging && (key == kInputKey || key == kOutputKey))
    console_used(st.engine);
}

}  // namespace zuvu
