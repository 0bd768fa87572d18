# The month the chart tests draw, as a month file: 31 records whose high is -10 on day 1 and
# 5 + (37 (k - 1) mod 55) on day k from 2 to 31. Sourced; chart_month FILE writes it.
high() { local k=$1; ((k == 1)) && echo -10 || echo $((5 + (37 * (k - 1)) % 55)); }
chart_month() {
    local k v
    {
        printf '\x1f\x00'
        for k in $(seq 1 32); do
            v=$(high "$k")
            printf '12/%02d/26\0\0' "$k"
            printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $(((v >> 8) & 255)))"
            head -c 140 /dev/zero
        done
    } >"$1"
}
