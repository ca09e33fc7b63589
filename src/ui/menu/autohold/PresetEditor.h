#pragma once

#include "model/Records.h"
#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The editing state of one preset card: the name and the two pressures as
/// typed, filled from the stored preset whenever that changes, and what the
/// card's buttons show and allow.
class PresetEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Given by the section.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(PressurePreset preset READ preset WRITE setPreset NOTIFY presetChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

    // Typed by the driver.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString frontText READ frontText WRITE setFrontText NOTIFY frontTextChanged)
    Q_PROPERTY(QString rearText READ rearText WRITE setRearText NOTIFY rearTextChanged)
    Q_PROPERTY(bool editingName READ editingName WRITE setEditingName NOTIFY editingNameChanged)
    /// The name field's maximum length.
    Q_PROPERTY(int maxNameLength READ maxNameLength CONSTANT)

    // Derived; all notify through stateChanged.
    Q_PROPERTY(bool isValid READ isValid NOTIFY stateChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY stateChanged)
    Q_PROPERTY(bool switchEnabled READ switchEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY stateChanged)
    Q_PROPERTY(QString switchText READ switchText NOTIFY stateChanged)
    Q_PROPERTY(QString switchIcon READ switchIcon NOTIFY stateChanged)
    /// The card and its switch light up while the preset is the running one.
    Q_PROPERTY(AppTheme::Tone activeTone READ activeTone NOTIFY stateChanged)
    /// The save button calls for a save only while the typed preset is valid.
    Q_PROPERTY(AppTheme::Tone saveTone READ saveTone NOTIFY stateChanged)
    Q_PROPERTY(qreal frameBorderWidth READ frameBorderWidth NOTIFY stateChanged)

public:
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kSaveFirst = QT_TR_NOOP("Mentsd el előbb a módosítást");
    static constexpr const char *kOnTapToTurnOff = QT_TR_NOOP("BEKAPCSOLVA – érintsd meg a kikapcsoláshoz");
    static constexpr const char *kOffTapToTurnOn = QT_TR_NOOP("KIKAPCSOLVA – érintsd meg a bekapcsoláshoz");
    static inline const QString kIconOn = QStringLiteral("power.circle.fill");
    static inline const QString kIconOff = QStringLiteral("power.circle");

    using QObject::QObject;

    int index() const { return m_index; }
    void setIndex(int index);
    PressurePreset preset() const { return m_preset.value_or(PressurePreset{}); }
    /// The first preset, and every later one that differs in any field,
    /// refills the typed fields; a pending edit is dropped.
    void setPreset(const PressurePreset &preset);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool active);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString frontText() const { return m_frontText; }
    void setFrontText(const QString &text);
    QString rearText() const { return m_rearText; }
    void setRearText(const QString &text);
    bool editingName() const { return m_editingName; }
    void setEditingName(bool editing);
    static int maxNameLength() { return PressurePreset::kMaxNameLength; }

    std::optional<float> parsedFront() const;
    std::optional<float> parsedRear() const;
    /// Both pressures read and lie within range, and the trimmed name is not empty.
    bool isValid() const;
    /// The typed values differ from the stored preset (exactly; the name untrimmed).
    bool isDirty() const;
    bool switchEnabled() const { return m_enabled && !isDirty(); }
    QString badgeText() const;
    QString switchText() const;
    QString switchIcon() const { return m_isActive ? kIconOn : kIconOff; }
    AppTheme::Tone activeTone() const { return m_isActive ? AppTheme::Tone::Good : AppTheme::Tone::Plain; }
    AppTheme::Tone saveTone() const { return isValid() ? AppTheme::Tone::Pending : AppTheme::Tone::Disabled; }
    qreal frameBorderWidth() const;

    /// The preset a save stores: slot id, trimmed name, typed pressures; none while not valid.
    std::optional<PressurePreset> editedPreset() const;

    /// The save button: saveRequested with the edited preset, when valid.
    Q_INVOKABLE void requestSave();
    /// The switch button: toggleRequested with the opposite of isActive, when the switch is enabled.
    Q_INVOKABLE void requestToggle();

signals:
    void indexChanged();
    void presetChanged();
    void isActiveChanged();
    void enabledChanged();
    void nameChanged();
    void frontTextChanged();
    void rearTextChanged();
    void editingNameChanged();
    void stateChanged();

    void saveRequested(const PressurePreset &preset);
    void toggleRequested(bool on);

private:
    std::optional<PressurePreset> m_preset;
    int m_index = 0;
    bool m_isActive = false;
    bool m_enabled = false;
    QString m_name;
    QString m_frontText;
    QString m_rearText;
    bool m_editingName = false;
};
