#pragma once
// The two entry dialogs of the article form: one supplier of the article
// ("Fournisseur de l'article") and one packaging ("Conditionnement"). Each
// works on the entry given and writes it back only when every check passes;
// a refused check keeps the dialog open with the message under the field.
// The caller keeps the one-principal and one-default rules.
#include "data/catalogue/Articles.h"

#include <QObject>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov {

class TxFenetreDialogue;
class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

class TxDialogueFournisseurArticle {
public:
    // autres: the article's suppliers (the entry itself included when changed).
    TxDialogueFournisseurArticle(const TxFournisseurArticle& entree, const QVector<TxFournisseurArticle>& autres);
    ~TxDialogueFournisseurArticle();

    TxFenetreDialogue* Fenetre() const { return FFenetre.get(); }
    // The checks in their order; the first refusal puts its field in error.
    bool Verifier();
    // The entry as the fields give it; after a passing Verifier only.
    TxFournisseurArticle Entree() const;

private:
    TxFournisseurArticle FEntree;
    QVector<TxFournisseurArticle> FAutres;
    std::unique_ptr<TxFenetreDialogue> FFenetre;
    int32_t FIdTrouve = 0;
    QString FNomTrouve;
    TZov_Champ *FChCode = nullptr, *FChReference = nullptr, *FChLibelle = nullptr;
    TZov_Etiquette* FEtiNom = nullptr;
    TZov_Nombre *FNbPrix = nullptr, *FNbEquiv = nullptr, *FNbDelai = nullptr, *FNbMini = nullptr;
    TZov_ListeDeroulante *FLsDevise = nullptr, *FLsUnite = nullptr;
    TZov_Date* FDtPrix = nullptr;
    TZov_Case *FCbPrincipal = nullptr, *FCbActif = nullptr;
};

// True when validated, the entry then rewritten; false when cancelled.
bool xSaisirFournisseurArticle(TxFournisseurArticle& fournisseur, const QVector<TxFournisseurArticle>& autres);

// Keeps the packaging dialog's information line and proposed quantity in
// step with the packaging unit chosen. Owns nothing.
class TxPiloteColis : public QObject {
    Q_OBJECT
public:
    TxPiloteColis(QObject* parent, TZov_ListeDeroulante* liste, TZov_Etiquette* info, TZov_Nombre* quantite,
                  bool proposer);
    void Selection(QObject* sender);
    void Rafraichir();

private:
    TZov_ListeDeroulante* FListe;
    TZov_Etiquette* FInfo;
    TZov_Nombre* FQte;
    bool FProposer;
};

class TxDialogueConditionnementArticle {
public:
    TxDialogueConditionnementArticle(const TxConditionnementArticle& entree, int32_t idArticle,
                                     const QVector<TxConditionnementArticle>& autres);
    ~TxDialogueConditionnementArticle();

    TxFenetreDialogue* Fenetre() const { return FFenetre.get(); }
    bool Verifier();
    TxConditionnementArticle Entree() const;

private:
    TxConditionnementArticle FEntree;
    int32_t FIdArticle = 0;
    QString FCodeInitial;
    QVector<TxConditionnementArticle> FAutres;
    std::unique_ptr<TxFenetreDialogue> FFenetre;
    TZov_ListeDeroulante* FLsColis = nullptr;
    TZov_Etiquette* FEtiInfo = nullptr;
    TZov_Nombre* FNbQuantite = nullptr;
    TZov_Champ* FChCodeBarre = nullptr;
    TZov_Case* FCbDefaut = nullptr;
    TxPiloteColis* FPilote = nullptr;
};

// idArticle: 0 for an article not saved yet.
bool xSaisirConditionnementArticle(TxConditionnementArticle& conditionnement, int32_t idArticle,
                                   const QVector<TxConditionnementArticle>& autres);

} // namespace zov
