#!/usr/bin/env bash
# Makes the Debian package of the build (cpack -G DEB) and checks its
# contents and its dependencies (the libraries from dpkg-shlibdeps and the
# QML modules the app loads at run time), and that lintian finds nothing in
# it: no error, warning or information tag beyond the overridden ones.
# Usage: package_check.sh BUILD_DIR VERSION SOURCE_DIR
set -uo pipefail
BUILD=$1
VERSION=$2
SOURCE=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1 || fail "cpack: $(cat "$WORK/cpack.log")"
deb=$(find "$WORK" -maxdepth 1 -name '*.deb' | head -n1)
[ -n "$deb" ] || fail "no .deb: $(cat "$WORK/cpack.log")"
[ "$(dpkg-deb -f "$deb" Package)" = zarvek-airride ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "package version is not $VERSION"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6core6 libqt6quick6 libqt6bluetooth6 libsecret-1-0 libc6 \
           qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates \
           qml6-module-qtqml-workerscript qt6-qpa-plugins qt6-wayland; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
# Every Qt module a QML file imports comes from its Debian package
# (QtQuick.Controls from qml6-module-qtquick-controls, and so on).
while read -r module; do
    dep=qml6-module-$(tr 'A-Z.' 'a-z-' <<<"$module")
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep, which import $module needs: $depends"
done < <(grep -rhoE '^import Qt[A-Za-z.]*' "$SOURCE/src" --include='*.qml' | awk '{print $2}' | sort -u)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/zarvek-airride ./usr/bin/airride-console ./usr/bin/airride-peripheral ./usr/share/applications/hu.zarvek.AirRide.desktop \
            ./usr/share/metainfo/hu.zarvek.AirRide.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/hu.zarvek.AirRide.svg \
            ./usr/share/doc/zarvek-airride/copyright ./usr/share/doc/zarvek-airride/changelog.gz \
            ./usr/share/man/man1/zarvek-airride.1.gz ./usr/share/man/man1/airride-console.1.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
# Every program has its man page.
while read -r program; do
    grep -q " ./usr/share/man/man1/$program.1.gz\$" <<<"$contents" || fail "no man page for $program"
done < <(grep -oE ' \./usr/bin/[^ ]+$' <<<"$contents" | sed 's|.*/||')
grep -q 'qt6-translations-l10n' <<<"$(dpkg-deb -f "$deb" Depends Recommends)" || fail "Qt's translations not asked for"

command -v lintian >/dev/null || fail "lintian is not installed (apt-get install lintian)"
# As root lintian says so on standard error; that line is no finding.
lintian -I -E --pedantic --fail-on error,warning,info "$deb" >"$WORK/lintian.log" 2>&1
rc=$?
findings=$(grep -E '^[EWIX]: ' "$WORK/lintian.log")
{ [ $rc -eq 0 ] && [ -z "$findings" ]; } || fail "lintian ($rc): $(cat "$WORK/lintian.log")"
echo "$(basename "$deb"): $depends"
