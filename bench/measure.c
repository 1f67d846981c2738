/* Benchmark helper: runs commands several times and reports wall times and peak memory.
     zuvu-measure RUNS OUTFILE COMMAND [ARG...]
       prints "median-ns T max-rss-kb K status S min-ns M" (S is the last run's exit status)
     zuvu-measure -p RUNS OUTFILE SUBTRACT_NS COMMAND_A [ARG...] -- COMMAND_B [ARG...]
       runs A and B in turn (A B A B ...) and prints "a-ns T b-ns T ratio R a-rss-kb K
       b-rss-kb K status S": the median times, the median of the pair ratios (a - SUBTRACT_NS)
       / b, the largest peak resident sets, and the last exit status of either that was not 0.
       Pairing keeps the ratio meaningful when the machine's speed drifts during the run.
   Each run reads /dev/null and writes its standard output to OUTFILE (the last run's stays). */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxRuns = 1000 };

static long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000L + t.tv_nsec;
}

static int by_long(const void* a, const void* b) {
  long x = *(const long*)a, y = *(const long*)b;
  return (x > y) - (x < y);
}
static int by_double(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* One run of argv; returns its wall time, raises *max_rss, sets *status. */
static long run_once(char** argv, const char* out_name, long* max_rss, int* status) {
  long start = now_ns();
  pid_t pid = fork();
  if (pid < 0) exit(2);
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  int ws;
  struct rusage ru;
  if (wait4(pid, &ws, 0, &ru) != pid) exit(2);
  long t = now_ns() - start;
  if (ru.ru_maxrss > *max_rss) *max_rss = ru.ru_maxrss;
  *status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  return t;
}

static int paired(int argc, char** argv) {
  int runs = atoi(argv[2]);
  const char* out = argv[3];
  long subtract = atol(argv[4]);
  char** a = argv + 5;
  int split = 5;
  while (split < argc && strcmp(argv[split], "--") != 0) ++split;
  if (runs < 1 || runs > kMaxRuns || split >= argc - 1 || split == 5) return 2;
  argv[split] = NULL;
  char** b = argv + split + 1;
  static long ta[kMaxRuns], tb[kMaxRuns];
  static double ratio[kMaxRuns];
  long rss_a = 0, rss_b = 0;
  int status = 0, s;
  run_once(a, out, &rss_a, &s); /* one warm-up of each, not counted */
  run_once(b, out, &rss_b, &s);
  for (int i = 0; i < runs; ++i) {
    ta[i] = run_once(a, out, &rss_a, &s);
    if (s != 0) status = s;
    tb[i] = run_once(b, out, &rss_b, &s);
    if (s != 0) status = s;
    ratio[i] = (double)(ta[i] - subtract) / (double)tb[i];
  }
  qsort(ta, runs, sizeof ta[0], by_long);
  qsort(tb, runs, sizeof tb[0], by_long);
  qsort(ratio, runs, sizeof ratio[0], by_double);
  printf("a-ns %ld b-ns %ld ratio %.4f a-rss-kb %ld b-rss-kb %ld status %d\n", ta[runs / 2],
         tb[runs / 2], ratio[runs / 2], rss_a, rss_b, status);
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "-p") == 0) {
    if (argc < 8 || paired(argc, argv) != 0) {
      fprintf(stderr, "usage: zuvu-measure -p RUNS OUTFILE SUBTRACT_NS A [ARG...] -- B [ARG...]\n");
      return 2;
    }
    return 0;
  }
  if (argc < 4) {
    fprintf(stderr, "usage: zuvu-measure RUNS OUTFILE COMMAND [ARG...]\n");
    return 2;
  }
  int runs = atoi(argv[1]);
  if (runs < 1 || runs > kMaxRuns) return 2;
  static long times[kMaxRuns];
  long max_rss = 0;
  int status = 0;
  for (int i = 0; i < runs; ++i) times[i] = run_once(argv + 3, argv[2], &max_rss, &status);
  qsort(times, runs, sizeof times[0], by_long);
  printf("median-ns %ld max-rss-kb %ld status %d min-ns %ld\n", times[runs / 2], max_rss, status,
         times[0]);
  return 0;
}
