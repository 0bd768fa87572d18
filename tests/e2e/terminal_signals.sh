#!/usr/bin/env bash
# Every signal whose default ends the program gives the terminal back, and the program still dies
# of it; SIGXFSZ is ignored. One pane per signal, all running at once.
source "$(dirname "$0")/terminal_helpers.bash"
# Built with AddressSanitizer, the program's earlier handlers for these are the sanitizer's, which
# report and exit with status 1; let it die of the signal as a plain build does.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0"

signals=(INT TERM HUP QUIT SEGV ABRT BUS FPE ILL TRAP SYS USR1 USR2 PIPE ALRM XCPU VTALRM PROF IO PWR STKFLT
         RTMIN RTMAX XFSZ C-c)
declare -A pane tty before status
for name in "${signals[@]}"; do
    start_pane
    pane[$name]=$PANE tty[$name]=$TTY before[$name]=$MODES_BEFORE status[$name]=$STATUS
    go
done
for name in "${signals[@]}"; do
    PANE=${pane[$name]} TTY=${tty[$name]} MODES_BEFORE=${before[$name]} STATUS=${status[$name]}
    wait_for_text "Your Choice..."
    pid=$(program_pid)
    [ -n "$pid" ] || fail "SIG$name: no program process"
    case $name in
    C-c) tm send-keys -t "$PANE" C-c; want=$((128 + 2)) ;;  # Ctrl-C at the keyboard is SIGINT too
    XFSZ) kill -s XFSZ "$pid"; sleep 0.2; tm send-keys -t "$PANE" G; want=0 ;;  # ignored: G still ends it
    *) kill -s "$name" "$pid"; want=$((128 + $(kill -l "$name"))) ;;
    esac
    got=$(wait_for_end)
    [ "$got" = "$want" ] || fail "SIG$name: exit status $got, not $want"
    check_given_back "after SIG$name"
    echo "ok SIG$name"
done
echo "PASS terminal signals"
