# Shared by scripts/setup.sh and scripts/web-lib.sh. Source it; it defines
# functions only.

# ensure_packages PKG...: installs the Debian packages that are missing, as
# root or through sudo (which asks for the password once); without sudo it
# prints the one apt-get line to run as root and fails.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=sudo
    else
      echo "vornfruit: missing packages: ${missing[*]}" >&2
      echo "vornfruit: run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "vornfruit: installing ${missing[*]}" >&2
  local try
  for try in 1 2 3 4 5 6; do
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
      return 0
    fi
    # Another apt may hold the lock for a while: wait for it.
    [ "$try" -lt 6 ] && sleep 10
  done
  return 1
}
