#pragma once
// The "Entretien" page of the vehicle form: the roadworthiness regime, the
// inspections and the planned work of one vehicle, edited as copies the form
// reads back before it saves; the due-date label and the form's two summary
// texts. The inspection and planned-work dialogs live here too; the document
// editor calls the latter, without the day noted and the state.
#include "data/vehicles/Vehicules.h"
#include "ui/foundation/Theme.h"

#include <QObject>
#include <QVector>

#include <functional>

class QScrollArea;

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

struct TxContexteEntretien {
    QString Genre;
    QString Energie;
    DateHeure DateMec;
    DateHeure CreeLe;
};

class TxPageEntretien : public QObject {
    Q_OBJECT
public:
    TxPageEntretien(QWidget* fiche, int largeur, int bas);

    QScrollArea* Page() const { return FPage; }
    void Montrer(const TxVehicule& vehicule);
    void Lire(TxVehicule& vehicule) const;
    TxEcheanceCt Echeance() const;
    void ContexteChange() { RafraichirEcheance(); }
    QString ResumeEcheance(int& niveau) const;
    QString ResumeTravaux(bool& urgent) const;

    std::function<TxContexteEntretien()> OnContexte;
    std::function<bool()> OnModifiable;
    std::function<void()> OnModifie;

    // For the tests and the gallery.
    TZov_ListeDeroulante* LsRegime() const { return FLsRegime; }
    TZov_Etiquette* EtiEcheance() const { return FEtiEcheance; }
    TZov_Tableau* TabControles() const { return FTabControles; }
    TZov_Tableau* TabTravaux() const { return FTabTravaux; }
    TZov_Case* CbFaits() const { return FCbFaits; }
    const QVector<TxControleVehicule>& Controles() const { return FControles; }
    const QVector<TxTravailVehicule>& Travaux() const { return FTravaux; }
    const QVector<int>& Montres() const { return FMontres; }
    TColor CouleurTravail(int ligne) const;
    void ChoisirControle(int ligne);
    void ChoisirTravail(int ligne);
    void AjouterControle();
    void ModifierControle();
    void SupprimerControle();
    void AjouterTravail();
    void ModifierTravail();
    void TravailFait();
    void SupprimerTravail();

private:
    bool Modifiable() const { return !OnModifiable || OnModifiable(); }
    QVector<TxVisiteCt> Visites(int sauf) const;
    void TrierControles();
    void TrierTravaux();
    void RemplirControles();
    void RemplirTravaux();
    void MajBoutons();
    void SignalerModification();
    void RafraichirEcheance();
    int TravailCourant() const;

    QScrollArea* FPage = nullptr;
    TZov_ListeDeroulante* FLsRegime = nullptr;
    TZov_Etiquette* FEtiEcheance = nullptr;
    TZov_Tableau *FTabControles = nullptr, *FTabTravaux = nullptr;
    TZov_Bouton *FBtCtAjouter = nullptr, *FBtCtModifier = nullptr, *FBtCtSupprimer = nullptr;
    TZov_Case* FCbFaits = nullptr;
    TZov_Bouton *FBtTrAjouter = nullptr, *FBtTrModifier = nullptr, *FBtTrFait = nullptr, *FBtTrSupprimer = nullptr;
    QVector<TxControleVehicule> FControles;
    QVector<TxTravailVehicule> FTravaux;
    QVector<int> FMontres;
    int FLigneCt = -1, FLigneTr = -1;
    TxRelanceControle FRelance;
    bool FEnMontre = false;
};

// The inspection dialog: regime is the effective regime code, autres the
// vehicle's other visits. False when cancelled, the record untouched.
bool SaisirControle(TxControleVehicule& controle, const QString& regime, const QVector<TxVisiteCt>& autres,
                    const QString& titre);
// The planned-work dialog; surPiece (from a document) neither shows nor
// changes the day noted and the state.
bool SaisirTravailAPrevoir(TxTravailVehicule& travail, const QString& titre, bool surPiece);

} // namespace zov
