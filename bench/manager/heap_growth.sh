#!/usr/bin/env bash
# Where the manager's memory goes over connects: heaptrack's record of what the manager still holds after the
# benchmark's 20 cycles of warm-up and 20 more, and after 20 and 100 more, and the second less the first. What grows
# with the cycles shows as a positive leak, what shrank as a negative one. Needs the benchmark built
# (./run bench manager) and heaptrack.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
bench=${BUILD_FOLDER:-build}/tests/bin/bench_manager
folder=$(mktemp -d --tmpdir heap-growth.XXXXXX)

for cycles in 20 100; do
    mkfifo "$folder/fifo$cycles"
    /usr/lib/heaptrack/libexec/heaptrack_interpret <"$folder/fifo$cycles" | gzip -c >"$folder/cycles$cycles.gz" &
    TELVO_HEAPTRACK_FIFO=$folder/fifo$cycles TELVO_CONNECT_CYCLES=$cycles "$bench" ConnectCycles
    wait
done
heaptrack_print --file "$folder/cycles100.gz" --diff "$folder/cycles20.gz" --print-leaks \
    --print-peaks 0 --print-allocators 0 --print-temporary 0 --peak-limit 20
echo "The records are in $folder: heaptrack_print --file $folder/cycles100.gz for either alone."
