#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch
# root and checks what a user of the installed program meets: the command-line
# tool evaluates an installed example, the menu entry and the software-centre
# description validate, and a .PRWProj file is of the program's type and opens
# with its menu entry. Usage: package_test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/pennarow_*.deb)

# The package's own metadata: both programs, dependencies from the linked libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libqt6charts6 libc6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
root=$scratch/root
dpkg-deb -x "$deb" "$root"
app=example.quellmark_america.Pennarow
for file in usr/bin/pennarow usr/bin/pennarow-cli usr/lib/pennarow/libpennarow-estimator.so \
  usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
  usr/share/mime/packages/pennarow-mime.xml \
  usr/share/icons/hicolor/scalable/apps/pennarow.svg \
  usr/share/icons/hicolor/16x16/apps/pennarow.png usr/share/icons/hicolor/256x256/apps/pennarow.png \
  usr/share/doc/pennarow/help/HLP_CONTENTS.htm usr/share/doc/pennarow/copyright; do
  [ -e "$root/$file" ] || fail "the package has no $file"
done

# The estimator's libraries are loaded once the main window shows: the
# program itself names none of them.
needed=$(readelf -d "$root/usr/bin/pennarow") || fail "readelf cannot read the program"
for library in Qt6Charts Qt6PrintSupport xlsxwriter; do
  [[ $needed != *"$library"* ]] || fail "the program itself links $library"
done

# Neither the program nor its estimator's library looks for libraries in the
# working folder (an empty or "." entry of its library path), built or installed.
for binary in "$build/bin/pennarow" "$build/bin/libpennarow-estimator.so" \
  "$root/usr/bin/pennarow" "$root/usr/lib/pennarow/libpennarow-estimator.so"; do
  path=$(readelf -d "$binary" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
  [[ -z $path || (":$path:" != *::* && ":$path:" != *:.:*) ]] ||
    fail "$binary looks for libraries in the working folder: $path"
done

# The installed program finds the library its estimator lives in (offscreen:
# it loads the library once its main window is shown, then ends).
mkdir -m 700 "$scratch/run"
ready=$(HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_RUNTIME_DIR="$scratch/run" \
  QT_QPA_PLATFORM=offscreen PENNAROW_REPORT_READY=1 timeout 60 "$root/usr/bin/pennarow" 2>&1) ||
  fail "the installed program: $ready"
[[ $ready == *"ready "* ]] || fail "the installed program did not load its estimator: $ready"
# Without the library the program says why the estimator cannot open.
mv "$root/usr/lib/pennarow" "$scratch/moved"
rm -rf "${scratch:?}/run" && mkdir -m 700 "$scratch/run"
if missing=$(HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_RUNTIME_DIR="$scratch/run" \
  QT_QPA_PLATFORM=offscreen PENNAROW_REPORT_READY=1 timeout 60 "$root/usr/bin/pennarow" 2>&1); then
  fail "the program without its library reported success: $missing"
fi
[[ $missing == *"not ready: The estimator cannot be opened"* ]] ||
  fail "the program without its library said: $missing"
mv "$scratch/moved" "$root/usr/lib/pennarow"

# The installed tool on an installed example.
example="$root/usr/share/doc/pennarow/examples/Warehouse make-up air unit.PRWProj"
output=$(HOME="$scratch/home" "$root/usr/bin/pennarow-cli" evaluate "$example") ||
  fail "pennarow-cli evaluate: $output"
[[ $output == *"System 1: MAU-1 supply fan"* && $output == *"Savings:     44,584 kWh/yr"* ]] ||
  fail "unexpected evaluation: $output"

desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log"; fail "appstreamcli validate"; }

# The file type, as the desktop sees it with the package's data first.
export XDG_DATA_DIRS="$root/usr/share" XDG_DATA_HOME="$scratch/home/share"
export XDG_CONFIG_HOME="$scratch/home/config" XDG_CONFIG_DIRS="$scratch/none"
# A menu entry counts only while its program can be found.
export PATH="$root/usr/bin:$PATH"
update-mime-database "$root/usr/share/mime" >/dev/null
update-desktop-database "$root/usr/share/applications"
project="$scratch/Plant.PRWProj"
cp "$example" "$project"
# By name, as the desktop's file managers see it (the content alone looks like an INI file).
type=$(gio info -a standard::content-type "$project" 2>/dev/null | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-pennarow-project ] || fail "$project is of type '$type'"
grep -q "^application/x-pennarow-project=.*$app.desktop" \
  "$root/usr/share/applications/mimeinfo.cache" || fail "mimeinfo.cache lacks the menu entry"
opens=$(gio mime application/x-pennarow-project 2>/dev/null)
[[ $opens == *"Registered applications:"*"$app.desktop"* ]] || fail "the type opens with: $opens"
echo "package $(basename "$deb"): installed, evaluated, validated, file type mapped"
