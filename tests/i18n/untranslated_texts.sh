#!/usr/bin/env bash
# Every text the user reads goes through the translation: no QML text, label,
# placeholder, caption or title written as a bare string, and no Hungarian
# string literal in C++ outside tr(), QT_TR_NOOP and QCoreApplication::translate.
# Names, units, the stepper's signs and the brand lines are the same in every language and are listed here.
# Usage: untranslated_texts.sh SOURCE_DIR
set -uo pipefail
export LC_ALL=C.UTF-8
SRC=$1
status=0
same_in_every_language=(
    '"PSI"' '"65"' '"52"' '"ZAR\nVEK"' '"ZARVEK"' '"Pemra Design"' '"Zarvek air ride remote system"'
    '"Zarvek Air Ride"' '"ROHS - CE - BLUETOOTH - WIFI - ESP- \"2025\""'
    '"−"' '"+"'
)
allowed() {
    local literal=$1 name
    for name in "${same_in_every_language[@]}"; do [ "$literal" = "$name" ] && return 0; done
    return 1
}

while IFS= read -r hit; do
    literal=$(sed -E 's/^[^:]*:[0-9]+:\s*(text|label|placeholderText|caption|title):\s*//' <<<"$hit")
    allowed "$literal" || { echo "bare text: $hit"; status=1; }
done < <(grep -rnE '^\s*(text|label|placeholderText|caption|title):\s*"' "$SRC" --include='*.qml')

while IFS= read -r hit; do
    echo "Hungarian literal outside the translation: $hit"
    status=1
done < <(grep -rnE '(QStringLiteral\(|u|QLatin1String\()"[^"]*[ÁÉÍÓÖŐÚÜŰáéíóöőúüű]' "$SRC" --include='*.cpp' --include='*.h' \
         | grep -vE '^[^:]*:[0-9]+:\s*//')

[ $status -eq 0 ] && echo "every text goes through the translation"
exit $status
