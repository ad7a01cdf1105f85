#pragma once
// What the user meets of incident reports: the window that shows a report
// whole before it leaves, the window of an unexpected error that offers to
// report it, and the set-up the main window makes once it exists. Main
// thread only; every send runs on a worker with its own copy of the record.
#include "maintenance/EnvoiIncidents.h"
#include "screens/31-maintenance/FenetreIncident.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zov {

class TxFenetreSignaler : public TxFenetreIncident {
    Q_OBJECT
public:
    TxFenetreSignaler(QWidget* proprietaire, const TxIncident& incident);
    ~TxFenetreSignaler() override;
    void MontrerResultat(const TxResultatEnvoi& resultat);

    QPlainTextEdit* Rapport() const { return FRapport; }
    QLineEdit* Courriel() const { return FCourriel; }
    QLineEdit* Phrase() const { return FPhrase; }
    TxCaseIncident* Case() const { return FCase; }
    QLabel* Etat() const { return FEtat; }
    TxBoutonIncident* Envoyer() const { return FEnvoyer; }
    TxBoutonIncident* Fermer() const { return FFermer; }
    bool EnEnvoi() const { return FEnvoi; }
    static TxFenetreSignaler* Courante();

protected:
    bool PeutFermer() const override { return !FEnvoi; }

private:
    void Construire();
    void SurEnvoyer();
    QPlainTextEdit* FRapport = nullptr;
    QLineEdit* FCourriel = nullptr;
    QLineEdit* FPhrase = nullptr;
    TxCaseIncident* FCase = nullptr;
    QLabel* FEtat = nullptr;
    TxBoutonIncident* FEnvoyer = nullptr;
    TxBoutonIncident* FFermer = nullptr;
    bool FEnvoi = false;
};

class TxFenetreErreur : public TxFenetreIncident {
    Q_OBJECT
public:
    TxFenetreErreur(QWidget* proprietaire, const TxIncident& incident);
    ~TxFenetreErreur() override;
    void MontrerResultat(const TxResultatEnvoi& resultat);
    QLabel* Etat() const { return FEtat; }
    QList<TxBoutonIncident*> Boutons() const;
    static TxFenetreErreur* Courante();

private:
    void Construire();
    QLabel* FEtat = nullptr;
};

// The report window, modal, freed when it closes.
void MontrerSignalement(QWidget* proprietaire, const TxIncident& incident);
void EnvoyerEnFond(const TxIncident& incident, TxFenetreErreur* fenetre);
// Every exception but the silent abort; one error is shown twice in a row
// at most, none while an error window of this handling is open.
void MontrerErreurImprevue(const std::exception& e);
// The first damage met in a dossier's file (SurDossierAbime): its incident
// in the queue of the support report (the engine's raw text, never shown),
// and once a session is open one box naming the dossier and the remedy,
// unless a failure's box said it already (the login says it in its banner).
void AnnoncerDossierAbime(const QString& chemin, const QString& brut);
// Once the main window exists: configuration, palette, context, the breadcrumb
// of the start and the re-send of the queue.
void ConfigurerIncidents(const TxConfigIncidents& config, const TxCouleursAPropos& couleurs,
                         const TxSurContexteIncident& contexte, bool intercepter);

// Set by a sent report whose box was ticked; false until the program ends.
bool& NePlusDemander();
// Tests: the repeat count and the ticked box forgotten.
void OublierErreursVues();
// Waits (events processed) for every worker started here; tests and the end.
void AttendreEnvoisIncidents(int millisecondes = 30000);
// Runs a send on the workers' pool; the continuation reaches the main thread.
void LancerEnvoiIncident(std::function<void()> travail);

} // namespace zov
