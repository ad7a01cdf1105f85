#pragma once
// The preferences the settings screen lists: their themes, scope, labels,
// help texts, allowed values and defaults, and what one definition knows
// of its values (how to show, read and check one).
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

enum TxPorteePreference { ppDossier, ppUtilisateur };

struct TxThemePreferences {
    QString Code;
    QString Libelle;
    TxPorteePreference Portee = ppDossier;
};

struct TxDefinitionPreference {
    QString Cle;
    TxPorteePreference Portee = ppDossier;
    QString Theme;
    QString Libelle;
    QString Aide;
    QVector<TxCodeLibelle> Choix; // empty for a number
    QString Defaut;               // as stored text
    bool Nombre = false;
    double Minimum = 0;
    double Maximum = 0;
    int Decimales = 0;
    QString Unite;

    // Trimmed, commas read as points, whatever the locale.
    bool VersNombre(const QString& code, double& valeur) const;
    // The text that shows a stored value.
    QString LibelleDe(const QString& code) const;
    // Whether the value is allowed.
    bool Admet(const QString& code) const;
};

// The themes and definitions of the program, built afresh at each call.
QVector<TxThemePreferences> ThemesPreferences();
QVector<TxDefinitionPreference> DefinitionsPreferences();

// Optional provider of further definitions, appended to the catalogue.
std::function<QVector<TxDefinitionPreference>()>& FournisseurPreferences();

} // namespace zov
