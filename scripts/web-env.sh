# Shared environment for the browser builds (sourced, not run):
#   . scripts/web-env.sh
#   web_env_install_emscripten   # installs Debian's emscripten and binaryen when missing
#   emcc ...                     # NODE_PATH is exported, so emcc finds Debian's modules
#
# Debian's emscripten runs on the machine's Node.js, which does not look in Debian's own
# module folder: without NODE_PATH every emcc link fails on a missing "acorn" module.
# Emscripten's ports download sources from the internet; nothing here uses them.

export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

# Runs a command as root: directly when we are root, through sudo otherwise.
web_env_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages given when any of them is missing.
web_env_apt_install() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web: installing ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive web_env_as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive web_env_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs emscripten and binaryen when missing and checks that emcc runs.
web_env_install_emscripten() {
  web_env_apt_install emscripten binaryen || return 1
  if ! emcc --version >/dev/null 2>&1; then
    echo "web: emcc does not run (NODE_PATH=$NODE_PATH)" >&2
    return 1
  fi
}
