#!/usr/bin/env bash
# Makes sure the Debian packages a make target needs are there.
#
# usage: need_packages.sh run|test|deb
#   Installs what is missing with apt-get (one update first) when it may: as root, or
#   through sudo without a password. Otherwise it stops with the one command to run.
set -u

run_packages=(cmake make g++)
# dpkg-dev finds the package's library dependencies.
deb_packages=("${run_packages[@]}" dpkg-dev)
# The package test reads the manual page with groff and the program with objdump, and lets
# lintian check the package.
test_packages=("${deb_packages[@]}" libgtest-dev libbenchmark-dev python3 xboard xvfb sjeng
               fairy-stockfish clang libclang-rt-dev binutils groff-base lintian)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    deb) wanted=("${deb_packages[@]}") ;;
    *) echo "usage: $0 run|test|deb" >&2; exit 2 ;;
esac

# Without dpkg this is not Debian: the build itself says what it lacks.
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

command_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "Missing packages; install them with: sudo apt-get update && sudo $command_line" >&2
    exit 1
fi

echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q || exit 1
"${as_root[@]}" $command_line || exit 1
