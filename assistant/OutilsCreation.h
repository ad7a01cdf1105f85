#pragma once
// The tools of creation mode: proposer_piece, proposer_courriel,
// proposer_client, proposer_transfert and chercher_entreprise (the public company directory),
// their definitions as sent to the model, and the proposal
// their calls fill. No tool writes: the panel carries a proposal out once
// the user confirms it.
#include "assistant/Transferts.h"
#include "data/reference/Annuaire.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace zov {

struct TxLignePropositionPiece {
    int IdArticle = 0; // 0: a text line
    QString Designation; // empty keeps the article's label
    double Quantite = 0;
    double PrixUnitaireHt = 0; // 0: the software prices the line
    double Remise = 0; // per cent
};

struct TxNouveauClientProposition {
    QString RaisonSociale, Siret, NatureJuridique, Adresse, CodePostal, Ville, Pays, Tva, Ape, Dirigeant, Qualite, Email,
        Telephone;
};

struct TxCourrielProposition {
    QString Destinataire; // empty when the model did not find it
    QString Objet;
    QString Texte;
    qint64 IdPiece = 0; // the sales document to attach as PDF; 0 for none
};

struct TxPropositionPiece {
    bool Recue = false;
    // DEVIS, ORDRE_REPARATION, COMMANDE, COMMANDE_FOURNISSEUR; COURRIER; CLIENT; TRANSFERT.
    QString Genre;
    int IdClient = 0; // the supplier for a supplier order; 0 with NouveauClient
    QString Immatriculation;
    TxNouveauClientProposition NouveauClient;
    TxCourrielProposition Courriel;
    TxTransfertProposition Transfert;
    QString Objet;
    QVector<TxLignePropositionPiece> Lignes;
    QString Note;
};

// The compact JSON objects of the five creation tools, comma-separated, to
// follow the two of every mode in the "tools" array.
QString DefinitionsOutilsCreation();
// True for the name of a tool that only creation mode runs.
bool EstOutilCreation(const QString& nom);
// One proposal tool call: the result text, or the error text with erreur
// set. The proposal is stored only when the call is accepted; a second one
// in the same question is refused and leaves the first.
QString OutilProposer(const QString& nom, const QJsonObject& entree, TxPropositionPiece& proposition, bool& erreur);

// One chercher_entreprise call: at most five establishments of the
// directory, each also appended to etablissements (where the creation of
// the customer finds it again by SIRET).
QString OutilChercherEntreprise(const QJsonObject& entree, QVector<TxEtablissementAnnuaire>& etablissements, bool& erreur);

} // namespace zov
