/* zuvu's start-up path, placed together at the front of its code: the program's entry, the
   options and the banner, the load, the reset of the run's state, the plain execution loop
   with its decoding, the files and text services of a run without the debugger, and the few
   members of the C++ runtime they call. The kernel maps the code 64 KB at a time around each
   page a run first touches, so an empty run spread over the whole executable held most of it
   (428 KB of 560); gathered, it held 136 KB. The plain loop comes first, on a page of its
   own, so that it lies the same in every executable linked with this layout (zuvu, zuvu-count)
   and does not move when other code grows: its speed depends on where its handlers fall (fib
   has taken from 7 to 11 ms as the loop moved by less than a page). Added to the linker's own
   script (INSERT); members are named as they stand in libzuvu_core.a, and one that is renamed
   only falls back to the usual order. */
SECTIONS
{
  .text.start_up ALIGN(4096) :
  {
    *libzuvu_core.a:exec_plain.cpp.o(.text .text.*)
    *crt1.o(.text .text.*)
    *crti.o(.text .text.*)
    *crtbeginS.o(.text .text.*)
    *libzuvu_core.a:driver.cpp.o(.text .text.*)
    *libzuvu_core.a:run.cpp.o(.text .text.*)
    *libzuvu_core.a:options.cpp.o(.text .text.*)
    *libzuvu_core.a:report.cpp.o(.text .text.*)
    *libzuvu_core.a:signals.cpp.o(.text .text.*)
    *libzuvu_core.a:stop.cpp.o(.text .text.*)
    *libzuvu_core.a:state.cpp.o(.text .text.*)
    *libzuvu_core.a:machine.cpp.o(.text .text.*)
    *libzuvu_core.a:text.cpp.o(.text .text.*)
    *libzuvu_core.a:opcodes.cpp.o(.text .text.*)
    *libzuvu_core.a:stdprocs.cpp.o(.text .text.*)
    *libzuvu_core.a:loader.cpp.o(.text .text.*)
    *libzuvu_core.a:reader.cpp.o(.text .text.*)
    *libzuvu_core.a:constants.cpp.o(.text .text.*)
    *libzuvu_core.a:exec.cpp.o(.text .text.*)
    *libzuvu_core.a:decode.cpp.o(.text .text.*)
    *libzuvu_core.a:files.cpp.o(.text .text.*)
    *libzuvu_core.a:textio.cpp.o(.text .text.*)
    *libzuvu_core.a:tracking.cpp.o(.text .text.*)
    *libzuvu_core.a:external.cpp.o(.text .text.*)
    *libzuvu_core.a:engine.cpp.o(.text .text.*)
    *libzuvu_core.a:screen.cpp.o(.text .text.*)
    *libstdc++.a:new_op*.o(.text .text.*)
    *libstdc++.a:del_op*.o(.text .text.*)
    *libstdc++.a:guard.o(.text .text.*)
    *libstdc++.a:eh_alloc.o(.text .text.*)
  }
}
INSERT BEFORE .text;
