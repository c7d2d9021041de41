#!/usr/bin/env bash
# Installs the Debian packages that a job needs, when missing, and checks that
# each one is installed afterwards.
#   tools/install-deps.sh [group...]   groups: build (the default), demo, demo-extras, release,
#                                      fuzz, bench, lint, cross, arm64, ci, validator
# As root it runs apt-get; otherwise it prints the command to run and fails.
#   tools/install-deps.sh --packages <need>
#                                      prints the need's packages on this release (none
#                                      where it holds no row), for the configure step's hints
set -euo pipefail

# This Debian release's number: testing and unstable (no VERSION_ID) count as the
# newest, other systems as the oldest.
debian_release() {
  local ID="" VERSION_ID=""
  # shellcheck disable=SC1091
  . /etc/os-release 2>/dev/null || true
  if [ "$ID" != debian ]; then
    echo 0
  elif [[ $VERSION_ID =~ ^[0-9]+$ ]]; then
    echo "$VERSION_ID"
  else
    echo 999
  fi
}
release=$(debian_release)

# Whether a row's release condition (what follows its need's ":") holds here.
holds() {
  case $1 in
    '') return 0 ;;
    'debian<'*) [ "$release" -lt "${1#debian<}" ] ;;
    'debian>='*) [ "$release" -ge "${1#debian>=}" ] ;;
    *) echo "install-deps: tools/packages: unknown release condition '$1'" >&2; exit 2 ;;
  esac
}

# The packages of each need and of each group that needs it: tools/packages.
declare -A groups=() needs=()
while read -r need needed_by list; do
  case $need in '#'*|'') continue ;; esac
  condition=""
  [[ $need == *:* ]] && condition=${need#*:}
  need=${need%%:*}
  holds "$condition" || list=""
  needs[$need]="${needs[$need]:-} $list"
  for g in ${needed_by//,/ }; do
    groups[$g]="${groups[$g]:-} $list"
  done
done <"$(dirname "$0")/packages"

if [ "${1:-}" = --packages ]; then
  [ -n "${needs[${2:-}]+set}" ] || { echo "tools/packages has no need '${2:-}'" >&2; exit 2; }
  read -r -a list <<<"${needs[$2]}"
  echo "${list[*]}"
  exit 0
fi

packages=()
for g in "${@:-build}"; do
  [ -n "${groups[$g]+set}" ] || { echo "install-deps: unknown group '$g'" >&2; exit 2; }
  read -r -a list <<<"${groups[$g]}"
  packages+=("${list[@]}")
done

not_installed() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t missing < <(not_installed "${packages[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
# apt-get's output goes to a log, shown (its end) only when a step fails; one line
# per group says what is being installed.
log="${TMPDIR:-/tmp}/mexplugins-install-deps.log"
: >"$log"
logged() {
  "$@" >>"$log" 2>&1 && return
  echo "install-deps: '$*' failed; the end of $log:" >&2
  tail -n 25 "$log" >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
# A root folder that other users cannot enter (a chroot unpacked from a tar of a
# mktemp folder is 0700) breaks every package that runs a step as its own system
# user, munge's key among them; a Debian install has it at 0755.
if [ "$(( 8#$(stat -c %a /) & 8#001 ))" -eq 0 ]; then
  echo "install-deps: / is mode $(stat -c %a /), closed to system users; setting 0755 as Debian has it"
  chmod 0755 /
fi
echo "install-deps: apt-get update (log: $log)"
logged apt-get update
for g in "${@:-build}"; do
  read -r -a list <<<"${groups[$g]}"
  mapfile -t group_missing < <(not_installed "${list[@]}")
  [ ${#group_missing[@]} -eq 0 ] && continue
  echo "install-deps: installing $g: ${group_missing[*]}"
  logged apt-get install -y --no-install-recommends "${group_missing[@]}"
done

mapfile -t still_missing < <(not_installed "${missing[@]}")
if [ ${#still_missing[@]} -ne 0 ]; then
  echo "install-deps: not installed after apt-get: ${still_missing[*]}" >&2
  exit 1
fi
