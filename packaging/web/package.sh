#!/usr/bin/env bash
# Packs the page into kurvix-web-1.0.zip: one folder, kurvix-web-1.0/, with the page's files as
# a web server serves them (index.html), kurvix.html, which opens alone from a stick or a
# shared drive, and the licence. The same files give the same archive, byte for byte.
#   package.sh PAGE_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
page=${1:?usage: package.sh PAGE_DIR OUT_DIR}
out=${2:?usage: package.sh PAGE_DIR OUT_DIR}
version=$(sed -n 's/^project(Kurvix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
mkdir -p "$out"
/usr/bin/python3 - "$page" "$root/LICENSE" "$out/kurvix-web-$version.zip" "kurvix-web-$version" <<'PY'
import os, sys, zipfile
page, licence, archive, folder = sys.argv[1:5]
files = ["index.html", "kurvix.html", "kurvix-engine.wasm", "sw.js", "manifest.webmanifest", "kurvix.svg"]
with zipfile.ZipFile(archive + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name, path in [(n, os.path.join(page, n)) for n in files] + [("LICENSE", licence)]:
        info = zipfile.ZipInfo(folder + "/" + name, date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(path, "rb") as data:
            z.writestr(info, data.read())
os.replace(archive + ".part", archive)
print(archive)
PY
