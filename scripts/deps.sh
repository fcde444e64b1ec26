#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the kit needs to build and test, when missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -eu
packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev
          libbenchmark-dev libxml2-dev libgif-dev libjpeg-dev libpng-dev
          libtiff-dev libwebp-dev libheif-dev libmagic-dev libpoppler-cpp-dev libzip-dev libcmark-dev
          libsqlite3-dev nettle-dev sqlite3
          nkf libjpeg-turbo-progs scdoc man-db dpkg-dev lintian chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
else
  echo "missing packages; run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
