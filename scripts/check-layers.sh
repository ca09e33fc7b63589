#!/usr/bin/env bash
# Fails when a source file includes (or hands the moc, Q_MOC_INCLUDE) a
# header of a folder above its own layer:
#   platform <- model <- link <- app <- ui (main, menu, sheets, theme) <- shell
# sim is a peer of the real controller: it sees platform and model, and only
# the places that assemble a program (shell, tools) see it, through radio,
# which chooses between it and the adapter for both. tools stands at the top
# beside the shell and sees neither ui nor the shell.
# Usage: check-layers.sh [SRC_DIR]   (default: the repository's src/)
set -uo pipefail
SRC=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}

# The layer of a path below src/, from its leading folders.
layer_of() {
    case "$1" in
        platform/*) echo platform ;;
        model/*) echo model ;;
        link/*) echo link ;;
        sim/*) echo sim ;;
        radio/*) echo radio ;;
        app/*) echo app ;;
        ui/main/*|ui/menu/*|ui/sheets/*|ui/scene/*|ui/theme/*) echo ui ;;
        shell/*) echo shell ;;
        tools/*) echo tools ;;
        main.cpp) echo shell ;;
        *) echo unknown ;;
    esac
}

# The layers each layer may include (its own included).
allowed() {
    case "$1" in
        platform) echo "platform" ;;
        model) echo "platform model" ;;
        link) echo "platform model link" ;;
        sim) echo "platform model sim" ;;
        radio) echo "platform model sim radio" ;;
        app) echo "platform model link app" ;;
        ui) echo "platform model link app ui" ;;
        shell) echo "platform model link sim radio app ui shell" ;;
        tools) echo "platform model link sim radio app tools" ;;
    esac
}

status=0
while IFS= read -r file; do
    rel=${file#"$SRC"/}
    own=$(layer_of "$rel")
    if [ "$own" = unknown ]; then
        echo "$rel: in no layer"
        status=1
        continue
    fi
    while IFS= read -r line; do
        target=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"$line")
        case "$target" in
            */*) ;;
            *) continue ;; # beside the including file: its own layer
        esac
        case "$target" in
            ../*|./*)
                echo "$rel: includes \"$target\": name the folder from src/ instead"
                status=1
                continue
                ;;
        esac
        theirs=$(layer_of "$target")
        if [ "$theirs" = unknown ]; then
            continue # a folder beside the file (console/…) or a generated header
        fi
        if [[ " $(allowed "$own") " != *" $theirs "* ]]; then
            echo "$rel ($own): includes \"$target\" ($theirs)"
            status=1
        fi
    done < <(grep -E '^[[:space:]]*(#[[:space:]]*include[[:space:]]*|Q_MOC_INCLUDE\([[:space:]]*)"' "$file")
done < <(find "$SRC" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

exit $status
