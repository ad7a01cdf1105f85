#pragma once
// Periodicities on screen: the list "PARAM.PERIODICITES" and the form
// "PARAM.PERIODICITES.FICHE". "SEMESTRE" is a choice of the form only,
// stored as six months; a stored daily periodicity keeps its family.
#include "data/reference/Periodicites.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/ListeReference.h"

#include <QString>
#include <QVector>

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

// ----- Rules
// The family shown by the form: "SEMESTRE" for six months.
QString FamilleDeLaFiche(const TxPeriodicite& p);
// The presets of a family newly chosen in the form.
void PreregleFamille(const QString& famille, TxPeriodicite& p);
// Why the record cannot be saved (the code aside); empty when it can.
QString RefusPeriodicite(const TxPeriodicite& p);
// "Prochaines échéances : …" from the day given (it counts when due).
QString TexteApercuPeriodicite(const TxPeriodicite& p, DateHeure jour);
QString SqlListePeriodicites();

class TxVuePeriodicites : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVuePeriodicites(QWidget* parent = nullptr);

protected:
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFichePeriodicite : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFichePeriodicite(QWidget* parent = nullptr);

    TZov_ListeDeroulante* LsFamille() const { return FLsFamille; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Nombre* NbIntervalle() const { return FNbIntervalle; }
    TZov_ListeDeroulante* LsOrdinal() const { return FLsOrdinal; }
    TZov_Nombre* NbJourMois() const { return FNbJourMois; }
    TZov_ListeDeroulante* LsJourSemaine() const { return FLsJourSemaine; }
    TZov_Case* CbJour(int i) const { return FCbJours[i]; }
    TZov_Case* CbMois(int i) const { return FCbMois[i]; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiApercu() const { return FEtiApercu; }
    TZov_Bouton* BtApercu() const { return FBtApercu; }
    const TxPeriodicite& Periodicite() const { return FP; }
    // The page with one row of days or of months, its least height; the
    // window opens with it, the header and the buttons.
    static constexpr int HauteurPage = 186 + 64 + 166;
    static constexpr int HauteurFenetre = HauteurPage + 112;
    static constexpr int LargeurFenetre = 940;

    QString TitreOnglet() override;
    TxPeriodicite LireEcran() const;
    void Apercu();

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    TxObjet Designation() override;

private:
    void FamilleChangee(QObject* emetteur);
    void MajAffichage();
    void Disposer();
    void Poser(const TxPeriodicite& p);

    QWidget* FContenuGeneral = nullptr;
    TZov_ListeDeroulante* FLsFamille = nullptr;
    TZov_Champ *FChCode = nullptr, *FChLibelle = nullptr;
    TZov_Nombre *FNbIntervalle = nullptr, *FNbJourMois = nullptr;
    TZov_ListeDeroulante *FLsOrdinal = nullptr, *FLsJourSemaine = nullptr;
    TZov_Etiquette *FEtiJours = nullptr, *FEtiMois = nullptr, *FEtiApercu = nullptr;
    QVector<TZov_Case*> FCbJours, FCbMois;
    TZov_Case *FCbReport = nullptr, *FCbActif = nullptr;
    TZov_Bouton* FBtApercu = nullptr;
    TxPeriodicite FP;
    bool FEnPose = false;
};

} // namespace zov
