#pragma once
// "ADMIN.MAINTENANCE": the open dossier's database. Its level against the
// scripts beside the program, the upgrade after a backup, and the upkeep
// the Firebird server does itself (backup, sweep, validation, index
// statistics, description), each result written into the screen's journal.
//
// While a button's work runs the view cannot be closed (PeutFermer) and the
// journal lines repaint without taking the user's input.
#include "screens/31-maintenance/Installation.h"
#include "ui/foundation/Controles.h"

namespace zov {

class TZov_Memo;

class TxVueMaintenance : public TxVue {
    Q_OBJECT
public:
    explicit TxVueMaintenance(QWidget* parent = nullptr);

    void Activer() override;
    bool PeutFermer() override { return !FOccupe; }

    TZov_Etiquette* Niveau() const { return FEtiNiveau; }
    TZov_Bouton* BoutonNiveau() const { return FBtNiveau; }
    TZov_Bouton* BoutonMettre() const { return FBtMettre; }
    TZov_Bouton* BoutonSauver() const { return FBtSauver; }
    TZov_Bouton* BoutonBalayer() const { return FBtBalayer; }
    TZov_Bouton* BoutonVerifier() const { return FBtVerifier; }
    TZov_Bouton* BoutonStats() const { return FBtStats; }
    TZov_Bouton* BoutonInfos() const { return FBtInfos; }
    TZov_Memo* Journal() const { return FJournal; }
    QStringList LignesJournal() const;

    void AfficherNiveau();
    void Noter(const QString& texte);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Construire();
    void Placer();
    void Occuper(bool oui);
    void PoserNiveau(bool aMettre);
    static QString TexteEntretien();
    void Ajouter(const QString& ligne);
    // The shared pattern of the upkeep buttons: busy, first line, work, end.
    void Entretenir(const QString& premiere, const std::function<void()>& travail);
    void ClicNiveau();
    void ClicMettre();
    void ClicSauver();
    void ClicBalayer();
    void ClicVerifier();
    void ClicStats();
    void ClicInfos();

    TZov_Etiquette* FEtiIntro = nullptr;
    TZov_Etiquette* FEtiNiveau = nullptr;
    TZov_Bouton* FBtNiveau = nullptr;
    TZov_Bouton* FBtMettre = nullptr;
    TZov_Etiquette* FEtiEntretien = nullptr;
    TZov_Bouton* FBtSauver = nullptr;
    TZov_Bouton* FBtBalayer = nullptr;
    TZov_Bouton* FBtVerifier = nullptr;
    TZov_Bouton* FBtStats = nullptr;
    TZov_Bouton* FBtInfos = nullptr;
    TZov_Memo* FJournal = nullptr;
    bool FOccupe = false;
    bool FAMettre = true;
};

// The clock of the administration screens' journals (tests fix it).
std::function<QTime()>& HorlogeJournalAdministration();
// "hh:mm:ss  texte" at the journal clock.
QString LigneJournalAdministration(const QString& texte);
// Lets the repaint of a journal line through, never the user's input.
void LaisserPeindre();

} // namespace zov
