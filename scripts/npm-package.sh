# Sourced: npm_package DIR installs Node.js and npm from Debian when missing (under the apt lock
# that parallel runs share) and the packages pinned in DIR/package-lock.json, again only when the
# lock file changed. node_modules stays out of git.
npm_package() {
  local dir=$1
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "installing nodejs and npm"
    flock /tmp/pwv-apt.lock bash -c 'command -v npm >/dev/null || { apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm >/dev/null; }'
  fi
  local stamp=$dir/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ "$dir/package-lock.json" -nt "$stamp" ]; then
    echo "installing the packages pinned in $dir/package-lock.json"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# chromium_browser: Debian's Chromium, installed when missing; the checks drive it headless.
chromium_browser() {
  if [ ! -x /usr/bin/chromium ]; then
    echo "installing chromium"
    flock /tmp/pwv-apt.lock bash -c '[ -x /usr/bin/chromium ] || { apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null; }'
  fi
}
