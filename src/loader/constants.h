// The five constant tables in the store, filled by the loader with pooling of equal constants.
#pragma once

#include <cstdint>

#include "loader/reader.h"
#include "machine/machine.h"

namespace zuvu {

class ConstantTables {
 public:
  explicit ConstantTables(Machine& m);

  // ldc: reads the constant that the type character announces and sets op, p and q.
  void constant(PcodeReader& in, int type_character, Instruction& ins);
  // The cell of the pair (a, b): the lower bound in cell q - 1, the upper in cell q.
  int16_t bounds_pair(int a, int b);
  // Reads a string constant up to the line end (the opening quote already read); its cell.
  int16_t string_constant(PcodeReader& in);

  int integer_top() const { return integer_top_; }
  int real_top() const { return real_top_; }
  int set_top() const { return set_top_; }
  int bounds_top() const { return bounds_top_; }
  int string_top() const { return string_top_; }

 private:
  int16_t integer(int32_t v);
  int16_t real(double d);
  int16_t set(PcodeReader& in);

  Machine& m_;
  int integer_top_ = kIntegerTableBase;
  int real_top_ = kRealTableBase;
  int set_top_ = kSetTableBase;
  int bounds_top_ = kBoundsTableBase + 1;
  int string_top_ = kStringTableBase;
};

}  // namespace zuvu
