#!/usr/bin/env bash
# Signals sent to the running program give the terminal back, and the program still dies of them.
source "$(dirname "$0")/terminal_helpers.bash"
# Built with AddressSanitizer, the program's earlier SIGSEGV handler is the sanitizer's, which
# reports and exits with status 1; let it die of the signal as a plain build does.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0"

for name in INT TERM HUP QUIT SEGV ABRT; do
    start_pane
    go
    wait_for_text "Your Choice..."
    pid=$(program_pid)
    [ -n "$pid" ] || fail "SIG$name: no program process"
    kill -s "$name" "$pid"
    status=$(wait_for_end)
    want=$((128 + $(kill -l "$name")))
    [ "$status" = "$want" ] || fail "SIG$name: exit status $status, not $want (killed by the signal)"
    check_given_back "after SIG$name"
    echo "ok SIG$name"
done

# Ctrl-C at the keyboard is SIGINT too.
start_pane
go
wait_for_text "Your Choice..."
tm send-keys -t "$PANE" C-c
status=$(wait_for_end)
[ "$status" = $((128 + 2)) ] || fail "Ctrl-C: exit status $status"
check_given_back "after Ctrl-C"
echo "PASS terminal signals"
