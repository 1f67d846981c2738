# Names every descriptor of this shell beyond the standard three that leads to the machine
# memory or into the run folder (where the Pascal files are), this script itself apart.
found=0
for fd in /proc/$$/fd/*; do
  case "${fd##*/}" in 0 | 1 | 2) continue ;; esac
  target=$(readlink "$fd") || continue
  case "$target" in
    "$PWD/fds.sh") ;;
    *zuvu-memory* | "$PWD"/*) echo "inherited: ${fd##*/} -> ${target##*/}"; found=1 ;;
  esac
done
[ $found = 0 ] && echo "descriptors ok"
