#pragma once
// The migration program's window: four pages that lead a person from the
// old product's folders to a new dossier, a trial, then the real migration.
// Each run goes to the engine on a worker thread of its own, so that the
// window stays alive and shows the current step; during a run the worker
// alone uses the process-wide connection (the window reads only the
// configuration files), and the window can be neither left nor closed.
#include "core/Connexion.h"
#include "core/Types.h"
#include "migration/Moteur.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace zov {

class TxFenetreMigration : public QDialog {
    Q_OBJECT
public:
    explicit TxFenetreMigration(QWidget* parent = nullptr);
    ~TxFenetreMigration() override;

    // Shows page n (1 to 4) and sets what may be pressed.
    void Montrer(int page);
    int Page() const { return FPage; }
    // A trial (page 3) or the real migration (page 4) on a worker thread.
    void Lancer(int page);
    bool EnCours() const { return FEnCours; }
    bool EssaiReussi() const { return FEssaiReussi; }
    // The options of a run of that page, as the fields and the dossier give them.
    TxOptions OptionsDeLaFenetre(int page) const;
    // What the source label says of the folders of page 1.
    QString InformationSource() const;
    // The journal of that page's last run; empty before one wrote it.
    QString FichierJournal(int page) const;
    // The end of a run of that page, on this thread: its summary shown, its
    // journal remembered, the state told. garde: the run's data were
    // committed (even when the upkeep after them failed).
    // absences: the tables the old base lacks (the summary names them).
    void Finir(int page, bool reussi, const QString& fichier, bool garde, const QStringList& resume, int absences = 0);

    // What the engine is given besides the options (tests: old bases in
    // memory, a clock, the upkeep).
    TxDeroulement Deroulement;
    // The dossiers of this workstation, as the configuration names them
    // (tests give others).
    std::function<QVector<TxDossier>()> LireDossiers = [] { return TxConnexion::Dossiers(); };

    // Header and bottom bar.
    QWidget* Entete = nullptr;
    QPushButton* BoutonPrecedent = nullptr;
    QPushButton* BoutonSuivant = nullptr;
    QPushButton* BoutonFermer = nullptr;
    // Page 1.
    QLineEdit* ChampGestion = nullptr;
    QLineEdit* ChampFinancier = nullptr;
    QPushButton* ParcourirGestion = nullptr;
    QPushButton* ParcourirFinancier = nullptr;
    QLabel* EtiquetteSource = nullptr;
    // Page 2.
    QComboBox* ListeDossiers = nullptr;
    QPushButton* BoutonCreer = nullptr;
    QLabel* EtiquetteDossier = nullptr;
    // Pages 3 and 4.
    struct TxPageReprise {
        QPushButton* Action = nullptr;
        QPushButton* Journal = nullptr;
        QLabel* Etat = nullptr;
        QPlainTextEdit* Resume = nullptr;
        QString Fichier;
    };
    TxPageReprise& PageReprise(int page) { return FReprises[page == 4 ? 1 : 0]; }
    QWidget* PagePanneau(int page) const { return FPages[page - 1]; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

public slots:
    void reject() override;

private:
    QWidget* NouvellePage(const QString& titre);
    QLabel* Texte(QWidget* page, int y, const QString& texte, int hauteur = 40);
    QLineEdit* ChampDossier(QWidget* page, int y, QPushButton*& parcourir);
    void ConstruirePageReprise(int page, const QString& titre, const QString& texte, const QString& action);
    void Parcourir(bool gestion);
    void ChercherFinancier(const QString& gestion);
    void MajSource();
    void RafraichirDossiers();
    void CreerDossier();
    void Suivant();
    void Appliquer();
    void OuvrirJournal(int page);
    const TxDossier* DossierChoisi() const;

    QWidget* FPages[4] = {};
    TxPageReprise FReprises[2];
    QVector<TxDossier> FDossiers;
    int FPage = 1;
    bool FEssaiReussi = false;
    bool FEnCours = false;
    std::unique_ptr<TxRapport> FRapport;
    QPointer<QThread> FTravailleur;
};

} // namespace zov
