# The station the year-chart tests draw: month files of 2026 whose highs are the same every
# day of a month, so that the month's mean high is that value (none for March, a month without
# a file, and below zero for December), and one file of 2025 that the year's chart leaves out.
# Sourced; station_year DIR PROG imports the files into DIR with the program.
STATION_MONTHS=(01 02 04 05 06 07 08 09 10 11 12)
STATION_HIGHS=(20 30 50 60 70 80 90 70 50 30 -10)
station_year() {
    local dir=$1 prog=$2 i month
    mkdir -p "$dir"
    for i in "${!STATION_MONTHS[@]}"; do
        month=${STATION_MONTHS[i]}
        {
            echo "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"
            for day in 01 02 03; do
                echo "$month/$day/26,${STATION_HIGHS[i]},-20,30.00,Steady,N,5,Clear,10,0.${month},0,50,"
            done
        } >"$dir/m$month.csv"
        "$prog" -C "$dir" import "$dir/m$month.csv" "m26-$month"
    done
    {
        echo "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"
        echo "06/01/25,99,50,30.00,Steady,N,5,Clear,10,0,0,50,"
    } >"$dir/old.csv"
    "$prog" -C "$dir" import "$dir/old.csv" "m25-06"
    rm "$dir"/*.csv
}
