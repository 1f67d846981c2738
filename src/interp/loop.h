// The execution loop: fetch the decoded record at pc, advance pc, one indirect jump to its
// handler.
//
// The loop runs on the decoded form of the code (interp/decode.h), built once as the run starts:
// one record per address with the handler already specialised for its type code and its operands
// pre-scaled, fused handlers where a frequent sequence starts, and one sentinel record past
// address 2000, so falling off the end needs no test per instruction; instructions that set pc
// to a computed value test it. The hot registers (pc as a record pointer, sp, mp, ep), the memory
// base and the current record live in locals; they are written back into the Machine before
// anything that reads them (a service, the error report, the end of the run) and reloaded
// afterwards, since services move sp and friends.
//
// The loop is a template over its mode, each mode instantiated in a file of its own
// (interp/modes.h): exec_plain.cpp, exec_tracked.cpp and exec_checked.cpp for the runs of the
// interpreter, exec_counted_*.cpp for counted runs (tools and tests), so that a program that
// never counts links none of the counted loops.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "engine/engine.h"
#include "interp/decode.h"
#include "interp/exec.h"
#include "interp/free_run.h"
#include "interp/ops.h"
#include "interp/steps.h"
#include "machine/opcodes.h"
#include "process/settings.h"
#include "process/signals.h"
#include "process/stop.h"
#include "runtime/error_report.h"
#include "runtime/external.h"
#include "runtime/files.h"
#include "runtime/state.h"
#include "runtime/stdprocs.h"

// An explicit register for a hot variable of the loop (GCC on x86-64; elsewhere the compiler
// chooses).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ZUVU_IN_REGISTER(declaration, name) register declaration asm(name)
#else
#define ZUVU_IN_REGISTER(declaration, name) declaration
#endif

namespace zuvu {

namespace {

using namespace ops;
using namespace steps;

constexpr int kLastAddress = kCodeRecords - 1;  // 2000

// Integer div or mod by zero, or of -32768 by -1, that got past zdv: the program's streams are
// flushed and closed first so that nothing it wrote is lost, then the process stops.
[[noreturn]] void divide_error(State& st) {
  close_all_files(st);
  std::fputs("Divide error\r\n", stderr);
  std::fflush(stderr);
  stop_process(3);
}

// Whether a loop of these modes should leave for another: a watch point or a run record begun
// or ended. The counted runs have one checked loop, observed.
template <bool kCounted, bool kObserved, bool kChecked>
bool other_mode_wanted(const Tracking& track) {
  if (kChecked && !kCounted) return (track.observer_count != 0) != kObserved;
  return track.wanted() != (kObserved || kChecked);
}

// kObserved: the tracked handlers (runtime/tracking.h), which tell the write observers of
// every write to the store; kChecked: they keep the defined bits and check every load. Either
// makes the loop tracked. A run that checks without observers (no debugger watching) runs the
// checked loop that is not observed, whose handlers hold no test for observers. `switched` is
// set where the loop leaves because another mode is wanted. Each loop starts at a multiple of
// 64 bytes: its handlers then lie on the same cache lines and fetch blocks whatever the rest of
// the executable holds (one placement at 48 bytes past a line ran tree 1.19 times as long).
template <bool kCounted, bool kObserved, bool kChecked>
[[gnu::aligned(64)]] long execute(State& st, long limit, StepHook hook, void* hook_data,
                                  bool& switched) {
  constexpr bool kTracked = kObserved || kChecked;
  Machine& m = st.machine;
  uint8_t* const mem = m.mem;
  // Observers come and go only while a service runs (a debugger's stop).
  [[maybe_unused]] bool observing = kObserved && st.track.observer_count != 0;
  st.track.active = kTracked;

  // The handlers' labels by Handler, and the decoded code.
  static const void* const labels[kHandlers] = {
#define ZUVU_LABEL(name) &&L_##name,
#define ZUVU_LABELS_ON(name, ...) &&L_##name, &&L_##name##_on,
      ZUVU_PLAIN_HANDLERS(ZUVU_LABEL) ZUVU_SEQUENCES(ZUVU_LABELS_ON) ZUVU_ON_HANDLERS(ZUVU_LABEL)
#undef ZUVU_LABEL
#undef ZUVU_LABELS_ON
  };
  Decoded hooked[kCodeRecords + 1];
  // The decoding being run: `hooked`, or while debugging the fast one of `fast_run`.
  const Decoded* code = hooked;
  const void* plain[kCounted ? kCodeRecords + 1 : 1];  // only a counted run stops inside one
  bool debugging = st.settings.debugging;
  // A counted run counts every instruction, so its jumps still stop at source-line marks; the
  // profile counts sequences, so it runs unfused.
  decode(m.code, hooked, kCounted ? plain : nullptr, labels,
         DecodeOptions{debugging, hook == nullptr, !kCounted && !debugging});
  std::unique_ptr<FastRun> fast_run;
  if (!kCounted && debugging) fast_run = std::make_unique<FastRun>(hooked, labels, &&L_look);

  const Decoded* ip = code;  // the next record
  const Decoded* cur = code;
  int16_t sp = m.sp, ep = m.ep;
  // mp in a register of its own in every loop: the allocator, which cannot tell the hot
  // handlers from the rare ones, left it on the stack in the checked loops.
  ZUVU_IN_REGISTER(int16_t mp, "r14") = m.mp;
  int16_t far = 0;  // a jump target outside the code
  long count = 0;
  const char* message = nullptr;

  if (static_cast<uint16_t>(m.pc) > kLastAddress) {
    far = m.pc;
    goto off_code;
  }
  ip = code + m.pc;

  // Whether the debugger is on: the checked loops read it from the settings where they test
  // it (a call, a return, a mark), since a register of its own crowded the frame pointer out.
#define DEBUGGING (kChecked ? st.settings.debugging : debugging)
  // The record after the current one, as a handler sees it.
#define NEXT_IP (kChecked ? cur + 1 : ip)
#define SAVE()                                   \
  do {                                           \
    enter_service();                             \
    m.pc = static_cast<int16_t>(NEXT_IP - code); \
    m.sp = sp;                                   \
    m.mp = mp;                                   \
    m.ep = ep;                                   \
    const Instruction& now = m.code[cur - code]; \
    m.op = now.op;                               \
    m.p = now.p;                                 \
    m.q = now.q;                                 \
  } while (0)
#define RELOAD()                                             \
  do {                                                       \
    leave_service();                                         \
    sp = m.sp;                                               \
    mp = m.mp;                                               \
    ep = m.ep;                                               \
    debugging = st.settings.debugging;                       \
    if (kObserved) observing = st.track.observer_count != 0; \
  } while (0)
  // Fetch and dispatch. A counted run stops at the limit; where a fused record would run past
  // it, the record's plain handler runs instead. A mark that an _on form goes past counts only
  // when the form falls through to it, not when it jumps.
#define DISPATCH()                                      \
  do {                                                  \
    if (kCounted) {                                     \
      if (count >= limit) goto leave;                   \
      if (hook) {                                       \
        m.sp = sp;                                      \
        m.mp = mp;                                      \
        m.ep = ep;                                      \
        hook(hook_data, static_cast<int>(ip - code));   \
      }                                                 \
      if (count + ip->length + ip->marks > limit) {     \
        ++count;                                        \
        cur = ip++;                                     \
        goto* plain[cur - code];                        \
      }                                                 \
      count += ip->length;                              \
    }                                                   \
    cur = ip++;                                         \
    goto* __atomic_load_n(&cur->run, __ATOMIC_RELAXED); \
  } while (0)
  // The next record: in the checked loops worked out from the current one at each step, so
  // that no register holds it between dispatches (where it crowded the frame pointer out);
  // the other loops keep it as they had it.
#define NEXT()                  \
  do {                          \
    if (kChecked) ip = cur + 1; \
    DISPATCH();                 \
  } while (0)
  // A fused record done: past the records it ran. The advance is a constant of each handler:
  // one read from the record would put a load on the path from one dispatch to the next.
  // FUSED defines a sequence's handler and its _on form, which also goes past the source-line
  // mark after it (labels cannot be template parameters).
#define NEXT_AFTER(records) \
  do {                      \
    ip = cur + (records);   \
    DISPATCH();             \
  } while (0)
  // Any pc: a target outside 0..2000 ends the loop, or the run when it is below 0.
#define JUMP(to)                                     \
  do {                                               \
    int to_ = (to);                                  \
    if (static_cast<unsigned>(to_) > kLastAddress) { \
      far = static_cast<int16_t>(to_);               \
      goto off_code;                                 \
    }                                                \
    ip = code + to_;                                 \
    DISPATCH();                                      \
  } while (0)
#define NEXT_PAST_MARK(records) \
  do {                          \
    if (kCounted) ++count;      \
    NEXT_AFTER((records) + 1);  \
  } while (0)
#define FUSED(name, ...)                                                            \
  L_##name : {                                                                      \
    __VA_ARGS__;                                                                    \
  }                                                                                 \
  NEXT_AFTER((std::integral_constant<int, sequence_length(Handler::name)>::value)); \
  L_##name##_on : {                                                                 \
    __VA_ARGS__;                                                                    \
  }                                                                                 \
  NEXT_PAST_MARK((std::integral_constant<int, sequence_length(Handler::name)>::value))
#define RAISE(text)   \
  do {                \
    message = (text); \
    goto raise;       \
  } while (0)
  // A fused record whose instruction `at` raises: the report and what follows are those of
  // that instruction's own record, as if the sequence had run unfused up to it.
#define RAISE_AT(at, text)                       \
  do {                                           \
    if (kCounted) count -= cur->length - (at)-1; \
    cur += (at);                                 \
    ip = cur + 1;                                \
    RAISE(text);                                 \
  } while (0)
  // A fused record whose first instruction cannot run as fused: its plain handler runs it.
  // The same for an integer division that stops the run.
#define DIVIDE_FAULT_AT(at) \
  do {                      \
    cur += (at);            \
    ip = cur + 1;           \
    goto divide_fault;      \
  } while (0)
#define AS_PLAIN(label)                     \
  do {                                      \
    if (kCounted) count -= cur->length - 1; \
    goto label;                             \
  } while (0)
  // Calls a service with the registers current, then picks up what it changed.
#define SERVICE(call) \
  do {                \
    SAVE();           \
    call;             \
    RELOAD();         \
  } while (0)
#define RESUME() JUMP(m.pc)

  // A call off the hot path that lets the loop's registers go: sp, mp and ep are in the machine
  // while it runs and read back after it, so that none of them has to live in a register the
  // call preserves (or on the stack) only because a rare path calls out.
#define ASIDE(expr)       \
  ({                      \
    m.sp = sp;            \
    m.mp = mp;            \
    m.ep = ep;            \
    auto aside_ = (expr); \
    sp = m.sp;            \
    mp = m.mp;            \
    ep = m.ep;            \
    aside_;               \
  })
#define ASIDE_DO(call) \
  do {                 \
    m.sp = sp;         \
    m.mp = mp;         \
    m.ep = ep;         \
    call;              \
    sp = m.sp;         \
    mp = m.mp;         \
    ep = m.ep;         \
  } while (0)

  // The tracked handlers' work; nothing in the untracked loop. A load is checked after it has
  // pushed its value, so that a run that goes on after the report has it on the stack.
#define UNDEFINED_AT(at)                          \
  do {                                            \
    st.track.undefined_at = static_cast<int>(at); \
    RAISE(kUndefinedValue);                       \
  } while (0)
#define LOADED(at, w)                                                 \
  do {                                                                \
    if (kChecked && !defined_bits::all(BITS, (at), (w))) [[unlikely]] \
      UNDEFINED_AT(at);                                               \
  } while (0)
  // A store's note: `set` sets the bits of the bytes written.
#define NOTED(at, w, set)                                               \
  do {                                                                  \
    if (kTracked) {                                                     \
      if (kObserved && observing) ASIDE_DO(st.track.notify((at), (w))); \
      if (kChecked) set;                                                \
    }                                                                   \
  } while (0)
#define NOTE(at, w) NOTED(at, w, defined_bits::mark(BITS, (at), (w)))
  // Direct stores (interp/decode.cpp): a global's (sro) record k holds the byte and mask of its
  // bits, a local's (str at level 0) the mask in the two bytes from its address's.
#define GLOBAL_NOTE(k, at, w) \
  NOTED(at, w, defined_bits::mark_in_byte(mem, cur[k].b, cur[k].spare, (at), (w)))
#define LOCAL_NOTE(k, at, w) NOTED(at, w, defined_bits::mark_within(mem, (at), cur[k].b, (w)))
#define GLOBAL_STORE(w)   \
  do {                    \
    GLOBAL_NOTE(0, A, w); \
    pop<w>(mem, sp, A);   \
  } while (0)
#define LOCAL_STORE(w)               \
  do {                               \
    uint16_t to_ = in_frame0(mp, A); \
    LOCAL_NOTE(0, to_, w);           \
    pop<w>(mem, sp, to_);            \
  } while (0)
  // A move: the destination noted, then the source's bits copied over it (the bytes move after).
#define MOVED(to, from, n)                                              \
  do {                                                                  \
    if (kTracked) {                                                     \
      if (kObserved && observing) ASIDE_DO(st.track.notify((to), (n))); \
      if (kChecked) defined_bits::copy(BITS, (to), (from), (n));        \
    }                                                                   \
  } while (0)
  // A move with its bits: in the checked loop a short move whose bytes are apart copies both
  // inline, in any order.
#define MOVE(to, from, n)                                                                   \
  do {                                                                                      \
    if (kChecked && !kObserved && (n) <= 56 && moves_apart((to), (from), (n))) [[likely]] { \
      defined_bits::copy_apart(BITS, (to), (from), (n));                                    \
      std::memcpy(mem + (to), mem + (from), static_cast<size_t>(n));                        \
    } else {                                                                                \
      MOVED(to, from, n);                                                                   \
      move_bytes(mem, to, from, n);                                                         \
    }                                                                                       \
  } while (0)
#define NOTE_RANGE(at, n)                                               \
  do {                                                                  \
    if (kTracked) {                                                     \
      if (kObserved && observing) ASIDE_DO(st.track.notify((at), (n))); \
      if (kChecked) defined_bits::set(BITS, (at), (n), true);           \
    }                                                                   \
  } while (0)
  // Direct loads, as the stores above: `defined` the test of the record's bits, which a load
  // whose bytes wrap at 64 KiB fails, all_of() deciding.
#define GLOBAL_DEFINED(k) defined_bits::in_byte(mem, cur[k].b, cur[k].spare)
#define LOCAL_DEFINED(k, at) defined_bits::within(mem, (at), cur[k].b)
#define DIRECT_LOAD(w, from, defined)                                                          \
  do {                                                                                         \
    uint16_t from_ = (from);                                                                   \
    push<w>(mem, sp, from_);                                                                   \
    if (kChecked && !(defined) && !ASIDE(defined_bits::all_of(BITS, from_, (w)))) [[unlikely]] \
      UNDEFINED_AT(from_);                                                                     \
  } while (0)
#define LOAD(w, from)        \
  do {                       \
    uint16_t from_ = (from); \
    push<w>(mem, sp, from_); \
    LOADED(from_, w);        \
  } while (0)
#define STORE(w, to)      \
  do {                    \
    uint16_t to_ = (to);  \
    NOTE(to_, w);         \
    pop<w>(mem, sp, to_); \
  } while (0)
  // Through an address: the tracked forms work out the address once, for the note and the copy.
#define STORE_INDIRECT(w)                       \
  do {                                          \
    if (kTracked) {                             \
      uint16_t to_ = through<w>(mem, BELOW, 0); \
      NOTE(to_, w);                             \
      copy<w>(mem, to_, TOP);                   \
      sp = static_cast<int16_t>(sp - 2);        \
    } else {                                    \
      store_indirect<w>(mem, sp);               \
    }                                           \
  } while (0)
#define LOAD_INDIRECT(w, extra)                       \
  do {                                                \
    if (kTracked) {                                   \
      uint16_t from_ = through<w>(mem, TOP, (extra)); \
      copy<w>(mem, TOP, from_);                       \
      LOADED(from_, w);                               \
    } else {                                          \
      load_indirect<w>(mem, sp, (extra));             \
    }                                                 \
  } while (0)
  // In a fused record: the load of its instruction k, just done, reports at k's own record
  // (the state is then that of the plain records up to it); FIRST_LOADED for a load that
  // starts the sequence, checked before the sequence goes on.
#define DIRECT_LOADED_AT(k, at, w, defined)                                                     \
  do {                                                                                          \
    if (kChecked && !(defined) && !ASIDE(defined_bits::all_of(BITS, (at), (w)))) [[unlikely]] { \
      st.track.undefined_at = (at);                                                             \
      RAISE_AT(k, kUndefinedValue);                                                             \
    }                                                                                           \
  } while (0)
#define LOADED_AT(k, at, w)                                             \
  do {                                                                  \
    if (kChecked && !defined_bits::all(BITS, (at), (w))) [[unlikely]] { \
      st.track.undefined_at = (at);                                     \
      RAISE_AT(k, kUndefinedValue);                                     \
    }                                                                   \
  } while (0)
#define FIRST_LOADED(w, at, defined)                                                            \
  do {                                                                                          \
    if (kChecked && !(defined) && !ASIDE(defined_bits::all_of(BITS, (at), (w)))) [[unlikely]] { \
      push<w>(mem, sp, (at));                                                                   \
      st.track.undefined_at = (at);                                                             \
      RAISE_AT(0, kUndefinedValue);                                                             \
    }                                                                                           \
  } while (0)
  // A call's new frame, `count` parameter cells: its mark and parameters are defined; the
  // result cell (a function's) is not until the function assigns it. Eight cells at once clear
  // the cells above sp too, which entry clears anyway, where they lie below the heap; not so
  // for the main program, whose cell 5 is the files'. A wild mp (sp wrapped) goes the long way.
#define FRAME_CALLED(count)                                                                     \
  do {                                                                                          \
    if (kObserved && observing) ASIDE_DO(st.track.notify(cell_address(mp), (sp - mp + 1) * 8)); \
    if (kChecked) {                                                                             \
      if ((count) <= 3 && static_cast<unsigned>(mp - 1) < kDefinedBytes - 8 && mp + 8 <= m.np)  \
          [[likely]]                                                                            \
        defined_bits::put_called_frame(mem, mp, (count));                                       \
      else                                                                                      \
        ASIDE_DO(defined_bits::frame_called(BITS, mp, sp));                                     \
    }                                                                                           \
  } while (0)
  // A call with `count` parameter cells: the new frame's mark gets the return address `back`
  // (a record pointer), the engine hears of it, and the run goes on at the routine `to`.
#define CALL(count, back, to)                                          \
  do {                                                                 \
    int count_ = (count);                                              \
    mp = static_cast<int16_t>(sp - (count_ + 4));                      \
    store16(mem, cell_address(mp + 4), static_cast<int>((back)-code)); \
    FRAME_CALLED(count_);                                              \
    if (DEBUGGING) [[unlikely]]                                        \
      ASIDE_DO(st.engine.note_call());                                 \
    JUMP(to);                                                          \
  } while (0)
  // Entry: the locals above the parameters are undefined; in the main program's frame not cell
  // 5, where the standard files' keys and their state lie.
#define FRAME_ENTERED(before)                                                         \
  do {                                                                                \
    if (kChecked && sp > (before)) {                                                  \
      int first_ = (before) + 1;                                                      \
      if (sp - first_ < 8 && static_cast<unsigned>(first_ - 1) < kDefinedBytes - 8 && \
          first_ + 8 <= m.np && (mp != 0 || first_ > kStandardFilesCell)) [[likely]]  \
        defined_bits::put_cells(mem, first_, 0);                                      \
      else                                                                            \
        ASIDE_DO(defined_bits::frame_entered(BITS, mp, first_, sp));                  \
    }                                                                                 \
  } while (0)

// The defined bits, at a fixed distance from the memory's base: no register of their own.
#define BITS (mem + kDefinedOffset)
#define A cur->a
#define B cur->b
#define P cur->p
#define TOP cell_address(sp)
#define BELOW cell_address(sp - 1)

  stop_zone = kZoneLoop;
  DISPATCH();

  // clang-format off
  // ---- Loads and stores, by width: 1 boolean or char, 2 integer, 4 address, 8 real or set.
  // Direct forms carry their byte offset or address pre-scaled in a; frame 0 is mp itself.
L_lod0_1: DIRECT_LOAD(1, in_frame0(mp, A), LOCAL_DEFINED(0, from_)); NEXT();
L_lod0_2: DIRECT_LOAD(2, in_frame0(mp, A), LOCAL_DEFINED(0, from_)); NEXT();
L_lod0_4: DIRECT_LOAD(4, in_frame0(mp, A), LOCAL_DEFINED(0, from_)); NEXT();
L_lod0_8: DIRECT_LOAD(8, in_frame0(mp, A), LOCAL_DEFINED(0, from_)); NEXT();
L_lod_1: LOAD(1, in_frame(mem, mp, P, A)); NEXT();
L_lod_2: LOAD(2, in_frame(mem, mp, P, A)); NEXT();
L_lod_4: LOAD(4, in_frame(mem, mp, P, A)); NEXT();
L_lod_8: LOAD(8, in_frame(mem, mp, P, A)); NEXT();
L_ldo_1: DIRECT_LOAD(1, A, GLOBAL_DEFINED(0)); NEXT();
L_ldo_2: DIRECT_LOAD(2, A, GLOBAL_DEFINED(0)); NEXT();
L_ldo_4: DIRECT_LOAD(4, A, GLOBAL_DEFINED(0)); NEXT();
L_ldo_8: DIRECT_LOAD(8, A, GLOBAL_DEFINED(0)); NEXT();
L_str0_1: LOCAL_STORE(1); NEXT();
L_str0_2: LOCAL_STORE(2); NEXT();
L_str0_4: LOCAL_STORE(4); NEXT();
L_str0_8: LOCAL_STORE(8); NEXT();
L_str_1: STORE(1, in_frame(mem, mp, P, A)); NEXT();
L_str_2: STORE(2, in_frame(mem, mp, P, A)); NEXT();
L_str_4: STORE(4, in_frame(mem, mp, P, A)); NEXT();
L_str_8: STORE(8, in_frame(mem, mp, P, A)); NEXT();
L_sro_1: GLOBAL_STORE(1); NEXT();
L_sro_2: GLOBAL_STORE(2); NEXT();
L_sro_4: GLOBAL_STORE(4); NEXT();
L_sro_8: GLOBAL_STORE(8); NEXT();
L_sto_1: STORE_INDIRECT(1); NEXT();
L_sto_2: STORE_INDIRECT(2); NEXT();
L_sto_4: STORE_INDIRECT(4); NEXT();
L_sto_8: STORE_INDIRECT(8); NEXT();
L_ind_1: LOAD_INDIRECT(1, A); NEXT();
L_ind_2: LOAD_INDIRECT(2, A); NEXT();
L_ind_4: LOAD_INDIRECT(4, A); NEXT();
L_ind_8: LOAD_INDIRECT(8, A); NEXT();
  // inc and dec (a holds +q or -q) on word 0; their r forms move word 1, an address's offset.
L_adjust0: adjust(mem, sp, 0, A); NEXT();
L_adjust1: adjust(mem, sp, 1, A); NEXT();
L_lda0: push_address(mem, sp, mp, A); NEXT();
L_lda: push_address(mem, sp, outer(mem, mp, P), A); NEXT();
L_push_address: push_address(mem, sp, A, B); NEXT();  // lao (0, q), lca (q, 0)
L_push_word: push_word(mem, sp, A); NEXT();
L_push_byte: ++sp; mem[TOP] = static_cast<uint8_t>(A); NEXT();
L_push_nil: ++sp; std::memset(mem + TOP, 0, 4); NEXT();  // both words of the address
L_lct4: push<4>(mem, sp, A); NEXT();  // a long integer's two words
L_lct8: push<8>(mem, sp, A); NEXT();

  // ---- Arithmetic: the integer forms work on word 0 and wrap at 16 bits.
L_add_i: integer_binary(mem, sp, kPlus); NEXT();
L_sub_i: integer_binary(mem, sp, kMinus); NEXT();
L_mpy_i: integer_binary(mem, sp, kTimes); NEXT();
L_div_i:
  if (divide_faults_at(mem, sp)) [[unlikely]] goto divide_fault;
  integer_binary(mem, sp, kQuotient);
  NEXT();
L_mod:
  if (divide_faults_at(mem, sp)) [[unlikely]] goto divide_fault;
  integer_binary(mem, sp, kRemainder);
  NEXT();
L_add_r: real_binary(mem, sp, kPlus); NEXT();
L_sub_r: real_binary(mem, sp, kMinus); NEXT();
L_mpy_r: real_binary(mem, sp, kTimes); NEXT();
L_div_r: real_binary(mem, sp, kQuotient); NEXT();
L_ngt_i: integer_unary(mem, sp, [](int a) { return -a; }); NEXT();
L_ngt_r: real_unary(mem, sp, [](double a) { return -a; }); NEXT();
L_abs_i: integer_unary(mem, sp, [](int a) { return a < 0 ? -a : a; }); NEXT();
L_abs_r: real_unary(mem, sp, [](double a) { return std::fabs(a); }); NEXT();
L_sqr_i: integer_unary(mem, sp, [](int a) { return a * a; }); NEXT();
L_sqr_r: real_unary(mem, sp, [](double a) { return a * a; }); NEXT();
L_zdv_i:
  if (load16(mem, TOP) == 0) [[unlikely]] {
    SAVE();
    std::printf("\nAttempted %s division by zero.\n", "integer");
    RAISE("Fatal error.");
  }
  NEXT();
L_zdv_r:
  if (load_real(mem, TOP) == 0.0) [[unlikely]] {
    SAVE();
    std::printf("\nAttempted %s division by zero.\n", "real");
    RAISE("Fatal error.");
  }
  NEXT();
L_flt: store_real(mem, TOP, load16(mem, TOP)); NEXT();
L_flo: store_real(mem, BELOW, load16(mem, BELOW)); NEXT();
L_trc: store16(mem, TOP, truncate(load_real(mem, TOP))); NEXT();
L_rnd: store16(mem, TOP, round(load_real(mem, TOP))); NEXT();
L_odd: integer_unary(mem, sp, [](int a) { return a & 1; }); NEXT();
L_ord: integer_unary(mem, sp, [](int a) { return a & 255; }); NEXT();  // ord and chr

  // ---- Logic: booleans on byte 0 (and, ior short-circuit to a), the rest bitwise on word 0.
L_not_b: mem[TOP] = mem[TOP] == 0; NEXT();
L_not_w: integer_unary(mem, sp, [](int a) { return ~a; }); NEXT();
L_and_b: if (mem[TOP] == 0) JUMP(A); --sp; NEXT();  // false: skip the right operand
L_ior_b: if (mem[TOP] != 0) JUMP(A); --sp; NEXT();  // true: skip the right operand
L_xor_b: boolean_xor(mem, sp); NEXT();
L_and_w: integer_binary(mem, sp, [](int a, int b) { return a & b; }); NEXT();
L_ior_w: integer_binary(mem, sp, [](int a, int b) { return a | b; }); NEXT();
L_xor_w: integer_binary(mem, sp, [](int a, int b) { return a ^ b; }); NEXT();
L_shr: integer_binary(mem, sp, [](int a, int b) { return shift_right(a, b & 255); }); NEXT();
L_shl: integer_binary(mem, sp, [](int a, int b) { return shift_left(a, b & 255); }); NEXT();

  // ---- Comparisons: pop, then byte 0 of the left operand becomes the result.
L_equ_i: compare_integers<kEqu>(mem, sp); NEXT();
L_neq_i: compare_integers<kNeq>(mem, sp); NEXT();
L_geq_i: compare_integers<kGeq>(mem, sp); NEXT();
L_grt_i: compare_integers<kGrt>(mem, sp); NEXT();
L_leq_i: compare_integers<kLeq>(mem, sp); NEXT();
L_les_i: compare_integers<kLes>(mem, sp); NEXT();
L_equ_c: compare_chars<kEqu>(mem, sp); NEXT();
L_neq_c: compare_chars<kNeq>(mem, sp); NEXT();
L_geq_c: compare_chars<kGeq>(mem, sp); NEXT();
L_grt_c: compare_chars<kGrt>(mem, sp); NEXT();
L_leq_c: compare_chars<kLeq>(mem, sp); NEXT();
L_les_c: compare_chars<kLes>(mem, sp); NEXT();
L_equ_a: compare_addresses<kEqu>(mem, sp); NEXT();
L_neq_a: compare_addresses<kNeq>(mem, sp); NEXT();
L_equ: if ((message = compare_typed<kEqu>(mem, sp, P, A))) goto raise; NEXT();
L_neq: if ((message = compare_typed<kNeq>(mem, sp, P, A))) goto raise; NEXT();
L_geq: if ((message = compare_typed<kGeq>(mem, sp, P, A))) goto raise; NEXT();
L_grt: if ((message = compare_typed<kGrt>(mem, sp, P, A))) goto raise; NEXT();
L_leq: if ((message = compare_typed<kLeq>(mem, sp, P, A))) goto raise; NEXT();
L_les: if ((message = compare_typed<kLes>(mem, sp, P, A))) goto raise; NEXT();

  // ---- Range checks: the value stays; a and b are the byte addresses of the bounds.
L_chk_i: if (!integer_in(mem, sp, A, B)) RAISE("Integer value out of range."); NEXT();
L_chk_c: if (!char_in(mem, sp, A, B)) RAISE("Boolean or char value out of range."); NEXT();
L_chk_a: if (!pointer_in(mem, sp)) RAISE("Pointer out of range."); NEXT();

  // ---- Jumps, calls and returns.
L_ujp: JUMP(A);
L_fjp: if (!pop_condition(mem, sp)) JUMP(A); NEXT();
L_xjp:
  --sp;
  JUMP(load16(mem, static_cast<uint16_t>(TOP + 8)) + A);  // unchecked: ujc is for that
L_ujc: RAISE("Incorrect index in case statement.");
L_mst: mark(mem, sp, mp, ep, P); NEXT();
L_cup: CALL(P, NEXT_IP, A);
L_cupt:
  if (DEBUGGING) [[unlikely]]
    ASIDE_DO(st.engine.note_call());
  JUMP(A);
L_ent0: {
  [[maybe_unused]] int16_t before = sp;
  sp = static_cast<int16_t>(mp + A);
  FRAME_ENTERED(before);
  if (sp > m.np) [[unlikely]]
    RAISE("SP store overflow.");
  NEXT();
}
L_ent1:
  ep = static_cast<int16_t>(sp + A);
  if (ep > m.np) [[unlikely]]
    RAISE("EP store overflow.");
  NEXT();
L_ent2: {
  [[maybe_unused]] int16_t before = sp;
  sp = static_cast<int16_t>(mp + A);
  FRAME_ENTERED(before);
  NEXT();
}
L_ent3: ep = static_cast<int16_t>(sp + A); NEXT();
  // p: a procedure; b: a return the debugger's bypass does not count.
L_ret: {
  // A function's result: a value it returns without having assigned it is undefined. The
  // report names the ret; a run that goes on returns as if it had been assigned.
  if (kChecked && !defined_bits::in_byte(mem, mp & (kDefinedBytes - 1), cur->spare))
      [[unlikely]] {
    st.track.undefined_at = cell_address(mp);
    SERVICE(runtime_error(st, kUndefinedValue));
  }
  int16_t frame = mp;
  int16_t back = leave_frame(mem, sp, frame, ep, P);
  mp = frame;
  if (DEBUGGING && !B) [[unlikely]]
    ASIDE_DO(st.engine.note_return());
  JUMP(back);
}
L_ret_jump:
  JUMP(load16(mem, cell_address(mp + 4)));  // the frame stays: only the jump back
L_hlt:
  if (DEBUGGING) SERVICE(st.engine.halted());
  SAVE();
  // The loop returns and its caller ends the run: unwinding from here would read the
  // unwinder's code and tables at the end of every run (a tenth of an empty run's pages).
  m.halted = true;
  m.halt_status = P == kTypeInteger ? load16(mem, TOP) : 0;
  return count;
L_rem:
  if (DEBUGGING) [[unlikely]] {
    SERVICE(st.engine.line_mark(m, static_cast<int16_t>(A)));
    if (fast_run) code = choose_decoding(*fast_run, st);
    // A watch point or a run record begun or ended at this stop: the other loop goes on.
    if (other_mode_wanted<kCounted, kObserved, kChecked>(st.track) &&
        static_cast<uint16_t>(m.pc) <= kLastAddress)
        [[unlikely]] {
      switched = true;
      ip = code + m.pc;
      goto leave;
    }
    RESUME();
  }
  NEXT();
L_skip:  // a source-line mark while debugging is off
L_nop: NEXT();

  // ---- Services.
L_csp:
  SERVICE(call_standard_procedure(st));
  // A standard real function passed as a functional parameter also leaves its result in the
  // frame's result cell.
  if (P == 1) {
    NOTE(cell_address(mp), 8);
    copy<8>(mem, cell_address(mp), TOP);
  }
  RESUME();
L_cxp:
  sp = static_cast<int16_t>(sp - (P >> 4));
  SERVICE(external_call(st, P & 15, P >> 4, static_cast<int16_t>(A)));
  RESUME();
L_arg:
  if (m.kinds_top + 1 >= kKindsListSize) [[unlikely]]
    RAISE("External argument list overflow.");
  m.kinds[++m.kinds_top] = P;
  NEXT();
L_opn: {
  uint16_t key = address_at(mem, TOP);
  int name_cell = load16(mem, BELOW), name_offset = load16(mem, BELOW + 2);
  int element_size = load16(mem, cell_address(sp - 2));
  sp = static_cast<int16_t>(sp - 3);
  SAVE();
  m.p = P;  // the register p shows the file kind, also in a report raised by the open
  open_file(st, key, P, name_cell, name_offset, element_size);
  RELOAD();
  RESUME();
}
L_dlt: SERVICE(close_file(st, address_at(mem, TOP))); --sp; RESUME();

  // ---- Arrays, sets and moves.
L_ixa: index_address(mem, sp, A); NEXT();
L_ixb: index_by_descriptor(mem, sp, mp, P, A); NEXT();
L_sgs: store64(mem, TOP, singleton(load16(mem, TOP))); NEXT();
L_rng: set_range(mem, sp); NEXT();
L_uni: set_binary(mem, sp, [](uint64_t a, uint64_t b) { return a | b; }); NEXT();
L_sint: set_binary(mem, sp, [](uint64_t a, uint64_t b) { return a & b; }); NEXT();
L_dif: set_binary(mem, sp, [](uint64_t a, uint64_t b) { return a & ~b; }); NEXT();
L_inn: membership(mem, sp); NEXT();
  // p set: mov from the start of the source's cell, ignoring its offset.
L_mov: {
  uint16_t to = address_at(mem, BELOW);
  uint16_t from = P ? cell_address(load16(mem, TOP)) : address_at(mem, TOP);
  MOVE(to, from, A);
  sp = static_cast<int16_t>(sp - 2);
  NEXT();
}
L_pmv: {
  uint16_t to = address_at(mem, TOP), from = address_at(mem, BELOW);
  MOVE(to, from, A);
  sp = static_cast<int16_t>(sp - 2);
  NEXT();
}
  // udf: the bytes at the address popped are undefined from here on.
L_udf:
  if (kChecked) defined_bits::set(BITS, address_at(mem, TOP), A, false);
  --sp;
  NEXT();
  // udo q and udl p q: the word at byte address q, or q bytes into the frame at level p, is
  // undefined from here on (a for statement's control variable after its loop).
L_udo:
  if (kChecked) defined_bits::set(BITS, A, 2, false);
  NEXT();
L_udl:
  if (kChecked) defined_bits::set(BITS, in_frame(mem, mp, P, A), 2, false);
  NEXT();

  // ---- Fused sequences: the plain steps in order, with one dispatch. cur[k] is the record of
  // the sequence's instruction k; an instruction that raises does so at its own record.
  // Loop tests: ldoi or lodi (frame 0), ldci, an integer comparison, fjp.
FUSED(ldo2_word_equ_fjp, FIRST_LOADED(2, A, GLOBAL_DEFINED(0));
      if (!test_word<kEqu>(mem, sp, A, cur[1].a)) JUMP(cur[3].a));
FUSED(ldo2_word_neq_fjp, FIRST_LOADED(2, A, GLOBAL_DEFINED(0));
      if (!test_word<kNeq>(mem, sp, A, cur[1].a)) JUMP(cur[3].a));
FUSED(ldo2_word_geq_fjp, FIRST_LOADED(2, A, GLOBAL_DEFINED(0));
      if (!test_word<kGeq>(mem, sp, A, cur[1].a)) JUMP(cur[3].a));
FUSED(ldo2_word_grt_fjp, FIRST_LOADED(2, A, GLOBAL_DEFINED(0));
      if (!test_word<kGrt>(mem, sp, A, cur[1].a)) JUMP(cur[3].a));
FUSED(ldo2_word_leq_fjp, FIRST_LOADED(2, A, GLOBAL_DEFINED(0));
      if (!test_word<kLeq>(mem, sp, A, cur[1].a)) JUMP(cur[3].a));
FUSED(ldo2_word_les_fjp, FIRST_LOADED(2, A, GLOBAL_DEFINED(0));
      if (!test_word<kLes>(mem, sp, A, cur[1].a)) JUMP(cur[3].a));
FUSED(lod2_word_equ_fjp, FIRST_LOADED(2, in_frame0(mp, A), LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!test_word<kEqu>(mem, sp, in_frame0(mp, A), cur[1].a)) JUMP(cur[3].a));
FUSED(lod2_word_neq_fjp, FIRST_LOADED(2, in_frame0(mp, A), LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!test_word<kNeq>(mem, sp, in_frame0(mp, A), cur[1].a)) JUMP(cur[3].a));
FUSED(lod2_word_geq_fjp, FIRST_LOADED(2, in_frame0(mp, A), LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!test_word<kGeq>(mem, sp, in_frame0(mp, A), cur[1].a)) JUMP(cur[3].a));
FUSED(lod2_word_grt_fjp, FIRST_LOADED(2, in_frame0(mp, A), LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!test_word<kGrt>(mem, sp, in_frame0(mp, A), cur[1].a)) JUMP(cur[3].a));
FUSED(lod2_word_leq_fjp, FIRST_LOADED(2, in_frame0(mp, A), LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!test_word<kLeq>(mem, sp, in_frame0(mp, A), cur[1].a)) JUMP(cur[3].a));
FUSED(lod2_word_les_fjp, FIRST_LOADED(2, in_frame0(mp, A), LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!test_word<kLes>(mem, sp, in_frame0(mp, A), cur[1].a)) JUMP(cur[3].a));
FUSED(equ_fjp, if (!test_integers<kEqu>(mem, sp)) JUMP(cur[1].a));
FUSED(neq_fjp, if (!test_integers<kNeq>(mem, sp)) JUMP(cur[1].a));
FUSED(geq_fjp, if (!test_integers<kGeq>(mem, sp)) JUMP(cur[1].a));
FUSED(grt_fjp, if (!test_integers<kGrt>(mem, sp)) JUMP(cur[1].a));
FUSED(leq_fjp, if (!test_integers<kLeq>(mem, sp)) JUMP(cur[1].a));
FUSED(les_fjp, if (!test_integers<kLes>(mem, sp)) JUMP(cur[1].a));
  // The loop step: ldoi, inci or deci, sroi.
FUSED(ldo2_adjust_sro2, push<2>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 2, GLOBAL_DEFINED(0));
      adjust(mem, sp, 0, cur[1].a);
      GLOBAL_NOTE(2, cur[2].a, 2);
      pop<2>(mem, sp, cur[2].a));
FUSED(ldo2_adjust, push<2>(mem, sp, A); DIRECT_LOADED_AT(0, A, 2, GLOBAL_DEFINED(0)); adjust(mem, sp, 0, cur[1].a));
  // Array elements: lao, ldoi, chki, deci, ixa and its tail.
FUSED(address_ldo2_chk_adjust_ixa, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      if (!integer_in(mem, sp, cur[2].a, cur[2].b)) [[unlikely]]
        RAISE_AT(2, "Integer value out of range.");
      adjust(mem, sp, 0, cur[3].a);
      index_address(mem, sp, cur[4].a));
FUSED(chk_adjust_ixa, if (!integer_in(mem, sp, A, B)) [[unlikely]] AS_PLAIN(L_chk_i);
      adjust(mem, sp, 0, cur[1].a);
      index_address(mem, sp, cur[2].a));
FUSED(address_ldo2, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1)));
FUSED(ixa_ind2, index_address(mem, sp, A);
      if (kTracked) {
        uint16_t from = through<2>(mem, TOP, cur[1].a);
        copy<2>(mem, TOP, from);
        LOADED_AT(1, from, 2);
      } else {
        load_indirect<2>(mem, sp, cur[1].a);
      });
FUSED(ldo2_ldo2, push<2>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 2, GLOBAL_DEFINED(0));
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1)));
FUSED(sro2_ldo2, GLOBAL_NOTE(0, A, 2);
      pop<2>(mem, sp, A);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1)));
FUSED(sro2_ujp, GLOBAL_NOTE(0, A, 2); pop<2>(mem, sp, A); JUMP(cur[1].a));
FUSED(byte_sto1, ++sp;
      mem[TOP] = static_cast<uint8_t>(A);
      STORE_INDIRECT(1));
  // An integer operation with a constant: ldci and the operation, after an ldoi or not.
FUSED(word_add, push_word(mem, sp, A); integer_binary(mem, sp, kPlus));
FUSED(word_sub, push_word(mem, sp, A); integer_binary(mem, sp, kMinus));
FUSED(word_mpy, push_word(mem, sp, A); integer_binary(mem, sp, kTimes));
FUSED(word_mod, push_word(mem, sp, A);
      if (divide_faults_at(mem, sp)) [[unlikely]] DIVIDE_FAULT_AT(1);
      integer_binary(mem, sp, kRemainder));
#define LDO2_WORD(name, ...)                   \
  FUSED(ldo2_word_##name, push<2>(mem, sp, A); \
        DIRECT_LOADED_AT(0, A, 2, GLOBAL_DEFINED(0)); push_word(mem, sp, cur[1].a); __VA_ARGS__)
LDO2_WORD(add, integer_binary(mem, sp, kPlus));
LDO2_WORD(sub, integer_binary(mem, sp, kMinus));
LDO2_WORD(mpy, integer_binary(mem, sp, kTimes));
LDO2_WORD(mod, if (divide_faults_at(mem, sp)) [[unlikely]] DIVIDE_FAULT_AT(2);
          integer_binary(mem, sp, kRemainder));
#undef LDO2_WORD
  // The two entries of a routine: sp from the frame size, ep from the stack depth.
FUSED(ent0_ent1, [[maybe_unused]] int16_t before = sp;
      sp = static_cast<int16_t>(mp + A);
      FRAME_ENTERED(before);
      if (sp > m.np) [[unlikely]] RAISE_AT(0, "SP store overflow.");
      ep = static_cast<int16_t>(sp + cur[1].a);
      if (ep > m.np) [[unlikely]] RAISE_AT(1, "EP store overflow."));
  // Reals.
FUSED(ldo8_ldo8, push<8>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 8, GLOBAL_DEFINED(0));
      push<8>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 8, GLOBAL_DEFINED(1)));
FUSED(ldo8_ngt_sro8, push<8>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 8, GLOBAL_DEFINED(0));
      real_unary(mem, sp, [](double a) { return -a; });
      GLOBAL_NOTE(2, cur[2].a, 8);
      pop<8>(mem, sp, cur[2].a));
FUSED(lct8_mpy_r, push<8>(mem, sp, A); real_binary(mem, sp, kTimes));
FUSED(lct8_sub_r, push<8>(mem, sp, A); real_binary(mem, sp, kMinus));
FUSED(zdv_div_r, if (load_real(mem, TOP) == 0.0) [[unlikely]] AS_PLAIN(L_zdv_r);
      real_binary(mem, sp, kQuotient));
FUSED(add_r_sro8, real_binary(mem, sp, kPlus);
      GLOBAL_NOTE(1, cur[1].a, 8);
      pop<8>(mem, sp, cur[1].a));
FUSED(ldo2_flt, push<2>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 2, GLOBAL_DEFINED(0));
      store_real(mem, TOP, load16(mem, TOP)));
  // Locals (frame 0) and calls.
FUSED(lod2_lod2, push<2>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 2, LOCAL_DEFINED(0, in_frame0(mp, A)));
      push<2>(mem, sp, in_frame0(mp, cur[1].a));
      DIRECT_LOADED_AT(1, in_frame0(mp, cur[1].a), 2, LOCAL_DEFINED(1, in_frame0(mp, cur[1].a))));
FUSED(lod2_word, push<2>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 2, LOCAL_DEFINED(0, in_frame0(mp, A)));
      push_word(mem, sp, cur[1].a));
  // mst and a cup without parameters to push: the return address is the cup's own.
FUSED(mst_cup, mark(mem, sp, mp, ep, P);
      CALL(cur[1].p, cur + 2, cur[1].a));
  // A call with one parameter, a local's value moved by a constant: fib(n - 1).
FUSED(mst_lod2_adjust_cup, mark(mem, sp, mp, ep, P);
      push<2>(mem, sp, in_frame0(mp, cur[1].a));
      DIRECT_LOADED_AT(1, in_frame0(mp, cur[1].a), 2, LOCAL_DEFINED(1, in_frame0(mp, cur[1].a)));
      adjust(mem, sp, 0, cur[2].a);
      CALL(cur[3].p, cur + 4, cur[3].a));
  // A call with a pointer field of a local as its one parameter: walk(t^.left).
FUSED(mst_lod4_chka_ind4_cup, mark(mem, sp, mp, ep, P);
      push<4>(mem, sp, in_frame0(mp, cur[1].a));
      DIRECT_LOADED_AT(1, in_frame0(mp, cur[1].a), 4, LOCAL_DEFINED(1, in_frame0(mp, cur[1].a)));
      if (!pointer_in(mem, sp)) [[unlikely]] RAISE_AT(2, "Pointer out of range.");
      uint16_t from = through<4>(mem, TOP, cur[3].a);
      load_indirect<4>(mem, sp, cur[3].a);
      LOADED_AT(3, from, 4);
      CALL(cur[4].p, cur + 5, cur[4].a));
  // The last parameter, a local moved by a constant, and the call: f(t^.left, depth + 1);
  // the call itself is the plain one's, with its record current.
FUSED(lod2_adjust_cup, push<2>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 2, LOCAL_DEFINED(0, in_frame0(mp, A)));
      adjust(mem, sp, 0, cur[1].a);
      cur += 2;
      ip = cur + 1;
      goto L_cup);
  // A function's result assigned just before its return, which is the plain one's.
FUSED(str2_ret, LOCAL_STORE(2);
      cur += 1;
      ip = cur + 1;
      goto L_ret);
FUSED(lod2_str2, push<2>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 2, LOCAL_DEFINED(0, in_frame0(mp, A)));
      LOCAL_NOTE(1, in_frame0(mp, cur[1].a), 2);
      pop<2>(mem, sp, in_frame0(mp, cur[1].a)));
FUSED(add_str2, integer_binary(mem, sp, kPlus);
      LOCAL_NOTE(1, in_frame0(mp, cur[1].a), 2);
      pop<2>(mem, sp, in_frame0(mp, cur[1].a)));
  // Array elements as zuvu-pc writes them, the lower bound in the address: lao, ldoi, inci or
  // not, chki or not, ixa, and the element's load or not.
FUSED(address_ldo2_ixa, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      index_address(mem, sp, cur[2].a));
FUSED(address_ldo2_ixa_ind1, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      index_address(mem, sp, cur[2].a);
      uint16_t from = through<1>(mem, TOP, cur[3].a);
      load_indirect<1>(mem, sp, cur[3].a);
      LOADED_AT(3, from, 1));
FUSED(address_ldo2_adjust_ixa, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      adjust(mem, sp, 0, cur[2].a);
      index_address(mem, sp, cur[3].a));
FUSED(address_ldo2_chk_ixa, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      if (!integer_in(mem, sp, cur[2].a, cur[2].b)) [[unlikely]]
        RAISE_AT(2, "Integer value out of range.");
      index_address(mem, sp, cur[3].a));
FUSED(address_ldo2_chk_ixa_ind2, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      if (!integer_in(mem, sp, cur[2].a, cur[2].b)) [[unlikely]]
        RAISE_AT(2, "Integer value out of range.");
      index_address(mem, sp, cur[3].a);
      uint16_t from = through<2>(mem, TOP, cur[4].a);
      load_indirect<2>(mem, sp, cur[4].a);
      LOADED_AT(4, from, 2));
FUSED(address_ldo2_adjust_chk_ixa, push_address(mem, sp, A, B);
      push<2>(mem, sp, cur[1].a);
      DIRECT_LOADED_AT(1, cur[1].a, 2, GLOBAL_DEFINED(1));
      adjust(mem, sp, 0, cur[2].a);
      if (!integer_in(mem, sp, cur[3].a, cur[3].b)) [[unlikely]]
        RAISE_AT(3, "Integer value out of range.");
      index_address(mem, sp, cur[4].a));
FUSED(chk_ixa, if (!integer_in(mem, sp, A, B)) [[unlikely]] AS_PLAIN(L_chk_i);
      index_address(mem, sp, cur[1].a));
  // A char copied from one element to another.
FUSED(ind1_sto1, uint16_t from = through<1>(mem, TOP, A);
      load_indirect<1>(mem, sp, A);
      LOADED_AT(0, from, 1);
      STORE_INDIRECT(1));
  // Tests of a char or boolean variable: c = 'a' in an or chain or alone, not done.
FUSED(ldo1_byte_equ_ior, push<1>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 1, GLOBAL_DEFINED(0));
      ++sp;
      mem[TOP] = static_cast<uint8_t>(cur[1].a);
      compare_chars<kEqu>(mem, sp);
      if (mem[TOP] != 0) JUMP(cur[3].a);
      --sp);
FUSED(ldo1_byte_equ_fjp, push<1>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 1, GLOBAL_DEFINED(0));
      ++sp;
      mem[TOP] = static_cast<uint8_t>(cur[1].a);
      compare_chars<kEqu>(mem, sp);
      if (!pop_condition(mem, sp)) JUMP(cur[3].a));
FUSED(ldo1_not_fjp, push<1>(mem, sp, A);
      DIRECT_LOADED_AT(0, A, 1, GLOBAL_DEFINED(0));
      mem[TOP] = mem[TOP] == 0;
      if (!pop_condition(mem, sp)) JUMP(cur[2].a));
  // Pointers in a local: p = nil, and p^.field after the pointer's check.
FUSED(lod4_nil_equ_fjp, push<4>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 4, LOCAL_DEFINED(0, in_frame0(mp, A)));
      ++sp;
      std::memset(mem + TOP, 0, 4);
      compare_addresses<kEqu>(mem, sp);
      if (!pop_condition(mem, sp)) JUMP(cur[3].a));
FUSED(lod4_chka_ind4, push<4>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 4, LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!pointer_in(mem, sp)) [[unlikely]] RAISE_AT(1, "Pointer out of range.");
      uint16_t from = through<4>(mem, TOP, cur[2].a);
      load_indirect<4>(mem, sp, cur[2].a);
      LOADED_AT(2, from, 4));
FUSED(lod4_chka_ind2, push<4>(mem, sp, in_frame0(mp, A));
      DIRECT_LOADED_AT(0, in_frame0(mp, A), 4, LOCAL_DEFINED(0, in_frame0(mp, A)));
      if (!pointer_in(mem, sp)) [[unlikely]] RAISE_AT(1, "Pointer out of range.");
      uint16_t from = through<2>(mem, TOP, cur[2].a);
      load_indirect<2>(mem, sp, cur[2].a);
      LOADED_AT(2, from, 2));
  // ISO's mod of a divisor that may be negative: (x mod c + c) mod c.
FUSED(word_mod_adjust_word_mod, push_word(mem, sp, A);
      if (divide_faults_at(mem, sp)) [[unlikely]] DIVIDE_FAULT_AT(1);
      integer_binary(mem, sp, kRemainder);
      adjust(mem, sp, 0, cur[2].a);
      push_word(mem, sp, cur[3].a);
      if (divide_faults_at(mem, sp)) [[unlikely]] DIVIDE_FAULT_AT(4);
      integer_binary(mem, sp, kRemainder));
  // An integer comparison in a chain of or or and: the jump past the rest when it decides.
FUSED(equ_ior, compare_integers<kEqu>(mem, sp); if (mem[TOP] != 0) JUMP(cur[1].a); --sp);
FUSED(neq_ior, compare_integers<kNeq>(mem, sp); if (mem[TOP] != 0) JUMP(cur[1].a); --sp);
FUSED(geq_ior, compare_integers<kGeq>(mem, sp); if (mem[TOP] != 0) JUMP(cur[1].a); --sp);
FUSED(grt_ior, compare_integers<kGrt>(mem, sp); if (mem[TOP] != 0) JUMP(cur[1].a); --sp);
FUSED(leq_ior, compare_integers<kLeq>(mem, sp); if (mem[TOP] != 0) JUMP(cur[1].a); --sp);
FUSED(les_ior, compare_integers<kLes>(mem, sp); if (mem[TOP] != 0) JUMP(cur[1].a); --sp);
FUSED(equ_and, compare_integers<kEqu>(mem, sp); if (mem[TOP] == 0) JUMP(cur[1].a); --sp);
FUSED(neq_and, compare_integers<kNeq>(mem, sp); if (mem[TOP] == 0) JUMP(cur[1].a); --sp);
FUSED(geq_and, compare_integers<kGeq>(mem, sp); if (mem[TOP] == 0) JUMP(cur[1].a); --sp);
FUSED(grt_and, compare_integers<kGrt>(mem, sp); if (mem[TOP] == 0) JUMP(cur[1].a); --sp);
FUSED(leq_and, compare_integers<kLeq>(mem, sp); if (mem[TOP] == 0) JUMP(cur[1].a); --sp);
FUSED(les_and, compare_integers<kLes>(mem, sp); if (mem[TOP] == 0) JUMP(cur[1].a); --sp);
  // Plain instructions that also go past the source-line mark after them.
L_fjp_on: if (!pop_condition(mem, sp)) JUMP(A); NEXT_PAST_MARK(1);
L_sro2_on: GLOBAL_STORE(2); NEXT_PAST_MARK(1);
L_sro8_on: GLOBAL_STORE(8); NEXT_PAST_MARK(1);
L_sto1_on: STORE_INDIRECT(1); NEXT_PAST_MARK(1);
L_sto2_on: STORE_INDIRECT(2); NEXT_PAST_MARK(1);
L_str0_2_on: LOCAL_STORE(2); NEXT_PAST_MARK(1);

  // ---- The illegal-opcode handler, and the sentinel past the last record.
L_illegal: RAISE("Illegal op code.");
  // An interrupted fast run: the same address in the hooked decoding.
L_look:
  ip = hooked + (cur - code);
  code = hooked;
  leave_fast(*fast_run);
  DISPATCH();
L_end: ip = code + kCodeRecords; goto leave;

  // clang-format on
raise:
  SERVICE(runtime_error(st, message));
  RESUME();

  // Integer div or mod by zero, or of -32768 by -1, that got past zdv.
divide_fault:
  SAVE();
  divide_error(st);

off_code:
  if (far > kLastAddress) {
    stop_zone = kZoneOutside;
    m.pc = far;
    m.sp = sp;
    m.mp = mp;
    m.ep = ep;
    return count;
  }
  // A jump below address 0: no record to go on with, whatever the countdown.
  SAVE();
  m.pc = static_cast<int16_t>(far + 1);  // as if the record at pc had been fetched
  runtime_error(st, "Illegal op code.");
  stop_process(1);

leave:
  stop_zone = kZoneOutside;
  m.pc = static_cast<int16_t>(ip - code);
  m.sp = sp;
  m.mp = mp;
  m.ep = ep;
  return count;

#undef ASIDE
#undef ASIDE_DO
#undef SAVE
#undef RELOAD
#undef DISPATCH
#undef NEXT
#undef NEXT_IP
#undef DEBUGGING
#undef NEXT_AFTER
#undef FUSED
#undef NEXT_PAST_MARK
#undef JUMP
#undef RAISE
#undef RAISE_AT
#undef AS_PLAIN
#undef DIVIDE_FAULT_AT
#undef SERVICE
#undef RESUME
#undef FRAME_ENTERED
#undef FRAME_CALLED
#undef CALL
#undef LOADED_AT
#undef DIRECT_LOADED_AT
#undef DIRECT_LOAD
#undef FIRST_LOADED
#undef LOAD_INDIRECT
#undef STORE_INDIRECT
#undef STORE
#undef LOAD
#undef MOVED
#undef MOVE
#undef NOTE_RANGE
#undef NOTE
#undef NOTED
#undef GLOBAL_NOTE
#undef LOCAL_NOTE
#undef GLOBAL_STORE
#undef LOCAL_STORE
#undef GLOBAL_DEFINED
#undef LOCAL_DEFINED
#undef LOADED
#undef UNDEFINED_AT
#undef BITS
#undef A
#undef B
#undef P
#undef TOP
#undef BELOW
}

}  // namespace

}  // namespace zuvu
