#pragma once
// What the company, mail and preferences forms compute without any window:
// the address cut into its two lines, the financial-year line, the two
// legal-mention previews, the platform line, the effective mail line and
// the rows of one preferences theme.
#include "core/CataloguePreferences.h"
#include "data/reference/Messagerie.h"
#include "data/reference/Societe.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// Line 1 the first piece trimmed; line 2 the other pieces trimmed, empty
// ones dropped, joined by one blank.
void DecouperAdresse(const QString& texte, QString& ligne1, QString& ligne2);
// Line 1, then line 2 on its own line when set.
QString JoindreAdresse(const QString& ligne1, const QString& ligne2);
// "Exercice du … au …  -  N jours.", or what the two dates lack.
QString TexteExercice(DateHeure debut, DateHeure fin);
QString ApercuFormeCapital(const TxRenseignements& r);
QString ApercuRegistre(const TxRenseignements& r);
// The platform line of the company form; estApi: the dossier sends through
// a platform interface, enClair its description, entreprise its company name.
QString TextePlateforme(bool estApi, const QString& enClair, const QString& entreprise);
QString TexteDepotMain();
// The line that says where the signed-in user's messages leave from.
// serveurPropre: the account page holds a server.
QString TexteEffectif(const TxReglagesMessagerie& effectif, bool serveurPropre);

// One row of the property grid.
struct TxLignePreference {
    TxDefinitionPreference Def;
    QString Valeur;
    bool LectureSeule = false;
};

// The rows of a theme, in catalogue order. A dossier row is read-only
// without the dossier right; a user row without a signed-in user.
QVector<TxLignePreference> LignesTheme(const QVector<TxDefinitionPreference>& defs, const QHash<QString, QString>& valeurs,
                                      const QString& theme, bool peutDossier, int32_t idUtilisateur);

} // namespace zov
