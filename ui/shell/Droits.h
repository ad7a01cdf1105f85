#pragma once
// The rights grid of a user group or of one account: one line per heading
// and per screen of the navigation tree (the administration excluded), one
// check box per right; a heading carries its screens. Above the grid, the
// fine options: purchase prices and the maximum discount. Rights are saved
// as one row per line and apply at the account's next login.
#include "core/Groupes.h"
#include "core/Objet.h"
#include "core/Utilisateurs.h"

#include <QString>
#include <QVector>

namespace zov {

class TxFenetreDialogue;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

struct TxLigneDroit {
    QString Cle;
    QString Libelle;
    int32_t Niveau = 0; // 0 heading, 1 entry, 2 sub-entry
    int32_t Rubrique = -1; // index of the heading line; -1 for a heading
    TxDroits Droits;
};

// The rights of the grid's columns after the title column, in order.
inline constexpr TxDroit DroitsColonnes[] = {dVoir, dCreer, dModifier, dSupprimer, dValider, dTous, dExporter, dImprimer};

// The lines of the navigation tree, without rights.
QVector<TxLigneDroit> LignesDroits();
// Each line gets the set stored on its key or, failing that, on its
// nearest parent key.
void ChargerDroitsLignes(QVector<TxLigneDroit>& lignes, const TxDictionnaireDroits& droits);
// A box of a right column changed on a line (a heading carries its screens).
void ChangerDroitLigne(QVector<TxLigneDroit>& lignes, int ligne, TxDroit droit, bool coche);

class TxDialogueDroits {
public:
    TxDialogueDroits(const TxFicheUtilisateur& fiche, int32_t idGroupe, const QString& groupeLibelle);
    ~TxDialogueDroits();
    bool Executer(const QString& titre);

    // For the tests: the window while it shows.
    static inline TxDialogueDroits* Courant = nullptr;
    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Tableau* Tableau() const { return FTab; }
    QVector<TxLigneDroit>& Lignes() { return FLignes; }
    QString Explication() const;

private:
    void Construire(const QString& titre);
    void Remplir(const QVector<TxLigneDroit>& modele);
    QString LireCellule(int r, int c) const;
    bool EcrireCellule(int r, int c, const QString& valeur, QString& message);
    void Tous(TxDroits droits);
    void MajExplication();
    bool Enregistrer();
    bool SuivreLeGroupe();
    TxObjet ObjetDroits() const; // what the failure boxes name

    TxFicheUtilisateur FFiche;
    int32_t FIdGroupe = 0;
    QString FGroupeLibelle;
    TxFenetreDialogue* FForm = nullptr;
    QVector<TxLigneDroit> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_ListeDeroulante* FLsPrix = nullptr;
    TZov_Nombre* FChRemise = nullptr;
    bool FRemiseVide = false; // the discount is left empty: not set
};

bool ReglerDroitsUtilisateur(const TxFicheUtilisateur& fiche);
bool ReglerDroitsGroupe(const TxGroupe& groupe);

} // namespace zov
