#pragma once
// The form of one numbering counter ("PARAM.COMPTEURS.FICHE") and its two
// gesture dialogs. Nothing is written while the user works: a change of
// series and a calibration are prepared, shown as pending, and applied
// together by TxCompteurs::Enregistrer at the save. The texts the form and
// the dialogs show are pure functions below, tested on tables.
#include "data/reference/Compteurs.h"
#include "ui/forms/Fiche.h"

#include <QString>
#include <QVector>

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

// ----- Texts

// "Préfixe FAC - dernier numéro attribué : n° 41, le 14/03/2025 10:15." and
// the series count when there are several.
QString TexteSerieCompteur(const TxCompteur& c, int nbSeries);
// The sequence sentence under the header fields.
QString TexteSuiteCompteur(const TxCompteur& c);
// The pending gestures, one a line, then the notice.
QString TexteAttenteCompteur(const TxEnregistrementCompteur& e, const QString& avis);
// What the form's length field holds: 0 when empty or negative, 99 above.
int32_t LongueurDeSaisie(bool vide, double valeur);
// The calibration's typed value: 0 when empty or negative, 10^15 above.
qint64 ValeurDeCalage(bool vide, double valeur);
// The "Séries" and "Historique" grids' cell texts; empty out of range.
QString CelluleSerie(const QVector<TxSerieCompteur>& series, int ligne, const QString& cle);
QString CelluleJournal(const QVector<TxLigneJournalCompteur>& journal, int ligne, const QString& cle);

// The series dialog's preview of a designated prefix; alerte tells a refusal.
QString ApercuSerie(const TxCompteur& c, const QVector<TxSerieCompteur>& series, bool designe, const QString& prefixe,
                    bool attente, bool& alerte);
// The series dialog's refusal of the current series.
QString RefusSerieCourante(bool attente);
// The choices of the series drop-down.
QVector<TxCodeLibelle> ChoixSeries(const QVector<TxSerieCompteur>& series);
// The calibration dialog's preview.
QString ApercuCalage(const TxCompteur& c, qint64 valeur, bool& alerte);

// ----- The dialogs (each returns true when a gesture was prepared)

bool DemanderChangementSerie(const TxCompteur& c, const QString& avertissement, TxGesteCompteur& geste);
bool DemanderCalage(const TxCompteur& c, TxGesteCompteur& geste);

// ----- The form

class TxVueFicheCompteur : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheCompteur(QWidget* parent = nullptr);

    const TxCompteur& Compteur() const { return FCompteur; }
    const QVector<TxSerieCompteur>& Series() const { return FSeries; }
    const QVector<TxLigneJournalCompteur>& Journal() const { return FJournal; }
    const TxEnregistrementCompteur& Preparation() const { return FPrepare; }
    const QString& Avis() const { return FAvis; }

    TZov_Champ* ChDocument() const { return FChDocument; }
    TZov_Etiquette* EtiSuite() const { return FEtiSuite; }
    TZov_Etiquette* EtiSerie() const { return FEtiSerie; }
    TZov_Etiquette* EtiAttente() const { return FEtiAttente; }
    TZov_Etiquette* EtiApercu() const { return FEtiApercu; }
    TZov_Etiquette* EtiAideLongueur() const { return FEtiAideLongueur; }
    TZov_Bouton* BtSerie() const { return FBtSerie; }
    TZov_Bouton* BtCaler() const { return FBtCaler; }
    TZov_Nombre* NbLongueur() const { return FNbLongueur; }
    TZov_Case* CbIndice() const { return FCbIndice; }
    TZov_Tableau* TabSeries() const { return FTabSeries; }
    TZov_Tableau* TabJournal() const { return FTabJournal; }

    int32_t LongueurSaisie() const;
    QString ProchainNumero() const;
    QString TitreOnglet() override;
    void ClicSerie();
    void ClicCaler();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SuppressionPossible() override { return false; }
    bool EstNouvelle(const QString&) override { return false; }
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    int32_t LongueurRetenue() const;
    TxCompteur CompteurVu() const;
    qint64 ValeurDeSerie(const QString& prefixe) const;
    qint64 ValeurVisee() const;
    void InitialiserPreparation();
    void Afficher();
    void MajApercu();
    void MajAttente();
    bool GestePermis();
    bool RelireAvantGeste();
    void RelireApresConflit(const QString& message);
    void PreparationChangee();

    TxCompteur FCompteur;
    QVector<TxSerieCompteur> FSeries;
    QVector<TxLigneJournalCompteur> FJournal;
    TxEnregistrementCompteur FPrepare;
    QString FAvis;

    TZov_Champ *FChDocument = nullptr, *FChCategorie = nullptr, *FChCode = nullptr;
    TZov_Etiquette *FEtiSuite = nullptr, *FEtiSerie = nullptr, *FEtiAttente = nullptr, *FEtiApercu = nullptr,
                   *FEtiAideLongueur = nullptr;
    TZov_Bouton *FBtSerie = nullptr, *FBtCaler = nullptr;
    TZov_Nombre* FNbLongueur = nullptr;
    TZov_Case* FCbIndice = nullptr;
    TZov_Tableau *FTabSeries = nullptr, *FTabJournal = nullptr;
};

} // namespace zov
