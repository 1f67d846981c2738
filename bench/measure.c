/* Benchmark helper: runs a command several times and reports its median wall time and the
   largest peak resident set of its runs.
     zuvu-measure RUNS OUTFILE COMMAND [ARG...]
   Each run reads /dev/null and writes its standard output to OUTFILE (the last run's stays).
   Prints "median-ns T max-rss-kb K status S min-ns M" (S is the last run's exit status). */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000L + t.tv_nsec;
}

static int by_value(const void* a, const void* b) {
  long x = *(const long*)a, y = *(const long*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: zuvu-measure RUNS OUTFILE COMMAND [ARG...]\n");
    return 2;
  }
  int runs = atoi(argv[1]);
  if (runs < 1 || runs > 1000) return 2;
  long times[1000];
  long max_rss = 0;
  int status = 0;
  for (int i = 0; i < runs; ++i) {
    long start = now_ns();
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
      int in = open("/dev/null", O_RDONLY);
      int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0) _exit(127);
      dup2(in, 0);
      dup2(out, 1);
      execvp(argv[3], argv + 3);
      _exit(127);
    }
    int ws;
    struct rusage ru;
    if (wait4(pid, &ws, 0, &ru) != pid) return 2;
    times[i] = now_ns() - start;
    if (ru.ru_maxrss > max_rss) max_rss = ru.ru_maxrss;
    status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  }
  qsort(times, runs, sizeof times[0], by_value);
  printf("median-ns %ld max-rss-kb %ld status %d min-ns %ld\n", times[runs / 2], max_rss, status,
         times[0]);
  return 0;
}
