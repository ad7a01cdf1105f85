#pragma once
// Price exceptions of an article: the dialog of one exception,
// which only edits the record given to it, and the list of an article's and
// its family's exceptions, each change written at once in its own
// transaction. The price-exceptions screen reuses the first.
#include "data/catalogue/Tarifs.h"

#include <QString>
#include <QVector>

#include <memory>

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

class TxFicheException {
public:
    TxFicheException(const TxExceptionTarif& ex, int32_t idArticle, const QString& article, const QString& famille,
                     const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient, double tauxTva);
    ~TxFicheException();

    TxFenetreDialogue* Fenetre() const { return FFenetre.get(); }
    // The checks of "Valider"; false with the refusal shown.
    bool Verifier();
    TxExceptionTarif Resultat() const;

    void MajPortee();
    TxReglesTarif LireRegles() const;
    void MajApercu();
    void PrixChange();
    void CoefChange();
    void RemiseChange();
    void ChoisirClient();
    void AfficherClient();
    void GrilleClic();
    void ChoisirTiers(int32_t id);

    TZov_ListeDeroulante *LsQuoi = nullptr, *LsGamme = nullptr, *LsPortee = nullptr, *LsFamilleCli = nullptr,
                         *LsClasseur = nullptr, *LsTypeTarif = nullptr, *LsMode = nullptr, *LsArrondi = nullptr;
    TZov_Champ* ChClient = nullptr;
    TZov_Bouton *BtClient = nullptr, *BtGrille = nullptr;
    TZov_Nombre *NbCoef = nullptr, *NbPrix = nullptr, *NbRemise = nullptr;
    TZov_Date *DtDebut = nullptr, *DtFin = nullptr;
    TZov_Case* CbActif = nullptr;
    TZov_Etiquette* EtiMarge = nullptr;

private:
    void PrixSelonRegles();

    TxExceptionTarif FEx;
    int32_t FIdArticle = 0;
    QString FFamille;
    Monnaie FPR;
    double FTaux = 0;
    bool FEnMaj = false;
    int32_t FIdTiers = 0;
    std::unique_ptr<TxFenetreDialogue> FFenetre;
};

// The customer pick dialog of the price exceptions (active customers); false when cancelled.
bool xChoisirClientTarif(int32_t& id);

// True after "Valider" passed its checks, ex then replaced (Id and
// VersionLigne unchanged); false on "Annuler", ex untouched.
bool xSaisirException(TxExceptionTarif& ex, int32_t idArticle, const QString& article, const QString& famille,
                      const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient, double tauxTva);

class TxListeExceptions {
public:
    TxListeExceptions(int32_t idArticle, const QString& article, const QString& famille,
                      const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient, double tauxTva,
                      bool consultation);
    ~TxListeExceptions();

    TxFenetreDialogue* Fenetre() const { return FFenetre.get(); }
    TZov_Tableau* Tableau() const { return FTab; }
    const QVector<TxExceptionTarif>& Liste() const { return FListe; }
    TZov_Bouton* BtAjouter() const { return FBtAjouter; }
    TZov_Bouton* BtModifier() const { return FBtModifier; }
    TZov_Bouton* BtSupprimer() const { return FBtSupprimer; }

    void Recharger();
    QString ListeLire(int ligne, int colonne) const;
    void MajBoutons(int ligne);
    void AjouterClic();
    void ModifierClic();
    void SupprimerClic();

private:
    void Enregistrer(TxExceptionTarif& ex);

    QVector<TxExceptionTarif> FListe;
    QVector<QStringList> FCellules;
    int32_t FIdArticle = 0;
    QString FArticle, FFamille;
    QVector<TxCombinaisonGamme> FCombinaisons;
    Monnaie FPR;
    double FTaux = 0;
    bool FConsultation = false;
    std::unique_ptr<TxFenetreDialogue> FFenetre;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton *FBtAjouter = nullptr, *FBtModifier = nullptr, *FBtSupprimer = nullptr;
};

// Until "Fermer" or Escape; every add, change and delete is written inside.
void xEditerExceptionsArticle(int32_t idArticle, const QString& article, const QString& famille,
                              const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient, double tauxTva,
                              bool consultation);

} // namespace zov
