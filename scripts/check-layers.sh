#!/usr/bin/env bash
# Fails when a source file includes (or hands the moc, Q_MOC_INCLUDE) a
# header of a folder above its own layer:
#   platform <- model <- link <- app <- ui (main, menu, sheets) <- shell
# The theme and the scene engine stand apart below ui: platform <- theme <-
# scene <- ui. They take values and know no app type: the theme sees only
# platform, the scene platform and the theme. A QML file's imports of the
# app's modules (AirRide.*) follow the same order.
# sim is a peer of the real controller: the simulated controllers and the
# simulated radio they are reached over. It sees platform and model, and only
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
        ui/theme/*) echo theme ;;
        ui/scene/*) echo scene ;;
        ui/main/*|ui/menu/*|ui/sheets/*) echo ui ;;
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
        theme) echo "platform theme" ;;
        scene) echo "platform theme scene" ;;
        ui) echo "platform model link app theme scene ui" ;;
        shell) echo "platform model link sim radio app theme scene ui shell" ;;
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

# The layer of one of the app's QML modules.
layer_of_module() {
    case "$1" in
        AirRide.State) echo app ;;
        AirRide.Theme) echo theme ;;
        AirRide.Scene) echo scene ;;
        AirRide.Sheets|AirRide.Main|AirRide.Menu) echo ui ;;
        AirRide.App) echo shell ;;
        *) echo unknown ;;
    esac
}

while IFS= read -r file; do
    rel=${file#"$SRC"/}
    own=$(layer_of "$rel")
    if [ "$own" = unknown ]; then
        echo "$rel: in no layer"
        status=1
        continue
    fi
    while IFS= read -r module; do
        theirs=$(layer_of_module "$module")
        if [ "$theirs" = unknown ]; then
            echo "$rel: imports $module, a module of no layer"
            status=1
        elif [[ " $(allowed "$own") " != *" $theirs "* ]]; then
            echo "$rel ($own): imports $module ($theirs)"
            status=1
        fi
    done < <(sed -nE 's/^[[:space:]]*import[[:space:]]+(AirRide\.[A-Za-z0-9_.]+).*/\1/p' "$file")
done < <(find "$SRC" -type f -name '*.qml' | sort)

exit $status
