#!/usr/bin/env bash
# Checks the Debian package: lintian finds no error, the menu entry and metainfo validate, and
# the programs unpacked into a temporary root run from a program folder they cannot write,
# keeping the user files in the user's data folder.
# Usage: check_package.sh PACKAGE.deb DRIVER_PLUGIN_FOLDER
set -euo pipefail
deb=$(realpath "$1")
driver=$(realpath "$2")

fail() { echo "package check: $*" >&2; exit 1; }

lintian --fail-on error --tag-display-limit 0 "$deb"

root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
chmod 755 "$root"
dpkg-deb -x "$deb" "$root/pkg"
desktop-file-validate "$root"/pkg/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/pkg/usr/share/metainfo/*.metainfo.xml >/dev/null
for f in usr/bin/lumeso usr/bin/lumeso-cli usr/share/man/man1/lumeso.1.gz usr/share/man/man1/lumeso-cli.1.gz \
  usr/share/icons/hicolor/scalable/apps/lumeso.svg usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/lumeso.png; do
  [ -e "$root/pkg/$f" ] || fail "$f is missing"
done

# A user of the machine; root writes to any folder, so it runs the programs as nobody.
run_as=()
owner=$(id -un):$(id -gn)
if [ "$(id -u)" -eq 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  owner=nobody:nogroup
fi
home=$root/home
mkdir -p "$home/Desktop" "$home/run" "$root/plugins/generic"
chmod 700 "$home/run"
chown -R "$owner" "$home"
cp "$driver"/*.so "$root/plugins/generic/"
chmod -R a-w "$root/pkg"
installed=$(find "$root/pkg" | sort)
bin=$root/pkg/usr/bin
in_session() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    TMPDIR="$home/run" QT_QPA_PLATFORM=offscreen "$@"
}

help=$(in_session "${run_as[@]}" "$bin/lumeso-cli" help) || fail "lumeso-cli help ended with status $?"
[[ $help == *"describe"* ]] || fail "lumeso-cli help printed no command list"

in_session QT_PLUGIN_PATH="$root/plugins" QT_QPA_GENERIC_PLUGINS=lumesowindowdriver \
  timeout 120 "${run_as[@]}" "$bin/lumeso" || fail "the window ended with status $?"

user=$home/data/lumeso
[ -s "$user/工作站附属文件/个人模板.txt" ] || fail "no personal templates in $user"
[ -s "$user/Lumeso超声工作站使用帮助.chm" ] || fail "no help archive in $user"
[ "$(find "$root/pkg" | sort)" = "$installed" ] || fail "the program wrote into its own folder"
shortcut=$home/Desktop/Lumeso超声工作站.desktop
grep -qxF "Exec=\"$bin/lumeso\"" "$shortcut" || fail "the desktop shortcut does not start $bin/lumeso"
grep -qx 'Icon=lumeso' "$shortcut" || fail "the desktop shortcut has no icon"
echo "package check: $(basename "$deb") passed"
