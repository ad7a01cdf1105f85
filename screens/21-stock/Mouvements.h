#pragma once
// The stock movements list "STOCKS.MOUVEMENTS": one period (six months by
// default) and all articles or one, newest first; it opens the document
// behind a movement, and creates, corrects and cancels stock documents.
#include "core/Periode.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TZov_ChoixPeriode;
class TZov_Etiquette;
class TZov_ListeDeroulante;

class TxVueMouvements : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueMouvements(QWidget* parent = nullptr);

    // Opens the list on one article's last six months; an unknown id opens nothing.
    static void OuvrirPourArticle(int32_t idArticle, bool devant);
    static bool DossierLimite();

    int32_t IdArticle() const { return FIdArticle; }
    TZov_ListeDeroulante* ZoneArticle() const { return FLsArticle; }
    TZov_Bouton* BoutonTous() const { return FBtTous; }
    TZov_ChoixPeriode* ChoixPeriode() const { return FChoix; }
    const TxPeriode& Periode() const { return FPeriode; }
    bool EnAttente() const { return FAttendre; }

    void Rafraichir() override;
    QStringList ClesNouveau() override { return {QStringLiteral("PIECE_NOUVELLE")}; }
    QStringList FichesMontrees() override;
    // Public for the tests: the toolbar's actions.
    bool ExecuterAction(const QString& cle) override;
    // The limit bookkeeping after a read.
    void SuivreLimite();

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("PIECE_OUVRIR"), QStringLiteral("MVT_CORRIGER"), QStringLiteral("MVT_ANNULER")};
    }
    QString SqlListe() override;
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    QString ChampCle() override { return QStringLiteral("ID_MOUVEMENT"); }
    QString CleDeLigneCreee(const QString& cleFiche, const QString& cleEnreg) override;
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    void OuvrirSansFiche(int ligne) override;
    int HauteurEntete() override;
    void PlacerEntete(const QRect& rect) override;
    void FiltresRecus(const QVector<TxPaireFiltre>& filtres) override;

private:
    QString Condition();
    void RemplirArticle();
    void PoserArticle(int32_t id, bool remettrePeriode);
    void Appliquer();
    int64_t MouvementCourant();
    void Corriger();
    void AnnulerDocument();

    TZov_ChoixPeriode* FChoix = nullptr;
    TxPeriode FPeriode;
    TZov_Etiquette* FEtiArticle = nullptr;
    TZov_ListeDeroulante* FLsArticle = nullptr;
    TZov_Bouton* FBtTous = nullptr;
    int32_t FIdArticle = 0;
    bool FEnPose = false;
    bool FAttendre = false;
    QRect FRectEntete;
};

} // namespace zov
