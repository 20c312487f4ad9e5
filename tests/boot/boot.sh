#!/usr/bin/env bash
# Boots a kernel under qemu-system with an initramfs and judges what its
# console shows:
#   boot.sh hello|cases CONSOLE DEADLINE INITRAMFS LOG EXPECT KERNEL... -- QEMU...
# KERNEL... is the script, and its arguments, that prints where the kernel's
# image is: fetch_kernel.sh for a Debian kernel, build_kernel.sh find for a
# kernel built from Debian's source.
# hello: /init is the program itself. It must show its line (unless EXPECT
#        is "exit-only": that kernel's console output races the panic that
#        init's exit causes) and the kernel must report init's exit status 0.
# cases: /init is the test driver, EXPECT the file of its case names. Every
#        case must report ok or skip, none FAIL, none missing, and the driver
#        must close with its summary line.
# Skips (77) where the emulator is not installed or the kernel cannot be
# fetched or was not built, unless HELLO_REQUIRE_KERNELS is set (CI sets
# it): then it fails.
set -uo pipefail
mode=$1 console=$2 deadline=$3 initramfs=$4 log=$5 expect=$6
shift 6
find_kernel=()
while [ "$1" != -- ]; do
    find_kernel+=("$1")
    shift
done
shift
qemu=("$@")

here=$(dirname "$0")
. "$here/unavailable.sh"
if ! command -v "${qemu[0]}" >/dev/null; then
    case ${qemu[0]} in
        qemu-system-x86_64 | qemu-system-i386) debian=qemu-system-x86 ;;
        qemu-system-aarch64 | qemu-system-arm) debian=qemu-system-arm ;;
        qemu-system-ppc*) debian=qemu-system-ppc ;;
        qemu-system-mips*) debian=qemu-system-mips ;;
        qemu-system-sparc*) debian=qemu-system-sparc ;;
        *) debian=qemu-system-misc ;;
    esac
    unavailable "${qemu[0]} is not installed (Debian package $debian)"
fi
[ -f "$initramfs" ] || unavailable "$initramfs was not built (it needs cpio, Debian package cpio)"
# A fetch that hangs on the network gives up long before ctest's deadline.
kernel=$(timeout 150 bash "${find_kernel[@]}" 2>"$log.kernel")
case $? in
    0) ;;
    124) unavailable "${find_kernel[*]} had not ended after 150 s" ;;
    *) unavailable "$(cat "$log.kernel")" ;;
esac
echo "kernel: $(cat "$(dirname "$kernel")/package"), $kernel"

# Neither the machine's network nor its display; the kernel's panic when init
# ends, or the driver's power-off, ends qemu. Emulated only: a virtual
# machine's boot stub hangs here under KVM.
command=("${qemu[@]}" -accel tcg -m 512 -nographic -no-reboot -nic none
         -kernel "$kernel" -initrd "$initramfs" -append "console=$console panic=-1")
echo "${command[*]}"
start=$EPOCHREALTIME
# Emptied here, before qemu starts, so that the watch below cannot read an
# earlier boot's console.
: >"$log"
timeout --kill-after=5 "$deadline" "${command[@]}" </dev/null >>"$log" 2>&1 &
qemu_pid=$!
# Once the console shows init's end (the kernel's report of its exit, or the
# driver's summary) the boot has said all it can. Where the firmware's reboot
# returns and the kernel then loops on "Reboot failed!" (sparc64's
# OpenBIOS), qemu never ends by itself: given a few seconds to, it is ended
# here.
ending='Attempted to kill init! exitcode=|kernel_cases: [0-9]+ passed'
ended_here=
while kill -0 $qemu_pid 2>/dev/null; do
    if grep -qaE "$ending" "$log"; then
        ended=$EPOCHREALTIME
        for _ in {1..50}; do
            kill -0 $qemu_pid 2>/dev/null || break
            sleep 0.1
        done
        kill $qemu_pid 2>/dev/null && ended_here=yes
        break
    fi
    sleep 0.2
done
wait $qemu_pid
status=$?
seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
tr -d '\r' <"$log" >"$log.lines"
# What user space wrote, without the kernel's messages: a message (a whole
# line, stamped with the time) can land inside a line that init is writing.
# Init's first line may then follow the firmware's output, which does not
# end its line: init's lines are found at the end of a line.
perl -0777 -pe 's/\[ *[0-9]+\.[0-9]+\] [^\n]*\n//g' "$log.lines" >"$log.user"
echo "booted and ended in $seconds s (console: $log)"

failures=()
if [ -n "$ended_here" ]; then
    echo "qemu had not ended 5 s after init's end, $(awk -v a="$start" -v b="$ended" \
          'BEGIN { printf "%.1f", b - a }') s from the start: ended it"
elif [ $status -eq 124 ] || [ $status -eq 137 ]; then
    failures+=("qemu had not ended after $deadline s")
elif [ $status -ne 0 ]; then
    failures+=("qemu exited with status $status")
fi
if [ "$mode" = hello ]; then
    grep -q 'Attempted to kill init! exitcode=' "$log.lines" ||
        failures+=("the kernel never reported init's exit")
    if grep -q 'Attempted to kill init! exitcode=' "$log.lines" &&
       ! grep -q 'Attempted to kill init! exitcode=0x00000000' "$log.lines"; then
        failures+=("init's exit status was not 0: $(grep -o 'exitcode=0x[0-9a-f]*' "$log.lines" | head -1)")
    fi
    if grep -q 'Hello, World!$' "$log.user"; then
        echo "the console showed the line"
    elif [ "$expect" != exit-only ]; then
        failures+=("the console never showed the line")
    fi
else
    results=$(grep -oE '(ok|FAIL|skip) [A-Za-z0-9_]+(:.*)?$' "$log.user")
    if [ -z "$results" ]; then
        failures+=("the boot never reached the driver")
    else
        grep -E '^(FAIL|skip) ' <<<"$results"
        while read -r name; do
            grep -qE "^(ok|skip) $name(:|\$)" <<<"$results" ||
                grep -qE "^FAIL $name(:|\$)" <<<"$results" ||
                failures+=("case $name never reported")
        done <"$expect"
        while read -r line; do
            failures+=("$line")
        done < <(grep -E '^FAIL ' <<<"$results")
        grep -oE 'kernel_cases: [0-9]+ passed.*$' "$log.user" ||
            failures+=("the driver never closed with its summary")
        echo "$(grep -c '^ok ' <<<"$results") cases held"
    fi
fi
if [ ${#failures[@]} -gt 0 ]; then
    echo "--- the console's last lines:"
    tail -n 25 "$log.lines"
    echo "---"
    printf 'FAIL: %s\n' "${failures[@]}"
    exit 1
fi
