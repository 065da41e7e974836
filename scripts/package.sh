#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (build-deb/, PACKAGE_BUILD_DIR overrides) and checks that it holds
# the program, the desktop entry, the file types, the icon, the metainfo, the manual and the
# licence. Install it with: sudo apt install ./build-deb/tervalo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${PACKAGE_BUILD_DIR:-build-deb}
bash scripts/setup.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target tervalo tervalo-cli tervalo_resources
(cd "$BUILD_DIR" && cpack -G DEB)
deb=$(ls -t "$BUILD_DIR"/tervalo_*.deb | head -1)
contents=$(dpkg-deb -c "$deb")
missing=0
for path in ./usr/bin/tervalo ./usr/bin/tervalo-cli \
            ./usr/share/applications/org.tervalo.Tervalo.desktop \
            ./usr/share/mime/packages/org.tervalo.Tervalo.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.tervalo.Tervalo.svg \
            ./usr/share/metainfo/org.tervalo.Tervalo.metainfo.xml \
            "./usr/share/tervalo/DOCS/Tervalo manual_DEU.html" \
            "./usr/share/tervalo/DOCS/Tervalo manual_ENG.html" \
            ./usr/share/doc/tervalo/LICENSE; do
  if ! grep -qF -- "$path" <<<"$contents"; then
    echo "package.sh: $deb lacks $path" >&2
    missing=1
  fi
done
dpkg-deb -f "$deb" Package Version Depends
[ "$missing" -eq 0 ] && echo "package.sh: $deb is complete"
exit "$missing"
