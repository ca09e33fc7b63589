import QtQuick
import QtQuick.Controls
import AirRide.Sheets
import AirRide.Theme

// The masked single-line field of the sheets. The return key does nothing.
// A numeric field takes a PIN: on every change its text is replaced by the
// digit-filtered text, so rejected characters vanish at once.
TextField {
    id: field

    property bool outlined: false
    property color outlineColor: AppTheme.neonBlue
    property bool numeric: false
    // What a screen reader calls the field; the hint it shows by default.
    property string label: placeholderText

    Accessible.name: label

    onTextChanged: {
        if (!numeric)
            return
        const kept = DigitFilter.filter(text)
        if (kept !== text)
            text = kept
    }

    echoMode: TextInput.Password
    inputMethodHints: numeric ? (Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText)
                              : (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
    padding: 12
    color: AppTheme.textPrimary
    placeholderTextColor: AppTheme.textSecondary
    selectionColor: AppTheme.neonBlue
    selectedTextColor: AppTheme.deepBlack
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontTitle

    background: Rectangle {
        radius: 8
        color: AppTheme.cardBackground
        border.width: field.outlined ? 1 : 0
        border.color: field.outlineColor
    }
}
