#pragma once
// The dossier's dunning levels (NIVEAUX_RELANCE, 1 to 9): the delay a due
// date waits at a level before the next one, the texts of the letter and of
// the e-mail, the print variant and the flags of the letter. Only active
// levels take part in a dunning run.
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxNiveauRelance {
    int32_t Niveau = 0;
    QString Libelle;
    int32_t Delai = 0; // days, 0 to 365
    QString TexteLettre;
    QString ObjetCourriel;
    QString TexteCourriel;
    int32_t Modele = 0; // print variant of the letter
    bool AvecPenalites = false;
    bool ProposerIndemnite = false;
    bool JoindreFactures = false;
    bool Actif = true;
    int32_t VersionLigne = 0;
    bool Existant = false;
};

class TxNiveauxRelance {
public:
    TxNiveauxRelance() = delete;

    // By level.
    static QVector<TxNiveauRelance> Liste(bool actifsSeulement);
    static TxNiveauRelance Lire(int32_t niveau);
    // The level after the highest one, 15 days, active.
    static TxNiveauRelance Nouveau();
    // Checked, written, then read again into the caller's record.
    static void Enregistrer(TxNiveauRelance& niveau);
    // Due dates that reached the level plus letters of the level.
    static int32_t NbUtilisations(int32_t niveau);
    static void Supprimer(int32_t niveau);

    // The level a due date at `actuel` moves to next among the active
    // `niveaux` (by level), and its delay: the first above, else the last
    // again, else 0 with no delay.
    static void NiveauSuivant(const QVector<TxNiveauRelance>& niveaux, int32_t actuel, int32_t& suivant, int32_t& delai);
};

} // namespace zov
