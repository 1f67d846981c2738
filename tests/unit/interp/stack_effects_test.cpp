// The opcode table's stack column against what the interpreter does: each instruction line is
// assembled by the loader after a few pushes, run, and its change of sp compared with the one
// the compiler takes from the table for the same line.
#include <cstdio>
#include <set>
#include <sstream>

#include "compiler/code.h"
#include "compiler/stack_extent.h"
#include "loader/loader.h"
#include "machine/opcodes.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

using StackColumn = Vm;

// Pushes for the operands: an integer, a real, a set, an address (a global cell), a boolean
// true and false, a char.
#define I " ldci 3\n"
#define R " ldcr 2.5\n"
#define S " ldc( 1, 2)\n"
#define A " lao 400\n"
#define T " ldcb 1\n"
#define F " ldcb 0\n"
#define C " ldcc $41\n"

struct Case {
  const char* setup;   // lines that push the operands
  const char* line;    // the instruction measured
  bool jumps = false;  // it goes to its label (the label follows it)
};

const Case kCases[] = {
    {"", " lodi 0 5"},
    {"", " lodr 0 8"},
    {"", " loda 0 4"},
    {"", " lodb 0 8"},
    {"", " lodc 0 9"},
    {"", " lods 0 8"},
    {"", " ldoi 400"},
    {"", " ldor 400"},
    {"", " ldoa 400"},
    {"", " ldob 400"},
    {"", " ldoc 400"},
    {"", " ldos 400"},
    {I, " stri 0 400"},
    {R, " strr 0 400"},
    {A, " stra 0 400"},
    {T, " strb 0 400"},
    {C, " strc 0 400"},
    {S, " strs 0 400"},
    {I, " sroi 400"},
    {R, " sror 400"},
    {A, " sroa 400"},
    {T, " srob 400"},
    {C, " sroc 400"},
    {S, " sros 400"},
    {"", " lda 0 8"},
    {"", " lao 400"},
    {A I, " stoi"},
    {A R, " stor"},
    {A A, " stoa"},
    {A T, " stob"},
    {A C, " stoc"},
    {A S, " stos"},
    {"", " ldci 5"},
    {"", " ldci 40000"},
    {"", " ldcr 1.5"},
    {"", " ldcb 1"},
    {"", " ldcc $41"},
    {"", " ldcn"},
    {"", " ldc( 1, 2)"},
    {"", " lca'ab'"},
    {A, " indi 0"},
    {A, " indr 0"},
    {A, " inda 0"},
    {A, " indb 0"},
    {A, " indc 0"},
    {A, " inds 0"},
    {I, " inci 1"},
    {A, " inca 1"},
    {A, " incr 8"},
    {T, " incb 1"},
    {C, " incc 1"},
    {I, " deci 1"},
    {A, " deca 1"},
    {A, " decr 8"},
    {T, " decb 1"},
    {C, " decc 1"},
    {"", " mst 0"},
    {R, " csp         sin"},
    {"", " csp         agc"},
    {R, " ctp         cos"},
    {A I, " ixa 8"},
    {I, " ixb 0 8"},
    {I I, " equi"},
    {I I, " neqi"},
    {I I, " geqi"},
    {I I, " grti"},
    {I I, " leqi"},
    {I I, " lesi"},
    {R R, " equr"},
    {S S, " leqs"},
    {T T, " equb"},
    {C C, " grtc"},
    {A A, " neqa"},
    {A A, " equm 4"},
    {T, " fjp l1", false},
    {F, " fjp l1", true},
    {"", " ujp l1", true},
    {I, " chki 0 5"},
    {C, " chkc 0 100"},
    {A, " chka 0 0"},
    {I I, " rng"},
    {I I, " addi"},
    {R R, " addr"},
    {I I, " subi"},
    {R R, " subr"},
    {I I, " mpyi"},
    {R R, " mpyr"},
    {I I, " divi"},
    {R R, " divr"},
    {I, " sgs"},
    {I, " flt"},
    {I R, " flo"},
    {R, " trc"},
    {R, " rnd"},
    {I, " ngti"},
    {R, " ngtr"},
    {I, " absi"},
    {R, " absr"},
    {I, " sqri"},
    {R, " sqrr"},
    {I, " zdvi"},
    {R, " zdvr"},
    {T, " notb"},
    {I, " noti"},
    {T, " andb l1", false},
    {F, " andb l1", true},
    {F, " iorb l1", false},
    {T, " iorb l1", true},
    {I I, " andi"},
    {I I, " iori"},
    {I I, " xori"},
    {T T, " xorb l1"},
    {S S, " dif"},
    {S S, " int"},
    {S S, " uni"},
    {I S, " inn"},
    {I I, " modi"},
    {I, " odd"},
    {A A, " movi 8"},
    {A A, " pmv 8"},
    {I, " ord"},
    {T, " ordb"},
    {I, " chr"},
    {I I, " shr"},
    {I I, " shl"},
    {"", " argi"},
    {A, " udf 8"},
    {"", " udo 800"},
    {"", " udl 0 48"},
    {"", " rem    5 :   x := 1"},
};

// The instruction that a line becomes, as the compiler keeps it.
pc::Entry entry_of(const std::string& line) {
  pc::Entry e;
  std::istringstream in(line);
  in >> e.name;
  if (e.name.compare(0, 3, "lca") == 0) {
    e.name = "lca";
  } else {
    std::getline(in, e.operands);
  }
  if (size_t at = e.operands.find(" l1"); at != std::string::npos) {
    e.operands.erase(at);
    e.label = 1;
  }
  return e;
}

class Measure : public StackColumn {
 protected:
  // Loads `lines` at code address 3, runs them to their end and returns sp.
  int run_lines(const std::string& lines) {
    SetUp();
    m.reset();
    std::FILE* f = std::tmpfile();
    std::fputs((lines + "l1\nq\nq\n").c_str(), f);
    std::rewind(f);
    Settings quiet;
    quiet.quiet = true;
    load(m, f, quiet);
    std::fclose(f);
    m.start_registers();
    int end = 3;
    while (m.code[end].op != 0 || m.code[end].p != 0 || m.code[end].q != 0) ++end;
    m.code[end] = Instruction{Op::ujp, 0, 2001};
    m.pc = 3;
    exec_placed();
    return m.sp;
  }
};

TEST_F(Measure, EveryInstructionChangesSpAsTheTableSays) {
  std::set<int> seen;
  for (const Case& c : kCases) {
    int before = run_lines(c.setup);
    int after = run_lines(std::string(c.setup) + c.line + "\n");
    // The measured instruction is the record after the setup's.
    int at = 3;
    for (const char* s = c.setup; *s; ++s) at += *s == '\n';
    seen.insert(m.code[at].op);
    pc::Entry e = entry_of(c.line);
    int taken = 0;
    int change = pc::stack_change(e, &taken);
    EXPECT_EQ(after - before, c.jumps ? taken : change) << c.line;
  }
  // Every row the interpreter runs has a case, except those measured by the calls below and
  // those that leave the frame, open files or call programs.
  const std::set<int> elsewhere = {Op::ent, Op::ret, Op::hlt,  Op::ujc, Op::cup, Op::cupt,
                                   Op::cxp, Op::opn, Op::opnf, Op::dlt, Op::nop, Op::xjp};
  for (int op = 0; op < 256; ++op) {
    const OpcodeInfo& info = opcode_info(op);
    if (info.name == nullptr || !info.runs || elsewhere.count(op)) continue;
    EXPECT_TRUE(seen.count(op)) << "no case for " << info.name;
  }
}

TEST_F(Measure, CallsAndTheCaseJump) {
  // mst, a parameter and cup, then the callee's return: a procedure leaves nothing, a function
  // its result.
  const std::string callee = " ujp l9\nl5\n ent 0 l6\n ent 1 l7\n";
  const std::string frame = "l6=6\nl7=2\nl9\n";
  for (bool function : {false, true}) {
    int before = run_lines("");
    int after = run_lines(" mst 0\n ldci 7\n cup 1 l5\n" + callee +
                          (function ? " reti 0\n" : " retp 0\n") + frame);
    pc::Entry cup = entry_of(" cup 1");
    cup.value_call = function;
    EXPECT_EQ(after - before, 5 + 1 + pc::stack_change(cup)) << function;
  }
  // xjp pops the selector and jumps into its table of ujps.
  int before = run_lines(I);
  int after = run_lines(I " ldci 0\n xjp l2\nl2\n ujp l1\n");
  EXPECT_EQ(after - before, 1 + pc::stack_change(entry_of(" xjp l2")));
}

}  // namespace
}  // namespace zuvu::testing_vm
