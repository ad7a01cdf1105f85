#pragma once
// Periodic invoicing: the quotes whose next due date has come are listed,
// ticked, and generated in one run (drafts or numbered); each quote then
// moves to its next due date. The search and the run are the document
// service's; the texts are free functions so that they are tried on tables.
#include "data/documents/FacturationPeriodique.h"
#include "ui/foundation/Controles.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

class TZov_Case;
class TZov_Date;
class TZov_Jauge;
class TZov_ListeDeroulante;
class TZov_Tableau;

// The question before a run: `anticipes` quotes fall due after the document
// date (0 when none, or no document date).
QString TexteConfirmationPeriodiques(int nombre, int anticipes, DateHeure datePiece, bool brouillon);
// The closing message; alerte: a warning (some quotes refused).
QString TexteFinPeriodiques(int generes, int resultats, const QStringList& refus, bool& alerte);

struct TxLignePeriodique {
    TxDevisPeriodique Devis;
    bool Coche = true;
    QString Resultat;
    bool Erreur = false;
    qint64 IdPiece = 0;
    bool Numerote = false; // the document made has its number
    bool Generee() const { return !Resultat.isEmpty() && !Erreur; }
    bool Choisie() const { return Coche && !Generee(); }
};

class TxVueFacturesPeriodiques : public TxVue {
    Q_OBJECT
public:
    explicit TxVueFacturesPeriodiques(QWidget* parent = nullptr);

    void Activer() override;
    bool PeutFermer() override { return !FEnCours; }

    // For the tests and the gallery.
    TZov_Date* JusquAu() const { return FDtJusquAu; }
    TZov_Date* DatePiece() const { return FDtDatePiece; }
    TZov_ListeDeroulante* Periodicite() const { return FLsPeriodicite; }
    TZov_Case* CaseBrouillon() const { return FCbBrouillon; }
    TZov_Bouton* BoutonChercher() const { return FBtChercher; }
    TZov_Bouton* BoutonGenerer() const { return FBtGenerer; }
    // The numbered documents of the last run, one message per customer.
    TZov_Bouton* BoutonCourriel() const { return FBtCourriel; }
    QVector<qint64> PiecesAEnvoyer() const;
    void ClicCourriel();
    TZov_Bouton* BoutonTout() const { return FBtTout; }
    TZov_Bouton* BoutonRien() const { return FBtRien; }
    TZov_Jauge* Jauge() const { return FJauge; }
    TZov_Etiquette* Bandeau() const { return FBandeau; }
    TZov_Tableau* Tableau() const { return FTab; }
    const QVector<TxLignePeriodique>& Lignes() const { return FLignes; }
    QString LireCellule(int ligne, int colonne) const;

    void ClicChercher();
    void ClicTout();
    void ClicRien();
    void ClicGenerer();
    void Ouvrir(int ligne);

private:
    void Construire();
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void MajBandeau();
    void MajBoutons();
    void Verrouiller(bool enCours);

    bool FConstruit = false;
    bool FEnCours = false;
    TZov_Date *FDtJusquAu = nullptr, *FDtDatePiece = nullptr;
    TZov_ListeDeroulante* FLsPeriodicite = nullptr;
    TZov_Case* FCbBrouillon = nullptr;
    TZov_Bouton *FBtChercher = nullptr, *FBtGenerer = nullptr, *FBtTout = nullptr, *FBtRien = nullptr,
                *FBtCourriel = nullptr;
    TZov_Jauge* FJauge = nullptr;
    TZov_Etiquette* FBandeau = nullptr;
    TZov_Tableau* FTab = nullptr;
    QVector<TxLignePeriodique> FLignes;
    int FGenere = 0, FEnErreur = 0;
};

} // namespace zov
