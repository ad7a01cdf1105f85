#pragma once
// "ADMIN.SAUVEGARDE": the dossiers of this installation backed up by the
// Firebird server, and the backup files of "_Sauvegardes" restored into a
// NEW dossier, deleted, or shown in their folder. The key is also the right
// of restore (dCreer) and delete (dSupprimer).
//
// Linux forms: « Ouvrir le répertoire » opens the folder through the
// desktop (OuvrirAvecLeBureau), without selecting the file. The
// « Dernière sauvegarde » cells read the listing the screen already holds:
// the folder is listed once per reload, never once per painted cell.
//
// A backup, « Tout sauvegarder » (one task saving the dossiers one after the
// other, stopped at the first failure) and a restore run as a background
// task (TxTacheFond), so no window waits on the server: the questions are
// closed before it starts, the status line says its progress in French as
// it goes, the screen's buttons stay off and the view cannot be closed
// until its end, which says what came of it (a failure in a box). The
// « Empreinte » column says which backups have their digest beside them;
// a restore over what a cut-off one of an earlier release left under the
// code names that folder in its question and sets it aside first.
#include "core/Types.h"
#include "maintenance/Sauvegardes.h"
#include "ui/foundation/Controles.h"

#include <QMap>
#include <QVector>

class QMenu;
class QAction;

namespace zov {

class TZov_Tableau;

class TxVueSauvegarde : public TxVue {
    Q_OBJECT
public:
    explicit TxVueSauvegarde(QWidget* parent = nullptr);

    ~TxVueSauvegarde() override;

    void Activer() override;
    void Rafraichir() override;
    QString TitreOnglet() override;
    bool PeutFermer() override { return !EnCours(); }
    // True while a backup or a restore runs.
    bool EnCours() const { return FTache != 0; }

    TZov_Tableau* TableDossiers() const { return FTabDossiers; }
    TZov_Tableau* TableSauvegardes() const { return FTabSauvegardes; }
    TZov_Bouton* BoutonSauver() const { return FBtSauver; }
    TZov_Bouton* BoutonToutSauver() const { return FBtToutSauver; }
    TZov_Bouton* BoutonRestaurer() const { return FBtRestaurer; }
    TZov_Bouton* BoutonSupprimer() const { return FBtSupprimer; }
    TZov_Bouton* BoutonActualiser() const { return FBtActualiser; }
    TZov_Etiquette* Etat() const { return FEtiEtat; }
    TZov_Etiquette* EtiDossiers() const { return FEtiDossiers; }
    // The head of the dossiers' grid: which engine writes the chosen
    // dossier's backup (none chosen: the server's sentence).
    static QString TexteDossiers(const TxDossier* dossier);
    QMenu* Menu() const { return FMenu; }
    QAction* MenuOuvrir() const { return FMnuOuvrir; }
    QAction* MenuRestaurer() const { return FMnuRestaurer; }
    QAction* MenuSupprimer() const { return FMnuSupprimer; }
    const QVector<TxDossier>& Dossiers() const { return FDossiers; }
    const QVector<TxSauvegardeInfo>& Sauvegardes() const { return FSauvegardes; }

    // The grids' cells, as painted.
    QString CelluleDossier(int ligne, int colonne) const;
    QString CelluleSauvegarde(int ligne, int colonne) const;
    // The right click of the backup grid on a row (the grid made it current).
    void ClicDroitSauvegarde(int ligne, const QPoint& global);
    void ClicSauver();
    void ClicToutSauver();
    void ClicRestaurer();
    void ClicSupprimer();
    void ClicActualiser();
    void ClicOuvrirRepertoire();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Construire();
    void Placer();
    void Recharger();
    void MajBoutons();
    void Dire(const QString& texte);
    // tout: « Tout sauvegarder », whose end counts the dossiers saved.
    void LancerSauvegardes(const QVector<TxDossier>& dossiers, bool tout);
    bool LigneSauvegardeValide() const;
    // reste: the folder of that code is what a cut-off restore left, set aside first.
    void LancerRestauration(const TxSauvegardeInfo& s, const QString& code, const QString& nom, bool reste);

    TZov_Etiquette* FEtiDossiers = nullptr;
    TZov_Tableau* FTabDossiers = nullptr;
    TZov_Bouton* FBtSauver = nullptr;
    TZov_Bouton* FBtToutSauver = nullptr;
    TZov_Etiquette* FEtiSauvegardes = nullptr;
    TZov_Tableau* FTabSauvegardes = nullptr;
    TZov_Bouton* FBtRestaurer = nullptr;
    TZov_Bouton* FBtSupprimer = nullptr;
    TZov_Bouton* FBtActualiser = nullptr;
    TZov_Etiquette* FEtiEtat = nullptr;
    QMenu* FMenu = nullptr;
    QAction* FMnuOuvrir = nullptr;
    QAction* FMnuRestaurer = nullptr;
    QAction* FMnuSupprimer = nullptr;
    QVector<TxDossier> FDossiers;
    QVector<TxSauvegardeInfo> FSauvegardes;
    QMap<QString, DateHeure> FDernieres;
    int32_t FTache = 0; // the running backup's or restore's token
};

} // namespace zov
