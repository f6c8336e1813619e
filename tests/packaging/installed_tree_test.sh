#!/usr/bin/env bash
# installed_tree_test.sh CHECK BUILD ID: installs BUILD into a temporary
# prefix (or, for "package", makes the Debian package) and checks one thing:
#   files     every file is in its place and the installed program runs, GIS
#             exports through its plugin, which it alone loads (not at start)
#   desktop   desktop-file-validate accepts the menu entry
#   metainfo  appstreamcli accepts the AppStream file
#   man       the manual page renders and names every option of render --help
#   package   the package's control data names the libraries it needs, and
#             it holds the program and its GIS plugin
# Exits 77 (skipped) when the tool a check needs is missing.
set -euo pipefail
check="$1" build="$2" id="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "skipped: $1 is not installed ($2)"; exit 77; }; }
install_tree() { cmake --install "$build" --prefix "$prefix" >/dev/null; }

case "$check" in
files)
  install_tree
  files=(bin/contourplot "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
         "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/contourplot.1
         share/doc/contourplot/README.md share/doc/contourplot/LICENSE)
  for side in 16 22 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${side}x${side}/apps/$id.png")
  done
  for f in "${files[@]}"; do [ -s "$prefix/$f" ] || fail "$f is missing or empty"; done
  [ -x "$prefix/bin/contourplot" ] || fail "bin/contourplot is not executable"
  for side in 16 256; do
    file "$prefix/share/icons/hicolor/${side}x${side}/apps/$id.png" |
      grep -q "PNG image data, $side x $side" || fail "the ${side}x${side} icon is not a PNG of that size"
  done
  grep -q '^MimeType=text/csv;text/tab-separated-values;' "$prefix/share/applications/$id.desktop" ||
    fail "the desktop file does not open CSV files"
  grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop file names another icon"
  "$prefix/bin/contourplot" --version | grep -q '^contourplot [0-9]' || fail "--version prints no version"
  "$prefix/bin/contourplot" render --output "$work/map.png" || fail "the installed program does not render"
  [ -s "$work/map.png" ] || fail "render wrote no map"
  # The plugin is found beside the installed program's libraries, not by
  # the tests' own pointer to the build tree.
  plugin="$(find "$prefix" -name contourplot-gis.so)"
  [ -n "$plugin" ] || fail "the GIS plugin is not installed"
  linked="$(ldd "$prefix/bin/contourplot")"
  ! grep -q libgdal <<<"$linked" || fail "the program links GDAL at start"
  survey="$(dirname "$0")/../../examples/survey.csv"
  env -u CONTOURPLOT_GIS_PLUGIN "$prefix/bin/contourplot" render "$survey" \
    --output "$work/map.png" --export-bands "$work/bands.gpkg" ||
    fail "the installed program does not export bands"
  [ -s "$work/bands.gpkg" ] || fail "render wrote no bands"
  ;;
desktop)
  need desktop-file-validate "package desktop-file-utils"
  install_tree
  desktop-file-validate "$prefix/share/applications/$id.desktop"
  ;;
metainfo)
  need appstreamcli "package appstream"
  install_tree
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
  ;;
man)
  need man "package man-db"
  install_tree
  page="$work/page.txt"
  MANWIDTH=100 LC_ALL=C.UTF-8 man -l -Tascii "$prefix/share/man/man1/contourplot.1" 2>"$work/warnings" |
    col -b >"$page"
  [ ! -s "$work/warnings" ] || { cat "$work/warnings" >&2; fail "the manual page has roff warnings"; }
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS EXAMPLES; do
    grep -q "^$heading" "$page" || fail "the manual page has no $heading section"
  done
  options="$("$prefix/bin/contourplot" render --help | grep -oE '(^|[ ,[])--?[a-z][a-z-]*' |
             sed 's/^[ ,[]//' | sort -u)"
  [ -n "$options" ] || fail "render --help lists no option"
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$page" || fail "the manual page does not name $option"
  done
  ;;
package)
  need dpkg-deb "package dpkg"
  need dpkg-shlibdeps "package dpkg-dev"
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
  deb="$(find "$work/package" -maxdepth 1 -name 'contourplot_*.deb')"
  [ -n "$deb" ] || fail "cpack made no .deb"
  depends="$(dpkg-deb --field "$deb" Depends)"
  echo "Depends: $depends"
  for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libgmp10 libgdal; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
  done
  contents="$(dpkg-deb --contents "$deb")"
  for f in usr/bin/contourplot usr/share/man/man1/contourplot.1 "usr/share/applications/$id.desktop"; do
    grep -q " \./$f\$" <<<"$contents" || fail "the package does not hold /$f"
  done
  grep -qE " \./usr/lib/(.*/)?contourplot/contourplot-gis\.so\$" <<<"$contents" ||
    fail "the package does not hold the GIS plugin"
  ;;
*)
  fail "unknown check '$check'"
  ;;
esac
echo "ok: $check"
