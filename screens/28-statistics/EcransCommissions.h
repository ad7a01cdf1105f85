#pragma once
// The commission screens: "Calcul des commissions" (PARAM.COMMISSIONS), the
// list of the scales (PARAM.COMMISSIONS.BAREMES) and the scale form with its
// table of lines (PARAM.COMMISSIONS.BAREMES.FICHE). The rules and the run
// live in core/Commissions.h and data/Commissions.h; these only show, ask
// and hand over.
#include "core/Commissions.h"
#include "core/Types.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

#include <QString>
#include <QStringList>

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

QString LibelleCalculeSur(TxCalculeSur v);
QString LibelleModeCommission(TxModeCommission v);
QString LibelleGrandeur(TxGrandeurCommission v);
QString LibelleTypeLigne(TxTypeLigneBareme v);
// "CASE expr WHEN 'code' THEN 'label' … ELSE expr END", labels as literals.
QString xCaseLibelles(const QString& expression, const QStringList& codes, const QStringList& libelles);
// 2 decimals when they say it all, else 4.
QString xFormaterTaux(double taux);
// The table column a failed line check points at.
int xColonneErreur(uint8_t code);

class TxVueCommissions : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueCommissions(QWidget* parent = nullptr);

    TZov_Date* Du() const { return FDtDu; }
    TZov_Date* Au() const { return FDtAu; }
    TZov_ListeDeroulante* Representants() const { return FListeRep; }
    TZov_Etiquette* Info() const { return FEtiInfo; }
    void Calculer();
    void OuvrirRepresentant(int ligne);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_CALCUL"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    // A calculation, not a list of rows: printed under the screen's name.
    QString TitreImpressionListe() override { return Titre(); }
    bool ExecuterAction(const QString& cle) override;
    void AjouterBoutonsActions() override;
    void OuvrirSansFiche(int ligne) override;
    int HauteurEntete() override { return 84; }
    void PlacerEntete(const QRect& rect) override;

private:
    void RemplirRepresentants();
    void InitialiserPeriode();

    TZov_Date *FDtDu = nullptr, *FDtAu = nullptr;
    TZov_ListeDeroulante* FListeRep = nullptr;
    TZov_Etiquette* FEtiInfo = nullptr;
};

class TxVueBaremesCommission : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueBaremesCommission(QWidget* parent = nullptr);
    void Dupliquer();
    bool SupprimerCle(const QString& cle) override;

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("CODE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"); }
    QString CleDeLigne(int ligne) override;
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool ExecuterAction(const QString& cle) override;
    void AjouterBoutonsApresOuvrir() override;
};

// Deletes the scale unless representatives follow it (then says how many).
bool xSupprimerBareme(const QString& code);

class TxVueFicheBaremeCommission : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheBaremeCommission(QWidget* parent = nullptr);

    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Case* CbSousFamilles() const { return FCbSousFamilles; }
    TZov_ListeDeroulante* LsSur() const { return FLsSur; }
    TZov_ListeDeroulante* LsMode() const { return FLsMode; }
    TZov_ListeDeroulante* LsBornes() const { return FLsBornes; }
    TZov_ListeDeroulante* LsBase() const { return FLsBase; }
    TZov_Etiquette* Aide() const { return FEtiAide; }
    TZov_Tableau* Tableau() const { return FTableau; }
    TZov_Bouton* BtAjouter() const { return FBtAjouter; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    const TxBareme& Bareme() const { return FB; }

    // The table's answers, public for the tests.
    QString LireCellule(int ligne, int colonne) const;
    bool CelluleFigee(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    bool NouvelleLigne();
    void AjouterClic();
    void RetirerClic();
    void ChoixChange();

    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    void LireControles();
    void MajBornes();
    QString TexteAide() const;
    void MajLignes();
    void FigerCode(bool fige);
    QVector<TxCodeLibelle> Proposer(int ligne, int colonne, const QString& texte) const;
    void Rechercher(int ligne, int colonne, const QString& texte);

    TZov_Champ *FChCode = nullptr, *FChLibelle = nullptr;
    TZov_Case* FCbSousFamilles = nullptr;
    TZov_ListeDeroulante *FLsSur = nullptr, *FLsMode = nullptr, *FLsBornes = nullptr, *FLsBase = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    TZov_Tableau* FTableau = nullptr;
    TZov_Bouton *FBtAjouter = nullptr, *FBtRetirer = nullptr;
    TxBareme FB;
    bool FEnPose = false;
};

} // namespace zov
