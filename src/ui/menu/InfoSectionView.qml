import QtQuick

// Placeholder until this section is built.
Item {
}
