#!/usr/bin/env bash
# Fails when a QML file sets a text's size by a number rather than by a step
# of the theme's type scale (AppTheme.fontBody, ...), so the screens keep to
# the few sizes the theme names. A size computed from a layout starts from a
# step and passes.
# Usage: check-font-sizes.sh [SRC_DIR]   (default: the repository's src/)
set -uo pipefail
SRC=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}

if [ -z "$(find "$SRC" -name '*.qml' -print -quit 2>/dev/null)" ]; then
    echo "no QML files under $SRC"
    exit 1
fi

# font.pixelSize, labelsFont.pixelSize, a component's pixelSize, fontSize or
# labelPixelSize property: a number where the value starts.
hits=$(cd "$SRC" && grep -rnE --include='*.qml' \
    '([pP]ixelSize|[fF]ontSize|[pP]ointSize)[[:space:]]*:[[:space:]]*[-+]?[0-9.]' . | sed 's#^\./##' | sort -t: -k1,1 -k2,2n)
if [ -n "$hits" ]; then
    echo "$hits"
    echo "size these texts with a step of AppTheme's type scale (fontMini ... fontDisplay)"
    exit 1
fi
