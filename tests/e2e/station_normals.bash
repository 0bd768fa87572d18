# The station the departure-chart tests draw: ten years (2011-2020) of Januaries and Februaries,
# every day recorded, give both months normals (a mean of 30 F and 35 F); January 2021 is warmer
# (+10) and February 2021 colder (-5), and no other month has a normal. Sourced;
# station_normals DIR PROG imports the files into DIR with the program.
STATION_DEPARTURES=(10 -5)
station_normals() {
    local dir=$1 prog=$2 yy
    mkdir -p "$dir"
    month_file() {  # NAME MONTH YY HIGH LOW DAYS
        {
            echo "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"
            for ((day = 1; day <= $6; day++)); do
                printf '%s/%02d/%s,%s,%s,30.00,Steady,N,5,Clear,10,0,0,50,\n' "$2" "$day" "$3" "$4" "$5"
            done
        } >"$dir/table.csv"
        "$prog" -C "$dir" import "$dir/table.csv" "$1" >/dev/null
    }
    for yy in 11 12 13 14 15 16 17 18 19 20; do
        month_file "jan$yy" 01 "$yy" 40 20 31
        month_file "feb$yy" 02 "$yy" 45 25 28
    done
    month_file jan21 01 21 50 30 5
    month_file feb21 02 21 40 20 5
    rm "$dir/table.csv"
}
