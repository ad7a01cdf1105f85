#pragma once
// "Tarifs et remises" (CATALOGUE.TARIFS): every price exception of the
// dossier, filtered in a header by customer, article, family, scope and
// state, with a price check that tells what a customer pays for an
// article. Exceptions are edited in the exception dialog and written at once;
// the screen has no record form of its own.
#include "data/catalogue/Tarifs.h"
#include "ui/lists/Fichier.h"

class QMenu;

namespace zov {

class TZov_Case;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

class TxVueTarifsRemises : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueTarifsRemises(QWidget* parent = nullptr);

    // The customer handed to the screen the shell creates or brings forward.
    static inline int32_t IdClientEnAttente = 0;
    // Opens the screen preset on one customer, in front.
    static void OuvrirPourClient(int32_t idTiers);
    static QString TextePrix(int32_t idTiers, int32_t idArticle, double quantite, DateHeure date);

    void Activer() override;
    TxFiltreExceptions FiltreCourant() const;
    // Sets the header without its handlers, then re-reads the list once.
    void PoserFiltre(const TxFiltreExceptions& filtre);

    void Nouveau();
    void NouvelleException(int32_t idArticle, const QString& famille);
    void OuvrirException(int ligne);
    void Dupliquer();
    void ActiverDesactiver();
    void CalculerPrix();

    TZov_ListeDeroulante* LsClient() const { return FLsClient; }
    TZov_ListeDeroulante* LsArticle() const { return FLsArticle; }
    TZov_ListeDeroulante* LsFamille() const { return FLsFamille; }
    TZov_ListeDeroulante* LsPortee() const { return FLsPortee; }
    TZov_ListeDeroulante* LsEtat() const { return FLsEtat; }
    TZov_Case* CaAussi() const { return FCaAussi; }
    TZov_ListeDeroulante* LsPrixClient() const { return FLsPrixClient; }
    TZov_ListeDeroulante* LsPrixArticle() const { return FLsPrixArticle; }
    TZov_Nombre* NbPrixQuantite() const { return FNbPrixQuantite; }
    TZov_Date* DtPrixDate() const { return FDtPrixDate; }
    TZov_Bouton* BtPrix() const { return FBtPrix; }
    TZov_Etiquette* EtiPrix() const { return FEtiPrix; }
    QMenu* MenuAjouter() const { return FMenuAjouter; }
    // The filter setters that a search button ends with.
    void PoserClient(TZov_ListeDeroulante* liste, int32_t idTiers);
    void PoserArticle(TZov_ListeDeroulante* liste, int32_t idArticle);
    void PoserFamille(const QString& code);
    void ClientChange();
    void ArticleChange();
    void FamilleChange();
    void PrixCritereChange();

protected:
    // The bar's actions on the current row.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("TR_DUPLIQUER"), QStringLiteral("TR_ACTIVER")};
    }
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_EXCEPTION"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    bool ConfirmerSuppression(int ligne) override;
    void AjouterBoutonsApresOuvrir() override;
    void AjouterBoutonsActions() override;
    void OuvrirSansFiche(int ligne) override { OuvrirException(ligne); }
    int HauteurEntete() override { return 176; }
    void PlacerEntete(const QRect& rect) override;

private:
    void AppliquerClientEnAttente();
    void FiltreChange();
    void MajCaseAussi();
    void ViderEntete(bool avecCase);
    void RechercherClient(TZov_ListeDeroulante* liste);
    void RechercherArticle(TZov_ListeDeroulante* liste);
    void RechercherFamille();
    bool ChoisirFamille(QString& code);
    void NouveauPourArticle();
    void NouveauPourFamille();
    int32_t IdDeLigne(int ligne) const;
    bool LireExceptionDeLigne(int32_t id, TxExceptionTarif& ex);
    bool Saisir(TxExceptionTarif& ex);
    void Enregistrer(TxExceptionTarif& ex);
    void ApresEcriture();
    void MenuLigne(QMenu* menu, int ligne);
    void OuvrirArticle();
    void OuvrirClient();

    TZov_ListeDeroulante *FLsClient = nullptr, *FLsArticle = nullptr, *FLsFamille = nullptr, *FLsPortee = nullptr,
                         *FLsEtat = nullptr, *FLsPrixClient = nullptr, *FLsPrixArticle = nullptr;
    TZov_Case* FCaAussi = nullptr;
    TZov_Nombre* FNbPrixQuantite = nullptr;
    TZov_Date* FDtPrixDate = nullptr;
    TZov_Bouton* FBtPrix = nullptr;
    TZov_Etiquette* FEtiPrix = nullptr;
    QMenu* FMenuAjouter = nullptr;
    int FLigneDuMenu = -1;
    bool FPret = false;
};

} // namespace zov
