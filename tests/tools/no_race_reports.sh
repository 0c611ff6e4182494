#!/usr/bin/env bash
# Fails, showing them, when ThreadSanitizer left any reports in the directory.
# usage: no_race_reports.sh DIRECTORY
set -u
shopt -s nullglob
reports=("$1"/race*)
[ "${#reports[@]}" -eq 0 ] && exit 0
echo "${#reports[@]} ThreadSanitizer report(s):"
cat "${reports[@]}"
exit 1
