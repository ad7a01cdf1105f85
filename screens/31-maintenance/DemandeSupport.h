#pragma once
// The window that writes to the support: a question, an idea or a problem.
// Questions and ideas leave from here once the address is proven by a code
// sent by e-mail; a problem closes the window and goes on to the report.
#include "maintenance/CodesCourriel.h"
#include "maintenance/DemandesSupport.h"
#include "screens/31-maintenance/FenetreIncident.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zov {

class TxFenetreDemande;

// One kind's tile.
class TxChoixDemande : public QWidget {
    Q_OBJECT
public:
    TxChoixDemande(TxFenetreDemande* fenetre, const QString& titre, const QString& detail);
    bool Choisi() const { return FChoisi; }
    void PoserChoisi(bool c);
signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TxFenetreDemande* FFenetre;
    QString FTitre, FDetail;
    bool FSurvol = false;
    bool FChoisi = false;
};

class TxFenetreDemande : public TxFenetreIncident {
    Q_OBJECT
public:
    TxFenetreDemande(QWidget* proprietaire, const TxSurAnnexeIncident& annexe, TxGenreIncident genre);
    ~TxFenetreDemande() override;
    static TxFenetreDemande* Ouverte();

    TxGenreIncident Genre() const { return FGenre; }
    void ChoisirGenre(TxGenreIncident genre);
    // The record as it would leave.
    TxIncident IncidentSaisi() const;
    bool VersSignaler() const { return FVersSignaler; }
    bool Fini() const { return FFini; }
    bool EnEnvoi() const { return FEnvoi; }

    TxChoixDemande* Choix(int i) const { return FChoix[i]; }
    QPlainTextEdit* Texte() const { return FTexte; }
    QLineEdit* Courriel() const { return FCourriel; }
    QLineEdit* Code() const { return FCode; }
    QLabel* Limite() const { return FLimite; }
    QLabel* Info() const { return FInfo; }
    QLabel* Etat() const { return FEtat; }
    QLabel* TitreTexte() const { return FTitreTexte; }
    TxBoutonIncident* Envoyer() const { return FEnvoyer; }
    TxBoutonIncident* Fermer() const { return FFermer; }
    TxBoutonIncident* Voir() const { return FVoir; }
    bool CodeVisible() const;
    void SurEnvoyer();
    void SurVoir();

protected:
    bool PeutFermer() const override { return !FEnvoi; }

private:
    void Construire();
    void SurChoix(int i);
    void MajLimite();
    void MontrerEtat(const QString& texte, bool accent);
    void PasserEnEnvoi(bool envoi);
    void MontrerCode();
    void CacherCode();
    void SignalerMot(const QString& mot);
    void MontrerReponse(int action, const TxReponseCode& rc, const TxResultatEnvoi& re);
    void Finir();

    TxSurAnnexeIncident FSurAnnexe;
    TxGenreIncident FGenre = TxGenreIncident::giQuestion;
    TxChoixDemande* FChoix[3] = {};
    QLabel *FTitreTexte = nullptr, *FLimite = nullptr, *FInfo = nullptr, *FEtat = nullptr, *FCodeLibelle = nullptr;
    QPlainTextEdit* FTexte = nullptr;
    QLineEdit *FCourriel = nullptr, *FCode = nullptr;
    QRect FCadreCode;
    TxBoutonIncident *FEnvoyer = nullptr, *FFermer = nullptr, *FVoir = nullptr;
    bool FEnvoi = false;
    bool FVersSignaler = false;
    bool FFini = false;
};

// The question button of the main window: one request window at a time; a
// problem goes on to the report window with the same owner.
void DemanderAuSupport(QWidget* proprietaire, const TxSurAnnexeIncident& annexe);
// The last valid address typed, for the next window (never saved).
QString& DernierCourriel();

} // namespace zov
