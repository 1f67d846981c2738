#!/usr/bin/env bash
# Filters zuvu's standard output down to what the program printed: the banner and load progress
# up to the "Working..." line and the empty line after it go, and the register dump of a run-time
# error becomes "pc = <registers>" since its figures depend on the code the compiler laid out.
exec perl -0777 -pe 's/\A.*?^Working[^\n]*\n\n?//ms; s/^pc = -?\d+ +sp = [^\n]*q = [^\n]*$/pc = <registers>/mg'
